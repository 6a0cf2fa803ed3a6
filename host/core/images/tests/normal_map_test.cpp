#include "test_images.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A grey picture whose value is given per pixel (same in B, G, R; alpha as given).
IImage* GreyImage(int w, int h, const std::vector<int>& grey, int alpha = 255)
{
    std::vector<uchar> pixels;
    for (int g : grey) {
        pixels.insert(pixels.end(), {uchar(g), uchar(g), uchar(g), uchar(alpha)});
    }
    ImageManager manager;
    return manager.CreateImage(QSize(w, h), pixels.data(),
                               alpha == 255 ? IMAGE_FORMAT_OPAQUE : IMAGE_FORMAT_ALPHA, 72, 72);
}

std::vector<uchar> PixelAt(const IImage* image, int x, int y)
{
    const uchar* p = image->GetBytes() + (size_t(y) * image->GetWidth() + x) * 4;
    return std::vector<uchar>(p, p + 4);
}

} // namespace

// A flat height field points straight up: n = (0, 0, 1), stored as B = 255, G = R = 128.
TEST(NormalMap, FlatPictureFacesUp)
{
    ImagePtr image(GreyImage(3, 2, {90, 90, 90, 90, 90, 90}));
    ImagePtr normals(image->GetNormalMap(0.25f));
    ASSERT_TRUE(normals);
    EXPECT_FALSE(normals->IsFloat());
    EXPECT_FALSE(normals->HasAlpha());
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(PixelAt(normals.get(), x, y), Bgra({255, 128, 128, 255}));
}

// Grey rising by 10 a column: slope 10 per pixel, times 0.25 gives n ∝ (-2.5, 0, 1);
// |n| = sqrt(7.25) = 2.6925824, so x = -0.9284767 and z = 0.3713907.
// Bytes: R = (0.5 - 0.4642383) · 255 = 9.12 -> 9, B = (0.5 + 0.1856953) · 255 = 174.85 -> 175.
TEST(NormalMap, HorizontalRampTiltsAgainstTheSlopeInRed)
{
    ImagePtr image(GreyImage(5, 2, {0, 10, 20, 30, 40, 0, 10, 20, 30, 40}));
    ImagePtr normals(image->GetNormalMap(0.25f));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 5; ++x) {
            SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
            EXPECT_EQ(PixelAt(normals.get(), x, y), Bgra({175, 128, 9, 255}));
        }
}

// The same slope down the rows goes into green.
TEST(NormalMap, VerticalRampTiltsInGreen)
{
    ImagePtr image(GreyImage(2, 4, {0, 0, 10, 10, 20, 20, 30, 30}));
    ImagePtr normals(image->GetNormalMap(0.25f));
    for (int y = 0; y < 4; ++y)
        EXPECT_EQ(PixelAt(normals.get(), 1, y), Bgra({175, 9, 128, 255}));
}

// A step from 0 to 100 between columns 1 and 2: central differences give 50 at both columns
// beside the step and 0 away from it. Strength 0.02: n ∝ (-1, 0, 1) there, i.e.
// x = -0.7071068, z = 0.7071068: R = 0.1464466 · 255 = 37.34 -> 37, B = 0.8535534 · 255 = 217.66 -> 218.
TEST(NormalMap, StepGivesTiltOnlyNextToIt)
{
    ImagePtr image(GreyImage(4, 1, {0, 0, 100, 100}));
    ImagePtr normals(image->GetNormalMap(0.02f));
    EXPECT_EQ(PixelAt(normals.get(), 0, 0), Bgra({255, 128, 128, 255}));
    EXPECT_EQ(PixelAt(normals.get(), 1, 0), Bgra({218, 128, 37, 255}));
    EXPECT_EQ(PixelAt(normals.get(), 2, 0), Bgra({218, 128, 37, 255}));
    EXPECT_EQ(PixelAt(normals.get(), 3, 0), Bgra({255, 128, 128, 255}));
}

// Colour counts by luminance: pure green (weight 0.587) rising to 100 per column is a slope of
// 58.7; with strength 0.01, n ∝ (-0.587, 0, 1), |n| = 1.1595555:
// x = -0.5062285, z = 0.8623994; R = 0.2468858 · 255 = 62.96 -> 63, B = 0.9311964 · 255 = 237.45 -> 237.
TEST(NormalMap, HeightIsTheLuminance)
{
    std::vector<uchar> pixels = Bgra({0, 0, 0, 255, 0, 100, 0, 255, 0, 200, 0, 255});
    ImageManager manager;
    ImagePtr image(manager.CreateImage(QSize(3, 1), pixels.data(), IMAGE_FORMAT_OPAQUE, 72, 72));
    ImagePtr normals(image->GetNormalMap(0.01f));
    EXPECT_EQ(PixelAt(normals.get(), 1, 0), Bgra({237, 128, 63, 255}));
}

TEST(NormalMap, AlphaOfTheSourceIsIgnored)
{
    ImagePtr image(GreyImage(2, 1, {50, 50}, 10));
    ImagePtr normals(image->GetNormalMap(0.25f));
    EXPECT_FALSE(normals->HasAlpha());
    EXPECT_EQ(PixelAt(normals.get(), 0, 0), Bgra({255, 128, 128, 255}));
}

// A float picture gives a float map; its 0..1 values count as 0..255. A ramp of 0.04 a column is
// 10.2 a pixel; times 0.25: n ∝ (-2.55, 0, 1), |n| = 2.7390692: x = -0.9309732, z = 0.3650875.
TEST(NormalMap, FloatPictureGivesFloatMap)
{
    std::vector<float> floats;
    for (int x = 0; x < 4; ++x)
        floats.insert(floats.end(), {0.04f * x, 0.04f * x, 0.04f * x, 1.0f});
    ImagePtr image(HostImage::FromFloats(4, 1, floats, false));
    ImagePtr normals(image->GetNormalMap(0.25f));
    ASSERT_TRUE(normals);
    ASSERT_TRUE(normals->IsFloat());
    const float* p = normals->GetFloats() + 4; // pixel 1
    EXPECT_NEAR(p[0], 0.5f + 0.5f * 0.3650875f, 1e-5);
    EXPECT_NEAR(p[1], 0.5f, 1e-6);
    EXPECT_NEAR(p[2], 0.5f - 0.5f * 0.9309732f, 1e-5);
    EXPECT_FLOAT_EQ(p[3], 1.0f);
}

TEST(NormalMap, OnePixelPictureAndBadStrength)
{
    ImagePtr image(GreyImage(1, 1, {200}));
    ImagePtr normals(image->GetNormalMap(0.25f));
    EXPECT_EQ(PixelAt(normals.get(), 0, 0), Bgra({255, 128, 128, 255}));
    EXPECT_EQ(image->GetNormalMap(std::nanf("")), nullptr);
}
