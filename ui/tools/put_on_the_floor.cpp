/*
 * Shifts the selected nodes together in world z until the lowest point of their common bounding
 * box is at 0. Execute measures the whole selection first, then moves the nodes that have no
 * selected ancestor, all inside one modification of the scene. The free functions also serve the
 * stacking and the repeating tool.
 */
#include "put_on_the_floor.h"

#include <vorta/Functions.h>
#include <vorta/Scene.h>
#include <vorta/UserInterface.h>

#include <foundation/BBox.h>
#include <foundation/Matrix.h>

#include <algorithm>

namespace stagehand {

bool HasSelectedAncestor(const INode* node, const NodeList& nodes)
{
    for (const INode* parent = node->GetParent(); parent; parent = parent->GetParent()) {
        if (std::find(nodes.begin(), nodes.end(), parent) != nodes.end())
            return true;
    }
    return false;
}

void DropNestedNodes(NodeList& nodes)
{
    // The search needs an untouched copy, because remove_if shifts elements in nodes while the
    // predicate is still running.
    const NodeList all = nodes;
    nodes.erase(std::remove_if(nodes.begin(), nodes.end(),
                               [&](const INode* node) { return HasSelectedAncestor(node, all); }),
                nodes.end());
}

bool HasSelection(const IDocumentContext* document)
{
    const IScene* scene = document ? document->Scene() : nullptr;
    return scene && !scene->GetSelection().empty();
}

QString PutOnTheFloor::GetName() const
{
    return QStringLiteral("Put On The Floor");
}

QKeySequence PutOnTheFloor::GetShortcut() const
{
    return QKeySequence(Qt::Key_F);
}

int PutOnTheFloor::GetOrder() const
{
    return 2;
}

bool PutOnTheFloor::IsEnabled(const IDocumentContext* document) const
{
    return HasSelection(document);
}

void PutOnTheFloor::Execute(IDocumentContext* document)
{
    IScene* scene = document->Scene();
    const NodeList selection = scene->GetSelection();
    if (selection.empty())
        return;

    TBBox<float> box = TBBox<float>::Empty();
    for (INode* node : selection)
        box.Grow(ComputeNodeBBox(node));
    // An invalid box has no usable lowest point, so leave before a modification is opened.
    if (!box.IsValid())
        return;
    const float zmin = box.min.z;

    scene->BeginModification();
    for (INode* node : selection) {
        ITransformations* transform = qobject_cast<ITransformations*>(node);
        // A node below another selected node moves with it already.
        if (!transform || HasSelectedAncestor(node, selection))
            continue;
        Matrix world;
        GetNodeGlobalMatrix(world, node);
        // A lowest point at -3 lifts a node at world z 0 to 3. The new world matrix is then
        // brought back into the parent's space to get the translation to set.
        world.m[14] -= zmin;
        Matrix parentWorld, parentInverse;
        GetNodeGlobalMatrix(parentWorld, node->GetParent());
        Matrix::Identity(parentInverse);
        Matrix::Inverse(parentInverse, parentWorld);
        Matrix local;
        Matrix::Multiply(local, world, parentInverse);
        transform->SetTranslation(TVec3<float>{local.m[12], local.m[13], local.m[14]}, true);
    }
    scene->EndModification();
}

void PutOnTheFloor::Register(IDocumentContext*) {}

} // namespace stagehand
