// The built cartonry plug-in in a windowless host: the rounded box is its fourth palette entry,
// and a scene creates it by id and shows its mesh.
#include <vortatest/test_host.h>

#include <hostcore/host_application.h>
#include <hostcore/host_scene.h>

#include <vorta/Generators.h>
#include <vorta/IPlugin.h>
#include <vorta/Mesh.h>
#include <vorta/Scene.h>
#include <vorta/Serialization.h>

#include <QMetaType>
#include <QPluginLoader>
#include <gtest/gtest.h>

namespace {

class RoundedBoxPluginTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        loader.setFileName(QString::fromLocal8Bit(qgetenv("CARTANA_PLUGIN_DIR")) +
                           QStringLiteral("/libcartonry.so"));
        IPlugin* plugin = qobject_cast<IPlugin*>(loader.instance());
        ASSERT_NE(plugin, nullptr) << loader.errorString().toStdString();
        host.App().InitializePlugins({plugin});
    }

    QPluginLoader loader;
    TestHost host;
};

TEST_F(RoundedBoxPluginTest, RegistersTheRoundedBoxLast)
{
    // After the host's own entries, the four boxes in their order.
    QStringList ids;
    for (const GeneratorInfo& info : host.Context()->Generators()->Generators())
        ids << info.id;
    ASSERT_GE(ids.size(), 4);
    EXPECT_EQ(ids.mid(ids.size() - 4),
              QStringList({"generator.Boxes.Box", "generator.Boxes.SlidingBox", "generator.Boxes.TaggedBox",
                           "generator.Boxes.RoundedBox"}));
    const GeneratorInfo rounded = host.Context()->Generators()->Generators().back();
    EXPECT_EQ(rounded.name, "Box: Rounded");
    EXPECT_EQ(rounded.icon.size(), QSize(48, 48));
    // Registered under its id in lower case.
    EXPECT_NE(QMetaType::type("generator.boxes.roundedbox"), int(QMetaType::UnknownType));
}

TEST_F(RoundedBoxPluginTest, SceneCreatesItByIdAndShowsItsMesh)
{
    IScene* scene = host.NewScene();
    INode* node = scene->GetRoot()->AddMesh("Rounded", "generator.Boxes.RoundedBox");
    ASSERT_NE(node, nullptr);
    IMeshNode* mesh = qobject_cast<IMeshNode*>(node);
    ASSERT_NE(mesh, nullptr);
    IGenerator* generator = mesh->GetGenerator();
    ASSERT_NE(generator, nullptr);
    ISerializable* serializable = qobject_cast<ISerializable*>(generator);
    ASSERT_NE(serializable, nullptr);
    EXPECT_STREQ(serializable->ClassName(), "generator.Boxes.RoundedBox");
    EXPECT_STREQ(generator->metaObject()->className(), "GeneratorRoundedBox");

    const std::vector<IMesh*> parts = mesh->GetMeshes();
    ASSERT_EQ(parts.size(), 7u);
    const size_t vertices[] = {400, 400, 400, 400, 752, 752, 3104};
    const char* const names[] = {"Left", "Right", "Front", "Back", "Bottom", "Top", "Inside"};
    for (size_t i = 0; i < parts.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(parts[i]->GetName(), names[i]);
        EXPECT_EQ(parts[i]->GetVertices().size(), vertices[i]);
    }
    const TBBox<float> box = mesh->GetBBox();
    EXPECT_NEAR(box.max.x - box.min.x, 15.0f, 1e-4f);
    EXPECT_NEAR(box.max.y - box.min.y, 3.0f, 1e-4f);
    EXPECT_NEAR(box.max.z - box.min.z, 20.0f, 1e-4f);

    // An edit through the property, as the properties list makes it, is rebuilt by the host.
    generator->setProperty("radiusTop", 0.0f);
    EXPECT_EQ(mesh->GetMeshes()[5]->GetVertices().size(), 680u);
}

} // namespace
