/*
 * Shows the scene's snapshots as thumbnails and passes the user's commands to the snapshot
 * manager. Control runs in a loop: a button, action or strip signal reaches an onUi slot, which
 * calls the manager, and the manager's signals reach the onManager slots, which change the strip.
 * The snapshots list runs parallel to the strip, so an index from the strip finds its snapshot;
 * changes have to reach both. An event filter handles keys for the add button and the open context
 * menu.
 */
#include "snapshots_panel.h"

#include <vorta/Images.h>
#include <vorta/Scene.h>
#include <vorta/UserInterface.h>
#include <vortaui/Widgets.h>

#include <QAction>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

SnapshotsPanel::SnapshotsPanel(IDocumentContext* document, IUserInterface* ui)
    : scene(document->Scene()), manager(scene->GetSnapshotManager()), ui(ui)
{
    setProperty("buttonId", "snapshots");
    setWindowTitle("Snapshots");

    strip = new ThumbnailsList(this);
    // onUiActivate is overloaded, so qOverload has to name the version that takes the strip's
    // index.
    connect(strip, &ThumbnailsList::activateItem, this, qOverload<int>(&SnapshotsPanel::onUiActivate));
    connect(strip, qOverload<const QString&>(&ThumbnailsList::renameItem), this,
            &SnapshotsPanel::onUiBridgeRename);
    connect(strip, &ThumbnailsList::deleted, this, &SnapshotsPanel::onUiRemove);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(0);
    header->setAlignment(Qt::AlignVCenter);
    auto* title = new Label(windowTitle(), this);
    title->setObjectName("panelTitle");
    header->addWidget(title);
    addButton = new QPushButton(this);
    addButton->setAttribute(Qt::WA_LayoutUsesWidgetRect);
    addButton->setObjectName("addSnapshot");
    connect(addButton, &QPushButton::clicked, this, &SnapshotsPanel::onUiSnapshot);
    addButton->installEventFilter(this);
    header->addWidget(addButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    layout->addLayout(header);
    layout->addWidget(new SeparatorLine(this));
    layout->addWidget(strip);

    makeSnapshotAction = new QAction("Make snapshot", this);
    makeSnapshotAction->setProperty("buttonId", "MakeSnapshot");
    renameAction = new QAction("Rename", this);
    deleteAction = new QAction("Delete", this);
    applyAction = new QAction("Apply", this);
    // These three act on the strip's current item and stay disabled until contextMenuEvent finds
    // one.
    renameAction->setEnabled(false);
    deleteAction->setEnabled(false);
    applyAction->setEnabled(false);
    deleteAction->setShortcut(QKeySequence(Qt::Key_Delete));
    applyAction->setShortcut(QKeySequence(Qt::Key_Enter));
    ui->AddAction("Scene", makeSnapshotAction, 40);

    popupMenu = new QMenu;
    popupMenu->addAction(applyAction);
    popupMenu->addSeparator();
    popupMenu->addAction(renameAction);
    popupMenu->addAction(deleteAction);
    // Lets eventFilter see the keys pressed while the menu is open.
    popupMenu->installEventFilter(this);

    connect(makeSnapshotAction, &QAction::triggered, this, &SnapshotsPanel::onUiSnapshot);
    connect(applyAction, &QAction::triggered, this, qOverload<>(&SnapshotsPanel::onUiActivate));
    connect(renameAction, &QAction::triggered, this, &SnapshotsPanel::onUiRename);
    connect(deleteAction, &QAction::triggered, this, &SnapshotsPanel::onUiRemove);

    connect(manager, &ISnapshotManager::insertSnapshot, this, &SnapshotsPanel::onManagerInsert);
    connect(manager, &ISnapshotManager::renameSnapshot, this, &SnapshotsPanel::onManagerRename);
    connect(manager, &ISnapshotManager::removeSnapshot, this, &SnapshotsPanel::onManagerRemove);

    // Snapshots that existed before this panel was connected are not announced to it, so they are
    // loaded here, into the strip and the list in the same order.
    for (ISnapshot* snapshot : manager->GetSnapshots()) {
        strip->insertItem(strip->count(), snapshot->GetThumbnail(), snapshot->GetName(), false);
        snapshots.append(snapshot);
    }
}

SnapshotsPanel::~SnapshotsPanel()
{
    // The context menu has no parent widget.
    delete popupMenu;
}

ISnapshot* SnapshotsPanel::SnapshotAt(int index) const
{
    // Strip indexes come in unchecked. One outside the list, such as -1, gives null, and the
    // calling slots then leave the manager alone.
    if (index < 0 || index >= snapshots.size() || !snapshots[index])
        return nullptr;
    // The manager reports its snapshots as const; its commands take the same objects.
    return const_cast<ISnapshot*>(snapshots[index]);
}

void SnapshotsPanel::onUiSnapshot()
{
    IImage* image = ui->TakeScreenshot();
    // The image must stay alive during Take; this method gives up its own reference only
    // afterwards.
    manager->Take(image, scene->GetCamera(), "Untitled");
    if (image)
        image->Release();
    // The action can be triggered while the pane is hidden, so the pane is brought up to show the
    // result.
    if (!isVisible())
        ui->ActivatePanel(this);
}

void SnapshotsPanel::onUiActivate()
{
    // Leaves the choice of item to the strip. The manager is reached through the int overload,
    // which is connected to the strip's activateItem signal.
    strip->currentActivate();
}

void SnapshotsPanel::onUiActivate(int index)
{
    if (ISnapshot* snapshot = SnapshotAt(index))
        manager->Activate(snapshot, scene->GetCamera(), true);
}

void SnapshotsPanel::onUiRename()
{
    // Only starts editing in the strip; the new name comes back through onUiBridgeRename.
    strip->initRename(strip->currentIndex());
}

void SnapshotsPanel::onUiBridgeRename(const QString& name)
{
    // The item's text changes only when the manager reports the new name.
    if (ISnapshot* snapshot = SnapshotAt(strip->currentIndex()))
        manager->Rename(snapshot, name);
}

void SnapshotsPanel::onUiRemove()
{
    if (ISnapshot* snapshot = SnapshotAt(strip->currentIndex()))
        manager->Remove(snapshot);
    // With no thumbnail left the focus goes to the add button, where eventFilter swallows a
    // further press of Delete.
    if (strip->count() == 0)
        addButton->setFocus(Qt::OtherFocusReason);
}

void SnapshotsPanel::onUiShowSnapshots()
{
    ui->ActivatePanel(this);
}

void SnapshotsPanel::onManagerInsert(const ISnapshot* snapshot, int index)
{
    strip->insertItem(index, snapshot->GetThumbnail(), snapshot->GetName(), true);
    // The index is clamped to the list: with three snapshots, 7 inserts at 3 and -1 at 0.
    snapshots.insert(qBound(0, index, snapshots.size()), snapshot);
}

void SnapshotsPanel::onManagerRename(const ISnapshot* snapshot, const QString& name)
{
    // A snapshot that is not in the list gives -1 and the report is ignored.
    const int index = snapshots.indexOf(snapshot);
    if (index >= 0)
        strip->renameItem(index, name);
}

void SnapshotsPanel::onManagerRemove(const ISnapshot* snapshot)
{
    const int index = snapshots.indexOf(snapshot);
    if (index < 0)
        return;
    // The list and the strip lose the same index, which keeps the later entries matched to their
    // thumbnails.
    snapshots.removeAt(index);
    strip->removeItem(index);
}

void SnapshotsPanel::contextMenuEvent(QContextMenuEvent* event)
{
    const bool hasCurrent = strip->current() != nullptr;
    renameAction->setEnabled(hasCurrent);
    deleteAction->setEnabled(hasCurrent);
    applyAction->setEnabled(hasCurrent);
    strip->setSelected(event->globalPos());
    // exec returns only when the menu has closed; until then its keys pass through eventFilter.
    popupMenu->exec(event->globalPos());
}

bool SnapshotsPanel::eventFilter(QObject* object, QEvent* event)
{
    // Qt sends ShortcutOverride before it looks for a matching shortcut, so this is the moment to
    // claim a key. Other events take the normal path.
    if (event->type() != QEvent::ShortcutOverride)
        return QFrame::eventFilter(object, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (object == addButton) {
        // No Delete shortcut of the window may fire while the button has the focus.
        if (key->key() == Qt::Key_Delete) {
            // An accepted override makes Qt treat the key as an ordinary key press and not as a
            // shortcut.
            event->accept();
            return true;
        }
        return false;
    }
    if (object == popupMenu && popupMenu->isVisible()) {
        QAction* action = nullptr;
        // Return and the keypad's Enter are different keys in Qt. The shortcut of applyAction
        // names only Key_Enter, so both are tested here.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            action = applyAction;
        else if (key->key() == Qt::Key_Delete)
            action = deleteAction;
        if (action) {
            action->trigger();
            // The action was triggered by hand, without the menu's own key handling, so the menu
            // has to be closed here as well.
            popupMenu->close();
            event->accept();
            return true;
        }
    }
    return false;
}
