// The Edit commands and the scene's context menu against the host's scene and tools.
#include "scene_browser_fixture.h"

#include "scene_context_menu.h"
#include "scene_display_event_listener.h"

#include <vorta/IApplicationContext.h>
#include <vorta/Tools.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>

namespace {

// A tool that records each document it is run on. Both instances in a test report order 0 and the
// same shortcut, so neither value can decide which comes first in the menu. The enabled field is
// public so that a test can change the answer while the tool is registered.
class CountingTool : public ITool
{
public:
    CountingTool(const QString& name, bool enabled) : name(name), enabled(enabled) {}
    QString GetName() const override { return name; }
    QKeySequence GetShortcut() const override { return QKeySequence(Qt::CTRL | Qt::Key_J); }
    int GetOrder() const override { return 0; }
    bool IsEnabled(const IDocumentContext*) const override { return enabled; }
    void Execute(IDocumentContext* document) override { executedOn.push_back(document); }
    void Register(IDocumentContext*) override {}

    QString name;
    bool enabled;
    std::vector<IDocumentContext*> executedOn;
};

// The menu is found as a child object of the scene pane. The result is null when the window has no
// such pane or the pane has no menu, so callers assert it before use.
SceneContextMenu* MenuOf(RecordingUserInterface* ui)
{
    QWidget* tree = ui->FindPanel("scene");
    return tree ? tree->findChild<SceneContextMenu*>() : nullptr;
}

} // namespace

// One visible node in the selection is enough for the command to hide; it shows only when all
// selected nodes are hidden. In the mixed case A is visible and B hidden, so the command hides
// both instead of flipping each.
TEST_F(SceneBrowserTest, TheVisibilityCommandFollowsTheSelectionAndTheNodes)
{
    INode* a = AddShape("A");
    INode* b = AddShape("B");
    SceneContextMenu* menu = MenuOf(ui);
    ASSERT_TRUE(menu);
    QAction* visible = menu->VisibleAction();

    struct Case
    {
        const char* name;
        NodeList selection;
        bool aVisible;
        bool bVisible;
        bool enabled;
        const char* text;
        bool aAfter;
        bool bAfter;
    };
    const Case cases[] = {
        {"nothing selected", {}, true, true, false, "Hide Selection", true, true},
        {"one visible", {a}, true, true, true, "Hide Selection", false, true},
        {"mixed", {a, b}, true, false, true, "Hide Selection", false, false},
        {"all hidden", {a, b}, false, false, true, "Show Selection", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select(c.selection);
        // Visibility is set after the selection, so the command has to follow node changes as well
        // as selection changes. Setting both nodes here also makes each case independent of what
        // the previous one left behind.
        scene->SetVisibility({a}, c.aVisible);
        scene->SetVisibility({b}, c.bVisible);
        EXPECT_EQ(visible->isEnabled(), c.enabled);
        EXPECT_EQ(visible->text(), c.text);
        // Delete depends on the selection alone, whatever the visibility of the nodes.
        EXPECT_EQ(menu->DeleteAction()->isEnabled(), !c.selection.empty());
        // B counts for the new text only when it is selected too. In "one visible" A ends hidden
        // and B stays visible, but the selection has size 1, so the text becomes "Show Selection".
        if (c.enabled) {
            visible->trigger();
            EXPECT_EQ(a->IsVisible(), c.aAfter);
            EXPECT_EQ(b->IsVisible(), c.bAfter);
            // The node change alone brought the text up to date.
            EXPECT_EQ(visible->text(),
                      c.aAfter || (c.bAfter && c.selection.size() > 1) ? "Hide Selection" : "Show Selection");
        }
    }
}

// Two of three nodes go, which leaves one; a single undo must bring back both. Delete is disabled
// afterwards because the deleted nodes no longer count as selected.
TEST_F(SceneBrowserTest, DeleteRemovesTheSelectionAsOneUndoStep)
{
    INode* a = AddShape("A");
    INode* b = AddShape("B");
    AddShape("C");
    Select({a, b});
    SceneContextMenu* menu = MenuOf(ui);
    ASSERT_TRUE(menu->DeleteAction()->isEnabled());
    menu->DeleteAction()->trigger();
    EXPECT_EQ(scene->GetRoot()->GetChildren().size(), 1u);
    EXPECT_FALSE(menu->DeleteAction()->isEnabled());
    Undo()->undo();
    EXPECT_EQ(scene->GetRoot()->GetChildren().size(), 3u);
}

TEST_F(SceneBrowserTest, ClipboardFailuresAreShownWithTheHostsReason)
{
    // This host has no project saver or loader, so it refuses every clipboard command.
    INode* a = AddShape("A");
    Select({a});
    SceneContextMenu* menu = MenuOf(ui);
    EXPECT_TRUE(menu->CopyAction()->isEnabled());
    EXPECT_TRUE(menu->CutAction()->isEnabled());

    auto* data = new QMimeData;
    // Paste is enabled by the format on the clipboard. The content is a dummy, since the command
    // fails for want of a loader.
    data->setData(HostScene::kNodesMimeType, "nodes");
    // The clipboard takes ownership of data, so the test doesn't delete it.
    QApplication::clipboard()->setMimeData(data);
    EXPECT_TRUE(menu->PasteAction()->isEnabled());

    struct Case
    {
        QAction* action;
        const char* message;
    };
    const Case cases[] = {
        {menu->CopyAction(), "Error copying objects:\nNo project saver is registered"},
        {menu->CutAction(), "Error cutting objects:\nNo project saver is registered"},
        {menu->PasteAction(), "Error pasting objects:\nNo project loader is registered"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Cleared so that each case sees exactly one message, its own. Triggering a disabled
        // action does nothing, so the paste case also relies on the node data still being on the
        // clipboard after the failed copy and cut.
        ui->messages.clear();
        c.action->trigger();
        EXPECT_EQ(ui->messages, QStringList({c.message}));
    }
    // Cut kept the node: the failure changed nothing.
    EXPECT_EQ(scene->GetRoot()->GetChildren().size(), 1u);

    // Replacing the node data with text must disable Paste without any change in the scene.
    QApplication::clipboard()->setText("plain text");
    EXPECT_FALSE(menu->PasteAction()->isEnabled());
}

TEST_F(SceneBrowserTest, TheContextMenuListsTheCommandsAndTheRegisteredTools)
{
    SceneContextMenu* menu = MenuOf(ui);
    QStringList entries;
    for (QAction* action : menu->PopupMenu()->actions())
        entries << (action->isSeparator() ? QString("-") : action->text());
    // "Tools" is the entry that opens the submenu. It is listed even while the submenu is empty,
    // and the last entry reads "Hide Selection" because nothing is selected.
    EXPECT_EQ(entries, QStringList({"Cut", "Copy", "Paste", "Delete", "-", "Tools", "-", "Hide Selection"}));
    EXPECT_TRUE(menu->ToolsMenu()->actions().isEmpty());
    EXPECT_EQ(menu->VisibleAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_H));
}

TEST_F(SceneBrowserTest, ToolsKeepTheRegistryOrderAndRunOnTheWindowsDocument)
{
    CountingTool first("Stack", true);
    CountingTool second("Fit To View", false);
    host.Context()->Tools()->AddTool(&first);
    host.Context()->Tools()->AddTool(&second);
    // The fixture's window was made before the tools were added, so the test opens a second
    // document and looks at the menu of that window.
    Document* windowed = host.NewDocument(true);
    RecordingUserInterface* window = host.WindowOf(windowed);
    SceneContextMenu* menu = MenuOf(window);
    ASSERT_TRUE(menu);

    const QList<QAction*> entries = menu->ToolsMenu()->actions();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0]->text(), "Stack");
    EXPECT_EQ(entries[1]->text(), "Fit To View");
    // The entry carries the tool's index in the list, here 1 for the second tool.
    EXPECT_EQ(entries[1]->data().toUInt(), 1u);
    EXPECT_EQ(entries[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_J));

    // The signal is emitted by hand in place of opening the submenu. Tools are asked then whether
    // they are enabled, so the change to second.enabled below shows after the next emission.
    emit menu->ToolsMenu()->aboutToShow();
    EXPECT_TRUE(entries[0]->isEnabled());
    EXPECT_FALSE(entries[1]->isEnabled());
    second.enabled = true;
    emit menu->ToolsMenu()->aboutToShow();
    EXPECT_TRUE(entries[1]->isEnabled());

    entries[1]->trigger();
    EXPECT_TRUE(first.executedOn.empty());
    ASSERT_EQ(second.executedOn.size(), 1u);
    // The tool must get the document of the window the menu belongs to, not the fixture's first
    // document, which is still open.
    EXPECT_EQ(second.executedOn[0], static_cast<IDocumentContext*>(windowed));
}

TEST_F(SceneBrowserTest, OnlyRightClicksInTheViewOpenTheMenu)
{
    SceneContextMenu* menu = MenuOf(ui);
    SceneDisplayEventListener* listener = Pane("scene")->findChild<SceneDisplayEventListener*>();
    ASSERT_TRUE(listener);
    // A false result means that the listener leaves the click to others; only the right button is
    // taken.
    EXPECT_FALSE(listener->OnClick(Qt::LeftButton, QPoint(3, 3), Qt::NoModifier));
    EXPECT_FALSE(listener->OnClick(Qt::MiddleButton, QPoint(3, 3), Qt::NoModifier));
    // The menu runs modally: close it as soon as it shows.
    bool shown = false;
    QObject::connect(menu->PopupMenu(), &QMenu::aboutToShow, [&] {
        shown = true;
        // The close is queued because aboutToShow comes before the menu is visible. It then runs
        // in the menu's own event loop, which ends, and OnClick can return.
        QMetaObject::invokeMethod(menu->PopupMenu(), "close", Qt::QueuedConnection);
    });
    EXPECT_TRUE(listener->OnClick(Qt::RightButton, QPoint(3, 3), Qt::NoModifier));
    EXPECT_TRUE(shown);
}
