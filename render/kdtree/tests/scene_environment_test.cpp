// Background behind camera rays, environment around reflection rays.
#include "camera.h"
#include "scene_environment.h"
#include "scene_fixture.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

namespace {

Camera AlongX()
{
    return Camera(20, 20, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, 1.0f, 1.0f, 0.0f, 1.0f);
}

TEST(SceneEnvironment, CameraRaysSeeTheBackgroundColourOrNothing)
{
    EngineScene s;
    s.scene->SetBackgroundColor({0.3f, 0.2f, 0.1f, 1.0f});
    const Camera camera = AlongX();
    SceneEnvironment opaque(s.scene, &camera);
    ColorRGBA out;
    opaque.Lookup({1, 0, 0}, false, out);
    EXPECT_FLOAT_EQ(out.r, 0.3f);
    EXPECT_FLOAT_EQ(out.a, 1.0f);
    s.scene->SetTransparentBackground(true);
    SceneEnvironment transparent(s.scene, &camera);
    transparent.Lookup({1, 0, 0}, false, out);
    EXPECT_EQ(out.r, 0.0f);
    EXPECT_EQ(out.a, 0.0f);
    // Reflection rays without an environment picture see white.
    transparent.Lookup({1, 0, 0}, true, out);
    EXPECT_EQ(out.r, 1.0f);
    EXPECT_EQ(out.a, 1.0f);
}

TEST(SceneEnvironment, HalfTransparentBackgroundPixelIsPremultiplied)
{
    QTemporaryDir dir;
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(qRgba(255, 0, 0, 128));
    const QString path = dir.filePath(QStringLiteral("background.png"));
    ASSERT_TRUE(picture.save(path));
    EngineScene s;
    s.scene->SetBackgroundImage(path);
    s.scene->SetBackgroundColor({1.0f, 1.0f, 1.0f, 1.0f});
    const Camera camera = AlongX();
    SceneEnvironment environment(s.scene, &camera);
    ColorRGBA out;
    environment.Lookup({1, 0, 0}, false, out);
    const float a = 128.0f * 0.003921569f;
    EXPECT_NEAR(out.a, a, 1e-5f);
    EXPECT_NEAR(out.r, a, 1e-5f); // 1 x alpha
    EXPECT_NEAR(out.g, 0.0f, 1e-6f);
    // Behind the camera the projection fails: the background colour.
    environment.Lookup({-1, 0, 0}, false, out);
    EXPECT_FLOAT_EQ(out.r, 1.0f);
}

TEST(SceneEnvironment, EnvironmentTurnsWithItsHorizontalOffset)
{
    // A latitude-longitude picture whose four quarter columns are red, green, blue and white.
    QTemporaryDir dir;
    QImage picture(64, 8, QImage::Format_RGB32);
    const QRgb quarters[4] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)};
    for (int x = 0; x < 64; ++x) {
        for (int y = 0; y < 8; ++y)
            picture.setPixel(x, y, quarters[x / 16]);
    }
    const QString path = dir.filePath(QStringLiteral("environment.png"));
    ASSERT_TRUE(picture.save(path));
    EngineScene s;
    s.scene->SetEnvironmentImage(path);
    s.scene->SetEnvironmentIntensity(0.5f);
    const Camera camera = AlongX();
    // Without offsets the lookup uses the negated direction: looking along -x reads (1, 0, 0),
    // u = 0.25, the boundary of the first and second quarters; along (-1, -1) reads (1, 1), u = 0.125.
    SceneEnvironment straight(s.scene, &camera);
    ColorRGBA out;
    straight.Lookup(Normalized(TVec3f{-1, -1, 0}), true, out);
    EXPECT_NEAR(out.r, 0.5f, 1e-3f); // red at half intensity
    EXPECT_NEAR(out.g, 0.0f, 1e-3f);
    EXPECT_EQ(out.a, 1.0f);
    // A quarter turn moves the same direction into another quarter of the picture.
    s.scene->SetEnvironmentOffsetH(90.0f);
    SceneEnvironment turned(s.scene, &camera);
    turned.Lookup(Normalized(TVec3f{-1, -1, 0}), true, out);
    EXPECT_FALSE(out.r > 0.49f && out.g < 0.01f && out.b < 0.01f);
    EXPECT_EQ(out.a, 1.0f);
}

} // namespace
