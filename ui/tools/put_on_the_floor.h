// Put On The Floor: moves the selection down (or up) so that its lowest point rests on z = 0.
#pragma once

#include <vorta/Common.h>
#include <vorta/Tools.h>

class INode;

namespace stagehand {

class PutOnTheFloor : public ITool
{
public:
    QString GetName() const override;
    QKeySequence GetShortcut() const override;
    int GetOrder() const override;
    bool IsEnabled(const IDocumentContext* document) const override;
    void Execute(IDocumentContext* document) override;
    void Register(IDocumentContext* document) override;
};

// True when the document's selection holds at least one node.
bool HasSelection(const IDocumentContext* document);
// Whether an ancestor of the node is among the nodes.
bool HasSelectedAncestor(const INode* node, const NodeList& nodes);
// Drops, keeping the order, every node that lies below another of the nodes: it moves with it.
void DropNestedNodes(NodeList& nodes);

} // namespace stagehand
