// Euler, quaternion and axis rotations, the transform-node matrix, and direction angles.
#include "math_expect.h"

#include <cmath>

namespace {

const double kPi = 3.14159265358979323846;

// The reference rotations run on doubles, so their own error stays far below the float tolerances
// used in the tests.
struct D3
{
    double x, y, z;
};

TVec3<float> ToF(const D3& v)
{
    return {float(v.x), float(v.y), float(v.z)};
}
double DotD(const D3& a, const D3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
D3 CrossD(const D3& a, const D3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Right-handed rotation of v about the unit axis k (Rodrigues), in double precision.
D3 Rodrigues(const D3& v, D3 k, double angle)
{
    // The axis may have any length except zero, which would divide by zero here.
    const double len = std::sqrt(DotD(k, k));
    k = {k.x / len, k.y / len, k.z / len};
    const double c = std::cos(angle), s = std::sin(angle);
    const D3 kxv = CrossD(k, v);
    const double kv = DotD(k, v);
    // The sum is v cos + (k x v) sin + k (k . v)(1 - cos). For v = +x, k = +z and a quarter turn,
    // the first and last terms vanish and k x v = +y remains.
    return {v.x * c + kxv.x * s + k.x * kv * (1 - c), v.y * c + kxv.y * s + k.y * kv * (1 - c),
            v.z * c + kxv.z * s + k.z * kv * (1 - c)};
}

// The unit quaternion of a right-handed rotation about an axis.
TVec4 AxisAngleQuaternion(D3 k, double angle)
{
    const double len = std::sqrt(DotD(k, k));
    // Half the angle goes into the quaternion, and the division by the axis length is folded into
    // s. A quarter turn about z gives (0, 0, 0.7071, 0.7071) whatever the length of the axis.
    const double s = std::sin(angle / 2) / len;
    return {float(k.x * s), float(k.y * s), float(k.z * s), float(std::cos(angle / 2))};
}

// q v q* with q = (x, y, z, w), in double precision.
D3 QuaternionRotate(const TVec4& q, const D3& v)
{
    const D3 u = {q.x, q.y, q.z};
    const double w = q.w;
    // Expands q v q* into v + w t2 + u x t2 with t2 = 2 (u x v), which holds for a unit q; nothing
    // here normalises it. With q a quarter turn about z and v = +x, t2 = (0, 1.414, 0), and the
    // terms (1, 0, 0), (0, 1, 0) and (-1, 0, 0) add up to +y.
    const D3 t = CrossD(u, v);
    const D3 t2 = {2 * t.x, 2 * t.y, 2 * t.z};
    const D3 c = CrossD(u, t2);
    return {v.x + w * t2.x + c.x, v.y + w * t2.y + c.y, v.z + w * t2.z + c.z};
}

// Elementary right-handed rotations in row-vector form (the transposes of the textbook
// column-vector matrices), and their product in double precision.
struct M3
{
    double r[3][3];
};
M3 RotX(double t)
{
    const double c = std::cos(t), s = std::sin(t);
    return {{{1, 0, 0}, {0, c, s}, {0, -s, c}}};
}
M3 RotY(double t)
{
    const double c = std::cos(t), s = std::sin(t);
    return {{{c, 0, -s}, {0, 1, 0}, {s, 0, c}}};
}
M3 RotZ(double t)
{
    const double c = std::cos(t), s = std::sin(t);
    // Row i is the image of axis i. At a quarter turn row 0 is (0, 1, 0), so +x goes to +y.
    return {{{c, s, 0}, {-s, c, 0}, {0, 0, 1}}};
}
M3 Mul(const M3& a, const M3& b)
{
    // With row vectors the left factor acts first, so Mul(Mul(X, Y), Z) turns about x, then y,
    // then z.
    M3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.r[i][j] = a.r[i][0] * b.r[0][j] + a.r[i][1] * b.r[1][j] + a.r[i][2] * b.r[2][j];
    return r;
}

::testing::AssertionResult Near3x3(const Matrix& m, const M3& expected, double tol)
{
    // Compares the 3x3 part and reports the first mismatch. The test is written as !(difference <=
    // tol) so that a NaN, for which each comparison is false, counts as a failure.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (!(std::fabs(m.m[4 * i + j] - expected.r[i][j]) <= tol))
                return ::testing::AssertionFailure() << "row " << i << " column " << j << ": "
                                                     << m.m[4 * i + j] << " vs " << expected.r[i][j];
    return ::testing::AssertionSuccess();
}

const double kDeg = kPi / 180;

TEST(EulerRotation, IsRollThenPitchThenYawWithRollAndPitchReversed)
{
    // Components are roll, pitch, yaw in x, y, z. The set includes pitch at 90 and values just
    // short of the limits, where two of the turns nearly or fully share an axis.
    const TVec3<float> angles[] = {{10, 20, 30}, {-45, 60, 170},  {90, 0, 0},      {0, 90, 0},
                                   {0, 0, -90},  {123, -33, -77}, {-179, 89, 179}, {0, 0, 0}};
    for (const TVec3<float>& e : angles) {
        SCOPED_TRACE(::testing::Message() << "angles " << e);
        // Roll and pitch enter with a minus sign and yaw without. Dropping either sign would turn
        // that axis the wrong way.
        const M3 expected = Mul(Mul(RotX(-e.x * kDeg), RotY(-e.y * kDeg)), RotZ(e.z * kDeg));
        Matrix m = Sentinel();
        EXPECT_EQ(&Matrix::SetRotationDegrees(m, e), &m);
        EXPECT_TRUE(Near3x3(m, expected, 2e-6));
        // Only the 3x3 part is written.
        for (int i : {3, 7, 11, 12, 13, 14, 15})
            EXPECT_EQ(m.m[i], Sentinel().m[i]) << "element " << i;

        Matrix r = Sentinel();
        // The arguments run yaw, pitch, roll, the reverse of the vector's order. Unlike
        // SetRotationDegrees, this call fills the whole matrix, so the sentinel must be gone from
        // row 3 and the fourth column too.
        Matrix::FromEulerRadians(r, e.z * float(kDeg), e.y * float(kDeg), e.x * float(kDeg));
        EXPECT_TRUE(Near3x3(r, expected, 2e-6));
        for (int i : {3, 7, 11, 12, 13, 14})
            EXPECT_EQ(r.m[i], 0.0f) << "element " << i;
        EXPECT_EQ(r.m[15], 1.0f);
    }
}

TEST(EulerRotation, AxesMoveTheDocumentedWay)
{
    struct Case
    {
        const char* name;
        TVec3<float> angles, axis, image;
    };
    // Checks the signs by eye. Pitch 90 uses RotY(-90), whose row 0 is (0, 0, 1), so +x rises to
    // +z; roll 90 uses RotX(-90), whose row 1 is (0, 0, -1).
    const Case cases[] = {
        {"yaw turns +x towards +y", {0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
        {"pitch raises +x towards +z", {0, 90, 0}, {1, 0, 0}, {0, 0, 1}},
        {"roll turns +y towards -z", {90, 0, 0}, {0, 1, 0}, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Matrix m = IdentityMatrix();
        Matrix::SetRotationDegrees(m, c.angles);
        TVec3<float> v = c.axis;
        Matrix::RotateVector(v, m);
        EXPECT_TRUE(Near(v, c.image, 1e-6f));
    }
}

TEST(EulerRotation, ToEulerDegreesTable)
{
    struct Case
    {
        TVec3<float> in, out;
    };
    // At pitch 90 or -90, roll and yaw turn about the same line and cannot be told apart, so roll
    // is reported as 0 and yaw takes both: 50 - 30 = 20 looking up, 50 + 30 = 80 looking down. A
    // pitch of 89.3 already snaps to 90, while -89 is kept with its own roll.
    const Case cases[] = {
        {{10, 20, 30}, {10, 20, 30}},   {{30, 90, 50}, {0, 90, 20}}, {{30, -90, 50}, {0, -90, 80}},
        {{0, 89.3f, 10}, {0, 90, 10}},  {{0, 0, 0}, {0, 0, 0}},      {{-120, 45, -170}, {-120, 45, -170}},
        {{179, -89, 1}, {179, -89, 1}}, {{0, 0, 90}, {0, 0, 90}},    {{45, 0, 0}, {45, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "angles " << c.in);
        Matrix m = IdentityMatrix();
        Matrix::SetRotationDegrees(m, c.in);
        EXPECT_TRUE(Near(Matrix::ToEulerDegrees(m), c.out, 2e-3f));
    }
}

TEST(EulerRotation, ToEulerDegreesIgnoresScaleAndSnapsTinyAngles)
{
    Matrix m = IdentityMatrix();
    Matrix::SetRotationDegrees(m, {15, -25, 35});
    // ScaleAxes stretches each row but keeps its direction, so the angles must be read from row
    // directions and not from raw elements.
    Matrix::ScaleAxes(m, {2, 0.5f, 3});
    EXPECT_TRUE(Near(Matrix::ToEulerDegrees(m), {15, -25, 35}, 2e-3f));

    // The identity gives exact zeros, not -0.00000x.
    const TVec3<float> zero = Matrix::ToEulerDegrees(IdentityMatrix());
    // Exact equality also accepts -0.0, since the two zeros compare equal.
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.y, 0.0f);
    EXPECT_EQ(zero.z, 0.0f);
}

TEST(EulerRotation, ToEulerDegreesOfDegenerateMatricesIsFinite)
{
    // A row of zeros has no direction, and normalising it would give NaN. The test asks for finite
    // angles and leaves open which ones.
    const Matrix cases[] = {
        MakeMatrix({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}),
        // An axis scaled to nothing.
        MakeMatrix({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}),
        MakeMatrix({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}),
    };
    for (const Matrix& m : cases) {
        SCOPED_TRACE(::testing::Message() << m);
        const TVec3<float> e = Matrix::ToEulerDegrees(m);
        EXPECT_TRUE(std::isfinite(e.x) && std::isfinite(e.y) && std::isfinite(e.z)) << e;
    }
}

TEST(QuaternionRotation, MatchesTheAxisAngleRotation)
{
    struct Case
    {
        D3 axis;
        double degrees;
    };
    // The last two axes are not unit length; AxisAngleQuaternion normalises them before the
    // library sees the quaternion. The half turn brings w down to about 0.
    const Case cases[] = {
        {{0, 0, 1}, 90}, {{1, 0, 0}, 30}, {{0, 1, 0}, -120}, {{1, 2, 2}, 75}, {{-1, 1, 0.5}, 180}};
    // The three unit vectors each pick out one row of the matrix, and the fourth probe mixes all
    // of them.
    const D3 probes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.3, -2, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "axis " << c.axis.x << "," << c.axis.y << "," << c.axis.z << " by " << c.degrees);
        const TVec4 q = AxisAngleQuaternion(c.axis, c.degrees * kDeg);
        Matrix m = Sentinel();
        Matrix::FromQuaternion(m, q);
        for (const D3& p : probes) {
            TVec3<float> v = ToF(p);
            Matrix::TransformPoint(v, m);
            EXPECT_TRUE(Near(v, ToF(Rodrigues(p, c.axis, c.degrees * kDeg)), 1e-5f));
        }
        for (int i : {3, 7, 11, 12, 13, 14})
            EXPECT_EQ(m.m[i], 0.0f) << "element " << i;
        EXPECT_EQ(m.m[15], 1.0f);
    }
}

TEST(AxisRotation, RotationAroundAxisAtPointIsRightHandedAboutThePivot)
{
    struct Case
    {
        D3 axis, pivot;
        double degrees;
    };
    const Case cases[] = {
        {{0, 0, 1}, {1, 0, 0}, 90}, {{1, 0, 0}, {0, 0, 0}, 90},   {{0, 1, 0}, {0, 0, 0}, 90},
        {{0, 0, 2}, {0, 0, 0}, 45}, {{1, 1, 1}, {2, -3, 4}, -60}, {{0.2, -0.5, 3}, {-1, -1, 10}, 200},
    };
    const D3 probes[] = {{2, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-4, 7, 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "axis " << c.axis.x << "," << c.axis.y << "," << c.axis.z << " by " << c.degrees);
        Matrix m = Sentinel();
        Matrix::RotationAroundAxisAtPoint(m, ToF(c.axis), ToF(c.pivot), float(c.degrees * kDeg));
        for (const D3& p : probes) {
            // A turn about a pivot is a move of the pivot to the origin, a turn there and a move
            // back, which the reference does step by step.
            const D3 local = {p.x - c.pivot.x, p.y - c.pivot.y, p.z - c.pivot.z};
            const D3 turned = Rodrigues(local, c.axis, c.degrees * kDeg);
            TVec3<float> v = ToF(p);
            Matrix::TransformPoint(v, m);
            EXPECT_TRUE(
                Near(v, ToF({turned.x + c.pivot.x, turned.y + c.pivot.y, turned.z + c.pivot.z}), 2e-5f));
        }
        // The pivot itself must not move. This catches a wrong translation row even where the 3x3
        // part is right.
        TVec3<float> pivot = ToF(c.pivot);
        Matrix::TransformPoint(pivot, m);
        EXPECT_TRUE(Near(pivot, ToF(c.pivot), 2e-5f));
        EXPECT_EQ(m.m[3], 0.0f);
        EXPECT_EQ(m.m[7], 0.0f);
        EXPECT_EQ(m.m[11], 0.0f);
        EXPECT_EQ(m.m[15], 1.0f);
    }
}

TEST(AxisRotation, QuarterTurnAboutZThroughAPoint)
{
    Matrix m;
    // Relative to the pivot, (2, 0, 0) is (1, 0, 0); it turns to (0, 1, 0), and adding the pivot
    // back gives (1, 1, 0).
    Matrix::RotationAroundAxisAtPoint(m, {0, 0, 1}, {1, 0, 0}, float(kPi / 2));
    TVec3<float> p = {2, 0, 0};
    Matrix::TransformPoint(p, m);
    EXPECT_TRUE(Near(p, {1, 1, 0}, 1e-6f));
}

// RotateAroundAxis uses v x k where the right-handed form has k x v, so a positive angle turns
// clockwise seen from the tip of the axis. It does not normalise k, so callers need a unit axis to
// get a pure rotation.
TEST(AxisRotation, RotateAroundAxisTurnsTheOppositeWayAndKeepsTheAxisUnscaled)
{
    const float a = 0.3f;
    struct Case
    {
        const char* name;
        TVec3<float> v, k;
        float angle;
        TVec3<float> expected;
    };
    const Case cases[] = {
        {"x about z by a quarter turn", {1, 0, 0}, {0, 0, 1}, float(kPi / 2), {0, -1, 0}},
        {"x about z by -d", {1, 0, 0}, {0, 0, 1}, -a, {std::cos(a), std::sin(a), 0}},
        {"100 x about y", {100, 0, 0}, {0, 1, 0}, a, {100 * std::cos(a), 0, 100 * std::sin(a)}},
        {"general point about z",
         {2, -3, 5},
         {0, 0, 1},
         a,
         {2 * std::cos(a) + -3 * std::sin(a), -3 * std::cos(a) - 2 * std::sin(a), 5}},
        // k = (0, 0, 2), a quarter turn: (v x k) sin = (0, -2, 0), the rest vanishes.
        {"unnormalised axis", {1, 0, 0}, {0, 0, 2}, float(kPi / 2), {0, -2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TVec3<float> v = c.v;
        EXPECT_EQ(&RotateAroundAxis(v, c.k, c.angle), &v);
        EXPECT_TRUE(Near(v, c.expected, 1e-4f));

        TVec3<float> w = c.v;
        // Sine comes before cosine. Both are floats, so swapped arguments would still compile.
        // Zero tolerance asks for the same result as the angle version.
        RotateAroundAxisSinCos(w, c.k, std::sin(c.angle), std::cos(c.angle));
        EXPECT_TRUE(Near(w, v, 0));
    }

    // For a unit axis, the matrix rotation by -angle is the same turn.
    const TVec3<float> axis = Normalized(TVec3<float>{1, -2, 0.5f});
    Matrix m;
    Matrix::RotationAroundAxisAtPoint(m, axis, {0, 0, 0}, -0.8f);
    TVec3<float> p = {0.4f, 1.5f, -2};
    TVec3<float> q = p;
    Matrix::RotateVector(p, m);
    RotateAroundAxis(q, axis, 0.8f);
    EXPECT_TRUE(Near(p, q, 1e-5f));
}

TEST(ComposeTransform, AppliesScaleThenRotationAboutTheirPivotsThenTranslation)
{
    const TVec3<float> scalePivot = {1, 2, -1}, scale = {2, 0.5f, 3}, rotationPivot = {-2, 0, 1},
                       translation = {10, -5, 2};
    const TVec4 scaleOrientation = AxisAngleQuaternion({0, 0, 1}, 30 * kDeg);
    const TVec4 rotation = AxisAngleQuaternion({1, 1, 0}, 50 * kDeg);
    // For a unit quaternion, negating x, y and z gives the inverse rotation.
    const TVec4 orientationInverse = {-scaleOrientation.x, -scaleOrientation.y, -scaleOrientation.z,
                                      scaleOrientation.w};

    Matrix m = Sentinel();
    Matrix::ComposeTransform(m, scalePivot, scaleOrientation, scale, rotationPivot, rotation, translation);

    // The last probe is the scale pivot itself: scaling leaves it where it is, so only the
    // rotation and the translation move it.
    const D3 probes[] = {{0, 0, 0}, {1, 0, 0}, {3, -4, 2.5}, {1, 2, -1}};
    for (const D3& p : probes) {
        SCOPED_TRACE(::testing::Message() << p.x << "," << p.y << "," << p.z);
        // Step by step, in the order the matrix applies them.
        D3 v = {p.x - scalePivot.x, p.y - scalePivot.y, p.z - scalePivot.z};
        // Scaling acts along tilted axes: the vector is turned into the scale's own frame,
        // stretched per component, and turned back. Leaving out either turn would stretch along
        // the world axes or leave the result tilted.
        v = QuaternionRotate(orientationInverse, v);
        v = {v.x * scale.x, v.y * scale.y, v.z * scale.z};
        v = QuaternionRotate(scaleOrientation, v);
        // The first pivot is added back and the second taken off in one step. For the probe at the
        // scale pivot this leaves (1, 2, -1) - (-2, 0, 1) = (3, 2, -2) to be rotated.
        v = {v.x + scalePivot.x - rotationPivot.x, v.y + scalePivot.y - rotationPivot.y,
             v.z + scalePivot.z - rotationPivot.z};
        v = QuaternionRotate(rotation, v);
        v = {v.x + rotationPivot.x + translation.x, v.y + rotationPivot.y + translation.y,
             v.z + rotationPivot.z + translation.z};

        TVec3<float> got = ToF(p);
        Matrix::TransformPoint(got, m);
        EXPECT_TRUE(Near(got, ToF(v), 1e-4f));
    }
    EXPECT_NEAR(m.m[3], 0.0f, 1e-7f);
    EXPECT_NEAR(m.m[7], 0.0f, 1e-7f);
    EXPECT_NEAR(m.m[11], 0.0f, 1e-7f);
    EXPECT_NEAR(m.m[15], 1.0f, 1e-7f);
}

TEST(Directions, EulerToDirection)
{
    EXPECT_TRUE(Near(EulerToDirection({0, 0, 90}), {0, 1, 0}, 1e-6f));
    EXPECT_TRUE(Near(EulerToDirection({0, 90, 0}), {0, 0, 1}, 1e-6f));
    EXPECT_TRUE(Near(EulerToDirection({0, 0, 0}), {1, 0, 0}, 0));
    // The roll does not change the forward direction.
    EXPECT_TRUE(Near(EulerToDirection({77, 0, 0}), {1, 0, 0}, 0));
    const float h = std::sqrt(0.5f);
    // The direction is (cos pitch cos yaw, cos pitch sin yaw, sin pitch), so 45 and 45 give (0.5,
    // 0.5, 0.7071).
    EXPECT_TRUE(Near(EulerToDirection({0, 45, 45}), {0.5f, 0.5f, h}, 1e-6f));

    // It is row 0 of the Euler rotation.
    const TVec3<float> e = {20, -35, 140};
    Matrix m = IdentityMatrix();
    Matrix::SetRotationDegrees(m, e);
    // Row 0 is the image of +x, so the forward direction and the matrix must agree on the sign of
    // each angle.
    EXPECT_TRUE(Near(EulerToDirection(e), {m.m[0], m.m[1], m.m[2]}, 1e-6f));
}

TEST(Directions, DirectionToEulerTable)
{
    struct Case
    {
        TVec3<float> d, e;
    };
    const float r2 = std::sqrt(2.0f);
    // Roll cannot be told from a direction and comes back as 0. Length does not matter: (1, 1,
    // sqrt 2) has a horizontal length of sqrt 2, equal to its height, hence pitch 45. Straight up
    // has no heading and gets yaw 0, and the zero vector gives all zeros.
    const Case cases[] = {
        {{1, 0, 0}, {0, 0, 0}},          {{0, 1, 0}, {0, 0, 90}},   {{0, 0, 1}, {0, 90, 0}},
        {{-1, 0, 0}, {0, 0, 180}},       {{0, -3, 0}, {0, 0, -90}}, {{1, 1, r2}, {0, 45, 45}},
        {{-1, -1, -r2}, {0, -45, -135}}, {{0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "direction " << c.d);
        EXPECT_TRUE(Near(DirectionToEuler(c.d), c.e, 1e-4f));
        EXPECT_NEAR(ElevationDegrees(c.d), c.e.y, 1e-4f);
    }
    // Round trip through the forward direction.
    const TVec3<float> d = Normalized(TVec3<float>{0.3f, -0.7f, 0.2f});
    // The round trip needs a unit vector, because the angles do not carry the length.
    EXPECT_TRUE(Near(EulerToDirection(DirectionToEuler(d)), d, 1e-6f));
}

TEST(Directions, PlanarAndElevationAngles)
{
    EXPECT_NEAR(AngleDegrees2D({0, -1}), -90, 1e-4);
    EXPECT_NEAR(AngleDegrees2D({-1, 1}), 135, 1e-4);

    struct Case2
    {
        TVec2<float> v;
        double radians;
    };
    // The angle jumps at the negative x axis: (-1, 0) gives +pi, but a hair below it the result is
    // near -pi. That entry is really about -pi + 0.0001, which is why the tolerance is 2e-4.
    const Case2 planar[] = {{{0, 0}, 0},
                            {{1, 0}, 0},
                            {{0, 1}, kPi / 2},
                            {{0, -1}, -kPi / 2},
                            {{-1, -0.0001f}, -kPi},
                            {{-2, 2}, 3 * kPi / 4},
                            {{-1, 0}, kPi}};
    for (const Case2& c : planar) {
        SCOPED_TRACE(::testing::Message() << "vector " << c.v);
        EXPECT_NEAR(SignedAngle2D(c.v), c.radians, 2e-4);
    }
    EXPECT_EQ(SignedAngle2D({0, 0}), 0.0f);

    struct Case3
    {
        TVec3<float> v;
        double radians;
    };
    // The sign is the reverse of ElevationDegrees, and the unit is radians: a vector pointing up,
    // such as (1, 0, 1), gives -pi / 4, and straight down gives +pi / 2. Mixing up the two
    // functions would flip the pitch.
    const Case3 elevation[] = {
        {{0, 0, 0}, 0}, {{1, 0, 0}, 0}, {{1, 0, 1}, -kPi / 4}, {{0, 0, -5}, kPi / 2}, {{0, 3, 3}, -kPi / 4}};
    for (const Case3& c : elevation) {
        SCOPED_TRACE(::testing::Message() << "vector " << c.v);
        EXPECT_NEAR(ElevationAngle(c.v), c.radians, 1e-6);
    }
    // The zero vector must give exactly 0, more than the tolerance in the loop asks for.
    EXPECT_EQ(ElevationAngle({0, 0, 0}), 0.0f);
}

} // namespace
