// Projects holding each binder, saved and loaded through the project format's plug-in, as a
// user's file goes.
#include <vortatest/built_plugin.h>
#include <vortatest/mesh_node_parts.h>

#include <hostcore/document.h>
#include <hostcore/documents_manager.h>
#include <hostmodels/assimp_model_factory.h>
#include <vortatest/test_host.h>

#include <vorta/Generators.h>
#include <vorta/Scene.h>

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The members' order matters: they are destroyed in reverse, so the host goes before the plug-ins
// it was given and before the model factory it points to.
class BinderProjects : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Without the format plug-in there is nothing to test, so the test is skipped. A built
        // plug-in that fails to load, or a missing ringfile one, is a failure at the next check.
        if (BuiltPluginPath("projxml").isEmpty())
            GTEST_SKIP() << "the project format plug-in is not built";
        ASSERT_TRUE(ringfile.plugin && projxml.plugin);
        host.App().InitializePlugins({projxml.plugin, ringfile.plugin});
        ASSERT_TRUE(folder.isValid());
    }

    AssimpModelFactory models;
    BuiltPlugin ringfile{"ringfile"};
    BuiltPlugin projxml{"projxml"};
    TestHost host{TestHost::OptionsWithModels(&models)};
    QTemporaryDir folder;
};

// Sets distinct values on each binder, saves it, checks the file's text, then reopens it and
// compares properties and mesh with the original, whose node is still needed at the end.
TEST_F(BinderProjects, EachBinderSavesAndLoadsWithItsKeys)
{
    const struct
    {
        const char* id;
        float coverAngle, width, height;
    } cases[] = {
        {"generator.Binders.Comb", 0.25f, 21.0f, 29.75f},
        {"generator.Binders.Wire", 0.0f, 14.5f, 20.0f},
        {"generator.Binders.Coil", 1.0f, 8.4f, 6.5f},
        {"generator.Binders.AngleD", 0.5f, 12.0f, 16.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Document* document = host.NewDocument(false);
        INode* added = document->Scene()->GetRoot()->AddMesh("Binder", c.id);
        IMeshNode* original = qobject_cast<IMeshNode*>(added);
        ASSERT_TRUE(original && original->GetGenerator());
        IGenerator* generator = original->GetGenerator();
        // setProperty returns true only for a declared property, so a misspelt or missing one
        // stops the test here instead of becoming a dynamic property that would read back fine.
        ASSERT_TRUE(generator->setProperty("coverAngle", c.coverAngle));
        ASSERT_TRUE(generator->setProperty("width", c.width));
        ASSERT_TRUE(generator->setProperty("height", c.height));

        // Named by id, so the four cases do not overwrite each other in the shared folder.
        const QString path = folder.filePath(QString(c.id) + ".cartana");
        host.App().DocumentsList()->SaveDocument(document, path);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        // Looking at the raw text pins the stored id and key names, which a round trip alone would
        // not: a key renamed in both saving and loading would still pass.
        EXPECT_TRUE(text.contains(QString("class=\"%1\"").arg(c.id)));
        const bool angleD = QString(c.id).endsWith("AngleD");
        for (const char* key : {"cover-angle", "width", "height", "thickness"}) {
            // Only the Angle-D binder is expected to store a thickness.
            if (QString(key) == "thickness" && !angleD)
                continue;
            EXPECT_TRUE(text.contains(QString("val:%1=\"").arg(key))) << key;
        }

        Document* loaded = host.App().DocumentsList()->OpenFile(path, false);
        ASSERT_TRUE(loaded);
        const NodeList children = loaded->Scene()->GetRoot()->GetChildren();
        ASSERT_EQ(children.size(), 1u);
        IMeshNode* node = qobject_cast<IMeshNode*>(children[0]);
        ASSERT_TRUE(node && node->GetGenerator());
        IGenerator* back = node->GetGenerator();
        // Compared exactly: 8.4 has no exact float form, so the file must hold enough digits to
        // give the same float back.
        EXPECT_EQ(back->property("coverAngle").toFloat(), c.coverAngle);
        EXPECT_EQ(back->property("width").toFloat(), c.width);
        EXPECT_EQ(back->property("height").toFloat(), c.height);
        // The reopened binder builds the saved mesh.
        const std::vector<RecordingMeshBuilder::Part> parts = PartsOf(node), saved = PartsOf(original);
        // Stops here on a mismatch, since the loop indexes both lists by the same number.
        ASSERT_EQ(parts.size(), saved.size());
        for (size_t i = 0; i < parts.size(); ++i) {
            ASSERT_EQ(parts[i].vertices.size(), saved[i].vertices.size());
            // Equal vertex counts and three sides of each part's bounds stand for an equal mesh,
            // within 0.0001.
            const TBBox<float> a = BoundsOf({parts[i]}), b = BoundsOf({saved[i]});
            EXPECT_NEAR(a.max.x, b.max.x, 1e-4f);
            EXPECT_NEAR(a.min.y, b.min.y, 1e-4f);
            EXPECT_NEAR(a.max.z, b.max.z, 1e-4f);
        }
    }
}

} // namespace
