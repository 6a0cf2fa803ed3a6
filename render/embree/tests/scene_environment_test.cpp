/*
 * Checks which colour a ray picks up once it leaves the scene: the background for camera rays, the
 * environment for reflected ones, chosen by the second argument of Lookup. Settings and pictures
 * go into the host scene first, then Setup hands them to the camera and the environment, and
 * Lookup is asked about a direction. Pictures travel as files in a temporary directory that lasts
 * as long as the rig.
 */
#include "ray_camera.h"
#include "scene_environment.h"

#include <vortatest/test_host.h>

#include <hostcore/host_scene.h>
#include <vorta/Scene.h>

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using rayfleet::Color4;
using rayfleet::RayCamera;
using rayfleet::SceneEnvironment;

namespace {

struct EnvironmentRig
{
    TestHost host;
    HostScene* scene = host.NewScene();
    QTemporaryDir dir;
    RayCamera camera;
    // Keeps the address of camera, so camera has to be declared above it: members are built in
    // this order and destroyed in reverse.
    SceneEnvironment environment{&camera};

    // Looking along +x from (-10, 0, 0) with fov 90 (half height 1).
    void Setup(float aspect)
    {
        scene->GetCamera()->SetParameters({0.0f, 0.0f, 0.0f}, false, 10.0f, 0.0f, 0.0f, 90.0f, aspect, 0.0f,
                                          1.0f);
        camera.Setup(scene->GetCamera(), aspect);
        environment.Setup(aspect, scene);
    }
    QString Save(const QImage& image, const QString& name)
    {
        const QString path = dir.filePath(name);
        image.save(path);
        return path;
    }
    // Gives the direction of the camera ray through a point of the frame, u and v being fractions
    // of its width and height. v counts from the top.
    TVec3<float> RayAt(float u, float v)
    {
        Random random;
        TVec3<float> o, d;
        camera.GenerateRay(o, d, random, u, v);
        return d;
    }
};

void ExpectColour(const Color4& c, float r, float g, float b, float a, float tolerance = 1e-5f)
{
    EXPECT_NEAR(c.r, r, tolerance);
    EXPECT_NEAR(c.g, g, tolerance);
    EXPECT_NEAR(c.b, b, tolerance);
    EXPECT_NEAR(c.a, a, tolerance);
}

TEST(SceneEnvironmentTest, ReflectedRaysSeeWhiteWithoutAnEnvironmentPicture)
{
    EnvironmentRig rig;
    rig.scene->SetEnvironmentIntensity(3.0f);
    rig.scene->SetBackgroundColor({0.1f, 0.2f, 0.3f, 1.0f});
    rig.Setup(1.0f);
    // The intensity of 3 plays no part without a picture: the white stays at 1.
    ExpectColour(rig.environment.Lookup({0.0f, 0.3f, 1.0f}, true), 1.0f, 1.0f, 1.0f, 1.0f);
    ExpectColour(rig.environment.Lookup({1.0f, 0.0f, 0.0f}, false), 0.1f, 0.2f, 0.3f, 1.0f);
}

TEST(SceneEnvironmentTest, TransparentBackgroundHidesOnlyTheBackground)
{
    EnvironmentRig rig;
    rig.scene->SetTransparentBackground(true);
    rig.Setup(1.0f);
    ExpectColour(rig.environment.Lookup({1.0f, 0.0f, 0.0f}, false), 0.0f, 0.0f, 0.0f, 0.0f);
    ExpectColour(rig.environment.Lookup({1.0f, 0.0f, 0.0f}, true), 1.0f, 1.0f, 1.0f, 1.0f);
}

TEST(SceneEnvironmentTest, EnvironmentPictureIsScaledByItsIntensity)
{
    EnvironmentRig rig;
    QImage picture(8, 4, QImage::Format_RGB32);
    picture.fill(QColor(51, 102, 153));
    rig.scene->SetEnvironmentImage(rig.Save(picture, QStringLiteral("env.png")));
    rig.scene->SetEnvironmentIntensity(2.0f);
    rig.Setup(1.0f);
    // 51, 102 and 153 of 255 are 0.2, 0.4 and 0.6, doubled by the intensity. Blue reaches 1.2, so
    // nothing clamps it to 1, and alpha is not scaled.
    ExpectColour(rig.environment.Lookup({0.2f, -0.7f, 0.4f}, true), 0.4f, 0.8f, 1.2f, 1.0f, 1e-4f);
}

TEST(SceneEnvironmentTest, SquareBackgroundFillsAWideFrameWithItsMiddleHalf)
{
    // Rows: a quarter red, a half green, a quarter blue.
    QImage picture(16, 16, QImage::Format_RGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            picture.setPixel(x, y, y < 4 ? qRgb(255, 0, 0) : (y < 12 ? qRgb(0, 255, 0) : qRgb(0, 0, 255)));

    EnvironmentRig wide;
    wide.scene->SetBackgroundImage(wide.Save(picture, QStringLiteral("bg.png")));
    wide.Setup(2.0f);
    // With half height 1 the 2:1 frame is 4 units wide, so the picture's full width gives 1/4 per
    // unit. The frame's height of 2 then covers 2 * 0.25, half of the picture.
    EXPECT_NEAR(wide.environment.BackgroundScaleX(), 0.25f, 1e-6f);
    EXPECT_NEAR(wide.environment.BackgroundScaleY(), 0.25f, 1e-6f);
    // A fifth of the way down a 2:1 frame is still inside the green middle of the picture.
    ExpectColour(wide.environment.Lookup(wide.RayAt(0.5f, 0.2f), false), 0.0f, 1.0f, 0.0f, 1.0f, 1e-4f);

    EnvironmentRig square;
    square.scene->SetBackgroundImage(square.Save(picture, QStringLiteral("bg.png")));
    square.Setup(1.0f);
    // Here the whole picture fills the frame, so v = 0.2 falls on row 3.2 of 16, which is red. In
    // the wide frame it falls at 0.25 + 0.2 * 0.5 = 0.35, row 5.6, which is green.
    const Color4 c = square.environment.Lookup(square.RayAt(0.5f, 0.2f), false);
    EXPECT_GT(c.r, c.g);
}

TEST(SceneEnvironmentTest, HalfTransparentBackgroundShowsHalfItsColourTintedOverBlack)
{
    EnvironmentRig rig;
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(QColor(255, 128, 64, 128));
    rig.scene->SetBackgroundImage(rig.Save(picture, QStringLiteral("half.png")));
    rig.scene->SetBackgroundColor({0.5f, 1.0f, 1.0f, 1.0f});
    rig.Setup(1.0f);
    const float a = 128.0f / 255.0f;
    // The colour comes back multiplied by alpha: red is 1 * 0.5 * 0.502 = 0.251.
    ExpectColour(rig.environment.Lookup({1.0f, 0.0f, 0.0f}, false), 0.5f * a, (128.0f / 255.0f) * a,
                 (64.0f / 255.0f) * a, a, 2e-3f);
}

} // namespace
