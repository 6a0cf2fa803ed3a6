// How much of the light along a ray is blocked: opaque geometry fully, transparent materials
// by their diffuse alpha, the absorbing inside of solid transparent objects by what it absorbs.
#pragma once

#include "ray.h"

struct RenderScene;
class RayMailbox;

class ITraceShadowRay
{
public:
    virtual ~ITraceShadowRay() = default;
    // Blocked fraction along the ray's segment, 0 .. 1.
    virtual float Occlusion(const RayRecord& ray) = 0;
    // Blockers weighted by how close they are to the ray's origin, 0 .. 1.
    virtual float OcclusionWithFalloff(const RayRecord& ray) = 0;
};

class ShadowRayTracer final : public ITraceShadowRay
{
public:
    static constexpr float kAlmostOpaque = 0.99607843f; // 254 / 255
    static constexpr int kMaximumHits = 32;

    ShadowRayTracer(const RenderScene& scene, RayMailbox& mailbox, IRayIdGenerator& ids)
        : mailbox_(mailbox), ids_(ids), scene_(scene)
    {
    }

    float Occlusion(const RayRecord& ray) override;
    float OcclusionWithFalloff(const RayRecord& ray) override;

private:
    RayRecord MarchRay(const RayRecord& from, const TVec3f& origin, float length, int insideCount);

    RayMailbox& mailbox_;
    IRayIdGenerator& ids_;
    const RenderScene& scene_;
};
