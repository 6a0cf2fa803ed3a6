// Accumulates the progressive passes' samples, keeps the 8-bit picture that is shown and
// saved, and finishes each pixel once its 8-bit value has stayed the same for N samples in a
// row (N from the allowed noise level), so that rendering can stop when every pixel is done.
#pragma once

#include "color4.h"

#include <QObject>

#include <cstdint>
#include <vector>

class ISettings;

namespace rayfleet {

class FrameBuffer : public QObject
{
    Q_OBJECT
public:
    // Reads "Raytracer2/Optimize" and "Raytracer2/NoiseLevel" now; rgbaOrder chooses red,
    // green, blue, alpha bytes over blue, green, red, alpha.
    FrameBuffer(ISettings* settings, bool rgbaOrder);
    ~FrameBuffer() override;

    // Samples without a visible change after which a pixel is finished, for a noise level.
    static int StableSamplesForLevel(int level);

    int Width() const { return width_; }
    int Height() const { return height_; }
    const uint8_t* Pixels() const { return pixels_.data(); }
    int RenderWidth() const { return renderWidth_; }
    int RenderHeight() const { return renderHeight_; }
    bool Optimize() const { return optimize_; }
    int StableSamples() const { return stableSamples_; }
    int PrepareCount() const { return prepareCount_; }
    int PassCount() const { return passCount_; }

    // False when the size is unchanged; keeps the counters either way.
    virtual bool Resize(int width, int height);
    void Reset();
    bool BeginPass();
    bool IsPixelActive(int x, int y) const;
    // Worker threads, each pixel from one chunk only.
    void AddSample(int x, int y, const Color4& colour);

protected:
    virtual bool PrepareNextPass();

    bool optimize_;
    int stableSamples_;
    bool rgbaOrder_;
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    std::vector<float> accum_;
    std::vector<uint8_t> activity_;
    int prepareCount_ = 0;
    int passCount_ = 0;
    float alphaScale_ = 0.0f;
    int renderWidth_ = 0;
    int renderHeight_ = 0;
};

} // namespace rayfleet
