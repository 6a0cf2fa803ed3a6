// The lighting the material tracer asks for: direct light plus an ambient term that the
// skylight darkens where the surroundings hide the sky.
#pragma once

#include "direct_lighting.h"
#include "hit_record.h"

#include <foundation/Random.h>

#include <memory>

class ISceneLights;
class ITraceShadowRay;

class ISkylight
{
public:
    virtual ~ISkylight() = default;
    // Openness of the hemisphere above the hit, 1 fully open.
    virtual float Compute(const HitRecord& hit) = 0;
};

class SkylightImpl_Disabled final : public ISkylight
{
public:
    float Compute(const HitRecord&) override { return 1.0f; }
};

class SkylightImpl_Full final : public ISkylight
{
public:
    SkylightImpl_Full(IRayIdGenerator& ids, ITraceShadowRay& shadows, int samples);
    float Compute(const HitRecord& hit) override;
    int Samples() const { return samples_; }

private:
    IRayIdGenerator& ids_;
    ITraceShadowRay& shadows_;
    float inverseSamples_;
    float one_ = 1.0f;
    int32_t samples_;
    Random random_;
};

// Mode 2 the full skylight, anything else none.
ISkylight* CreateSkylight(int32_t mode, IRayIdGenerator& ids, ITraceShadowRay& shadows, int quality);
int SkylightSamples(int quality);

class IComputeLighting
{
public:
    virtual ~IComputeLighting() = default;
    // light may be null (no skylight rays are traced then); specular is always written.
    virtual void Compute(const HitRecord& hit, float* light, float* specular) = 0;
};

class SceneLighting final : public IComputeLighting
{
public:
    SceneLighting(const ISceneLights& lights, ITraceShadowRay& shadows, IRayIdGenerator& ids,
                  int lightQuality, int skyQuality);
    void Compute(const HitRecord& hit, float* light, float* specular) override;

private:
    ITraceShadowRay& shadows_;
    std::unique_ptr<IDirectLighting> direct_;
    std::unique_ptr<ISkylight> skylight_;
    float scale_ = 1.0f;
    float skylightLevel_;
    float ambientLevel_;
};
