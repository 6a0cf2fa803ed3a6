// The material programs: one GLSL program per feature mask, built from the material shader
// texts with one #define per feature, cached for the life of the scene renderer, and the code
// that turns a pass, a material and a part's textures into a mask, textures and uniforms.
#pragma once

#include "pass_context.h"

#include <GL/glew.h>

#include <QByteArray>
#include <QString>
#include <map>
#include <memory>

class IMaterial;

namespace vistagl {

class RenderMesh;

// Feature bits of a material program, in the order their defines are written.
enum MaterialFeature : quint32
{
    FEATURE_DEPTH = 0x1,
    FEATURE_AMBIENT = 0x2,
    FEATURE_OMNI_LIGHT = 0x4,
    FEATURE_SHADOW_MAP = 0x8,
    FEATURE_SOFT_SHADOW = 0x10,
    FEATURE_HARDWARE_PCF = 0x20,
    FEATURE_DIFFUSE_TEXTURE = 0x40,
    FEATURE_NORMALMAP_TEXTURE = 0x80,
    FEATURE_REFLECTION = 0x100,
    FEATURE_REFLECTION_TEXTURE = 0x200,
    FEATURE_REFLECTION_MASK = 0x400,
    FEATURE_REFLECTION_BLUR = 0x800,
    FEATURE_REFLECTION_BLUR_MASK = 0x1000,
    FEATURE_FRESNEL_REFLECTION = 0x2000,
    FEATURE_AMBIENT_OCCLUSION = 0x4000,
    FEATURE_FLOOR_PLANE = 0x8000,
    FEATURE_INVISIBLE_FLOOR = 0x10000,
    FEATURE_TRANSPARENT = 0x20000,
    FEATURE_REFRACTION_BLUR = 0x40000,
    FEATURE_ATTENUATION_ENABLED = 0x80000,
    FEATURE_DIFFUSE_LIGHTING = 0x100000
};
const int kFeatureCount = 21;

// The uniforms of a material program, in the order of its location table.
enum MaterialUniform
{
    U_MVP_MATRIX,
    U_VP_MATRIX,
    U_MODEL_MATRIX,
    U_TEXTURE_MATRIX,
    U_CAM_POS,
    U_LIGHT_POS,
    U_LIGHT_DIR,
    U_LIGHT_ATTENUATION,
    U_LIGHT_SHADOW_MAP_DEPTH_MA,
    U_LIGHT_RADIUS,
    U_AMBIENT,
    U_DIFFUSE,
    U_SPECULAR,
    U_SPECULAR_POWER,
    U_OPACITY,
    U_REFLECTION,
    U_REFLECTION_MATRIX,
    U_REFLECTION_COLOR,
    U_REFLECTION_BLUR,
    U_REFRACTION_INDEX,
    U_REFRACTION_R0,
    U_REFRACTION_COLOR,
    U_REFRACTION_BLUR,
    U_BUMP_LEVEL,
    U_AMBIENT_OCCLUSION,
    U_SCREEN_RESOLUTION,
    U_DIFFUSE_TEXTURE,
    U_REFL_TEXTURE,
    U_REFL_MASK_TEXTURE,
    U_REFL_BLUR_MASK_TEXTURE,
    U_REFR_TEXTURE,
    U_TEX_NORMALMAP,
    U_TEX_SHADOW_MAP,
    U_TEX_JITTER,
    U_AMBIENT_OCCLUSION_MATRIX,
    U_TEX_AMBIENT_OCCLUSION,
    UNIFORM_COUNT
};

enum MaterialAttribute
{
    A_POSITION,
    A_NORMAL,
    A_TANGENT,
    A_BINORMAL,
    A_TEX_COORD0,
    ATTRIBUTE_COUNT
};

const char* FeatureDefineName(int bitIndex);
const char* UniformName(int uniform);
const char* AttributeName(int attribute);
// "( AMBIENT DIFFUSE_TEXTURE )" for 0x42.
QString FeatureNames(quint32 mask);
// "#version 120" and one #define line per feature, in table order.
QByteArray FeatureHeader(quint32 mask);

class MaterialProgram
{
public:
    // Compiles and links the variant; a failure leaves the program 0 and every location -1.
    explicit MaterialProgram(quint32 mask);
    ~MaterialProgram();
    MaterialProgram(const MaterialProgram&) = delete;
    MaterialProgram& operator=(const MaterialProgram&) = delete;

    quint32 Mask() const { return mask_; }
    GLuint Program() const { return program_; }
    bool IsValid() const;
    GLint UniformLocation(int uniform) const { return uniformLocations_[uniform]; }
    GLint AttributeLocation(int attribute) const { return attributeLocations_[attribute]; }
    int MaxTextureUnits() const { return maxTextureUnits_; }
    int BoundUnits() const { return boundUnits_; }

    // Makes the program current with the part's textures, uniforms and buffers; false draws
    // nothing.
    bool Begin(const PassContext& context, const RenderMesh& part);
    // Makes the program current for a surface without material (the floor).
    bool BeginSurface(const PassContext& context, const Matrix& model, GLuint vertexBuffer,
                      GLuint indexBuffer);
    void End();
    void BindTexture(int uniform, GLenum target, GLuint name, GLint wrap);
    void SetUniforms(const PassContext& context, const Matrix& model, const IMaterial* material,
                     bool useEnvironment);
    void SetAttributePointers();

private:
    quint32 mask_;
    GLuint program_ = 0;
    GLint uniformLocations_[UNIFORM_COUNT];
    GLint attributeLocations_[ATTRIBUTE_COUNT];
    int maxTextureUnits_ = 0;
    int boundUnits_ = 0;
    GLenum boundTargets_[16] = {};
};

class MaterialProgramCache
{
public:
    explicit MaterialProgramCache(int hardwarePcf = 0) : hardwarePcf(hardwarePcf) {}

    // The cached variant, or a new one built and cached (failures too: they are not retried).
    MaterialProgram* GetProgram(quint32 mask);
    // Builds the ambient variant a part's first frame needs.
    void Precompile(const RenderMesh& part, bool aoOnObjects);
    size_t Size() const { return programs_.size(); }
    bool Contains(quint32 mask) const { return programs_.count(mask) != 0; }

    int hardwarePcf;

private:
    std::map<quint32, std::unique_ptr<MaterialProgram>> programs_;
};

// The part's own features; context null for the precompiled ambient variant.
quint32 MaterialFeatureMask(const RenderMesh& part, const PassContext* context);
// The features of the pass for a surface with this material (null: the floor); 0 for a kind
// that draws nothing.
quint32 PassFeatureMask(const PassContext& context, const IMaterial* material, bool floor, int hardwarePcf);
// Tint and opacity sent for a material, with the glass rule below opacity 0.4; the floor's
// colour and 1 without material.
void SurfaceColour(const PassContext& context, const IMaterial* material, float tint[4], float& opacity);

// The "uLightAttenuation" triple (1 / (s - e), -e / (s - e), power), s the start kept just before
// the end e, so that clamp(d * x + y, 0, 1) ^ power is 1 up to the start and 0 from the end.
void LightAttenuation(float start, float end, float power, float out[3]);

void DrawMaterialMesh(MaterialProgramCache& cache, const PassContext& context, const RenderMesh& part);
void DrawMaterialFloor(MaterialProgramCache& cache, const PassContext& context, const Matrix& model,
                       GLuint vertexBuffer, GLuint indexBuffer, GLsizei indexCount);

} // namespace vistagl
