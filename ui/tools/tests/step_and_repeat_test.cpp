// Step and Repeat on real scenes: the group that takes the shape's place and transform, the
// names and places of the copies, rebuilds against moves, the dialog's undo step and the
// script function.
#include "step_and_repeat.h"
#include "tools_fixture.h"

#include <vorta/Functions.h>

#include <QPointer>

namespace {

using stagehand::StepAndRepeatImpl;

// Places the box between two siblings, so that a group put at the wrong index, or a shape restored
// to the wrong one, shows up in the list of names.
class StepAndRepeatTest : public ToolsInTheHost
{
protected:
    // A 2 x 1 x 3 box named Box at (5, 0, 0) beside another shape.
    void SetUp() override
    {
        ToolsInTheHost::SetUp();
        MakeScene();
    }
    // Apart from SetUp because some tests open a new document for each case. The three node
    // pointers must then be set again to nodes of the new scene.
    void MakeScene()
    {
        before = Box("Before", {{0, 0, 0}, {1, 1, 1}});
        box = Box("Box", {{0, 0, 0}, {2, 1, 3}});
        TransformOf(box)->SetTranslation({5, 0, 0}, false);
        after = Box("After", {{0, 0, 0}, {1, 1, 1}});
    }

    // Lists direct children in their order, so a comparison checks places as well as names and
    // leaves out what lies inside a group.
    QStringList Names(INode* parent)
    {
        QStringList names;
        for (INode* child : parent->GetChildren())
            names.append(child->GetName());
        return names;
    }

    INode* before = nullptr;
    INode* box = nullptr;
    INode* after = nullptr;
};

TEST_F(StepAndRepeatTest, TheDefaultGridOfThreeByThree)
{
    // The constructor alone builds the grid; no setter has to be called first.
    StepAndRepeatImpl grid(scene, false, box);
    INode* group = grid.Group();
    ASSERT_TRUE(group);
    EXPECT_EQ(group->GetType(), NODE_TYPE_GROUP);
    EXPECT_EQ(group->GetName(), "Box");
    EXPECT_EQ(Names(scene->GetRoot()), QStringList({"Before", "Box", "After"}));
    EXPECT_VEC3_NEAR(TranslationOf(group), 5, 0, 0, 0);
    EXPECT_EQ(Names(group), QStringList({"Box - 1", "Box - 2", "Box - 3", "Box - 4", "Box - 5", "Box - 6",
                                         "Box - 7", "Box - 8", "Box - 9"}));
    // The shape itself becomes the first cell and is not copied, which is why 9 cells have only 8
    // copies.
    EXPECT_EQ(group->GetChildren()[0], box);
    // The translation of 5 has moved to the group. Had the shape kept it too, it would stand at 10
    // in the world.
    EXPECT_VEC3_NEAR(TranslationOf(box), 0, 0, 0, 0);
    // Cell n sits at (x (2 + 1), y (1 + 1), 0) for x = n mod 3, y = n div 3.
    const NodeList children = group->GetChildren();
    for (int n = 0; n < 9; ++n) {
        SCOPED_TRACE(n);
        EXPECT_VEC3_NEAR(TranslationOf(children[n]), 3.0f * (n % 3), 2.0f * (n / 3), 0, 1e-5);
        // The world box adds the group's place to the cell's: cell n = 4 is at x = 3 in the group
        // and starts at x = 8 in the world.
        const TBBox<float> world = ComputeNodeBBox(children[n]);
        EXPECT_NEAR(world.min.x, 5 + 3 * (n % 3), 1e-4);
        EXPECT_NEAR(world.max.z, 3, 1e-4);
    }
    EXPECT_EQ(grid.Copies().size(), 8u);
}

TEST_F(StepAndRepeatTest, RepeatCountsAreHeldToTheirRange)
{
    struct Case
    {
        int x, y, z;
        int expectedX, expectedY, expectedZ;
    };
    // Each count is held between 1 and 30: 0 and -5 become 1, and 31 becomes 30.
    const Case cases[] = {{0, 1, 1, 1, 1, 1}, {-5, 2, 1, 1, 2, 1}, {31, 1, 1, 30, 1, 1}, {2, 2, 2, 2, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.y << " " << c.z);
        // A fresh scene for each case, since the grid of the case before has already regrouped the
        // box.
        Open(false);
        MakeScene();
        StepAndRepeatImpl grid(scene, false, box);
        grid.SetRepeatX(c.x);
        grid.SetRepeatY(c.y);
        grid.SetRepeatZ(c.z);
        EXPECT_EQ(grid.GetRepeatX(), c.expectedX);
        EXPECT_EQ(grid.GetRepeatY(), c.expectedY);
        EXPECT_EQ(grid.GetRepeatZ(), c.expectedZ);
        EXPECT_EQ(int(grid.Group()->GetChildren().size()), c.expectedX * c.expectedY * c.expectedZ);
        const NodeList cells = grid.Group()->GetChildren();
        const INode* last = cells.back();
        // x runs fastest, then y, then z, so the last cell is the far corner. For 2 x 2 x 2 it is
        // at (3, 2, 4), and for 30 x 1 x 1 at (87, 0, 0).
        EXPECT_VEC3_NEAR(TranslationOf(const_cast<INode*>(last)), 3.0f * (c.expectedX - 1),
                         2.0f * (c.expectedY - 1), 4.0f * (c.expectedZ - 1), 1e-4);
    }
}

TEST_F(StepAndRepeatTest, OneCellLeavesTheShapeAloneInItsGroup)
{
    StepAndRepeatImpl grid(scene, false, box);
    // Goes from 9 cells to 3 and then to 1. The group and the numbered name stay even with nothing
    // left to repeat.
    grid.SetRepeatY(1);
    grid.SetRepeatX(1);
    EXPECT_EQ(Names(grid.Group()), QStringList({"Box - 1"}));
}

TEST_F(StepAndRepeatTest, AStepMovesTheCopiesAndARepeatMakesThemAnew)
{
    StepAndRepeatImpl grid(scene, false, box);
    const NodeList first = grid.Copies();
    // The distance between columns is the width plus the step, 2 + 2 = 4. Copies()[i] is cell i +
    // 1, so Copies()[1] is the third column, at x = 8.
    grid.SetStepX(2);
    EXPECT_EQ(grid.Copies(), first);
    EXPECT_VEC3_NEAR(TranslationOf(grid.Copies()[1]), 8, 0, 0, 1e-5);
    // A negative step lets cells overlap: 1 - 1 = 0 puts the second row, which starts at
    // Copies()[2], onto the first.
    grid.SetStepY(-1);
    EXPECT_VEC3_NEAR(TranslationOf(grid.Copies()[2]), 0, 0, 0, 1e-5);

    // Now 3 x 2 = 6 cells, of which 5 are copies. The old nodes are marked as deleted but can
    // still be asked. The last copy is cell n = 5, in the third column of the second row.
    grid.SetRepeatY(2);
    ASSERT_EQ(grid.Copies().size(), 5u);
    for (INode* old : first)
        EXPECT_TRUE(old->IsDeleted());
    for (INode* copy : grid.Copies())
        EXPECT_FALSE(copy->IsDeleted());
    // The steps set before stay.
    EXPECT_VEC3_NEAR(TranslationOf(grid.Copies()[4]), 8, 0, 0, 1e-5);
    // A step above 100 is cut to 100.
    grid.SetStepZ(500);
    EXPECT_EQ(grid.GetStepZ(), 100);
}

TEST_F(StepAndRepeatTest, ATurnedAndScaledShapeGivesItsTransformToTheGroup)
{
    // Turned and scaled before the grid is made, as the constructor is what hands the transform
    // over to the group.
    TransformOf(box)->SetRotation({0, 0, 90}, false);
    TransformOf(box)->SetScale({2, 2, 2}, false);
    StepAndRepeatImpl grid(scene, false, box);
    EXPECT_VEC3_NEAR(TransformOf(grid.Group())->GetRotation(), 0, 0, 90, 1e-4);
    EXPECT_VEC3_NEAR(TransformOf(grid.Group())->GetScale(), 2, 2, 2, 1e-6);
    EXPECT_VEC3_NEAR(TransformOf(box)->GetRotation(), 0, 0, 0, 0);
    EXPECT_VEC3_NEAR(TransformOf(box)->GetScale(), 1, 1, 1, 0);
    // The first copy along the shape's own x, turned to the world's y and scaled by 2.
    const TBBox<float> world = ComputeNodeBBox(grid.Copies()[0]);
    // In the group the first copy covers x from 3 to 5. The scale makes that 6 to 10, and the
    // quarter turn lays it along y. The group's own offset of 5 is along x and does not count
    // here.
    EXPECT_NEAR(world.min.y, 6, 1e-3);
    EXPECT_NEAR(world.max.y, 10, 1e-3);
}

TEST_F(StepAndRepeatTest, CancelInTheDialogLeavesNoTraceAndOkIsOneUndoStep)
{
    Select({box});
    ITool* tool = ToolNamed("Step and Repeat...");
    // Counted after the selection, so that only what the tool adds is measured.
    const int steps = UndoStack()->count();
    // Runs while the dialog is open, when the default grid must already be in the scene as a
    // preview.
    window->execCallback = [&](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Step and Repeat");
        EXPECT_EQ(dialog->size(), QSize(600, 450));
        EXPECT_EQ(scene->GetRoot()->GetChildren()[1]->GetChildren().size(), 9u);
        return Press(dialog, "cancel");
    };
    tool->Execute(document);
    EXPECT_EQ(Names(scene->GetRoot()), QStringList({"Before", "Box", "After"}));
    // Compares the pointer, since a copy under the old name would pass the check of the names.
    EXPECT_EQ(scene->GetRoot()->GetChildren()[1], box);
    EXPECT_EQ(box->GetName(), "Box");
    EXPECT_VEC3_NEAR(TranslationOf(box), 5, 0, 0, 0);
    EXPECT_EQ(UndoStack()->count(), steps);

    window->execCallback = [&](QDialog* dialog) {
        // Set by property name, as a control bound to it would do; the default 3 x 3 grid then has
        // two layers, 18 cells.
        static_cast<stagehand::StepAndRepeatWindow*>(dialog)->Implementation()->setProperty("repeatZ", 2);
        return Press(dialog, "ok");
    };
    tool->Execute(document);
    ASSERT_EQ(box->GetParent()->GetName(), "Box");
    EXPECT_EQ(box->GetParent()->GetChildren().size(), 18u);
    // The first grid and the later change of repeatZ share one step, so a single undo brings back
    // the bare shape.
    EXPECT_EQ(UndoStack()->count(), steps + 1);
    UndoStack()->undo();
    EXPECT_EQ(Names(scene->GetRoot()), QStringList({"Before", "Box", "After"}));
    EXPECT_EQ(box->GetName(), "Box");
}

TEST_F(StepAndRepeatTest, TheDialogWantsExactlyOneSelectedNode)
{
    ITool* tool = ToolNamed("Step and Repeat...");
    EXPECT_FALSE(tool->IsEnabled(document));
    Select({box, after});
    // The tool is enabled for any of the selections tried here that has a node in it. The exact
    // count is checked only in Execute, which shows a message and opens no dialog.
    EXPECT_TRUE(tool->IsEnabled(document));
    tool->Execute(document);
    EXPECT_EQ(window->messages,
              QStringList({"Step and Repeat tool requires a single shape object to be selected."}));
    EXPECT_EQ(window->execCount, 0);
}

TEST_F(StepAndRepeatTest, ScriptFunction)
{
    scene->GetRoot()->AddLight("lamp");
    struct Case
    {
        const char* code;
        const char* error; // "" for none
        int cells;
    };
    // The keys are in lower case, so repeatX is ignored and 9 cells remain. A repeatz of 31 is
    // held to 30, giving 2 x 1 x 30 = 60. A list passes as the node when it holds just the one
    // shape, and children[3] is the lamp.
    const Case cases[] = {
        {"tools.stepAndRepeat(scene.selection, {})", "", 9},
        {"tools.stepAndRepeat(scene.selection, {repeatx: 2, repeaty: 1, repeatz: 31, stepz: -3})", "", 60},
        {"tools.stepAndRepeat(scene.selection, {repeatX: 1})", "", 9},
        {"tools.stepAndRepeat(scene.root.children, {})", "The first parameter has be a shape node", 0},
        {"tools.stepAndRepeat(scene.root.children[3], {})", "The first parameter has be a shape node", 0},
        {"tools.stepAndRepeat(5, {})", "The first parameter has be a shape node", 0},
        {"tools.stepAndRepeat(scene.selection, 5)", "The second parameter has to be a dictionary", 0},
        {"tools.stepAndRepeat(scene.selection)", "Usage: tools.stepAndRepeat(node, params)", 0},
        {"new tools.stepAndRepeat(scene.selection, {})", "Do not call this as a constructor", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Open(false);
        MakeScene();
        scene->GetRoot()->AddLight("lamp");
        Select({box});
        const QString error = Run(c.code);
        if (*c.error) {
            EXPECT_TRUE(error.contains(c.error)) << error.toStdString();
            // A refused call must leave the shape where it was, with neither a group around it nor
            // a number in its name.
            EXPECT_EQ(box->GetParent(), scene->GetRoot());
            EXPECT_EQ(box->GetName(), "Box");
            continue;
        }
        EXPECT_EQ(error, "");
        ASSERT_NE(box->GetParent(), scene->GetRoot());
        EXPECT_EQ(int(box->GetParent()->GetChildren().size()), c.cells);
    }
}

} // namespace
