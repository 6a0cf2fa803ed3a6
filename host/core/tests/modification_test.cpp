// Begin, End and CancelModification gather scene changes into one step or take them back.
#include <vortatest/test_host.h>

#include <hostcore/document.h>
#include <hostcore/document_undo.h>
#include <hostcore/host_scene.h>

#include <QUndoStack>
#include <gtest/gtest.h>

namespace {

// Every test starts with a group "G" below the root and compares the undo stack with its size at
// that moment.
class ModificationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        document = host.NewDocument();
        scene = document->HostSceneObject();
        stack = document->Undo()->Stack();
        group = scene->GetRoot()->AddGroup(QStringLiteral("G"));
        // Taken after the group was added, so a step made by the set-up itself does not count in
        // the tests.
        base = stack->count();
    }

    TestHost host;
    Document* document = nullptr;
    HostScene* scene = nullptr;
    QUndoStack* stack = nullptr;
    INode* group = nullptr;
    int base = 0;
};

TEST_F(ModificationTest, EndKeepsEveryChangeAsOneStep)
{
    // A rename, a new node and a scene setting are mixed, so one step has to hold changes of
    // different kinds.
    scene->BeginModification();
    group->SetName(QStringLiteral("H"));
    INode* light = group->AddLight(QStringLiteral("L"));
    scene->SetAmbientLevel(0.9f);
    EXPECT_EQ(stack->count(), base); // nothing on the stack while it is open
    scene->EndModification();
    EXPECT_EQ(stack->count(), base + 1);
    EXPECT_EQ(group->GetName(), QStringLiteral("H")); // pushing did not apply it twice
    ASSERT_EQ(group->GetChildren().size(), 1u);

    stack->undo();
    EXPECT_EQ(group->GetName(), QStringLiteral("G"));
    EXPECT_TRUE(group->GetChildren().empty());
    // 0.2 is the level the new scene had before the change to 0.9.
    EXPECT_FLOAT_EQ(scene->GetAmbientLevel(), 0.2f);
    // Undo takes the light out of the scene but keeps the object alive, so the old pointer can
    // still be asked.
    EXPECT_TRUE(light->IsDeleted());

    stack->redo();
    EXPECT_EQ(group->GetName(), QStringLiteral("H"));
    ASSERT_EQ(group->GetChildren().size(), 1u);
    // Redo must bring back the same object and not a copy, or pointers held elsewhere would refer
    // to a deleted node.
    EXPECT_EQ(group->GetChildren()[0], light);
    EXPECT_FLOAT_EQ(scene->GetAmbientLevel(), 0.9f);
}

TEST_F(ModificationTest, CancelReturnsTheSceneToItsStateAtBegin)
{
    scene->BeginModification();
    group->SetName(QStringLiteral("H"));
    // Renamed twice so that the way back has to pass both changes in reverse, to "G" and not just
    // to "H".
    group->SetName(QStringLiteral("I"));
    INode* light = group->AddLight(QStringLiteral("L"));
    // The group itself is deleted while open, so cancelling has to restore it before its other
    // changes can be checked.
    scene->Delete(NodeList{group});
    scene->CancelModification();
    EXPECT_EQ(stack->count(), base);
    EXPECT_EQ(group->GetName(), QStringLiteral("G"));
    EXPECT_FALSE(group->IsDeleted()); // node objects stay valid
    EXPECT_TRUE(group->GetChildren().empty());
    Q_UNUSED(light);
    // The scene goes on as before: the next change is a step of its own.
    group->SetName(QStringLiteral("J"));
    EXPECT_EQ(stack->count(), base + 1);
}

TEST_F(ModificationTest, NestedCallsAreCounted)
{
    scene->BeginModification();
    group->SetName(QStringLiteral("outer"));
    // Depth goes to 2 here and back to 1 at the next End, which therefore must not push a step.
    scene->BeginModification();
    group->SetVisible(false);
    scene->EndModification();
    EXPECT_EQ(stack->count(), base); // still open
    scene->BeginModification();
    group->AddGroup(QStringLiteral("inner"));
    scene->CancelModification(); // takes back only the inner part
    EXPECT_TRUE(group->GetChildren().empty());
    EXPECT_FALSE(group->IsVisible());
    // The outermost End closes the whole. The step holds the rename and the hiding, but not the
    // cancelled group.
    scene->EndModification();
    EXPECT_EQ(stack->count(), base + 1);
    stack->undo();
    EXPECT_EQ(group->GetName(), QStringLiteral("G"));
    EXPECT_TRUE(group->IsVisible());
}

TEST_F(ModificationTest, EmptyModificationLeavesNoStepAndUnbalancedCallsAreHarmless)
{
    scene->BeginModification();
    scene->EndModification();
    EXPECT_EQ(stack->count(), base);
    // No modification is open now, so both calls must do nothing. In particular, Cancel must not
    // take back the group's earlier creation.
    scene->EndModification();
    scene->CancelModification();
    EXPECT_EQ(stack->count(), base);
    EXPECT_EQ(group->GetName(), QStringLiteral("G"));
}

} // namespace
