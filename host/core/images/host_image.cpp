/*
 * Creates, shares, converts and transforms pictures whose pixels are held either as 8-bit data in
 * bytes_ or as floats in floats_. A set floats_ marks a float picture, and the operations branch
 * on it. FromQImage and FromFloats check their input before building an object, while the derived
 * pictures come back as new objects with one reference that the caller must release. Transforms
 * and normal maps each have a public method that turns a failed allocation into null and a private
 * one that does the work. Pixel data is filled in completely before a picture is handed out and is
 * not written afterwards.
 */
#include "host_image.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// Raised in the constructor and lowered in the destructor; atomic because pictures may be created
// and released on several threads.
std::atomic<int> g_liveImages{0};

double UsableDpi(double dpi)
{
    // Zero, negative, infinite and NaN resolutions become 72, so the conversion to dots per metre
    // gets a finite positive number.
    return std::isfinite(dpi) && dpi > 0.0 ? dpi : 72.0;
}

int DotsPerMeter(double dpi)
{
    // An inch is 0.0254 m: 72 dpi gives 2834.6, rounded to 2835, and 300 dpi gives 11811.
    return int(std::lround(dpi / 0.0254));
}

// One float pixel as a unit, so that TransformPixels can copy it by a single assignment as it does
// a QRgb. The casts from the float buffer need it to stay exactly four floats without padding.
struct Float4
{
    float v[4];
};

// Where the pixel (x, y) of a transformed picture comes from in the (cropped) source of size
// w × h. Rotations are clockwise; the mirrors flip u (columns) or v (rows).
struct SourceMap
{
    // 1, 2 and 3 turn by 90, 180 and 270 degrees, 4 mirrors the columns, 5 mirrors the rows, and
    // other values leave the picture as it is.
    int code;
    int w;
    int h;

    int DestWidth() const { return code == 1 || code == 3 ? h : w; }
    int DestHeight() const { return code == 1 || code == 3 ? w : h; }

    // Goes from target to source, so every target pixel is filled exactly once. With code 1 and a
    // 3 × 2 source the target is 2 × 3, and its pixel (0, 0) comes from (0, 1): the bottom left
    // corner moves to the top left.
    void Map(int x, int y, int& sx, int& sy) const
    {
        switch (code) {
        case 1:
            sx = y;
            sy = h - 1 - x;
            break;
        case 2:
            sx = w - 1 - x;
            sy = h - 1 - y;
            break;
        case 3:
            sx = w - 1 - y;
            sy = x;
            break;
        case 4:
            sx = w - 1 - x;
            sy = y;
            break;
        case 5:
            sx = x;
            sy = h - 1 - y;
            break;
        default:
            sx = x;
            sy = y;
            break;
        }
    }
};

template <typename Pixel>
void TransformPixels(const Pixel* src, int srcWidth, const QRect& crop, const SourceMap& map, Pixel* dst)
{
    int dw = map.DestWidth();
    int dh = map.DestHeight();
    for (int y = 0; y < dh; ++y) {
        for (int x = 0; x < dw; ++x) {
            int sx, sy;
            map.Map(x, y, sx, sy);
            // Source rows are srcWidth pixels apart, the width of the whole picture and not of the
            // crop; the crop's corner is added after mapping. The index is worked out in size_t so
            // that large pictures do not overflow int.
            dst[size_t(y) * dw + x] = src[size_t(sy + crop.y()) * srcWidth + sx + crop.x()];
        }
    }
}

// Height field gradient with central differences inside and one-sided ones at the edges.
void Gradient(const std::vector<float>& height, int w, int h, int x, int y, float& dx, float& dy)
{
    // Clamping the neighbours makes the distance 2 inside and 1 at an edge. In a picture one pixel
    // wide or high both neighbours coincide, and the slope is set to 0 instead of dividing by
    // zero.
    int x0 = std::max(x - 1, 0), x1 = std::min(x + 1, w - 1);
    int y0 = std::max(y - 1, 0), y1 = std::min(y + 1, h - 1);
    dx = x1 > x0 ? (height[size_t(y) * w + x1] - height[size_t(y) * w + x0]) / float(x1 - x0) : 0.0f;
    dy = y1 > y0 ? (height[size_t(y1) * w + x] - height[size_t(y0) * w + x]) / float(y1 - y0) : 0.0f;
}

uchar ToByte(float value)
{
    // Written as a negated comparison so that NaN also gives 0; converting NaN to an integer would
    // be undefined.
    if (!(value > 0.0f))
        return 0;
    if (value >= 1.0f)
        return 255;
    // Adding a half rounds to the nearest byte: 0.5 becomes 127.5 + 0.5 = 128.
    return uchar(value * 255.0f + 0.5f);
}

} // namespace

HostImage::HostImage(int width, int height, bool hasAlpha, double dpiX, double dpiY)
    : width_(width), height_(height), hasAlpha_(hasAlpha), dpiX_(UsableDpi(dpiX)), dpiY_(UsableDpi(dpiY))
{
    g_liveImages.fetch_add(1);
}

HostImage::~HostImage()
{
    g_liveImages.fetch_sub(1);
}

int HostImage::LiveCount()
{
    return g_liveImages.load();
}

HostImage* HostImage::FromQImage(const QImage& image, bool hasAlpha, double dpiX, double dpiY)
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return nullptr;
    QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    if (argb.isNull())
        return nullptr;
    // scanLine detaches the QImage from data it shares, so the caller's image keeps its own alpha.
    if (!hasAlpha) {
        for (int y = 0; y < argb.height(); ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(argb.scanLine(y));
            for (int x = 0; x < argb.width(); ++x)
                line[x] |= 0xff000000u;
        }
    }
    auto* result = new HostImage(argb.width(), argb.height(), hasAlpha, dpiX, dpiY);
    // Reads the resolution back from the new object, where unusable values have already been
    // replaced.
    argb.setDotsPerMeterX(DotsPerMeter(result->dpiX_));
    argb.setDotsPerMeterY(DotsPerMeter(result->dpiY_));
    result->bytes_ = argb;
    return result;
}

HostImage* HostImage::FromFloats(int width, int height, std::vector<float> bgra, bool hasAlpha, double dpiX,
                                 double dpiY)
{
    // The signs are tested first, as a negative size cast to size_t would become huge. A 2 × 2
    // picture needs exactly 16 floats.
    if (width <= 0 || height <= 0 || bgra.size() != size_t(width) * size_t(height) * 4)
        return nullptr;
    auto* result = new HostImage(width, height, hasAlpha, dpiX, dpiY);
    result->floats_ = std::make_shared<const std::vector<float>>(std::move(bgra));
    return result;
}

void HostImage::AddRef() const
{
    // Relaxed order is enough, since the caller already holds a reference that keeps the object
    // alive.
    refs_.fetch_add(1, std::memory_order_relaxed);
}

void HostImage::Release() const
{
    // fetch_sub returns the count before the change, so 1 means this was the last reference. The
    // acquire-release order makes the other threads' use of the picture finish before it is
    // deleted.
    if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

const uchar* HostImage::GetBytes() const
{
    // Gives null for a float picture, just as GetFloats does for an 8-bit one, so callers have to
    // check which kind they hold. The pointer is good only while the picture lives.
    return floats_ ? nullptr : bytes_.constBits();
}

const float* HostImage::GetFloats() const
{
    return floats_ ? floats_->data() : nullptr;
}

QImage HostImage::ToQImage() const
{
    // Returns a QImage sharing the pixels; if the caller writes to it, Qt copies the data first
    // and this picture stays unchanged.
    if (!floats_)
        return bytes_;
    QImage image(width_, height_, QImage::Format_ARGB32);
    if (image.isNull())
        return image;
    const float* src = floats_->data();
    for (int y = 0; y < height_; ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < width_ * 4; ++x)
            line[x] = ToByte(src[size_t(y) * width_ * 4 + x]);
    }
    image.setDotsPerMeterX(DotsPerMeter(dpiX_));
    image.setDotsPerMeterY(DotsPerMeter(dpiY_));
    return image;
}

IImage* HostImage::GetConverted(bool keepFloat) const
{
    // The float buffer is const and shared, so this copy costs no pixel memory and outlives the
    // original if need be.
    if (floats_ && keepFloat) {
        auto* copy = new HostImage(width_, height_, hasAlpha_, dpiX_, dpiY_);
        copy->floats_ = floats_;
        return copy;
    }
    QImage bytes = ToQImage();
    if (bytes.isNull())
        return nullptr;
    auto* copy = new HostImage(width_, height_, hasAlpha_, dpiX_, dpiY_);
    copy->bytes_ = bytes;
    return copy;
}

IImage* HostImage::Convert(int format) const
{
    // Format 0 yields the 8-bit form; any other format is answered with null.
    return format == 0 ? GetConverted(false) : nullptr;
}

QRect HostImage::CropToPixels(const QRectF& crop, int width, int height)
{
    if (!std::isfinite(crop.x()) || !std::isfinite(crop.y()) || !std::isfinite(crop.width()) ||
        !std::isfinite(crop.height()))
        return QRect(0, 0, width, height);
    // Taking min and max lets a negative extent stand for the same area: over 10 pixels, start
    // 0.25 with extent 0.5 and start 0.75 with extent -0.5 both round 2.5 and 7.5 to 3 and 8,
    // giving 5 pixels from 3.
    auto span = [](double start, double extent, int size, int& first, int& count) {
        double lo = std::clamp(std::min(start, start + extent), 0.0, 1.0);
        double hi = std::clamp(std::max(start, start + extent), 0.0, 1.0);
        int a = int(std::lround(lo * size));
        int b = int(std::lround(hi * size));
        // Holding the first pixel to size - 1 leaves room for one more. A crop starting at 1.0 of
        // 10 pixels gives a = 9 and b = 10, a single pixel. The size must be at least 1 for these
        // clamps to be valid.
        a = std::clamp(a, 0, size - 1);
        b = std::clamp(b, a + 1, size);
        first = a;
        count = b - a;
    };
    int x, w, y, h;
    span(crop.x(), crop.width(), width, x, w);
    span(crop.y(), crop.height(), height, y, h);
    return QRect(x, y, w, h);
}

IImage* HostImage::GetTransformed(int transformation, const QRectF& crop) const
{
    try {
        return Transformed(transformation, crop);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

IImage* HostImage::Transformed(int transformation, const QRectF& crop) const
{
    QRect area = CropToPixels(crop, width_, height_);
    // An unknown transformation counts as 0, so the crop is still applied.
    SourceMap map{transformation >= 0 && transformation <= 5 ? transformation : 0, area.width(),
                  area.height()};
    int dw = map.DestWidth();
    int dh = map.DestHeight();
    // A quarter turn exchanges the axes, and the resolutions go with them: 300 × 150 dpi becomes
    // 150 × 300, which keeps the printed proportions.
    bool swapAxes = map.code == 1 || map.code == 3;
    double dpiX = swapAxes ? dpiY_ : dpiX_;
    double dpiY = swapAxes ? dpiX_ : dpiY_;

    if (floats_) {
        std::vector<float> out(size_t(dw) * dh * 4);
        TransformPixels(reinterpret_cast<const Float4*>(floats_->data()), width_, area, map,
                        reinterpret_cast<Float4*>(out.data()));
        return FromFloats(dw, dh, std::move(out), hasAlpha_, dpiX, dpiY);
    }
    QImage out(dw, dh, QImage::Format_ARGB32);
    if (out.isNull())
        return nullptr;
    TransformPixels(reinterpret_cast<const QRgb*>(bytes_.constBits()), width_, area, map,
                    reinterpret_cast<QRgb*>(out.bits()));
    auto* result = new HostImage(dw, dh, hasAlpha_, dpiX, dpiY);
    out.setDotsPerMeterX(DotsPerMeter(result->dpiX_));
    out.setDotsPerMeterY(DotsPerMeter(result->dpiY_));
    result->bytes_ = out;
    return result;
}

IImage* HostImage::GetNormalMap(float strength) const
{
    try {
        return NormalMap(strength);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

IImage* HostImage::NormalMap(float strength) const
{
    // An infinite or NaN strength would spread into every normal, so no picture is made.
    if (!std::isfinite(strength))
        return nullptr;
    // Height in byte units (a float picture's 0..1 counts as 0..255), so that one strength
    // gives the same relief for both kinds of picture.
    std::vector<float> height(size_t(width_) * height_);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            size_t i = size_t(y) * width_ + x;
            float b, g, r;
            if (floats_) {
                const float* p = floats_->data() + i * 4;
                b = p[0] * 255.0f;
                g = p[1] * 255.0f;
                r = p[2] * 255.0f;
            } else {
                const uchar* p = bytes_.constBits() + i * 4;
                b = p[0];
                g = p[1];
                r = p[2];
            }
            // The weights add up to 1, so white has height 255 and black 0. Alpha plays no part.
            height[i] = 0.299f * r + 0.587f * g + 0.114f * b;
        }
    }

    // n = normalise(-s·dh/dx, -s·dh/dy, 1), with y growing down the rows (v), stored as
    // 0.5·n + 0.5 with x in red, y in green and z in blue.
    auto normalAt = [&](int x, int y, float out[4]) {
        // Flat ground gives (0.5, 0.5, 1), stored as bytes 128, 128, 255. A rise of 1 per column
        // at strength 1 gives nx = -1 and len = 1.414, so red is 0.146 and blue 0.854.
        float dx, dy;
        Gradient(height, width_, height_, x, y, dx, dy);
        float nx = -strength * dx, ny = -strength * dy, nz = 1.0f;
        // nz is 1, so the length cannot be zero even on flat ground.
        float len = std::sqrt(nx * nx + ny * ny + nz * nz);
        out[0] = 0.5f * nz / len + 0.5f;
        out[1] = 0.5f * ny / len + 0.5f;
        out[2] = 0.5f * nx / len + 0.5f;
        out[3] = 1.0f;
    };

    // A float source keeps float normals without rounding them to bytes; the result is marked as
    // having no alpha because each alpha value is 1.
    if (floats_) {
        std::vector<float> normals(size_t(width_) * height_ * 4);
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                normalAt(x, y, &normals[(size_t(y) * width_ + x) * 4]);
        return FromFloats(width_, height_, std::move(normals), false, dpiX_, dpiY_);
    }
    QImage out(width_, height_, QImage::Format_ARGB32);
    if (out.isNull())
        return nullptr;
    for (int y = 0; y < height_; ++y) {
        uchar* line = out.scanLine(y);
        for (int x = 0; x < width_; ++x) {
            float n[4];
            normalAt(x, y, n);
            // normalAt writes blue, green, red, alpha, the order of the bytes in a row, so the
            // channels are copied straight across.
            for (int c = 0; c < 4; ++c)
                line[4 * x + c] = ToByte(n[c]);
        }
    }
    auto* result = new HostImage(width_, height_, false, dpiX_, dpiY_);
    out.setDotsPerMeterX(DotsPerMeter(result->dpiX_));
    out.setDotsPerMeterY(DotsPerMeter(result->dpiY_));
    result->bytes_ = out;
    return result;
}
