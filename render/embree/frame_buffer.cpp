/*
 * Turns the samples of successive passes into running sums per pixel, and those sums into bytes.
 * BeginPass() has to come before a pass's samples, because it settles the render size that serves
 * as row stride and the pass count that scales alpha. AddSample() then updates sums, bytes and a
 * countdown, which IsPixelActive() reads in later passes. Reset() touches the counters alone; old
 * sums are dropped pixel by pixel during the next first pass.
 */
#include "frame_buffer.h"

#include <vorta/Settings.h>

#include <algorithm>

namespace rayfleet {

namespace {
inline uint8_t ToByte(float x)
{
    const float t = x + 0.5f;
    if (!(t >= 1.0f)) // also NaN
        return 0;
    if (t >= 255.0f)
        return 255;
    return uint8_t(int(t));
}
} // namespace

FrameBuffer::FrameBuffer(ISettings* settings, bool rgbaOrder)
    : optimize_(settings ? settings->Value(QStringLiteral("Raytracer2/Optimize"), true).toBool() : true),
      stableSamples_(StableSamplesForLevel(
          settings ? settings->Value(QStringLiteral("Raytracer2/NoiseLevel"), 30).toInt() : 30)),
      rgbaOrder_(rgbaOrder)
{
}

FrameBuffer::~FrameBuffer() = default;

// Level 30 gives 255 - 64.5 = 190.5, cut to 190. Results stay within 40..255 and so fit the 8-bit
// countdown in activity_.
int FrameBuffer::StableSamplesForLevel(int level)
{
    const float f = float(level) / 100.0f;
    if (f <= 0.0f)
        return 255;
    if (f >= 1.0f)
        return 40;
    return int(255.0f - 215.0f * f);
}

bool FrameBuffer::Resize(int width, int height)
{
    if (width == width_ && height == height_)
        return false;
    width_ = width;
    height_ = height;
    const size_t n = size_t(std::max(width, 0)) * size_t(std::max(height, 0));
    pixels_.resize(n * 4, 0);
    accum_.resize(n * 4, 0.0f);
    if (optimize_)
        activity_.resize(n, 0);
    return true;
}

void FrameBuffer::Reset()
{
    prepareCount_ = 0;
    passCount_ = 0;
    alphaScale_ = 0.0f;
}

bool FrameBuffer::PrepareNextPass()
{
    renderWidth_ = width_;
    renderHeight_ = height_;
    return true;
}

bool FrameBuffer::BeginPass()
{
    const bool ok = PrepareNextPass();
    // Counted even when no pass starts, so that an override can use the number of calls as its
    // schedule.
    ++prepareCount_;
    if (ok) {
        ++passCount_;
        alphaScale_ = 255.0f / float(passCount_);
    }
    return ok;
}

bool FrameBuffer::IsPixelActive(int x, int y) const
{
    if (!optimize_ || passCount_ == 1)
        return true;
    return activity_[size_t(y) * size_t(renderWidth_) + size_t(x)] != 0;
}

void FrameBuffer::AddSample(int x, int y, const Color4& c)
{
    const size_t p = size_t(y) * size_t(renderWidth_) + size_t(x);
    float* a = &accum_[4 * p];
    if (passCount_ == 1) {
        a[0] = a[1] = a[2] = a[3] = 0.0f;
        if (optimize_)
            activity_[p] = uint8_t(stableSamples_);
    }
    a[0] += c.b;
    a[1] += c.g;
    a[2] += c.r;
    a[3] += c.a;
    uint8_t blue = 0, green = 0, red = 0, alpha = 0;
    // Colour is divided by the summed alpha, so a sample with zero colour and alpha lowers only
    // the alpha. Alpha is averaged over the passes: a sum of 2 after 4 passes gives 2 * 63.75 =
    // 127.5, which rounds to 128.
    if (a[3] > 0.0f) {
        const float s = 255.0f / a[3];
        blue = ToByte(a[0] * s);
        green = ToByte(a[1] * s);
        red = ToByte(a[2] * s);
        alpha = ToByte(a[3] * alphaScale_);
    }
    uint8_t bytes[4];
    if (rgbaOrder_) {
        bytes[0] = red;
        bytes[1] = green;
        bytes[2] = blue;
    } else {
        bytes[0] = blue;
        bytes[1] = green;
        bytes[2] = red;
    }
    bytes[3] = alpha;
    uint8_t* stored = &pixels_[4 * p];
    if (optimize_) {
        if (stored[0] == bytes[0] && stored[1] == bytes[1] && stored[2] == bytes[2] &&
            stored[3] == bytes[3]) {
            if (activity_[p] > 0)
                --activity_[p];
            return;
        }
        // One visible change restarts the whole countdown, since the unchanged samples must follow
        // each other without a gap.
        activity_[p] = uint8_t(stableSamples_);
    }
    std::copy(bytes, bytes + 4, stored);
}

} // namespace rayfleet
