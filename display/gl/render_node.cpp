/*
 * Builds a tree of render nodes from the host's nodes, keeps world matrices and boxes up to date,
 * and draws the mesh nodes. Create makes the nodes from the top down, so a parent's world matrix
 * is ready when a child multiplies by it. Change flags enter through OnChanged: a transform runs
 * down the subtree, while changed meshes replace the parts of one node. The collectors walk the
 * finished tree and use the cached boxes to pick meshes for the frustum and lights for a box.
 */
#include "render_node.h"

#include "light_node.h"
#include "material_program.h"
#include "render_mesh.h"
#include "scene_renderer.h"
#include "textures.h"

#include <vorta/Generators.h>
#include <vorta/Mesh.h>
#include <vorta/Scene.h>

#include <algorithm>
#include <cmath>

namespace vistagl {

// ---- helpers

TBBox<float> WorldBox(const TBBox<float>& local, const Matrix& world)
{
    TBBox<float> box = TBBox<float>::Empty();
    if (!local.IsValid()) {
        return box;
    }
    TVec3<float> c = (local.min + local.max) * 0.5f;
    // The half size must be taken before the centre is transformed in place on the next line.
    const TVec3<float> h = local.max - c;
    Matrix::TransformPoint(c, world);
    const float* m = world.m;
    // Absolute values give the extent of the turned box without transforming its eight corners. A
    // half size of (1, 2, 3) turned 90 degrees about z becomes (2, 1, 3). The result encloses the
    // turned box but can be larger than the geometry inside.
    const TVec3<float> e{std::fabs(m[0] * h.x) + std::fabs(m[4] * h.y) + std::fabs(m[8] * h.z),
                         std::fabs(m[1] * h.x) + std::fabs(m[5] * h.y) + std::fabs(m[9] * h.z),
                         std::fabs(m[2] * h.x) + std::fabs(m[6] * h.y) + std::fabs(m[10] * h.z)};
    box.Grow(c - e);
    box.Grow(c + e);
    return box;
}

float SquaredDistanceToBox(const TVec3<float>& p, const TBBox<float>& box)
{
    // An axis adds nothing while the coordinate lies between the box's limits. For the box from 0
    // to 1 on each axis, the point (3, -1, 0.5) gives 4 + 1 + 0 = 5. Staying with squares saves
    // the root.
    auto axis = [](float v, float lo, float hi) {
        const float d = v < lo ? lo - v : (v > hi ? v - hi : 0.0f);
        return d * d;
    };
    return axis(p.x, box.min.x, box.max.x) + axis(p.y, box.min.y, box.max.y) +
           axis(p.z, box.min.z, box.max.z);
}

void CollectVisibleMeshNodes(RenderNode* root, std::vector<MeshNode*>& list, const Frustum& frustum)
{
    if (!root) {
        return;
    }
    if (auto* mesh = dynamic_cast<MeshNode*>(root)) {
        if (mesh->Node()->IsVisible() && mesh->Bounds().IsValid() &&
            Frustum::IntersectsBox(frustum, mesh->Bounds())) {
            list.push_back(mesh);
        }
    }
    // Children are visited even when the node itself was rejected, because its bounds cover its
    // own meshes and not those below it.
    for (RenderNode* child : root->Children()) {
        CollectVisibleMeshNodes(child, list, frustum);
    }
}

void CollectLightsReachingBox(RenderNode* root, std::vector<LightNode*>& list, const TBBox<float>& box)
{
    if (!root) {
        return;
    }
    if (auto* light = dynamic_cast<LightNode*>(root)) {
        if (light->Light() && light->Node()->IsVisible()) {
            const float r = light->Light()->GetAttenuationEnd();
            // A strict comparison: with a reach of 5, a squared distance of 25 is already out, and
            // a reach of 0 finds nothing even inside the box.
            if (r * r > SquaredDistanceToBox(light->Position(), box)) {
                list.push_back(light);
            }
        }
    }
    for (RenderNode* child : root->Children()) {
        CollectLightsReachingBox(child, list, box);
    }
}

// ---- render node

RenderNode::RenderNode(INode* node, RenderNode* parent, SceneRenderer* renderer)
    : node_(node), parent_(parent), renderer_(renderer)
{
    ComputeWorld();
}

// The node does not take itself out of its parent's list, so deleting a single node requires
// RemoveChild first; otherwise the parent would delete it again.
RenderNode::~RenderNode()
{
    for (RenderNode* child : children_) {
        delete child;
    }
}

void RenderNode::ComputeWorld()
{
    if (parent_) {
        Matrix::Multiply(world_, node_->GetMatrix(), parent_->World());
    } else {
        world_ = node_->GetMatrix();
    }
}

void RenderNode::OnChanged(quint32 flags)
{
    if (flags & NODE_CHANGED_TRANSFORM) {
        UpdateTransform();
    }
}

// Own matrix first, since the children multiply by it. The call is virtual, so mesh nodes further
// down also refresh their boxes.
void RenderNode::UpdateTransform()
{
    ComputeWorld();
    for (RenderNode* child : children_) {
        child->UpdateTransform();
    }
}

// The top node knows its parent but is not entered in the parent's list; that is left to the
// caller. An unsupported type returns before its children are looked at, so the whole branch below
// it is left out.
RenderNode* RenderNode::Create(INode* node, RenderNode* parent, SceneRenderer* renderer, bool recursive)
{
    if (!node) {
        return nullptr;
    }
    RenderNode* created = nullptr;
    switch (node->GetType()) {
    case NODE_TYPE_GROUP:
        created = new RenderNode(node, parent, renderer);
        break;
    case NODE_TYPE_MESH:
        created = new MeshNode(node, parent, renderer);
        break;
    case NODE_TYPE_LIGHT:
        created = new LightNode(node, parent, renderer);
        break;
    default:
        return nullptr;
    }
    if (recursive) {
        for (INode* child : node->GetChildren()) {
            if (RenderNode* made = Create(child, created, renderer, true)) {
                created->AddChild(made);
            }
        }
    }
    return created;
}

RenderNode* RenderNode::Find(const INode* node)
{
    if (node_ == node) {
        return this;
    }
    for (RenderNode* child : children_) {
        if (RenderNode* found = child->Find(node)) {
            return found;
        }
    }
    return nullptr;
}

void RenderNode::AddChild(RenderNode* child)
{
    children_.push_back(child);
}

// Unlinks without deleting, and ownership passes to the caller. A node that is not in the list
// changes nothing.
void RenderNode::RemoveChild(RenderNode* child)
{
    auto found = std::find(children_.begin(), children_.end(), child);
    if (found != children_.end()) {
        children_.erase(found);
    }
}

void RenderNode::Reparent()
{
    RenderNode* root = renderer_ ? renderer_->Root() : nullptr;
    RenderNode* target = root ? root->Find(node_->GetParent()) : nullptr;
    // A node cannot go below itself; the host refuses such moves anyway.
    if (!target || target == parent_ || Find(target->Node()) == target) {
        return;
    }
    if (parent_) {
        parent_->RemoveChild(this);
    }
    parent_ = target;
    target->AddChild(this);
}

// ---- mesh node

MeshNode::MeshNode(INode* node, RenderNode* parent, SceneRenderer* renderer)
    : RenderNode(node, parent, renderer)
{
    meshNode_ = qobject_cast<IMeshNode*>(node);
    IGenerator* generator = meshNode_ ? meshNode_->GetGenerator() : nullptr;
    sortPerPart_ = !generator || generator->MaterialOrder().isEmpty();
    // Parts and bounds follow the base constructor, which has already computed the world matrix
    // that ComputeBounds needs.
    BuildParts();
    ComputeBounds();
}

MeshNode::~MeshNode()
{
    DeleteParts();
}

void MeshNode::BuildParts()
{
    if (!meshNode_) {
        return;
    }
    for (IMesh* mesh : meshNode_->GetMeshes()) {
        // Skipped meshes leave no gap, so an index into meshes_ need not match the host's list.
        if (!mesh || mesh->GetVertices().empty() || mesh->GetIndices().size() < 3) {
            continue;
        }
        meshes_.push_back(new RenderMesh(mesh, this));
    }
}

void MeshNode::DeleteParts()
{
    for (RenderMesh* part : meshes_) {
        delete part;
    }
    meshes_.clear();
}

void MeshNode::ComputeBounds()
{
    bounds_ = TBBox<float>::Empty();
    if (!meshNode_) {
        return;
    }
    // Works from the host's meshes, not the GPU parts, and so does not depend on whether the parts
    // are currently built.
    for (IMesh* mesh : meshNode_->GetMeshes()) {
        if (!mesh) {
            continue;
        }
        const TBBox<float> box = mesh->GetBBox();
        if (box.IsValid()) {
            bounds_.Grow(WorldBox(box, world_));
        }
    }
}

void MeshNode::OnChanged(quint32 flags)
{
    RenderNode::OnChanged(flags);
    if (!(flags & NODE_CHANGED_MESHES)) {
        return;
    }
    // Holding the textures across the rebuild lets the new parts find them in the cache.
    std::vector<RenderTexture*> held;
    for (RenderMesh* part : meshes_) {
        part->CollectTextures(held);
    }
    // One reference per list entry, matched by one release below, so a texture listed twice stays
    // balanced.
    for (RenderTexture* texture : held) {
        texture->AddReference();
    }
    ComputeBounds();
    DeleteParts();
    BuildParts();
    for (RenderTexture* texture : held) {
        texture->Release();
    }
}

void MeshNode::UpdateTransform()
{
    RenderNode::UpdateTransform();
    ComputeBounds();
}

void MeshNode::Render(const PassContext& context)
{
    if (context.light && context.light->Light()) {
        const float r = context.light->Light()->GetAttenuationEnd();
        // Skips the node when the light falls short: with a reach of 10, a squared distance of 121
        // is skipped and 100 is still drawn. A pass without a light goes straight to the parts.
        if (SquaredDistanceToBox(context.light->Position(), bounds_) > r * r) {
            return;
        }
    }
    for (RenderMesh* part : meshes_) {
        DrawMaterialMesh(renderer_->Programs(), context, *part);
    }
    // Unbound because later vertex pointers would otherwise be read as offsets into the last
    // part's buffers.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

// Sets just the model-view matrix; the projection must already be loaded by the caller. The matrix
// mode stays on GL_MODELVIEW afterwards.
void MeshNode::RenderPlain(const Matrix& view)
{
    Matrix modelView;
    Matrix::Multiply(modelView, world_, view);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(modelView.m);
    for (RenderMesh* part : meshes_) {
        part->DrawPlain();
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

} // namespace vistagl
