// From a pixel position to four bytes: where sub-samples are taken, how many, and how they are
// averaged by coverage.
#pragma once

#include "ray.h"
#include "render_color.h"

#include <cstdint>

class IRenderCamera;
class ITraceMaterialRay;

struct ColorAccumulator
{
    float count = 0.0f;
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    void Add(const ColorRGBA& sample)
    {
        count += 1.0f;
        r += sample.r;
        g += sample.g;
        b += sample.b;
        a += sample.a;
    }
    // A straight (not premultiplied) colour: rgb over the summed alpha, alpha over the count.
    void Resolve(ColorRGBA& out) const;
};

// v * 255 + 0.5 truncated, within 0 .. 255.
uint8_t ColorByte(float v);

class ITraceSingleRay
{
public:
    // One camera ray through the image position (x, y) in pixels.
    virtual void Trace(ColorRGBA& out, float x, float y) = 0;

protected:
    ~ITraceSingleRay() = default;
};

class SingleRayTracer final : public ITraceSingleRay
{
public:
    SingleRayTracer(const IRenderCamera* camera, IRayIdGenerator* ids, ITraceMaterialRay* tracer)
        : camera_(camera), ids_(ids), tracer_(tracer)
    {
    }
    void Trace(ColorRGBA& out, float x, float y) override;

private:
    const IRenderCamera* camera_;
    IRayIdGenerator* ids_;
    ITraceMaterialRay* tracer_;
};

class ISinglePixelRender
{
public:
    // Writes B, G, R, A.
    virtual void RenderPixel(int x, int y, uint8_t out[4]) = 0;
    virtual void RenderSamples(int x, int y, ColorAccumulator& accumulator) = 0;

protected:
    ~ISinglePixelRender() = default;
};

class AbstractSinglePixelRender : public ISinglePixelRender
{
public:
    AbstractSinglePixelRender(ITraceSingleRay* tracer, bool depthOfField, bool draft)
        : tracer_(tracer), depthOfField_(depthOfField), draft_(draft)
    {
    }
    virtual ~AbstractSinglePixelRender() = default;

    void RenderPixel(int x, int y, uint8_t out[4]) override;

protected:
    // One sub-sample: 32 averaged camera rays with depth of field (not in draft), else one.
    ColorRGBA SubSample(float sx, float sy);

    ITraceSingleRay* tracer_;
    bool depthOfField_;
    bool draft_;
};

class SinglePixelRender_Draft_1Ray final : public AbstractSinglePixelRender
{
public:
    using AbstractSinglePixelRender::AbstractSinglePixelRender;
    void RenderSamples(int x, int y, ColorAccumulator& accumulator) override;
};

class SinglePixelRender_Production_Adaptive final : public AbstractSinglePixelRender
{
public:
    SinglePixelRender_Production_Adaptive(ITraceSingleRay* tracer, bool depthOfField, bool draft);
    void RenderSamples(int x, int y, ColorAccumulator& accumulator) override;

    static constexpr float kFlatLimit = 0.3125f;
    const TVec2<float>& Offset(int i) const { return offsets_[i]; }

private:
    float step_ = 0.25f;
    TVec2<float> offsets_[25];
};
