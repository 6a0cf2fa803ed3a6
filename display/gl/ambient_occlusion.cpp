/*
 * Computes ambient occlusion textures in two interchangeable ways and passes them on through the
 * PassContext. CreateAmbientOcclusion picks the method by name. ScreenSpaceAO runs a shader over
 * the position and normal textures of the GBuffer at viewport size, while SimpleAO draws the
 * meshes from above as dark shapes and blurs them into a texture for the floor. Both prepare
 * programs and framebuffers in their constructors, so a GL context must be current there, in
 * Render and in the destructors. Render writes its matrix and textures to the context only when it
 * returns true, and puts back the caller's framebuffer and viewport after drawing.
 */
#include "ambient_occlusion.h"

#include "framebuffer_functions.h"
#include "plugin_context.h"
#include "render_node.h"
#include "render_targets.h"
#include "shader_loader.h"

#include <vorta/Logging.h>

namespace vistagl {
namespace {

// Covers the viewport exactly when both matrices are identity or the shader ignores them. The
// corners run clockwise, which is the front side under the GL_CW setting of
// AdvancedGLWidget::DrawFrame, so back-face culling does not remove the quad.
void DrawFullScreenQuad()
{
    glBegin(GL_QUADS);
    glVertex2f(1, -1);
    glVertex2f(-1, -1);
    glVertex2f(-1, 1);
    glVertex2f(1, 1);
    glEnd();
}

// Leaves GL_MODELVIEW as the current matrix mode. The previous matrices are overwritten, not
// pushed, so later drawing has to load its own.
void IdentityMatrices()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

} // namespace

// Names are compared without regard to case, and a null string selects the simple method. An
// unknown name gives a null pointer, so callers must check. The object is created with new and
// belongs to the caller.
IAmbientOcclusion* CreateAmbientOcclusion(const QString& mode)
{
    if (mode.isNull() || mode.compare(QLatin1String("Simple"), Qt::CaseInsensitive) == 0) {
        return new SimpleAO;
    }
    if (mode.compare(QLatin1String("Screen Space"), Qt::CaseInsensitive) == 0) {
        return new ScreenSpaceAO;
    }
    return nullptr;
}

// ---- screen space

ScreenSpaceAO::ScreenSpaceAO()
{
    Matrix::Identity(matrix_);
    noise_ = CreateNoiseTexture(kNoiseSize, kNoiseSize);
    const FramebufferFunctions& fbo = Framebuffers();
    // Without framebuffer support only the noise texture exists and program_ is not loaded. Render
    // makes the same test first and returns false.
    if (!fbo.HasFramebuffers()) {
        return;
    }
    program_ = LoadShaderProgram(QStringLiteral("ssao"), QByteArray());
    if (program_ && glIsProgram(program_)) {
        AppLogger()->Info(
            QStringLiteral("Compile screen space ambient occlusion shader program successfully done"));
        texPosition_ = glGetUniformLocation(program_, "texPosition");
        texNormal_ = glGetUniformLocation(program_, "texNormal");
        texNoise_ = glGetUniformLocation(program_, "texNoise");
    } else {
        // Zero marks the program as unusable. Render then returns false instead of drawing with a
        // broken shader.
        program_ = 0;
        AppLogger()->Error(QStringLiteral("Failed to compile screen space ambient occlusion shader program"));
    }
    // The framebuffer bound at this moment need not be the window's, as RenderOffscreen binds one
    // of its own, so the previous binding is restored rather than 0.
    const GLuint previous = CurrentFramebuffer();
    fbo.GenFramebuffers(1, &framebuffer_);
    fbo.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    // The read buffer is state of the bound framebuffer object. This one is only drawn into, so
    // reading is switched off for it.
    glReadBuffer(GL_NONE);
    fbo.BindFramebuffer(GL_FRAMEBUFFER, previous);
}

ScreenSpaceAO::~ScreenSpaceAO()
{
    DeleteTexture(texture_);
    if (framebuffer_) {
        Framebuffers().DeleteFramebuffers(1, &framebuffer_);
    }
    DeleteTexture(noise_);
    if (program_ && glIsProgram(program_)) {
        glDeleteProgram(program_);
    }
}

// Draws one full-screen pass into texture_, which is kept between frames and rebuilt only when the
// size changes. The mesh list is not needed, since the geometry comes from the GBuffer textures.
// Returns false, leaving the context's fields alone, if framebuffers, a complete target or the
// program are missing.
bool ScreenSpaceAO::Render(PassContext& context, const std::vector<MeshNode*>&)
{
    const FramebufferFunctions& fbo = Framebuffers();
    if (!fbo.HasFramebuffers()) {
        return false;
    }
    const GLuint previous = CurrentFramebuffer();
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int w = viewport[2] - viewport[0], h = viewport[3] - viewport[1];
    if (w != width_ || h != height_) {
        width_ = w;
        height_ = h;
        // The outcome is remembered together with the size, so a failed set-up is not tried again
        // each frame, only after the next change of size.
        valid_ = false;
        DeleteTexture(texture_);
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // Discards an older error so that the check after glTexImage2D concerns that call.
        glGetError();
        // The null pointer reserves storage without uploading pixels; the pass below fills it.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
        if (glGetError() != GL_NO_ERROR) {
            AppLogger()->Error(QStringLiteral("Failed to specify screen space ambient occlusion texture"));
            DeleteTexture(texture_);
        }
        glBindTexture(GL_TEXTURE_2D, 0);
        fbo.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        fbo.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
        valid_ = fbo.CheckFramebufferComplete();
        fbo.BindFramebuffer(GL_FRAMEBUFFER, previous);
    }
    if (!valid_) {
        return false;
    }
    // Columns 0 and 1 remapped so that x and y run 0..1 across the screen after the division.
    matrix_ = context.viewProjection;
    for (int row = 0; row < 4; ++row) {
        float* m = matrix_.m + 4 * row;
        // Column 3 yields w, so this computes (x + w) / 2. After division by w the range -1..1
        // becomes 0..1: x = 1 with w = 2 gives 1.5 / 2 = 0.75, the same as (0.5 + 1) / 2. Column 3
        // itself must stay unchanged for this to hold.
        m[0] = (m[0] + m[3]) * 0.5f;
        m[1] = (m[1] + m[3]) * 0.5f;
    }
    if (!program_ || !glIsProgram(program_)) {
        return false;
    }
    fbo.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glViewport(0, 0, width_, height_);
    glUseProgram(program_);
    IdentityMatrices();
    int units = 0;
    // Gives each input the next free texture unit. A uniform the shader does not have (location
    // -1) or a missing texture takes no unit, so the used units stay contiguous from 0 and the
    // clean-up loop can undo exactly those. The program must be in use already, because
    // glUniform1i acts on the current one.
    auto bind = [&units](GLint location, GLuint texture) {
        if (location < 0 || !texture) {
            return;
        }
        glUniform1i(location, units);
        glActiveTexture(GLenum(GL_TEXTURE0 + units));
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture);
        ++units;
    };
    GBuffer* gBuffer = context.gBuffer;
    bind(texPosition_, gBuffer ? gBuffer->PositionTexture() : 0);
    bind(texNormal_, gBuffer ? gBuffer->NormalTexture() : 0);
    bind(texNoise_, noise_);
    glDisable(GL_BLEND);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnable(GL_TEXTURE_2D);
    DrawFullScreenQuad();
    // Runs from the highest unit down so that unit 0 is the active one afterwards, which the
    // fixed-function code that follows expects.
    for (int unit = units - 1; unit >= 0; --unit) {
        glActiveTexture(GLenum(GL_TEXTURE0 + unit));
        glDisable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    glDisable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glUseProgram(0);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    // Restores the caller's target before the result is published, so texture_ is no longer being
    // drawn into when it is sampled.
    fbo.BindFramebuffer(GL_FRAMEBUFFER, previous);
    context.aoMatrix = matrix_;
    // Objects and floor share one texture here, since the screen-space result covers whatever is
    // visible. SimpleAO fills only the floor's.
    context.aoTextureObjects = texture_;
    context.aoTextureFloor = texture_;
    return true;
}

// ---- simple

SimpleAO::SimpleAO()
{
    // A world point (x, y, z) goes to (0.0025 x + 0.5, 0.0025 y + 0.5): the square +-200.
    for (float& m : matrix_.m) {
        m = 0.0f;
    }
    // For x = 200 this gives 0.0025 * 200 + 0.5 = 1, for x = -200 it gives 0. Elements 12 and 13
    // are the translation, as points are multiplied as row vectors. The z column stays zero, so
    // height has no influence.
    matrix_.m[0] = matrix_.m[5] = 0.0025f;
    matrix_.m[12] = matrix_.m[13] = 0.5f;
    matrix_.m[15] = 1.0f;
    const FramebufferFunctions& fbo = Framebuffers();
    if (!fbo.HasFramebuffers()) {
        return;
    }
    program_ = LoadShaderProgram(QStringLiteral("blur"), QByteArray());
    if (!program_ || !glIsProgram(program_)) {
        program_ = 0;
        AppLogger()->Error(QStringLiteral("Failed to compile blur shader program"));
    } else {
        // Clears older errors, so that the checks below report only the uniform lookups.
        glGetError();
        uTexture_ = glGetUniformLocation(program_, "uTexture");
        if (glGetError() != GL_NO_ERROR) {
            AppLogger()->Error(QStringLiteral("Could not get uniform location for uTexture"));
        }
        uOffset_ = glGetUniformLocation(program_, "uOffset");
        if (glGetError() != GL_NO_ERROR) {
            AppLogger()->Error(QStringLiteral("Could not get uniform location for uOffset"));
        }
        AppLogger()->Info(QStringLiteral("Compile blur shader program successfully done"));
    }
    const GLuint previous = CurrentFramebuffer();
    fbo.GenFramebuffers(1, &framebuffer_);
    fbo.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glReadBuffer(GL_NONE);
    bool failed = false;
    // Two textures of equal size and format, because a blur pass cannot read the texture it draws
    // into. Linear filtering lets the blur sample between texels.
    for (GLuint& texture : textures_) {
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glGetError();
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSize, kSize, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
        // Collects the result over both textures: one failure is enough to give up the pair, and
        // valid_ is then not set by the check below.
        failed = failed || glGetError() != GL_NO_ERROR;
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    if (failed) {
        AppLogger()->Error(QStringLiteral("Failed to specify screen space ambient occlusion texture"));
        DeleteTexture(textures_[0]);
        DeleteTexture(textures_[1]);
    } else {
        fbo.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textures_[0], 0);
        valid_ = fbo.CheckFramebufferComplete();
    }
    fbo.BindFramebuffer(GL_FRAMEBUFFER, previous);
}

SimpleAO::~SimpleAO()
{
    DeleteTexture(textures_[0]);
    DeleteTexture(textures_[1]);
    if (framebuffer_) {
        Framebuffers().DeleteFramebuffers(1, &framebuffer_);
    }
    if (program_ && glIsProgram(program_)) {
        glDeleteProgram(program_);
    }
}

// Draws the meshes as seen from above into textures_[0], then blurs the image in four passes
// between the two textures. It does nothing when the floor is hidden, since only the floor uses
// the result. A missing uTexture stops it as well, while a missing uOffset only skips that upload.
bool SimpleAO::Render(PassContext& context, const std::vector<MeshNode*>& nodes)
{
    const FramebufferFunctions& fbo = Framebuffers();
    if (!fbo.HasFramebuffers() || !valid_ || !program_ || !glIsProgram(program_) || uTexture_ < 0 ||
        !context.showFloor) {
        return false;
    }
    const GLuint previous = CurrentFramebuffer();
    GLint saved[4];
    glGetIntegerv(GL_VIEWPORT, saved);
    fbo.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    fbo.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textures_[0], 0);
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glViewport(0, 0, kSize, kSize);
    // White means unoccluded. The meshes are drawn over it in black, with alpha 0 in both cases.
    glClearColor(1, 1, 1, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_BLEND);
    glColor4f(0, 0, 0, 0);

    // Seen from above, objects between heights 0 and 100, an 8-texel white border around.
    const float border = 8.0f / float(kSize);
    // The projection and the viewport shrink by the same 8 texels on each side, so texel t still
    // corresponds to box_.min.x + t / kSize * size.x over the whole texture. Changing one without
    // the other would shift the shadows against the objects. The white border also matters for
    // GL_CLAMP_TO_EDGE, which repeats the edge texels outside the texture.
    const TVec3<float> size = box_.max - box_.min;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(box_.min.x + border * size.x, box_.min.x + (1.0f - border) * size.x, box_.min.y + border * size.y,
            box_.min.y + (1.0f - border) * size.y, box_.min.z, box_.max.z);
    glViewport(8, 8, kSize - 16, kSize - 16);
    Matrix identity;
    Matrix::Identity(identity);
    // Any surface must leave its mark whichever way it faces, so culling is off for the meshes and
    // back on afterwards.
    glDisable(GL_CULL_FACE);
    for (MeshNode* node : nodes) {
        node->RenderPlain(identity);
    }
    glEnable(GL_CULL_FACE);

    glViewport(0, 0, kSize, kSize);
    IdentityMatrices();
    glUseProgram(program_);
    glUniform1i(uTexture_, 0);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    float offset[2] = {1.0f / float(kSize), 1.0f / float(kSize)};
    // Passes 0 and 2 read textures_[0] and write textures_[1]; passes 1 and 3 go the other way.
    // The number of passes must stay even, or the final image would end in textures_[1] while
    // textures_[0] is published below.
    for (int i = 0; i < 4; ++i) {
        fbo.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textures_[1 - i % 2],
                                 0);
        glBindTexture(GL_TEXTURE_2D, textures_[i % 2]);
        if (uOffset_ >= 0) {
            glUniform2fv(uOffset_, 1, offset);
        }
        // Each pass samples about the square root of 2 further out: roughly 1, 1.41, 2 and 2.83
        // texels. A wide blur thus results from few passes.
        offset[0] *= 1.4142f;
        offset[1] *= 1.4142f;
        DrawFullScreenQuad();
    }
    glEnable(GL_DEPTH_TEST);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    glUseProgram(0);
    glViewport(saved[0], saved[1], saved[2], saved[3]);
    fbo.BindFramebuffer(GL_FRAMEBUFFER, previous);
    context.aoMatrix = matrix_;
    // No occlusion texture for objects: a view from above says nothing about their sides. aoMatrix
    // maps world x and y to coordinates in the floor texture.
    context.aoTextureObjects = 0;
    context.aoTextureFloor = textures_[0];
    return true;
}

} // namespace vistagl
