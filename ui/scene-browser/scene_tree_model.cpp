/*
 * Presents the scene's nodes to Qt's item views without keeping a copy: an index carries its
 * node's pointer, and rows, parents and texts are read from the scene on demand. For that reason a
 * row change must be announced before the scene changes and ended after it. onBeforeSceneUpdate
 * and onAfterSceneUpdate form this pair and share pendingChange, which tells the second which end
 * call is due. In the other direction, setData renames nodes and dropMimeData has the scene move
 * its selected nodes.
 */
#include "scene_tree_model.h"

#include <vorta/Functions.h>

namespace {

QIcon MakeIcon(const QString& stem)
{
    QIcon icon;
    icon.addFile(":/" + stem + "-unselected.png", QSize(), QIcon::Normal, QIcon::Off);
    // Views draw highlighted rows in Selected mode, which picks this second picture.
    icon.addFile(":/" + stem + "-selected.png", QSize(), QIcon::Selected, QIcon::Off);
    return icon;
}

} // namespace

SceneTreeModel::SceneTreeModel(IScene* scene) : scene(scene), root(scene->GetRoot())
{
    const char* kinds[] = {"folder", "shape", "light"};
    for (int kind = 0; kind < 3; ++kind) {
        // Even slots hold the invisible icon and odd slots the visible one; data() relies on this
        // layout.
        icons[2 * kind] = MakeIcon(QString(kinds[kind]) + "-invisible");
        icons[2 * kind + 1] = MakeIcon(QString(kinds[kind]) + "-visible");
    }
    // Direct: the begin of a row change must run while the scene still has the old tree.
    connect(scene, &IScene::nodeChanged, this, &SceneTreeModel::onNodeChanged, Qt::DirectConnection);
    connect(scene, &IScene::beforeSceneUpdate, this, &SceneTreeModel::onBeforeSceneUpdate,
            Qt::DirectConnection);
    connect(scene, &IScene::afterSceneUpdate, this, &SceneTreeModel::onAfterSceneUpdate,
            Qt::DirectConnection);
}

INode* SceneTreeModel::NodeOf(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<INode*>(index.internalPointer()) : root;
}

QModelIndex SceneTreeModel::IndexOf(INode* node) const
{
    // The pointer stored here is what NodeOf reads back. The node must have a place in the tree,
    // since its position becomes the row.
    return createIndex(GetNodePos(node), 0, node);
}

QModelIndex SceneTreeModel::ParentIndex(INode* parent) const
{
    // The root is not shown as a row, so its children are top-level rows and their parent is the
    // invalid index.
    return (!parent || parent == root) ? QModelIndex() : IndexOf(parent);
}

QModelIndex SceneTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return QModelIndex();
    const NodeList children = NodeOf(parent)->GetChildren();
    if (row >= static_cast<int>(children.size()))
        return QModelIndex();
    return createIndex(row, column, children[row]);
}

QModelIndex SceneTreeModel::parent(const QModelIndex& index) const
{
    if (!index.isValid())
        return QModelIndex();
    INode* parent = NodeOf(index)->GetParent();
    return ParentIndex(parent);
}

int SceneTreeModel::rowCount(const QModelIndex& parent) const
{
    // By the item model's convention only column 0 has children.
    if (parent.isValid() && parent.column() != 0)
        return 0;
    return static_cast<int>(NodeOf(parent)->GetChildren().size());
}

int SceneTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant SceneTreeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    INode* node = NodeOf(index);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return node->GetName();
    case Qt::DecorationRole: {
        // The type is clamped to the three icon pairs: a visible node of type 5 is treated as kind
        // 2 and gets icon 2 * 2 + 1 = 5.
        const int kind = qBound(0, node->GetType(), 2);
        return icons[2 * kind + (node->IsVisible() ? 1 : 0)];
    }
    default:
        return QVariant();
    }
}

bool SceneTreeModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid())
        return false;
    NodeOf(index)->SetName(value.toString());
    emit dataChanged(index, index);
    return true;
}

bool SceneTreeModel::dropMimeData(const QMimeData*, Qt::DropAction action, int row, int,
                                  const QModelIndex& parent)
{
    if (action == Qt::IgnoreAction)
        return true;
    INode* target = NodeOf(parent);
    // A negative row means the drop landed on the item itself or on the empty area, not between
    // rows. The nodes then go to the end: a target with three children gives row 3.
    if (row < 0)
        row = static_cast<int>(target->GetChildren().size());
    // The tree keeps the scene's selection equal to the dragged rows.
    const NodeList nodes = scene->GetSelection();
    if (!nodes.empty())
        scene->Drag(target, row, nodes);
    return true;
}

Qt::DropActions SceneTreeModel::supportedDropActions() const
{
    // Only moves are offered. removeRows is not overridden, so the view's own removal of the
    // dragged rows after a move has no effect and the scene alone moves the nodes.
    return Qt::MoveAction;
}

Qt::DropActions SceneTreeModel::supportedDragActions() const
{
    return Qt::MoveAction;
}

Qt::ItemFlags SceneTreeModel::flags(const QModelIndex& index) const
{
    // The empty area stands for the root: it takes drops (the item model allows it nothing else).
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled |
           Qt::ItemIsEnabled;
}

void SceneTreeModel::onNodeChanged(const INode* node, eNodeChangedFlags flags)
{
    // Only the name and the visibility show in a row, so other changes need no repaint. The root
    // has no row to repaint.
    if (!(flags & (NODE_CHANGED_NAME | NODE_CHANGED_VISIBILITY)) || !node || node == root)
        return;
    // A node outside the tree (removed, not yet inserted) has no row.
    if (GetNodePos(node) < 0)
        return;
    const QModelIndex index = IndexOf(const_cast<INode*>(node));
    emit dataChanged(index, index);
}

void SceneTreeModel::onBeforeSceneUpdate(const sSceneModifications& mod)
{
    // Stays -1 if no begin call is made below, and the update then ends without an end call.
    pendingChange = -1;
    switch (mod.kind) {
    case 0:
        // A kind 0 update inserts one node, which will stand at mod.position under mod.parent.
        beginInsertRows(ParentIndex(mod.parent), mod.position, mod.position);
        pendingChange = 0;
        break;
    case 1: {
        // The position is read now because the node still has its old place in the scene.
        const int r = GetNodePos(mod.node);
        beginRemoveRows(ParentIndex(mod.node->GetParent()), r, r);
        pendingChange = 1;
        break;
    }
    case 2: {
        const int r = GetNodePos(mod.node);
        const QModelIndex source = ParentIndex(mod.node->GetParent());
        const QModelIndex destination = ParentIndex(mod.parent);
        // Example within one parent: moving row 1 to final row 3 gives d = 4, moving row 3 to
        // final row 1 gives d = 1. Under a different parent the position is used unchanged.
        const bool sameParent = mod.node->GetParent() == mod.parent;
        // The scene gives the row after the move; the item model wants the row before it,
        // counted with the moved row still in place.
        const int d = (sameParent && mod.position > r) ? mod.position + 1 : mod.position;
        // beginMoveRows refuses a row moved onto itself, which would otherwise lead to the full
        // reset below.
        if (sameParent && mod.position == r)
            break; // stays where it is: nothing to move
        // endMoveRows may only follow an accepted beginMoveRows, so the result decides which kind
        // is remembered.
        if (beginMoveRows(source, r, r, destination, d))
            pendingChange = 2;
        else {
            // Not a move the item model can express (into its own subtree): start over.
            beginResetModel();
            pendingChange = 3;
        }
        break;
    }
    default:
        break;
    }
}

void SceneTreeModel::onAfterSceneUpdate(const sSceneModifications&)
{
    const int change = pendingChange;
    // Cleared before the end call, whose signals run code in the views, so no finished change is
    // left pending.
    pendingChange = -1;
    switch (change) {
    case 0:
        endInsertRows();
        break;
    case 1:
        endRemoveRows();
        break;
    case 2:
        endMoveRows();
        break;
    case 3:
        endResetModel();
        break;
    default:
        break;
    }
}
