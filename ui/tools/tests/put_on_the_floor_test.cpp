// Put On The Floor on real scenes: the lowest point of the selection comes to z = 0, every
// selected node moves by the same amount, in one undo step.
#include "put_on_the_floor.h"
#include "tools_fixture.h"

#include <vorta/Functions.h>

namespace {

// Puts boxes at known heights, runs the tool on a selection and compares the nodes' world boxes
// before and after. The tool measures the selection as a whole and shifts it along z by one
// amount, so the distances between the nodes stay as they were. A node below another selected node
// is left out, as its parent already carries it along. The undo stack's count shows whether a run
// opened a step.
class PutOnTheFloorTest : public ToolsInTheHost
{
protected:
    TBBox<float> WorldBox(INode* node) { return ComputeNodeBBox(node); }

    stagehand::PutOnTheFloor tool;
};

TEST_F(PutOnTheFloorTest, TableOfSelections)
{
    struct Case
    {
        const char* name;
        float firstLow, secondLow; // lowest points of two unit boxes
        float expectedFirst, expectedSecond;
    };
    // The shift is the lowest point with its sign turned: for 2 and 5 it is -2, which gives 0 and
    // 3; for -1 and 4 it is +1, which gives 0 and 5.
    const Case cases[] = {
        {"both above: the lower one lands", 2, 5, 0, 3},
        {"below the floor: raised", -1, 4, 0, 5},
        {"already on the floor: unchanged", 0, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(true);
        // The height of a is in its geometry and the height of b in its translation. A tool that
        // read just one of them would measure one of the two wrongly.
        MeshNode* a = Box("a", {{0, 0, c.firstLow}, {1, 1, c.firstLow + 1}});
        MeshNode* b = Box("b", {{3, 0, 0}, {4, 1, 1}});
        TransformOf(b)->SetTranslation({0, 0, c.secondLow}, false);
        Select({a, b});
        tool.Execute(document);
        EXPECT_NEAR(WorldBox(a).min.z, c.expectedFirst, 1e-4);
        EXPECT_NEAR(WorldBox(b).min.z, c.expectedSecond, 1e-4);
        // The box sits at x = 3 in its own geometry, so this shows that nothing moved sideways.
        EXPECT_NEAR(WorldBox(b).min.x, 3, 1e-4);
    }
}

TEST_F(PutOnTheFloorTest, NodeInsideATurnedGroupDropsByTheLowestPointKeepingRotationAndScale)
{
    INode* group = scene->GetRoot()->AddGroup("turned");
    // With a turned and doubled parent, straight down in the world is a slanted direction in the
    // box's own translation, and a drop of 1 is a length of 0.5 there. The tool has to convert its
    // shift accordingly.
    TransformOf(group)->SetRotation({30, 0, 45}, false);
    TransformOf(group)->SetTranslation({2, 3, 7}, false);
    TransformOf(group)->SetScale({2, 2, 2}, false);
    MeshNode* box = Box("box", {{-1, -1, -1}, {1, 1, 1}}, group);
    TransformOf(box)->SetRotation({10, 20, 30}, false);
    TransformOf(box)->SetTranslation({1, 0, 0}, false);
    const TVec3<float> rotation = TransformOf(box)->GetRotation();
    const TBBox<float> before = WorldBox(box);
    // The box must start clearly above the floor, or a tool that does nothing could pass.
    ASSERT_GT(before.min.z, 0.5f);
    Select({box});

    tool.Execute(document);

    const TBBox<float> after = WorldBox(box);
    EXPECT_NEAR(after.min.z, 0, 1e-3);
    // The top must come down by as much as the bottom, so the height is unchanged.
    EXPECT_NEAR(after.max.z, before.max.z - before.min.z, 1e-3);
    EXPECT_NEAR(after.min.x, before.min.x, 1e-3);
    EXPECT_NEAR(after.min.y, before.min.y, 1e-3);
    EXPECT_VEC3_NEAR(TransformOf(box)->GetRotation(), rotation.x, rotation.y, rotation.z, 1e-4);
    EXPECT_VEC3_NEAR(TransformOf(box)->GetScale(), 1, 1, 1, 1e-6);
    // The parent was not selected and has to stay where it is.
    EXPECT_VEC3_NEAR(TransformOf(group)->GetTranslation(), 2, 3, 7, 1e-6);
}

TEST_F(PutOnTheFloorTest, AGroupAndItsChildSelectedTogetherMoveOnce)
{
    INode* group = scene->GetRoot()->AddGroup("group");
    // The child's bottom is at 4. If group and child were both lowered by 4, it would end at -4.
    MeshNode* child = Box("child", {{0, 0, 4}, {1, 1, 5}}, group);
    Select({group, child});
    tool.Execute(document);
    EXPECT_NEAR(WorldBox(child).min.z, 0, 1e-4);
}

TEST_F(PutOnTheFloorTest, NestedNodesAreDroppedKeepingTheOrder)
{
    INode* group = scene->GetRoot()->AddGroup("group");
    INode* inner = group->AddGroup("inner");
    MeshNode* deep = Box("deep", {{0, 0, 0}, {1, 1, 1}}, inner);
    MeshNode* other = Box("other", {{0, 0, 0}, {1, 1, 1}});
    struct Case
    {
        const char* name;
        NodeList in, out;
    };
    // The result must not depend on whether a parent stands before or after its child in the list,
    // and the remaining nodes keep their order. In the third row inner stays, because its parent
    // is not in the list.
    const Case cases[] = {
        {"child before parent", {deep, other, group}, {other, group}},
        {"grandparent selected", {group, deep}, {group}},
        {"siblings stay", {other, inner}, {other, inner}},
        {"empty", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The function changes the list in place, so it gets a copy of the constant case.
        NodeList nodes = c.in;
        stagehand::DropNestedNodes(nodes);
        EXPECT_EQ(nodes, c.out);
    }
}

TEST_F(PutOnTheFloorTest, OneUndoRestoresEveryNode)
{
    MeshNode* a = Box("a", {{0, 0, 2}, {1, 1, 3}});
    MeshNode* b = Box("b", {{0, 0, 6}, {1, 1, 7}});
    Select({a, b});
    const int steps = UndoStack()->count();
    tool.Execute(document);
    // Two nodes have moved, yet one undo must be enough for both.
    EXPECT_EQ(UndoStack()->count(), steps + 1);
    UndoStack()->undo();
    EXPECT_NEAR(WorldBox(a).min.z, 2, 1e-4);
    EXPECT_NEAR(WorldBox(b).min.z, 6, 1e-4);
}

TEST_F(PutOnTheFloorTest, NothingToMoveOpensNoUndoStep)
{
    INode* empty = scene->GetRoot()->AddGroup("empty");
    const int steps = UndoStack()->count();
    EXPECT_FALSE(tool.IsEnabled(document));
    tool.Execute(document);
    Select({empty});
    // A selected node is enough to enable the tool, even a group without any geometry. It is
    // Execute that finds nothing to measure and returns without opening a step.
    EXPECT_TRUE(tool.IsEnabled(document));
    tool.Execute(document);
    EXPECT_EQ(UndoStack()->count(), steps);
}

} // namespace
