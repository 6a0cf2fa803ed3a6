/*
 * Looks up colours between pixels by weighting a 4 x 4 block with a cubic kernel. Sample() turns a
 * coordinate into a pixel position, brings far positions back near the picture, and uses Address()
 * only when the block crosses an edge. The subclasses supply pixel reading and alpha correction
 * for byte and float memory, both with four elements per pixel. After construction the lookups
 * only read members, so they need no lock.
 */
#include "image_wrapper.h"

#include <vorta/Images.h>

#include <cmath>

namespace rayfleet {

namespace {
constexpr float kByte = 0.003921569f;
}

ImageWrapper* ImageWrapper::Create(IImage* image, bool wrap)
{
    if (!image)
        return nullptr;
    const int width = image->GetWidth();
    const int height = image->GetHeight();
    // The wrapper keeps this raw pointer for its whole life, together with the image reference it
    // releases at the end.
    if (image->IsFloat() && image->GetFloats())
        return new ImageWrapperFloats(image, wrap, width, height, image->GetFloats());
    if (!image->IsFloat() && image->GetBytes())
        return new ImageWrapperBytes(image, wrap, width, height, image->GetBytes());
    // An image without pixel memory cannot be sampled; drop it like a missing one.
    image->Release();
    return nullptr;
}

ImageWrapper::ImageWrapper(IImage* image, bool wrap, int width, int height)
    : wrap_(wrap), image_(image), width_(width), height_(height)
{
}

ImageWrapper::~ImageWrapper()
{
    if (image_)
        image_->Release();
}

bool ImageWrapper::HasAlpha() const
{
    return image_ && image_->HasAlpha();
}

float ImageWrapper::Kernel(float t)
{
    if (t < 1.0f)
        return 1.0f - 2.0f * t * t + t * t * t;
    if (t < 2.0f)
        return 4.0f - 8.0f * t + 5.0f * t * t - t * t * t;
    return 0.0f;
}

// When tiling a size of 4, column -1 becomes 3, -5 also becomes 3, and 4 becomes 0. The size must
// be above zero because it is used as a divisor.
int ImageWrapper::Address(int c, int size, bool wrap)
{
    if (!wrap)
        return c < 0 ? 0 : (c > size - 1 ? size - 1 : c);
    if (c < 0)
        return (size - 1) - ((-(c + 1)) % size);
    if (c >= size)
        return c % size;
    return c;
}

// Tiling folds 2.25 to 0.25 and -0.25 to 0.75, while exactly 1 stays 1.
float ImageWrapper::NormalizeCoordinate(float u, bool wrap)
{
    if (!wrap)
        return u <= 0.0f ? 0.0f : (u >= 1.0f ? 1.0f : u);
    if (u > 1.0f)
        return std::fmod(u, 1.0f);
    if (u < 0.0f)
        return std::fmod(u, 1.0f) + 1.0f;
    return u;
}

Color4 ImageWrapper::Sample(const TVec2<float>& uvIn) const
{
    if (width_ <= 0 || height_ <= 0)
        return {0.0f, 0.0f, 0.0f, 0.0f};
    float u = uvIn.x;
    float v = uvIn.y;
    // Coordinates that are not finite (a ray behind the camera, a degenerate mesh) would make
    // the integer taps undefined: they read the picture's first corner instead.
    if (!std::isfinite(u))
        u = 0.0f;
    if (!std::isfinite(v))
        v = 0.0f;
    // Pixel centres lie at half steps: with a width of 4, u = 0.375 gives x = 1, exactly on pixel
    // 1.
    float x = float(width_) * u - 0.5f;
    float y = float(height_) * v - 0.5f;
    // Compared as floats before any conversion so that huge values cannot overflow an int.
    const float fx = std::floor(x), fy = std::floor(y);
    if (fx + 2.0f < 0.0f || fx > float(width_) || fy + 2.0f < 0.0f || fy > float(height_)) {
        u = NormalizeCoordinate(u, wrap_);
        v = NormalizeCoordinate(v, wrap_);
        x = float(width_) * u - 0.5f;
        y = float(height_) * v - 0.5f;
    }
    int ix = int(x);
    // The cast cuts towards zero, so negative positions need one less. At exactly -1 this gives
    // -2, one below the floor, yet the block still contains -1 with weight 1 and the result is the
    // same.
    if (x < 0.0f)
        ix -= 1;
    int iy = int(y);
    if (y < 0.0f)
        iy -= 1;
    float wx[4], wy[4];
    for (int k = 0; k < 4; ++k) {
        wx[k] = Kernel(std::fabs(float(ix - 1 + k) - x));
        wy[k] = Kernel(std::fabs(float(iy - 1 + k) - y));
    }
    Color4 sum{0.0f, 0.0f, 0.0f, 0.0f};
    // All four columns and rows lie inside the picture here, so the address mode can be skipped.
    if (0 < ix && ix + 2 < width_ && 0 < iy && iy + 2 < height_) {
        for (int j = 0; j < 4; ++j) {
            const int row = (iy - 1 + j) * width_;
            for (int k = 0; k < 4; ++k)
                sum += GetPixel((row + ix - 1 + k) * 4) * (wy[j] * wx[k]);
        }
    } else {
        for (int j = 0; j < 4; ++j) {
            const int row = Address(iy - 1 + j, height_, wrap_) * width_;
            for (int k = 0; k < 4; ++k)
                sum += GetPixel((row + Address(ix - 1 + k, width_, wrap_)) * 4) * (wy[j] * wx[k]);
        }
    }
    FixAlpha(sum);
    return sum;
}

Color4 ImageWrapper::SampleLatLong(const TVec3<float>& d) const
{
    const float u = std::atan2(d.x, d.y) / 6.2831855f;
    const float v = std::atan2(d.z, std::sqrt(d.x * d.x + d.y * d.y)) / 3.1415927f + 0.5f;
    return Sample({u, v});
}

ImageWrapperBytes::ImageWrapperBytes(IImage* image, bool wrap, int width, int height,
                                     const unsigned char* pixels)
    : ImageWrapper(image, wrap, width, height), pixels_(pixels)
{
}

Color4 ImageWrapperBytes::GetPixel(int i) const
{
    // Elements 0 and 2 change places on the way into the colour; the float version does the same.
    return {pixels_[i + 2] * kByte, pixels_[i + 1] * kByte, pixels_[i] * kByte, pixels_[i + 3] * kByte};
}

void ImageWrapperBytes::FixAlpha(Color4& c) const
{
    // The kernel can miss 0 and 1 slightly on either side, so values within one byte step of an
    // end are set to it exactly.
    if (c.a < kByte)
        c.a = 0.0f;
    else if (c.a > 0.99607843f)
        c.a = 1.0f;
}

ImageWrapperFloats::ImageWrapperFloats(IImage* image, bool wrap, int width, int height, const float* pixels)
    : ImageWrapper(image, wrap, width, height), pixels_(pixels)
{
}

Color4 ImageWrapperFloats::GetPixel(int i) const
{
    return {pixels_[i + 2], pixels_[i + 1], pixels_[i], pixels_[i + 3]};
}

void ImageWrapperFloats::FixAlpha(Color4& c) const
{
    c.a = 1.0f;
}

} // namespace rayfleet
