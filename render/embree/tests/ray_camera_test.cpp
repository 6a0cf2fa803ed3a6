/*
 * Checks how camera parameters become rays and how directions map back to the image plane. Each
 * test sets up a host camera at a known place, passes it to RayCamera::Setup with the viewport's
 * aspect, and only then asks for extents, rays or projections. Image coordinates run from 0 to 1
 * starting at the top left, while the image plane has its origin in the middle with left and up
 * positive, so the expected values use 1 - 2u and 1 - 2v.
 */
#include "ray_camera.h"

#include <hostcore/free_camera.h>

#include <gtest/gtest.h>

#include <cmath>

using rayfleet::RayCamera;

namespace {

// Eye at (-10, 0, 0) looking along +x; fov 90 makes the unfitted half extents 1 x aspect.
void LookAlongX(FreeCamera& camera, float aspect, bool dof = false, float aperture = 0.0f, float focal = 1.0f)
{
    camera.SetParameters({0.0f, 0.0f, 0.0f}, dof, 10.0f, 0.0f, 0.0f, 90.0f, aspect, aperture, focal);
}

TEST(RayCameraTest, FrameOfTheCameraIsFittedInsideTheImage)
{
    // The camera's frame has to stay inside the image, so one half extent is kept and the other
    // grows. A frame of 1.5 x 1 in a square view keeps its width and gets the height 1.5 / 1 =
    // 1.5; a 1 x 1 frame in a view of aspect 2 keeps its height and gets the width 1 x 2 = 2.
    struct Case
    {
        float cameraAspect, viewportAspect;
        double halfWidth, halfHeight;
    } cases[] = {
        {1.0f, 1.0f, 1.0, 1.0},
        {1.5f, 1.5f, 1.5, 1.0},
        {1.5f, 1.0f, 1.5, 1.5}, // narrower view: taller
        {1.0f, 2.0f, 2.0, 1.0}, // wider view: wider
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.viewportAspect);
        FreeCamera camera;
        LookAlongX(camera, c.cameraAspect);
        RayCamera rc;
        rc.Setup(&camera, c.viewportAspect);
        EXPECT_NEAR(rc.GetExtents().first, c.halfWidth, 1e-5);
        EXPECT_NEAR(rc.GetExtents().second, c.halfHeight, 1e-5);
    }
}

TEST(RayCameraTest, TopLeftOfTheImageIsUpAndToTheLeftOfTheView)
{
    FreeCamera camera;
    LookAlongX(camera, 1.0f);
    RayCamera rc;
    rc.Setup(&camera, 1.0f);
    Random random;
    TVec3<float> o, d;
    // The direction is not normalised without depth of field: its part along the view is 1, so the
    // corner gives (1, 1, 1).
    rc.GenerateRay(o, d, random, 0.0f, 0.0f);
    // Looking along +x, the screen's left is +y and up is +z.
    EXPECT_NEAR(d.x, 1.0f, 1e-5f);
    EXPECT_NEAR(d.y, 1.0f, 1e-5f);
    EXPECT_NEAR(d.z, 1.0f, 1e-5f);
    rc.GenerateRay(o, d, random, 1.0f, 1.0f);
    EXPECT_NEAR(d.y, -1.0f, 1e-5f);
    EXPECT_NEAR(d.z, -1.0f, 1e-5f);
}

TEST(RayCameraTest, WithoutDepthOfFieldEveryRayStartsAtTheEye)
{
    FreeCamera camera;
    LookAlongX(camera, 1.0f);
    RayCamera rc;
    rc.Setup(&camera, 1.0f);
    Random random;
    const float uvs[][2] = {{0.1f, 0.2f}, {0.9f, 0.5f}, {0.5f, 0.95f}};
    for (const auto& uv : uvs) {
        TVec3<float> o, d;
        rc.GenerateRay(o, d, random, uv[0], uv[1]);
        EXPECT_NEAR(o.x, -10.0f, 1e-5f);
        EXPECT_NEAR(o.y, 0.0f, 1e-5f);
        EXPECT_NEAR(o.z, 0.0f, 1e-5f);
        // These directions reach to the image plane one unit away, so off the centre they are
        // longer than 1; for (0.9, 0.5) the length is sqrt(1 + 0.8 x 0.8), about 1.28.
        EXPECT_GT(Length(d), 1.0f);
        // The direction lands back where it came from on the image plane.
        const TVec2<float> p = rc.ProjectDirection(d);
        // For u = 0.1 and v = 0.2 the expected point is (0.8, 0.6).
        EXPECT_NEAR(p.x, 1.0f - 2.0f * uv[0], 1e-5f);
        EXPECT_NEAR(p.y, 1.0f - 2.0f * uv[1], 1e-5f);
    }
}

TEST(RayCameraTest, LensRaysStartOnTheApertureDiscAndMeetAtTheFocalDistance)
{
    FreeCamera camera;
    // The aperture is a diameter: 0.5 here allows offsets of up to 0.25 from the eye.
    LookAlongX(camera, 1.0f, true, 0.5f, 6.0f);
    RayCamera rc;
    rc.Setup(&camera, 1.0f);
    Random random;
    const TVec3<float> eye{-10.0f, 0.0f, 0.0f};
    const float u = 0.3f, v = 0.6f;
    // The same direction a pinhole ray would have, here (1, 0.4, -0.2) before normalising. The
    // focal distance of 6 is measured along this ray, not along the view axis.
    const TVec3<float> centre = Normalized(TVec3<float>{1.0f, 1.0f - 2.0f * u, 1.0f - 2.0f * v});
    const TVec3<float> focus = eye + centre * 6.0f;
    // Rays that all started at the eye would pass the other checks, so at least one must leave it
    // noticeably.
    bool moved = false;
    for (int i = 0; i < 200; ++i) {
        TVec3<float> o, d;
        rc.GenerateRay(o, d, random, u, v);
        const TVec3<float> offset = o - eye;
        EXPECT_NEAR(offset.x, 0.0f, 1e-5f); // in the image plane
        EXPECT_LE(Length(offset), 0.25f + 1e-5f);
        moved = moved || Length(offset) > 0.01f;
        // Distance of the focal point from the ray's line.
        const TVec3<float> toFocus = focus - o;
        // Removing the part of toFocus that lies along d leaves the perpendicular distance to the
        // line. This holds only for a unit d, which is checked below.
        const TVec3<float> across = toFocus - d * Dot(toFocus, d);
        EXPECT_LT(Length(across), 1e-4f);
        EXPECT_NEAR(Length(d), 1.0f, 1e-5f);
    }
    EXPECT_TRUE(moved);
}

TEST(RayCameraTest, DirectionsBehindTheEyeProjectToFiniteCoordinates)
{
    FreeCamera camera;
    LookAlongX(camera, 1.0f);
    RayCamera rc;
    rc.Setup(&camera, 1.0f);
    // The second direction is at a right angle to the view, where a plain perspective division
    // would divide by zero.
    for (const TVec3<float>& d : {TVec3<float>{-1.0f, 0.2f, 0.1f}, TVec3<float>{0.0f, 1.0f, 0.0f}}) {
        const TVec2<float> p = rc.ProjectDirection(d);
        EXPECT_TRUE(std::isfinite(p.x));
        EXPECT_TRUE(std::isfinite(p.y));
    }
}

} // namespace
