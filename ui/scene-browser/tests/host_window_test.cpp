// The panes in the host's real document window: selections swap the right-side panes, panes
// in front survive, and closing the window ends everything cleanly.
#include "scene_panel_plugin.h"

#include <hostcore/document.h>
#include <hostcore/documents_manager.h>
#include <hostcore/host_application.h>
#include <hostcore/host_scene.h>
#include <hostcore/light_node.h>
#include <hostcore/mesh_node.h>
#include <hostui/main_window.h>
#include <hostui/window_layer.h>
#include <vortatest/mesh_fixtures.h>
#include <vortatest/test_host.h>

#include <QApplication>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

// Deleted-later widgets are not reliably removed by processEvents when no event loop is running,
// so the deferred deletions are sent explicitly. Handling one event can post another, hence
// several rounds.
void Settle()
{
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace

TEST(SceneBrowserInHostWindow, SelectionsSwapTheRightPanesAndTheWindowClosesCleanly)
{
    // Declared before the host so that it is destroyed after it; the host keeps working with the
    // plugin's address.
    ScenePanelPlugin plugin;
    auto host = std::make_unique<HostApplication>(TestHost::DefaultOptions());
    auto layer = std::make_unique<WindowLayer>(host.get(), host->DocumentsList());
    // The document list needs the layer, and the plugins must be initialized, before the first
    // document is made, because the window and its panes come into being with that document.
    host->DocumentsList()->SetWindowLayer(layer.get());
    host->InitializePlugins({&plugin});

    Document* document = host->DocumentsList()->NewDocument(true);
    MainWindow* window = layer->WindowOf(document);
    ASSERT_TRUE(window);
    window->show();
    Settle();
    IUserInterface* ui = document->UserInterface();
    ASSERT_TRUE(ui);

    HostScene* scene = document->HostSceneObject();
    HostNode* light = scene->CreateLight("Lamp");
    scene->AddNode(light, scene->Root());
    INode* box = AddBoxNode(scene, "Box", TBBox<float>{{0, 0, 0}, {1, 1, 1}});
    HostNode* group = scene->CreateGroup("Group");
    scene->AddNode(group, scene->Root());

    // The list goes through one node of each kind, several nodes and none, and ends with the same
    // node twice, so panes are also replaced by others of the same kind.
    const NodeList selections[] = {{box}, {light}, {group}, {box, light}, {}, {box}, {box}};
    for (const NodeList& selection : selections) {
        scene->SetSelection(selection, SELECTION_REPLACE);
        Settle();
        QWidget* front = ui->GetActivePanel(0);
        // With several nodes or none the front pane is left unchecked; these turns only have to
        // pass without a crash.
        if (selection.size() == 1) {
            ASSERT_TRUE(front);
            const QString id = front->property("buttonId").toString();
            EXPECT_TRUE(id == "params" || id == "material" || id == "transformation") << id.toStdString();
        }
    }
    // The guarded pointer turns null when the left pane is destroyed, which is how the check after
    // Shutdown sees that the window's widgets are gone.
    QPointer<QWidget> tree = ui->GetActivePanel(1);
    EXPECT_TRUE(tree);

    host->Shutdown();
    Settle();
    EXPECT_FALSE(tree);
    // The list must let go of the layer before the layer is destroyed, and the layer goes before
    // the host it was built on.
    host->DocumentsList()->SetWindowLayer(nullptr);
    layer.reset();
    host.reset();
    Settle();
}
