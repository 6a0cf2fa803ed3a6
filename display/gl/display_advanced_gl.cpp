/*
 * Registers the plug-in's view, settings page and still renderer with the host once a hardware
 * check has passed. On a failed check Initialize returns early, nothing is registered and both
 * flags keep their false defaults.
 */
#include "display_advanced_gl.h"

#include "advanced_gl_render.h"
#include "advanced_gl_widget.h"
#include "hardware_check.h"
#include "plugin_context.h"
#include "props_page.h"

#include <foundation/CreatableType.h>
#include <vorta/Display.h>
#include <vorta/IApplicationContext.h>
#include <vorta/Render.h>
#include <vorta/UserInterface.h>

void DisplayAdvancedGL::Initialize(IApplicationContext* context)
{
    // The context goes in before AppLogger is asked for, since that call takes no argument of its
    // own.
    vistagl::SetApplicationContext(context);
    const vistagl::HardwareCheckResult check = vistagl::CheckHardware(vistagl::AppLogger());
    if (!check.supported) {
        return;
    }
    supported_ = true;
    intelGraphics_ = check.intelGraphics;
    Register(context, intelGraphics_);
}

void DisplayAdvancedGL::Register(IApplicationContext* context, bool intelGraphics)
{
    // The lists below receive only class names, so the types behind those names are registered
    // first.
    RegisterCreatableType<AdvancedGLWidget>();
    RegisterCreatableType<PropsPage>();
    RegisterCreatableType<AdvancedGlRender>();
    context->DisplayDrivers()->RegisterDisplayDriver(AdvancedGLWidget::staticClassName(),
                                                     QStringLiteral("Advanced GL"),
                                                     intelGraphics ? kIntelOrder : kOrder);
    context->PropertiesPages()->RegisterPage(PropsPage::staticClassName());
    context->Renderers()->RegisterRenderer(AdvancedGlRender::staticClassName(),
                                           QStringLiteral("OpenGL Advanced"), RENDERER_KIND_OPENGL);
}

void DisplayAdvancedGL::InitializeDocument(IDocumentContext*) {}
