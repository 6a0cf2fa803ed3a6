#include "raytracer2_plugin.h"

#include "embree_device.h"
#include "props_page.h"
#include "raytracing_renderer.h"

#include <foundation/CreatableType.h>
#include <vorta/IApplicationContext.h>
#include <vorta/Render.h>
#include <vorta/UserInterface.h>

namespace rayfleet {

namespace {
IApplicationContext* g_context = nullptr;
}

Raytracer2::Raytracer2()
{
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
    return g_context;
}

void Raytracer2::Initialize(IApplicationContext* context)
{
    g_context = context;
    context->Renderers()->RegisterRenderer(QString::fromLatin1(RaytracingRenderer::staticClassName()),
                                           QStringLiteral("Raytracer 2 (Beta)"), RENDERER_KIND_RAYTRACER);
    context->PropertiesPages()->RegisterPage(QString::fromLatin1(PropsPage::staticClassName()));
}

void Raytracer2::InitializeDocument(IDocumentContext*) {}

} // namespace rayfleet
