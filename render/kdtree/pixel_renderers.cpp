/*
 * Turns a pixel position into four bytes. RenderPixel lets the derived class choose sample
 * positions through RenderSamples, collects the colours in an accumulator and converts the
 * average. Each position goes through SubSample to the single-ray tracer, which makes a camera ray
 * and hands it to the material tracer. The production class looks at five positions first and
 * takes the other twenty only where those disagree.
 */
#include "pixel_renderers.h"

#include "camera.h"
#include "hit_record.h"
#include "material_ray_tracer.h"

#include <cmath>
#include <utility>

void ColorAccumulator::Resolve(ColorRGBA& out) const
{
    // Covers both an empty accumulator and samples that were all transparent, either of which
    // would divide by zero. One opaque red and one empty sample resolve to full red at alpha 0.5.
    if (a == 0.0f) {
        out = {0.0f, 0.0f, 0.0f, 0.0f};
        return;
    }
    out = {r / a, g / a, b / a, a / count};
}

uint8_t ColorByte(float v)
{
    const float scaled = v * 255.0f + 0.5f;
    // The negated test also sends NaN to 0. Both limits are checked before the cast, because
    // converting a float outside the int range is undefined. An input of 0.5 scales to 128.
    if (!(scaled >= 1.0f))
        return 0;
    if (scaled >= 255.0f)
        return 255;
    return uint8_t(int(scaled));
}

void SingleRayTracer::Trace(ColorRGBA& out, float x, float y)
{
    RayRecord ray;
    ray.UpdateSlopes();
    camera_->GenerateRay(ray, ids_->Next(), x, y);
    HitRecord hit;
    // The return value is not needed, as out is filled on a miss as well.
    tracer_->Trace(ray, hit, out);
}

void AbstractSinglePixelRender::RenderPixel(int x, int y, uint8_t out[4])
{
    ColorAccumulator accumulator;
    RenderSamples(x, y, accumulator);
    ColorRGBA c;
    accumulator.Resolve(c);
    out[0] = ColorByte(c.b);
    out[1] = ColorByte(c.g);
    out[2] = ColorByte(c.r);
    out[3] = ColorByte(c.a);
}

ColorRGBA AbstractSinglePixelRender::SubSample(float sx, float sy)
{
    ColorRGBA c;
    if (!draft_ && depthOfField_) {
        double sum[4] = {0.0, 0.0, 0.0, 0.0};
        for (int i = 0; i < 32; ++i) {
            tracer_->Trace(c, sx, sy);
            sum[0] += c.r;
            sum[1] += c.g;
            sum[2] += c.b;
            sum[3] += c.a;
        }
        // 0.03125 is 1/32 and must change together with the loop count.
        return {float(sum[0] * 0.03125), float(sum[1] * 0.03125), float(sum[2] * 0.03125),
                float(sum[3] * 0.03125)};
    }
    tracer_->Trace(c, sx, sy);
    return c;
}

void SinglePixelRender_Draft_1Ray::RenderSamples(int x, int y, ColorAccumulator& accumulator)
{
    accumulator.Add(SubSample(float(x) + 0.5f, float(y) + 0.5f));
}

SinglePixelRender_Production_Adaptive::SinglePixelRender_Production_Adaptive(ITraceSingleRay* tracer,
                                                                             bool depthOfField, bool draft)
    : AbstractSinglePixelRender(tracer, depthOfField, draft)
{
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 5; ++j)
            offsets_[5 * i + j] = {step_ * float(i), step_ * float(j)};
    }
    // Corners and centre first; the corners are shared with the neighbouring pixels.
    offsets_[1] = {0.0f, 1.0f};
    std::swap(offsets_[2], offsets_[12]);
    std::swap(offsets_[3], offsets_[20]);
    offsets_[4] = {1.0f, 1.0f};
    // The moves only reorder the 5 by 5 grid: (0, 0.25), overwritten at index 1, returns here, so
    // all 25 positions still occur once. The first five are (0,0), (0,1), (0.5,0.5), (1,0) and
    // (1,1).
    offsets_[24] = {0.0f, 0.25f};
}

void SinglePixelRender_Production_Adaptive::RenderSamples(int x, int y, ColorAccumulator& accumulator)
{
    const float fx = float(x);
    const float fy = float(y);
    const ColorRGBA c0 = SubSample(fx + offsets_[0].x, fy + offsets_[0].y);
    accumulator.Add(c0);
    float difference = 0.0f;
    for (int i = 1; i < 5; ++i) {
        const ColorRGBA c = SubSample(fx + offsets_[i].x, fy + offsets_[i].y);
        accumulator.Add(c);
        difference +=
            std::fabs(c.r - c0.r) + std::fabs(c.g - c0.g) + std::fabs(c.b - c0.b) + std::fabs(c.a - c0.a);
    }
    // The limit applies to the sum over four samples and four channels. One sample off by 0.1 in
    // r, g and b gives 0.3 and stops; 0.11 gives 0.33 and takes the rest. Draft stops at five
    // regardless.
    if (difference <= kFlatLimit || draft_)
        return;
    for (int i = 5; i < 25; ++i)
        accumulator.Add(SubSample(fx + offsets_[i].x, fy + offsets_[i].y));
}
