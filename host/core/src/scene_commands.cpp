/*
 * Carries out the undoable edits of scene nodes: setting one transformation component, and
 * inserting, removing or moving nodes. Commands on several nodes work forwards in redo and
 * backwards in undo, so each recorded child position is used when the child list looks as it did
 * when the position was taken. A flag in the insert and remove commands tells whether the nodes
 * are out of the scene, in which case the command's destructor deletes them.
 */
#include "scene_commands.h"

#include <hostcore/document_undo.h>
#include <hostcore/host_scene.h>

// ---- transformation

TransformCommand::TransformCommand(HostNode* node, int component, const TVec3<float>& oldValue,
                                   const TVec3<float>& newValue, bool merge)
    : node_(node), component_(component), old_(oldValue), new_(newValue), merge_(merge)
{
}

void TransformCommand::redo()
{
    node_->SetTransformDirect(component_, new_);
}

void TransformCommand::undo()
{
    node_->SetTransformDirect(component_, old_);
}

int TransformCommand::id() const
{
    // QUndoStack tries to merge only commands with equal ids, so each component gets its own.
    return COMMAND_ID_TRANSLATION + component_;
}

// The newer command decides whether it may be merged. The old value stays untouched, so 0 to 1
// followed by 1 to 3 becomes 0 to 3, and one undo returns to 0.
bool TransformCommand::mergeWith(const QUndoCommand* other)
{
    const TransformCommand* next = dynamic_cast<const TransformCommand*>(other);
    if (!next || !next->merge_ || next->node_ != node_ || next->component_ != component_)
        return false;
    new_ = next->new_;
    return true;
}

// ---- insertion

InsertNodesCommand::InsertNodesCommand(HostScene* scene, std::vector<Item> items)
    : scene_(scene), items_(std::move(items))
{
}

InsertNodesCommand::~InsertNodesCommand()
{
    if (!inScene_) {
        for (const Item& item : items_)
            delete item.node;
    }
}

void InsertNodesCommand::redo()
{
    for (const Item& item : items_)
        scene_->AttachSubtree(item.node, item.parent, item.position);
    inScene_ = true;
}

void InsertNodesCommand::undo()
{
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        scene_->DetachSubtree(it->node);
    inScene_ = false;
}

// ---- removal

RemoveNodesCommand::RemoveNodesCommand(HostScene* scene, std::vector<HostNode*> nodes)
    : scene_(scene), nodes_(std::move(nodes))
{
}

RemoveNodesCommand::~RemoveNodesCommand()
{
    if (removedFromScene_) {
        for (const Item& item : removed_)
            delete item.node;
    }
}

void RemoveNodesCommand::redo()
{
    // Parents and positions are recorded afresh on each redo.
    removed_.clear();
    for (HostNode* node : nodes_) {
        HostNode* parent = node->Parent();
        // A node without a parent is skipped and not recorded, so neither undo nor the destructor
        // touches it.
        if (!parent)
            continue;
        // The position is read after the earlier nodes have gone. Removing A and B from A, B, C
        // records 0 for both; undo puts B back at 0, then A at 0.
        removed_.push_back(Item{node, parent, parent->IndexOfChild(node)});
        scene_->DetachSubtree(node);
    }
    removedFromScene_ = true;
}

void RemoveNodesCommand::undo()
{
    for (auto it = removed_.rbegin(); it != removed_.rend(); ++it)
        scene_->AttachSubtree(it->node, it->parent, it->position);
    removedFromScene_ = false;
}

// ---- moves

MoveNodesCommand::MoveNodesCommand(HostScene* scene, HostNode* target, int position,
                                   std::vector<HostNode*> nodes)
    : scene_(scene), target_(target), position_(position), nodes_(std::move(nodes))
{
}

void MoveNodesCommand::redo()
{
    moved_.clear();
    // With A, B, C, D in the target, moving A to position 3 first lowers it to 2 and gives B, C,
    // A, D.
    int position = position_;
    for (HostNode* node : nodes_) {
        HostNode* oldParent = node->Parent();
        const int oldPosition = oldParent->IndexOfChild(node);
        // The position counts the target's children as they were; a node taken from before
        // it shifts it by one.
        if (oldParent == target_ && oldPosition < position)
            --position;
        moved_.push_back(Item{node, oldParent, oldPosition});
        scene_->MoveNode(node, target_, position);
        // The next node goes right behind this one, which keeps the given order.
        ++position;
    }
}

void MoveNodesCommand::undo()
{
    for (auto it = moved_.rbegin(); it != moved_.rend(); ++it)
        scene_->MoveNode(it->node, it->oldParent, it->oldPosition);
}
