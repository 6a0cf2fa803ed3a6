// The two floor effects: the reflection of the scene mirrored in the floor, blended onto the
// floor and fading with height, and the floor lighting, which multiplies the picture by the
// lit floor drawn alone into a white texture.
#pragma once

#include "render_targets.h"

#include <GL/glew.h>

#include <foundation/Matrix.h>

namespace vistagl {

class RenderCamera;

class FloorReflection
{
public:
    FloorReflection();
    ~FloorReflection();
    FloorReflection(const FloorReflection&) = delete;
    FloorReflection& operator=(const FloorReflection&) = delete;

    bool Begin() { return buffer_.Begin(); }
    void End() { buffer_.End(); }

    // The camera's view mirrored in the plane z = 0.
    static Matrix MirroredViewMatrix(const RenderCamera& camera);
    // Blends the reflection onto the floor; the caller enables blending.
    void Draw(const RenderCamera& camera, float level, float decay, float blur, GLuint vertexBuffer,
              GLuint indexBuffer, GLsizei indexCount);

    GLuint Program() const { return program_; }
    const RenderBuffer& Buffer() const { return buffer_; }

private:
    enum Uniform
    {
        TEX_REFLECTION,
        TEX_DEPTH,
        IVP_MATRIX,
        LEVEL,
        DECAY,
        BLUR,
        MVP_MATRIX,
        UNIFORM_COUNT
    };

    GLuint program_ = 0;
    GLint position_ = -1;
    GLint uniforms_[UNIFORM_COUNT] = {-1, -1, -1, -1, -1, -1, -1};
    RenderBuffer buffer_;
};

class FloorLightingTarget
{
public:
    FloorLightingTarget() = default;
    ~FloorLightingTarget();
    FloorLightingTarget(const FloorLightingTarget&) = delete;
    FloorLightingTarget& operator=(const FloorLightingTarget&) = delete;

    // Binds the white texture sized to the viewport, depth testing off; false skips the effect.
    bool Begin();
    void End();
    // Lays the floor's depth and multiplies the picture by the texture; nothing while invalid.
    void DrawOnFloor(const RenderCamera& camera, GLuint vertexBuffer, GLuint indexBuffer, GLsizei indexCount);

    GLuint Texture() const { return texture_; }
    bool IsValid() const { return valid_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    void Build();
    void Release();

    GLuint framebuffer_ = 0;
    GLuint texture_ = 0;
    int savedViewport_[4] = {0, 0, 0, 0};
    GLuint savedFramebuffer_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool valid_ = false;
};

} // namespace vistagl
