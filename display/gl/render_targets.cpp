/*
 * Redirects drawing into textures through two framebuffer targets, one with colour and depth and
 * one with position, normal and depth. Begin notes the caller's framebuffer and viewport, rebuilds
 * the textures when the size differs from the last one, then binds and clears the target. The
 * caller draws and calls End, which restores what Begin noted. Calls need a current OpenGL
 * context, and End belongs to a Begin that returned true.
 */
#include "render_targets.h"

#include "framebuffer_functions.h"
#include "plugin_context.h"
#include "shader_loader.h"

#include <vorta/Logging.h>

namespace vistagl {
namespace {

void DrainErrors()
{
    // The limit of 16 ends the loop even when glGetError keeps reporting an error, as it can
    // without a usable context.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

// A texture with clamping, nearest filtering and no data; 0 (logged) when the driver refuses.
GLuint MakeTexture(GLint wrap, GLint internalFormat, int width, int height, GLenum format, GLenum type,
                   const QString& failure)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Errors left by earlier calls are cleared first, so that the check after glTexImage2D judges
    // this allocation alone. The texture stays bound on return, and the Build methods unbind it.
    DrainErrors();
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, type, nullptr);
    if (glGetError() != GL_NO_ERROR) {
        AppLogger()->Error(failure);
        glDeleteTextures(1, &texture);
        texture = 0;
    }
    return texture;
}

bool ViewportSize(int saved[4], int& width, int& height)
{
    glGetIntegerv(GL_VIEWPORT, saved);
    const int w = saved[2] - saved[0];
    const int h = saved[3] - saved[1];
    const bool changed = w != width || h != height;
    width = w;
    height = h;
    return changed;
}

} // namespace

// Takes the name by reference and zeroes it, so a repeated release does nothing.
void DeleteTexture(GLuint& texture)
{
    if (texture) {
        glDeleteTextures(1, &texture);
        texture = 0;
    }
}

GLenum DepthTextureFormat()
{
    GLint bits = 0;
    // Reads the depth of the framebuffer bound at this moment. Both Build methods call this before
    // binding their own, so the caller's depth decides. Anything but 16 bits, 0 included, gets 24.
    glGetIntegerv(GL_DEPTH_BITS, &bits);
    return bits == 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24;
}

// ---- render buffer

RenderBuffer::~RenderBuffer()
{
    Release();
}

void RenderBuffer::Release()
{
    // Marks the target unusable until Build has checked a new framebuffer.
    valid_ = false;
    if (framebuffer_) {
        Framebuffers().DeleteFramebuffers(1, &framebuffer_);
        framebuffer_ = 0;
    }
    DeleteTexture(colour_[0]);
    DeleteTexture(colour_[1]);
    DeleteTexture(depth_);
}

void RenderBuffer::Build()
{
    const FramebufferFunctions& fbo = Framebuffers();
    ++builds_;
    for (int i = 0; i < 2; ++i) {
        colour_[i] = MakeTexture(GL_CLAMP, GL_RGBA8, width_, height_, GL_BGRA, GL_UNSIGNED_BYTE,
                                 QStringLiteral("Failed to specify Render buffer texture %1").arg(i));
    }
    depth_ = MakeTexture(GL_CLAMP, GLint(DepthTextureFormat()), width_, height_, GL_DEPTH_COMPONENT, GL_FLOAT,
                         QStringLiteral("Failed to specify Render buffer depth texture"));
    glBindTexture(GL_TEXTURE_2D, 0);
    fbo.GenFramebuffers(1, &framebuffer_);
    fbo.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    // Both colour textures are allocated, but the first is the one attached here.
    fbo.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_[0], 0);
    fbo.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    valid_ = fbo.CheckFramebufferComplete();
    // Hands the caller's framebuffer back, because Begin may still give up after a failed build.
    fbo.BindFramebuffer(GL_FRAMEBUFFER, savedFramebuffer_);
}

bool RenderBuffer::Begin()
{
    const FramebufferFunctions& fbo = Framebuffers();
    if (!fbo.CanRenderToTexture()) {
        return false;
    }
    // Must precede Build, which rebinds this framebuffer when it finishes.
    savedFramebuffer_ = CurrentFramebuffer();
    if (ViewportSize(savedViewport_, width_, height_)) {
        Release();
        Build();
    }
    // A failed build is not repeated on the next frame: the size was already stored, so Begin
    // keeps returning false until the size changes.
    if (!valid_) {
        return false;
    }
    fbo.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, width_, height_);
    // White with alpha 0, so pixels that nothing was drawn on can be told apart by their alpha.
    glClearColor(1, 1, 1, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return true;
}

// Calling this after a Begin that returned false is unnecessary, since the viewport and
// framebuffer are then still the caller's.
void RenderBuffer::End()
{
    glViewport(savedViewport_[0], savedViewport_[1], savedViewport_[2], savedViewport_[3]);
    Framebuffers().BindFramebuffer(GL_FRAMEBUFFER, savedFramebuffer_);
}

// ---- G-buffer

GBuffer::GBuffer()
{
    // Without framebuffers the program would have no use, and Begin refuses on the same condition.
    if (!Framebuffers().HasFramebuffers()) {
        return;
    }
    program_ = LoadShaderProgram(QStringLiteral("gbuffer"), QByteArray());
    if (program_ && glIsProgram(program_)) {
        AppLogger()->Info(QStringLiteral("Compile G-Buffer shader program successfully done"));
    } else {
        AppLogger()->Error(QStringLiteral("Failed to compile G-Buffer shader program"));
    }
}

GBuffer::~GBuffer()
{
    Release();
    if (program_ && glIsProgram(program_)) {
        glDeleteProgram(program_);
    }
}

void GBuffer::Release()
{
    valid_ = false;
    if (framebuffer_) {
        Framebuffers().DeleteFramebuffers(1, &framebuffer_);
        framebuffer_ = 0;
    }
    DeleteTexture(position_);
    DeleteTexture(normal_);
    DeleteTexture(depth_);
}

void GBuffer::Build()
{
    const FramebufferFunctions& fbo = Framebuffers();
    ++builds_;
    position_ = MakeTexture(GL_CLAMP_TO_EDGE, GL_RGB32F, width_, height_, GL_RGB, GL_FLOAT,
                            QStringLiteral("Failed to specify G-Buffer position texture"));
    normal_ = MakeTexture(GL_CLAMP_TO_EDGE, GL_RGBA16, width_, height_, GL_RGBA, GL_FLOAT,
                          QStringLiteral("Failed to specify G-Buffer normal texture"));
    depth_ = MakeTexture(GL_CLAMP_TO_EDGE, GLint(DepthTextureFormat()), width_, height_, GL_DEPTH_COMPONENT,
                         GL_FLOAT, QStringLiteral("Failed to specify G-Buffer depth texture"));
    glBindTexture(GL_TEXTURE_2D, 0);
    fbo.GenFramebuffers(1, &framebuffer_);
    fbo.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    // Read and draw buffer choices are stored in the bound framebuffer object, so setting them
    // once per build is enough. Nothing is read from its colour attachments through this
    // framebuffer.
    glReadBuffer(GL_NONE);
    // The order fixes the shader's outputs: output 0 lands in the position texture and output 1 in
    // the normal texture.
    const GLenum buffers[2] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
    glDrawBuffers(2, buffers);
    fbo.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, normal_, 0);
    fbo.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, position_, 0);
    fbo.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    valid_ = fbo.CheckFramebufferComplete();
    fbo.BindFramebuffer(GL_FRAMEBUFFER, savedFramebuffer_);
}

bool GBuffer::Begin()
{
    const FramebufferFunctions& fbo = Framebuffers();
    if (!fbo.HasFramebuffers()) {
        return false;
    }
    savedFramebuffer_ = CurrentFramebuffer();
    if (ViewportSize(savedViewport_, width_, height_)) {
        Release();
        Build();
    }
    // Besides a complete framebuffer this target needs its program, so a failed load keeps Begin
    // false at any size.
    if (!valid_ || !program_ || !glIsProgram(program_)) {
        return false;
    }
    fbo.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, width_, height_);
    // One clear colour serves both colour textures. The normal texture is normalised and cannot
    // hold 10000, so its blue channel ends up at 1.
    glClearColor(0, 0, 10000, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Stays active until End, so meshes drawn in between need no program of their own.
    glUseProgram(program_);
    return true;
}

void GBuffer::End()
{
    // Selects no program instead of restoring an earlier one, so a caller that had one active must
    // set it again.
    glUseProgram(0);
    glViewport(savedViewport_[0], savedViewport_[1], savedViewport_[2], savedViewport_[3]);
    Framebuffers().BindFramebuffer(GL_FRAMEBUFFER, savedFramebuffer_);
}

} // namespace vistagl
