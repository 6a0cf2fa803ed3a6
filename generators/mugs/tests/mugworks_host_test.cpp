// The built mugworks in the stand-in host: its registrations, each mug created by id and built
// from its shipped model through the host's model importer, the tea left out through the
// document's undo, and projects holding the mugs saved and opened through the project format.
#include <vortatest/deliverable_in_host.h>
#include <vortatest/mesh_node_parts.h>

#include <hostcore/document.h>
#include <hostcore/document_undo.h>
#include <hostcore/documents_manager.h>
#include <hostmodels/assimp_model_factory.h>
#include <vortatest/test_host.h>

#include <foundation/CreatableType.h>
#include <vorta/Generators.h>
#include <vorta/Serialization.h>

#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUndoStack>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Checks the mug plug-in by what the host gets from it rather than by its classes. The fixture
// supplies the loaded plug-in, and the tests read their expectations from the table below, except
// the tea test, which deals with one mug alone. A test adds a generator by id, reads or sets its
// size through Qt properties, then has PartsOf build the mesh and BoundsOf measure it. Changes
// made this way land on the document's undo stack, which two of the tests step back. The project
// test sets up a second host of its own with the format plug-in.
struct MugCase
{
    const char* id;
    const char* name;
    const char* className;
    // Material names in the order the generator emits its parts; the build test compares the whole
    // list, so order and repeats count.
    QStringList parts;
    // Default size in scene units, measured along y, because the handle of a mug reaches out along
    // x.
    float diameter;
    float height;
};

// The rows stand in the order the plug-in registers its generators, since the registration test
// compares them index by index. A further mug needs a row here and the count of 2 raised there.
const MugCase kMugs[] = {
    {"generator.mugs.CoffeeCup",
     "Mug: Coffee Cup",
     "GeneratorCoffeeCup",
     {"Body", "Lid", "Bottom"},
     8.08f,
     12.1f},
    {"generator.mugs.TeaMug",
     "Mug: Tea",
     "GeneratorTeaMug",
     {"Body", "Inside", "Hand", "Liquid", "Bottom", "Inside Bottom"},
     8.0f,
     9.5f},
};

class MugworksInTheHost : public DeliverableInTheHost
{
protected:
    MugworksInTheHost() : DeliverableInTheHost("mugworks") {}

    // Another name for the fixture's plug-in, not a second load of it.
    BuiltPlugin& mugworks = deliverable;
};

TEST_F(MugworksInTheHost, MetadataAndRegistrations)
{
    EXPECT_EQ(mugworks.loader.metaData().value("MetaData").toObject().value("deliverable").toString(),
              "mugworks");
    EXPECT_EQ(mugworks.loader.instance(), mugworks.object);
    QList<GeneratorInfo> generators;
    // The host may hold other generators, so only ids with the mugs prefix are counted.
    for (const GeneratorInfo& info : host.Context()->Generators()->Generators())
        if (info.id.startsWith("generator.mugs."))
            generators << info;
    // Must stop the test on a mismatch, because the loop below indexes both lists up to 2.
    ASSERT_EQ(generators.size(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(kMugs[i].id);
        EXPECT_EQ(generators[i].id, kMugs[i].id);
        EXPECT_EQ(generators[i].name, kMugs[i].name);
        EXPECT_EQ(generators[i].icon.size(), QSize(48, 48));
        // Looked up in lower case to prove that ids match whatever their case:
        // "generator.mugs.teamug" must still create the tea mug, whose ClassName() keeps the
        // mixed-case id.
        std::unique_ptr<QObject> object(CreateObjectById(QString(kMugs[i].id).toLower()));
        ASSERT_TRUE(object);
        EXPECT_STREQ(object->metaObject()->className(), kMugs[i].className);
        EXPECT_STREQ(qobject_cast<ISerializable*>(object.get())->ClassName(), kMugs[i].id);
    }
}

TEST_F(MugworksInTheHost, EachMugBuildsFromItsShippedModelAtItsOwnSize)
{
    for (const MugCase& c : kMugs) {
        SCOPED_TRACE(c.id);
        IMeshNode* node = Add(c.id);
        ASSERT_TRUE(node);
        IGenerator* generator = node->GetGenerator();
        // Read before anything is set, so these are the defaults of a new generator.
        EXPECT_NEAR(generator->property("diameter").toFloat(), c.diameter, 1e-4);
        EXPECT_NEAR(generator->property("height").toFloat(), c.height, 1e-4);
        const std::vector<RecordingMeshBuilder::Part> parts = PartsOf(node);
        QStringList materials;
        for (const RecordingMeshBuilder::Part& part : parts) {
            materials << part.material;
            EXPECT_FALSE(part.indices.empty());
            // Every part is dressed from its material file.
            EXPECT_TRUE(part.parameters.contains("refraction-index")) << part.material.toStdString();
        }
        EXPECT_EQ(materials, c.parts);
        const TBBox<float> box = BoundsOf(parts);
        EXPECT_NEAR(box.max.y - box.min.y, c.diameter, 1e-3);
        EXPECT_NEAR(box.max.z - box.min.z, c.height, 1e-3);

        // Half the diameter halves the cross-section, the handle's reach included.
        const float widthX = box.max.x - box.min.x;
        // For the tea mug the diameter goes from 8 to 4: the x extent must halve while the height
        // stays 9.5.
        ASSERT_TRUE(generator->setProperty("diameter", c.diameter / 2));
        const TBBox<float> narrow = BoundsOf(PartsOf(node));
        EXPECT_NEAR(narrow.max.x - narrow.min.x, widthX / 2, 1e-3);
        EXPECT_NEAR(narrow.max.z - narrow.min.z, c.height, 1e-3);
        // One undo step must bring back the full diameter, which shows that setting the property
        // recorded exactly one change.
        document->Undo()->Stack()->undo();
        EXPECT_NEAR(generator->property("diameter").toFloat(), c.diameter, 1e-4);
    }
}

TEST_F(MugworksInTheHost, EmptyTeaMugThroughTheDocument)
{
    IMeshNode* node = Add("generator.mugs.TeaMug");
    ASSERT_TRUE(node);
    // Builds the mesh anew on each call, so it reflects the generator's state at that moment.
    auto hasTea = [&] {
        for (const RecordingMeshBuilder::Part& part : PartsOf(node))
            if (part.material == "Liquid")
                return true;
        return false;
    };
    EXPECT_TRUE(hasTea());
    // QObject::setProperty returns true only for a declared property, so a renamed `empty` fails
    // here instead of becoming a dynamic property with no effect.
    ASSERT_TRUE(node->GetGenerator()->setProperty("empty", true));
    EXPECT_FALSE(hasTea());
    document->Undo()->Stack()->undo();
    EXPECT_TRUE(hasTea());
}

TEST_F(MugworksInTheHost, ProjectsKeepTheMugs)
{
    BuiltPlugin projxml{"projxml"};
    if (!projxml.plugin)
        GTEST_SKIP() << "the project format plug-in is not built";
    // A separate host that shares the fixture's models and gets both plug-ins, as saving needs the
    // format and opening needs the mugs' ids.
    TestHost projects{TestHost::OptionsWithModels(&models)};
    projects.App().InitializePlugins({projxml.plugin, mugworks.plugin});
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const MugCase& c : kMugs) {
        SCOPED_TRACE(c.id);
        Document* saved = projects.NewDocument(false);
        IGenerator* generator =
            qobject_cast<IMeshNode*>(saved->Scene()->GetRoot()->AddMesh("Mug", c.id))->GetGenerator();
        ASSERT_TRUE(generator);
        // Both values differ from either mug's defaults, so a project that lost them would show.
        // They are exact in binary, which lets the loaded values be compared with EXPECT_EQ.
        ASSERT_TRUE(generator->setProperty("diameter", 9.5f));
        ASSERT_TRUE(generator->setProperty("height", 14.0f));
        // A generator without this property returns an invalid QVariant, which tells the two mugs
        // apart without naming them.
        const bool tea = generator->property("empty").isValid();
        if (tea) {
            ASSERT_TRUE(generator->setProperty("empty", true));
        }

        const QString path = folder.filePath(QString(c.id) + ".cartana");
        projects.App().DocumentsList()->SaveDocument(saved, path);
        Document* loaded = projects.App().DocumentsList()->OpenFile(path, false);
        ASSERT_TRUE(loaded);
        const NodeList children = loaded->Scene()->GetRoot()->GetChildren();
        ASSERT_EQ(children.size(), 1u);
        IMeshNode* node = qobject_cast<IMeshNode*>(children[0]);
        ASSERT_TRUE(node && node->GetGenerator());
        IGenerator* back = node->GetGenerator();
        EXPECT_STREQ(back->metaObject()->className(), c.className);
        EXPECT_EQ(back->property("diameter").toFloat(), 9.5f);
        EXPECT_EQ(back->property("height").toFloat(), 14.0f);
        if (tea) {
            EXPECT_TRUE(back->property("empty").toBool());
        }
        const std::vector<RecordingMeshBuilder::Part> parts = PartsOf(node);
        // Leaving out the tea drops one part: 6 - 1 = 5 for the tea mug, while the coffee cup
        // keeps its 3.
        EXPECT_EQ(int(parts.size()), c.parts.size() - (tea ? 1 : 0));
        const TBBox<float> box = BoundsOf(parts);
        EXPECT_NEAR(box.max.y - box.min.y, 9.5f, 1e-3);
        EXPECT_NEAR(box.max.z - box.min.z, 14.0f, 1e-3);
    }
}

} // namespace
