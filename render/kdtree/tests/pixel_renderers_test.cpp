// Sub-sample placement, the adaptive stop, depth-of-field averaging and the byte conversion.
#include "pixel_renderers.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Answers a colour chosen by the test for every traced position and records the positions.
class ScriptedRays : public ITraceSingleRay
{
public:
    // Opaque white by default, for tests that look only at the positions or at the offset table.
    std::function<ColorRGBA(float, float)> colour = [](float, float) { return ColorRGBA{1, 1, 1, 1}; };
    std::vector<std::pair<float, float>> positions;
    void Trace(ColorRGBA& out, float x, float y) override
    {
        // One entry per traced ray, so the length of the list is the number of samples the
        // renderer took.
        positions.emplace_back(x, y);
        out = colour(x, y);
    }
};

TEST(PixelRenderers, BytesRoundAndClamp)
{
    struct Case
    {
        float value;
        uint8_t byte;
    } cases[] = {{0.5f, 128}, {1.2f, 255}, {1.0f, 255}, {-0.3f, 0},
                 {0.0f, 0},   {0.001f, 0}, {0.002f, 1}, {0.8f, 204}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ColorByte(c.value), c.byte);
    }
}

// Colour is divided by the summed alpha, and alpha by the number of samples. Here red is 1 / 1 = 1
// and alpha is 1 / 2 = 0.5, so a half-covered edge pixel keeps its full red instead of fading to
// black.
TEST(PixelRenderers, AccumulatorDividesColourByCoverage)
{
    ColorAccumulator a;
    a.Add({1.0f, 0.0f, 0.0f, 1.0f}); // opaque red
    a.Add({0.0f, 0.0f, 0.0f, 0.0f}); // transparent background
    ColorRGBA out;
    a.Resolve(out);
    EXPECT_FLOAT_EQ(out.r, 1.0f);
    EXPECT_FLOAT_EQ(out.g, 0.0f);
    EXPECT_FLOAT_EQ(out.a, 0.5f);
    ColorAccumulator empty;
    // With no coverage at all the sum of alpha is 0. The result has to be plain zero, not the
    // outcome of a division by it.
    empty.Add({0.0f, 0.0f, 0.0f, 0.0f});
    empty.Resolve(out);
    EXPECT_EQ(out.r, 0.0f);
    EXPECT_EQ(out.a, 0.0f);
}

TEST(PixelRenderers, PixelBytesAreBlueGreenRedAlpha)
{
    ScriptedRays rays;
    rays.colour = [](float, float) { return ColorRGBA{0.2f, 0.4f, 0.6f, 1.0f}; };
    SinglePixelRender_Draft_1Ray render(&rays, false, true);
    uint8_t out[4];
    render.RenderPixel(3, 7, out);
    ASSERT_EQ(rays.positions.size(), 1u);
    // The single draft ray goes through the middle of the pixel, half a unit in from its corner.
    EXPECT_EQ(rays.positions[0], (std::pair<float, float>{3.5f, 7.5f}));
    // 0.6 * 255 + 0.5 = 153.5, 0.4 -> 102.5, 0.2 -> 51.5.
    EXPECT_EQ(out[0], 153);
    EXPECT_EQ(out[1], 102);
    EXPECT_EQ(out[2], 51);
    EXPECT_EQ(out[3], 255);
}

TEST(PixelRenderers, AdaptiveTableHoldsTheLatticeCornersFirst)
{
    ScriptedRays rays;
    SinglePixelRender_Production_Adaptive render(&rays, false, false);
    // The four corners and the centre come first because these five samples form the first pass,
    // after which the renderer decides whether to go on.
    const TVec2<float> first[5] = {{0, 0}, {0, 1}, {0.5f, 0.5f}, {1, 0}, {1, 1}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(render.Offset(i).x, first[i].x);
        EXPECT_EQ(render.Offset(i).y, first[i].y);
    }
    EXPECT_EQ(render.Offset(12).x, 0.0f);
    EXPECT_EQ(render.Offset(12).y, 0.5f);
    EXPECT_EQ(render.Offset(20).y, 0.75f);
    EXPECT_EQ(render.Offset(24).y, 0.25f);
    // Every lattice point exactly once.
    std::vector<int> seen(25, 0);
    // Offsets are multiples of 0.25, exact in binary, so times 4 they give whole steps 0..4
    // without rounding. The slot is x * 5 + y: the centre (0.5, 0.5) lands in 2 * 5 + 2 = 12.
    for (int i = 0; i < 25; ++i)
        ++seen[int(render.Offset(i).x * 4) * 5 + int(render.Offset(i).y * 4)];
    EXPECT_EQ(seen, std::vector<int>(25, 1));
}

// A pixel stops after 5 samples unless they differ by more than the limit; then the other 20
// lattice points follow. The limit itself still stops: 0.8125 - 0.5 = 0.3125 is exact in binary,
// so this case sits right on the boundary, while 0.9 - 0.5 = 0.4 goes beyond it.
TEST(PixelRenderers, AdaptiveStopsOnFlatPixels)
{
    struct Case
    {
        const char* name;
        float cornerRed; // red of the sample at offset (1, 1); all others are 0.5
        bool draft;
        size_t samples;
    } cases[] = {
        {"identical", 0.5f, false, 5},
        {"difference exactly the limit", 0.8125f, false, 5},
        {"difference above the limit", 0.9f, false, 25},
        {"draft never refines", 0.9f, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedRays rays;
        rays.colour = [&c](float x, float y) {
            // Offset (1, 1) of pixel (10, 20) is the position (11, 21). Small whole numbers are
            // exact as floats, so the direct comparison holds, and this corner already belongs to
            // the first five samples.
            return x == 11.0f && y == 21.0f ? ColorRGBA{c.cornerRed, 0.5f, 0.5f, 1.0f}
                                            : ColorRGBA{0.5f, 0.5f, 0.5f, 1.0f};
        };
        SinglePixelRender_Production_Adaptive render(&rays, false, c.draft);
        uint8_t out[4];
        render.RenderPixel(10, 20, out);
        EXPECT_EQ(rays.positions.size(), c.samples);
    }
}

TEST(PixelRenderers, DepthOfFieldAveragesThirtyTwoRaysOutsideDraft)
{
    struct Case
    {
        bool depthOfField;
        bool draft;
        size_t rays;
    } cases[] = {{true, false, 32}, {true, true, 1}, {false, false, 1}};
    for (const Case& c : cases) {
        ScriptedRays rays;
        // Shared by reference with the lambda, so the alternation runs on from ray to ray within
        // one case.
        int n = 0;
        // Alternating black and white rays average to grey.
        rays.colour = [&n](float, float) {
            const float v = (n++ % 2) ? 1.0f : 0.0f;
            return ColorRGBA{v, v, v, 1.0f};
        };
        SinglePixelRender_Draft_1Ray render(&rays, c.depthOfField, c.draft);
        uint8_t out[4];
        render.RenderPixel(0, 0, out);
        EXPECT_EQ(rays.positions.size(), c.rays);
        // 32 rays are 16 black and 16 white, mean 0.5, byte 128. A single ray would return only
        // the first colour, black, so grey is checked for the averaged case alone.
        if (c.rays == 32) {
            EXPECT_EQ(out[0], 128);
        }
    }
}

} // namespace
