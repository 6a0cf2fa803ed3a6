// Projects holding each box, saved and loaded through the project format's plug-in, as a user's
// file goes.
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

// The size check at the end reads edits[0] as the width and edits[1] as the height, so each case
// must list those two first and in that order.
struct BoxCase
{
    // Serves three purposes: the id passed to AddMesh, the base name of the saved file, and the
    // quoted text looked for in that file.
    const char* id;
    // Properties set before saving, with the keys the record holds them under.
    QList<std::pair<const char*, QVariant>> edits;
    // Spelled as the file spells them, which can differ from the property names: roundCorner is
    // stored as round-corner and tagPosition as tag-position.
    QStringList keys;
};

class BoxProjects : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // This check precedes the assertions so that a build without the format plug-in reports a
        // skip, not a failure. GTEST_SKIP returns from SetUp and the test body does not run.
        if (BuiltPluginPath("projxml").isEmpty())
            GTEST_SKIP() << "the project format plug-in is not built";
        ASSERT_TRUE(cartonry.plugin && projxml.plugin);
        host.App().InitializePlugins({projxml.plugin, cartonry.plugin});
        ASSERT_TRUE(folder.isValid());
    }

    // Members are destroyed in reverse order, so the host goes before the plug-ins and the model
    // factory it was given. Keep the factory above the host, which takes its address.
    AssimpModelFactory models;
    BuiltPlugin cartonry{"cartonry"};
    BuiltPlugin projxml{"projxml"};
    TestHost host{TestHost::OptionsWithModels(&models)};
    QTemporaryDir folder;
};

TEST_F(BoxProjects, EachBoxSavesAndLoadsWithItsKeys)
{
    // The values are exact in binary, such as 0.8125 = 13/16, so the loaded properties can be
    // compared for equality without a tolerance.
    const BoxCase cases[] = {
        {"generator.Boxes.Box",
         {{"width", 12.5f}, {"height", 31.25f}, {"length", 4.75f}, {"radius", 0.0f}},
         {"width", "height", "length", "radius"}},
        {"generator.Boxes.SlidingBox",
         {{"width", 22.5f},
          {"height", 30.0f},
          {"length", 6.5f},
          {"roundCorner", false},
          {"innerBox", 0.375f}},
         {"width", "height", "length", "round-corner", "inner-box"}},
        {"generator.Boxes.TaggedBox",
         {{"width", 14.0f}, {"height", 18.5f}, {"length", 5.25f}, {"tagPosition", 0.8125f}},
         {"width", "height", "length", "tag-position"}},
        {"generator.Boxes.RoundedBox",
         {{"width", 11.5f},
          {"height", 16.25f},
          {"length", 4.5f},
          {"radiusV1", 0.5f},
          {"radiusV2", 0.0f},
          {"radiusV3", 1.25f},
          {"radiusV4", 0.75f},
          {"radiusTop", 0.375f},
          {"radiusBottom", 0.125f}},
         {"width", "height", "length", "radius0", "radius1", "radius2", "radius3", "radius4", "radius5"}},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.id);
        Document* document = host.NewDocument(false);
        INode* added = document->Scene()->GetRoot()->AddMesh("Box", c.id);
        IGenerator* generator = qobject_cast<IMeshNode*>(added)->GetGenerator();
        ASSERT_TRUE(generator);
        // QObject::setProperty returns false for a name the class does not declare, so a
        // misspelled edit stops the test here.
        for (const auto& edit : c.edits)
            ASSERT_TRUE(generator->setProperty(edit.first, edit.second)) << edit.first;

        const QString path = folder.filePath(QString(c.id) + ".cartana");
        host.App().DocumentsList()->SaveDocument(document, path);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        // With its quotes, the id has to appear as a complete value, not as part of a longer one.
        EXPECT_TRUE(text.contains(QString("\"%1\"").arg(c.id))) << text.toStdString();
        // This is only a substring search; the values themselves are checked after loading.
        for (const QString& key : c.keys)
            EXPECT_TRUE(text.contains(key)) << key.toStdString();

        Document* loaded = host.App().DocumentsList()->OpenFile(path, false);
        ASSERT_TRUE(loaded);
        const NodeList children = loaded->Scene()->GetRoot()->GetChildren();
        // Fatal, because children[0] is read next.
        ASSERT_EQ(children.size(), 1u);
        IMeshNode* node = qobject_cast<IMeshNode*>(children[0]);
        ASSERT_TRUE(node && node->GetGenerator());
        IGenerator* back = node->GetGenerator();
        EXPECT_STREQ(back->metaObject()->className(), generator->metaObject()->className());
        for (const auto& edit : c.edits)
            EXPECT_EQ(back->property(edit.first), edit.second) << edit.first;
        // The loaded box builds the mesh of the saved size.
        const TBBox<float> box = BoundsOf(PartsOf(node));
        // Width runs along x and height along z: the first case must measure 12.5 by 31.25, within
        // 0.001 for rounding in the mesh.
        EXPECT_NEAR(box.max.x - box.min.x, c.edits[0].second.toFloat(), 1e-3);
        EXPECT_NEAR(box.max.z - box.min.z, c.edits[1].second.toFloat(), 1e-3);
    }
}

} // namespace
