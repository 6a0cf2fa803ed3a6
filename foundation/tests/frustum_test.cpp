// Frustum planes and the point, box and sphere tests.
#include "math_expect.h"

#include <cmath>

namespace {

// With the identity as view-projection, clip space is world space: the frustum is the cube
// [-1, 1]^3 and every plane value is exact.
Frustum CubeFrustum()
{
    Frustum f;
    Frustum::FromMatrix(f, IdentityMatrix());
    return f;
}

// A camera at (0, -10, 2) looking along +y with z up, 90 degrees, near 1, far 50.
Matrix CameraViewProjection()
{
    Matrix view, projection, vp;
    Matrix::LookAt(view, {0, -10, 2}, {0, 0, 2}, {0, 0, 1});
    Matrix::Perspective(projection, 90, 1, 1, 50);
    return Matrix::Multiply(vp, view, projection);
}

// Inside by projecting: w > 0 and every normalised coordinate within [-1, 1].
bool ProjectsInside(const TVec3<float>& p, const Matrix& vp)
{
    TVec4 c = {p.x, p.y, p.z, 1};
    Matrix::TransformVec4(c, vp);
    return c.w > 0 && std::fabs(c.x) <= c.w && std::fabs(c.y) <= c.w && std::fabs(c.z) <= c.w;
}

TEST(Frustum, DefaultHasNoPlanesAndContainsEverything)
{
    const Frustum f;
    EXPECT_EQ(f.count, 0);
    EXPECT_TRUE(Frustum::ContainsPoint(f, {1e30f, -1e30f, 0}));
    EXPECT_TRUE(Frustum::IntersectsBox(f, {{1e9f, 1e9f, 1e9f}, {2e9f, 2e9f, 2e9f}}));
    EXPECT_TRUE(Frustum::IntersectsSphere(f, {-1e9f, 0, 0}, 0));

    Frustum negative = CubeFrustum();
    negative.count = -3;
    EXPECT_TRUE(Frustum::ContainsPoint(negative, {100, 100, 100}));
}

TEST(Frustum, PlanesOfTheIdentityInOrder)
{
    const Frustum f = CubeFrustum();
    EXPECT_EQ(f.count, 6);
    // right (w - x), left (w + x), top (w - y), bottom (w + y), far (w - z), near (w + z).
    const float expected[6][4] = {{-1, 0, 0, -1}, {1, 0, 0, -1},  {0, -1, 0, -1},
                                  {0, 1, 0, -1},  {0, 0, -1, -1}, {0, 0, 1, -1}};
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(f.planes[i][j], expected[i][j]) << "plane " << i << " value " << j;
}

TEST(Frustum, OnlyTheFirstCountPlanesAreTested)
{
    Frustum f = CubeFrustum();
    struct Case
    {
        TVec3<float> p;
        int plane; // the only plane the point is outside
    };
    const Case cases[] = {{{2, 0, 0}, Frustum::Right}, {{-2, 0, 0}, Frustum::Left},
                          {{0, 2, 0}, Frustum::Top},   {{0, -2, 0}, Frustum::Bottom},
                          {{0, 0, 2}, Frustum::Far},   {{0, 0, -2}, Frustum::Near}};
    for (const Case& c : cases) {
        for (int count = 0; count <= 6; ++count) {
            SCOPED_TRACE(::testing::Message() << "point " << c.p << " count " << count);
            f.count = count;
            EXPECT_EQ(Frustum::ContainsPoint(f, c.p), count <= c.plane);
        }
    }
}

TEST(Frustum, TouchingIsInsideForPointsAndSpheresButOutsideForBoxes)
{
    const Frustum f = CubeFrustum();
    // On the near plane, on the right plane, on a corner.
    EXPECT_TRUE(Frustum::ContainsPoint(f, {0, 0, -1}));
    EXPECT_TRUE(Frustum::ContainsPoint(f, {1, 0.5f, 0}));
    EXPECT_TRUE(Frustum::ContainsPoint(f, {1, 1, 1}));
    EXPECT_FALSE(Frustum::ContainsPoint(f, {1.0001f, 0, 0}));

    // A box beyond the right plane that touches it with one face.
    EXPECT_FALSE(Frustum::IntersectsBox(f, {{1, 0, 0}, {2, 0.5f, 0.5f}}));
    EXPECT_TRUE(Frustum::IntersectsBox(f, {{0.999f, 0, 0}, {2, 0.5f, 0.5f}}));
    // A sphere beyond the right plane that touches it.
    EXPECT_TRUE(Frustum::IntersectsSphere(f, {2, 0, 0}, 1));
    EXPECT_FALSE(Frustum::IntersectsSphere(f, {2, 0, 0}, 0.999f));
}

TEST(Frustum, BoxesInsideOutsideAndStraddling)
{
    const Frustum f = CubeFrustum();
    struct Case
    {
        const char* name;
        TBBox<float> box;
        bool intersects;
    };
    const Case cases[] = {
        {"inside", {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}}, true},
        {"containing the frustum", {{-5, -5, -5}, {5, 5, 5}}, true},
        {"straddling the right plane", {{0.5f, 0, 0}, {3, 0.2f, 0.2f}}, true},
        {"straddling the near plane", {{0, 0, -3}, {0.1f, 0.1f, 0}}, true},
        {"beyond the left plane", {{-3, -0.1f, -0.1f}, {-1.5f, 0.1f, 0.1f}}, false},
        {"above the top plane", {{-0.1f, 1.5f, -0.1f}, {0.1f, 2, 0.1f}}, false},
        {"behind the near plane", {{-5, -5, -9}, {5, 5, -1.01f}}, false},
        {"beyond the far plane", {{-5, -5, 1.01f}, {5, 5, 9}}, false},
        {"a point box inside", {{0.2f, 0.2f, 0.2f}, {0.2f, 0.2f, 0.2f}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Frustum::IntersectsBox(f, c.box), c.intersects);
    }
}

TEST(Frustum, SpheresUseThePlaneValuesAsTheyAre)
{
    // Twice the identity: still the cube [-1, 1]^3, but every plane value doubled, for example
    // right = (-2, 0, 0, -2). The radius is compared unscaled, so it reaches half as far.
    Matrix twice = MakeMatrix({2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2});
    Frustum f;
    Frustum::FromMatrix(f, twice);
    EXPECT_EQ(f.planes[Frustum::Right][0], -2.0f);
    EXPECT_EQ(f.planes[Frustum::Right][3], -2.0f);
    EXPECT_TRUE(Frustum::ContainsPoint(f, {1, 0, 0}));
    EXPECT_FALSE(Frustum::ContainsPoint(f, {1.001f, 0, 0}));
    EXPECT_TRUE(Frustum::IntersectsSphere(f, {1.5f, 0, 0}, 1.0f));
    EXPECT_FALSE(Frustum::IntersectsSphere(f, {1.5f, 0, 0}, 0.9f));
}

TEST(Frustum, PerspectiveCameraAgreesWithProjection)
{
    const Matrix vp = CameraViewProjection();
    Frustum f;
    Frustum::FromMatrix(f, vp);
    int inside = 0;
    for (int ix = -6; ix <= 6; ++ix)
        for (int iy = -12; iy <= 45; iy += 3)
            for (int iz = -6; iz <= 10; ++iz) {
                const TVec3<float> p = {ix * 7.3f, iy * 1.37f, iz * 3.1f};
                SCOPED_TRACE(::testing::Message() << "point " << p);
                const bool expected = ProjectsInside(p, vp);
                inside += expected;
                EXPECT_EQ(Frustum::ContainsPoint(f, p), expected);
            }
    EXPECT_GT(inside, 50); // the grid does reach inside

    // A box in front of the camera, one behind it, one far to the side, one across the view edge.
    EXPECT_TRUE(Frustum::IntersectsBox(f, {{-1, -1, 1}, {1, 1, 3}}));
    EXPECT_FALSE(Frustum::IntersectsBox(f, {{-1, -20, 1}, {1, -12, 3}}));
    EXPECT_FALSE(Frustum::IntersectsBox(f, {{30, -5, 0}, {40, 5, 4}}));
    EXPECT_TRUE(Frustum::IntersectsBox(f, {{5, 0, 0}, {20, 1, 4}}));
    EXPECT_TRUE(Frustum::IntersectsSphere(f, {0, 0, 2}, 0.5f));
    EXPECT_FALSE(Frustum::IntersectsSphere(f, {0, 100, 2}, 1));
}

} // namespace
