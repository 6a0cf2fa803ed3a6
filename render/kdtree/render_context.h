// Everything one render thread needs for one task: ray ids, mailbox, tracers, the pixel
// renderer and the tile loop. Members refer only to earlier members.
#pragma once

#include "kdtree_trace.h"
#include "material_ray_tracer.h"
#include "pixel_renderers.h"
#include "ray.h"
#include "rendering_chunk.h"
#include "scene_lighting.h"
#include "shadow_ray_tracer.h"

#include <atomic>
#include <memory>

struct RenderScene;

class RenderContext
{
public:
    // Chooses the pixel renderer and nothing else; draft, depth of field and the qualities are
    // passed separately.
    enum Kind
    {
        DRAFT,
        PRODUCTION
    };

    // The scene's tree and lights are dereferenced here, so both must be set. Pixels and the
    // cancel flag are borrowed and must outlive the context.
    RenderContext(Kind kind, const RenderScene& scene, uint8_t* pixels, const std::atomic<bool>* cancel,
                  bool draft, bool depthOfField, int lightQuality, int skyQuality);
    ~RenderContext();
    // Not copyable, because the parts hold pointers and references to one another.
    RenderContext(const RenderContext&) = delete;
    RenderContext& operator=(const RenderContext&) = delete;

    ChunkRenderer& Chunks() { return *chunkRenderer_; }
    ISinglePixelRender& PixelRender() { return *pixelRender_; }
    int LightQuality() const { return lightQuality_; }
    int SkyQuality() const { return skyQuality_; }

private:
    int lightQuality_;
    int skyQuality_;
    RayIdGenerator ids_;
    // Sized by the triangle count at construction, so a context must be made after the tree is
    // built. It is declared before the tracers that refer to it and therefore outlives them.
    RayMailbox mailbox_;
    std::unique_ptr<ShadowRayTracer> shadowTracer_;
    std::unique_ptr<SceneLighting> lighting_;
    std::unique_ptr<MaterialRayTracer> materialTracer_;
    std::unique_ptr<SingleRayTracer> singleRay_;
    std::unique_ptr<AbstractSinglePixelRender> pixelRender_;
    std::unique_ptr<ChunkRenderer> chunkRenderer_;
};
