/*
 * Reads a host material's values once, in the constructor, so that lookups during tracing work
 * from plain fields and picture samplers. A lookup by surface coordinate passes through
 * TransformUV, samples the picture and scales the result by a colour or level; without a picture
 * it falls back to a fixed value or returns false. The floor's constructor derives its blur,
 * sample count and decay from the user settings.
 */
#include "rendering_material.h"

#include "image_wrapper.h"

#include <vorta/Functions.h>
#include <vorta/Images.h>
#include <vorta/Materials.h>

#include <algorithm>
#include <cmath>

namespace {

ColorRGBA ToColor(const ColorF& c)
{
    return {c.r, c.g, c.b, c.a};
}

// The lookups test the stored sampler for null and take that as no picture in the slot.
ImageWrapper* WrapSlot(const IMaterial* material, eMaterialSlot slot)
{
    return ImageWrapper::Create(material->GetImage(slot));
}

} // namespace

RayTracingMaterial::RayTracingMaterial(IMaterial* material) : source_(material)
{
    wrapUV_ = material->GetWrapUV();
    diffuseLighting_ = material->GetDiffuseLighting();
    thinObject_ = material->GetThinObject();

    diffuseSampler_ = WrapSlot(material, MATERIAL_SLOT_DIFFUSE);
    reflectionSampler_ = WrapSlot(material, MATERIAL_SLOT_REFLECTION);
    reflectionMaskSampler_ = WrapSlot(material, MATERIAL_SLOT_REFLECTION_MASK);
    blurMaskSampler_ = WrapSlot(material, MATERIAL_SLOT_REFLECTION_BLUR_MASK);
    if (IImage* bump = material->GetImage(MATERIAL_SLOT_BUMP)) {
        // The normal map made from the bump picture is what gets sampled, so the bump picture is
        // released as soon as the map exists.
        IImage* normalMap = bump->GetNormalMap(0.25f);
        bump->Release();
        normalMapSampler_ = ImageWrapper::Create(normalMap);
    }

    textureMatrix_ =
        BuildTextureTransformationMatrix(material->GetTextureTransformation(), material->GetCrop());
    // Scales by the repeats, then shifts by the offsets.
    repeatMatrix_ = Matrix2(material->GetRepeatU(), 0.0f, 0.0f, material->GetRepeatV(),
                            material->GetOffsetU(), material->GetOffsetV());

    const ColorF tint = material->GetDiffuseTint();
    const float opacity = material->GetOpacity();
    // Alpha carries the opacity, not the tint's own alpha. Multiplying a picture sample by this
    // colour therefore tints it and scales its coverage in one step.
    diffuseColor_ = {tint.r, tint.g, tint.b, opacity};
    transparent_ = opacity < 1.0f || (diffuseSampler_ && diffuseSampler_->HasAlpha());

    reflectionLevel_ = material->GetReflectionLevel();
    fresnelReflection_ = material->GetFresnelReflection();
    // Fresnel reflection counts even when the level is 0.
    hasReflection_ = reflectionLevel_ > 0.0f || fresnelReflection_;
    physicalReflection_ = material->GetPhysicalReflection();
    reflectionBlur_ = material->GetReflectionBlur();
    reflectionSamples_ = material->GetReflectionSamples();
    reflectionTint_ = ToColor(material->GetReflectionTint());
    // With alpha 1, multiplying a colour by the tint leaves its alpha unchanged.
    reflectionTint_.a = 1.0f;

    specularLevel_ = material->GetSpecularLevel();
    glossiness_ = material->GetGlossiness();
    specularColor_ = ToColor(material->GetSpecularColor());
    bumpLevel_ = material->GetBumpLevel();

    refractionIndex_ = std::min(std::max(material->GetRefractionIndex(), 1.0f), 4.0f);
    refractionBlur_ = material->GetRefractionBlur();
    refractionSamples_ = material->GetRefractionSamples();

    const float attenuation = material->GetRefractionAttenuation();
    const ColorF T = material->GetRefractionTransmittance();
    // The lower bound keeps the logarithm below finite when a channel is 0.
    const float c[3] = {std::max(T.r, 0.003921569f), std::max(T.g, 0.003921569f),
                        std::max(T.b, 0.003921569f)};
    // Solves e^(k * attenuation) = c for k. With c = 0.5 and attenuation 2, k is about -0.347, so
    // light keeps half its strength after distance 2.
    for (int i = 0; i < 3; ++i)
        absorption_[i] = attenuation > 0.0f ? std::log(c[i]) / attenuation : 0.0f;
    // Almost no attenuation distance, or a negative one, gives mode 0. Otherwise the transmittance
    // decides: (1, 1, 1, 1) differs from white by 0 and gives mode 2, while (0.5, 1, 1, 1) differs
    // by 0.5 and gives mode 1.
    if (attenuation < 0.0001f) {
        absorptionMode_ = 0;
    } else {
        const float away =
            std::fabs(c[0] - 1.0f) + std::fabs(c[1] - 1.0f) + std::fabs(c[2] - 1.0f) + std::fabs(T.a - 1.0f);
        absorptionMode_ = away >= 0.003921569f ? 1 : 2;
    }
}

// The material owns its samplers; deleting a null one does nothing.
RayTracingMaterial::~RayTracingMaterial()
{
    delete diffuseSampler_;
    delete reflectionSampler_;
    delete reflectionMaskSampler_;
    delete normalMapSampler_;
    delete blurMaskSampler_;
}

TVec2<float> RayTracingMaterial::TransformUV(const TVec2<float>& uv) const
{
    TVec2<float> p = Matrix2::TransformPoint(uv, repeatMatrix_);
    const bool inside = p.x >= 0.0f && p.x <= 1.0f && p.y >= 0.0f && p.y <= 1.0f;
    if (!inside) {
        for (int i = 0; i < 2; ++i) {
            float& x = p[i];
            if (wrapUV_) {
                if (x > 1.0f)
                    x = std::fmod(x, 1.0f);
                else if (x < 0.0f)
                    x = std::fmod(x, 1.0f) + 1.0f;
            } else {
                x = std::min(std::max(x, 0.0f), 1.0f);
            }
        }
    }
    return Matrix2::TransformPoint(p, textureMatrix_);
}

void RayTracingMaterial::GetDiffuse(const TVec2<float>& uv, ColorRGBA& out) const
{
    if (!diffuseSampler_) {
        out = diffuseColor_;
        return;
    }
    diffuseSampler_->Sample(TransformUV(uv), wrapUV_, out);
    out = out * diffuseColor_;
}

void RayTracingMaterial::GetDiffuseNearest(const TVec2<float>& uv, ColorRGBA& out) const
{
    if (!diffuseSampler_) {
        out = diffuseColor_;
        return;
    }
    // Differs from GetDiffuse in this call alone; coordinates and tinting are the same.
    diffuseSampler_->SampleNearest(TransformUV(uv), wrapUV_, out);
    out = out * diffuseColor_;
}

bool RayTracingMaterial::GetNormalPerturbation(const TVec2<float>& uv, TVec3<float>& out) const
{
    if (!normalMapSampler_)
        return false;
    ColorRGBA c;
    normalMapSampler_->Sample(TransformUV(uv), wrapUV_, c);
    // Maps stored channels from 0..1 to -1..1, so 0.5 means no tilt on that axis.
    out = {2.0f * c.r - 1.0f, 2.0f * c.g - 1.0f, 2.0f * c.b - 1.0f};
    return true;
}

bool RayTracingMaterial::GetReflectionColor(const TVec3<float>& direction, ColorRGBA& out) const
{
    if (!reflectionSampler_)
        return false;
    // Looked up by direction, so the surface coordinate and its transformation play no part.
    reflectionSampler_->SampleDirection(direction, out);
    return true;
}

float RayTracingMaterial::GetReflectionMask(const TVec2<float>& uv) const
{
    if (!reflectionMaskSampler_)
        return 1.0f;
    ColorRGBA c;
    reflectionMaskSampler_->Sample(TransformUV(uv), wrapUV_, c);
    return Luminance(c);
}

float RayTracingMaterial::GetReflectionBlur(const TVec2<float>& uv) const
{
    if (!blurMaskSampler_)
        return reflectionBlur_;
    ColorRGBA c;
    blurMaskSampler_->Sample(TransformUV(uv), wrapUV_, c);
    // The mask's brightness scales the material's blur: 0.5 with a blur of 0.4 gives 0.2.
    return Luminance(c) * reflectionBlur_;
}

FloorRayTracingMaterial::FloorRayTracingMaterial(const FloorSettings& settings) : settings_(settings)
{
    // The sample count is taken from the parameter, whose blur is unscaled, and not from
    // settings_. A blur of 0.5 is stored as 0.1 and gives int(8.5) = 8 samples; a blur of 0 gives
    // 1.
    settings_.reflectionBlur = settings.reflectionBlur * 0.2f;
    reflectionSamples_ = int32_t(settings.reflectionBlur * 15.0f + 1.0f);
    // Keeps the decay just below 1 for a setting of 1.
    decay_ = settings.reflectionDecay * 0.9999f;
}
