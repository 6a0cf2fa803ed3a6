/*
 * Shows the property list of one light node, building it when the pane is first shown and then
 * refreshing it as that node's light changes.
 */
#include "light_panel.h"

#include "plugin_context.h"

#include <vortaui/PropertiesList.h>

#include <QVBoxLayout>

LightPanel::LightPanel(INode* node, IDocumentContext* document)
    : node(node), listHelper(SceneBrowserContext(), document)
{
    setProperty("buttonId", "params");
    setWindowTitle("Light Properties");
}

void LightPanel::showEvent(QShowEvent* event)
{
    // Runs once. The connection is made in here too, so onNodeChanged cannot run before
    // propertyList is set.
    if (!propertyList) {
        propertyList = new PropertyListWidget(node, &listHelper, this);
        setWindowTitle(propertyList->windowTitle());
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(propertyList);
        connect(node->GetScene(), &IScene::nodeChanged, this, &LightPanel::onNodeChanged);
        propertyList->UpdateValues(node);
    }
    QWidget::showEvent(event);
}

void LightPanel::onNodeChanged(const INode* changed, eNodeChangedFlags flags)
{
    // The signal covers the whole scene, so changes to other nodes are dropped.
    if (changed == node && (flags & NODE_CHANGED_LIGHT))
        propertyList->UpdateValues(node);
}
