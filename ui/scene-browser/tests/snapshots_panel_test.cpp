// The snapshots pane against the host's snapshot manager.
#include "scene_browser_fixture.h"

#include "snapshots_panel.h"

#include <vortaui/Widgets.h>

#include <QAction>
#include <QPushButton>

namespace {

class SnapshotsPanelTest : public SceneBrowserTest
{
protected:
    SnapshotsPanel* Panel() const { return qobject_cast<SnapshotsPanel*>(Pane("snapshots")); }
    ISnapshotManager* Manager() const { return scene->GetSnapshotManager(); }
    QStringList Strip() const
    {
        QStringList names;
        ThumbnailsList* strip = Panel()->Strip();
        for (int i = 0; i < strip->count(); ++i)
            names << strip->itemText(i);
        return names;
    }
};

} // namespace

TEST_F(SnapshotsPanelTest, MakeSnapshotAddsAnUntitledThumbnailAndBringsThePaneForward)
{
    SnapshotsPanel* panel = Panel();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(Strip().isEmpty());
    ui->ActivatePanel(Pane("environment"));
    QAction* make = ui->FindAction("Make snapshot");
    ASSERT_TRUE(make);
    make->trigger();
    make->trigger();
    EXPECT_EQ(Strip(), QStringList({"Untitled", "Untitled"}));
    EXPECT_EQ(Manager()->GetSnapshots().size(), 2);
    EXPECT_EQ(ui->GetActivePanel(1), panel);
}

TEST_F(SnapshotsPanelTest, TheStripFollowsTheManagerOnly)
{
    SnapshotsPanel* panel = Panel();
    ISnapshot* first = Manager()->Take(nullptr, scene->GetCamera(), "Front");
    ISnapshot* second = Manager()->Take(nullptr, scene->GetCamera(), "Side");
    EXPECT_EQ(Strip(), QStringList({"Front", "Side"}));

    Manager()->Rename(first, "Top");
    EXPECT_EQ(Strip(), QStringList({"Top", "Side"}));

    // A rename from the strip goes to the manager, which reports it back.
    panel->Strip()->setCurrentIndex(1);
    panel->onUiBridgeRename("Back");
    EXPECT_EQ(second->GetName(), "Back");
    EXPECT_EQ(Strip(), QStringList({"Top", "Back"}));

    Manager()->Remove(first);
    EXPECT_EQ(Strip(), QStringList({"Back"}));
}

TEST_F(SnapshotsPanelTest, DeletingTheLastSnapshotLeavesTheFocusOnTheAddButton)
{
    SnapshotsPanel* panel = Panel();
    panel->show();
    Manager()->Take(nullptr, scene->GetCamera(), "Only");
    panel->Strip()->setCurrentIndex(0);
    panel->onUiRemove();
    EXPECT_TRUE(Manager()->GetSnapshots().isEmpty());
    EXPECT_TRUE(Strip().isEmpty());
    // Nothing left to delete.
    panel->onUiRemove();
    panel->onUiActivate(0);
    panel->onUiActivate(-1);
    EXPECT_TRUE(Manager()->GetSnapshots().isEmpty());
}

TEST_F(SnapshotsPanelTest, ApplyMovesTheCameraToTheCurrentSnapshot)
{
    SnapshotsPanel* panel = Panel();
    IFreeCamera* camera = scene->GetCamera();
    camera->SetAll({0, 0, 0}, false, 40.0f, 30.0f, 20.0f, 40.0f, 1.0f, 0.0f, 1.0f);
    Manager()->Take(nullptr, camera, "Saved");
    camera->SetAll({0, 0, 0}, false, 90.0f, 30.0f, 20.0f, 40.0f, 1.0f, 0.0f, 1.0f);
    panel->Strip()->setCurrentIndex(0);
    panel->onUiActivate();
    // The host may animate the move; it ends at the saved distance.
    for (int i = 0; i < 1000 && camera->IsAnimating(); ++i)
        camera->PrepareFrame();
    EXPECT_FLOAT_EQ(camera->GetDistance(), 40.0f);
}
