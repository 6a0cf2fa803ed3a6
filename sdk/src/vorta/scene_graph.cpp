/*
 * Walks the scene tree: up the parents to build world matrices, and down the children to grow
 * bounding boxes and to collect or order nodes. Matrices combine local first and parent second, so
 * a child's world matrix is its own matrix times its parent's.
 */
#include <vorta/Functions.h>
#include <vorta/Mesh.h>
#include <vorta/Scene.h>

#include <QSet>
#include <algorithm>

// A null node gives the identity, which lets callers pass the parent of a root.
void GetNodeGlobalMatrix(Matrix& out, const INode* node)
{
    Matrix::Identity(out);
    // world = local x parent world, up to the root.
    for (const INode* n = node; n; n = n->GetParent())
        Matrix::Multiply(out, out, n->GetMatrix());
}

// Grows the box without resetting it; frame is the world matrix of the node's parent.
void UpdateBBoxRecursive(TBBox<float>& box, const INode* node, const Matrix& frame)
{
    if (!node)
        return;
    Matrix world;
    Matrix::Multiply(world, node->GetMatrix(), frame);
    if (IMeshNode* meshNode = qobject_cast<IMeshNode*>(static_cast<const QObject*>(node))) {
        for (const IMesh* mesh : meshNode->GetMeshes()) {
            if (!mesh)
                continue;
            // Transforming the vertices themselves gives a tighter box than transforming the
            // corners of a mesh's box.
            for (const Vertex& vertex : mesh->GetVertices()) {
                TVec3<float> p = vertex.pos;
                box.Grow(Matrix::TransformPoint(p, world));
            }
        }
    }
    for (const INode* child : node->GetChildren())
        UpdateBBoxRecursive(box, child, world);
}

// The world box of the whole subtree; it stays empty for a null node or one without vertices.
TBBox<float> ComputeNodeBBox(const INode* node)
{
    TBBox<float> box = TBBox<float>::Empty();
    if (!node)
        return box;
    Matrix parent;
    GetNodeGlobalMatrix(parent, node->GetParent());
    UpdateBBoxRecursive(box, node, parent);
    return box;
}

// Returns -1 for null and for a node without a parent.
int GetNodePos(const INode* node)
{
    if (!node || !node->GetParent())
        return -1;
    const NodeList siblings = node->GetParent()->GetChildren();
    const auto it = std::find(siblings.begin(), siblings.end(), node);
    return it == siblings.end() ? -1 : int(it - siblings.begin());
}

NodeList MakeListOfNodes(INode* node)
{
    NodeList list;
    if (node)
        list.push_back(node);
    return list;
}

namespace {

// A node already seen brought its subtree along, so the walk can stop there.
void CollectPreOrder(INode* node, QSet<const INode*>& seen, NodeList& out)
{
    if (!node || seen.contains(node))
        return;
    seen.insert(node);
    out.push_back(node);
    for (INode* child : node->GetChildren())
        CollectPreOrder(child, seen, out);
}

// Goes on below nodes that are not wanted, since wanted ones may lie deeper.
void SortPreOrder(INode* node, const QSet<const INode*>& wanted, NodeList& out)
{
    if (!node)
        return;
    if (wanted.contains(node))
        out.push_back(node);
    for (INode* child : node->GetChildren())
        SortPreOrder(child, wanted, out);
}

} // namespace

// The given nodes are part of the result. Listing a node and its descendant together still yields
// each once.
NodeList CollectAllChildren(const NodeList& nodes)
{
    NodeList result;
    QSet<const INode*> seen;
    for (INode* node : nodes)
        CollectPreOrder(node, seen, result);
    return result;
}

// Nodes outside the root's tree drop out and duplicates merge. Reversed, descendants come before
// their ancestors.
NodeList SortAccordingToTheSceneTree(const NodeList& nodes, INode* root, bool reverse)
{
    QSet<const INode*> wanted;
    for (INode* node : nodes)
        wanted.insert(node);
    NodeList result;
    SortPreOrder(root, wanted, result);
    if (reverse)
        std::reverse(result.begin(), result.end());
    return result;
}
