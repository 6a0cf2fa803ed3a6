// The live view's frame buffer without a GL context: its resolution stages and size limit.
#include "frame_buffer_gl.h"

#include <vortatest/memory_settings.h>

#include <gtest/gtest.h>

using rayfleet::FrameBufferGL;

namespace {

TEST(FrameBufferGLTest, PassesRunInAQuarterAHalfAndTheFullSize)
{
    MemorySettings settings;
    FrameBufferGL fb(&settings);
    fb.Resize(100, 60);
    // Calls count from 0 here, so call 20 is the twenty-first preparation and the first at full
    // size.
    for (int call = 0; call <= 32; ++call) {
        SCOPED_TRACE(call);
        // From call 20 on no pass is refused, not even past the thirtieth preparation. The buffer
        // just reports through WantsMorePasses() that enough were made; stopping is up to its
        // user.
        const bool expected = call == 0 || call == 10 || call >= 20;
        const int passesBefore = fb.PassCount();
        EXPECT_EQ(fb.BeginPass(), expected);
        EXPECT_EQ(fb.PrepareCount(), call + 1); // refusals count too
        const int w = call < 10 ? 25 : (call < 20 ? 50 : 100);
        const int h = call < 10 ? 15 : (call < 20 ? 30 : 60);
        EXPECT_EQ(fb.RenderWidth(), w);
        EXPECT_EQ(fb.RenderHeight(), h);
        // Each stage starts as a first pass.
        if (call == 0 || call == 10 || call == 20) {
            // The sums of a smaller stage cannot be carried over to a larger one, so the pass
            // count falls back to 1.
            EXPECT_EQ(fb.PassCount(), 1);
        } else {
            EXPECT_EQ(fb.PassCount(), passesBefore + (expected ? 1 : 0));
        }
        EXPECT_EQ(fb.WantsMorePasses(), call + 1 < 30);
    }
    fb.Reset();
    EXPECT_TRUE(fb.BeginPass());
    EXPECT_EQ(fb.RenderWidth(), 25);
}

TEST(FrameBufferGLTest, SizeIsFittedIntoTheLargestTextureKeepingItsShape)
{
    struct Case
    {
        int w, h, maximum, fittedW, fittedH;
    } cases[] = {
        {5000, 1000, 4096, 4096, 819},
        {1000, 5000, 4096, 819, 4096},
        {300, 200, 256, 256, 170},
        {200, 200, 256, 200, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        MemorySettings settings;
        settings.SetValue(QStringLiteral("Raytracer2/Optimize"), false);
        FrameBufferGL fb(&settings);
        fb.SetMaxTextureSize(c.maximum);
        EXPECT_TRUE(fb.Resize(c.w, c.h));
        EXPECT_EQ(fb.Width(), c.fittedW);
        EXPECT_EQ(fb.Height(), c.fittedH);
        // Asking for the same unfitted size again is no change, although 5000 differs from the
        // fitted width of 4096.
        EXPECT_FALSE(fb.Resize(c.w, c.h));
    }
}

TEST(FrameBufferGLTest, PixelsAreRedGreenBlueAlpha)
{
    MemorySettings settings;
    FrameBufferGL fb(&settings);
    fb.Resize(8, 8);
    ASSERT_TRUE(fb.BeginPass());
    // The first pass runs at a quarter, 2 x 2 pixels, so the sample has to lie inside that smaller
    // picture. Blue 0.2 * 255 is 51 and lands in the third byte.
    fb.AddSample(0, 0, {1.0f, 0.0f, 0.2f, 1.0f});
    EXPECT_EQ(int(fb.Pixels()[0]), 255);
    EXPECT_EQ(int(fb.Pixels()[2]), 51);
}

} // namespace
