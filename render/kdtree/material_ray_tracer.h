// The shading core: nearest surface or floor, its material, its light, and the rays it spawns.
#pragma once

#include "hit_record.h"
#include "render_color.h"

#include <foundation/Random.h>

struct RenderScene;
class RayMailbox;
class IRayIdGenerator;

class ITraceMaterialRay
{
public:
    virtual ~ITraceMaterialRay() = default;
    // True when a surface that is not a shadow catcher was shaded; out is filled in every case.
    virtual bool Trace(const RayRecord& ray, HitRecord& hit, ColorRGBA& out) = 0;
};

class MaterialRayTracer final : public ITraceMaterialRay
{
public:
    MaterialRayTracer(const RenderScene& scene, RayMailbox& mailbox, IRayIdGenerator& ids, bool draft,
                      bool depthOfField);
    bool Trace(const RayRecord& ray, HitRecord& hit, ColorRGBA& out) override;

private:
    RayMailbox& mailbox_;
    IRayIdGenerator& ids_;
    const RenderScene& scene_;
    bool draft_;
    bool depthOfField_;
    Random random_;
};
