// Saved camera views: undoable changes with their signals, activation and interpolation.
#include <vortatest/test_host.h>

#include <hostcore/document.h>
#include <hostcore/document_undo.h>
#include <hostcore/free_camera.h>
#include <hostcore/host_scene.h>
#include <hostcore/snapshot_manager.h>

#include <QSignalSpy>
#include <QUndoStack>
#include <gtest/gtest.h>

namespace {

// Each test gets a new host with one new document; the raw pointers are looked up from that
// document and are not deleted here.
class SnapshotManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        document = host.NewDocument();
        scene = document->HostSceneObject();
        manager = scene->GetSnapshotManager();
        camera = scene->GetCamera();
    }

    TestHost host;
    Document* document = nullptr;
    HostScene* scene = nullptr;
    ISnapshotManager* manager = nullptr;
    IFreeCamera* camera = nullptr;
};

TEST_F(SnapshotManagerTest, TakeRenameRemoveAreUndoableAndSignalled)
{
    // The manager's changes land on the document's own stack, in the order take, take, rename,
    // remove; the undo calls below walk that list backwards.
    QUndoStack* stack = document->Undo()->Stack();
    QSignalSpy inserted(manager, &ISnapshotManager::insertSnapshot);
    QSignalSpy renamed(manager, &ISnapshotManager::renameSnapshot);
    QSignalSpy removed(manager, &ISnapshotManager::removeSnapshot);

    ISnapshot* first = manager->Take(nullptr, camera, QStringLiteral("One"));
    ISnapshot* second = manager->Take(nullptr, camera, QStringLiteral("Two"));
    // A wrong count ends the test before at(1) is read.
    ASSERT_EQ(inserted.count(), 2);
    EXPECT_EQ(inserted.at(1).at(1).toInt(), 1);
    manager->Rename(first, QStringLiteral("First"));
    EXPECT_EQ(renamed.count(), 1);
    manager->Remove(second);
    EXPECT_EQ(removed.count(), 1);
    // Lists are compared by pointer, so order and identity both count.
    EXPECT_EQ(manager->GetSnapshots(), QList<ISnapshot*>{first});

    stack->undo(); // remove
    // Undoing the removal must bring back the very same object at its old place, so that pointers
    // held elsewhere and later commands still match.
    EXPECT_EQ(manager->GetSnapshots(), (QList<ISnapshot*>{first, second}));
    stack->undo(); // rename
    EXPECT_EQ(first->GetName(), QStringLiteral("One"));
    stack->undo(); // second take
    EXPECT_EQ(manager->GetSnapshots(), QList<ISnapshot*>{first});
    // One signal came from Remove and one from undoing the second take: listeners hear of a
    // removal whichever way it happens.
    EXPECT_EQ(removed.count(), 2);
}

TEST_F(SnapshotManagerTest, ActivatePutsTheSavedViewIntoTheCamera)
{
    camera->SetAll({1, 2, 3}, true, 20.0f, 45.0f, 10.0f, 30.0f, 1.5f, 0.5f, 25.0f);
    ISnapshot* view = manager->Take(nullptr, camera, QStringLiteral("View"));
    // Every value checked below is first moved away from the saved one, so a match can only come
    // from the snapshot.
    camera->SetAll({0, 0, 0}, false, 80.0f, -90.0f, 60.0f, 50.0f, 1.0f, 0.0f, 5.0f);
    manager->Activate(view, camera, false);
    EXPECT_FLOAT_EQ(camera->GetCenter().z, 3.0f);
    EXPECT_TRUE(camera->GetDepthOfField());
    EXPECT_FLOAT_EQ(camera->GetDistance(), 20.0f);
    EXPECT_FLOAT_EQ(camera->GetHAngle(), 45.0f);
    EXPECT_FLOAT_EQ(camera->GetFocalDistance(), 25.0f);
}

// For t = 0.25 and s = e = 0.5 the terms are 0.2109375 + 0.0703125 + 0.015625 = 0.296875. With s =
// 0 and e = 1 only u^3 is left, 0.125 at the middle. A t of -1 or 2 is held to the ends 0 and 1.
TEST_F(SnapshotManagerTest, EasingTable)
{
    // B(u) = 3(1-u)^2 u s + 3(1-u) u^2 (1-e) + u^3, by hand.
    struct Case
    {
        float t, s, e, expected;
    } cases[] = {
        {0.0f, 0.3f, 0.3f, 0.0f},   {1.0f, 0.3f, 0.3f, 1.0f},         {0.5f, 0.0f, 1.0f, 0.125f},
        {0.5f, 1.0f, 0.0f, 0.875f}, {0.5f, 1.0f / 3, 1.0f / 3, 0.5f}, {0.25f, 0.5f, 0.5f, 0.296875f},
        {-1.0f, 0.5f, 0.5f, 0.0f},  {2.0f, 0.5f, 0.5f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "t=" << c.t << " s=" << c.s << " e=" << c.e);
        EXPECT_NEAR(SnapshotManager::Ease(c.t, c.s, c.e), c.expected, 1e-6f);
    }
}

// From 170 to -170 degrees the short way is 20 degrees through 180, so a quarter of the way is 175
// and the middle is 180. Plain blending of the numbers would give 85 and 0.
TEST_F(SnapshotManagerTest, InterpolationBlendsTheValuesTheShortWayRound)
{
    camera->SetAll({0, 0, 0}, false, 10.0f, 170.0f, 0.0f, 30.0f, 1.0f, 0.0f, 10.0f);
    ISnapshot* from = manager->Take(nullptr, camera, QStringLiteral("A"));
    camera->SetAll({10, 0, 0}, true, 30.0f, -170.0f, 20.0f, 50.0f, 2.0f, 1.0f, 30.0f);
    ISnapshot* to = manager->Take(nullptr, camera, QStringLiteral("B"));
    // The result goes into a camera of its own, not the scene's camera, which still holds the
    // second view.
    FreeCamera target;
    // With both curve factors 1/3 the easing is the identity, so t = 0.5 is the middle.
    manager->Interpolate(from, to, &target, 0.5f, 1.0f / 3, 1.0f / 3);
    EXPECT_NEAR(target.GetCenter().x, 5.0f, 1e-4f);
    EXPECT_NEAR(target.GetDistance(), 20.0f, 1e-4f);
    // 180 and -180 are the same direction, so either sign passes.
    EXPECT_NEAR(std::fabs(target.GetHAngle()), 180.0f, 1e-3f); // through 180, not through 0
    EXPECT_NEAR(target.GetVAngle(), 10.0f, 1e-4f);
    EXPECT_NEAR(target.GetFov(), 40.0f, 1e-4f);
    EXPECT_TRUE(target.GetDepthOfField()); // the second snapshot's flag from u = 0.5 on
    manager->Interpolate(from, to, &target, 0.25f, 1.0f / 3, 1.0f / 3);
    EXPECT_FALSE(target.GetDepthOfField());
    EXPECT_NEAR(target.GetHAngle(), 175.0f, 1e-3f);
}

} // namespace
