// The render camera: image plane, pinhole and thin-lens rays, background projection.
#include "camera.h"

#include <gtest/gtest.h>

#include <QtConcurrent>

#include <cmath>

namespace {

const float kRightAngle = 3.14159265f / 2.0f;

// Looking along +x with z up: left is +y.
Camera Forward(int w, int h, float ratio = 1.0f, float aperture = 0.0f)
{
    return Camera(w, h, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, kRightAngle, ratio, aperture, 5.0f);
}

void ExpectVec(const TVec3f& a, const TVec3f& b, float eps = 1e-5f)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Camera, ImagePlaneOfAWidePicture)
{
    const Camera c = Forward(100, 50);
    EXPECT_NEAR(c.TanY(), 1.0f, 1e-6f);
    EXPECT_NEAR(c.TanX(), 2.0f, 1e-6f);
    ExpectVec(c.Left(), {0, 1, 0});
    ExpectVec(c.TrueUp(), {0, 0, 1});
}

TEST(Camera, PinholeRaysThroughCentreAndCorner)
{
    const Camera c = Forward(100, 50);
    RayRecord ray;
    c.GenerateRay(ray, 7, 50.0f, 25.0f);
    EXPECT_EQ(ray.id, 7u);
    ExpectVec(ray.origin, {0, 0, 0});
    ExpectVec(ray.direction, {1, 0, 0});
    // The top left corner: direction + 2 left + true up, not normalised.
    c.GenerateRay(ray, 8, 0.0f, 0.0f);
    ExpectVec(ray.direction, {1, 2, 1});
    ExpectVec(ray.segment, TVec3f{1, 2, 1} * 4096.0f, 1e-2f);
    EXPECT_EQ(ray.length, 4096.0f);
    EXPECT_EQ(ray.bounceDepth, 0);
    EXPECT_EQ(ray.insideCount, 0);
    EXPECT_EQ(ray.weight, 1.0f);
    EXPECT_EQ(ray.medium, nullptr);
    EXPECT_EQ(ray.slopes.cls, 7);
    // The bottom right corner points down and to the right (-y).
    c.GenerateRay(ray, 9, 100.0f, 50.0f);
    ExpectVec(ray.direction, {1, -2, -1});
    EXPECT_EQ(ray.slopes.cls, 4);
}

TEST(Camera, PinholeTableIsEmpty)
{
    EXPECT_TRUE(Forward(10, 10).LensPoints().empty());
}

TEST(Camera, ProjectDirectionOntoTheBackground)
{
    const Camera c = Forward(100, 50, 2.0f);
    TVec2f p;
    ASSERT_TRUE(c.ProjectDirection({1, 0, 0}, p));
    EXPECT_NEAR(p.x, 0.5f, 1e-6f);
    EXPECT_NEAR(p.y, 0.5f, 1e-6f);
    EXPECT_FALSE(c.ProjectDirection({-1, 0, 0}, p));
    // The left edge of the frame (x = tanX) maps to u = 0 when the picture has the frame's aspect.
    ASSERT_TRUE(c.ProjectDirection({1, 2, 1}, p));
    EXPECT_NEAR(p.x, 0.0f, 1e-6f);
    EXPECT_NEAR(p.y, 0.0f, 1e-6f);
}

TEST(Camera, WiderBackgroundShowsOnlyItsMiddle)
{
    // Frame aspect 2, picture aspect 4: x scales by a / ratio = 0.5.
    const Camera c = Forward(100, 50, 4.0f);
    EXPECT_NEAR(c.BackgroundScaleX(), 0.5f * 0.5f * 0.5f, 1e-6f);
    EXPECT_NEAR(c.BackgroundScaleY(), 0.5f, 1e-6f);
    TVec2f p;
    ASSERT_TRUE(c.ProjectDirection({1, 2, 0}, p));
    EXPECT_NEAR(p.x, 0.25f, 1e-6f);
    // A taller picture (ratio 1) crops top and bottom instead.
    const Camera t = Forward(100, 50, 1.0f);
    EXPECT_NEAR(t.BackgroundScaleX(), 0.25f, 1e-6f);
    EXPECT_NEAR(t.BackgroundScaleY(), 0.25f, 1e-6f);
}

TEST(Camera, LensPointsFillADiscOfTheAperture)
{
    const Camera c = Forward(64, 64, 1.0f, 0.5f);
    ASSERT_EQ(c.LensPoints().size(), size_t(Camera::kLensPoints));
    float maxRadius = 0.0f;
    double meanY = 0.0;
    for (const TVec3f& p : c.LensPoints()) {
        EXPECT_NEAR(p.x, 0.0f, 1e-6f); // in the plane of left and true up
        maxRadius = std::max(maxRadius, std::sqrt(p.y * p.y + p.z * p.z));
        meanY += p.y;
    }
    EXPECT_LE(maxRadius, 0.25f + 1e-6f);
    EXPECT_GT(maxRadius, 0.24f);
    EXPECT_NEAR(meanY / double(Camera::kLensPoints), 0.0, 0.01);
}

TEST(Camera, ThinLensRaysMeetAtTheFocalPoint)
{
    const Camera c = Forward(64, 64, 1.0f, 0.5f);
    RayRecord ray;
    for (int i = 0; i < 50; ++i) {
        c.GenerateRay(ray, uint64_t(i), 32.0f, 32.0f);
        EXPECT_NEAR(Length(ray.direction), 1.0f, 1e-5f);
        // origin + direction * s reaches the focus (5, 0, 0) on the axis.
        const float s = (5.0f - ray.origin.x) / ray.direction.x;
        const TVec3f q = ray.origin + ray.direction * s;
        EXPECT_NEAR(q.y, 0.0f, 1e-4f);
        EXPECT_NEAR(q.z, 0.0f, 1e-4f);
    }
}

TEST(Camera, ThinLensDrawsFromManyThreadsStayOnTheLens)
{
    const Camera c = Forward(64, 64, 1.0f, 0.5f);
    QVector<int> jobs(8);
    QtConcurrent::blockingMap(jobs, [&c](int&) {
        RayRecord ray;
        for (int i = 0; i < 20000; ++i) {
            c.GenerateRay(ray, uint64_t(i), 10.0f, 20.0f);
            const float r = std::sqrt(ray.origin.y * ray.origin.y + ray.origin.z * ray.origin.z);
            if (!(r <= 0.2500001f) || ray.origin.x != 0.0f)
                ADD_FAILURE() << "origin off the lens";
        }
    });
}

TEST(RaySlopes, ClassAndProducts)
{
    RayRecord ray;
    ray.origin = {1, 2, 3};
    ray.SetDirection({-1, 0.5f, -0.0f}, 1.0f);
    // x negative, y positive, z negative zero counts as non-negative.
    EXPECT_EQ(ray.slopes.cls, 3);
    EXPECT_FLOAT_EQ(ray.slopes.c_xy, 1 * 0.5f - (-1) * 2);
    EXPECT_FLOAT_EQ(ray.slopes.c_xz, 1 * 0.0f - (-1) * 3);
    EXPECT_FLOAT_EQ(ray.slopes.c_yz, 2 * 0.0f - 3 * 0.5f);
    RayIdGenerator ids;
    EXPECT_EQ(ids.Next(), 0u);
    EXPECT_EQ(ids.Next(), 1u);
}

} // namespace
