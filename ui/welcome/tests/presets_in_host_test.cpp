// Every shipped sample project opened in the stand-in host with the built plug-ins, as the
// gallery opens it: the scene holds the shapes its group promises, each built by its generator.
#include "preset_list.h"

#include <hostapp/plugin_manager.h>
#include <hostcore/documents_manager.h>
#include <hostcore/host_application.h>
#include <hostmodels/assimp_model_factory.h>

#include <vorta/Generators.h>
#include <vorta/Mesh.h>
#include <vorta/Scene.h>
#include <vorta/Serialization.h>
#include <vorta/UserInterface.h>

#include <QDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A host for one test: it scans for no plug-ins, keeps its settings in memory and loads the
// modules named here from CARTANA_PLUGIN_DIR.
struct Host
{
    Host()
    {
        HostApplicationOptions options;
        options.scanPlugins = false;
        options.memorySettings = true;
        options.logToStandardError = false;
        options.modelFactory = &models;
        application = std::make_unique<HostApplication>(options);
        plugins = std::make_unique<PluginManager>(application->Logger());
        const QDir folder(qEnvironmentVariable("CARTANA_PLUGIN_DIR"));
        for (const char* name : {"libprojxml.so", "libcartonry.so", "libleafbound.so", "libringfile.so",
                                 "libflatprint.so", "libmedipack.so", "libpantrypak.so", "libmugworks.so"}) {
            // A module that fails to load is only noted. Each test asserts that the list is empty,
            // so the failure message names all the missing modules at once.
            if (!plugins->LoadFile(folder.filePath(QString::fromLatin1(name))))
                missing << name;
        }
        // Runs after the loop, so the application gets the objects of all loaded modules in one
        // call.
        application->InitializePlugins(plugins->PluginObjects());
    }
    ~Host()
    {
        // The application shuts down while the plug-in objects it was given still exist; only then
        // are they deleted.
        application->Shutdown();
        plugins->DeletePlugins();
    }

    // Members are destroyed in reverse order, so the factory, whose address the application
    // received in its options, goes last.
    AssimpModelFactory models;
    std::unique_ptr<HostApplication> application;
    std::unique_ptr<PluginManager> plugins;
    QStringList missing;
};

// The generator is held as its class name, empty when the node has none that can be serialized.
struct Shape
{
    QString name;
    QString generator;
};

// Lists the mesh nodes directly under the root in child order, skipping other kinds of node and
// anything deeper.
std::vector<Shape> Shapes(IScene* scene)
{
    std::vector<Shape> shapes;
    for (INode* node : scene->GetRoot()->GetChildren()) {
        IMeshNode* mesh = qobject_cast<IMeshNode*>(node);
        if (!mesh)
            continue;
        // qobject_cast passes a null generator through as null, which gives the shape an empty
        // class name.
        ISerializable* generator = qobject_cast<ISerializable*>(mesh->GetGenerator());
        shapes.push_back(
            {node->GetName(), generator ? QString::fromLatin1(generator->ClassName()) : QString()});
        // Checked in the helper, so both tests also require that each shape already has meshes.
        EXPECT_FALSE(mesh->GetMeshes().empty()) << node->GetName().toStdString();
    }
    return shapes;
}

// Compares by prefix, so "generator.Book.Paperback" fits both books and stationery. An unknown
// group has no prefixes, and an empty class name starts with none of them, so both give false.
bool InFamily(const QString& group, const QString& generator)
{
    const QMap<QString, QStringList> families = {
        {"boxes", {"generator.Boxes."}},
        {"books", {"generator.Book."}},
        {"stationery", {"generator.Binders.", "generator.Images.", "generator.Book.Paperback"}},
        {"other", {"generator.pharma.", "generator.cans.", "generator.mugs.", "generator.Boxes."}},
    };
    for (const QString& prefix : families.value(group))
        if (generator.startsWith(prefix))
            return true;
    return false;
}

TEST(PresetsInHostTest, EverySampleOpensWithTheShapesOfItsGroup)
{
    Host host;
    ASSERT_TRUE(host.missing.isEmpty()) << host.missing.join(", ").toStdString();
    const QVector<PresetInfo> presets = ReadPresets(":/wizard/presets/presets.xml");
    // An empty list would let the loop pass without opening a single sample.
    ASSERT_FALSE(presets.isEmpty());
    for (const PresetInfo& preset : presets) {
        SCOPED_TRACE(preset.project.toStdString());
        IDocumentContext* document =
            host.application->Documents()->OpenDocument(":/wizard/presets/" + preset.project, true);
        // Ends the test at the first sample that does not open, since the next line uses the
        // document.
        ASSERT_NE(document, nullptr);
        const std::vector<Shape> shapes = Shapes(document->Scene());
        EXPECT_FALSE(shapes.empty());
        for (const Shape& shape : shapes)
            EXPECT_TRUE(InFamily(preset.group, shape.generator)) << shape.generator.toStdString();
    }
}

TEST(PresetsInHostTest, SamplesHoldTheScenesTheirThumbnailsShow)
{
    Host host;
    ASSERT_TRUE(host.missing.isEmpty()) << host.missing.join(", ").toStdString();
    const struct
    {
        const char* project;
        // Names and generator classes alternate, so a scene of two shapes has four entries, as
        // box_4.cartana does: "Tall box" and its class, then "Short box" and its class.
        std::vector<const char*> shapes;
    } cases[] = {
        {"presets/box_1.cartana", {"Cereal box", "generator.Boxes.Box"}},
        {"presets/box_4.cartana", {"Tall box", "generator.Boxes.Box", "Short box", "generator.Boxes.Box"}},
        {"presets/box_sliding_2.cartana", {"Sliding box", "generator.Boxes.SlidingBox"}},
        {"presets/can_3.cartana",
         {"Can", "generator.cans.BeverageCanStandard330ml", "Slim can",
          "generator.cans.BeverageCanSlim250ml"}},
        {"presets/mug_1.cartana",
         {"Coffee cup", "generator.mugs.CoffeeCup", "Tea mug", "generator.mugs.TeaMug"}},
        {"presets/magazine_3.cartana", {"Opened magazine", "generator.Book.MagazineSpread"}},
        {"presets/toothpaste_1.cartana", {"Tube", "generator.pharma.Tube", "Box", "generator.Boxes.Box"}},
        {"scenes/one.cartana",
         {"Cereal box", "generator.Boxes.Box", "Gift box", "generator.Boxes.RoundedBox"}},
        {"scenes/two.cartana", {"Bottle", "generator.pharma.Bottle", "Tube", "generator.pharma.Tube"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.project);
        // Paths start one folder higher than in the test above, so the table can name the files
        // under scenes as well as the presets.
        IDocumentContext* document =
            host.application->Documents()->OpenDocument(QString(":/wizard/") + c.project, true);
        ASSERT_NE(document, nullptr);
        QStringList found;
        for (const Shape& shape : Shapes(document->Scene()))
            found << shape.name << shape.generator;
        QStringList expected;
        for (const char* text : c.shapes)
            expected << text;
        // Compares whole lists, so an extra shape, a missing one or a different order fails too.
        EXPECT_EQ(found, expected);
    }
}

} // namespace
