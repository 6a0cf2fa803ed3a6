// Off-screen targets of the frame: the RenderBuffer (colour and depth textures, for the floor
// reflection) and the GBuffer (eye-space position and normal of every pixel, for the
// screen-space ambient occlusion). Both follow the viewport's size at each Begin.
#pragma once

#include <GL/glew.h>

namespace vistagl {

class RenderBuffer
{
public:
    RenderBuffer() = default;
    ~RenderBuffer();
    RenderBuffer(const RenderBuffer&) = delete;
    RenderBuffer& operator=(const RenderBuffer&) = delete;

    // Binds the buffer sized to the viewport and clears it to (1, 1, 1, 0); false skips the pass.
    bool Begin();
    // The viewport and the framebuffer bound before Begin come back.
    void End();
    void Release();

    GLuint Framebuffer() const { return framebuffer_; }
    GLuint ColourTexture(int i) const { return colour_[i]; }
    GLuint DepthTexture() const { return depth_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool IsValid() const { return valid_; }
    // How often the textures were made (for the resize rule).
    int Builds() const { return builds_; }

private:
    void Build();

    GLuint framebuffer_ = 0;
    GLuint colour_[2] = {0, 0};
    GLuint depth_ = 0;
    int savedViewport_[4] = {0, 0, 0, 0};
    GLuint savedFramebuffer_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool valid_ = false;
    int builds_ = 0;
};

class GBuffer
{
public:
    GBuffer();
    ~GBuffer();
    GBuffer(const GBuffer&) = delete;
    GBuffer& operator=(const GBuffer&) = delete;

    // Binds the buffer sized to the viewport with the "gbuffer" program current; an empty pixel
    // reads as a point 10000 in front of the eye.
    bool Begin();
    void End();

    GLuint Program() const { return program_; }
    GLuint PositionTexture() const { return position_; }
    GLuint NormalTexture() const { return normal_; }
    GLuint DepthTexture() const { return depth_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool IsValid() const { return valid_; }
    int Builds() const { return builds_; }

private:
    void Build();
    void Release();

    GLuint program_ = 0;
    GLuint framebuffer_ = 0;
    GLuint position_ = 0;
    GLuint normal_ = 0;
    GLuint depth_ = 0;
    int savedViewport_[4] = {0, 0, 0, 0};
    GLuint savedFramebuffer_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool valid_ = false;
    int builds_ = 0;
};

// Deletes a texture name when it is one and sets it to 0.
void DeleteTexture(GLuint& texture);
// The depth format that matches the current framebuffer's depth bits.
GLenum DepthTextureFormat();

} // namespace vistagl
