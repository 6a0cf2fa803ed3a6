/*
 * Copies a host material into plain values and picture samplers, and answers the shading questions
 * of the tracer from that copy. Load fills everything and expects the old samplers to be gone,
 * which the constructor and Reload ensure. The picture lookups, apart from the reflection map, go
 * through TransformUV, so repeat, offset, wrapping and crop act on all of them alike.
 */
#include "shading_material.h"

#include "image_wrapper.h"

#include <vorta/Functions.h>
#include <vorta/Images.h>
#include <vorta/Materials.h>

#include <algorithm>
#include <cmath>

namespace rayfleet {

namespace {
constexpr float kByte = 0.003921569f;

Color4 ToColor4(const ColorF& c)
{
    return {c.r, c.g, c.b, c.a};
}
} // namespace

ShadingMaterial::ShadingMaterial(IMaterial* material) : material_(material)
{
    Matrix2::Identity(uvMatrix_);
    Matrix2::Identity(cropMatrix_);
    Load();
}

ShadingMaterial::~ShadingMaterial()
{
    ReleaseSamplers();
    ReleaseBump();
}

void ShadingMaterial::ReleaseSamplers()
{
    delete diffusePicture_;
    delete reflectionMask_;
    delete reflectionBlurMask_;
    delete reflectionMap_;
    diffusePicture_ = reflectionMask_ = reflectionBlurMask_ = reflectionMap_ = nullptr;
}

void ShadingMaterial::ReleaseBump()
{
    delete normalMap_;
    normalMap_ = nullptr;
    // Held whenever the material had a bump picture, also when no normal map could be made.
    if (bumpImage_)
        bumpImage_->Release();
    bumpImage_ = nullptr;
}

void ShadingMaterial::Load()
{
    IMaterial* m = material_;
    wrapUV_ = m->GetWrapUV();
    diffusePicture_ = ImageWrapper::Create(m->GetImage(MATERIAL_SLOT_DIFFUSE), wrapUV_);
    cropMatrix_ = BuildTextureTransformationMatrix(m->GetTextureTransformation(), m->GetCrop());
    uvMatrix_ = Matrix2(m->GetRepeatU(), 0.0f, 0.0f, m->GetRepeatV(), m->GetOffsetU(), m->GetOffsetV());
    diffuseTint_ = ToColor4(m->GetDiffuseTint());
    // Opacity replaces the tint's own alpha, so the alpha from DiffuseColor is the opacity that
    // decides how much light passes through.
    diffuseTint_.a = m->GetOpacity();
    reflectionTint_ = ToColor4(m->GetReflectionTint());
    fresnel_ = m->GetFresnelReflection();
    reflectionLevel_ = m->GetReflectionLevel();
    refractionIndex_ = m->GetRefractionIndex();
    reflectionMask_ = ImageWrapper::Create(m->GetImage(MATERIAL_SLOT_REFLECTION_MASK), wrapUV_);
    reflectionBlurMask_ = ImageWrapper::Create(m->GetImage(MATERIAL_SLOT_REFLECTION_BLUR_MASK), wrapUV_);
    reflectionMap_ = ImageWrapper::Create(m->GetImage(MATERIAL_SLOT_REFLECTION), wrapUV_);
    reflectionBlur_ = m->GetReflectionBlur();
    physicalReflection_ = m->GetPhysicalReflection();
    diffuseLighting_ = m->GetDiffuseLighting();
    transparent_ = m->GetOpacity() < 1.0f || (diffusePicture_ && diffusePicture_->HasAlpha());
    thinObject_ = m->GetThinObject();
    refractionBlur_ = m->GetRefractionBlur() * 0.07f;
    // After a Reload with the same bump picture the pointer is still set, and the costly normal
    // map is kept.
    if (!bumpImage_) {
        bumpImage_ = m->GetImage(MATERIAL_SLOT_BUMP);
        if (bumpImage_)
            normalMap_ = ImageWrapper::Create(bumpImage_->MakeNormalMap(0.25f), wrapUV_);
    }
    bumpLevel_ = m->GetBumpLevel();

    const float a = m->GetRefractionAttenuation();
    const ColorF t = m->GetRefractionTransmittance();
    // The lower limit keeps the logarithms below finite for a channel of 0.
    const float tr = std::max(t.r, kByte), tg = std::max(t.g, kByte), tb = std::max(t.b, kByte);
    if (a < 0.0001f) {
        absorptionMode_ = 0;
        absorption_ = {0.0f, 0.0f, 0.0f};
    } else {
        // The value equals log(t) / a, so a is the distance after which just the transmittance t
        // is left. With t = 0.5 and a = 2 it is about -0.347, and a path of length 4 lets 0.25
        // through.
        absorption_ = {-std::log(1.0f / tr) / a, -std::log(1.0f / tg) / a, -std::log(1.0f / tb) / a};
        const float offWhite =
            std::fabs(tr - 1.0f) + std::fabs(tg - 1.0f) + std::fabs(tb - 1.0f) + std::fabs(t.a - 1.0f);
        // Mode 2 marks a medium so close to white that it need not be computed, mode 1 one that
        // absorbs with distance; mode 0 above lets nothing through.
        absorptionMode_ = offWhite < kByte ? 2 : 1;
    }
}

void ShadingMaterial::Reload()
{
    bool bumpChanged = true;
    if (bumpImage_) {
        IImage* current = material_->GetImage(MATERIAL_SLOT_BUMP);
        bumpChanged = current != bumpImage_;
        // GetImage hands out a reference. This one served just for the comparison and is given
        // back, while bumpImage_ keeps its own.
        if (current)
            current->Release();
    }
    ReleaseSamplers();
    if (bumpChanged)
        ReleaseBump();
    Load();
}

TVec2<float> ShadingMaterial::TransformUV(const TVec2<float>& uv) const
{
    TVec2<float> p = Matrix2::TransformPoint(uv, uvMatrix_);
    // Points already inside skip the wrapping, so a coordinate of exactly 1 stays 1 and does not
    // jump to the opposite edge.
    if (p.x >= 0.0f && p.x <= 1.0f && p.y >= 0.0f && p.y <= 1.0f)
        return Matrix2::TransformPoint(p, cropMatrix_);
    for (int i = 0; i < 2; ++i) {
        float& x = p[i];
        // Wrapping takes 2.25 to 0.25 and -0.25 to 0.75. The crop matrix comes afterwards, so that
        // repeats stay within the cropped part of the picture.
        if (wrapUV_) {
            if (x > 1.0f)
                x = std::fmod(x, 1.0f);
            else if (x < 0.0f)
                x = std::fmod(x, 1.0f) + 1.0f;
        } else {
            x = x <= 0.0f ? 0.0f : std::min(x, 1.0f);
        }
    }
    return Matrix2::TransformPoint(p, cropMatrix_);
}

Color4 ShadingMaterial::DiffuseColor(const TVec2<float>& uv) const
{
    if (!diffusePicture_)
        return diffuseTint_;
    return diffuseTint_ * diffusePicture_->Sample(TransformUV(uv));
}

float ShadingMaterial::ReflectionAmount(const TVec2<float>& uv, const TVec3<float>& n, const TVec3<float>& d,
                                        float ni) const
{
    if (reflectionLevel_ == 0.0f && !fresnel_)
        return 0.0f;
    const float mask = reflectionMask_ ? Luminance(reflectionMask_->Sample(TransformUV(uv))) : 1.0f;
    // Without Fresnel the level applies at all angles; with it the level is ignored and the
    // refraction indices decide.
    if (!fresnel_)
        return reflectionLevel_ * mask;
    const float nt = refractionIndex_;
    const float cosI = std::fabs(std::clamp(Dot(n, d), -1.0f, 1.0f));
    const float sinT = ni / nt * std::sqrt(std::max(0.0f, 1.0f - cosI * cosI));
    // Near and beyond the critical angle everything is reflected, and the square root below never
    // gets a negative value.
    if (sinT * sinT > 0.9999f)
        return mask;
    const float cosT = std::sqrt(1.0f - sinT * sinT);
    const float s = (nt * cosT - ni * cosI) / (nt * cosT + ni * cosI);
    const float p = (ni * cosT - nt * cosI) / (ni * cosT + nt * cosI);
    // The mean of both polarisations. Looking straight on from index 1 to 1.5 gives s = 0.2 and p
    // = -0.2, thus 0.04 before the mask.
    return (s * s + p * p) * 0.5f * mask;
}

float ShadingMaterial::ReflectionBlurAt(const TVec2<float>& uv) const
{
    if (!reflectionBlurMask_)
        return reflectionBlur_;
    return reflectionBlur_ * Luminance(reflectionBlurMask_->Sample(TransformUV(uv)));
}

bool ShadingMaterial::LookupReflectionMap(const TVec3<float>& direction, Color4& out) const
{
    // out stays untouched without a map; TraceReflection relies on that to keep the colour it
    // already has.
    if (!reflectionMap_)
        return false;
    out = reflectionMap_->SampleLatLong(direction);
    return true;
}

bool ShadingMaterial::BumpNormalAt(const TVec2<float>& uv, TVec3<float>& out) const
{
    if (!normalMap_)
        return false;
    const Color4 c = normalMap_->Sample(TransformUV(uv));
    // Channels 0..1 become components -1..1, so a flat texel (0.5, 0.5, 1) gives (0, 0, 1). The
    // result is not normalised here.
    out = {2.0f * c.r - 1.0f, 2.0f * c.g - 1.0f, 2.0f * c.b - 1.0f};
    return true;
}

} // namespace rayfleet
