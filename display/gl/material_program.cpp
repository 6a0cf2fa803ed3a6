/*
 * Draws mesh parts and the floor with GLSL programs, one compiled variant per combination of
 * feature bits. A draw call joins the bits of the pass with those of the material or floor, and
 * the cache returns the program for that mask, compiling it on first use. Begin or BeginSurface
 * then binds textures, uniforms and buffers, the triangles are drawn, and End undoes the texture
 * and attribute state. End belongs only after a Begin that returned true. The texture units taken
 * in between are counted in the program object, so one program serves one draw at a time.
 */
#include "material_program.h"

#include "light_node.h"
#include "plugin_context.h"
#include "render_mesh.h"
#include "render_node.h"
#include "shader_loader.h"

#include <vorta/Logging.h>
#include <vorta/Materials.h>
#include <vorta/Mesh.h>
#include <vorta/Scene.h>

#include <cmath>
#include <cstddef>

namespace vistagl {
namespace {

// Entry i is the name for mask bit i, so the order has to follow the feature bits; a swapped pair
// would compile the wrong shader code without an error.
const char* const kFeatureNames[kFeatureCount] = {
    "DEPTH",           "AMBIENT",         "OMNI_LIGHT",           "SHADOW_MAP",         "SOFT_SHADOW",
    "HARDWARE_PCF",    "DIFFUSE_TEXTURE", "NORMALMAP_TEXTURE",    "REFLECTION",         "REFLECTION_TEXTURE",
    "REFLECTION_MASK", "REFLECTION_BLUR", "REFLECTION_BLUR_MASK", "FRESNEL_REFLECTION", "AMBIENT_OCCLUSION",
    "FLOOR_PLANE",     "INVISIBLE_FLOOR", "TRANSPARENT",          "REFRACTION_BLUR",    "ATTENUATION_ENABLED",
    "DIFFUSE_LIGHTING"};

// Indexed by the uniform constants, and spelled as in the shader source. A name that a variant
// doesn't use gets location -1.
const char* const kUniformNames[UNIFORM_COUNT] = {"uMVPMatrix",
                                                  "uVPMatrix",
                                                  "uModelMatrix",
                                                  "uTextureMatrix",
                                                  "uCamPos",
                                                  "uLightPos",
                                                  "uLightDir",
                                                  "uLightAttenuation",
                                                  "uLightShadowMapDepthMA",
                                                  "uLightRadius",
                                                  "uAmbient",
                                                  "uDiffuse",
                                                  "uSpecular",
                                                  "uSpecularPower",
                                                  "uOpacity",
                                                  "uReflection",
                                                  "uReflectionMatrix",
                                                  "uReflectionColor",
                                                  "uReflectionBlur",
                                                  "uRefractionIndex",
                                                  "uRefractionR0",
                                                  "uRefractionColor",
                                                  "uRefractionBlur",
                                                  "uBumpLevel",
                                                  "uAmbientOcclusion",
                                                  "uScreenResolution",
                                                  "diffuseTexture",
                                                  "reflTexture",
                                                  "reflMaskTexture",
                                                  "reflBlurMaskTexture",
                                                  "refrTexture",
                                                  "texNormalmap",
                                                  "texShadowMap",
                                                  "texJitter",
                                                  "uAmbientOcclusionMatrix",
                                                  "texAmbientOcclusion"};

const char* const kAttributeNames[ATTRIBUTE_COUNT] = {"aPosition", "aNormal", "aTangent", "aBinormal",
                                                      "aTexCoord0"};

// The size counts floats, the offset counts bytes.
struct AttributeLayout
{
    GLint size;
    size_t offset;
};
// A vertex is 14 packed floats: four vectors of 3 and a texture coordinate of 2. The coordinate
// starts at 4 * 12 = 48 and ends at byte 56. Floor buffers are read with this layout too.
const AttributeLayout kAttributeLayout[ATTRIBUTE_COUNT] = {{3, 0}, {3, 12}, {3, 24}, {3, 36}, {2, 48}};

bool DiffersFrom(const float a[4], const float b[4], float tolerance)
{
    for (int i = 0; i < 4; ++i) {
        if (std::fabs(a[i] - b[i]) > tolerance) {
            return true;
        }
    }
    return false;
}

void Copy4(float out[4], const ColorF& c)
{
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

// Both arrays run row by row, with rows of 4 in the source and 3 in the result: row 1, column 2
// moves from m[6] to out[5].
void UpperLeft3x3(const Matrix& m, float out[9])
{
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            out[3 * r + c] = m.m[4 * r + c];
        }
    }
}

} // namespace

// An index outside the table gives an empty string, as in the two lookups below.
const char* FeatureDefineName(int bitIndex)
{
    return bitIndex >= 0 && bitIndex < kFeatureCount ? kFeatureNames[bitIndex] : "";
}

const char* UniformName(int uniform)
{
    return uniform >= 0 && uniform < UNIFORM_COUNT ? kUniformNames[uniform] : "";
}

const char* AttributeName(int attribute)
{
    return attribute >= 0 && attribute < ATTRIBUTE_COUNT ? kAttributeNames[attribute] : "";
}

// Used for log lines only: mask 65 has bits 0 and 6 and gives "( DEPTH DIFFUSE_TEXTURE )".
QString FeatureNames(quint32 mask)
{
    QString names = QStringLiteral("( ");
    for (int i = 0; i < kFeatureCount; ++i) {
        if (mask & (1u << i)) {
            names += QLatin1String(kFeatureNames[i]) + QLatin1Char(' ');
        }
    }
    return names + QLatin1Char(')');
}

// GLSL wants #version before any other statement, so it leads and the defines follow. Mask 66 has
// bits 1 and 6 and adds the defines AMBIENT and DIFFUSE_TEXTURE.
QByteArray FeatureHeader(quint32 mask)
{
    QByteArray defines = "#version 120\n";
    for (int i = 0; i < kFeatureCount; ++i) {
        if (mask & (1u << i)) {
            defines += QByteArray("#define ") + kFeatureNames[i] + "\n";
        }
    }
    return defines;
}

// ---- program

MaterialProgram::MaterialProgram(quint32 mask) : mask_(mask)
{
    // -1 is GL's value for a name that isn't there. Setting it first means a program that fails to
    // compile has no location that looks usable.
    for (GLint& location : uniformLocations_) {
        location = -1;
    }
    for (GLint& location : attributeLocations_) {
        location = -1;
    }
    GLint units = 0;
    // Caps the units at 16: a driver with 32 gives 16, one with 8 gives 8. If the query fails,
    // units stays 0 and BindTexture binds nothing.
    glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &units);
    maxTextureUnits_ = units < 16 ? units : 16;

    ILogger* log = AppLogger();
    const QString names = FeatureNames(mask);
    program_ = LoadShaderProgram(QStringLiteral("material"), FeatureHeader(mask));
    // The object outlives the failure with program_ at 0. The cache keeps it, so Begin refuses
    // each draw and the broken variant isn't compiled again every frame.
    if (!program_ || !glIsProgram(program_)) {
        log->Error(QStringLiteral("Failed to compile shader program ") + names);
        program_ = 0;
        return;
    }
    glGetError();
    for (int i = 0; i < UNIFORM_COUNT; ++i) {
        // A uniform that the variant doesn't use gives -1 without raising a GL error, so it isn't
        // logged here.
        uniformLocations_[i] = glGetUniformLocation(program_, kUniformNames[i]);
        if (glGetError() != GL_NO_ERROR) {
            log->Error(
                QStringLiteral("Could not get uniform location for %1").arg(QLatin1String(kUniformNames[i])));
        }
    }
    for (int i = 0; i < ATTRIBUTE_COUNT; ++i) {
        attributeLocations_[i] = glGetAttribLocation(program_, kAttributeNames[i]);
        if (glGetError() != GL_NO_ERROR) {
            log->Error(QStringLiteral("Could not get attribute location for %1")
                           .arg(QLatin1String(kAttributeNames[i])));
        }
    }
    log->Info(QStringLiteral("Compile shader program[%1] %2 successfully done").arg(program_).arg(names));
}

MaterialProgram::~MaterialProgram()
{
    // Needs a current GL context, so the cache has to be destroyed while there is one.
    if (program_ && glIsProgram(program_)) {
        glDeleteProgram(program_);
    }
}

bool MaterialProgram::IsValid() const
{
    return program_ && glIsProgram(program_);
}

// On false nothing has been bound, and the caller must neither draw nor call End.
bool MaterialProgram::Begin(const PassContext& context, const RenderMesh& part)
{
    if (!IsValid() || !part.IsDrawable()) {
        return false;
    }
    // Has to come before the BindTexture calls, because glUniform writes to the program in use.
    glUseProgram(program_);
    boundUnits_ = 0;
    const IMaterial* material = part.Material();
    // The part's own reflection texture wins over the environment. SetUniforms gets the same
    // choice, so that matrix and intensity fit the bound image.
    const bool useEnvironment = !part.HasTexture(MATERIAL_SLOT_REFLECTION);
    // A wrap of 0 in the calls below leaves the texture's own wrap mode as it is.
    const GLint wrap = material && material->GetWrapUV() ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    BindTexture(U_DIFFUSE_TEXTURE, GL_TEXTURE_2D, part.TextureName(MATERIAL_SLOT_DIFFUSE), wrap);
    BindTexture(U_REFL_TEXTURE, GL_TEXTURE_2D,
                useEnvironment ? context.environmentTexture : part.TextureName(MATERIAL_SLOT_REFLECTION), 0);
    BindTexture(U_REFL_MASK_TEXTURE, GL_TEXTURE_2D, part.TextureName(MATERIAL_SLOT_REFLECTION_MASK), wrap);
    BindTexture(U_REFL_BLUR_MASK_TEXTURE, GL_TEXTURE_2D, part.TextureName(MATERIAL_SLOT_REFLECTION_BLUR_MASK),
                wrap);
    BindTexture(U_REFR_TEXTURE, GL_TEXTURE_2D, context.refractionTexture, 0);
    BindTexture(U_TEX_NORMALMAP, GL_TEXTURE_2D, part.TextureName(MATERIAL_SLOT_BUMP), wrap);
    SetUniforms(context, part.Owner()->World(), material, useEnvironment);
    // The buffers come first: glVertexAttribPointer records the array buffer bound at the time of
    // the call.
    part.BindBuffers();
    SetAttributePointers();
    return true;
}

bool MaterialProgram::BeginSurface(const PassContext& context, const Matrix& model, GLuint vertexBuffer,
                                   GLuint indexBuffer)
{
    if (!IsValid() || !vertexBuffer || !indexBuffer) {
        return false;
    }
    glUseProgram(program_);
    boundUnits_ = 0;
    // Without a material the environment flag has no effect, since it is read only in the
    // material's reflection uniforms.
    SetUniforms(context, model, nullptr, true);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    SetAttributePointers();
    return true;
}

// Disables the same attributes that SetAttributePointers enabled, by the same location test. The
// vertex and index buffers stay bound.
void MaterialProgram::End()
{
    for (GLint location : attributeLocations_) {
        if (location >= 0) {
            glDisableVertexAttribArray(GLuint(location));
        }
    }
    glUseProgram(0);
    // Counting down makes unit 0 the active one at the end, where code that doesn't select a unit
    // expects it.
    for (int unit = boundUnits_ - 1; unit >= 0; --unit) {
        glActiveTexture(GLenum(GL_TEXTURE0 + unit));
        glDisable(boundTargets_[unit]);
        glBindTexture(boundTargets_[unit], 0);
    }
    boundUnits_ = 0;
}

// Gives the texture the next free unit. A sampler that the variant doesn't use, or a texture name
// of 0, takes no unit, so the units in use stay consecutive from 0, as End relies on.
void MaterialProgram::BindTexture(int uniform, GLenum target, GLuint name, GLint wrap)
{
    const GLint location = uniformLocations_[uniform];
    if (location < 0 || !name) {
        return;
    }
    if (boundUnits_ >= maxTextureUnits_) {
        AppLogger()->Warning(QStringLiteral("Unable to bind texture: all %1 texture slots are already used")
                                 .arg(maxTextureUnits_));
        return;
    }
    // A sampler uniform holds the unit number, not the texture name: the third texture bound gets
    // 2.
    glUniform1i(location, boundUnits_);
    glActiveTexture(GLenum(GL_TEXTURE0 + boundUnits_));
    glEnable(target);
    glBindTexture(target, name);
    // The wrap mode is stored in the texture object, not in the unit, so it is set at each bind in
    // case the texture was last used with the other mode.
    if (wrap) {
        glTexParameteri(target, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(target, GL_TEXTURE_WRAP_T, wrap);
    }
    boundTargets_[boundUnits_] = target;
    ++boundUnits_;
}

// Gives the two factors of a linear ramp over the distance d: d * out[0] + out[1] is 1 at the
// start and 0 at the end. Start 10 and end 30 give -0.05 and 1.5, which makes 0.5 at distance 20.
// The power is passed on unchanged.
void LightAttenuation(float start, float end, float power, float out[3])
{
    // Keeps the start at least 0.001 below the end, so equal or swapped values give a very steep
    // ramp: start 50 and end 30 use 29.999.
    float s = start < end - 0.001f ? start : end - 0.001f;
    // From an end of 32768 on, end - 0.001 rounds back to end and the ramp would divide by 0:
    // the nearest start below the end is then the one just below it.
    if (!(s < end)) {
        // For an end of 40000 the next float down is 0.00390625 lower, so out[0] becomes -256
        // instead of infinite.
        s = std::nextafter(end, -HUGE_VALF);
    }
    out[0] = 1.0f / (s - end);
    out[1] = -end / (s - end);
    out[2] = power;
}

// Works out the base colour and opacity that SetUniforms multiplies with light and ambient.
// Without a material the result is the opaque floor colour. From an opacity of 0.4 up, the
// material's values pass through unchanged.
void SurfaceColour(const PassContext& context, const IMaterial* material, float tint[4], float& opacity)
{
    if (!material) {
        for (int i = 0; i < 4; ++i) {
            tint[i] = context.floorColour[i];
        }
        opacity = 1.0f;
        return;
    }
    Copy4(tint, material->GetDiffuseTint());
    opacity = material->GetOpacity();
    if (opacity < 0.4f) {
        // Glass: the tint goes towards the transmitted colour as the surface gets clearer.
        const float clear[4] = {0.9f, 0.9f, 0.9f, 1.0f};
        float a = material->GetRefractionAttenuation() / 100.0f;
        // Limits the share to 0..1; written this way round, a NaN also ends up as 0.
        a = a > 0.0f ? (a > 1.0f ? 1.0f : a) : 0.0f;
        float t[4];
        Copy4(t, material->GetRefractionTransmittance());
        // Attenuation moves the transmitted colour towards the clear one: 0 keeps it, 100 replaces
        // it. A red of 0.5 at attenuation 50 becomes 0.5 + 0.4 * 0.5 = 0.7.
        if (DiffersFrom(t, clear, 0.0001f)) {
            for (int i = 0; i < 4; ++i) {
                t[i] = t[i] + (clear[i] - t[i]) * a;
            }
        }
        // At opacity 0.4 the factor is 1 and the tint is kept, so there is no jump at the
        // threshold. At 0.1 it is 0.25: a tint of 0.3 against a transmitted 0.7 gives 0.6.
        if (DiffersFrom(tint, t, 0.0001f)) {
            for (int i = 0; i < 4; ++i) {
                tint[i] = t[i] + (tint[i] - t[i]) * (opacity / 0.4f);
            }
        } else {
            for (int i = 0; i < 4; ++i) {
                tint[i] = t[i];
            }
        }
        // Raised only after the blend above, which needs the real opacity: 0.1 blends with 0.25
        // but is passed on as 0.2.
        opacity = opacity > 0.2f ? opacity : 0.2f;
    }
}

// Writes to the program in use, so glUseProgram has to come first. A location of -1 means that the
// variant doesn't need the value, and the work for it is skipped.
void MaterialProgram::SetUniforms(const PassContext& context, const Matrix& model, const IMaterial* material,
                                  bool useEnvironment)
{
    auto loc = [this](int uniform) { return uniformLocations_[uniform]; };
    float tint[4];
    float opacity = 1.0f;
    SurfaceColour(context, material, tint, opacity);

    float light[4] = {0, 0, 0, 0};
    ILightNode* lightNode = context.light ? context.light->Light() : nullptr;
    if (lightNode) {
        const ColorF c = lightNode->GetColor();
        const float intensity = lightNode->GetIntensity();
        light[0] = c.r * intensity;
        light[1] = c.g * intensity;
        light[2] = c.b * intensity;
        light[3] = c.a * intensity;
        // The pass's light factor scales the light on materials only; the floor gets the plain
        // colour times intensity.
        if (material) {
            for (int i = 0; i < 4; ++i) {
                light[i] *= context.lightFactor[i];
            }
        }
    }

    if (loc(U_CAM_POS) >= 0) {
        glUniform3fv(loc(U_CAM_POS), 1, context.cameraPosition);
    }
    if (loc(U_SCREEN_RESOLUTION) >= 0) {
        glUniform2fv(loc(U_SCREEN_RESOLUTION), 1, context.screenSize);
    }
    // Without a light node these uniforms are not written and keep the values of the program's
    // previous draw.
    if (lightNode) {
        const TVec3<float> position = context.light->Position();
        if (loc(U_LIGHT_POS) >= 0) {
            glUniform3f(loc(U_LIGHT_POS), position.x, position.y, position.z);
        }
        if (loc(U_DIFFUSE) >= 0) {
            glUniform4f(loc(U_DIFFUSE), tint[0] * light[0], tint[1] * light[1], tint[2] * light[2],
                        tint[3] * light[3]);
        }
        if (loc(U_SPECULAR) >= 0) {
            if (material) {
                const ColorF& s = material->GetSpecularColor();
                const float level = material->GetSpecularLevel();
                glUniform4f(loc(U_SPECULAR), s.r * light[0] * level, s.g * light[1] * level,
                            s.b * light[2] * level, s.a * light[3] * level);
            } else {
                glUniform4f(loc(U_SPECULAR), 0, 0, 0, 0);
            }
        }
        // The exponent doubles with every quarter of glossiness: 0 gives 16, 0.5 gives 64 and 1
        // gives 256. Without a material it is 64, the value for 0.5.
        if (loc(U_SPECULAR_POWER) >= 0) {
            glUniform1f(loc(U_SPECULAR_POWER),
                        material ? std::pow(2.0f, 4.0f * material->GetGlossiness() + 4.0f) : 64.0f);
        }
        if (loc(U_LIGHT_ATTENUATION) >= 0) {
            float attenuation[3];
            LightAttenuation(lightNode->GetAttenuationStart(), lightNode->GetAttenuationEnd(),
                             lightNode->GetAttenuationPower(), attenuation);
            glUniform3fv(loc(U_LIGHT_ATTENUATION), 1, attenuation);
        }
        // The same test sets the shadow bits in PassFeatureMask, so a shadow variant finds its
        // cube map bound here.
        if (context.light->ShadowCubeTexture()) {
            BindTexture(U_TEX_SHADOW_MAP, GL_TEXTURE_CUBE_MAP, context.light->ShadowCubeTexture(), 0);
            if (loc(U_LIGHT_SHADOW_MAP_DEPTH_MA) >= 0) {
                glUniform2fv(loc(U_LIGHT_SHADOW_MAP_DEPTH_MA), 1, context.light->depthMapping);
            }
            if (loc(U_LIGHT_RADIUS) >= 0) {
                glUniform1f(loc(U_LIGHT_RADIUS), lightNode->GetRadius());
            }
        }
    }
    // GL_TRUE makes GL read the array row by row, as Matrix stores it. The translation stays in
    // the bottom row, which is the form for a row vector times the matrix.
    if (loc(U_MODEL_MATRIX) >= 0) {
        glUniformMatrix4fv(loc(U_MODEL_MATRIX), 1, GL_TRUE, model.m);
    }
    if (loc(U_VP_MATRIX) >= 0) {
        glUniformMatrix4fv(loc(U_VP_MATRIX), 1, GL_TRUE, context.viewProjection.m);
    }
    if (loc(U_MVP_MATRIX) >= 0) {
        Matrix mvp;
        Matrix::Multiply(mvp, model, context.viewProjection);
        glUniformMatrix4fv(loc(U_MVP_MATRIX), 1, GL_TRUE, mvp.m);
    }
    if (material) {
        if (loc(U_TEXTURE_MATRIX) >= 0) {
            // Two columns of three: (repeat U, 0, offset U) and (0, repeat V, offset V). The row
            // vector (u, v, 1) times this scales and then shifts: u 0.5 with repeat 2 and offset
            // 0.25 gives 1.25.
            const GLfloat texture[6] = {material->GetRepeatU(), 0.0f,
                                        material->GetOffsetU(), 0.0f,
                                        material->GetRepeatV(), material->GetOffsetV()};
            glUniformMatrix2x3fv(loc(U_TEXTURE_MATRIX), 1, GL_FALSE, texture);
        }
    }
    if (loc(U_AMBIENT) >= 0) {
        glUniform4f(loc(U_AMBIENT), tint[0] * context.ambient[0], tint[1] * context.ambient[1],
                    tint[2] * context.ambient[2], tint[3] * context.ambient[3]);
    }
    if (loc(U_OPACITY) >= 0) {
        glUniform1f(loc(U_OPACITY), opacity);
    }
    if (material) {
        if (loc(U_REFLECTION) >= 0) {
            glUniform1f(loc(U_REFLECTION), material->GetReflectionLevel());
        }
        if (loc(U_REFLECTION_MATRIX) >= 0) {
            Matrix identity;
            Matrix::Identity(identity);
            float m3[9];
            // The environment's rotation applies only to the environment image; a part's own
            // reflection texture gets the identity.
            UpperLeft3x3(useEnvironment ? context.environmentMatrix : identity, m3);
            glUniformMatrix3fv(loc(U_REFLECTION_MATRIX), 1, GL_TRUE, m3);
        }
        if (loc(U_REFLECTION_COLOR) >= 0) {
            const ColorF& t = material->GetReflectionTint();
            const float k = useEnvironment ? context.environmentIntensity : 1.0f;
            glUniform4f(loc(U_REFLECTION_COLOR), t.r * k, t.g * k, t.b * k, t.a * k);
        }
        // The index is turned into the ratio from air into the material and the reflectance at
        // head-on view. An index of 1.5 gives 0.667 and (0.5 / 2.5) squared = 0.04.
        const float n = material->GetRefractionIndex();
        if (loc(U_REFRACTION_INDEX) >= 0) {
            glUniform1f(loc(U_REFRACTION_INDEX), 1.0f / n);
        }
        if (loc(U_REFRACTION_R0) >= 0) {
            const float r = (n - 1.0f) / (n + 1.0f);
            glUniform1f(loc(U_REFRACTION_R0), r * r);
        }
        if (loc(U_REFRACTION_COLOR) >= 0) {
            glUniform4f(loc(U_REFRACTION_COLOR), 1, 1, 1, 1);
        }
        if (loc(U_REFRACTION_BLUR) >= 0) {
            glUniform1f(loc(U_REFRACTION_BLUR), material->GetRefractionBlur() * 7.0f * 0.25f);
        }
        if (loc(U_REFLECTION_BLUR) >= 0) {
            glUniform1f(loc(U_REFLECTION_BLUR), material->GetReflectionBlur() * 5.0f);
        }
        if (loc(U_BUMP_LEVEL) >= 0) {
            glUniform1f(loc(U_BUMP_LEVEL), material->GetBumpLevel());
        }
    }
    if (loc(U_AMBIENT_OCCLUSION) >= 0) {
        glUniform1f(loc(U_AMBIENT_OCCLUSION), context.aoLevel);
    }
    // Jitter and occlusion take their units after the material textures and the shadow map, so
    // they are the first to go without when the units run out.
    BindTexture(U_TEX_JITTER, GL_TEXTURE_3D, context.jitterTexture, 0);
    BindTexture(U_TEX_AMBIENT_OCCLUSION, GL_TEXTURE_2D,
                material ? context.aoTextureObjects : context.aoTextureFloor, 0);
    if (loc(U_AMBIENT_OCCLUSION_MATRIX) >= 0) {
        glUniformMatrix4fv(loc(U_AMBIENT_OCCLUSION_MATRIX), 1, GL_TRUE, context.aoMatrix.m);
    }
}

void MaterialProgram::SetAttributePointers()
{
    for (int i = 0; i < ATTRIBUTE_COUNT; ++i) {
        const GLint location = attributeLocations_[i];
        if (location < 0) {
            continue;
        }
        // With an array buffer bound, the pointer argument is a byte offset into it, hence the
        // cast.
        glVertexAttribPointer(GLuint(location), kAttributeLayout[i].size, GL_FLOAT, GL_FALSE,
                              RenderMesh::kVertexStride,
                              reinterpret_cast<const void*>(kAttributeLayout[i].offset));
        glEnableVertexAttribArray(GLuint(location));
    }
}

// ---- cache

MaterialProgram* MaterialProgramCache::GetProgram(quint32 mask)
{
    // The cache owns the programs and callers only borrow the pointer. Each mask is compiled once,
    // on its first request, and a variant that failed is returned as well; Begin then turns it
    // down.
    auto found = programs_.find(mask);
    if (found != programs_.end()) {
        return found->second.get();
    }
    MaterialProgram* program = new MaterialProgram(mask);
    programs_[mask].reset(program);
    return program;
}

// Compiles the ambient variant ahead of the first draw. With no context the mask lacks the
// transparency bits and the reflection texture bit that comes from the environment, so parts that
// need those still compile when first drawn, as do the depth and light variants.
void MaterialProgramCache::Precompile(const RenderMesh& part, bool aoOnObjects)
{
    GetProgram(FEATURE_AMBIENT | (aoOnObjects ? FEATURE_AMBIENT_OCCLUSION : 0u) |
               MaterialFeatureMask(part, nullptr));
}

// ---- masks and drawing

quint32 MaterialFeatureMask(const RenderMesh& part, const PassContext* context)
{
    const IMaterial* m = part.Material();
    if (!m) {
        return 0;
    }
    // At an opacity of 0.15 or less the texture bit stays off, in the depth pass too.
    quint32 mask =
        part.HasTexture(MATERIAL_SLOT_DIFFUSE) && m->GetOpacity() > 0.15f ? FEATURE_DIFFUSE_TEXTURE : 0u;
    // Depth needs none of the bits below, so materials that differ only in reflection,
    // transparency or bumps share a depth variant.
    if (context && context->kind == PASS_DEPTH) {
        return mask;
    }
    // The reflection bits are nested: a texture, mask or blur counts only on a reflecting
    // material, and a blur mask only when there is blur.
    if (m->GetReflectionLevel() > 0.0f || m->GetFresnelReflection()) {
        mask |= FEATURE_REFLECTION;
        if (m->GetFresnelReflection()) {
            mask |= FEATURE_FRESNEL_REFLECTION;
        }
        if (part.HasTexture(MATERIAL_SLOT_REFLECTION) ||
            (context && m->GetPhysicalReflection() && context->environmentTexture)) {
            mask |= FEATURE_REFLECTION_TEXTURE;
        }
        if (part.HasTexture(MATERIAL_SLOT_REFLECTION_MASK)) {
            mask |= FEATURE_REFLECTION_MASK;
        }
        if (m->GetReflectionBlur() > 0.0f) {
            mask |= FEATURE_REFLECTION_BLUR;
            if (part.HasTexture(MATERIAL_SLOT_REFLECTION_BLUR_MASK)) {
                mask |= FEATURE_REFLECTION_BLUR_MASK;
            }
        }
    }
    // A diffuse texture with alpha makes even a fully opaque material transparent. The bit also
    // needs the pass's refraction image; without one the part is drawn with a variant that has no
    // transparency.
    if ((m->GetOpacity() < 1.0f || part.DiffuseHasAlpha()) && context && context->refractionTexture) {
        mask |= FEATURE_TRANSPARENT;
        if (m->GetRefractionBlur() > 0.0f) {
            mask |= FEATURE_REFRACTION_BLUR;
        }
    }
    if (part.HasTexture(MATERIAL_SLOT_BUMP)) {
        mask |= FEATURE_NORMALMAP_TEXTURE;
    }
    return mask;
}

// Gives the bits that depend on the pass rather than the surface. A result of 0 means an unknown
// pass, and both draw functions then draw nothing.
quint32 PassFeatureMask(const PassContext& context, const IMaterial* material, bool floor, int hardwarePcf)
{
    switch (context.kind) {
    case PASS_DEPTH:
        return FEATURE_DEPTH;
    case PASS_AMBIENT: {
        const GLuint ao = floor ? context.aoTextureFloor : context.aoTextureObjects;
        // Occlusion needs a level above 0 and the texture made for this kind of surface.
        return FEATURE_AMBIENT | (context.aoLevel > 0.0f && ao ? FEATURE_AMBIENT_OCCLUSION : 0u);
    }
    case PASS_LIGHT: {
        quint32 mask = FEATURE_OMNI_LIGHT;
        // The floor has no material to ask, so its setting comes from the context.
        const bool diffuse =
            floor ? context.floorDiffuseLighting : (material && material->GetDiffuseLighting());
        if (diffuse) {
            mask |= FEATURE_DIFFUSE_LIGHTING;
        }
        ILightNode* light = context.light ? context.light->Light() : nullptr;
        if (light && light->GetAttenuationEnabled()) {
            mask |= FEATURE_ATTENUATION_ENABLED;
        }
        if (context.light && context.light->ShadowCubeTexture()) {
            mask |= FEATURE_SHADOW_MAP | FEATURE_SOFT_SHADOW;
            // The flag has to match the one CreateShadowCube read, because the compare mode is
            // fixed in the texture: a plain sampler on a comparing texture, or the reverse, gives
            // undefined results.
            if (hardwarePcf) {
                mask |= FEATURE_HARDWARE_PCF;
            }
        }
        return mask;
    }
    default:
        return 0;
    }
}

void DrawMaterialMesh(MaterialProgramCache& cache, const PassContext& context, const RenderMesh& part)
{
    const quint32 pass = PassFeatureMask(context, part.Material(), false, cache.hardwarePcf);
    // A part whose buffers could not be made has nothing to draw from.
    if (!pass || !part.IsDrawable()) {
        return;
    }
    MaterialProgram* program = cache.GetProgram(pass | MaterialFeatureMask(part, &context));
    // False here means that the variant didn't compile; the part is skipped and End must not run.
    if (program->Begin(context, part)) {
        // The null pointer is offset 0 in the index buffer that Begin bound, which holds 32-bit
        // indices.
        glDrawElements(GL_TRIANGLES, GLsizei(part.IndexCount()), GL_UNSIGNED_INT, nullptr);
        program->End();
    }
}

// The vertex buffer has to use the same layout as mesh parts, and the index buffer 32-bit triangle
// indices. Without a material, the variant depends only on the pass and on whether the floor is
// invisible.
void DrawMaterialFloor(MaterialProgramCache& cache, const PassContext& context, const Matrix& model,
                       GLuint vertexBuffer, GLuint indexBuffer, GLsizei indexCount)
{
    const quint32 pass = PassFeatureMask(context, nullptr, true, cache.hardwarePcf);
    if (!pass) {
        return;
    }
    MaterialProgram* program = cache.GetProgram(
        FEATURE_FLOOR_PLANE | (context.invisibleFloor ? FEATURE_INVISIBLE_FLOOR : 0u) | pass);
    if (program->BeginSurface(context, model, vertexBuffer, indexBuffer)) {
        glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
        program->End();
    }
}

} // namespace vistagl
