// Scene graph helpers over the node interfaces.
#include "fake_scene.h"

#include <gtest/gtest.h>

namespace {

// Builds small node trees and checks the helpers that walk them: world matrices, bounding boxes,
// sibling positions, ordered lists and the adding of nodes from a drag entry. SceneGraphTest sets
// up one fixed tree, and its expected numbers follow from the transforms of root, group and leaf.
// AddToSceneTest starts from an empty root and looks at the children and the selection after each
// call. That fixture also clears the model importer after each test, since the importer is set
// apart from any scene.
TVec3<float> Apply(const Matrix& m, TVec3<float> p)
{
    return Matrix::TransformPoint(p, m);
}

void ExpectVec(const TVec3<float>& v, float x, float y, float z)
{
    EXPECT_NEAR(v.x, x, 1e-5);
    EXPECT_NEAR(v.y, y, 1e-5);
    EXPECT_NEAR(v.z, z, 1e-5);
}

// root (moved +1 x) / group (scaled 2) / leaf (moved +3 z) with one triangle.
class SceneGraphTest : public testing::Test
{
protected:
    // The root's shift makes world results differ by 1 in x from results in the group's parent
    // space. The sibling is added after the group, which fixes their positions as 1 and 0, and it
    // has no triangles, so it has no box.
    void SetUp() override
    {
        scene.Root()->SetMatrix(TranslationMatrix(1, 0, 0));
        group = scene.Root()->AddChild(NODE_TYPE_GROUP, "group");
        group->SetMatrix(ScaleMatrix(2, 2, 2));
        group->AddTriangles({{0, 0, 0}, {1, 1, 1}, {-1, 0, 0}});
        leaf = group->AddChild(NODE_TYPE_MESH, "leaf");
        leaf->SetMatrix(TranslationMatrix(0, 0, 3));
        leaf->AddTriangles({{0, 0, 0}, {0, -1, 0}, {0, 0, 1}});
        sibling = scene.Root()->AddChild(NODE_TYPE_LIGHT, "sibling");
    }

    FakeScene scene;
    FakeNode* group = nullptr;
    FakeNode* leaf = nullptr;
    FakeNode* sibling = nullptr;
};

} // namespace

TEST_F(SceneGraphTest, GlobalMatrixAppliesTheNodeFirstThenItsAncestors)
{
    Matrix world;
    GetNodeGlobalMatrix(world, leaf);
    // (0,0,0) -> +3 z -> x2 -> +1 x.
    ExpectVec(Apply(world, {0, 0, 0}), 1, 0, 6);
    // (1,0,0) -> (1,0,3) -> (2,0,6) -> (3,0,6). Applying the root first instead would send the
    // origin to (2,0,3), so these points pin the order.
    ExpectVec(Apply(world, {1, 0, 0}), 3, 0, 6);

    // A null node gives the identity; the diagonal of the 16 values sits at indices 0, 5, 10 and
    // 15.
    GetNodeGlobalMatrix(world, nullptr);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(world.m[i], i % 5 == 0 ? 1.0f : 0.0f) << i;
}

TEST_F(SceneGraphTest, NodeBoxIsInWorldSpaceWithDescendants)
{
    // group's triangle: x2 then +1 x: (1,0,0), (3,2,2), (-1,0,0).
    // leaf's triangle: +3 z, x2, +1 x: (1,0,6), (1,-2,6), (1,0,8).
    const TBBox<float> box = ComputeNodeBBox(group);
    // Both nodes contribute: x comes from the group's triangle, the lowest y and the highest z
    // from the leaf's.
    ExpectVec(box.min, -1, -2, 0);
    ExpectVec(box.max, 3, 2, 8);

    const TBBox<float> leafBox = ComputeNodeBBox(leaf);
    ExpectVec(leafBox.min, 1, -2, 6);
    ExpectVec(leafBox.max, 1, 0, 8);

    // Hidden nodes count too.
    leaf->SetVisible(false);
    // The top at z = 8 comes from the leaf alone; skipping the hidden leaf would lower it to 2.
    EXPECT_EQ(ComputeNodeBBox(group).max.z, box.max.z);

    EXPECT_FALSE(ComputeNodeBBox(sibling).IsValid());
    EXPECT_FALSE(ComputeNodeBBox(nullptr).IsValid());
}

// The box passed in is widened, not replaced, and the frame stands in for the ancestors'
// transforms. The node's own matrix is still applied.
TEST_F(SceneGraphTest, UpdateBBoxRecursiveWidensInTheGivenFrame)
{
    // Identity frame: the parent space of the group (no root translation).
    Matrix identity;
    Matrix::Identity(identity);
    TBBox<float> box{{-5, 0, 0}, {-4, 0, 0}};
    UpdateBBoxRecursive(box, group, identity);
    // In this frame the two triangles span x -2..2, y -2..2 and z 0..8. The lowest x stays -5
    // because the starting box already reached further.
    ExpectVec(box.min, -5, -2, 0);
    ExpectVec(box.max, 2, 2, 8);

    // Another frame goes on top.
    TBBox<float> moved = TBBox<float>::Empty();
    // The group's scale is not looked up from the leaf: its z runs 0 + 3 to 1 + 3, and its y from
    // -1 + 10 to 0 + 10.
    UpdateBBoxRecursive(moved, leaf, TranslationMatrix(0, 10, 0));
    ExpectVec(moved.min, 0, 9, 3);
    ExpectVec(moved.max, 0, 10, 4);
}

TEST_F(SceneGraphTest, NodePositionAmongSiblings)
{
    EXPECT_EQ(GetNodePos(group), 0);
    EXPECT_EQ(GetNodePos(sibling), 1);
    EXPECT_EQ(GetNodePos(leaf), 0);
    // A node without a parent has no position, and neither does null; both give -1.
    EXPECT_EQ(GetNodePos(scene.Root()), -1);
    EXPECT_EQ(GetNodePos(nullptr), -1);
}

TEST_F(SceneGraphTest, ListsInTreeOrder)
{
    EXPECT_EQ(MakeListOfNodes(leaf), NodeList({leaf}));
    EXPECT_TRUE(MakeListOfNodes(nullptr).empty());

    // Each node followed by its subtree; a node already listed is not repeated.
    EXPECT_EQ(CollectAllChildren({sibling, group, leaf}), NodeList({sibling, group, leaf}));
    EXPECT_EQ(CollectAllChildren({leaf, scene.Root()}), NodeList({leaf, scene.Root(), group, sibling}));

    // The leaf is listed twice on purpose: the result holds it once, and the reversed result is
    // the exact mirror of the tree order.
    const NodeList shuffled{sibling, leaf, group, leaf};
    EXPECT_EQ(SortAccordingToTheSceneTree(shuffled, scene.Root(), false), NodeList({group, leaf, sibling}));
    EXPECT_EQ(SortAccordingToTheSceneTree(shuffled, scene.Root(), true), NodeList({sibling, leaf, group}));
    // Nodes outside the given tree are dropped.
    EXPECT_EQ(SortAccordingToTheSceneTree(shuffled, group, false), NodeList({group, leaf}));
}

class AddToSceneTest : public testing::Test
{
protected:
    // The importer set in a test may capture that test's locals by reference, so it must not
    // survive the test. The external model test also relies on starting without one.
    void TearDown() override { SetExternalModelImporter(nullptr); }

    // The newest node, as children are appended at the back, or null when the root has none.
    FakeNode* LastChild() const
    {
        const NodeList children = scene.Root()->GetChildren();
        return children.empty() ? nullptr : static_cast<FakeNode*>(children.back());
    }

    FakeScene scene;
};

// An entry is an identifier and a name, split at the first comma only: "generator.test.Book,Book,
// large" keeps "Book, large" as the name. Generator entries become mesh nodes that remember their
// identifier.
TEST_F(AddToSceneTest, EntriesOfTheShapeDrag)
{
    struct
    {
        const char* item;
        int type;
        const char* name;
        const char* generator;
    } cases[] = {
        {"generator.test.Box,My Box", NODE_TYPE_MESH, "My Box", "generator.test.Box"},
        {"generator.test.Book,Book, large", NODE_TYPE_MESH, "Book, large", "generator.test.Book"},
        {"node.light,Lamp", NODE_TYPE_LIGHT, "Lamp", ""},
        {"node.group,Parts", NODE_TYPE_GROUP, "Parts", ""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.item);
        addMeshToRoot(&scene, k.item);
        FakeNode* node = LastChild();
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->GetType(), k.type);
        EXPECT_EQ(node->GetName(), k.name);
        EXPECT_EQ(node->generatorId, k.generator);
        // The new node replaces the previous selection. The scene is not reset between rows, so
        // earlier nodes are still present here.
        EXPECT_EQ(scene.GetSelection(), NodeList({node}));
    }
}

TEST_F(AddToSceneTest, EmptyEntryDoesNothing)
{
    EXPECT_NO_THROW(addMeshToRoot(&scene, ""));
    // An empty entry must return before the scene is used, so even a null scene is accepted.
    EXPECT_NO_THROW(addMeshToRoot(nullptr, ""));
    EXPECT_TRUE(scene.Root()->GetChildren().empty());
    EXPECT_EQ(scene.selectionCalls, 0);
}

// The second entry has an empty identifier. In both cases the error must come before a node is
// attached, so no half-made child is left behind.
TEST_F(AddToSceneTest, UnknownKindThrowsAndAddsNothing)
{
    EXPECT_THROW(addMeshToRoot(&scene, "generator.nowhere,Ghost"), Exception);
    EXPECT_THROW(addMeshToRoot(&scene, ",Nameless"), Exception);
    EXPECT_TRUE(scene.Root()->GetChildren().empty());
}

// Returns true when the node was added here. Numbers run separately for each kind, so the group
// that comes third is still "Group 1".
TEST_F(AddToSceneTest, HostObjectsAreAddedHereWithNumberedNames)
{
    EXPECT_TRUE(tryAddMeshToRoot(&scene, "node.light"));
    EXPECT_TRUE(tryAddMeshToRoot(&scene, "node.light"));
    EXPECT_TRUE(tryAddMeshToRoot(&scene, "node.group"));
    const NodeList children = scene.Root()->GetChildren();
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[0]->GetName(), "Light 1");
    EXPECT_EQ(children[1]->GetName(), "Light 2");
    EXPECT_EQ(children[2]->GetName(), "Group 1");
    EXPECT_EQ(children[0]->GetType(), NODE_TYPE_LIGHT);
    EXPECT_EQ(children[2]->GetType(), NODE_TYPE_GROUP);

    // A generator is the caller's to add.
    EXPECT_FALSE(tryAddMeshToRoot(&scene, "generator.test.Box"));
    EXPECT_EQ(scene.Root()->GetChildren().size(), 3u);
}

TEST_F(AddToSceneTest, ExternalModelGoesThroughTheHostImporter)
{
    // With no importer set, both entry points throw instead of silently adding nothing.
    EXPECT_THROW(tryAddMeshToRoot(&scene, "generator.external.model"), LogicException);
    EXPECT_THROW(addMeshToRoot(&scene, "generator.external.model,Import Model..."), LogicException);

    int calls = 0;
    IScene* seen = nullptr;
    SetExternalModelImporter([&](IScene* s) {
        ++calls;
        seen = s;
        static_cast<FakeScene*>(s)->Root()->AddChild(NODE_TYPE_MESH, "imported");
    });
    EXPECT_TRUE(tryAddMeshToRoot(&scene, "generator.external.model"));
    addMeshToRoot(&scene, "generator.external.model,Import Model...");
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(seen, &scene);
    // One child per call, both made by the importer; the helpers must not add a node of their own.
    EXPECT_EQ(scene.Root()->GetChildren().size(), 2u);
}
