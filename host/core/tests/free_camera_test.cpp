// The scene camera: the limits it holds its values to, and its matrix rows.
#include <hostcore/free_camera.h>

#include <QSignalSpy>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Each case applies one setter to a new camera and reads the value back. Numbers out of range go
// to the nearest limit, while NaN and infinity are ignored.
TEST(FreeCameraTest, SettersHoldTheLimits)
{
    struct Case
    {
        const char* name;
        std::function<void(FreeCamera&)> set;
        std::function<float(const FreeCamera&)> get;
        // Horizontal angles fold by full turns into the range above -180 up to and including 180:
        // 190 - 360 = -170, 540 - 360 = 180, and -180 becomes 180. Vertical angles do not fold;
        // they stop at 90 and -90.
        float expected;
    } cases[] = {
        {"distance below 1", [](FreeCamera& c) { c.SetDistance(0.25f); }, &FreeCamera::GetDistance, 1.0f},
        {"distance above 1000", [](FreeCamera& c) { c.SetDistance(5000.0f); }, &FreeCamera::GetDistance,
         1000.0f},
        {"distance NaN keeps the old", [](FreeCamera& c) { c.SetDistance(NAN); }, &FreeCamera::GetDistance,
         60.0f},
        {"fov 0", [](FreeCamera& c) { c.SetFov(0.0f); }, &FreeCamera::GetFov, 1.0f},
        {"fov 200", [](FreeCamera& c) { c.SetFov(200.0f); }, &FreeCamera::GetFov, 179.0f},
        {"aspect 0", [](FreeCamera& c) { c.SetAspect(0.0f); }, &FreeCamera::GetAspect, 0.01f},
        {"aspect 1e6", [](FreeCamera& c) { c.SetAspect(1e6f); }, &FreeCamera::GetAspect, 100.0f},
        {"focal -5", [](FreeCamera& c) { c.SetFocalDistance(-5.0f); }, &FreeCamera::GetFocalDistance, 0.0f},
        {"focal 2e4", [](FreeCamera& c) { c.SetFocalDistance(2e4f); }, &FreeCamera::GetFocalDistance,
         10000.0f},
        {"aperture 9", [](FreeCamera& c) { c.SetApertureSize(9.0f); }, &FreeCamera::GetApertureSize, 5.0f},
        {"aperture -1", [](FreeCamera& c) { c.SetApertureSize(-1.0f); }, &FreeCamera::GetApertureSize, 0.0f},
        {"h 190 folds to -170", [](FreeCamera& c) { c.SetAngles(190.0f, 0.0f); }, &FreeCamera::GetHAngle,
         -170.0f},
        {"h -180 folds to 180", [](FreeCamera& c) { c.SetAngles(-180.0f, 0.0f); }, &FreeCamera::GetHAngle,
         180.0f},
        {"h 540 folds to 180", [](FreeCamera& c) { c.SetAngles(540.0f, 0.0f); }, &FreeCamera::GetHAngle,
         180.0f},
        {"h -370 folds to -10", [](FreeCamera& c) { c.SetAngles(-370.0f, 0.0f); }, &FreeCamera::GetHAngle,
         -10.0f},
        {"v 100", [](FreeCamera& c) { c.SetAngles(0.0f, 100.0f); }, &FreeCamera::GetVAngle, 90.0f},
        {"v -95", [](FreeCamera& c) { c.SetAngles(0.0f, -95.0f); }, &FreeCamera::GetVAngle, -90.0f},
        {"infinite angle keeps the old", [](FreeCamera& c) { c.SetAngles(INFINITY, 0.0f); },
         &FreeCamera::GetHAngle, 60.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A new camera for each case keeps the starting values known. The cases that keep the old
        // value rely on it: distance and horizontal angle both start at 60.
        FreeCamera camera;
        k.set(camera);
        EXPECT_FLOAT_EQ(k.get(camera), k.expected);
    }
}

// Of the first three calls only the second emits: the first sets the present value, and the third
// is limited to the 1000 already held. Comparing before limiting would give a count of 2.
TEST(FreeCameraTest, ChangedOnlyOnEffectiveChangeAndOnceForSetAll)
{
    FreeCamera camera;
    QSignalSpy changed(&camera, &IFreeCamera::changed);
    camera.SetDistance(camera.GetDistance());
    camera.SetDistance(5000.0f);
    camera.SetDistance(2000.0f); // clamps to the same 1000
    EXPECT_EQ(changed.count(), 1);
    // Nine values change in this call, but listeners must hear of it once, which brings the count
    // to 2.
    camera.SetAll({1, 2, 3}, true, 10.0f, 30.0f, 40.0f, 50.0f, 2.0f, 1.0f, 7.0f);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_FLOAT_EQ(camera.GetCenter().y, 2.0f);
    EXPECT_TRUE(camera.GetDepthOfField());
    EXPECT_FLOAT_EQ(camera.GetFocalDistance(), 7.0f);
}

// One camera position with the first three columns of its matrix, row by row.
struct MatrixCase
{
    const char* name;
    TVec3<float> center;
    float distance, h, v;
    float rows[4][3]; // direction, left, up, eye
};

// The eye is the center minus the direction times the distance. For the second case that is (1, 2,
// 3) - 5 * (0, 1, 0) = (1, -3, 3). A positive vertical angle tilts the view downwards.
TEST(FreeCameraTest, MatrixRowsAreDirectionLeftUpAndEye)
{
    const float s = 0.5f, c = std::sqrt(3.0f) / 2.0f; // sin and cos of 30 degrees
    const MatrixCase cases[] = {
        {"looking along +x", {0, 0, 0}, 10, 0, 0, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-10, 0, 0}}},
        {"looking along +y", {1, 2, 3}, 5, 90, 0, {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {1, -3, 3}}},
        {"looking down 30 degrees",
         {0, 0, 0},
         10,
         0,
         30,
         {{c, 0, -s}, {0, 1, 0}, {s, 0, c}, {-10 * c, 0, 10 * s}}},
        {"straight down", {0, 0, 0}, 4, 0, 90, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}, {0, 0, 4}}},
    };
    for (const MatrixCase& k : cases) {
        SCOPED_TRACE(k.name);
        FreeCamera camera;
        // The remaining arguments are the same in every case, and no expected row depends on them.
        camera.SetAll(k.center, false, k.distance, k.h, k.v, 40.0f, 1.5f, 0.0f, 10.0f);
        const Matrix& m = camera.GetMatrix();
        // The matrix is stored row after row, four values each, so row r starts at 4 * r. An
        // absolute tolerance is needed because the float cosine of 90 degrees is not exactly 0.
        for (int r = 0; r < 4; ++r)
            for (int col = 0; col < 3; ++col)
                EXPECT_NEAR(m.m[4 * r + col], k.rows[r][col], 1e-5f) << "row " << r << " column " << col;
        EXPECT_FLOAT_EQ(m.m[15], 1.0f);
    }
}

// All values lie within the limits, so nothing is altered on the way in and the two states can be
// compared exactly.
TEST(FreeCameraTest, StateRoundTripsAndRestoresTheMatrix)
{
    FreeCamera a;
    a.SetAll({4, 5, 6}, true, 33.0f, -120.0f, 12.0f, 25.0f, 1.25f, 0.75f, 44.0f);
    const QVariantMap state = a.SaveState();
    FreeCamera b;
    QSignalSpy changed(&b, &IFreeCamera::changed);
    b.RestoreState(state, true);
    // Restoring replaces the whole state but counts as one change.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(b.SaveState(), state);
    // Equal state maps do not prove that the matrix was refreshed, so it is compared as well.
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(b.GetMatrix().m[i], a.GetMatrix().m[i]);
}

} // namespace
