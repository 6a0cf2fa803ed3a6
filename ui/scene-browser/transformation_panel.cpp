#include "transformation_panel.h"

#include "plugin_context.h"
#include "transformation.h"

#include <vortaui/PropertiesList.h>

#include <QVBoxLayout>

TransformationPanel::TransformationPanel(IScene* scene, INode* node, IDocumentContext* document)
    : scene(scene), node(node), listHelper(SceneBrowserContext(), document)
{
    setProperty("buttonId", "transformation");
    setWindowTitle("Transformation");
}

TransformationPanel::~TransformationPanel()
{
    // The list follows its object's destruction; it goes first, while the pane is whole.
    delete propertyList;
}

void TransformationPanel::showEvent(QShowEvent* event)
{
    // Built on the first show only: a pane that stays behind another costs no list.
    if (!propertyList) {
        transformation = new Transformation(node, this);
        propertyList = new PropertyListWidget(transformation, &listHelper, this);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(propertyList);
        connect(scene, &IScene::nodeChanged, this, &TransformationPanel::onNodeChanged);
        propertyList->UpdateValues(transformation);
    }
    QFrame::showEvent(event);
}

void TransformationPanel::onNodeChanged(const INode* changed, eNodeChangedFlags flags)
{
    if (changed == node && (flags & NODE_CHANGED_TRANSFORM))
        propertyList->UpdateValues(transformation);
}
