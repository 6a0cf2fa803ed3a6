/*
 * Puts the mirrored picture and the separately lit floor into the visible frame. Both effects work
 * in two phases: drawing between Begin and End goes into a texture, and a later draw call brings
 * that texture onto the floor or over the screen. The later calls return at once while their
 * target is invalid, so a failed setup costs the effect and not the frame. A current GL context is
 * needed throughout, destruction included, and floor vertices are 60 bytes apart with a
 * three-float position first.
 */
#include "floor_effects.h"

#include "framebuffer_functions.h"
#include "plugin_context.h"
#include "render_camera.h"
#include "shader_loader.h"

#include <vorta/Logging.h>

namespace vistagl {

// ---- reflection

FloorReflection::FloorReflection()
{
    program_ = LoadShaderProgram(QStringLiteral("floor_reflection"), QByteArray());
    // A failure leaves program_ at 0 and the locations at their -1 defaults, which later checks
    // for a missing program or uniform rely on.
    if (!program_ || !glIsProgram(program_)) {
        program_ = 0;
        AppLogger()->Error(QStringLiteral("Failed to compile floor reflection shader program"));
        return;
    }
    AppLogger()->Info(QStringLiteral("Compile floor reflection shader program successfully done"));
    position_ = glGetAttribLocation(program_, "aPosition");
    // Spelled as in the shader text.
    const char* names[UNIFORM_COUNT] = {"texReflection",     "texDepth",          "uIVPMatrix",
                                        "uRelflectionLevel", "uRelflectionDecay", "uRelflectionBlur",
                                        "uMVPMatrix"};
    // The names stand in the order of the Uniform enum: index 3 is both LEVEL and the level's
    // name, so a new uniform needs the same place in both. GL answers -1 for a name the linked
    // program does not use, and Draw then skips it.
    for (int i = 0; i < UNIFORM_COUNT; ++i) {
        uniforms_[i] = glGetUniformLocation(program_, names[i]);
    }
}

FloorReflection::~FloorReflection()
{
    buffer_.Release();
    if (program_ && glIsProgram(program_)) {
        glDeleteProgram(program_);
    }
}

// Works through the camera's placement: the inverted view puts the camera into the world, the
// mirror negates its height, and a second inversion makes a view of it again. A camera at height 5
// moves to -5, so a point at height 2 appears where the real camera would see height -2. The
// mirror changes handedness, so triangles reverse their winding on screen.
Matrix FloorReflection::MirroredViewMatrix(const RenderCamera& camera)
{
    Matrix placement;
    Matrix::Identity(placement);
    Matrix::Inverse(placement, camera.View());
    Matrix mirror;
    Matrix::Identity(mirror);
    mirror.m[10] = -1.0f;
    Matrix mirrored;
    // Vectors are rows in this matrix layout, so the left factor acts first: camera to world, then
    // the mirror.
    Matrix::Multiply(mirrored, placement, mirror);
    Matrix view = camera.View();
    Matrix::Inverse(view, mirrored);
    return view;
}

void FloorReflection::Draw(const RenderCamera& camera, float level, float decay, float blur,
                           GLuint vertexBuffer, GLuint indexBuffer, GLsizei indexCount)
{
    if (!buffer_.IsValid()) {
        return;
    }
    glUseProgram(program_);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    int units = 0;
    // A unit is used up only by a texture that is really bound, so units stay packed: if the
    // reflection is skipped, the depth texture gets unit 0. Afterwards the counter tells the
    // clean-up loop how many units to undo.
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
    bind(uniforms_[TEX_REFLECTION], buffer_.ColourTexture(0));
    bind(uniforms_[TEX_DEPTH], buffer_.DepthTexture());
    if (uniforms_[IVP_MATRIX] >= 0) {
        Matrix product;
        // View before projection, as for the ordinary camera; the inverse then leads from the
        // mirrored camera's clip space back to the world.
        Matrix::Multiply(product, MirroredViewMatrix(camera), camera.Projection());
        Matrix inverse;
        Matrix::Identity(inverse);
        Matrix::Inverse(inverse, product);
        // GL_TRUE reads m row by row, so the shader sees the translation in the bottom row and has
        // to multiply with the vector on the left.
        glUniformMatrix4fv(uniforms_[IVP_MATRIX], 1, GL_TRUE, inverse.m);
    }
    if (uniforms_[LEVEL] >= 0) {
        glUniform1f(uniforms_[LEVEL], level);
    }
    if (uniforms_[DECAY] >= 0) {
        glUniform1f(uniforms_[DECAY], decay);
    }
    if (uniforms_[BLUR] >= 0) {
        glUniform1f(uniforms_[BLUR], blur);
    }
    if (uniforms_[MVP_MATRIX] >= 0) {
        glUniformMatrix4fv(uniforms_[MVP_MATRIX], 1, GL_TRUE, camera.ViewProjection().m);
    }
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    if (position_ >= 0) {
        glVertexAttribPointer(GLuint(position_), 3, GL_FLOAT, GL_FALSE, 60, nullptr);
        glEnableVertexAttribArray(GLuint(position_));
    }
    // The null pointer means offset 0 only while buffers are bound; with name 0 GL would take it
    // as a client memory address.
    if (vertexBuffer && indexBuffer) {
        glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
    }
    if (position_ >= 0) {
        glDisableVertexAttribArray(GLuint(position_));
    }
    // Counting down leaves unit 0 active, the unit that single-texture code expects.
    for (int unit = units - 1; unit >= 0; --unit) {
        glActiveTexture(GLenum(GL_TEXTURE0 + unit));
        glDisable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    glUseProgram(0);
}

// ---- floor lighting

FloorLightingTarget::~FloorLightingTarget()
{
    Release();
}

void FloorLightingTarget::Release()
{
    valid_ = false;
    if (framebuffer_) {
        Framebuffers().DeleteFramebuffers(1, &framebuffer_);
        framebuffer_ = 0;
    }
    DeleteTexture(texture_);
}

// Relies on Begin having set the size and savedFramebuffer_ and released the old objects.
void FloorLightingTarget::Build()
{
    const FramebufferFunctions& fbo = Framebuffers();
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Takes away an error left by earlier calls, so that the test below does not blame the texture
    // for it.
    glGetError();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    if (glGetError() != GL_NO_ERROR) {
        AppLogger()->Error(QStringLiteral("Failed to specify floor lighting texture"));
        DeleteTexture(texture_);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    fbo.GenFramebuffers(1, &framebuffer_);
    fbo.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    fbo.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    // The check looks at the bound framebuffer, so it has to come before the saved one is bound
    // again.
    valid_ = fbo.CheckFramebufferComplete();
    fbo.BindFramebuffer(GL_FRAMEBUFFER, savedFramebuffer_);
}

bool FloorLightingTarget::Begin()
{
    const FramebufferFunctions& fbo = Framebuffers();
    if (!fbo.CanRenderToTexture()) {
        return false;
    }
    savedFramebuffer_ = CurrentFramebuffer();
    glGetIntegerv(GL_VIEWPORT, savedViewport_);
    const int w = savedViewport_[2] - savedViewport_[0];
    const int h = savedViewport_[3] - savedViewport_[1];
    // The first call with a non-empty viewport also lands here, because the size starts at 0 by 0.
    // A build that failed is not tried again until the size changes.
    if (w != width_ || h != height_) {
        width_ = w;
        height_ = h;
        Release();
        Build();
    }
    if (!valid_) {
        return false;
    }
    fbo.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, width_, height_);
    // White is neutral when multiplied: 1 leaves the picture as it is, while a lit value of 0.5
    // turns 0.8 into 0.4.
    glClearColor(1, 1, 1, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    return true;
}

void FloorLightingTarget::End()
{
    // Depth testing is switched on whatever its state was before Begin; viewport and framebuffer
    // return to the saved ones.
    glEnable(GL_DEPTH_TEST);
    glViewport(savedViewport_[0], savedViewport_[1], savedViewport_[2], savedViewport_[3]);
    Framebuffers().BindFramebuffer(GL_FRAMEBUFFER, savedFramebuffer_);
}

void FloorLightingTarget::DrawOnFloor(const RenderCamera& camera, GLuint vertexBuffer, GLuint indexBuffer,
                                      GLsizei indexCount)
{
    if (!valid_) {
        return;
    }
    // Pushes the floor's depth slightly away from the viewer, so that geometry lying in the same
    // plane can still pass the depth test against it.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.0f, 1.0f);
    // With colour writes off, this pass leaves only depth behind. They must be on again before the
    // multiplying quad, which would otherwise change nothing.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDisable(GL_BLEND);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(camera.Projection().m);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(camera.View().m);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 60, nullptr);
    if (vertexBuffer && indexBuffer) {
        glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    DrawScreenQuad(texture_, SCREEN_QUAD_MULTIPLY, 1, 1, 1, 1, 0, 0, 1, 1, 0, 1, 1, 0);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

} // namespace vistagl
