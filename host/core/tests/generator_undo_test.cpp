// A mesh node's generator edited through the document's undo stack.
#include "test_generator.h"

#include <vortatest/scene_signal_recorder.h>
#include <vortatest/test_host.h>
#include <vortatest/test_registration.h>

#include <hostcore/document.h>
#include <hostcore/document_undo.h>
#include <hostcore/host_mesh.h>
#include <hostcore/host_scene.h>
#include <hostcore/mesh_node.h>
#include <materials/host_material.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QUndoStack>
#include <vorta/Exceptions.h>

#include <gtest/gtest.h>

namespace {

// Every test starts with one box node in a new document, already built once by its generator at a
// width of 10.
class GeneratorUndoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The class has to be registered before AddMesh looks up its id.
        RegisterTestClass<TestBoxGenerator>();
        document = host.NewDocument();
        scene = document->HostSceneObject();
        node = qobject_cast<MeshNode*>(
            scene->GetRoot()->AddMesh(QStringLiteral("Box"), QStringLiteral("generator.test.box")));
        ASSERT_NE(node, nullptr);
        generator = qobject_cast<TestBoxGenerator*>(node->GetGenerator());
        ASSERT_NE(generator, nullptr);
    }

    // The x extent of the node's parts.
    float Width() const
    {
        // Measured on the built parts and not asked from the generator, so it changes only when a
        // rebuild has really taken place.
        const TBBox<float> box = node->GetBBox();
        return box.max.x - box.min.x;
    }

    TestHost host;
    Document* document = nullptr;
    HostScene* scene = nullptr;
    MeshNode* node = nullptr;
    TestBoxGenerator* generator = nullptr;
};

TEST_F(GeneratorUndoTest, MeshNodeIsBuiltAndAttachedWhenAdded)
{
    EXPECT_NE(generator->Host(), nullptr);
    // Adding the node builds it exactly once; the build counts in the other tests start from this
    // 1.
    EXPECT_EQ(generator->buildCount, 1);
    ASSERT_EQ(node->GetMeshes().size(), 2u);
    EXPECT_EQ(node->GetMeshes()[0]->GetName(), QStringLiteral("Front"));
    EXPECT_FLOAT_EQ(Width(), 10.0f);
    // Materials follow the generator's MaterialNames order and carry the AddMesh parameters.
    ASSERT_EQ(node->GetMaterials().size(), 2u);
    EXPECT_EQ(node->GetMaterials()[0]->GetName(), QStringLiteral("Front"));
    EXPECT_FLOAT_EQ(node->GetMaterials()[0]->GetOpacity(), 0.5f);
    EXPECT_EQ(node->GetMeshes()[0]->GetMaterial(), node->GetMaterials()[0]);
}

// Setting, undoing and redoing each emit once and build once. The change count therefore runs 1,
// 2, 3, and the build count runs 2, 3, 4 on top of the first build.
TEST_F(GeneratorUndoTest, UndoAndRedoEmitChangedOnceEachAndRebuild)
{
    SceneSignalRecorder recorder(scene);
    QUndoStack* stack = document->Undo()->Stack();
    const int before = stack->count();

    // Setting the property by name through Qt must take the same path as the setter and leave one
    // step on the stack.
    generator->setProperty("width", 25.0f);
    EXPECT_EQ(stack->count(), before + 1);
    EXPECT_EQ(generator->changedCount, 1);
    EXPECT_EQ(generator->buildCount, 2);
    EXPECT_FLOAT_EQ(Width(), 25.0f);
    // One signal for the node, carrying the mesh flag alone, means that nothing else was reported
    // as changed.
    ASSERT_EQ(recorder.Count(QStringLiteral("node")), 1);
    EXPECT_EQ(recorder.events[0].node, node);
    EXPECT_EQ(recorder.events[0].flags, quint32(NODE_CHANGED_MESHES));

    stack->undo();
    EXPECT_EQ(generator->changedCount, 2);
    EXPECT_FLOAT_EQ(generator->GetWidth(), 10.0f);
    EXPECT_FLOAT_EQ(Width(), 10.0f);

    stack->redo();
    EXPECT_EQ(generator->changedCount, 3);
    EXPECT_FLOAT_EQ(Width(), 25.0f);
    EXPECT_EQ(generator->buildCount, 4);
}

// Other code may hold material pointers, so a rebuild must reuse the objects instead of replacing
// them.
TEST_F(GeneratorUndoTest, MaterialObjectsSurviveRebuilds)
{
    IMaterial* front = node->GetMaterials()[0];
    front->SetOpacity(0.25f);
    generator->SetWidth(12.0f);
    ASSERT_EQ(node->GetMaterials().size(), 2u);
    EXPECT_EQ(node->GetMaterials()[0], front);
    EXPECT_EQ(node->GetMeshes()[0]->GetMaterial(), front);
    // The user's edit is kept although the build hands the generator's 0.5 again.
    EXPECT_FLOAT_EQ(front->GetOpacity(), 0.25f);
}

TEST_F(GeneratorUndoTest, MaterialEditsAreUndoStepsOfTheDocument)
{
    QUndoStack* stack = document->Undo()->Stack();
    IMaterial* front = node->GetMaterials()[0];
    // The count is taken after the setup, because adding the mesh has already put a step on the
    // stack.
    const int before = stack->count();
    front->SetOpacity(0.75f);
    EXPECT_EQ(stack->count(), before + 1);
    stack->undo();
    EXPECT_FLOAT_EQ(front->GetOpacity(), 0.5f);
}

// Undo takes the node out and marks it deleted without destroying it, so the pointer stays valid
// and redo brings back the same object.
TEST_F(GeneratorUndoTest, AddingMeshIsUndoable)
{
    QUndoStack* stack = document->Undo()->Stack();
    ASSERT_EQ(scene->GetRoot()->GetChildren().size(), 1u);
    stack->undo();
    EXPECT_TRUE(scene->GetRoot()->GetChildren().empty());
    EXPECT_TRUE(node->IsDeleted());
    stack->redo();
    ASSERT_EQ(scene->GetRoot()->GetChildren().size(), 1u);
    EXPECT_EQ(scene->GetRoot()->GetChildren()[0], node);
    EXPECT_FALSE(node->IsDeleted());
}

// An id that cannot produce a generator must fail with an exception and add no node.
TEST_F(GeneratorUndoTest, UnknownGeneratorIdThrows)
{
    struct Case
    {
        const char* id;
    } cases[] = {{"generator.none.Such"}, {"test.NotSerializable"}, {""}};
    RegisterTestClass<TestNotSerializable>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_THROW(scene->GetRoot()->AddMesh(QStringLiteral("X"), QString::fromLatin1(c.id)), Exception);
    }
    // Only the node from the setup is left, so no failed call has added a half-made one.
    EXPECT_EQ(scene->GetRoot()->GetChildren().size(), 1u);
}

// The size is pixels * 100 / dots per metre: 144 * 100 / 2835 is about 5.08 cm, and 72 gives about
// 2.54 cm.
TEST_F(GeneratorUndoTest, PictureSizesComeFromDiffusePicturesInCentimetres)
{
    // A 144 x 72 pixel picture at 72 dpi measures 5.08 x 2.54 cm.
    QImage picture(144, 72, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    picture.setDotsPerMeterX(2835); // 72.009 dpi, as Qt stores 72 dpi
    picture.setDotsPerMeterY(2835);
    // The process id in the name keeps test runs at the same time from writing to one file.
    const QString path =
        QDir::temp().filePath(QStringLiteral("hostcore-front-%1.png").arg(qApp->applicationPid()));
    ASSERT_TRUE(picture.save(path));
    node->GetMaterials()[0]->SetDiffuseTexture(path);

    const QMap<QString, QSizeF> sizes = node->MaterialImageSizes();
    EXPECT_FALSE(sizes.contains(QStringLiteral("Body"))); // no picture: no entry
    ASSERT_TRUE(sizes.contains(QStringLiteral("Front")));
    EXPECT_NEAR(sizes.value(QStringLiteral("Front")).width(), 144 * 100.0 / 2835, 0.01);
    EXPECT_NEAR(sizes.value(QStringLiteral("Front")).height(), 72 * 100.0 / 2835, 0.01);

    // Fitting takes the picture's width and rebuilds.
    EXPECT_TRUE(node->FitToImages());
    // The width goes from 10 to about 5.08, which shows that the fit changed the generator and the
    // parts were built again.
    EXPECT_NEAR(Width(), 144 * 100.0 / 2835, 0.01);
    // The picture lies in the shared temporary folder, which nothing clears for the test, so it is
    // removed here.
    QFile::remove(path);
}

} // namespace
