// Projects holding the pharma shapes, saved and loaded through the project format's plug-in, and
// an old project holding a vial, which opens as a bottle and is saved as one.
#include <vortatest/built_plugin.h>

#include <hostcore/document.h>
#include <hostcore/documents_manager.h>
#include <hostmodels/assimp_model_factory.h>
#include <vortatest/test_host.h>

#include <vorta/Generators.h>
#include <vorta/Mesh.h>
#include <vorta/Scene.h>

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Saving and loading needs two plug-ins at once, the shapes and the project format. The tests
// share one path: make a document, add a shape by id, save it to the temporary folder, open the
// file as another document and compare the two.
class MedipackProjects : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Without the format plug-in there is nothing to test, so the test is skipped and not
        // failed. GTEST_SKIP leaves SetUp at once, and the test body does not run.
        if (BuiltPluginPath("projxml").isEmpty())
            GTEST_SKIP() << "the project format plug-in is not built";
        ASSERT_TRUE(medipack.plugin && projxml.plugin);
        // Both plug-ins are handed to the application before a test makes its first document, so
        // the class ids and the file format are known by then.
        host.App().InitializePlugins({projxml.plugin, medipack.plugin});
        ASSERT_TRUE(folder.isValid());
    }

    // Reads a saved project back as text, so the tests can look for ids and keys. If the file
    // cannot be opened, a failure is recorded and the text is empty.
    static QString Text(const QString& path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QString::fromUtf8(file.readAll());
    }

    // Gives the generator of the document's single shape. It returns null when the root has no
    // children or the first one is not a mesh node, so callers assert the result before using it.
    static IGenerator* OnlyGenerator(Document* document)
    {
        const NodeList children = document->Scene()->GetRoot()->GetChildren();
        EXPECT_EQ(children.size(), 1u);
        IMeshNode* node = children.empty() ? nullptr : qobject_cast<IMeshNode*>(children[0]);
        return node ? node->GetGenerator() : nullptr;
    }

    // The order of the members matters: the host is given a pointer to the factory, so the factory
    // is declared first. Members are destroyed in reverse, so the host goes before the plug-ins
    // and the factory it uses.
    AssimpModelFactory models;
    BuiltPlugin medipack{"medipack"};
    BuiltPlugin projxml{"projxml"};
    TestHost host{TestHost::OptionsWithModels(&models)};
    QTemporaryDir folder;
};

struct ProjectCase
{
    // One round trip: the class id to create, the property values to set and later expect, and the
    // keys that must appear in the saved text.
    const char* id;
    // The values are compared exactly after loading. The floats are sums of powers of two, such as
    // 0.625 = 1/2 + 1/8, so they have short decimal forms that lose nothing when written as text.
    QList<std::pair<const char*, QVariant>> edits;
    // Keys belong to the file format and do not always follow the property names: gap is saved as
    // "column-gap" and replaceGlassWithLabel as "label-instead-glass". Renaming a key would break
    // projects already saved.
    QStringList keys;
};

TEST_F(MedipackProjects, EachShapeSavesAndLoadsWithItsKeys)
{
    const ProjectCase cases[] = {
        {"generator.pharma.Bottle",
         {{"diameter", 5.5f},
          {"height", 9.25f},
          {"bottomCurve", 0.125f},
          {"capType", QString("flip-top-wide-open")},
          {"showLabel", false},
          {"showLiquid", true},
          {"liquidLevel", 4.5f},
          {"replaceGlassWithLabel", true}},
         {"diameter", "height", "bottom-curve", "cap-type", "show-label", "show-liquid", "liquid-level",
          "label-instead-glass"}},
        {"generator.pharma.Cap",
         {{"neckDiameter", 3.25f}, {"capType", QString("plastic-2")}, {"capHeight", 1.5f}},
         {"neck-diameter", "cap-type", "cap-height"}},
        {"generator.pharma.CremeJar",
         {{"diameter", 8.5f}, {"height", 6.25f}, {"labelHeight", 3.0f}},
         {"diameter", "height", "label-height"}},
        {"generator.pharma.Tube",
         {{"length", 12.5f},
          {"diameter", 2.25f},
          {"volume", 0.75f},
          {"bottomLength", 0.625f},
          {"headHeight", 0.5f},
          {"neckDiameter", 0.5f},
          {"neckLength", 0.875f},
          {"capType", QString("fez-cap")},
          {"capHeight", 1.25f}},
         {"length", "diameter", "volume", "bottom-length", "head-height", "neck-diameter", "neck-length",
          "cap-type", "cap-height"}},
        // A tube without a cap stays without one.
        {"generator.pharma.Tube", {{"capType", QString("")}, {"length", 9.5f}}, {"cap-type"}},
        {"generator.pharma.Pills",
         {{"pillTypeIdx", 12},
          {"rows", 4},
          {"columns", 7},
          {"pillSize", 1.5f},
          {"gap", 0.75f},
          {"rowGap", 1.25f},
          {"tileFront", false},
          {"tileBack", true},
          {"randomize", false},
          {"seed", 4321},
          {"cornerRadius", 0.25f},
          {"bend1", -0.5f},
          {"bend2", 0.25f}},
         {"pill-type", "columns", "rows", "pill-size", "column-gap", "row-gap", "tile-front", "tile-back",
          "randomize", "seed", "corner-radius", "bend-1", "bend-2"}},
    };
    for (const ProjectCase& c : cases) {
        SCOPED_TRACE(c.id);
        // A new document per case keeps the shape alone under the root, as OnlyGenerator expects.
        Document* document = host.NewDocument(false);
        INode* added = document->Scene()->GetRoot()->AddMesh("Shape", c.id);
        IGenerator* generator = qobject_cast<IMeshNode*>(added)->GetGenerator();
        ASSERT_TRUE(generator);
        // The edits are applied in the order listed, and a false result, as for an undeclared
        // property, ends the test with the property's name.
        for (const auto& edit : c.edits)
            ASSERT_TRUE(generator->setProperty(edit.first, edit.second)) << edit.first;

        const QString path = folder.filePath(QString(c.id) + ".cartana");
        host.App().DocumentsList()->SaveDocument(document, path);
        const QString text = Text(path);
        // The quotes around the id make sure that it stands in the file as a complete value and
        // not as part of a longer one.
        EXPECT_TRUE(text.contains(QString("\"%1\"").arg(c.id))) << text.toStdString();
        for (const QString& key : c.keys)
            EXPECT_TRUE(text.contains(key)) << key.toStdString();

        // The file opens as a second document while the first is still there, so the class names
        // of both generators can be compared.
        Document* loaded = host.App().DocumentsList()->OpenFile(path, false);
        ASSERT_TRUE(loaded);
        IGenerator* back = OnlyGenerator(loaded);
        ASSERT_TRUE(back);
        EXPECT_STREQ(back->metaObject()->className(), generator->metaObject()->className());
        for (const auto& edit : c.edits)
            EXPECT_EQ(back->property(edit.first), edit.second) << edit.first;
    }
}

// Collects the vertices of the node's meshes into vectors of its own, so the result can be kept
// and compared with another document's meshes later.
std::vector<std::vector<Vertex>> MeshesOf(IMeshNode* node)
{
    std::vector<std::vector<Vertex>> meshes;
    for (IMesh* mesh : node->GetMeshes())
        meshes.push_back(mesh->GetVertices());
    return meshes;
}

TEST_F(MedipackProjects, APackOfPillsLyingAtRandomOpensWithEveryPillWhereItLay)
{
    Document* document = host.NewDocument(false);
    auto* node =
        qobject_cast<IMeshNode*>(document->Scene()->GetRoot()->AddMesh("Pack", "generator.pharma.Pills"));
    ASSERT_TRUE(node);
    IGenerator* pills = node->GetGenerator();
    ASSERT_TRUE(pills->setProperty("pillTypeIdx", 19)); // "Pill": turned, flipped and shifted
    // The seed and the row count are changed too, so the loaded pack can match only if these
    // settings travel through the file along with the pill type.
    ASSERT_TRUE(pills->setProperty("seed", 1450));
    ASSERT_TRUE(pills->setProperty("rows", 2));
    const std::vector<std::vector<Vertex>> before = MeshesOf(node);
    ASSERT_FALSE(before.empty());

    const QString path = folder.filePath("pack.cartana");
    host.App().DocumentsList()->SaveDocument(document, path);
    Document* loaded = host.App().DocumentsList()->OpenFile(path, false);
    ASSERT_TRUE(loaded);
    const NodeList children = loaded->Scene()->GetRoot()->GetChildren();
    ASSERT_EQ(children.size(), 1u);
    auto* again = qobject_cast<IMeshNode*>(children[0]);
    ASSERT_TRUE(again);
    const std::vector<std::vector<Vertex>> after = MeshesOf(again);
    // The sizes are asserted before indexing, so a difference in the number of meshes or vertices
    // stops the test instead of reading past the end.
    ASSERT_EQ(after.size(), before.size());
    for (size_t m = 0; m < before.size(); ++m) {
        ASSERT_EQ(after[m].size(), before[m].size());
        for (size_t i = 0; i < before[m].size(); ++i) {
            // The positions are compared without tolerance: the pills must be laid out by the same
            // random sequence again, not merely in a similar way.
            EXPECT_EQ(after[m][i].pos.x, before[m][i].pos.x);
            EXPECT_EQ(after[m][i].pos.y, before[m][i].pos.y);
            EXPECT_EQ(after[m][i].pos.z, before[m][i].pos.z);
        }
    }
}

TEST_F(MedipackProjects, AVialOpensAsABottleAndIsSavedAsOne)
{
    Document* document = host.NewDocument(false);
    IGenerator* bottle =
        qobject_cast<IMeshNode*>(document->Scene()->GetRoot()->AddMesh("Vial", "generator.pharma.Bottle"))
            ->GetGenerator();
    // These two sizes are the only properties the test sets before saving.
    ASSERT_TRUE(bottle->setProperty("diameter", 3.0f));
    ASSERT_TRUE(bottle->setProperty("height", 5.0f));
    const QString saved = folder.filePath("bottle.cartana");
    host.App().DocumentsList()->SaveDocument(document, saved);

    // The same record under the class id of an old vial.
    QString text = Text(saved);
    // If the id were not found, the replacement would change nothing and the test would go on with
    // an ordinary bottle.
    ASSERT_TRUE(text.contains("\"generator.pharma.Bottle\""));
    text.replace("\"generator.pharma.Bottle\"", "\"generator.pharma.Vial\"");
    const QString vialPath = folder.filePath("vial.cartana");
    {
        QFile file(vialPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }
    Document* loaded = host.App().DocumentsList()->OpenFile(vialPath, false);
    ASSERT_TRUE(loaded);
    IGenerator* vial = OnlyGenerator(loaded);
    ASSERT_TRUE(vial);
    // The old id is resolved to the bottle's class on opening, so there is no separate vial class
    // to keep.
    EXPECT_STREQ(vial->metaObject()->className(), "GeneratorBottle");
    // The neck, top and cap were not set above; they are the values a vial of diameter 3 and
    // height 5 must open with.
    EXPECT_NEAR(vial->property("neckDiameter").toFloat(), 2.04f, 1e-6);
    EXPECT_NEAR(vial->property("topHeight").toFloat(), 0.5f, 1e-6);
    EXPECT_EQ(vial->property("capType").toString(), "cap-4");

    const QString again = folder.filePath("again.cartana");
    host.App().DocumentsList()->SaveDocument(loaded, again);
    const QString resaved = Text(again);
    EXPECT_TRUE(resaved.contains("\"generator.pharma.Bottle\""));
    // The old id is searched for without quotes, so it may not remain anywhere in the text. From
    // this save on, the project holds an ordinary bottle.
    EXPECT_FALSE(resaved.contains("generator.pharma.Vial"));
}

} // namespace
