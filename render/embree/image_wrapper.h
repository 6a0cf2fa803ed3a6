// Read-only samplers over host pictures: bicubic lookups with a clamp or tile address mode,
// and latitude-longitude lookups by direction. Safe to use from every worker at once.
#pragma once

#include "color4.h"

#include <foundation/Vector.h>

class IImage;

namespace rayfleet {

class ImageWrapper
{
public:
    // Null for a null image; takes over the caller's reference (released by the destructor).
    static ImageWrapper* Create(IImage* image, bool wrap);
    virtual ~ImageWrapper();

    Color4 Sample(const TVec2<float>& uv) const;
    Color4 SampleLatLong(const TVec3<float>& direction) const;
    bool HasAlpha() const;

    bool Wrap() const { return wrap_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    const IImage* Image() const { return image_; }

    // Keys' cubic convolution kernel with a = -1.
    static float Kernel(float t);
    // A pixel column (or row) of size pixels brought into the picture by the address mode.
    static int Address(int c, int size, bool wrap);
    // One texture coordinate folded (tile) or clamped into 0..1.
    static float NormalizeCoordinate(float u, bool wrap);

protected:
    ImageWrapper(IImage* image, bool wrap, int width, int height);

    // The colour of the pixel whose first element is at index i.
    virtual Color4 GetPixel(int i) const = 0;
    virtual void FixAlpha(Color4& c) const = 0;

private:
    bool wrap_;
    IImage* image_;
    int width_;
    int height_;
};

class ImageWrapperBytes final : public ImageWrapper
{
public:
    ImageWrapperBytes(IImage* image, bool wrap, int width, int height, const unsigned char* pixels);

protected:
    Color4 GetPixel(int i) const override;
    void FixAlpha(Color4& c) const override;

private:
    const unsigned char* pixels_;
};

class ImageWrapperFloats final : public ImageWrapper
{
public:
    ImageWrapperFloats(IImage* image, bool wrap, int width, int height, const float* pixels);

protected:
    Color4 GetPixel(int i) const override;
    void FixAlpha(Color4& c) const override;

private:
    const float* pixels_;
};

} // namespace rayfleet
