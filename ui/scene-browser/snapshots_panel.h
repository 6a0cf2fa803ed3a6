// The "Snapshots" pane: the scene's saved camera views as a strip of thumbnails. The strip
// changes only when the snapshot manager reports a change.
#pragma once

#include <QFrame>
#include <QList>

class IDocumentContext;
class IScene;
class ISnapshot;
class ISnapshotManager;
class IUserInterface;
class QAction;
class QMenu;
class QPushButton;
class ThumbnailsList;

class SnapshotsPanel : public QFrame
{
    Q_OBJECT

public:
    SnapshotsPanel(IDocumentContext* document, IUserInterface* ui);
    ~SnapshotsPanel() override;

    // The objects returned by these accessors stay owned by the panel; callers must not delete
    // them.
    ThumbnailsList* Strip() const { return strip; }
    QPushButton* AddButton() const { return addButton; }
    QMenu* PopupMenu() const { return popupMenu; }
    QAction* MakeSnapshotAction() const { return makeSnapshotAction; }
    QAction* RenameAction() const { return renameAction; }
    QAction* DeleteAction() const { return deleteAction; }
    QAction* ApplyAction() const { return applyAction; }

public slots:
    // The onUi slots carry user commands. Those that alter snapshots go through the manager and
    // leave the strip's items alone.
    void onUiSnapshot();
    void onUiActivate();
    void onUiActivate(int index);
    void onUiRename();
    void onUiBridgeRename(const QString& name);
    void onUiRemove();
    void onUiShowSnapshots();
    // Connected to the manager's signals. After construction, these are the slots that add, rename
    // and remove items.
    void onManagerInsert(const ISnapshot* snapshot, int index);
    void onManagerRename(const ISnapshot* snapshot, const QString& name);
    void onManagerRemove(const ISnapshot* snapshot);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    // Null for an index outside the list.
    ISnapshot* SnapshotAt(int index) const;

    // Scene, manager and ui are borrowed: the panel does not delete them, and they must stay valid
    // while it uses them.
    IScene* scene;
    ISnapshotManager* manager;
    IUserInterface* ui;
    ThumbnailsList* strip;
    QPushButton* addButton;
    QAction* makeSnapshotAction;
    QAction* renameAction;
    QAction* deleteAction;
    QAction* applyAction;
    QMenu* popupMenu;
    // Entry i belongs to thumbnail i of the strip. The panel does not delete the snapshots.
    QList<const ISnapshot*> snapshots;
};
