/*
 * Implements the scene tree's nodes: name, visibility, transform, parent and children. Public
 * setters wrap a change in a command and push it to the scene's history; the command calls the
 * matching Direct method, which changes the field and notifies the scene. A node without a scene
 * runs the command once and discards it, so nothing can be undone there. Loading works in two
 * phases: Load() only remembers the listed children, and AdoptLoadedChildren() links them later.
 */
#include <hostcore/host_node.h>

#include "scene_commands.h"

#include <hostcore/host_scene.h>
#include <hostcore/light_node.h>
#include <hostcore/mesh_node.h>

#include <foundation/Matrix.h>
#include <vorta/Exceptions.h>

#include <QSet>
#include <algorithm>
#include <cmath>

namespace {

// Indexed by the same component number as transform_. The words become part of the keys in saved
// projects, so a renamed one is no longer found in older files.
const char* const kComponentKeys[3] = {"translation", "rotation", "scale"};

bool IsFinite(const TVec3<float>& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Key(1, 'y') gives "rotation-y".
QString Key(int component, char axis)
{
    return QStringLiteral("%1-%2").arg(QLatin1String(kComponentKeys[component])).arg(QLatin1Char(axis));
}

} // namespace

HostNode::HostNode(HostScene* scene) : scene_(scene)
{
    transform_[TRANSFORM_TRANSLATION] = TVec3<float>{0.0f, 0.0f, 0.0f};
    transform_[TRANSFORM_ROTATION] = TVec3<float>{0.0f, 0.0f, 0.0f};
    transform_[TRANSFORM_SCALE] = TVec3<float>{1.0f, 1.0f, 1.0f};
    // The matrix is derived from the three vectors, so it must be computed before anyone reads it.
    UpdateMatrix();
}

HostNode::~HostNode()
{
    // Unlinking here keeps the parent from deleting this node a second time.
    if (parent_)
        parent_->RemoveChildDirect(this);
    for (HostNode* child : children_) {
        // Cleared before the delete; otherwise the child's destructor would erase itself from
        // children_ while this loop walks over it.
        child->parent_ = nullptr;
        delete child;
    }
}

void HostNode::SetName(const QString& name)
{
    if (name == name_)
        return;
    if (scene_ && !parent_ && scene_->Root() == this)
        return; // the root keeps its name
    HostNode* node = this;
    // The command holds a plain pointer to the node, so the history must be cleared before the
    // node dies; the scene's destructor does it in that order.
    auto* command =
        new SetValueCommand<QString>([node](const QString& v) { node->SetNameDirect(v); }, name_, name);
    if (scene_)
        scene_->Push(command);
    else {
        command->redo();
        delete command;
    }
}

// Leaves no undo step; commands use it for both directions.
void HostNode::SetNameDirect(const QString& name)
{
    name_ = name;
    if (scene_)
        scene_->EmitNodeChanged(this, NODE_CHANGED_NAME);
}

INode* HostNode::GetParent() const
{
    return parent_;
}

NodeList HostNode::GetChildren() const
{
    return NodeList(children_.begin(), children_.end());
}

IScene* HostNode::GetScene() const
{
    return scene_;
}

void HostNode::SetVisible(bool visible)
{
    if (visible == visible_)
        return;
    HostNode* node = this;
    auto* command =
        new SetValueCommand<bool>([node](const bool& v) { node->SetVisibleDirect(v); }, visible_, visible);
    if (scene_)
        scene_->Push(command);
    else {
        command->redo();
        delete command;
    }
}

void HostNode::SetVisibleDirect(bool visible)
{
    // Unlike SetNameDirect(), this stays silent when nothing changes.
    if (visible == visible_)
        return;
    visible_ = visible;
    if (scene_)
        scene_->EmitNodeChanged(this, NODE_CHANGED_VISIBILITY);
}

bool HostNode::IsSceneRoot() const
{
    return scene_ && scene_->Root() == this;
}

bool HostNode::IsDeleted() const
{
    // A node counts as deleted when the top of its parent chain isn't the scene's root. That
    // covers removed subtrees, which keep their scene pointer, as well as new nodes not inserted
    // yet.
    const HostNode* top = this;
    while (top->parent_)
        top = top->parent_;
    return !scene_ || scene_->Root() != top;
}

INode* HostNode::AddGroup(const QString& name)
{
    if (!scene_)
        throw LogicException(QStringLiteral("The node belongs to no scene"));
    GroupNode* node = scene_->CreateGroup(name);
    // Insertion goes through the history, so an undo takes the group out again.
    scene_->AddNode(node, this);
    return node;
}

INode* HostNode::AddLight(const QString& name)
{
    if (!scene_)
        throw LogicException(QStringLiteral("The node belongs to no scene"));
    LightNode* node = scene_->CreateLight(name);
    scene_->AddNode(node, this);
    return node;
}

INode* HostNode::AddMesh(const QString& name, const QString& generatorId)
{
    if (!scene_)
        throw LogicException(QStringLiteral("The node belongs to no scene"));
    // An unknown generator throws here, before the tree has been touched.
    MeshNode* node = scene_->CreateMesh(name, generatorId);
    scene_->AddNode(node, this);
    return node;
}

void HostNode::SetTranslation(const TVec3<float>& value, bool merge)
{
    SetTransform(TRANSFORM_TRANSLATION, value, merge);
}

void HostNode::SetRotation(const TVec3<float>& value, bool merge)
{
    SetTransform(TRANSFORM_ROTATION, value, merge);
}

void HostNode::SetScale(const TVec3<float>& value, bool merge)
{
    SetTransform(TRANSFORM_SCALE, value, merge);
}

void HostNode::SetTransform(int component, const TVec3<float>& value, bool merge)
{
    // A non-finite value would poison the matrix and the saved project.
    if (!IsFinite(value) || value == transform_[component])
        return;
    // The current value goes in as the old one, so the command can restore it; an unchanged vector
    // has returned above and makes no undo step.
    auto* command = new TransformCommand(this, component, transform_[component], value, merge);
    if (scene_)
        scene_->Push(command);
    else {
        command->redo();
        delete command;
    }
}

void HostNode::SetTransformDirect(int component, const TVec3<float>& value)
{
    transform_[component] = value;
    // The matrix is updated before the signal, so listeners already see the new one.
    UpdateMatrix();
    if (scene_)
        scene_->EmitNodeChanged(this, NODE_CHANGED_TRANSFORM);
}

void HostNode::UpdateMatrix()
{
    // Scale, then rotation, then translation (row vectors: S x R x T).
    Matrix::Identity(matrix_);
    Matrix::SetRotationDegrees(matrix_, transform_[TRANSFORM_ROTATION]);
    Matrix::ScaleAxes(matrix_, transform_[TRANSFORM_SCALE]);
    Matrix::SetTranslation(matrix_, transform_[TRANSFORM_TRANSLATION]);
}

int HostNode::IndexOfChild(const HostNode* child) const
{
    auto it = std::find(children_.begin(), children_.end(), child);
    // Returns -1 for a node that isn't a direct child.
    return it == children_.end() ? -1 : static_cast<int>(it - children_.begin());
}

bool HostNode::IsAncestorOf(const HostNode* node) const
{
    // Starts at the parent, so a node is not its own ancestor; null gives false.
    for (const HostNode* p = node ? node->parent_ : nullptr; p; p = p->parent_) {
        if (p == this)
            return true;
    }
    return false;
}

void HostNode::InsertChildDirect(int position, HostNode* child)
{
    // A position outside 0 to size means the end, so -1 appends. The child must have been unlinked
    // from an earlier parent first, because that parent's list isn't touched here. No signal is
    // sent.
    if (position < 0 || position > static_cast<int>(children_.size()))
        position = static_cast<int>(children_.size());
    children_.insert(children_.begin() + position, child);
    child->parent_ = this;
}

void HostNode::RemoveChildDirect(HostNode* child)
{
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end())
        return;
    // The child is not deleted; whoever removes it becomes responsible for it.
    children_.erase(it);
    child->parent_ = nullptr;
}

std::vector<HostNode*> HostNode::TakeChildrenDirect()
{
    std::vector<HostNode*> taken;
    // The swap empties children_ in one step, and the caller then holds parentless nodes.
    taken.swap(children_);
    for (HostNode* child : taken)
        child->parent_ = nullptr;
    return taken;
}

void HostNode::SetSceneRecursive(HostScene* scene)
{
    scene_ = scene;
    for (HostNode* child : children_)
        child->SetSceneRecursive(scene);
}

void HostNode::CopyNodeValuesTo(HostNode* copy) const
{
    // Scene, parent and children are left out: the copy stands alone until someone inserts it.
    copy->name_ = name_;
    copy->visible_ = visible_;
    for (int c = 0; c < 3; ++c)
        copy->transform_[c] = transform_[c];
    copy->UpdateMatrix();
}

void HostNode::Save(ISaver* saver)
{
    // Scene and parent are saved as references. SaveContent() lets a derived node add its own
    // values between the common ones and the children.
    saver->SaveObject(QStringLiteral("scene"), scene_);
    saver->SaveObject(QStringLiteral("parent"), parent_);
    saver->SaveValue(QStringLiteral("name"), name_);
    saver->SaveValue(QStringLiteral("visible"), visible_);
    for (int c = 0; c < 3; ++c) {
        saver->SaveValue(Key(c, 'x'), transform_[c].x);
        saver->SaveValue(Key(c, 'y'), transform_[c].y);
        saver->SaveValue(Key(c, 'z'), transform_[c].z);
    }
    SaveContent(saver);
    QObjectList children;
    for (HostNode* child : children_)
        children.append(child);
    saver->SaveObjectList(QStringLiteral("children"), children);
}

void HostNode::Load(ILoader* loader)
{
    // A scene that took this node for its root while the reference was loading keeps it.
    HostScene* scene = qobject_cast<HostScene*>(loader->Object(QStringLiteral("scene")));
    if (scene && !IsSceneRoot())
        scene_ = scene;
    name_ = loader->Value(QStringLiteral("name"), name_).toString();
    visible_ = loader->Value(QStringLiteral("visible"), visible_).toBool();
    for (int c = 0; c < 3; ++c) {
        // A component is taken whole or not at all: a NaN in x alone keeps the current y and z as
        // well.
        TVec3<float> v = transform_[c];
        v.x = loader->Value(Key(c, 'x'), v.x).toFloat();
        v.y = loader->Value(Key(c, 'y'), v.y).toFloat();
        v.z = loader->Value(Key(c, 'z'), v.z).toFloat();
        if (IsFinite(v))
            transform_[c] = v;
    }
    UpdateMatrix();
    LoadContent(loader);

    // The children are linked once the whole file is read (AdoptLoadedChildren), from the top.
    loadedChildren_ = loader->ObjectList(QStringLiteral("children"));
}

void HostNode::AdoptLoadedChildren()
{
    // Top-down, each node adopted once: a damaged file cannot make the tree a cycle or give a
    // node two owners (two parents, or a parent and a scene whose root it is).
    QSet<const HostNode*> seen{this};
    // The ancestors count as seen, so a list that names a node further up cannot close a loop.
    for (const HostNode* p = parent_; p; p = p->parent_)
        seen.insert(p);
    // An explicit stack replaces recursion, so a deeply nested file doesn't use up the call stack.
    std::vector<HostNode*> pending{this};
    while (!pending.empty()) {
        HostNode* node = pending.back();
        pending.pop_back();
        // Copied and cleared before use, so calling the method again adopts nothing twice.
        const QObjectList listed = node->loadedChildren_;
        node->loadedChildren_.clear();
        std::vector<HostNode*> adopted;
        for (QObject* object : listed) {
            HostNode* child = qobject_cast<HostNode*>(object);
            // Skips objects that aren't nodes, nodes that already have a parent, scene roots and
            // repeated entries.
            if (!child || child->parent_ || child->IsSceneRoot() || seen.contains(child))
                continue;
            seen.insert(child);
            node->InsertChildDirect(-1, child);
            adopted.push_back(child);
        }
        // Pushed in reverse so that the first child is on top and its subtree is finished first.
        // If A and B are siblings and both list X, A gets it.
        pending.insert(pending.end(), adopted.rbegin(), adopted.rend());
    }
}

// ---- group

GroupNode::GroupNode() : HostNode(nullptr) {}

GroupNode::GroupNode(HostScene* scene, const QString& name) : HostNode(scene)
{
    name_ = name;
}

HostNode* GroupNode::CloneNode() const
{
    // Only this node is copied; the scene's CloneTree() adds the children when they are wanted.
    GroupNode* copy = new GroupNode(scene_);
    CopyNodeValuesTo(copy);
    return copy;
}
