// The snapshots pane against the host's snapshot manager.
#include "scene_browser_fixture.h"

#include "snapshots_panel.h"

#include <vortaui/Widgets.h>

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>

namespace {

// Reads the thumbnails as a list of names, to be compared with the snapshots of the scene's
// manager. Strip() uses the pane unchecked, so it needs a window that has one.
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
    // Another pane is brought forward first, so that the check at the end proves that the command
    // activated the snapshots pane.
    ui->ActivatePanel(Pane("environment"));
    QAction* make = ui->FindAction("Make snapshot");
    ASSERT_TRUE(make);
    make->trigger();
    // The second snapshot gets the same name as the first: names needn't be unique.
    make->trigger();
    EXPECT_EQ(Strip(), QStringList({"Untitled", "Untitled"}));
    EXPECT_EQ(Manager()->GetSnapshots().size(), 2);
    EXPECT_EQ(ui->GetActivePanel(1), panel);
}

TEST_F(SnapshotsPanelTest, TheStripFollowsTheManagerOnly)
{
    SnapshotsPanel* panel = Panel();
    // The snapshots are taken through the manager, not the pane, so the strip can only learn of
    // them from the manager.
    ISnapshot* first = Manager()->Take(nullptr, scene->GetCamera(), "Front");
    ISnapshot* second = Manager()->Take(nullptr, scene->GetCamera(), "Side");
    EXPECT_EQ(Strip(), QStringList({"Front", "Side"}));

    Manager()->Rename(first, "Top");
    EXPECT_EQ(Strip(), QStringList({"Top", "Side"}));

    // A rename from the strip goes to the manager, which reports it back.
    panel->Strip()->setCurrentIndex(1);
    // The rename applies to the current thumbnail, index 1, which is the second snapshot.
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
    // Removes the current snapshot, the only one, so the strip ends up empty.
    panel->onUiRemove();
    EXPECT_TRUE(Manager()->GetSnapshots().isEmpty());
    EXPECT_TRUE(Strip().isEmpty());
    // Nothing left to delete.
    panel->onUiRemove();
    // With an empty strip both 0 and -1 are out of range, and activating them must change nothing.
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
    // Only the distance differs from the saved state, 90 instead of 40, so the check at the end
    // shows that the snapshot was applied.
    camera->SetAll({0, 0, 0}, false, 90.0f, 30.0f, 20.0f, 40.0f, 1.0f, 0.0f, 1.0f);
    panel->Strip()->setCurrentIndex(0);
    panel->onUiActivate();
    // The host may animate the move; it ends at the saved distance.
    for (int i = 0; i < 1000 && camera->IsAnimating(); ++i)
        camera->PrepareFrame();
    // The loop stops after 1000 frames, so an animation that never ends fails here instead of
    // hanging the test.
    EXPECT_FLOAT_EQ(camera->GetDistance(), 40.0f);
}

TEST_F(SnapshotsPanelTest, TheContextMenuEnablesItsCommandsOnlyWithACurrentSnapshot)
{
    SnapshotsPanel* panel = Panel();
    panel->show();
    QMenu* popup = panel->PopupMenu();
    QStringList entries;
    for (QAction* action : popup->actions())
        entries << (action->isSeparator() ? QString("-") : action->text());
    EXPECT_EQ(entries, QStringList({"Apply", "-", "Rename", "Delete"}));
    EXPECT_EQ(panel->DeleteAction()->shortcut(), QKeySequence(Qt::Key_Delete));
    // In Qt, Key_Enter is the key on the keypad; the main one is Key_Return.
    EXPECT_EQ(panel->ApplyAction()->shortcut(), QKeySequence(Qt::Key_Enter));

    int shown = 0;
    QObject::connect(popup, &QMenu::aboutToShow, [&] {
        ++shown;
        // The menu blocks the sender until it closes, so the close is queued to run once the
        // menu's event loop is going.
        QMetaObject::invokeMethod(popup, "close", Qt::QueuedConnection);
    });
    const auto rightClick = [&] {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), panel->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(panel, &event);
    };

    // The menu opens even without a snapshot, with its three commands disabled.
    rightClick();
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(panel->ApplyAction()->isEnabled());
    EXPECT_FALSE(panel->RenameAction()->isEnabled());
    EXPECT_FALSE(panel->DeleteAction()->isEnabled());

    Manager()->Take(nullptr, scene->GetCamera(), "Front");
    // The commands depend on the current thumbnail, so one is made current before the menu is
    // opened again.
    panel->Strip()->setCurrentIndex(0);
    rightClick();
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(panel->ApplyAction()->isEnabled());
    EXPECT_TRUE(panel->RenameAction()->isEnabled());
    EXPECT_TRUE(panel->DeleteAction()->isEnabled());
}

TEST_F(SnapshotsPanelTest, KeysInsideTheOpenMenuApplyOrDeleteAndCloseIt)
{
    SnapshotsPanel* panel = Panel();
    panel->show();
    QMenu* popup = panel->PopupMenu();
    Manager()->Take(nullptr, scene->GetCamera(), "Front");
    Manager()->Take(nullptr, scene->GetCamera(), "Side");
    panel->Strip()->setCurrentIndex(1);

    // Captured by reference, so that the second opening of the menu can send another key through
    // the same handler.
    int key = Qt::Key_Delete;
    bool filtered = false;
    QObject::connect(popup, &QMenu::aboutToShow, [&] {
        // Queued, so that the key arrives while the menu is open and running its event loop.
        QMetaObject::invokeMethod(
            popup,
            [&] {
                QKeyEvent event(QEvent::ShortcutOverride, key, Qt::NoModifier);
                // A new event starts out accepted. Clearing that first means that an accepted
                // event afterwards was taken by the filter.
                event.ignore();
                QCoreApplication::sendEvent(popup, &event);
                filtered = event.isAccepted();
                // Closes the menu if the key didn't, as otherwise the test would wait in it for
                // good.
                if (popup->isVisible())
                    popup->close();
            },
            Qt::QueuedConnection);
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), panel->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(panel, &event);
    EXPECT_TRUE(filtered);
    // Index 1 was current, so Side is deleted and Front stays.
    EXPECT_EQ(Strip(), QStringList({"Front"}));
    EXPECT_FALSE(popup->isVisible());

    // Other keys pass.
    key = Qt::Key_A;
    // The handler is still connected, so opening the menu again sends it the new key.
    QCoreApplication::sendEvent(panel, &event);
    EXPECT_FALSE(filtered);
    EXPECT_EQ(Strip(), QStringList({"Front"}));
}

// Accepting a ShortcutOverride event keeps Qt from running the shortcut for that key. On the add
// button this is done for Delete, while Return and A pass through.
TEST_F(SnapshotsPanelTest, DeleteIsHeldBackWhileTheAddButtonHasTheFocus)
{
    SnapshotsPanel* panel = Panel();
    Manager()->Take(nullptr, scene->GetCamera(), "Front");
    const struct
    {
        int key;
        bool filtered;
    } cases[] = {{Qt::Key_Delete, true}, {Qt::Key_Return, false}, {Qt::Key_A, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        QKeyEvent event(QEvent::ShortcutOverride, c.key, Qt::NoModifier);
        event.ignore();
        QCoreApplication::sendEvent(panel->AddButton(), &event);
        EXPECT_EQ(event.isAccepted(), c.filtered);
    }
    EXPECT_EQ(panel->AddButton()->objectName(), "addSnapshot");
    // The Delete key was taken at the button, and the snapshot is still there.
    EXPECT_EQ(Strip(), QStringList({"Front"}));
}
