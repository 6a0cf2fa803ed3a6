// The window's Cut, Copy, Paste, Delete and visibility commands, in the "Edit" menu and in the
// scene's context menu, with a "Tools" submenu listing the registered viewport tools.
#pragma once

#include <vorta/Scene.h>

#include <QObject>
#include <QPoint>
#include <memory>

class IDocumentContext;
class QAction;
class QMenu;

class SceneContextMenu : public QObject
{
    Q_OBJECT

public:
    explicit SceneContextMenu(IDocumentContext* document);
    ~SceneContextMenu() override;

    // Runs the context menu at the global point; returns when it closes.
    void ShowMenu(const QPoint& globalPos);
    void UpdateVisibleAction();

    QAction* CutAction() const { return cutAction; }
    QAction* CopyAction() const { return copyAction; }
    QAction* PasteAction() const { return pasteAction; }
    QAction* DeleteAction() const { return deleteAction; }
    QAction* VisibleAction() const { return visibleAction; }
    QMenu* ToolsMenu() const { return toolsMenu; }
    QMenu* PopupMenu() const { return popupMenu.get(); }

public slots:
    void onCut();
    void onCopy();
    void onPaste();
    void onDelete();
    void onClipboardChanged();
    void onVisibleChanged();
    void onSelectionChanged();
    void toolAction();
    void populateToolsMenu();
    void onNodeChanged(const INode* node, eNodeChangedFlags flags);

private:
    void ShowError(const QString& text);

    IDocumentContext* document;
    QAction* cutAction;
    QAction* copyAction;
    QAction* pasteAction;
    QAction* deleteAction;
    QAction* visibleAction;
    QMenu* toolsMenu;
    std::shared_ptr<QMenu> popupMenu;
};
