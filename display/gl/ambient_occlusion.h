// How ambient light is occluded: the technique interface the frame talks to, and the simple
// (contact shadow under objects) and screen-space techniques.
#pragma once

#include "pass_context.h"

#include <GL/glew.h>

#include <foundation/BBox.h>
#include <foundation/Matrix.h>

#include <QString>
#include <vector>

namespace vistagl {

class MeshNode;

class IAmbientOcclusion
{
public:
    virtual ~IAmbientOcclusion() = default;
    virtual bool UsesGBuffer() const = 0;
    virtual bool AppliesToObjects() const = 0;
    virtual bool IsAvailable() const = 0;
    virtual const Matrix* GetMatrix() const = 0;
    virtual GLuint GetTexture() const = 0;
    // Writes the occlusion matrix and textures into the context; false leaves the frame
    // without occlusion.
    virtual bool Render(PassContext& context, const std::vector<MeshNode*>& nodes) = 0;
};

} // namespace vistagl

namespace vistagl {

// Occlusion computed from the G-buffer every frame, on objects and floor alike.
class ScreenSpaceAO : public IAmbientOcclusion
{
public:
    static const int kNoiseSize = 256;

    ScreenSpaceAO();
    ~ScreenSpaceAO() override;

    bool UsesGBuffer() const override { return true; }
    bool AppliesToObjects() const override { return true; }
    bool IsAvailable() const override { return true; }
    const Matrix* GetMatrix() const override { return &matrix_; }
    GLuint GetTexture() const override { return texture_; }
    bool Render(PassContext& context, const std::vector<MeshNode*>& nodes) override;

    GLuint Program() const { return program_; }
    GLuint NoiseTexture() const { return noise_; }
    GLuint Framebuffer() const { return framebuffer_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    GLuint program_ = 0;
    GLuint framebuffer_ = 0;
    GLuint noise_ = 0;
    GLuint texture_ = 0;
    int width_ = 0;
    int height_ = 0;
    GLint texPosition_ = -1;
    GLint texNormal_ = -1;
    GLint texNoise_ = -1;
    Matrix matrix_;
    bool valid_ = false;
};

// A blurred contact shadow of the objects seen from above, darkening the floor under them.
class SimpleAO : public IAmbientOcclusion
{
public:
    static const int kSize = 512;

    SimpleAO();
    ~SimpleAO() override;

    bool UsesGBuffer() const override { return false; }
    bool AppliesToObjects() const override { return false; }
    bool IsAvailable() const override { return true; }
    const Matrix* GetMatrix() const override { return &matrix_; }
    GLuint GetTexture() const override { return textures_[0]; }
    bool Render(PassContext& context, const std::vector<MeshNode*>& nodes) override;

    GLuint Program() const { return program_; }
    bool IsValid() const { return valid_; }
    // The world box drawn into the texture.
    const TBBox<float>& Box() const { return box_; }

private:
    GLuint program_ = 0;
    GLuint framebuffer_ = 0;
    GLuint textures_[2] = {0, 0};
    int width_ = kSize;
    int height_ = kSize;
    GLint uTexture_ = -1;
    GLint uOffset_ = -1;
    Matrix matrix_;
    TBBox<float> box_{{-200, -200, -100}, {200, 200, 0}};
    bool valid_ = false;
};

// The technique of a "AdvancedGL/Skylight" value: a null string or "Simple" (any case) the
// simple one, "Screen Space" (any case) the screen-space one, anything else none (null).
IAmbientOcclusion* CreateAmbientOcclusion(const QString& mode);
} // namespace vistagl
