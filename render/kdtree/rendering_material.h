// The material interface of lighting and tracing: snapshots of host materials and the
// shadow-catching floor both answer it.
#pragma once

#include "render_color.h"

#include <foundation/Matrix2.h>
#include <foundation/Vector.h>

#include <cstdint>

class ImageWrapper;
class IMaterial;

// What tracing and lighting ask of a surface, whether it comes from a host material or is the
// floor. The methods are const, and results that depend on the surface point take its texture
// coordinate. Where a method returns bool and has an out parameter, false means that out was not
// written.
class IRenderingMaterial
{
public:
    // Lets an owner delete a material through this interface, as RayTracer does with its floor.
    virtual ~IRenderingMaterial() = default;
    virtual bool IsTransparent() const = 0;
    // The unfiltered variant of GetDiffuse; without a diffuse picture both give the same colour.
    virtual void GetDiffuseNearest(const TVec2<float>& uv, ColorRGBA& out) const = 0;
    virtual void GetDiffuse(const TVec2<float>& uv, ColorRGBA& out) const = 0;
    // On false the caller has to keep its own normal. On true the vector holds picture channels
    // mapped to -1..1 and is not normalised here.
    virtual bool GetNormalPerturbation(const TVec2<float>& uv, TVec3<float>& out) const = 0;
    virtual bool GetReflectionColor(const TVec3<float>& direction, ColorRGBA& out) const = 0;
    // Tells the floor from ordinary surfaces. The floor reports itself as not transparent although
    // its diffuse alpha is 0, so neither of those values identifies it.
    virtual bool IsShadowCatcher() const = 0;
    virtual bool GetDiffuseLighting() const = 0;
    virtual bool IsEnabled() const = 0;
    virtual bool IsThinObject() const = 0;
    // Can be true while the reflection level is 0, when Fresnel reflection is on; do not replace
    // it by a test of the level.
    virtual bool HasReflection() const = 0;
    virtual float GetReflectionLevel() const = 0;
    // A factor taken from the mask's luminance, or 1 without a mask.
    virtual float GetReflectionMask(const TVec2<float>& uv) const = 0;
    virtual bool IsPhysicalReflection() const = 0;
    virtual float GetReflectionBlur(const TVec2<float>& uv) const = 0;
    // 0 for host materials; the floor gives slightly less than its setting.
    virtual float GetReflectionDecay() const = 0;
    virtual bool IsFresnelReflection() const = 0;
    // The floor derives this from its blur and gives at least 1 for a blur of 0 or more. Host
    // materials pass their own number through unbounded.
    virtual int32_t GetReflectionSamples() const = 0;
    virtual const ColorRGBA& GetReflectionTint() const = 0;
    virtual float GetSpecularLevel(const TVec2<float>& uv) const = 0;
    virtual float GetGlossiness() const = 0;
    virtual const ColorRGBA& GetSpecularColor() const = 0;
    // Host values are clamped to 1..4, so a divisor taken from this index is not 0.
    virtual float GetRefractionIndex() const = 0;
    virtual int32_t GetRefractionSamples() const = 0;
    virtual float GetRefractionBlur() const = 0;
    // 0 the inside absorbs everything, 1 absorbing (e^(k distance)), 2 clear.
    virtual int32_t GetAbsorptionMode() const = 0;
    // Per-channel k for mode 1. It is 0 or negative for transmittances up to 1, so the factor e^(k
    // distance) falls with distance.
    virtual const TVec3<float>& GetAbsorption() const = 0;
    virtual float GetBumpLevel() const = 0;
};

// A snapshot of a host material's values with its pictures wrapped in samplers.
class RayTracingMaterial final : public IRenderingMaterial
{
public:
    // Reads the material at once, so the pointer must not be null. Later changes to the host's
    // values do not show until a new snapshot is made.
    explicit RayTracingMaterial(IMaterial* material);
    ~RayTracingMaterial() override;
    // A copy would delete the same samplers a second time.
    RayTracingMaterial(const RayTracingMaterial&) = delete;
    RayTracingMaterial& operator=(const RayTracingMaterial&) = delete;

    bool IsTransparent() const override { return transparent_; }
    void GetDiffuseNearest(const TVec2<float>& uv, ColorRGBA& out) const override;
    void GetDiffuse(const TVec2<float>& uv, ColorRGBA& out) const override;
    bool GetNormalPerturbation(const TVec2<float>& uv, TVec3<float>& out) const override;
    bool GetReflectionColor(const TVec3<float>& direction, ColorRGBA& out) const override;
    bool IsShadowCatcher() const override { return false; }
    bool GetDiffuseLighting() const override { return diffuseLighting_; }
    bool IsEnabled() const override { return true; }
    bool IsThinObject() const override { return thinObject_; }
    bool HasReflection() const override { return hasReflection_; }
    float GetReflectionLevel() const override { return reflectionLevel_; }
    float GetReflectionMask(const TVec2<float>& uv) const override;
    bool IsPhysicalReflection() const override { return physicalReflection_; }
    float GetReflectionBlur(const TVec2<float>& uv) const override;
    float GetReflectionDecay() const override { return 0.0f; }
    bool IsFresnelReflection() const override { return fresnelReflection_; }
    int32_t GetReflectionSamples() const override { return reflectionSamples_; }
    const ColorRGBA& GetReflectionTint() const override { return reflectionTint_; }
    // The coordinate is ignored: the level is uniform over the surface.
    float GetSpecularLevel(const TVec2<float>&) const override { return specularLevel_; }
    float GetGlossiness() const override { return glossiness_; }
    const ColorRGBA& GetSpecularColor() const override { return specularColor_; }
    float GetRefractionIndex() const override { return refractionIndex_; }
    int32_t GetRefractionSamples() const override { return refractionSamples_; }
    float GetRefractionBlur() const override { return refractionBlur_; }
    int32_t GetAbsorptionMode() const override { return absorptionMode_; }
    const TVec3<float>& GetAbsorption() const override { return absorption_; }
    float GetBumpLevel() const override { return bumpLevel_; }

    // The coordinate at which every picture of the material is sampled.
    TVec2<float> TransformUV(const TVec2<float>& uv) const;
    const IMaterial* Source() const { return source_; }

private:
    // Kept for Source(); the lookups do not go back to it.
    IMaterial* source_;
    // The five samplers are owned and stay null where no picture was wrapped, which each lookup
    // checks before sampling.
    ImageWrapper* diffuseSampler_ = nullptr;
    ImageWrapper* reflectionSampler_ = nullptr;
    ImageWrapper* reflectionMaskSampler_ = nullptr;
    ImageWrapper* normalMapSampler_ = nullptr;
    ImageWrapper* blurMaskSampler_ = nullptr;
    // Applied after wrapping or clamping, whereas repeatMatrix_ is applied before.
    Matrix2 textureMatrix_;
    Matrix2 repeatMatrix_;
    // Tint in r, g and b, opacity in a.
    ColorRGBA diffuseColor_;
    // This and the other plain values have no initialiser here; the constructor body assigns them,
    // and a new field needs the same.
    bool transparent_;
    bool hasReflection_;
    bool wrapUV_;
    bool diffuseLighting_;
    bool thinObject_;
    float refractionIndex_;
    bool physicalReflection_;
    bool fresnelReflection_;
    float reflectionLevel_;
    // The blur where the mask is white; darker mask areas reduce it.
    float reflectionBlur_;
    float specularLevel_;
    float glossiness_;
    ColorRGBA specularColor_;
    float bumpLevel_;
    float refractionBlur_;
    ColorRGBA reflectionTint_;
    int32_t reflectionSamples_;
    int32_t refractionSamples_;
    // Decided once in the constructor from the attenuation distance and transmittance.
    int32_t absorptionMode_;
    TVec3<float> absorption_;
};

// The user's floor values before any scaling. The defaults give a visible floor without
// reflection.
struct FloorSettings
{
    bool enabled = true;
    bool transparentBackground = false;
    bool diffuseFloorLighting = false;
    ColorRGBA backgroundColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool reflectionEnabled = false;
    float reflectionLevel = 0.0f;
    float reflectionDecay = 0.0f;
    // Unscaled here, while the copy inside the floor material is already multiplied by 0.2;
    // building another floor from that copy would scale it twice.
    float reflectionBlur = 0.0f;
};

// The shadow-catching floor: no colour of its own, only shadow and reflection settings.
class FloorRayTracingMaterial final : public IRenderingMaterial
{
public:
    // Copies the settings, so a later change needs a new floor object.
    explicit FloorRayTracingMaterial(const FloorSettings& settings);

    bool IsTransparent() const override { return false; }
    // All zero, coverage included, so the floor adds no colour of its own to a premultiplied sum.
    void GetDiffuseNearest(const TVec2<float>&, ColorRGBA& out) const override { out = {0, 0, 0, 0}; }
    void GetDiffuse(const TVec2<float>&, ColorRGBA& out) const override { out = {0, 0, 0, 0}; }
    bool GetNormalPerturbation(const TVec2<float>&, TVec3<float>&) const override { return false; }
    bool GetReflectionColor(const TVec3<float>&, ColorRGBA&) const override { return false; }
    bool IsShadowCatcher() const override { return true; }
    bool GetDiffuseLighting() const override { return settings_.diffuseFloorLighting; }
    bool IsEnabled() const override { return settings_.enabled; }
    bool IsThinObject() const override { return false; }
    bool HasReflection() const override { return settings_.reflectionEnabled; }
    float GetReflectionLevel() const override { return settings_.reflectionLevel; }
    float GetReflectionMask(const TVec2<float>&) const override { return 1.0f; }
    // Follows the reflection switch: a reflecting floor is physical too, while Fresnel stays off.
    bool IsPhysicalReflection() const override { return settings_.reflectionEnabled; }
    float GetReflectionBlur(const TVec2<float>&) const override { return settings_.reflectionBlur; }
    float GetReflectionDecay() const override { return decay_; }
    bool IsFresnelReflection() const override { return false; }
    int32_t GetReflectionSamples() const override { return reflectionSamples_; }
    const ColorRGBA& GetReflectionTint() const override { return reflectionTint_; }
    float GetSpecularLevel(const TVec2<float>&) const override { return 0.0f; }
    float GetGlossiness() const override { return 0.0f; }
    const ColorRGBA& GetSpecularColor() const override { return specularColor_; }
    // The refraction answers are neutral: index 1 does not bend a ray, and there is one sample
    // without blur.
    float GetRefractionIndex() const override { return 1.0f; }
    int32_t GetRefractionSamples() const override { return 1; }
    float GetRefractionBlur() const override { return 0.0f; }
    int32_t GetAbsorptionMode() const override { return 0; }
    const TVec3<float>& GetAbsorption() const override { return absorption_; }
    float GetBumpLevel() const override { return 0.0f; }

private:
    FloorSettings settings_; // blur already scaled by 0.2
    // This colour, the tint and the absorption are members because their getters return
    // references, which need an object that lives as long as the floor.
    ColorRGBA specularColor_{0.0f, 0.0f, 0.0f, 0.0f};
    ColorRGBA reflectionTint_{1.0f, 1.0f, 1.0f, 1.0f};
    TVec3<float> absorption_{0.0f, 0.0f, 0.0f};
    // Computed from the unscaled blur, so it cannot be derived again from settings_ without
    // undoing the 0.2.
    int32_t reflectionSamples_;
    // The decay setting times 0.9999, so a setting of 1 stays below 1.
    float decay_;
};
