// The passive camera that holds one interpolated frame: the limits of its values, what its
// matrix follows, and that it moves nothing and tells nobody.
#include "fake_camera.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Feeds values to FakeCamera through its single setters, SetAll and the calls of the camera
// interface, then reads them back through the getters and the matrix. The two tables take a new
// camera for each row, so no value carries over from one case to the next. The later tests use one
// camera through a sequence of calls, where the order decides which values must remain at the end.
TEST(FakeCamera, ValuesAreHeldToTheHostCameraLimits)
{
    struct Case
    {
        const char* what;
        // Member pointers let one loop cover five setter and getter pairs: `given` goes in through
        // `set` and `held` must come out of `get`, so SetDistance(0.5) reads back as 1.
        void (FakeCamera::*set)(float);
        float (FakeCamera::*get)() const;
        float given;
        float held;
    } cases[] = {
        {"distance below", &FakeCamera::SetDistance, &FakeCamera::GetDistance, 0.5f, 1.0f},
        {"distance close", &FakeCamera::SetDistance, &FakeCamera::GetDistance, 5.0f, 5.0f},
        {"distance above", &FakeCamera::SetDistance, &FakeCamera::GetDistance, 1500.0f, 1000.0f},
        {"fov below", &FakeCamera::SetFov, &FakeCamera::GetFov, 0.0f, 1.0f},
        {"fov inside", &FakeCamera::SetFov, &FakeCamera::GetFov, 60.0f, 60.0f},
        {"fov above", &FakeCamera::SetFov, &FakeCamera::GetFov, 200.0f, 179.0f},
        {"aspect below", &FakeCamera::SetAspect, &FakeCamera::GetAspect, 0.0f, 0.01f},
        {"aspect inside", &FakeCamera::SetAspect, &FakeCamera::GetAspect, 1.5f, 1.5f},
        {"aspect above", &FakeCamera::SetAspect, &FakeCamera::GetAspect, 150.0f, 100.0f},
        {"focal below", &FakeCamera::SetFocalDistance, &FakeCamera::GetFocalDistance, -1.0f, 0.0f},
        {"focal above", &FakeCamera::SetFocalDistance, &FakeCamera::GetFocalDistance, 20000.0f, 10000.0f},
        {"aperture below", &FakeCamera::SetApertureSize, &FakeCamera::GetApertureSize, -1.0f, 0.0f},
        {"aperture inside", &FakeCamera::SetApertureSize, &FakeCamera::GetApertureSize, 2.5f, 2.5f},
        {"aperture above", &FakeCamera::SetApertureSize, &FakeCamera::GetApertureSize, 7.0f, 5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeCamera camera;
        (camera.*c.set)(c.given);
        EXPECT_FLOAT_EQ((camera.*c.get)(), c.held);
    }
}

TEST(FakeCamera, TheHorizontalAngleFoldsAndTheVerticalOneIsClamped)
{
    const struct
    {
        // The horizontal angle changes by whole turns until it lies within -180 to 180, and both
        // ends are kept: 190 - 360 = -170 and 725 - 720 = 5, while 540 becomes 180 and -540
        // becomes -180. The vertical angle does not wrap: 100 stops at 90.
        float h, v, heldH, heldV;
    } cases[] = {
        {190, 0, -170, 0}, {-190, 0, 170, 0},  {540, 0, 180, 0}, {-540, 0, -180, 0},
        {725, 0, 5, 0},    {-725, 0, -5, 0},   {360, 0, 0, 0},   {180, 0, 180, 0},
        {10, 100, 10, 90}, {10, -95, 10, -90}, {10, 45, 10, 45},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.h);
        FakeCamera camera;
        camera.SetAngles(c.h, c.v);
        EXPECT_FLOAT_EQ(camera.GetHAngle(), c.heldH);
        EXPECT_FLOAT_EQ(camera.GetVAngle(), c.heldV);
    }
}

TEST(FakeCamera, SetAllStoresEveryValueAndPlacesTheEye)
{
    FakeCamera camera;
    // The field of view of 200 and the aperture of 9 lie outside the limits, to show that SetAll
    // clamps as the single setters do: they read back as 179 and 5.
    camera.SetAll(TVec3<float>{1.0f, 2.0f, 3.0f}, true, 10.0f, 90.0f, 0.0f, 200.0f, 0.5f, 9.0f, 42.0f);
    EXPECT_FLOAT_EQ(camera.GetCenter().x, 1.0f);
    EXPECT_FLOAT_EQ(camera.GetCenter().y, 2.0f);
    EXPECT_FLOAT_EQ(camera.GetCenter().z, 3.0f);
    EXPECT_TRUE(camera.GetDepthOfField());
    EXPECT_FLOAT_EQ(camera.GetDistance(), 10.0f);
    EXPECT_FLOAT_EQ(camera.GetHAngle(), 90.0f);
    EXPECT_FLOAT_EQ(camera.GetVAngle(), 0.0f);
    EXPECT_FLOAT_EQ(camera.GetFov(), 179.0f);
    EXPECT_FLOAT_EQ(camera.GetAspect(), 0.5f);
    EXPECT_FLOAT_EQ(camera.GetApertureSize(), 5.0f);
    EXPECT_FLOAT_EQ(camera.GetFocalDistance(), 42.0f);
    // Looking along (cos v cos h, cos v sin h, -sin v) = (0, 1, 0) from 10 away: the eye is
    // at the centre minus ten along y.
    const Matrix& m = camera.GetMatrix();
    // Elements 12 to 14 of the matrix hold the eye's position. Only y moves, 2 - 10 = -8; x and z
    // keep the centre's 1 and 3.
    EXPECT_NEAR(m.m[12], 1.0f, 1e-5f);
    EXPECT_NEAR(m.m[13], -8.0f, 1e-5f);
    EXPECT_NEAR(m.m[14], 3.0f, 1e-5f);

    // Looking down at 90 degrees from 5 above the centre.
    camera.SetAll(TVec3<float>{0.0f, 0.0f, 0.0f}, false, 5.0f, 0.0f, 90.0f, 45.0f, 1.0f, 0.0f, 0.0f);
    // The direction is now (0, 0, -1), which puts the eye at z = 5. The cosine of 90 degrees is
    // not exactly zero in floating point, hence the tolerance on x and y.
    EXPECT_NEAR(camera.GetMatrix().m[12], 0.0f, 1e-5f);
    EXPECT_NEAR(camera.GetMatrix().m[13], 0.0f, 1e-5f);
    EXPECT_NEAR(camera.GetMatrix().m[14], 5.0f, 1e-5f);
}

TEST(FakeCamera, ItMovesNothingAndTellsNobody)
{
    FakeCamera camera;
    // The spy has to be in place before the first call, or a signal from SetAll would go
    // uncounted.
    QSignalSpy changed(&camera, &IFreeCamera::changed);
    camera.SetAll(TVec3<float>{1.0f, 1.0f, 1.0f}, false, 50.0f, 10.0f, 20.0f, 30.0f, 1.0f, 0.0f, 0.0f);
    // MoveTo and RestoreState must leave the stored values alone, while SetDistance still stores.
    // The distance therefore ends at 60, not 900 or 300, and the horizontal angle stays 10, not
    // 100.
    camera.MoveTo(TVec3<float>{9.0f, 9.0f, 9.0f}, true, 900.0f, 100.0f, 80.0f, 90.0f, 3.0f, 2.0f, 1.0f);
    camera.RestoreState(QVariantMap{{"distance", 300.0f}}, true);
    camera.SetDistance(60.0f);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FLOAT_EQ(camera.GetCenter().x, 1.0f);
    EXPECT_FLOAT_EQ(camera.GetDistance(), 60.0f);
    EXPECT_FLOAT_EQ(camera.GetHAngle(), 10.0f);
    EXPECT_TRUE(camera.SaveState().isEmpty());
    EXPECT_TRUE(camera.IsAnimating());
    EXPECT_TRUE(camera.PrepareFrame());
}

TEST(FakeCamera, AnswersToItsOwnNameAndToTheCameraInterface)
{
    FakeCamera camera;
    QObject* object = &camera;
    EXPECT_EQ(object->qt_metacast("FakeCamera"), static_cast<void*>(&camera));
    EXPECT_EQ(qobject_cast<IFreeCamera*>(object), &camera);
    EXPECT_EQ(camera.parent(), nullptr);
}

} // namespace
