// Texture transformation matrices: where each surface point samples the original picture
// (u to the right, v downwards, rotations clockwise as the picture is seen).
#include <vorta/Functions.h>
#include <vorta/Materials.h>

#include <gtest/gtest.h>

namespace {

struct Sample
{
    TVec2<float> surface, original;
};

} // namespace

TEST(BuildTextureTransformationMatrix, CornersOfTheWholePicture)
{
    struct
    {
        const char* name;
        int transformation;
        Sample samples[3]; // the surface's top left, top right and bottom left
    } cases[] = {
        {"none", TEXTURE_TRANSFORM_NONE, {{{0, 0}, {0, 0}}, {{1, 0}, {1, 0}}, {{0, 1}, {0, 1}}}},
        // Turned clockwise, the top left shows the former bottom left, the top right the former
        // top left, the bottom left the former bottom right.
        {"rotate 90", TEXTURE_TRANSFORM_ROTATE_90, {{{0, 0}, {0, 1}}, {{1, 0}, {0, 0}}, {{0, 1}, {1, 1}}}},
        {"rotate 180", TEXTURE_TRANSFORM_ROTATE_180, {{{0, 0}, {1, 1}}, {{1, 0}, {0, 1}}, {{0, 1}, {1, 0}}}},
        {"rotate 270", TEXTURE_TRANSFORM_ROTATE_270, {{{0, 0}, {1, 0}}, {{1, 0}, {1, 1}}, {{0, 1}, {0, 0}}}},
        {"mirror u", TEXTURE_TRANSFORM_MIRROR_U, {{{0, 0}, {1, 0}}, {{1, 0}, {0, 0}}, {{0, 1}, {1, 1}}}},
        {"mirror v", TEXTURE_TRANSFORM_MIRROR_V, {{{0, 0}, {0, 1}}, {{1, 0}, {1, 1}}, {{0, 1}, {0, 0}}}},
        {"unknown code", 9, {{{0, 0}, {0, 0}}, {{1, 0}, {1, 0}}, {{0, 1}, {0, 1}}}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const Matrix2 m = BuildTextureTransformationMatrix(k.transformation, QRectF(0, 0, 1, 1));
        for (const Sample& s : k.samples) {
            const TVec2<float> p = Matrix2::TransformPoint(s.surface, m);
            EXPECT_NEAR(p.x, s.original.x, 1e-6) << s.surface.x << "," << s.surface.y;
            EXPECT_NEAR(p.y, s.original.y, 1e-6) << s.surface.x << "," << s.surface.y;
        }
        // The centre stays where it is under every turn.
        const TVec2<float> c = Matrix2::TransformPoint(TVec2<float>{0.5f, 0.5f}, m);
        EXPECT_NEAR(c.x, 0.5, 1e-6);
        EXPECT_NEAR(c.y, 0.5, 1e-6);
    }
}

TEST(BuildTextureTransformationMatrix, CropIsAppliedAfterTheTurnIsUndone)
{
    const QRectF crop(0.25, 0.5, 0.5, 0.25);
    struct
    {
        int transformation;
        Sample sample;
    } cases[] = {
        {TEXTURE_TRANSFORM_NONE, {{0, 0}, {0.25f, 0.5f}}},
        {TEXTURE_TRANSFORM_NONE, {{1, 1}, {0.75f, 0.75f}}},
        {TEXTURE_TRANSFORM_NONE, {{0.5f, 0.5f}, {0.5f, 0.625f}}},
        // The crop's bottom left: u = 0.25, v = 0.5 + 0.25.
        {TEXTURE_TRANSFORM_ROTATE_90, {{0, 0}, {0.25f, 0.75f}}},
        {TEXTURE_TRANSFORM_MIRROR_U, {{0, 1}, {0.75f, 0.75f}}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message()
                     << k.transformation << " " << k.sample.surface.x << "," << k.sample.surface.y);
        const TVec2<float> p = Matrix2::TransformPoint(
            k.sample.surface, BuildTextureTransformationMatrix(k.transformation, crop));
        EXPECT_NEAR(p.x, k.sample.original.x, 1e-6);
        EXPECT_NEAR(p.y, k.sample.original.y, 1e-6);
    }
}
