// The tracer's copy of one host material: every value shading reads, its texture matrices and
// one sampler per picture, so that workers never call the host's material during a pass.
#pragma once

#include "color4.h"

#include <foundation/Matrix2.h>
#include <foundation/Vector.h>

class IMaterial;
class IImage;

namespace rayfleet {

class ImageWrapper;

class ShadingMaterial
{
public:
    explicit ShadingMaterial(IMaterial* material);
    ~ShadingMaterial();
    ShadingMaterial(const ShadingMaterial&) = delete;
    ShadingMaterial& operator=(const ShadingMaterial&) = delete;

    // Reads every value again after the host material changed; the normal map is rebuilt
    // only when the bump picture itself changed.
    void Reload();

    TVec2<float> TransformUV(const TVec2<float>& uv) const;
    Color4 DiffuseColor(const TVec2<float>& uv) const;
    // ni: index of refraction on the incoming side.
    float ReflectionAmount(const TVec2<float>& uv, const TVec3<float>& normal, const TVec3<float>& direction,
                           float ni) const;
    float ReflectionBlurAt(const TVec2<float>& uv) const;
    bool LookupReflectionMap(const TVec3<float>& direction, Color4& out) const;
    bool BumpNormalAt(const TVec2<float>& uv, TVec3<float>& out) const;

    IMaterial* Material() const { return material_; }
    bool WrapUV() const { return wrapUV_; }
    bool DiffuseLighting() const { return diffuseLighting_; }
    bool Transparent() const { return transparent_; }
    bool ThinObject() const { return thinObject_; }
    int AbsorptionMode() const { return absorptionMode_; }
    const TVec3<float>& Absorption() const { return absorption_; }
    float RefractionBlur() const { return refractionBlur_; }
    float RefractionIndex() const { return refractionIndex_; }
    bool PhysicalReflection() const { return physicalReflection_; }
    const Color4& ReflectionTint() const { return reflectionTint_; }
    float BumpLevel() const { return bumpLevel_; }
    bool HasReflectionMap() const { return reflectionMap_ != nullptr; }
    const ImageWrapper* NormalMap() const { return normalMap_; }
    const ImageWrapper* DiffusePicture() const { return diffusePicture_; }

private:
    void Load();
    void ReleaseSamplers();
    void ReleaseBump();

    IMaterial* material_;
    bool wrapUV_ = false;
    ImageWrapper* diffusePicture_ = nullptr;
    Matrix2 uvMatrix_;
    Matrix2 cropMatrix_;
    bool diffuseLighting_ = true;
    Color4 diffuseTint_{1.0f, 1.0f, 1.0f, 1.0f};
    ImageWrapper* reflectionMap_ = nullptr;
    Color4 reflectionTint_{1.0f, 1.0f, 1.0f, 1.0f};
    bool fresnel_ = false;
    float reflectionLevel_ = 0.0f;
    ImageWrapper* reflectionMask_ = nullptr;
    float refractionIndex_ = 1.0f;
    float refractionBlur_ = 0.0f;
    ImageWrapper* reflectionBlurMask_ = nullptr;
    float reflectionBlur_ = 0.0f;
    bool physicalReflection_ = false;
    bool transparent_ = false;
    bool thinObject_ = false;
    int absorptionMode_ = 0;
    TVec3<float> absorption_{0.0f, 0.0f, 0.0f};
    IImage* bumpImage_ = nullptr;
    ImageWrapper* normalMap_ = nullptr;
    float bumpLevel_ = 0.0f;
};

} // namespace rayfleet
