// The off-screen effects seen in frames: shadows on the floor, the floor reflection and the
// ambient occlusion at a box's foot; and the rules behind them.
#include "gl_fixture.h"

#include "ambient_occlusion.h"
#include "floor_effects.h"
#include "light_node.h"
#include "render_camera.h"
#include "render_node.h"
#include "render_targets.h"
#include "scene_renderer.h"

#include <hostcore/light_node.h>
#include <hostcore/mesh_node.h>

#include <vorta/Settings.h>

namespace {

// Projects a world point through the renderer's current camera to the image pixel that shows it.
// The tests call it after a frame with the camera and size they pass here, since another camera or
// size would give another pixel. The point has to lie in front of the camera, because the result
// is divided by its clip w.
QPoint ToPixel(AdvancedGLWidget* view, const TVec3<float>& p, int width, int height)
{
    TVec4 clip{p.x, p.y, p.z, 1.0f};
    Matrix::TransformVec4(clip, view->Renderer()->Camera().ViewProjection());
    // Clip space runs from -1 to 1 with y up, while image rows run down, so y is subtracted. On a
    // 96 x 96 image x / w = 0.5 gives column 1.5 * 0.5 * 96 = 72, and y / w = 0.5 gives row 0.5 *
    // 0.5 * 96 = 24.
    return QPoint(int((clip.x / clip.w + 1.0f) * 0.5f * float(width)),
                  int((1.0f - clip.y / clip.w) * 0.5f * float(height)));
}

// Gives each test a red box, 2 units a side, standing on the floor at z = 0, with the grid and the
// skylight off. Tests draw a frame with an effect off and one with it on, then compare the colours
// at chosen world points.
class EffectsTest : public GlTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because it creates the host and the scene that the next
        // lines use.
        GlTest::SetUp();
        // Grid lines would enter the pixel means that the tests take from the floor.
        host->Context()->Settings()->SetValue(QStringLiteral("MainWindow/ShowFloorGrid"), false);
        scene->SetShowSkylight(false);
        AddBox(QStringLiteral("Red"), {{-1, -1, 0}, {1, 1, 2}}, QStringLiteral("#ff0000"));
    }
};

// Draws the same view twice, first with the light casting shadows and then without, so a
// difference at a pixel comes from the shadow alone.
TEST_F(EffectsTest, ALightsShadowDarkensTheFloorBehindTheBox)
{
    // A low ambient level leaves most of the floor's brightness to the light, so that losing the
    // light shows clearly.
    scene->SetAmbientLevel(0.2f);
    ::LightNode* light = AddLight({0, -6, 4}, true);
    // From 70 degrees the box, 2 high, hides only about 0.7 units of floor behind it, so the point
    // 3 units behind its back face stays in sight.
    LookAt({0, 2, 0}, 20, 90, 70);
    MakeView();
    const QImage shadowed = Render(96, 96);
    ASSERT_FALSE(shadowed.isNull());
    // From the light over the box's top edge the shadow reaches y = 8 on the floor.
    const QPoint behind = ToPixel(view.get(), {0, 4, 0}, 96, 96);
    // The ray from the light to this point is already at x = -2.5 when it reaches the front face
    // at y = -1, so it passes the box, which spans x from -1 to 1.
    const QPoint aside = ToPixel(view.get(), {-5, 4, 0}, 96, 96);
    light->SetCastShadows(false);
    const QImage open = Render(96, 96);
    // Brightness is the sum of three channels, 0 to 765, so the margin of 150 asks for a drop of
    // about a fifth of the full range.
    const int inShadow = Brightness(MeanColour(shadowed, behind.x(), behind.y()));
    EXPECT_LT(inShadow + 150, Brightness(MeanColour(open, behind.x(), behind.y())));
    // Beside the shadow the floor is lit the same either way.
    EXPECT_NEAR(Brightness(MeanColour(shadowed, aside.x(), aside.y())),
                Brightness(MeanColour(open, aside.x(), aside.y())), 12);
    EXPECT_TRUE(context->log.Errors().isEmpty()) << context->log.Errors().join('\n').toStdString();
}

// Compares one floor pixel with the reflection off and on, then moves the camera under the floor
// and draws again.
TEST_F(EffectsTest, ReflectionLevelOneShowsTheMirroredBoxBelowTheFloorLine)
{
    scene->SetAmbientLevel(1.0f);
    // The camera looks only 12 degrees down, so the floor in front of the box shows the mirror
    // image of its front face.
    LookAt({0, 0, 1}, 12, 90, 12);
    scene->SetFloorReflectionLevel(1.0f);
    scene->SetFloorReflectionDecay(0.0f);
    MakeView();
    scene->SetFloorReflectionEnabled(false);
    const QImage plain = Render(96, 96);
    scene->SetFloorReflectionEnabled(true);
    const QImage mirrored = Render(96, 96);
    ASSERT_FALSE(mirrored.isNull());
    // Where the mirror image of the front face lies, on the floor in front of the box.
    const QPoint below = ToPixel(view.get(), {0, -1, -0.6f}, 96, 96);
    const QColor withMirror = MeanColour(mirrored, below.x(), below.y(), 1);
    const QColor without = MeanColour(plain, below.x(), below.y(), 1);
    EXPECT_GT(without.green(), 200);
    EXPECT_GT(withMirror.red(), 200);
    // High red alone would also fit a pale floor, as its green is above 200 here; low green is
    // what shows that the pixel took the box's colour.
    EXPECT_LT(withMirror.green(), 60);
    // The camera below the floor gets no reflection at all.
    LookAt({0, 0, 1}, 12, 90, -30);
    const QImage underneath = Render(96, 96);
    EXPECT_FALSE(underneath.isNull());
    EXPECT_TRUE(context->log.Errors().isEmpty()) << context->log.Errors().join('\n').toStdString();
}

// Leaves the skylight setting untouched, so it also pins SimpleAO as the technique used by
// default. The frames differ only in whether the skylight is shown.
TEST_F(EffectsTest, SimpleOcclusionDarkensTheFloorAtTheBoxsFoot)
{
    scene->SetAmbientLevel(1.0f);
    scene->SetSkylightLevel(1.0f);
    // The contact shadow is a 512-texel picture of the square +-200: a box of a size the
    // shapes have, about 0.8 units a texel.
    AddBox(QStringLiteral("Big"), {{-20, -20, 0}, {20, 20, 40}}, QStringLiteral("#ffffff"));
    LookAt({0, 0, 0}, 140, 90, 60);
    MakeView();
    const QImage open = Render(128, 128);
    scene->SetShowSkylight(true);
    const QImage occluded = Render(128, 128);
    ASSERT_FALSE(occluded.isNull());
    // The cast gives null for another technique as well as for none, so either one fails here.
    ASSERT_NE(dynamic_cast<vistagl::SimpleAO*>(view->Renderer()->AmbientOcclusion()), nullptr);
    // This technique supplies an occlusion texture for the floor only; objects get none.
    EXPECT_EQ(view->Renderer()->LastContext().aoTextureObjects, 0u);
    EXPECT_NE(view->Renderer()->LastContext().aoTextureFloor, 0u);
    // The big box ends at x = 20, so this point is 1.5 units out, about two texels of the contact
    // shadow. The far point is 20 units beyond that side, where the floor has to keep its
    // brightness.
    const QPoint foot = ToPixel(view.get(), {21.5f, -5, 0}, 128, 128);
    const QPoint far = ToPixel(view.get(), {40, 30, 0}, 128, 128);
    EXPECT_LT(Brightness(MeanColour(occluded, foot.x(), foot.y(), 1)) + 60,
              Brightness(MeanColour(open, foot.x(), foot.y(), 1)));
    EXPECT_NEAR(Brightness(MeanColour(occluded, far.x(), far.y(), 1)),
                Brightness(MeanColour(open, far.x(), far.y(), 1)), 9);
    EXPECT_TRUE(context->log.Contains(QStringLiteral("Compile blur shader program successfully done")));
}

// Changes the setting while a view is alive and checks which technique the renderer then holds.
// The rows mix upper and lower case to show that case does not matter.
TEST_F(EffectsTest, TheSkylightSettingChoosesTheTechnique)
{
    scene->SetShowSkylight(true);
    MakeView();
    ASSERT_FALSE(Render(32, 32).isNull());
    ISettings* settings = host->Context()->Settings();
    struct Case
    {
        const char* value;
        const char* technique;
    } cases[] = {{"Screen Space", "screen"}, {"simple", "simple"}, {"screen space", "screen"},
                 {"None", "none"},           {"", "none"},         {"Simple", "simple"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        settings->SetValue(QStringLiteral("AdvancedGL/Skylight"), QString::fromLatin1(c.value));
        // Read before the next frame is drawn, so the new setting has to be in force by the time
        // of this call.
        vistagl::IAmbientOcclusion* technique = view->Renderer()->AmbientOcclusion();
        // A technique that is not ScreenSpaceAO counts as simple here; only a null pointer counts
        // as none.
        const char* kind = !technique                                         ? "none"
                           : dynamic_cast<vistagl::ScreenSpaceAO*>(technique) ? "screen"
                                                                              : "simple";
        EXPECT_STREQ(kind, c.technique);
        EXPECT_FALSE(Render(32, 32).isNull());
    }
    EXPECT_TRUE(context->log.Contains(
        QStringLiteral("Compile screen space ambient occlusion shader program successfully done")));
    EXPECT_TRUE(context->log.Contains(QStringLiteral("Compile G-Buffer shader program successfully done")));
    EXPECT_TRUE(
        context->log.Contains(QStringLiteral("Compile floor reflection shader program successfully done")));
    EXPECT_TRUE(context->log.Errors().isEmpty()) << context->log.Errors().join('\n').toStdString();
}

// Checks the near and far planes as plain numbers, without drawing. The near plane is a tenth of
// the radius, held between 0.1 and 10; the far plane is 2000, or the attenuation end when
// attenuation is on.
TEST_F(EffectsTest, ShadowFacesSpanFromTheLightsRadiusToItsReach)
{
    ::LightNode* light = AddLight({0, 0, 5});
    // Radius 0.5 would give 0.05 and is raised to 0.1; radius 500 would give 50 and is cut to 10.
    // With radius 50 and an end of 3 the far plane would fall before the near plane at 5, so it
    // becomes 5.1.
    struct Case
    {
        float radius;
        bool attenuation;
        float end;
        float nearPlane, farPlane;
    } cases[] = {{50, false, 500, 5, 2000},
                 {0.5f, false, 500, 0.1f, 2000},
                 {500, false, 500, 10, 2000},
                 {50, true, 3, 5, 5.1f},
                 {2, true, 300, 0.2f, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        light->SetRadius(c.radius);
        light->SetAttenuationEnabled(c.attenuation);
        light->SetAttenuationEnd(c.end);
        float nearPlane = 0, farPlane = 0;
        vistagl::ShadowFaceRange(light, nearPlane, farPlane);
        EXPECT_FLOAT_EQ(nearPlane, c.nearPlane);
        EXPECT_FLOAT_EQ(farPlane, c.farPlane);
    }
}

// Follows the shadow texture through switching casting off and on. No frame is drawn between the
// steps, so each change has to show as soon as the texture is asked for.
TEST_F(EffectsTest, ShadowCastingMakesAndDropsOneCubeMap)
{
    ::LightNode* light = AddLight({0, 0, 5}, true);
    MakeView();
    ASSERT_FALSE(Render(16, 16).isNull());
    // The host's light and the display's node for it are different classes of the same name; Find
    // leads from the first to the second.
    auto* node = dynamic_cast<vistagl::LightNode*>(view->Renderer()->Root()->Find(light));
    ASSERT_NE(node, nullptr);
    const GLuint first = node->ShadowCubeTexture();
    EXPECT_TRUE(glIsTexture(first));
    light->SetCastShadows(false);
    EXPECT_EQ(node->ShadowCubeTexture(), 0u);
    EXPECT_FALSE(glIsTexture(first));
    light->SetCastShadows(true);
    // Not compared with the first name, because GL may hand out a deleted texture name again.
    const GLuint second = node->ShadowCubeTexture();
    EXPECT_TRUE(glIsTexture(second));
    // Another light change with shadows still on keeps the texture.
    light->SetIntensity(0.5f);
    EXPECT_EQ(node->ShadowCubeTexture(), second);
    // A change without the light flag leaves it alone.
    node->OnChanged(NODE_CHANGED_TRANSFORM);
    EXPECT_EQ(node->ShadowCubeTexture(), second);
}

// Draws at a series of sizes and reads the build counters, which run on over the whole test. A
// repeated size must not raise them, and a new one must raise them by exactly one.
TEST_F(EffectsTest, TheTargetsAreRebuiltOnceWhenTheViewChangesSize)
{
    // Every off-screen target in use: reflection, G-buffer and screen-space occlusion, and the
    // floor lighting of an invisible floor under a light.
    scene->SetTransparentBackground(true);
    scene->SetFloorReflectionEnabled(true);
    scene->SetFloorReflectionLevel(0.5f);
    scene->SetFloorReflectionDecay(0.0f);
    scene->SetShowSkylight(true);
    scene->SetSkylightLevel(1.0f);
    host->Context()->Settings()->SetValue(QStringLiteral("AdvancedGL/Skylight"),
                                          QStringLiteral("Screen Space"));
    AddLight({0, -6, 4});
    MakeView();
    ASSERT_FALSE(Render(64, 48).isNull());
    vistagl::SceneRenderer* renderer = view->Renderer();
    auto* ssao = dynamic_cast<vistagl::ScreenSpaceAO*>(renderer->AmbientOcclusion());
    ASSERT_NE(ssao, nullptr);
    // These two do not depend on the view's size, so their names must stay the same through every
    // resize below.
    const GLuint ssaoFramebuffer = ssao->Framebuffer();
    const GLuint noise = ssao->NoiseTexture();
    struct Case
    {
        int width, height;
        // Total builds expected after the row's frame. The frame drawn above counts as the first,
        // so both 64 x 48 rows stay at 1; a new width alone makes 2 and a new height alone makes
        // 3.
        int builds;
    } cases[] = {{64, 48, 1}, {64, 48, 1}, {80, 48, 2}, {80, 48, 2}, {80, 40, 3}};
    // Carries the last row's texture out of the loop for the comparison after it.
    GLuint floorTexture = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        ASSERT_FALSE(Render(c.width, c.height).isNull());
        const vistagl::RenderBuffer& reflection = renderer->GetFloorReflection()->Buffer();
        EXPECT_EQ(reflection.Builds(), c.builds);
        EXPECT_EQ(reflection.Width(), c.width);
        EXPECT_EQ(reflection.Height(), c.height);
        EXPECT_EQ(renderer->GetGBuffer()->Builds(), c.builds);
        EXPECT_EQ(renderer->GetGBuffer()->Width(), c.width);
        EXPECT_EQ(ssao->Width(), c.width);
        EXPECT_EQ(ssao->Height(), c.height);
        EXPECT_EQ(ssao->Framebuffer(), ssaoFramebuffer);
        EXPECT_EQ(ssao->NoiseTexture(), noise);
        vistagl::FloorLightingTarget* floor = renderer->GetFloorLighting();
        EXPECT_EQ(floor->Width(), c.width);
        EXPECT_EQ(floor->Height(), c.height);
        ASSERT_TRUE(floor->IsValid());
        floorTexture = floor->Texture();
    }
    // The same size once more keeps the floor lighting's texture.
    ASSERT_FALSE(Render(80, 40).isNull());
    EXPECT_EQ(renderer->GetFloorLighting()->Texture(), floorTexture);
    EXPECT_TRUE(context->log.Errors().isEmpty()) << context->log.Errors().join('\n').toStdString();
}

// Samples five points with the skylight off and on: the two beside the edge where box and floor
// meet must darken, and the three in the open must not change.
TEST_F(EffectsTest, ScreenSpaceOcclusionDarkensTheFloorAndTheBoxWhereTheyMeet)
{
    scene->SetAmbientLevel(1.0f);
    scene->SetSkylightLevel(1.0f);
    host->Context()->Settings()->SetValue(QStringLiteral("AdvancedGL/Skylight"),
                                          QStringLiteral("Screen Space"));
    LookAt({0, 0, 1}, 10, 90, 40);
    MakeView();
    const QImage open = Render(128, 128);
    scene->SetShowSkylight(true);
    const QImage occluded = Render(128, 128);
    ASSERT_FALSE(occluded.isNull());
    ASSERT_NE(dynamic_cast<vistagl::ScreenSpaceAO*>(view->Renderer()->AmbientOcclusion()), nullptr);
    // One occlusion picture for objects and floor alike.
    const vistagl::PassContext& pass = view->Renderer()->LastContext();
    EXPECT_NE(pass.aoTextureObjects, 0u);
    EXPECT_EQ(pass.aoTextureObjects, pass.aoTextureFloor);
    struct Case
    {
        const char* where;
        TVec3<float> point;
        bool darker;
    } cases[] = {{"floor at the foot", {0, -1.2f, 0}, true},
                 {"foot of the front face", {0, -1, 0.3f}, true},
                 {"open floor", {5, 5, 0}, false},
                 {"open floor left", {-5, 5, 0}, false},
                 {"top face", {0, 0, 2}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const QPoint p = ToPixel(view.get(), c.point, 128, 128);
        // MeanColour reads 2 pixels to each side, and this rectangle covers 2 to 125, so the 5 x 5
        // square stays within 0 to 127 and no pixel is left out of the mean.
        ASSERT_TRUE(QRect(2, 2, 124, 124).contains(p));
        const int before = Brightness(MeanColour(open, p.x(), p.y(), 2));
        const int after = Brightness(MeanColour(occluded, p.x(), p.y(), 2));
        if (c.darker) {
            EXPECT_LT(after + 150, before);
        } else {
            EXPECT_NEAR(after, before, 9);
        }
    }
    EXPECT_TRUE(context->log.Errors().isEmpty()) << context->log.Errors().join('\n').toStdString();
}

} // namespace
