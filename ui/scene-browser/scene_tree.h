// The "Scene tree" pane: the scene graph as a tree of names, its selection kept equal to the
// scene's in both directions.
#pragma once

#include <vorta/Scene.h>

#include <QFrame>
#include <QItemSelection>

class IDocumentContext;
class QTreeView;
class SceneContextMenu;
class SceneTreeModel;

class SceneTree : public QFrame
{
    Q_OBJECT

public:
    SceneTree(IDocumentContext* document, SceneContextMenu* menu);
    ~SceneTree() override;

    void SelectNodes(const NodeList& nodes);
    void ExpandToNodes(const NodeList& nodes);

    QTreeView* View() const { return view; }
    SceneTreeModel* Model() const { return model; }

public slots:
    void sceneSelectionChanged();
    void treeSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void contextMenu(const QPoint& pos);
    void onAfterSceneUpdate(const sSceneModifications& mod);

private:
    IDocumentContext* document;
    SceneContextMenu* menu;
    QTreeView* view;
    bool updating = false;
    SceneTreeModel* model;
};
