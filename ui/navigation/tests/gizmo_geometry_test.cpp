// The gizmo's ray tests, checked against points worked out by hand.
#include "gizmo_geometry.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using TVec = TVec3<float>;

void ExpectNear(const TVec& a, const TVec& b, float tolerance = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(GizmoAxisTest, NearestPointOfTheAxisWithinToleranceAndLength)
{
    struct Case
    {
        const char* what;
        TVec from, to; // the ray
        TVec origin, axis;
        // The expected answers with and without the limit to the axis's extent and the tolerance;
        // the result is the same point in both, given relative to the axis origin.
        bool clampedHit;
        bool anyHit;
        TVec result;
    };
    // Axis length 10, tolerance 0.5.
    const Case cases[] = {
        {"across at 0.2", {4, -10, 3.2f}, {4, 10, 3.2f}, {1, 2, 3}, {1, 0, 0}, true, true, {3, 0, 0}},
        {"too far from the axis",
         {4, -10, 3.6f},
         {4, 10, 3.6f},
         {1, 2, 3},
         {1, 0, 0},
         false,
         true,
         {3, 0, 0}},
        {"beyond its end", {12, -10, 3}, {12, 10, 3}, {1, 2, 3}, {1, 0, 0}, false, true, {11, 0, 0}},
        {"behind its origin", {-1, -10, 3}, {-1, 10, 3}, {1, 2, 3}, {1, 0, 0}, false, true, {-2, 0, 0}},
        {"parallel", {-5, 2.1f, 3}, {5, 2.1f, 3}, {1, 2, 3}, {1, 0, 0}, false, false, {0, 0, 0}},
        {"axis of any length",
         {-9, 2.1f, 5.5f},
         {11, 2.1f, 5.5f},
         {1, 2, 3},
         {0, 0, 4},
         true,
         true,
         {0, 0, 2.5f}},
        // Lines meeting at (1, 0, 0): from (0, -1, 1) along (1, 1, -1).
        {"oblique", {0, -1, 1}, {3, 2, -2}, {0, 0, 0}, {1, 0, 0}, true, true, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Ray ray(c.from, c.to);
        TVec clamped{-7, -7, -7};
        // The first case by numbers: the ray passes (4, 2, 3.2), the nearest axis point is (4, 2,
        // 3), and less the origin (1, 2, 3) that is (3, 0, 0). The distance 0.2 is within 0.5 and
        // 3 within 10. At z = 3.6 the distance is 0.6, and only the free test hits.
        EXPECT_EQ(gizmo::AxisTest(ray, c.origin, c.axis, 10.0f, 0.5f, true, clamped), c.clampedHit);
        if (c.clampedHit)
            ExpectNear(clamped, c.result);
        TVec free{-7, -7, -7};
        // Without the limits just the parallel ray fails, as it has no single nearest point.
        EXPECT_EQ(gizmo::AxisTest(ray, c.origin, c.axis, 10.0f, 0.5f, false, free), c.anyHit);
        if (c.anyHit)
            ExpectNear(free, c.result);
    }
}

TEST(GizmoAxisTest, NothingIsHitWhileTheSizesAreZero)
{
    const Ray ray({1, -10, 0}, {1, 10, 0});
    TVec result;
    EXPECT_FALSE(gizmo::AxisTest(ray, {0, 0, 0}, {1, 0, 0}, 0.0f, 0.0f, true, result));
    // Even a ray through the origin.
    const Ray through({0, -10, 0}, {0, 10, 0});
    // Here the distance and the position along the axis are both 0, equal to the limits, and it
    // must still miss. Otherwise a gizmo without sizes could take the mouse.
    EXPECT_FALSE(gizmo::AxisTest(through, {0, 0, 0}, {1, 0, 0}, 0.0f, 0.0f, true, result));
}

TEST(GizmoPlaneTest, WhereTheSegmentCrossesThePlane)
{
    struct Case
    {
        const char* what;
        TVec from, to;
        bool hit;
        TVec result;
    };
    // The plane z = 1 (origin (0, 0, 1), normal given as (0, 0, 2)).
    const Case cases[] = {
        {"downwards", {1, 1, 5}, {3, 1, -3}, true, {2, 1, 0}},
        {"upwards", {3, 1, -3}, {1, 1, 5}, true, {2, 1, 0}},
        {"both ends above", {1, 1, 5}, {2, 2, 3}, false, {}},
        {"both ends below", {1, 1, -5}, {2, 2, -3}, false, {}},
        {"starting on the plane", {4, 5, 1}, {4, 5, -1}, true, {4, 5, 0}},
        {"ending on the plane", {4, 5, 3}, {4, 5, 1}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TVec result{-7, -7, -7};
        // Downwards, z goes from 5 to -3 and meets 1 halfway, at (2, 1, 1); less the origin that
        // is (2, 1, 0). The normal's length of 2 must not scale it. A start on the plane counts as
        // a crossing, an end on it does not.
        EXPECT_EQ(gizmo::PlaneTest(Ray(c.from, c.to), {0, 0, 1}, {0, 0, 2}, result), c.hit);
        if (c.hit)
            ExpectNear(result, c.result);
    }
}

TEST(GizmoSquareTest, InsideTheSquareOnlyAndAHitShortensTheRay)
{
    // The square from the origin spanned 2 along x and y, in the plane z = 0; the edges are
    // given at other lengths.
    struct Case
    {
        float x, y;
        bool hit;
    };
    const Case cases[] = {{1, 1.5f, true},  {0, 0, true},      {2, 2, true},      {2.5f, 1, false},
                          {1, 2.1f, false}, {-0.5f, 1, false}, {1, -0.01f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        Ray ray({c.x, c.y, 4}, {c.x, c.y, -4});
        TVec result;
        // The edges, 3 and 0.5 long, give directions only, and the side is the 2 passed after
        // them. The point (1, 1.5) would be outside if the second edge's own length counted. The
        // borders belong to the square: (0, 0) and (2, 2) are hits.
        EXPECT_EQ(gizmo::SquareTest(ray, {0, 0, 0}, {0, 0, 1}, {3, 0, 0}, {0, 0.5f, 0}, 2.0f, result), c.hit);
        if (c.hit) {
            ExpectNear(result, {c.x, c.y, 0});
            ExpectNear(ray.end, {c.x, c.y, 0});
        } else {
            // A miss must leave the ray at its full length for the tests that follow.
            ExpectNear(ray.end, {c.x, c.y, -4});
        }
    }

    // A second square further along the ray is no longer reached after a hit on the first.
    Ray ray({1, 1, 4}, {1, 1, -4});
    TVec result;
    ASSERT_TRUE(gizmo::SquareTest(ray, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, 2.0f, result));
    // The first hit moved the ray's end to z = 0, so it no longer gets to z = -1. This is how the
    // nearest of several squares wins.
    EXPECT_FALSE(gizmo::SquareTest(ray, {0, 0, -1}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, 2.0f, result));
    Ray fresh({1, 1, 4}, {1, 1, -4});
    EXPECT_TRUE(gizmo::SquareTest(fresh, {0, 0, -1}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, 2.0f, result));
}

TEST(GizmoAxisParameterTest, SignedDistanceAlongTheAxis)
{
    const Ray across({4, -10, 3}, {4, 10, 3});
    EXPECT_NEAR(gizmo::AxisParameter(across, {1, 2, 3}, {1, 0, 0}), 3.0f, 1e-5);
    // The axis is normalised first, so its length of 2 changes nothing and only its direction
    // turns the sign.
    EXPECT_NEAR(gizmo::AxisParameter(across, {1, 2, 3}, {-2, 0, 0}), -3.0f, 1e-5);
    // Far from the axis the nearest point still counts.
    const Ray far({-6, 40, -10}, {-6, 40, 10});
    // -6 - 1 = -7, although the ray passes 38 away from the axis in y.
    EXPECT_NEAR(gizmo::AxisParameter(far, {1, 2, 3}, {1, 0, 0}), -7.0f, 1e-5);
    const Ray parallel({-5, 0, 0}, {5, 0, 0});
    EXPECT_EQ(gizmo::AxisParameter(parallel, {0, 0, 0}, {1, 0, 0}), 0.0f);
}

TEST(GizmoSignedAngleTest, AngleFromOneDirectionToAnotherAboutAnAxis)
{
    const float pi = 3.14159265f;
    EXPECT_NEAR(gizmo::SignedAngle({1, 0, 0}, {0, 1, 0}, {0, 0, 1}), pi / 2, 1e-6);
    EXPECT_NEAR(gizmo::SignedAngle({1, 0, 0}, {0, 1, 0}, {0, 0, -1}), -pi / 2, 1e-6);
    EXPECT_NEAR(gizmo::SignedAngle({1, 0, 0}, {0.5f, -0.8660254f, 0}, {0, 0, 1}), -pi / 3, 1e-6);
    // For a half turn either sign is a correct answer, so only the size is compared.
    EXPECT_NEAR(std::fabs(gizmo::SignedAngle({1, 0, 0}, {-1, 0, 0}, {0, 0, 1})), pi, 1e-6);
}

TEST(GizmoSignedAngleTest, UnitVectorsWhoseDotRoundsAboveOneGiveZero)
{
    // (0.006, 0.7, 0.3) normalised in single precision: its dot with itself is 1.0000001.
    const TVec v{0.00787814148f, 0.919116557f, 0.3939071f};
    // Makes sure that the chosen values really round above 1 here, since acos of such a value is
    // not a number and the test would otherwise prove nothing.
    ASSERT_GT(Dot(v, v), 1.0f);
    const float angle = gizmo::SignedAngle(v, v, {0, 0, 1});
    EXPECT_TRUE(std::isfinite(angle));
    EXPECT_EQ(angle, 0.0f);
    const TVec w = -v;
    ASSERT_LT(Dot(v, w), -1.0f);
    EXPECT_NEAR(std::fabs(gizmo::SignedAngle(v, w, {1, 0, 0})), 3.14159265f, 1e-6);
}

TEST(GizmoPickRayTest, ThroughTheViewCentreAlongTheViewingDirection)
{
    // Camera at (-100, 0, 0) looking along +x, left +y, up +z; projection scales 2 and 3.
    Matrix camera;
    Matrix::Identity(camera);
    gizmo::SetRow(camera, 0, {1, 0, 0});
    gizmo::SetRow(camera, 1, {0, 1, 0});
    gizmo::SetRow(camera, 2, {0, 0, 1});
    gizmo::SetRow(camera, 3, {-100, 0, 0});
    Matrix projection;
    Matrix::Identity(projection);
    projection.m[0] = 2.0f;
    projection.m[5] = 3.0f;
    // The two factors are one over the view's width and height, so pixel (200, 100) is the centre
    // of a 400 x 200 view.
    const Ray centre = gizmo::PickRay(QPoint(200, 100), 1.0f / 400, 1.0f / 200, camera, projection);
    ExpectNear(centre.origin, {-100, 0, 0});
    // The ray is 10000 long: -100 + 10000 = 9900.
    ExpectNear(centre.end, {9900, 0, 0}, 1e-2f);
    // The right edge: nx = 1, so the direction is (1, -1/2, 0) in (forward, left, up): to the
    // right and 10000 long.
    const Ray right = gizmo::PickRay(QPoint(400, 100), 1.0f / 400, 1.0f / 200, camera, projection);
    // The sideways part is nx divided by the projection scale, 1 / 2, and negative because row 1
    // of the camera points left.
    const TVec d = Normalized(TVec{1, -0.5f, 0});
    ExpectNear(right.end, TVec{-100, 0, 0} + d * 10000.0f, 1e-2f);
    // The top edge: ny = -1, up by 1/3.
    const Ray top = gizmo::PickRay(QPoint(200, 0), 1.0f / 400, 1.0f / 200, camera, projection);
    // Pixel rows count downwards, so y = 0 is the top edge and has to give an upward direction.
    ExpectNear(top.end, TVec{-100, 0, 0} + Normalized(TVec{1, 0, 1.0f / 3}) * 10000.0f, 1e-2f);
}

TEST(GizmoMatrixHelpersTest, InverseOfASingularMatrixIsTheIdentity)
{
    Matrix flat;
    // The zero z scale makes the determinant 0, so there is no inverse to return.
    Matrix::Scaling(flat, {1, 1, 0});
    const Matrix inverse = gizmo::InverseOrIdentity(flat);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(inverse.m[i], (i % 5 == 0) ? 1.0f : 0.0f) << "element " << i;

    Matrix m;
    Matrix::Scaling(m, {2, 0, 4});
    gizmo::SetRow(m, 3, {7, 8, 9});
    const Matrix rows = gizmo::NormalizedRows(m);
    ExpectNear(gizmo::Row(rows, 0), {1, 0, 0});
    // A row of length 0 stays zero instead of being divided by its length, and the translation row
    // is not normalised at all.
    ExpectNear(gizmo::Row(rows, 1), {0, 0, 0});
    ExpectNear(gizmo::Row(rows, 2), {0, 0, 1});
    ExpectNear(gizmo::Row(rows, 3), {7, 8, 9});
}

} // namespace
