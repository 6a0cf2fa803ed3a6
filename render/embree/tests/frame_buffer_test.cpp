/*
 * Checks how samples become pixels and when a pixel counts as finished. A test sizes the buffer,
 * opens a pass with BeginPass(), adds samples with AddSample() and reads the resulting bytes from
 * Pixels(). Settings held in memory supply the noise level, which decides how many unchanged
 * samples in a row finish a pixel. Reset() starts the accumulation over, while Resize() leaves the
 * pass counters alone.
 */
#include "frame_buffer.h"

#include <vortatest/memory_settings.h>

#include <gtest/gtest.h>

using rayfleet::Color4;
using rayfleet::FrameBuffer;

namespace {

TEST(FrameBufferTest, NoiseLevelSetsTheSamplesAPixelMustStayUnchanged)
{
    struct Case
    {
        int level, samples;
    } cases[] = {{0, 255}, {10, 233}, {30, 190}, {50, 147}, {90, 61},
                 {99, 42}, {100, 40}, {250, 40}, {-5, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(FrameBuffer::StableSamplesForLevel(c.level), c.samples);
        MemorySettings settings;
        settings.SetValue(QStringLiteral("Raytracer2/NoiseLevel"), c.level);
        EXPECT_EQ(FrameBuffer(&settings, false).StableSamples(), c.samples);
    }
    MemorySettings empty;
    FrameBuffer defaults(&empty, false);
    // With nothing stored the buffer behaves as at level 30.
    EXPECT_EQ(defaults.StableSamples(), 190);
    EXPECT_TRUE(defaults.Optimize());
}

TEST(FrameBufferTest, PixelIsTheCoverageWeightedMeanInTheChosenByteOrder)
{
    struct Case
    {
        bool rgba;
        std::vector<Color4> samples;
        unsigned char bytes[4];
    } cases[] = {
        // Red then blue, both opaque: half of each.
        {false, {{1, 0, 0, 1}, {0, 0, 1, 1}}, {128, 0, 128, 255}},
        {true, {{1, 0, 0, 1}, {0, 0, 0.5f, 1}}, {128, 0, 64, 255}},
        // One opaque red sample and one empty one: red at half coverage.
        {false, {{1, 0, 0, 1}, {0, 0, 0, 0}}, {0, 0, 255, 128}},
        // Nothing covered at all.
        {false, {{0, 0, 0, 0}, {0, 0, 0, 0}}, {0, 0, 0, 0}},
        // Weighted colours above 1 are clamped.
        {true, {{3, -1, 0.5f, 1}}, {255, 0, 128, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes[0]);
        MemorySettings settings;
        settings.SetValue(QStringLiteral("Raytracer2/Optimize"), false);
        FrameBuffer fb(&settings, c.rgba);
        fb.Resize(2, 2);
        for (const Color4& s : c.samples) {
            ASSERT_TRUE(fb.BeginPass());
            fb.AddSample(1, 1, s);
        }
        // Pixel (1, 1) of a picture 2 wide has index 1 * 2 + 1 = 3, at four bytes a pixel.
        const unsigned char* p = fb.Pixels() + 4 * 3;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(int(p[i]), int(c.bytes[i])) << i;
    }
}

TEST(FrameBufferTest, PixelFinishesAfterItsStableSamplesAndARestartWakesIt)
{
    MemorySettings settings;
    FrameBuffer fb(&settings, false);
    fb.Resize(3, 1);
    ASSERT_TRUE(fb.BeginPass());
    // This first sample sets the colour and does not count as unchanged. The 189 in the loop do,
    // which leaves the pixel one short of the default 190.
    fb.AddSample(0, 0, {0.4f, 0.4f, 0.4f, 1.0f});
    for (int i = 0; i < 189; ++i) {
        ASSERT_TRUE(fb.BeginPass());
        ASSERT_TRUE(fb.IsPixelActive(0, 0)) << i;
        fb.AddSample(0, 0, {0.4f, 0.4f, 0.4f, 1.0f});
    }
    ASSERT_TRUE(fb.BeginPass());
    EXPECT_TRUE(fb.IsPixelActive(0, 0));
    // The 190th unchanged sample in a row finishes it.
    fb.AddSample(0, 0, {0.4f, 0.4f, 0.4f, 1.0f});
    EXPECT_FALSE(fb.IsPixelActive(0, 0));
    fb.Reset();
    ASSERT_TRUE(fb.BeginPass());
    EXPECT_TRUE(fb.IsPixelActive(0, 0));
    // The first pass after a reset drops the old sums.
    fb.AddSample(0, 0, {0.0f, 0.0f, 1.0f, 1.0f});
    // Byte 0 is blue in this order. Had the old grey samples stayed in the sums, red would not be
    // 0.
    EXPECT_EQ(int(fb.Pixels()[0]), 255);
    EXPECT_EQ(int(fb.Pixels()[2]), 0);
}

TEST(FrameBufferTest, ResizeKeepsCountersAndReportsWhetherAnythingChanged)
{
    MemorySettings settings;
    FrameBuffer fb(&settings, false);
    EXPECT_TRUE(fb.Resize(4, 3));
    fb.BeginPass();
    fb.BeginPass();
    EXPECT_FALSE(fb.Resize(4, 3));
    EXPECT_TRUE(fb.Resize(5, 3));
    EXPECT_EQ(fb.PassCount(), 2);
    EXPECT_EQ(fb.PrepareCount(), 2);
    EXPECT_EQ(fb.Width(), 5);
    // Unlike the live view's buffer, this one renders its first pass after a resize at the full
    // size.
    fb.BeginPass();
    EXPECT_EQ(fb.RenderWidth(), 5);
    EXPECT_EQ(fb.RenderHeight(), 3);
}

} // namespace
