/*
 * Builds the scene-browsing panes once for each document that has a window; the application
 * context is stored before that, in Initialize. The menu is created first because the display
 * listener and the tree both take it.
 */
#include "scene_panel_plugin.h"

#include "environment_panel.h"
#include "plugin_context.h"
#include "right_panels_manager.h"
#include "scene_context_menu.h"
#include "scene_display_event_listener.h"
#include "scene_tree.h"
#include "snapshots_panel.h"

#include <vorta/UserInterface.h>

void ScenePanelPlugin::Initialize(IApplicationContext* context)
{
    SetSceneBrowserContext(context);
}

void ScenePanelPlugin::InitializeDocument(IDocumentContext* document)
{
    IUserInterface* ui = document->UserInterface();
    // Documents opened without a window (rendering jobs, scripts) get no panes.
    if (!ui)
        return;

    auto* menu = new SceneContextMenu(document);
    auto* listener = new SceneDisplayEventListener(ui, menu);

    auto* tree = new SceneTree(document, menu);
    ui->AddPanel(tree, 1, 0, false);
    // The tree becomes the Qt parent of the menu, the listener and, below, the manager, so they
    // are deleted together with it.
    menu->setParent(tree);
    listener->setParent(tree);

    ui->AddPanel(new EnvironmentPanel(document), 1, 40, true);
    ui->AddPanel(new SnapshotsPanel(document, ui), 1, 30, false);

    auto* manager = new RightPanelsManager(document, ui);
    manager->setParent(tree);
}
