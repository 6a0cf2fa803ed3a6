// The lights of one rendering, with the skylight mode and the ambient level.
#pragma once

#include <foundation/Vector.h>

#include <cstddef>
#include <cstdint>
#include <vector>

struct LightRecord
{
    TVec3<float> position{0.0f, 0.0f, 0.0f};
    float radius = 0.0f;
    float intensity = 1.0f;
    float attenuationStart = 0.0f;
    float attenuationEnd = 1.0f;
    float attenuationPower = 1.0f;
    bool castsShadows = true;
    bool attenuationEnabled = false;
};

// Read side of the lights; setup code writes through ISceneLightsSetup, and SceneLights implements
// both over the same data.
class ISceneLights
{
public:
    virtual size_t GetLightCount() const = 0;
    virtual const LightRecord& GetLight(size_t index) const = 0;
    // 0 none, 2 full skylight.
    virtual int32_t GetSkylightMode() const = 0;
    virtual float GetSkylightLevel() const = 0;
    virtual float GetAmbientLevel() const = 0;

protected:
    // Protected and not virtual: nobody can delete the lights through this interface, so the owner
    // must hold the concrete object.
    ~ISceneLights() = default;
};

class ISceneLightsSetup
{
public:
    virtual void AddLight(const LightRecord& light) = 0;
    virtual void SetSkylight(int32_t mode, float level) = 0;
    virtual void SetAmbientLevel(float level) = 0;

protected:
    ~ISceneLightsSetup() = default;
};

class SceneLights final : public ISceneLights, public ISceneLightsSetup
{
public:
    size_t GetLightCount() const override { return lights_.size(); }
    // The index is not checked and must be below GetLightCount(). The reference points into the
    // vector, so a later AddLight or ClearLights can invalidate it.
    const LightRecord& GetLight(size_t index) const override { return lights_[index]; }
    int32_t GetSkylightMode() const override { return skylightMode_; }
    float GetSkylightLevel() const override { return skylightLevel_; }
    float GetAmbientLevel() const override { return ambientLevel_; }

    // Stores a copy as given; the attenuation start is not adjusted here.
    void AddLight(const LightRecord& light) override { lights_.push_back(light); }
    // The mode is not validated; CreateSkylight treats any value but 2 as no skylight.
    void SetSkylight(int32_t mode, float level) override
    {
        skylightMode_ = mode;
        skylightLevel_ = level;
    }
    void SetAmbientLevel(float level) override { ambientLevel_ = level; }
    // Drops only the lights; the ambient level and skylight settings stay.
    void ClearLights() { lights_.clear(); }

    // The start of the distance falloff, kept below its end by a margin that does not vanish
    // in float at large distances.
    static float AttenuationStart(float start, float end);

private:
    std::vector<LightRecord> lights_;
    // With these defaults the skylight is off and the ambient term is a full 1.0.
    float ambientLevel_ = 1.0f;
    float skylightLevel_ = 1.0f;
    int32_t skylightMode_ = 0;
};
