/*
 * Owns a scene's node tree, camera, snapshots, settings and undo history, and announces their
 * changes by signals. Edits are checked first and then pushed as commands; the commands come back
 * through methods such as AttachSubtree() and DetachSubtree(), which alter the tree and emit
 * before and after signals. Selection and metadata change directly, outside the history. Copy and
 * paste reuse the project serializers on a list of nodes. Load() writes fields straight from the
 * file and links the tree only after its root is in place.
 */
#include <hostcore/host_scene.h>

#include "imported_materials.h"
#include "scene_commands.h"

#include <hostcore/free_camera.h>
#include <hostcore/host_application.h>
#include <hostcore/host_node.h>
#include <hostcore/light_node.h>
#include <hostcore/mesh_node.h>
#include <hostcore/mesh_node_builder.h>
#include <hostcore/object_factory.h>
#include <hostcore/snapshot_manager.h>
#include <materials/material_values.h>

#include <vorta/Exceptions.h>
#include <vorta/Functions.h>
#include <vorta/Generators.h>
#include <vorta/IApplicationContext.h>
#include <vorta/Images.h>
#include <vorta/Models.h>
#include <vortaui/PropertiesList.h>

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <algorithm>
#include <cmath>
#include <memory>

// SetMetadata() accepts this key like any other, but Save() leaves it out.
const char* const HostScene::kScriptToRunKey = "script-to-run";
// Copy() writes the clipboard under this type, and CanPaste() and Paste() look for the same one.
const char* const HostScene::kNodesMimeType = "application/x-cartana-nodes";

namespace {

float ReadFloat(ILoader* loader, const char* key, float current)
{
    // A missing, unreadable or non-finite value falls back to the current one, so a damaged entry
    // changes nothing.
    bool ok = false;
    const float value = loader->Value(QString::fromLatin1(key), current).toFloat(&ok);
    return ok && std::isfinite(value) ? value : current;
}

bool ReadBool(ILoader* loader, const char* key, bool current)
{
    return QVariantToBool(loader->Value(QString::fromLatin1(key), current));
}

bool SameColour(const ColorF& a, const ColorF& b)
{
    // Compares exactly, without tolerance: the smallest change counts as a new colour.
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// A picture inside the folder the project is saved to is named relative to it, so that the
// project and its pictures can move together; any other picture keeps its full name.
QString RelativeToFolder(const QString& name, const QString& folder)
{
    // A name set relative (by a script) was read from the working folder: the project names that
    // picture, not one beside the project.
    return PicturePathRelativeTo(ResolvePicturePath(name, QString()), folder);
}

} // namespace

// Without an application object the context is null; the methods that need one check for it.
HostScene::HostScene() : HostScene(HostApplication::Instance()) {}

HostScene::HostScene(IApplicationContext* context) : context_(context), undo_(new DocumentUndo(this))
{
    // The root has no QObject parent and is deleted by hand in the destructor. Camera and
    // snapshots are QObject children and go with the scene.
    root_ = new GroupNode(this, QStringLiteral("Root"));
    camera_ = new FreeCamera;
    camera_->setParent(this);
    snapshots_ = new SnapshotManager;
    snapshots_->setParent(this);
    snapshots_->SetScene(this);
}

HostScene::~HostScene()
{
    // Commands point at nodes and generators: the history goes first.
    undo_->Clear();
    // Deleting the root deletes the whole tree below it.
    delete root_;
    if (backgroundPicture_)
        backgroundPicture_->Release();
    if (environmentPicture_)
        environmentPicture_->Release();
}

// ---- tree

INode* HostScene::GetRoot() const
{
    return root_;
}

IFreeCamera* HostScene::GetCamera()
{
    return camera_;
}

const IFreeCamera* HostScene::GetCamera() const
{
    return camera_;
}

void HostScene::Push(QUndoCommand* command)
{
    undo_->Push(command);
}

HostNode* HostScene::AsOwnNode(INode* node) const
{
    HostNode* own = qobject_cast<HostNode*>(node);
    // Null and nodes of other scenes both give null, so callers can pass on lists from outside
    // unchecked.
    return own && own->Scene() == this ? own : nullptr;
}

// Reduces a list to the nodes whose subtrees cover it, in the given order. If B is a child of A,
// the list A, B, A, C becomes A, C. Otherwise an operation on A would reach B through its parent
// and then a second time on its own.
std::vector<HostNode*> HostScene::TopLevelNodes(const NodeList& nodes) const
{
    std::vector<HostNode*> candidates;
    for (INode* n : nodes) {
        HostNode* node = AsOwnNode(n);
        // The root and nodes outside the tree can't be deleted, moved or copied.
        if (!node || node == root_ || node->IsDeleted())
            continue;
        if (std::find(candidates.begin(), candidates.end(), node) == candidates.end())
            candidates.push_back(node);
    }
    std::vector<HostNode*> tops;
    for (HostNode* node : candidates) {
        bool covered = false;
        for (HostNode* other : candidates) {
            if (other != node && other->IsAncestorOf(node)) {
                covered = true;
                break;
            }
        }
        if (!covered)
            tops.push_back(node);
    }
    return tops;
}

void HostScene::AttachSubtree(HostNode* node, HostNode* parent, int position)
{
    // The children go in one by one, each with its own insertion, so that every view that
    // mirrors insertions sees the whole subtree.
    std::vector<HostNode*> children = node->TakeChildrenDirect();
    // The position is settled before the first signal, so listeners are told a real index rather
    // than -1.
    const int count = static_cast<int>(parent->Children().size());
    if (position < 0 || position > count)
        position = count;
    // The children were taken off above, so this reaches only the node itself; each child gets its
    // scene in its own call below.
    node->SetSceneRecursive(this);
    sSceneModifications change{0, node, parent, position};
    emit beforeSceneUpdate(change);
    parent->InsertChildDirect(position, node);
    change.position = parent->IndexOfChild(node);
    emit afterSceneUpdate(change);
    // Children 0 to i-1 are already in place, so inserting at i restores the old order.
    for (size_t i = 0; i < children.size(); ++i)
        AttachSubtree(children[i], node, static_cast<int>(i));
}

// Takes the node out with its subtree intact and deletes nothing, so the same objects can be
// attached again. Unlike AttachSubtree(), it sends one pair of signals for the whole subtree.
void HostScene::DetachSubtree(HostNode* node)
{
    HostNode* parent = node->Parent();
    if (!parent)
        return;
    // The index is read before the removal; afterwards it could no longer be found.
    sSceneModifications change{1, node, parent, parent->IndexOfChild(node)};
    emit beforeSceneUpdate(change);
    parent->RemoveChildDirect(node);
    emit afterSceneUpdate(change);
    // Keeps removed nodes out of the selection. The subtree is still linked, so its descendants
    // are recognised too.
    DropFromSelection(node);
}

// The position counts the parent's children without the moved node. With A, B, C under one parent,
// moving A to 2 gives B, C, A.
void HostScene::MoveNode(HostNode* node, HostNode* parent, int position)
{
    HostNode* oldParent = node->Parent();
    // A node must not end up inside itself or its own subtree, which would cut a loop off from the
    // root.
    if (!oldParent || !parent || node == parent || node->IsAncestorOf(parent))
        return;
    int count = static_cast<int>(parent->Children().size());
    // Within the same parent the node leaves a gap, so the last valid position is one lower.
    if (oldParent == parent)
        --count;
    if (position < 0 || position > count)
        position = count;
    // The node is already there; no signals are sent for a move that changes nothing.
    if (oldParent == parent && oldParent->IndexOfChild(node) == position)
        return;
    sSceneModifications change{2, node, parent, position};
    emit beforeSceneUpdate(change);
    oldParent->RemoveChildDirect(node);
    parent->InsertChildDirect(position, node);
    change.position = parent->IndexOfChild(node);
    emit afterSceneUpdate(change);
    // The local transform is kept, so the world transform changed.
    EmitNodeChanged(node, NODE_CHANGED_TRANSFORM);
}

void HostScene::EmitNodeChanged(const INode* node, quint32 flags)
{
    // Nodes out of the scene (removed, or copies not yet inserted) are nobody's business.
    if (!node || node->IsDeleted())
        return;
    emit nodeChanged(node, static_cast<eNodeChangedFlags>(flags));
}

void HostScene::EmitSceneChanged(quint32 flags)
{
    emit sceneChanged(static_cast<eSceneChangedFlags>(flags));
}

QString HostScene::NextNodeName(const QString& base)
{
    // A new base starts at zero and is raised before use, giving "Group 1", "Group 2". Numbers
    // only go up, so deleting a node doesn't free its name.
    const int n = ++nameCounters_[base];
    return QStringLiteral("%1 %2").arg(base).arg(n);
}

GroupNode* HostScene::CreateGroup(const QString& name)
{
    // The new node isn't in the tree yet; the caller has to insert it with AddNode().
    return new GroupNode(this, name.isEmpty() ? NextNodeName(QStringLiteral("Group")) : name);
}

LightNode* HostScene::CreateLight(const QString& name)
{
    return new LightNode(this, name.isEmpty() ? NextNodeName(QStringLiteral("Light")) : name);
}

MeshNode* HostScene::CreateMesh(const QString& name, const QString& generatorId)
{
    // Holds the created object until it proves to be a generator, so one of another kind is
    // deleted when the exception leaves.
    std::unique_ptr<QObject> object;
    try {
        object.reset(CreateObjectById(generatorId));
    } catch (const FactoryException& e) {
        throw Exception(
            QStringLiteral("Can't create the generator '%1': %2").arg(generatorId, e.GetMessage()));
    }
    IGenerator* generator = qobject_cast<IGenerator*>(object.get());
    if (!generator)
        throw Exception(QStringLiteral("Unknown generator id: %1").arg(generatorId));
    object.release();
    // If building the geometry throws, the unfinished node is deleted here.
    std::unique_ptr<MeshNode> node(new MeshNode(this, name));
    node->AttachGenerator(generator);
    node->Rebuild();
    return node.release();
}

MeshNode* HostScene::CreateStaticMesh(const QString& name, std::vector<MeshPartData> parts)
{
    MeshNode* node = new MeshNode(this, name);
    node->SetStaticParts(std::move(parts));
    return node;
}

void HostScene::AddNode(HostNode* node, HostNode* parent, int position)
{
    // Null stands for the root.
    if (!parent)
        parent = root_;
    Push(new InsertNodesCommand(this, {InsertNodesCommand::Item{node, parent, position}}));
}

// Reads, parses and resolves everything before AddNode(), so an import that fails leaves tree and
// history as they were.
MeshNode* HostScene::ImportModel(const QString& path)
{
    const QByteArray bytes = ReadAllFile(path);
    // Without a context there is no factory, and the result is the same error as for a file that
    // no factory accepts.
    ModelNodeFactory* factory = context_ ? context_->ModelNodes() : nullptr;
    std::unique_ptr<ModelNode> model(factory ? factory->CreateModelNode(bytes) : nullptr);
    if (!model)
        throw LoadingException(QStringLiteral("'%1' is not a model file that can be imported").arg(path));
    // The model's own materials, with files beside it read from its folder.
    const QFileInfo info(path);
    QVariantMap request{{QStringLiteral("model-folder"), info.absolutePath()}};
    model->Load(bytes, QVariantMap(), &request);
    PartsCollector collector;
    model->EmitMeshes(&collector);
    ImportedMaterials materials(context_, info.absolutePath(), info.fileName());
    // The parameters are moved into Resolve() and replaced by what it returns.
    for (MeshPartData& part : collector.parts)
        part.parameters = materials.Resolve(part.material, std::move(part.parameters));
    // Only the last suffix is removed from the name: "chair.v2.glb" gives a node called
    // "chair.v2".
    MeshNode* node = CreateStaticMesh(info.completeBaseName(), std::move(collector.parts));
    AddNode(node, root_);
    // Has to follow AddNode(), because SetSelection() ignores nodes that aren't in the tree.
    SetSelection(NodeList{node}, SELECTION_REPLACE);
    return node;
}

// ---- selection

NodeList HostScene::GetSelection() const
{
    return selection_;
}

void HostScene::SetSelection(const NodeList& nodes, int mode)
{
    // Works on a copy and compares at the end, so at most one signal is sent however many nodes
    // change.
    NodeList next = selection_;
    // Looks at the copy as it grows: a node named twice is added once when replacing, and cancels
    // itself out when toggling. With A selected, toggling A, B leaves B.
    auto contains = [&next](INode* n) { return std::find(next.begin(), next.end(), n) != next.end(); };
    if (mode == SELECTION_REPLACE)
        next.clear();
    for (INode* n : nodes) {
        HostNode* node = AsOwnNode(n);
        if (!node || node == root_ || node->IsDeleted())
            continue;
        if (mode == SELECTION_REPLACE) {
            if (!contains(node))
                next.push_back(node);
        } else if (mode == SELECTION_TOGGLE) {
            if (contains(node))
                next.erase(std::find(next.begin(), next.end(), node));
            else
                next.push_back(node);
        } else if (mode == SELECTION_REMOVE) {
            if (contains(node))
                next.erase(std::find(next.begin(), next.end(), node));
        }
    }
    // An unknown mode leaves the selection alone.
    if (mode != SELECTION_REPLACE && mode != SELECTION_TOGGLE && mode != SELECTION_REMOVE)
        return;
    if (next == selection_)
        return;
    selection_ = next;
    emit selectionChanged();
}

void HostScene::DropFromSelection(const HostNode* subtree)
{
    NodeList kept;
    for (INode* n : selection_) {
        // The cast needs no check, since SetSelection() lets in only this scene's own nodes.
        const HostNode* node = static_cast<HostNode*>(n);
        if (node != subtree && !subtree->IsAncestorOf(node))
            kept.push_back(n);
    }
    // Compares sizes because nodes can only have been dropped; the signal is sent only if some
    // were.
    if (kept.size() != selection_.size()) {
        selection_ = kept;
        emit selectionChanged();
    }
}

// ---- node operations

void HostScene::SetVisibility(const NodeList& nodes, bool visible)
{
    // Collects the nodes that really change, each once, so that an idle call adds no undo step.
    std::vector<HostNode*> changed;
    for (INode* n : nodes) {
        HostNode* node = AsOwnNode(n);
        if (node && node->IsVisible() != visible &&
            std::find(changed.begin(), changed.end(), node) == changed.end())
            changed.push_back(node);
    }
    if (changed.empty())
        return;
    // One group, so a single undo restores all of the nodes.
    BeginModification();
    for (HostNode* node : changed)
        node->SetVisible(visible);
    EndModification();
}

void HostScene::Delete(const NodeList& nodes)
{
    // Selected descendants are left out because they go with their ancestor.
    std::vector<HostNode*> tops = TopLevelNodes(nodes);
    if (tops.empty())
        return;
    Push(new RemoveNodesCommand(this, std::move(tops)));
}

void HostScene::Drag(INode* target, qint64 position, const NodeList& nodes)
{
    // A null target means the root, but a node of another scene is refused.
    HostNode* parent = target ? AsOwnNode(target) : root_;
    if (!parent || parent->IsDeleted())
        return;
    if (parent->GetType() != NODE_TYPE_GROUP && parent->Parent()) {
        // A mesh or a light stands for its parent; the nodes go right after it.
        position = parent->Parent()->IndexOfChild(parent) + 1;
        parent = parent->Parent();
    }
    const qint64 count = static_cast<qint64>(parent->Children().size());
    // Clamped as 64-bit, so the later cast to int can't overflow. A negative position means the
    // front here, not the end as in MoveNode().
    position = std::max<qint64>(0, std::min(position, count));
    std::vector<HostNode*> moving;
    for (HostNode* node : TopLevelNodes(nodes)) {
        // Leaves out a node that is the target or contains it; the others still move.
        if (node != parent && !node->IsAncestorOf(parent))
            moving.push_back(node);
    }
    if (moving.empty())
        return;
    Push(new MoveNodesCommand(this, parent, static_cast<int>(position), std::move(moving)));
}

namespace {

HostNode* CloneTree(const HostNode* node, bool withChildren)
{
    // Copies node by node without signals; the result has no parent until Clone() pushes its
    // insertion.
    HostNode* copy = node->CloneNode();
    if (withChildren) {
        for (HostNode* child : node->Children())
            copy->InsertChildDirect(-1, CloneTree(child, true));
    }
    return copy;
}

} // namespace

INode* HostScene::Clone(INode* n, bool withChildren)
{
    HostNode* node = AsOwnNode(n);
    if (!node || node == root_ || node->IsDeleted())
        throw LogicException(QStringLiteral("Only a node of the scene other than the root can be cloned"));
    // The copy goes right behind the original: one at index 2 gets its copy at 3.
    HostNode* copy = CloneTree(node, withChildren);
    HostNode* parent = node->Parent();
    Push(new InsertNodesCommand(this,
                                {InsertNodesCommand::Item{copy, parent, parent->IndexOfChild(node) + 1}}));
    return copy;
}

// ---- clipboard

bool HostScene::CanCopy() const
{
    // SetSelection() keeps the root out, so one selected node is enough.
    return !selection_.empty();
}

bool HostScene::CanPaste() const
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    // Tests only the format; the data itself is first read by Paste().
    return data && data->hasFormat(QString::fromLatin1(kNodesMimeType));
}

void HostScene::Copy()
{
    // A saved node brings its children along, so only the top nodes are listed. With none, the
    // clipboard keeps what it had.
    std::vector<HostNode*> tops = TopLevelNodes(selection_);
    if (tops.empty())
        return;
    if (!context_)
        throw LogicException(QStringLiteral("No application context"));
    std::unique_ptr<QObject> object(context_->Serializers()->CreateSaver(QStringLiteral("document/cartana")));
    ISceneSaver* saver = qobject_cast<ISceneSaver*>(object.get());
    if (!saver)
        throw Exception(QStringLiteral("No project saver is registered"));
    // The scene and the parents stay behind; every node refers to them.
    QObjectList list;
    QSet<QObject*> excluded{this};
    // Parent() is not null here, because TopLevelNodes() has dropped the root and nodes outside
    // the tree.
    for (HostNode* node : tops) {
        list.append(node);
        excluded.insert(node->Parent());
    }
    const QByteArray bytes = saver->SaveList(list, excluded);
    QMimeData* data = new QMimeData;
    data->setData(QString::fromLatin1(kNodesMimeType), bytes);
    // The clipboard takes ownership of the data object.
    QGuiApplication::clipboard()->setMimeData(data);
}

void HostScene::Cut()
{
    // Copying comes first: if it throws, nothing has been deleted.
    Copy();
    Delete(selection_);
}

void HostScene::Paste()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasFormat(QString::fromLatin1(kNodesMimeType)))
        return;
    if (!context_)
        throw LogicException(QStringLiteral("No application context"));
    std::unique_ptr<QObject> object(
        context_->Serializers()->CreateLoader(QStringLiteral("document/cartana")));
    ISceneLoader* loader = qobject_cast<ISceneLoader*>(object.get());
    if (!loader)
        throw Exception(QStringLiteral("No project loader is registered"));
    SerializableObjectFactory factory;
    QMap<QString, QObject*> externals;
    // Copy() left the scene out of the data; the pasting scene is offered under the name by which
    // nodes save that reference.
    externals.insert(QStringLiteral("scene"), this);
    const QObjectList loaded =
        loader->LoadList(data->data(QString::fromLatin1(kNodesMimeType)), &factory, externals);
    std::vector<InsertNodesCommand::Item> items;
    NodeList pasted;
    for (QObject* o : loaded) {
        HostNode* node = qobject_cast<HostNode*>(o);
        // Skips nodes that already hang below another, scene roots and repeated entries, so each
        // inserted node has one owner.
        if (!node || node->Parent() || node->IsSceneRoot() ||
            std::any_of(items.begin(), items.end(), [node](const auto& i) { return i.node == node; })) {
            // Other objects are deleted unless one of the loaded objects owns them.
            if (!node && !o->parent())
                delete o;
            continue;
        }
        // The children are linked first, so that the next line gives the scene to them as well.
        node->AdoptLoadedChildren();
        node->SetSceneRecursive(this);
        // Position -1 appends to the root's children.
        items.push_back(InsertNodesCommand::Item{node, root_, -1});
        pasted.push_back(node);
    }
    if (items.empty())
        return;
    // The list is moved into the command, which is why the nodes to select were gathered
    // separately. They are selected only now that they are in the tree.
    Push(new InsertNodesCommand(this, std::move(items)));
    SetSelection(pasted, SELECTION_REPLACE);
}

// ---- modifications

void HostScene::BeginModification()
{
    // Groups the commands that follow into one undo step. Each call has to be matched by
    // EndModification() or CancelModification(), also when an exception is thrown in between.
    undo_->BeginModification();
}

void HostScene::EndModification()
{
    undo_->EndModification();
}

void HostScene::CancelModification()
{
    undo_->CancelModification();
}

ISnapshotManager* HostScene::GetSnapshotManager() const
{
    return snapshots_;
}

// ---- metadata

QStringList HostScene::GetMetadataKeys() const
{
    return metadata_.keys(); // QMap keeps them sorted
}

QVariant HostScene::GetMetadata(const QString& key, const QVariant& defaultValue) const
{
    return metadata_.value(key, defaultValue);
}

void HostScene::SetMetadata(const QString& key, const QVariant& value)
{
    // An invalid value removes the entry, and the signal is sent only if there was one.
    if (!value.isValid()) {
        if (metadata_.remove(key) > 0)
            emit metadataChanged();
        return;
    }
    const auto it = metadata_.constFind(key);
    // The type is compared too, because QVariant may call int 1 and double 1.0 equal, and that
    // change would be lost.
    if (it != metadata_.constEnd() && it->userType() == value.userType() && *it == value)
        return;
    metadata_.insert(key, value);
    emit metadataChanged();
}

// ---- settings

template <typename T> void HostScene::SetSetting(T Settings::*field, T value, quint32 flags)
{
    // Setting the current value again makes no undo step.
    if (settings_.*field == value)
        return;
    HostScene* scene = this;
    // One function serves both directions: the command calls it with the new value or with the
    // old, so an undo also notifies listeners. Capturing the scene by pointer works because the
    // scene owns the history.
    Push(new SetValueCommand<T>(
        [scene, field, flags](const T& v) {
            scene->settings_.*field = v;
            scene->EmitSceneChanged(flags);
        },
        settings_.*field, value));
}

namespace {

// Finite values only, held to [low, high].
bool Accept(float& value, float low, float high)
{
    // Tested before the clamp, which would otherwise turn NaN into low and infinity into high.
    if (!std::isfinite(value))
        return false;
    // With limits 0 and 1, 1.5 becomes 1 and -2 becomes 0.
    value = std::min(high, std::max(low, value));
    return true;
}

} // namespace

void HostScene::SetAmbientLevel(float value)
{
    // Clamped before SetSetting() compares, so asking for 1.5 when the level is already 1 changes
    // nothing.
    if (Accept(value, 0.0f, 1.0f))
        SetSetting(&Settings::ambientLevel, value, SCENE_CHANGED_SETTINGS);
}

void HostScene::SetShowFloor(bool value)
{
    SetSetting(&Settings::showFloor, value, SCENE_CHANGED_SETTINGS);
}

void HostScene::SetDiffuseFloorLighting(bool value)
{
    SetSetting(&Settings::diffuseFloorLighting, value, SCENE_CHANGED_SETTINGS);
}

void HostScene::SetTransparentBackground(bool value)
{
    SetSetting(&Settings::transparentBackground, value, SCENE_CHANGED_SETTINGS);
}

void HostScene::SetBackgroundColor(const ColorF& value)
{
    // The components must be finite but aren't limited to a range.
    if (!std::isfinite(value.r) || !std::isfinite(value.g) || !std::isfinite(value.b) ||
        !std::isfinite(value.a))
        return;
    if (SameColour(value, settings_.backgroundColor))
        return;
    // Has its own command instead of SetSetting() because the comparison goes through
    // SameColour().
    HostScene* scene = this;
    Push(new SetValueCommand<ColorF>(
        [scene](const ColorF& v) {
            scene->settings_.backgroundColor = v;
            scene->EmitSceneChanged(SCENE_CHANGED_SETTINGS);
        },
        settings_.backgroundColor, value));
}

void HostScene::ReloadPicture(IImage** cache, const QString& path)
{
    // The scene holds one reference to each picture. The pointer is cleared before loading, so it
    // can't keep pointing at a released image if the load throws.
    if (*cache) {
        (*cache)->Release();
        *cache = nullptr;
    }
    IImageManager* images = context_ ? context_->ImageManager() : nullptr;
    if (images && !path.isEmpty())
        *cache = images->LoadImage(path);
}

// Shared by both pictures: field names the path and cache the loaded image that belongs to it.
// Both are members of the scene, so the pointers stay valid as long as the command does.
void HostScene::SetPicture(QString Settings::*field, IImage** cache, const QString& path, quint32 flags)
{
    if (settings_.*field == path)
        return;
    HostScene* scene = this;
    Push(new SetValueCommand<QString>(
        [scene, field, cache, flags](const QString& v) {
            scene->settings_.*field = v;
            // The image is replaced before the signal, so listeners find the new one. Only the
            // path is in the history; an undo asks the image manager for the old picture again.
            scene->ReloadPicture(cache, v);
            scene->EmitSceneChanged(flags);
        },
        settings_.*field, path));
}

void HostScene::SetBackgroundImage(const QString& path)
{
    SetPicture(&Settings::backgroundImage, &backgroundPicture_, path, SCENE_CHANGED_BACKGROUND);
}

IImage* HostScene::GetBackgroundImageObject() const
{
    // The caller receives a reference of its own and has to release it; null means there is no
    // picture.
    if (backgroundPicture_)
        backgroundPicture_->AddRef();
    return backgroundPicture_;
}

void HostScene::SetShowSkylight(bool value)
{
    SetSetting(&Settings::showSkylight, value, SCENE_CHANGED_SETTINGS);
}

void HostScene::SetSkylightLevel(float value)
{
    if (Accept(value, 0.0f, 1.0f))
        SetSetting(&Settings::skylightLevel, value, SCENE_CHANGED_SETTINGS);
}

void HostScene::SetEnvironmentImage(const QString& path)
{
    SetPicture(&Settings::environmentImage, &environmentPicture_, path, SCENE_CHANGED_ENVIRONMENT);
}

IImage* HostScene::GetEnvironmentImageObject() const
{
    // The same ownership as for the background: the caller releases what it gets.
    if (environmentPicture_)
        environmentPicture_->AddRef();
    return environmentPicture_;
}

void HostScene::SetEnvironmentIntensity(float value)
{
    if (Accept(value, 0.0f, 1000.0f))
        SetSetting(&Settings::environmentIntensity, value, SCENE_CHANGED_SETTINGS);
}

void HostScene::SetEnvironmentOffsetH(float value)
{
    // Held at the limits, not wrapped around: 190 becomes 180 and not -170.
    if (Accept(value, -180.0f, 180.0f))
        SetSetting(&Settings::environmentOffsetH, value, SCENE_CHANGED_SETTINGS);
}

void HostScene::SetEnvironmentOffsetV(float value)
{
    if (Accept(value, -90.0f, 90.0f))
        SetSetting(&Settings::environmentOffsetV, value, SCENE_CHANGED_SETTINGS);
}

void HostScene::SetFloorReflectionEnabled(bool value)
{
    SetSetting(&Settings::floorReflectionEnabled, value, SCENE_CHANGED_SETTINGS);
}

void HostScene::SetFloorReflectionLevel(float value)
{
    if (Accept(value, 0.0f, 1.0f))
        SetSetting(&Settings::floorReflectionLevel, value, SCENE_CHANGED_SETTINGS);
}

void HostScene::SetFloorReflectionDecay(float value)
{
    if (Accept(value, 0.0f, 1.0f))
        SetSetting(&Settings::floorReflectionDecay, value, SCENE_CHANGED_SETTINGS);
}

void HostScene::SetFloorReflectionBlur(float value)
{
    if (Accept(value, 0.0f, 1.0f))
        SetSetting(&Settings::floorReflectionBlur, value, SCENE_CHANGED_SETTINGS);
}

QList<QVariantMap> HostScene::GetProperties()
{
    // The second text of each entry is the name of the setting it edits, not a label.
    PropertiesListBuilder builder(QStringLiteral("Environment"));
    builder.AddPercentSlider(QStringLiteral("Ambient light"), QStringLiteral("ambientLevel"), true);
    builder.AddCheckBox(QStringLiteral("Transparent background"), QStringLiteral("transparentBackground"));
    builder.AddPanel(QStringLiteral("Floor"));
    builder.AddCheckBox(QStringLiteral("Show floor"), QStringLiteral("showFloor"));
    builder.AddCheckBox(QStringLiteral("Diffuse floor lighting"), QStringLiteral("diffuseFloorLighting"));
    builder.AddCheckBox(QStringLiteral("Floor reflection"), QStringLiteral("floorReflectionEnabled"));
    builder.AddPercentSlider(QStringLiteral("Reflection level"), QStringLiteral("floorReflectionLevel"),
                             true);
    builder.AddPercentSlider(QStringLiteral("Reflection decay"), QStringLiteral("floorReflectionDecay"),
                             true);
    builder.AddPercentSlider(QStringLiteral("Reflection blur"), QStringLiteral("floorReflectionBlur"), true);
    builder.AddPanel(QStringLiteral("Skylight"));
    builder.AddCheckBox(QStringLiteral("Show skylight"), QStringLiteral("showSkylight"));
    builder.AddPercentSlider(QStringLiteral("Skylight level"), QStringLiteral("skylightLevel"), true);
    builder.AddPanel(QStringLiteral("Environment map"));
    // The limits of these three sliders repeat those in the matching setters; change them
    // together, or the slider offers values that the setter cuts off.
    builder.AddSlider(QStringLiteral("Intensity"), QStringLiteral("environmentIntensity"), 0.0f, 1000.0f, 66,
                      2);
    builder.AddSlider(QStringLiteral("Horizontal offset"), QStringLiteral("environmentOffsetH"), -180.0f,
                      180.0f, 66, 1);
    builder.AddSlider(QStringLiteral("Vertical offset"), QStringLiteral("environmentOffsetV"), -90.0f, 90.0f,
                      66, 1);
    return builder.GetProperties();
}

// ---- persistence

void HostScene::Save(ISaver* saver)
{
    // The keys here are the ones Load() asks for, so a key has to be changed in both places.
    saver->SaveObject(QStringLiteral("root"), root_);
    saver->SaveObject(QStringLiteral("camera"), camera_);
    saver->SaveObject(QStringLiteral("snapshots"), snapshots_);
    saver->SaveValue(QStringLiteral("ambient-level"), settings_.ambientLevel);
    saver->SaveValue(QStringLiteral("show-floor"), settings_.showFloor);
    saver->SaveValue(QStringLiteral("diffuse-floor-lighting"), settings_.diffuseFloorLighting);
    saver->SaveValue(QStringLiteral("transparent-background"), settings_.transparentBackground);
    saver->SaveValue(QStringLiteral("background-color-r"), settings_.backgroundColor.r);
    saver->SaveValue(QStringLiteral("background-color-g"), settings_.backgroundColor.g);
    saver->SaveValue(QStringLiteral("background-color-b"), settings_.backgroundColor.b);
    saver->SaveValue(QStringLiteral("background-color-a"), settings_.backgroundColor.a);
    // Only the saved text is made relative; settings_ keeps the path as it was set.
    saver->SaveValue(QStringLiteral("background-image"),
                     RelativeToFolder(settings_.backgroundImage, saver->Context()));
    saver->SaveValue(QStringLiteral("show-skylight"), settings_.showSkylight);
    saver->SaveValue(QStringLiteral("skylight-level"), settings_.skylightLevel);
    saver->SaveValue(QStringLiteral("environment-image"),
                     RelativeToFolder(settings_.environmentImage, saver->Context()));
    saver->SaveValue(QStringLiteral("environment-intensity"), settings_.environmentIntensity);
    saver->SaveValue(QStringLiteral("environment-offset-h"), settings_.environmentOffsetH);
    saver->SaveValue(QStringLiteral("environment-offset-v"), settings_.environmentOffsetV);
    saver->SaveValue(QStringLiteral("floor-reflection-enabled"), settings_.floorReflectionEnabled);
    saver->SaveValue(QStringLiteral("floor-reflection-level"), settings_.floorReflectionLevel);
    saver->SaveValue(QStringLiteral("floor-reflection-decay"), settings_.floorReflectionDecay);
    saver->SaveValue(QStringLiteral("floor-reflection-blur"), settings_.floorReflectionBlur);
    // A script carried in a project would run when it is opened; only script documents hold one.
    QVariantMap metadata = metadata_;
    // Removed from a copy, so the open scene still has its script.
    metadata.remove(QString::fromLatin1(kScriptToRunKey));
    saver->SaveVariantMap(QStringLiteral("metadata"), metadata);
}

void HostScene::SetRoot(GroupNode* root)
{
    if (root == root_)
        return;
    // The new root may hang somewhere in the old tree; unlinked first, it isn't deleted together
    // with the old root.
    if (root->Parent())
        root->Parent()->RemoveChildDirect(root);
    delete root_;
    root_ = root;
    root_->SetSceneRecursive(this);
}

void HostScene::Load(ILoader* loader)
{
    GroupNode* root = qobject_cast<GroupNode*>(loader->Object(QStringLiteral("root")));
    if (!root)
        throw LoadingException(QStringLiteral("The scene has no root node"));
    // A damaged file may name one node as the root of two scenes; each scene deletes its root.
    if (root->IsSceneRoot() && root->Scene() != this)
        throw LoadingException(QStringLiteral("The scene's root node belongs to another scene"));
    // Runs before the children are linked: as the scene's root, the node can't be adopted as a
    // child if a damaged file lists it as one.
    SetRoot(root);
    root_->AdoptLoadedChildren();
    // SetRoot() passed the scene on while the children were still unlinked, so it is done again
    // for the whole tree.
    root_->SetSceneRecursive(this);

    FreeCamera* camera = qobject_cast<FreeCamera*>(loader->Object(QStringLiteral("camera")));
    // A camera with a parent already belongs to someone else; the scene then keeps the one it has.
    if (camera && camera != camera_ && !camera->parent()) {
        delete camera_;
        camera_ = camera;
        camera_->setParent(this);
    }
    SnapshotManager* snapshots = qobject_cast<SnapshotManager*>(loader->Object(QStringLiteral("snapshots")));
    // The same ownership test as for the camera, and the new manager must also be told its scene.
    if (snapshots && snapshots != snapshots_ && !snapshots->parent()) {
        delete snapshots_;
        snapshots_ = snapshots;
        snapshots_->setParent(this);
        snapshots_->SetScene(this);
    }

    // Written directly, without commands or signals, so loading can't be undone step by step. An
    // absent key leaves the setting as it was.
    settings_.ambientLevel = ReadFloat(loader, "ambient-level", settings_.ambientLevel);
    settings_.showFloor = ReadBool(loader, "show-floor", settings_.showFloor);
    settings_.diffuseFloorLighting =
        ReadBool(loader, "diffuse-floor-lighting", settings_.diffuseFloorLighting);
    settings_.transparentBackground =
        ReadBool(loader, "transparent-background", settings_.transparentBackground);
    settings_.backgroundColor.r = ReadFloat(loader, "background-color-r", settings_.backgroundColor.r);
    settings_.backgroundColor.g = ReadFloat(loader, "background-color-g", settings_.backgroundColor.g);
    settings_.backgroundColor.b = ReadFloat(loader, "background-color-b", settings_.backgroundColor.b);
    settings_.backgroundColor.a = ReadFloat(loader, "background-color-a", settings_.backgroundColor.a);
    settings_.showSkylight = ReadBool(loader, "show-skylight", settings_.showSkylight);
    settings_.skylightLevel = ReadFloat(loader, "skylight-level", settings_.skylightLevel);
    settings_.environmentIntensity =
        ReadFloat(loader, "environment-intensity", settings_.environmentIntensity);
    settings_.environmentOffsetH = ReadFloat(loader, "environment-offset-h", settings_.environmentOffsetH);
    settings_.environmentOffsetV = ReadFloat(loader, "environment-offset-v", settings_.environmentOffsetV);
    settings_.floorReflectionEnabled =
        ReadBool(loader, "floor-reflection-enabled", settings_.floorReflectionEnabled);
    settings_.floorReflectionLevel =
        ReadFloat(loader, "floor-reflection-level", settings_.floorReflectionLevel);
    settings_.floorReflectionDecay =
        ReadFloat(loader, "floor-reflection-decay", settings_.floorReflectionDecay);
    settings_.floorReflectionBlur = ReadFloat(loader, "floor-reflection-blur", settings_.floorReflectionBlur);

    // Pictures named relative to the project are found beside it.
    auto picture = [loader](const char* key) {
        const QString path = loader->Value(QString::fromLatin1(key), QString()).toString();
        // Empty names, Qt resource paths starting with a colon and absolute paths stay as they
        // are, as does everything when the loader gives no folder.
        if (path.isEmpty() || path.startsWith(QLatin1Char(':')) || QDir::isAbsolutePath(path) ||
            loader->Context().isEmpty())
            return path;
        return BuildFullPath(QDir::fromNativeSeparators(loader->Context()), path);
    };
    settings_.backgroundImage = picture("background-image");
    settings_.environmentImage = picture("environment-image");
    // Loaded from the resolved paths; this also releases the pictures the scene had before.
    ReloadPicture(&backgroundPicture_, settings_.backgroundImage);
    ReloadPicture(&environmentPicture_, settings_.environmentImage);

    // The file's entries replace the old ones and aren't merged with them.
    metadata_.clear();
    const QVariantMap metadata = loader->VariantMap(QStringLiteral("metadata"));
    for (auto it = metadata.constBegin(); it != metadata.constEnd(); ++it)
        metadata_.insert(it.key(), it.value());
}

void HostScene::OnLoaded()
{
    // A node's own Load() takes over the scene that its entry refers to; this pass gives every
    // node in the tree this scene.
    root_->SetSceneRecursive(this);
}
