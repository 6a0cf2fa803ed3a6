// Mesh node operations: box, floor placement, imported models.
#include <vortatest/mesh_fixtures.h>
#include <vortatest/test_host.h>

#include <hostcore/document.h>
#include <hostcore/document_undo.h>
#include <hostcore/host_scene.h>
#include <hostcore/mesh_node.h>

#include <vorta/Exceptions.h>
#include <vorta/Functions.h>
#include <vorta/Materials.h>

#include <QFile>
#include <QTemporaryDir>
#include <QUndoStack>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh host with one new document. The scene pointer is taken from that
// document, so neither may be used once the host is gone.
class MeshNodeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        document = host.NewDocument();
        scene = document->HostSceneObject();
    }

    TestHost host;
    Document* document = nullptr;
    HostScene* scene = nullptr;
};

TEST_F(MeshNodeTest, BoxOfAllPartsAndEmptyWithoutParts)
{
    std::vector<Vertex> vertices;
    std::vector<quint32> indices;
    AppendBox(TBBox<float>{{-1, -1, 0}, {1, 1, 2}}, vertices, indices);
    std::vector<MeshPartData> parts;
    parts.push_back(MeshPartData{QStringLiteral("a"), vertices, indices, QStringLiteral("m1"), {}});
    // One vertex and no triangles: the part still widens the node's box, to -3 in min z and 5 in
    // max x, while max z stays 2 from the first part.
    parts.push_back(MeshPartData{QStringLiteral("b"), {MakeVertex(5, 0, -3)}, {}, QStringLiteral("m2"), {}});
    MeshNode* node = scene->CreateStaticMesh(QStringLiteral("n"), std::move(parts));
    scene->AddNode(node, nullptr);
    const TBBox<float> box = node->GetBBox();
    EXPECT_FLOAT_EQ(box.min.z, -3.0f);
    EXPECT_FLOAT_EQ(box.max.x, 5.0f);
    EXPECT_FLOAT_EQ(box.max.z, 2.0f);
    EXPECT_EQ(node->GetMaterials().size(), 2u);

    // A node without parts has the same inverted box as an empty mesh, so callers can test for
    // emptiness by comparing min with max.
    MeshNode* empty = scene->CreateStaticMesh(QStringLiteral("e"), {});
    scene->AddNode(empty, nullptr);
    EXPECT_GT(empty->GetBBox().min.x, empty->GetBBox().max.x);
}

TEST_F(MeshNodeTest, PutToTheFloorUsesTheWorldBoxUnderATransformedParent)
{
    // The parent both moves and scales, so using the local box or leaving out the parent's scale
    // gives a wrong drop.
    INode* group = scene->GetRoot()->AddGroup(QStringLiteral("G"));
    qobject_cast<HostNode*>(group)->SetTranslation({0, 0, 10}, false);
    qobject_cast<HostNode*>(group)->SetScale({2, 2, 2}, false);
    MeshNode* node = AddBoxNode(scene, QStringLiteral("Box"), TBBox<float>{{0, 0, 1}, {1, 1, 3}},
                                QStringLiteral("m"), {}, qobject_cast<HostNode*>(group));
    // World z of the box: 10 + 2 * (1..3) = 12..16; the drop of 12 is 6 in the parent's frame.
    node->PutToTheFloor();
    EXPECT_FLOAT_EQ(node->GetTranslation().z, -6.0f);
    // Checked in world space too: 10 + 2 * (1 - 6) = 0. The tolerance leaves room for rounding in
    // the transforms.
    EXPECT_NEAR(ComputeNodeBBox(node).min.z, 0.0f, 1e-5f);
}

TEST_F(MeshNodeTest, NormalizeScaleAndPositionIsOneStep)
{
    // The box starts at z = 2 in its own frame. Once the scale is back to 1, only a translation of
    // -2 puts it on the floor.
    MeshNode* node = AddBoxNode(scene, QStringLiteral("Box"), TBBox<float>{{0, 0, 2}, {1, 1, 3}});
    node->SetScale({3, 3, 3}, false);
    node->SetTranslation({5, 5, 5}, false);
    QUndoStack* stack = document->Undo()->Stack();
    // Adding the box may have left steps of its own, so the test compares with this index and not
    // with zero.
    const int steps = stack->index();
    node->NormalizeScaleAndPosition();
    // Scale and position change together but may add only one step; otherwise the single undo
    // below would restore just one of them.
    EXPECT_EQ(stack->index(), steps + 1);
    EXPECT_FLOAT_EQ(node->GetScale().x, 1.0f);
    EXPECT_FLOAT_EQ(node->GetTranslation().x, 0.0f);
    EXPECT_FLOAT_EQ(node->GetTranslation().z, -2.0f);
    stack->undo();
    EXPECT_FLOAT_EQ(node->GetScale().x, 3.0f);
    EXPECT_FLOAT_EQ(node->GetTranslation().z, 5.0f);
}

TEST_F(MeshNodeTest, ImportedModelBecomesAStoredMeshNodeUnderTheRoot)
{
    // The file's name supplies the node's name and its bytes select the model, so both matter
    // here.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bottle.gltf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("model bytes");
    // Closed before the import, so that the bytes are on disk when the scene reads the file.
    file.close();
    ScriptedModel model = ScriptedModel::Box(QStringLiteral("Glass"), QStringLiteral("Glass"),
                                             TBBox<float>{{0, 0, 0}, {1, 1, 4}});
    model.AddBox(QStringLiteral("Cap"), QStringLiteral("Plastic"), TBBox<float>{{0, 0, 4}, {1, 1, 5}});
    // The model is tied to the content and not to the path: these bytes have to equal the ones
    // written to the file above.
    host.Models().SetModel("model bytes", model);

    MeshNode* node = scene->ImportModel(path);
    ASSERT_NE(node, nullptr);
    // The node takes the file name without folder and suffix: "bottle.gltf" becomes "bottle".
    EXPECT_EQ(node->GetName(), QStringLiteral("bottle"));
    EXPECT_EQ(node->GetParent(), scene->GetRoot());
    EXPECT_EQ(node->GetGenerator(), nullptr);
    // Fatal on purpose, as the following lines read element 1. The parts keep the model's order,
    // so "Cap" is second.
    ASSERT_EQ(node->GetMeshes().size(), 2u);
    EXPECT_EQ(node->GetMeshes()[1]->GetName(), QStringLiteral("Cap"));
    EXPECT_EQ(node->GetMeshes()[1]->GetMaterial()->GetName(), QStringLiteral("Plastic"));
    EXPECT_EQ(scene->GetSelection(), NodeList{node});

    // This file exists and can be read, but no model is set for its content, so the import must
    // give a LoadingException. The missing file after it needs only the base Exception.
    const QString other = dir.filePath(QStringLiteral("notes.txt"));
    QFile text(other);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("no model");
    text.close();
    EXPECT_THROW(scene->ImportModel(other), LoadingException);
    EXPECT_THROW(scene->ImportModel(dir.filePath(QStringLiteral("missing.gltf"))), Exception);
}

} // namespace
