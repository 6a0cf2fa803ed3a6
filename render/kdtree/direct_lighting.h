// Light delivered by the scene's lights at a shaded point: soft shadows from spherical lights,
// distance attenuation, and the Phong highlight.
#pragma once

#include "hit_record.h"

#include <foundation/Random.h>

#include <vector>

class ISceneLights;
class ITraceShadowRay;
struct LightRecord;

class IDirectLighting
{
public:
    virtual ~IDirectLighting() = default;
    // Writes both outputs.
    virtual void Compute(const HitRecord& hit, float* diffuse, float* specular) = 0;
};

class DirectLightImpl_Disabled final : public IDirectLighting
{
public:
    void Compute(const HitRecord&, float* diffuse, float* specular) override
    {
        *diffuse = 0.0f;
        *specular = 0.0f;
    }
};

class DirectLightImpl_Full final : public IDirectLighting
{
public:
    struct Sampling
    {
        int32_t samples;   // n
        int32_t earlyExit; // m
        float inverseSamples;
        float scale; // n / m
    };

    DirectLightImpl_Full(const ISceneLights& lights, ITraceShadowRay& shadows, IRayIdGenerator& ids,
                         int quality);
    void Compute(const HitRecord& hit, float* diffuse, float* specular) override;

    static Sampling SamplingFor(float radius, int quality);
    // ((end - D) / (end - start))^power within [0, 1].
    static float Attenuation(const LightRecord& light, float distance);
    const std::vector<Sampling>& Table() const { return table_; }

private:
    ITraceShadowRay& shadows_;
    IRayIdGenerator& ids_;
    Random random_;
    const ISceneLights& lights_;
    std::vector<Sampling> table_;
};

// Disabled when the scene has no light.
IDirectLighting* CreateDirectLighting(const ISceneLights& lights, ITraceShadowRay& shadows,
                                      IRayIdGenerator& ids, int quality);
