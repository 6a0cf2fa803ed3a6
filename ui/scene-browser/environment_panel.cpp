/*
 * Fills a pane with the scene's property list and has the list read its values again whenever the
 * scene reports a change.
 */
#include "environment_panel.h"

#include "plugin_context.h"

#include <vortaui/PropertiesList.h>

#include <QVBoxLayout>

EnvironmentPanel::EnvironmentPanel(IDocumentContext* document)
    : listHelper(SceneBrowserContext(), document), propertyList(nullptr), scene(document->Scene())
{
    setProperty("buttonId", "environment");
    propertyList = new PropertyListWidget(scene, &listHelper, this);
    setWindowTitle(propertyList->windowTitle());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(propertyList);
    // Connected once the list exists, because onSceneChanged uses propertyList without a null
    // test.
    connect(scene, &IScene::sceneChanged, this, &EnvironmentPanel::onSceneChanged);
}

void EnvironmentPanel::onSceneChanged(eSceneChangedFlags)
{
    // Every change re-reads: the flags do not say which of the listed values moved.
    propertyList->UpdateValues(scene);
}
