// The shading core: the nearest surface or the floor, its material, its light, and the
// reflection and transmission rays it spawns through itself.
#pragma once

#include "hit_record.h"
#include "render_color.h"

#include <foundation/Random.h>

struct RenderScene;
class RayMailbox;
class IRayIdGenerator;
class IComputeLighting;
class IRenderingMaterial;

class ITraceMaterialRay
{
public:
    virtual ~ITraceMaterialRay() = default;
    // True when a surface that is not a shadow catcher was shaded; false for a miss or a shadow
    // catcher. out is filled in every case.
    virtual bool Trace(const RayRecord& ray, HitRecord& hit, ColorRGBA& out) = 0;
};

class MaterialRayTracer final : public ITraceMaterialRay
{
public:
    static constexpr int kMaximumBounces = 64;

    MaterialRayTracer(const RenderScene& scene, RayMailbox& mailbox, IRayIdGenerator& ids, bool draft,
                      bool depthOfField, IComputeLighting& lighting);
    bool Trace(const RayRecord& ray, HitRecord& hit, ColorRGBA& out) override;

    // The reflected fraction at the hit for a unit direction.
    static float ReflectionAmount(const HitRecord& hit, const TVec3f& unitDirection);
    // How many blurred samples a branch takes.
    int SampleCount(int samples, float product, float blur) const;

private:
    ColorRGBA TraceReflection(float w, const RayRecord& ray, const HitRecord& hit);
    ColorRGBA TraceShadowCatcherReflection(float w, const RayRecord& ray, const HitRecord& hit);
    ColorRGBA TraceTransmission(float w, const RayRecord& ray, const HitRecord& hit);
    void ShadowCatcher(const RayRecord& ray, const HitRecord& hit, float light, ColorRGBA& out);
    RayRecord Spawn(const RayRecord& parent, const HitRecord& hit, const TVec3f& offset,
                    const TVec3f& direction, float w, int count) const;
    ColorRGBA Environment(const RayRecord& ray) const;

    RayMailbox& mailbox_;
    IRayIdGenerator& ids_;
    const RenderScene& scene_;
    IComputeLighting& lighting_;
    bool draft_;
    bool depthOfField_;
    Random random_;
};
