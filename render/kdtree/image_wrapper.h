// Read-only samplers over host pictures: cubic-convolution, nearest-pixel and
// latitude-longitude lookups with wrapping or edge clamping. Safe for all render threads.
#pragma once

#include "render_color.h"

#include <foundation/Vector.h>

#include <cstdint>

class IImage;

class ImageWrapper
{
public:
    // An ImageWrapperFloats for a float image, else an ImageWrapperBytes; takes over the
    // caller's reference to the image. The caller owns the sampler.
    static ImageWrapper* Create(IImage* image);

    virtual void Sample(const TVec2<float>& uv, bool wrap, ColorRGBA& out) const = 0;
    virtual ~ImageWrapper();
    virtual void SampleNearest(const TVec2<float>& uv, bool wrap, ColorRGBA& out) const = 0;

    bool HasAlpha() const { return hasAlpha_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Latitude-longitude lookup, always wrapped: (0, 1, 0) is u = 0, +z the last row.
    void SampleDirection(const TVec3<float>& direction, ColorRGBA& out) const;

    static float CubicKernel(float t);
    static void BringIntoRange(float& u, float& v, bool wrap);

protected:
    ImageWrapper(IImage* image, bool ownsImage, bool hasAlpha, int width, int height, const void* pixels);

    // Maps a tap outside the image into it.
    static int MapTap(int c, int size, bool wrap);

    IImage* image_;
    bool ownsImage_;
    bool ownsPixels_ = false;
    bool hasAlpha_;
    int32_t width_;
    int32_t height_;
    const void* pixels_;
};

class ImageWrapperBytes final : public ImageWrapper
{
public:
    // Over 8-bit B, G, R, A pixels that it neither owns nor releases.
    ImageWrapperBytes(const uint8_t* pixels, int width, int height, bool hasAlpha);
    ImageWrapperBytes(IImage* image, const uint8_t* pixels, int width, int height, bool hasAlpha);

    void Sample(const TVec2<float>& uv, bool wrap, ColorRGBA& out) const override;
    void SampleNearest(const TVec2<float>& uv, bool wrap, ColorRGBA& out) const override;
};

class ImageWrapperFloats final : public ImageWrapper
{
public:
    ImageWrapperFloats(IImage* image, const float* pixels, int width, int height, bool hasAlpha);

    void Sample(const TVec2<float>& uv, bool wrap, ColorRGBA& out) const override;
    void SampleNearest(const TVec2<float>& uv, bool wrap, ColorRGBA& out) const override;
};
