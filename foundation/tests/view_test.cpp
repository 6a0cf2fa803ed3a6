// Perspective, look-at and cube-map face views.
#include "math_expect.h"

#include <cmath>

namespace {

// Clip coordinates of a point: (p, 1) * M.
TVec4 Clip(const TVec3<float>& p, const Matrix& m)
{
    // With w = 1 the translation in elements 12 to 14 takes part. The result is not divided, so
    // callers divide by w themselves.
    TVec4 v = {p.x, p.y, p.z, 1};
    return Matrix::TransformVec4(v, m);
}

TEST(Perspective, NinetyDegreesSquare)
{
    Matrix m = Sentinel();
    Matrix::Perspective(m, 90, 1, 1, 100);
    EXPECT_NEAR(m.m[0], 1.0f, 1e-6f);
    EXPECT_NEAR(m.m[5], 1.0f, 1e-6f);
    // Elements 10 and 14 are (far + near) / (far - near) and -2 * far * near / (far - near). At z
    // = 1 they give (101 - 200) / 99 = -1, and at z = 100 they give 9900 / 99 = 100, which is 1
    // after division by w = 100.
    EXPECT_FLOAT_EQ(m.m[10], 101.0f / 99.0f);
    // This 1 copies view z into w, so the camera looks along +z.
    EXPECT_EQ(m.m[11], 1.0f);
    EXPECT_FLOAT_EQ(m.m[14], -200.0f / 99.0f);
    // These eleven elements and the five above make up all sixteen, so Perspective must also write
    // the zeros.
    for (int i : {1, 2, 3, 4, 6, 7, 8, 9, 12, 13, 15})
        EXPECT_EQ(m.m[i], 0.0f) << "element " << i;
}

TEST(Perspective, MapsTheDepthRangeAndTheFieldOfView)
{
    struct Case
    {
        float fovY, aspect, nearZ, farZ;
    };
    const Case cases[] = {{90, 1, 1, 100}, {60, 1.5f, 0.1f, 1000}, {30, 0.5f, 2, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.fovY << " " << c.aspect << " " << c.nearZ << " " << c.farZ);
        Matrix m;
        Matrix::Perspective(m, c.fovY, c.aspect, c.nearZ, c.farZ);
        const TVec4 n = Clip({0, 0, c.nearZ}, m);
        const TVec4 f = Clip({0, 0, c.farZ}, m);
        EXPECT_NEAR(n.z / n.w, -1.0f, 1e-5f);
        EXPECT_NEAR(f.z / f.w, 1.0f, 1e-4f);
        // A point on the top edge of the field of view lands on y = +1; on the right edge, x = +1.
        const float z = 0.5f * (c.nearZ + c.farZ);
        // The angle is the full vertical one in degrees, so dividing by 360 rather than 180 gives
        // half of it in radians. For 90 degrees at z = 50.5 the half height is 50.5.
        const double halfHeight = z * std::tan(c.fovY * 3.14159265358979 / 360.0);
        const TVec4 top = Clip({0, float(halfHeight), z}, m);
        EXPECT_NEAR(top.y / top.w, 1.0f, 1e-5f);
        const TVec4 right = Clip({float(halfHeight * c.aspect), 0, z}, m);
        EXPECT_NEAR(right.x / right.w, 1.0f, 1e-5f);
    }
}

TEST(LookAt, BuildsTheCameraFrame)
{
    Matrix m = Sentinel();
    const TVec3<float> eye = {-5, 1, 2};
    // Right, up and forward stand in the columns, and the last row holds minus the eye's dot
    // product with each: 1, -2 and 5 for this eye.
    Matrix::LookAt(m, eye, {5, 1, 2}, {0, 0, 1});
    // Looking along +x with z up: right is -y, up is +z, forward +x.
    EXPECT_TRUE(Near(m, MakeMatrix({0, 0, 1, 0, -1, 0, 0, 0, 0, 1, 0, 0, 1, -2, 5, 1}), 1e-6f));

    struct Probe
    {
        TVec3<float> world, view;
    };
    const Probe probes[] = {
        {{-5, 1, 2}, {0, 0, 0}}, // the eye
        {{0, 1, 2}, {0, 0, 5}},  // straight ahead
        {{-5, 0, 2}, {1, 0, 0}}, // on the right
        {{-5, 1, 4}, {0, 2, 0}}, // above
    };
    for (const Probe& p : probes) {
        TVec3<float> v = p.world;
        Matrix::TransformPoint(v, m);
        EXPECT_TRUE(Near(v, p.view, 1e-5f)) << "world " << p.world;
    }
}

TEST(LookAt, GeneralFrameIsOrthonormalAndPutsTheTargetAhead)
{
    // This up vector is neither of unit length nor orthogonal to the view direction, so LookAt has
    // to derive its own. The target lies (-4, 6, -4.5) from the eye, a distance of 8.5, and must
    // land at (0, 0, 8.5).
    const TVec3<float> eye = {3, -4, 5}, target = {-1, 2, 0.5f}, up = {0.2f, 0.1f, 1};
    Matrix m;
    Matrix::LookAt(m, eye, target, up);
    const TVec3<float> s = {m.m[0], m.m[4], m.m[8]}, u = {m.m[1], m.m[5], m.m[9]},
                       f = {m.m[2], m.m[6], m.m[10]};
    EXPECT_NEAR(Length(s), 1, 1e-5f);
    EXPECT_NEAR(Length(u), 1, 1e-5f);
    EXPECT_NEAR(Length(f), 1, 1e-5f);
    EXPECT_NEAR(Dot(s, u), 0, 1e-5f);
    EXPECT_NEAR(Dot(s, f), 0, 1e-5f);
    EXPECT_NEAR(Dot(u, f), 0, 1e-5f);
    // An upside-down frame would pass the length and orthogonality checks too; the sign rules it
    // out.
    EXPECT_GT(Dot(u, up), 0);
    TVec3<float> t = target;
    Matrix::TransformPoint(t, m);
    EXPECT_TRUE(Near(t, {0, 0, Distance(eye, target)}, 1e-4f));
    // A fourth column of 0, 0, 0, 1 keeps w at 1, so transformed points need no division.
    EXPECT_EQ(m.m[3], 0);
    EXPECT_EQ(m.m[7], 0);
    EXPECT_EQ(m.m[11], 0);
    EXPECT_EQ(m.m[15], 1);
}

// The forward direction is the zero vector here, and dividing by its length would spread NaN
// through the frame. Which frame results is left open.
TEST(LookAt, TargetAtTheEyeGivesNoNaN)
{
    Matrix m;
    Matrix::LookAt(m, {1, 2, 3}, {1, 2, 3}, {0, 0, 1});
    for (int i = 0; i < 16; ++i)
        EXPECT_FALSE(std::isnan(m.m[i])) << "element " << i;
}

TEST(CubeFaceView, FaceFourByHand)
{
    const TVec3<float> p = {1.5f, -2, 3};
    Matrix m = Sentinel();
    Matrix::CubeFaceView(m, p, 4);
    EXPECT_EQ(m.m[0], 1);
    EXPECT_EQ(m.m[5], -1);
    EXPECT_EQ(m.m[10], 1);
    // The face mirrors y, so the translation's y is +p.y while x and z are negated: (-1.5, -2,
    // -3).
    EXPECT_TRUE(Near(TVec4{m.m[12], m.m[13], m.m[14], m.m[15]}, {-p.x, p.y, -p.z, 1}, 0));
    for (int i : {3, 7, 11})
        EXPECT_EQ(m.m[i], 0) << "element " << i;
}

// OpenGL's cube-map face selection: for a direction r whose major axis picks a face, the face's
// texture coordinates are sc / |ma| and tc / |ma| (the table of the OpenGL specification).
struct GlFace
{
    // Faces run +x, -x, +y, -y, +z, -z from 0 to 5, and ma is stored as a magnitude.
    int face;
    float sc, tc, ma;
};
// Ties go to x, then to y. The direction must not be zero, since the caller divides by ma.
GlFace OpenGlFace(const TVec3<float>& r)
{
    const float ax = std::fabs(r.x), ay = std::fabs(r.y), az = std::fabs(r.z);
    if (ax >= ay && ax >= az)
        return r.x > 0 ? GlFace{0, -r.z, -r.y, ax} : GlFace{1, r.z, -r.y, ax};
    if (ay >= az)
        return r.y > 0 ? GlFace{2, r.x, r.z, ay} : GlFace{3, r.x, -r.z, ay};
    return r.z > 0 ? GlFace{4, r.x, -r.y, az} : GlFace{5, -r.x, -r.y, az};
}

TEST(CubeFaceView, EachFaceSeesWhatOpenGlSamplesFromIt)
{
    const TVec3<float> centre = {2, -1, 0.5f};
    // The first six directions pick faces 0 to 5 in turn; the last two look straight along an
    // axis, where both texture coordinates are 0.
    const TVec3<float> directions[] = {{1, 0.2f, -0.3f},  {-1, 0.5f, 0.1f}, {0.3f, 1, -0.6f},
                                       {-0.2f, -1, 0.4f}, {0.1f, 0.7f, 1},  {-0.5f, -0.25f, -1},
                                       {1, 0, 0},         {0, 0, -1}};
    for (const TVec3<float>& d : directions) {
        SCOPED_TRACE(::testing::Message() << "direction " << d);
        const GlFace expected = OpenGlFace(d);
        Matrix m;
        Matrix::CubeFaceView(m, centre, expected.face);
        // The factor 3 scales depth but cancels in the quotients. Direction (0.3, 1, -0.6) picks
        // face 2 and gives view (0.9, -1.8, 3), hence 0.3 and -0.6.
        TVec3<float> v = centre + d * 3.0f;
        Matrix::TransformPoint(v, m);
        // In front of the camera, and at the face's texture coordinates after the division.
        EXPECT_NEAR(v.z, 3 * expected.ma, 1e-5f);
        EXPECT_NEAR(v.x / v.z, expected.sc / expected.ma, 1e-5f);
        EXPECT_NEAR(v.y / v.z, expected.tc / expected.ma, 1e-5f);
    }
}

} // namespace
