/*
 * Wires up one thread's rendering pipeline, from the chunk loop through the pixel renderer and
 * single-ray tracer down to materials, lighting and shadows.
 */
#include "render_context.h"

#include "render_scene.h"

RenderContext::RenderContext(Kind kind, const RenderScene& scene, uint8_t* pixels,
                             const std::atomic<bool>* cancel, bool draft, bool depthOfField, int lightQuality,
                             int skyQuality)
    : lightQuality_(lightQuality), skyQuality_(skyQuality), mailbox_(scene.tree->GetTriangleStore().Count())
{
    // The shadow and material tracers share one mailbox and one id generator, so their rays draw
    // ids from a single sequence.
    shadowTracer_ = std::make_unique<ShadowRayTracer>(scene, mailbox_, ids_);
    lighting_ =
        std::make_unique<SceneLighting>(*scene.lights, *shadowTracer_, ids_, lightQuality, skyQuality);
    materialTracer_ =
        std::make_unique<MaterialRayTracer>(scene, mailbox_, ids_, draft, depthOfField, *lighting_);
    singleRay_ = std::make_unique<SingleRayTracer>(scene.camera, &ids_, materialTracer_.get());
    // The kind picks the sampling strategy and is separate from the draft flag, which both pixel
    // renderers also receive.
    if (kind == DRAFT)
        pixelRender_ = std::make_unique<SinglePixelRender_Draft_1Ray>(singleRay_.get(), depthOfField, draft);
    else
        pixelRender_ =
            std::make_unique<SinglePixelRender_Production_Adaptive>(singleRay_.get(), depthOfField, draft);
    chunkRenderer_ = std::make_unique<ChunkRenderer>(pixelRender_.get(), pixels, cancel);
}

RenderContext::~RenderContext()
{
    // Reverse order of construction.
    chunkRenderer_.reset();
    // Borrows singleRay_ as a raw pointer, so it goes first.
    pixelRender_.reset();
    singleRay_.reset();
    materialTracer_.reset();
    lighting_.reset();
    shadowTracer_.reset();
}
