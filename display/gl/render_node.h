// The render-node tree that mirrors the scene graph node for node: groups, mesh nodes with
// the GPU copies of their parts, and lights. Each node caches its world matrix and each mesh
// node its world box, so culling, sorting and drawing never walk the host's graph.
#pragma once

#include "pass_context.h"

#include <foundation/BBox.h>
#include <foundation/Frustum.h>
#include <foundation/Matrix.h>

#include <QtGlobal>
#include <vector>

class INode;
class IMeshNode;

namespace vistagl {

class SceneRenderer;
class RenderMesh;
class MeshNode;
class LightNode;

class RenderNode
{
public:
    // world is computed from the parent at once.
    RenderNode(INode* node, RenderNode* parent, SceneRenderer* renderer);
    // Deletes the children, and so the whole subtree.
    virtual ~RenderNode();
    RenderNode(const RenderNode&) = delete;
    RenderNode& operator=(const RenderNode&) = delete;

    // Bit 2 (transform changed) updates the world matrices of the subtree.
    virtual void OnChanged(quint32 flags);
    virtual void UpdateTransform();
    virtual void Reserved() {}

    // A render node for the scene node by its type (group, mesh, light), null for any other;
    // with recursive, its children too. Owned by the caller or by the parent it is added to.
    static RenderNode* Create(INode* node, RenderNode* parent, SceneRenderer* renderer, bool recursive);
    // This node or the first match depth-first.
    RenderNode* Find(const INode* node);
    void AddChild(RenderNode* child);
    void RemoveChild(RenderNode* child);
    // Moves the node under the render node of its scene node's current parent.
    void Reparent();

    INode* Node() const { return node_; }
    RenderNode* Parent() const { return parent_; }
    SceneRenderer* Renderer() const { return renderer_; }
    const Matrix& World() const { return world_; }
    const std::vector<RenderNode*>& Children() const { return children_; }

    bool selected = false;

protected:
    void ComputeWorld();

    INode* node_;
    RenderNode* parent_;
    SceneRenderer* renderer_;
    Matrix world_;
    std::vector<RenderNode*> children_;
};

class MeshNode : public RenderNode
{
public:
    MeshNode(INode* node, RenderNode* parent, SceneRenderer* renderer);
    ~MeshNode() override;

    // Bit 1 (meshes changed) rebuilds the parts, keeping their textures alive meanwhile.
    void OnChanged(quint32 flags) override;
    void UpdateTransform() override;

    // Draws every part for one pass; a light pass draws nothing beyond the light's reach.
    void Render(const PassContext& context);
    // Draws every part's positions and normals with the fixed-function pipeline.
    void RenderPlain(const Matrix& view);

    IMeshNode* GetMeshNode() const { return meshNode_; }
    const std::vector<RenderMesh*>& Meshes() const { return meshes_; }
    const TBBox<float>& Bounds() const { return bounds_; }
    bool SortPerPart() const { return sortPerPart_; }

private:
    void BuildParts();
    void DeleteParts();
    void ComputeBounds();

    IMeshNode* meshNode_ = nullptr;
    std::vector<RenderMesh*> meshes_;
    TBBox<float> bounds_;
    bool sortPerPart_ = true;
};

// The box in world space around a box of the node's frame.
TBBox<float> WorldBox(const TBBox<float>& local, const Matrix& world);
// Squared distance from the point to the box, 0 inside it.
float SquaredDistanceToBox(const TVec3<float>& point, const TBBox<float>& box);

// Depth-first, in tree order: visible mesh nodes whose box touches the frustum.
void CollectVisibleMeshNodes(RenderNode* root, std::vector<MeshNode*>& list, const Frustum& frustum);
// Depth-first, in tree order: visible lights whose reach r satisfies r^2 > d^2 to the box.
void CollectLightsReachingBox(RenderNode* root, std::vector<LightNode*>& list, const TBBox<float>& box);

} // namespace vistagl
