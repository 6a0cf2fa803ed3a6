/*
 * Offers the live view, the renderer and the preferences page to the host. The constructor
 * registers their types as creatable and asks for the shared device, which the destructor
 * releases; Initialize then enters each type in the matching host registry under its static class
 * name.
 */
#include "raytracer2_plugin.h"

#include "embree_device.h"
#include "plugin_context.h"
#include "props_page.h"
#include "raytracer_gl_widget.h"
#include "raytracing_renderer.h"

#include <foundation/CreatableType.h>
#include <vorta/Display.h>
#include <vorta/IApplicationContext.h>
#include <vorta/Render.h>
#include <vorta/UserInterface.h>

namespace rayfleet {

Raytracer2::Raytracer2()
{
    RegisterCreatableType<RaytracerGLWidget>();
    RegisterCreatableType<RaytracingRenderer>();
    RegisterCreatableType<PropsPage>();
    SharedDevice();
}

Raytracer2::~Raytracer2()
{
    ReleaseSharedDevice();
}

IApplicationContext* Raytracer2::Context()
{
    return PluginContext();
}

void Raytracer2::Initialize(IApplicationContext* context)
{
    // Stored before the registrations, so that a view the host creates by id can already find it
    // through PluginContext.
    SetPluginContext(context);
    context->DisplayDrivers()->RegisterDisplayDriver(
        QString::fromLatin1(RaytracerGLWidget::staticClassName()), QStringLiteral("Raytracer 2 (Beta)"), 400);
    context->Renderers()->RegisterRenderer(QString::fromLatin1(RaytracingRenderer::staticClassName()),
                                           QStringLiteral("Raytracer 2 (Beta)"), RENDERER_KIND_RAYTRACER);
    context->PropertiesPages()->RegisterPage(QString::fromLatin1(PropsPage::staticClassName()));
}

void Raytracer2::InitializeDocument(IDocumentContext*) {}

} // namespace rayfleet
