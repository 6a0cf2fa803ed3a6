// The undo commands of scene, node and snapshot changes. A command never touches its target
// in its destructor, except for the detached nodes it owns.
#pragma once

#include <hostcore/host_node.h>

#include <QUndoCommand>
#include <functional>
#include <vector>

class HostScene;

// Sets one value through a function; the function signals the change.
template <typename T> class SetValueCommand : public QUndoCommand
{
public:
    SetValueCommand(std::function<void(const T&)> apply, const T& oldValue, const T& newValue)
        : apply_(std::move(apply)), old_(oldValue), new_(newValue)
    {
    }
    void redo() override { apply_(new_); }
    void undo() override { apply_(old_); }

private:
    std::function<void(const T&)> apply_;
    T old_;
    T new_;
};

// One transformation component of one node; merges with the next edit of the same node and
// component when that edit asks for it (the frames of one gizmo drag).
class TransformCommand : public QUndoCommand
{
public:
    TransformCommand(HostNode* node, int component, const TVec3<float>& oldValue,
                     const TVec3<float>& newValue, bool merge);
    void redo() override;
    void undo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

private:
    HostNode* node_;
    int component_;
    TVec3<float> old_;
    TVec3<float> new_;
    bool merge_;
};

// Inserts detached nodes; owns them while they are out of the scene.
class InsertNodesCommand : public QUndoCommand
{
public:
    struct Item
    {
        HostNode* node;
        HostNode* parent;
        int position;
    };
    InsertNodesCommand(HostScene* scene, std::vector<Item> items);
    ~InsertNodesCommand() override;
    void redo() override;
    void undo() override;

private:
    HostScene* scene_;
    std::vector<Item> items_;
    bool inScene_ = false;
};

// Removes nodes with their subtrees; owns them while they are out of the scene.
class RemoveNodesCommand : public QUndoCommand
{
public:
    RemoveNodesCommand(HostScene* scene, std::vector<HostNode*> nodes);
    ~RemoveNodesCommand() override;
    void redo() override;
    void undo() override;

private:
    struct Item
    {
        HostNode* node;
        HostNode* parent;
        int position;
    };
    HostScene* scene_;
    std::vector<HostNode*> nodes_;
    std::vector<Item> removed_;
    bool removedFromScene_ = false;
};

// Moves nodes to a new parent, in order.
class MoveNodesCommand : public QUndoCommand
{
public:
    MoveNodesCommand(HostScene* scene, HostNode* target, int position, std::vector<HostNode*> nodes);
    void redo() override;
    void undo() override;

private:
    struct Item
    {
        HostNode* node;
        HostNode* oldParent;
        int oldPosition;
    };
    HostScene* scene_;
    HostNode* target_;
    int position_;
    std::vector<HostNode*> nodes_;
    std::vector<Item> moved_;
};
