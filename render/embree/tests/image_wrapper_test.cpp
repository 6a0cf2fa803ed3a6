/*
 * Samples small pictures through ImageWrapper and compares the colours with values worked out by
 * hand. Create() takes over one reference to a picture, and Sample() then mixes neighbouring
 * pixels, the taps, under either a tiling or a clamping address mode. SampleLatLong() turns a
 * direction into picture coordinates first. A counter shared with the pictures shows whether the
 * wrapper gave its reference back.
 */
#include "fake_pictures.h"
#include "image_wrapper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using rayfleet::Color4;
using rayfleet::ImageWrapper;

namespace {

// A one-row picture with the given red bytes per column (green, blue 0, alpha 255).
std::unique_ptr<ImageWrapper> RedColumns(const std::vector<unsigned char>& reds, bool wrap,
                                         std::atomic<int>* counter)
{
    std::vector<unsigned char> px;
    for (unsigned char r : reds)
        px.insert(px.end(), {0, 0, r, 255});
    // The wrapper adopts the new picture's only reference, so destroying the wrapper brings the
    // counter down again.
    return std::unique_ptr<ImageWrapper>(
        ImageWrapper::Create(new CountingImage(int(reds.size()), 1, px, counter), wrap));
}

TEST(ImageWrapperTest, CreateAdoptsTheReferenceAndReleasesIt)
{
    std::atomic<int> refs{0};
    EXPECT_EQ(ImageWrapper::Create(nullptr, true), nullptr);
    {
        std::unique_ptr<ImageWrapper> w(
            ImageWrapper::Create(SolidImage(2, 2, 10, 20, 30, 255, &refs), false));
        ASSERT_NE(w, nullptr);
        // Still 1: Create() took the caller's reference over and added none.
        EXPECT_EQ(refs.load(), 1);
        EXPECT_EQ(w->Width(), 2);
        EXPECT_EQ(w->Height(), 2);
    }
    EXPECT_EQ(refs.load(), 0);
}

TEST(ImageWrapperTest, AlphaOfBytePicturesSnapsAtItsEndsAndFloatPicturesAreOpaque)
{
    struct Case
    {
        unsigned char left, right;
        float expected;
    } cases[] = {
        {0, 1, 0.0f},                // 0.002 sampled
        {254, 255, 1.0f},            // 0.998 sampled
        {100, 200, 150.0f / 255.0f}, // in between: unchanged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.left));
        std::atomic<int> refs{0};
        // Only the fourth byte of each pixel matters here. The taps weigh -1/8, 5/8, 5/8, -1/8 and
        // clamp to columns 0, 0, 1, 1, so each column gets -1/8 + 5/8 = 1/2.
        std::vector<unsigned char> px = {0, 0, 0, c.left, 0, 0, 0, c.right};
        std::unique_ptr<ImageWrapper> w(
            ImageWrapper::Create(new CountingImage(2, 1, px, &refs, true), false));
        // Half-way between the two columns the taps weigh each by a half.
        EXPECT_NEAR(w->Sample({0.5f, 0.5f}).a, c.expected, 1e-6f);
    }
    std::atomic<int> refs{0};
    std::unique_ptr<ImageWrapper> f(ImageWrapper::Create(
        new CountingImage(1, 1, std::vector<float>{0.25f, 0.5f, 0.75f, 0.3f}, &refs), true));
    const Color4 c = f->Sample({0.2f, 0.7f});
    EXPECT_FLOAT_EQ(c.a, 1.0f);
    EXPECT_NEAR(c.r, 0.75f, 1e-6f);
    EXPECT_NEAR(c.g, 0.5f, 1e-6f);
    EXPECT_NEAR(c.b, 0.25f, 1e-6f);
}

TEST(ImageWrapperTest, EdgeTapsFollowTheAddressMode)
{
    // At u = 0 the taps sit at columns -2..1 with weights -1/8, 5/8, 5/8, -1/8: clamped they
    // read 0, 0, 0, 1, tiled 2, 3, 0, 1.
    std::atomic<int> refs{0};
    const std::vector<unsigned char> reds = {40, 80, 120, 200};
    // Clamped: (-40 + 5 * 40 + 5 * 40 - 80) / 8 = 35. Tiled: (-120 + 5 * 200 + 5 * 40 - 80) / 8 =
    // 125.
    EXPECT_NEAR(RedColumns(reds, false, &refs)->Sample({0.0f, 0.5f}).r, 35.0f / 255.0f, 1e-5f);
    EXPECT_NEAR(RedColumns(reds, true, &refs)->Sample({0.0f, 0.5f}).r, 125.0f / 255.0f, 1e-5f);
    // The wrappers above were temporaries, gone at the end of their statements.
    EXPECT_EQ(refs.load(), 0);
}

TEST(ImageWrapperTest, FarCoordinatesAreFoldedOrClampedNearOnesGoThroughTheTaps)
{
    std::atomic<int> refs{0};
    const std::vector<unsigned char> reds = {40, 80, 120, 200};
    auto tile = RedColumns(reds, true, &refs);
    auto clamp = RedColumns(reds, false, &refs);
    EXPECT_NEAR(tile->Sample({2.3f, 0.5f}).r, tile->Sample({0.3f, 0.5f}).r, 1e-5f);
    // A far coordinate is moved to the edge at 1.0 before the taps are placed. They then read
    // columns 2, 3, 3, 3 and give (-120 + 5 * 200 + 5 * 200 - 200) / 8 = 210, not the plain 200 of
    // the last column seen below.
    EXPECT_NEAR(clamp->Sample({2.3f, 0.5f}).r, clamp->Sample({1.0f, 0.5f}).r, 1e-6f);
    // Not far enough out to be normalised: every tap is clamped onto the last column.
    EXPECT_NEAR(clamp->Sample({1.2f, 0.5f}).r, 200.0f / 255.0f, 1e-5f);
}

TEST(ImageWrapperTest, OnePixelPictureIsTheSameEverywhere)
{
    // The weights add up to 1, so whichever way the taps are folded or clamped onto the single
    // pixel its colour comes out unchanged: 51 / 255 = 0.2.
    const TVec2<float> uvs[] = {{0.0f, 0.0f}, {0.5f, 0.5f}, {1.0f, 1.0f}, {-3.7f, 8.2f}, {0.99f, 0.01f}};
    for (bool wrap : {false, true}) {
        std::atomic<int> refs{0};
        std::unique_ptr<ImageWrapper> w(
            ImageWrapper::Create(SolidImage(1, 1, 51, 102, 204, 255, &refs), wrap));
        for (const TVec2<float>& uv : uvs) {
            SCOPED_TRACE(uv.x);
            const Color4 c = w->Sample(uv);
            EXPECT_NEAR(c.r, 0.2f, 1e-5f);
            EXPECT_NEAR(c.g, 0.4f, 1e-5f);
            EXPECT_NEAR(c.b, 0.8f, 1e-5f);
            EXPECT_FLOAT_EQ(c.a, 1.0f);
        }
    }
}

TEST(ImageWrapperTest, LatitudeLongitudeLookupHasZUpAndYAtTheSeam)
{
    std::atomic<int> refs{0};
    std::vector<unsigned char> px;
    // Red grows with the column and blue with the row, so the two channels together tell where a
    // lookup landed. The largest value, 7 * 30 = 210, still fits a byte.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            px.insert(px.end(),
                      {static_cast<unsigned char>(y * 30), 0, static_cast<unsigned char>(x * 30), 255});
    std::unique_ptr<ImageWrapper> w(ImageWrapper::Create(new CountingImage(8, 8, px, &refs), true));
    struct Case
    {
        TVec3<float> d;
        float u, v;
    } cases[] = {
        {{0.0f, 1.0f, 0.0f}, 0.0f, 0.5f},
        {{1.0f, 0.0f, 0.0f}, 0.25f, 0.5f},
        {{0.0f, 0.0f, 1.0f}, 0.0f, 1.0f},
        {{0.0f, 0.0f, -1.0f}, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.u);
        const Color4 a = w->SampleLatLong(c.d);
        const Color4 b = w->Sample({c.u, c.v});
        // Both lookups go through the same wrapper, so the mixing of neighbours is equal on both
        // sides and just the coordinates are compared.
        EXPECT_NEAR(a.r, b.r, 1e-5f);
        EXPECT_NEAR(a.b, b.b, 1e-5f);
    }
}

TEST(ImageWrapperTest, CoordinatesThatAreNotFiniteStillGiveAColour)
{
    std::atomic<int> refs{0};
    for (bool wrap : {false, true}) {
        std::unique_ptr<ImageWrapper> w(ImageWrapper::Create(SolidImage(4, 4, 255, 0, 0, 255, &refs), wrap));
        // 3.0e38 is itself finite, but multiplied by the width of 4 it exceeds the float range.
        const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(), 3.0e38f};
        for (float b : bad) {
            const Color4 c = w->Sample({b, b});
            // The whole picture is red, so it does not matter which pixels are read, only that the
            // taps stay inside it and their weights stay finite.
            EXPECT_NEAR(c.r, 1.0f, 1e-5f);
            EXPECT_TRUE(std::isfinite(c.g));
        }
    }
}

} // namespace
