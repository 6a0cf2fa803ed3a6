/*
 * Stores the application context for the other classes of the plug-in and attaches a listener to
 * each document that has a scene.
 */
#include "render_ui_plugin.h"

#include "listener.h"
#include "render_steps_context.h"

#include <vorta/Render.h>
#include <vorta/Scene.h>
#include <vorta/UserInterface.h>

namespace {

int exitCodeType = 0;

} // namespace

RenderUIPlugin::RenderUIPlugin()
{
    // Renderers may report done() from another thread; the queued call needs the type.
    if (!exitCodeType)
        exitCodeType = qRegisterMetaType<eRenderExitCode>("eRenderExitCode");
}

int RenderUIPlugin::ExitCodeType()
{
    return exitCodeType;
}

void RenderUIPlugin::Initialize(IApplicationContext* context)
{
    SetRenderStepsContext(context);
}

void RenderUIPlugin::InitializeDocument(IDocumentContext* document)
{
    if (!document || !document->Scene())
        return;
    auto* listener = new Listener(document);
    // The scene owns the listener and deletes it with itself; nothing else here keeps a pointer.
    listener->setParent(document->Scene());
}
