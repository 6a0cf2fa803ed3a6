/*
 * Builds a property list for the node's generator when the pane is first shown, then refreshes its
 * values whenever the scene reports a mesh change of that node. The generator is fetched once, at
 * that first show, and is null for a node that is no mesh.
 */
#include "mesh_panel.h"

#include "plugin_context.h"

#include <vorta/Generators.h>
#include <vortaui/PropertiesList.h>

#include <QVBoxLayout>

MeshPanel::MeshPanel(INode* node, IDocumentContext* document)
    : node(node), listHelper(SceneBrowserContext(), document)
{
    setProperty("buttonId", "params");
    setWindowTitle("Shape Parameters");
}

void MeshPanel::showEvent(QShowEvent* event)
{
    if (!propertyList) {
        IMeshNode* mesh = qobject_cast<IMeshNode*>(node);
        IGenerator* source = mesh ? mesh->GetGenerator() : nullptr;
        generator = source;
        propertyList = new PropertyListWidget(generator, &listHelper, this);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(propertyList);
        // Connected only after the list exists, because the slot uses it without a check.
        connect(node->GetScene(), &IScene::nodeChanged, this, &MeshPanel::onNodeChanged);
        propertyList->UpdateValues(generator);
    }
    QFrame::showEvent(event);
}

void MeshPanel::onNodeChanged(const INode* changed, eNodeChangedFlags flags)
{
    if (changed == node && (flags & NODE_CHANGED_MESHES))
        propertyList->UpdateValues(generator);
}
