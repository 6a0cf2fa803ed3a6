/*
 * Reads colours from a picture at texture coordinates, either blended from 4 x 4 texels or taken
 * from the nearest one. A lookup cleans and reduces its coordinates, turns them into texel
 * indices, folds indices outside the picture back in by wrapping or clamping, and swaps the first
 * and third stored channels on output. The byte and float samplers share all of this and differ in
 * the texel type and in the final rounding and clamping, which only the byte cubic path does. A
 * lookup changes no member, and a sampler without pixels answers white.
 */
#include "image_wrapper.h"

#include <vorta/Images.h>

#include <algorithm>
#include <cmath>

namespace {

// About 1 / 255, which takes a byte to the range 0 to 1.
constexpr float kByteScale = 0.003921569f;

struct Neighbourhood
{
    int ix;
    int iy;
    float wx[4];
    float wy[4];
    bool interior;
};

// Steps 1 to 3 of a cubic sample: the 4 x 4 taps around (u, v) and their weights.
// Degenerate meshes can hand over NaN coordinates; they read as 0.
inline float Finite(float x)
{
    // Infinities read as 0 too, since converting either kind of value to int is undefined.
    return std::isfinite(x) ? x : 0.0f;
}

Neighbourhood Locate(float u, float v, bool wrap, int width, int height)
{
    u = Finite(u);
    v = Finite(v);
    // Texel centres lie at whole numbers after the half-texel shift. With width 4 and u = 0.5, x
    // is 1.5, so the taps are columns 0 to 3 with weights -0.125, 0.625, 0.625 and -0.125.
    float x = float(width) * u - 0.5f;
    float y = float(height) * v - 0.5f;
    // The whole neighbourhood outside the picture (tested before any integer conversion).
    if (std::floor(x) + 2.0f < 0.0f || std::floor(x) > float(width) || std::floor(y) + 2.0f < 0.0f ||
        std::floor(y) > float(height)) {
        // Reducing in floating point keeps huge coordinates away from the int conversions below.
        // One axis outside is enough to bring both into range.
        ImageWrapper::BringIntoRange(u, v, wrap);
        x = float(width) * u - 0.5f;
        y = float(height) * v - 0.5f;
    }
    const int ix = int(std::floor(x));
    const int iy = int(std::floor(y));
    Neighbourhood n;
    n.ix = ix;
    n.iy = iy;
    for (int i = 0; i < 4; ++i) {
        n.wx[i] = ImageWrapper::CubicKernel(std::fabs(float(ix - 1 + i) - x));
        n.wy[i] = ImageWrapper::CubicKernel(std::fabs(float(iy - 1 + i) - y));
    }
    // When all sixteen taps lie inside the picture, the samplers can skip MapTap for each of them.
    n.interior = ix >= 1 && ix + 2 < width && iy >= 1 && iy + 2 < height;
    return n;
}

// Column and row of the nearest texel, before wrapping or clamping.
inline void NearestTexel(TVec2<float> uv, bool wrap, int width, int height, int& column, int& row)
{
    uv.x = Finite(uv.x);
    uv.y = Finite(uv.y);
    if (std::fabs(uv.x) > 1.0e6f || std::fabs(uv.y) > 1.0e6f)
        ImageWrapper::BringIntoRange(uv.x, uv.y, wrap);
    // A coordinate of exactly 1 gives a column equal to the width; the caller's MapTap turns that
    // into column 0 when wrapping and the last column when clamping.
    column = int(float(width) * uv.x);
    row = int(float(height) * uv.y);
}

} // namespace

ImageWrapper* ImageWrapper::Create(IImage* image)
{
    if (!image)
        return nullptr;
    if (image->IsFloat())
        return new ImageWrapperFloats(image, image->GetFloats(), image->GetWidth(), image->GetHeight(),
                                      image->HasAlpha());
    return new ImageWrapperBytes(image, image->GetBytes(), image->GetWidth(), image->GetHeight(),
                                 image->HasAlpha());
}

ImageWrapper::ImageWrapper(IImage* image, bool ownsImage, bool hasAlpha, int width, int height,
                           const void* pixels)
    : image_(image), ownsImage_(ownsImage), hasAlpha_(hasAlpha), width_(width), height_(height),
      pixels_(pixels)
{
    // A sampler with nothing to read answers white.
    if (width_ <= 0 || height_ <= 0)
        pixels_ = nullptr;
}

ImageWrapper::~ImageWrapper()
{
    // The pixel pointer came from this image, so the reference is held for as long as the sampler
    // lives.
    if (ownsImage_ && image_)
        image_->Release();
}

float ImageWrapper::CubicKernel(float t)
{
    // Expects a distance, so t must not be negative. The kernel is 1 at 0 and 0 at 1 and 2, so a
    // sample on a texel centre returns that texel; the four weights of a sample add up to 1.
    // Between 1 and 2 it is negative, so a blend can overshoot its inputs.
    if (t < 1.0f)
        return 1.0f - 2.0f * t * t + t * t * t;
    if (t < 2.0f)
        return 4.0f - 8.0f * t + 5.0f * t * t - t * t * t;
    return 0.0f;
}

void ImageWrapper::BringIntoRange(float& u, float& v, bool wrap)
{
    if (wrap) {
        // Keeps the fraction: -0.25 becomes 0.75 and 1 becomes 0. A tiny negative value can round
        // to exactly 1, which MapTap still folds back.
        if (u < 0.0f || u >= 1.0f)
            u = u - std::floor(u);
        if (v < 0.0f || v >= 1.0f)
            v = v - std::floor(v);
    } else {
        u = u < 0.0f ? 0.0f : (u > 1.0f ? 1.0f : u);
        v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    }
}

int ImageWrapper::MapTap(int c, int size, bool wrap)
{
    if (wrap) {
        // The remainder of a negative number is zero or negative in C++, hence the shift by one.
        // With size 4, -1 gives 3 + 0 = 3 and -6 gives 3 - 1 = 2. The size must be positive.
        if (c < 0)
            return (size - 1) + (c + 1) % size;
        if (c >= size)
            return c % size;
        return c;
    }
    return c < 0 ? 0 : (c >= size ? size - 1 : c);
}

void ImageWrapper::SampleDirection(const TVec3<float>& d, ColorRGBA& out) const
{
    // The angle gives u between -0.5 and 0.5; the wrapping lookup folds the negative half.
    const float u = std::atan2(d.x, d.y) / 6.2831855f;
    float v = std::atan2(d.z, std::sqrt(d.x * d.x + d.y * d.y)) / 3.1415927f + 0.5f;
    // Wrapping applies around the horizon only: at the poles the cubic taps would otherwise
    // reach across to the opposite pole and blend sky with ground. Keeping v within the centres
    // of the first and last rows makes straight up read the last row and straight down the first.
    if (height_ > 0) {
        // With 4 rows half is 0.125, so straight up has v = 0.875 and y = 3, where the kernel
        // gives the last row weight 1 and the other rows 0.
        const float half = 0.5f / float(height_);
        v = std::min(std::max(v, half), 1.0f - half);
    }
    Sample({u, v}, true, out);
}

// ---- 8-bit pictures

ImageWrapperBytes::ImageWrapperBytes(const uint8_t* pixels, int width, int height, bool hasAlpha)
    : ImageWrapper(nullptr, false, hasAlpha, width, height, pixels)
{
}

ImageWrapperBytes::ImageWrapperBytes(IImage* image, const uint8_t* pixels, int width, int height,
                                     bool hasAlpha)
    : ImageWrapper(image, true, hasAlpha, width, height, pixels)
{
}

namespace {

inline float ByteChannel(float s)
{
    // The kernel's negative weights can push a sum outside 0 to 255, so both ends are clamped. In
    // between the sum is rounded to a whole byte first: 127.6 becomes 128, then about 0.502.
    if (s <= 0.0f)
        return 0.0f;
    if (s >= 255.0f)
        return 1.0f;
    return float(int(s + 0.5f)) * kByteScale;
}

} // namespace

void ImageWrapperBytes::Sample(const TVec2<float>& uv, bool wrap, ColorRGBA& out) const
{
    if (!pixels_) {
        out = {1.0f, 1.0f, 1.0f, 1.0f};
        return;
    }
    const uint8_t* px = static_cast<const uint8_t*>(pixels_);
    const Neighbourhood n = Locate(uv.x, uv.y, wrap, width_, height_);
    float sum[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    for (int j = 0; j < 4; ++j) {
        int row = n.iy - 1 + j;
        if (!n.interior)
            row = MapTap(row, height_, wrap);
        for (int i = 0; i < 4; ++i) {
            int column = n.ix - 1 + i;
            if (!n.interior)
                column = MapTap(column, width_, wrap);
            const float w = n.wx[i] * n.wy[j];
            // Widening to size_t before multiplying keeps the offset from overflowing int on large
            // pictures.
            const uint8_t* texel = px + (size_t(row) * size_t(width_) + size_t(column)) * 4;
            sum[0] += w * float(texel[0]);
            sum[1] += w * float(texel[1]);
            sum[2] += w * float(texel[2]);
            sum[3] += w * float(texel[3]);
        }
    }
    out = {ByteChannel(sum[2]), ByteChannel(sum[1]), ByteChannel(sum[0]), ByteChannel(sum[3])};
}

void ImageWrapperBytes::SampleNearest(const TVec2<float>& uv, bool wrap, ColorRGBA& out) const
{
    if (!pixels_) {
        out = {1.0f, 1.0f, 1.0f, 1.0f};
        return;
    }
    int column;
    int row;
    NearestTexel(uv, wrap, width_, height_, column, row);
    column = MapTap(column, width_, wrap);
    row = MapTap(row, height_, wrap);
    const uint8_t* texel =
        static_cast<const uint8_t*>(pixels_) + (size_t(row) * size_t(width_) + size_t(column)) * 4;
    out = {float(texel[2]) * kByteScale, float(texel[1]) * kByteScale, float(texel[0]) * kByteScale,
           float(texel[3]) * kByteScale};
}

// ---- float pictures

ImageWrapperFloats::ImageWrapperFloats(IImage* image, const float* pixels, int width, int height,
                                       bool hasAlpha)
    : ImageWrapper(image, true, hasAlpha, width, height, pixels)
{
}

void ImageWrapperFloats::Sample(const TVec2<float>& uv, bool wrap, ColorRGBA& out) const
{
    if (!pixels_) {
        out = {1.0f, 1.0f, 1.0f, 1.0f};
        return;
    }
    const float* px = static_cast<const float*>(pixels_);
    const Neighbourhood n = Locate(uv.x, uv.y, wrap, width_, height_);
    float sum[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    for (int j = 0; j < 4; ++j) {
        int row = n.iy - 1 + j;
        if (!n.interior)
            row = MapTap(row, height_, wrap);
        for (int i = 0; i < 4; ++i) {
            int column = n.ix - 1 + i;
            if (!n.interior)
                column = MapTap(column, width_, wrap);
            const float w = n.wx[i] * n.wy[j];
            const float* texel = px + (size_t(row) * size_t(width_) + size_t(column)) * 4;
            sum[0] += w * texel[0];
            sum[1] += w * texel[1];
            sum[2] += w * texel[2];
            sum[3] += w * texel[3];
        }
    }
    // Unlike the byte version this neither clamps nor rounds, so values above 1 survive and
    // overshoot can leave a channel slightly negative.
    out = {sum[2], sum[1], sum[0], sum[3]};
}

void ImageWrapperFloats::SampleNearest(const TVec2<float>& uv, bool wrap, ColorRGBA& out) const
{
    if (!pixels_) {
        out = {1.0f, 1.0f, 1.0f, 1.0f};
        return;
    }
    int column;
    int row;
    NearestTexel(uv, wrap, width_, height_, column, row);
    column = MapTap(column, width_, wrap);
    row = MapTap(row, height_, wrap);
    const float* texel =
        static_cast<const float*>(pixels_) + (size_t(row) * size_t(width_) + size_t(column)) * 4;
    out = {texel[2], texel[1], texel[0], texel[3]};
}
