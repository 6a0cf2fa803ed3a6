/*
 * Shows the scene graph in a tree view and carries the selection between the view and the scene. A
 * change on the scene's side arrives in sceneSelectionChanged, one on the view's side in
 * treeSelectionChanged. Both hold the updating flag while they work, so the change that one makes
 * is not sent back by the other. After a scene update the branches above the selected nodes are
 * opened again.
 */
#include "scene_tree.h"

#include "scene_context_menu.h"
#include "scene_tree_delegate.h"
#include "scene_tree_model.h"

#include <vorta/Functions.h>
#include <vorta/UserInterface.h>
#include <vortaui/Widgets.h>

#include <QTreeView>
#include <QVBoxLayout>

#include <set>

SceneTree::SceneTree(IDocumentContext* document, SceneContextMenu* menu)
    : document(document), menu(menu), view(nullptr), model(nullptr)
{
    setProperty("buttonId", "scene");
    setWindowTitle("Scene tree");

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* title = new Label(windowTitle(), this);
    title->setObjectName("panelTitle");
    layout->addWidget(title);
    layout->addWidget(new SeparatorLine(this));

    view = new QTreeView(this);
    view->setAttribute(Qt::WA_MacShowFocusRect, false);
    view->setHeaderHidden(true);
    view->setFrameShape(QFrame::NoFrame);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    view->setUniformRowHeights(true);
    view->setItemDelegate(new SceneTreeDelegate(view));
    view->setAcceptDrops(true);
    view->setDragEnabled(true);
    view->setDropIndicatorShown(true);
    view->setDragDropMode(QAbstractItemView::DragDrop);
    layout->addWidget(view);

    IScene* scene = document->Scene();
    model = new SceneTreeModel(scene);
    // setModel gives the view a new selection model, so it has to come before the first selection
    // copy and before the connection to selectionModel() below.
    view->setModel(model);

    sceneSelectionChanged();

    // The model connected to this signal in its own constructor, and Qt calls direct slots in the
    // order of connection. The row change is therefore ended before this slot asks for indexes.
    connect(scene, &IScene::afterSceneUpdate, this, &SceneTree::onAfterSceneUpdate, Qt::DirectConnection);
    connect(scene, &IScene::selectionChanged, this, &SceneTree::sceneSelectionChanged);
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &SceneTree::treeSelectionChanged);
    connect(view, &QWidget::customContextMenuRequested, this, &SceneTree::contextMenu);
}

SceneTree::~SceneTree()
{
    // The model has no parent object; the view lets go of it first.
    view->setModel(nullptr);
    delete model;
}

void SceneTree::sceneSelectionChanged()
{
    if (updating)
        return;
    updating = true;
    const NodeList nodes = document->Scene()->GetSelection();
    SelectNodes(nodes);
    ExpandToNodes(nodes);
    updating = false;
}

void SceneTree::SelectNodes(const NodeList& nodes)
{
    QItemSelection selection;
    for (INode* node : nodes) {
        const QModelIndex index = model->IndexOf(node);
        selection.select(index, index);
    }
    QItemSelectionModel* selectionModel = view->selectionModel();
    selectionModel->select(selection, QItemSelectionModel::ClearAndSelect);
    // NoUpdate moves the current index to the first node without touching the selection just made;
    // an empty list clears the current index.
    selectionModel->setCurrentIndex(nodes.empty() ? QModelIndex() : model->IndexOf(nodes.front()),
                                    QItemSelectionModel::NoUpdate);
}

// Opens the ancestors of the nodes, not the nodes themselves: with C selected in root > A > B > C,
// A and B are expanded. The set keeps an ancestor shared by several nodes from being handled
// twice, and the root is dropped because it has no row.
void SceneTree::ExpandToNodes(const NodeList& nodes)
{
    INode* root = document->Scene()->GetRoot();
    std::set<INode*> ancestors;
    for (INode* node : nodes)
        for (INode* parent = node->GetParent(); parent; parent = parent->GetParent())
            ancestors.insert(parent);
    ancestors.erase(root);
    const NodeList ordered =
        SortAccordingToTheSceneTree(NodeList(ancestors.begin(), ancestors.end()), root, false);
    for (INode* node : ordered)
        view->expand(model->IndexOf(node));
}

void SceneTree::treeSelectionChanged(const QItemSelection&, const QItemSelection&)
{
    if (updating)
        return;
    updating = true;
    NodeList nodes;
    // The model has one column, so each selected row gives one index and its node enters the list
    // once.
    for (const QModelIndex& index : view->selectionModel()->selectedIndexes())
        nodes.push_back(model->NodeOf(index));
    document->Scene()->SetSelection(nodes, SELECTION_REPLACE);
    updating = false;
}

void SceneTree::contextMenu(const QPoint& pos)
{
    // The view reports the position in viewport coordinates, so the viewport, not the view, has to
    // map it.
    menu->ShowMenu(view->viewport()->mapToGlobal(pos));
}

void SceneTree::onAfterSceneUpdate(const sSceneModifications&)
{
    ExpandToNodes(document->Scene()->GetSelection());
}
