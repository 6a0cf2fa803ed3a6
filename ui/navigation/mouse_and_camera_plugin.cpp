/*
 * Attaches mouse navigation to documents that have a window. Initialize keeps the application
 * context and creates one space bar watcher for the plugin; InitializeDocument then creates the
 * three mouse handlers and the camera panel. Initialize has to run first, or the camera handler
 * gets no settings.
 */
#include "mouse_and_camera_plugin.h"

#include "camera_settings.h"
#include "handler_camera.h"
#include "handler_depth_of_field.h"
#include "handler_gizmo.h"
#include "space_key_state.h"

#include <vorta/IApplicationContext.h>
#include <vorta/Scene.h>
#include <vorta/UserInterface.h>

namespace {

IApplicationContext* applicationContext = nullptr;

} // namespace

MouseAndCameraPlugin::MouseAndCameraPlugin() = default;

MouseAndCameraPlugin::~MouseAndCameraPlugin() = default;

IApplicationContext* MouseAndCameraPlugin::Context()
{
    return applicationContext;
}

void MouseAndCameraPlugin::Initialize(IApplicationContext* context)
{
    applicationContext = context;
    // Made here, once the application whose key events it watches exists.
    if (!spaceKey_)
        spaceKey_ = new SpaceKeyState(this);
}

void MouseAndCameraPlugin::InitializeDocument(IDocumentContext* document)
{
    IUserInterface* ui = document->UserInterface();
    // A document without a window has no view to navigate.
    if (!ui)
        return;
    // Each handler becomes a child of the scene, so Qt deletes it along with the scene, and its
    // destructor detaches it from the display events.
    IScene* scene = document->Scene();

    (new HandlerGizmo(scene, ui))->setParent(scene);
    (new HandlerCamera(scene, ui, applicationContext ? applicationContext->Settings() : nullptr))
        ->setParent(scene);
    (new HandlerDepthOfField(scene, ui))->setParent(scene);
    ui->AddPanel(new CameraSettings(document, applicationContext), 1, 50, true);
}
