/*
 * Makes the ray tracer available to the host: constructing the plug-in registers the tracer's type
 * for creation, and Initialize stores the application context and registers the renderer under the
 * same static class name.
 */
#include "raytracer_plugin.h"

#include "raytracer.h"

#include <foundation/CreatableType.h>
#include <vorta/IApplicationContext.h>
#include <vorta/Render.h>

namespace {
IApplicationContext* g_context = nullptr;
}

RayTracerPlugin::RayTracerPlugin()
{
    RegisterCreatableType<RayTracer>();
}

RayTracerPlugin::~RayTracerPlugin() = default;

IApplicationContext* RayTracerPlugin::Context()
{
    return g_context;
}

void RayTracerPlugin::Initialize(IApplicationContext* context)
{
    // Context() returns null until this assignment.
    g_context = context;
    context->Renderers()->RegisterRenderer(QString::fromLatin1(RayTracer::staticClassName()),
                                           QStringLiteral("RayTracer"), RENDERER_KIND_RAYTRACER);
}

void RayTracerPlugin::InitializeDocument(IDocumentContext*) {}
