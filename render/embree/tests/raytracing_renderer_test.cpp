/*
 * Runs whole renders through the renderer's public interface and checks parameters, signals,
 * pixels and the returned image. A test first changes settings and scene, then calls Init, which
 * validates the properties and creates the frame buffer, then attaches signal spies where needed
 * and calls Start. Start(false) does the work before it returns, while Start(true) proceeds in
 * steps from the event loop, so those tests wait for the done signal. Pixels are read straight
 * from the frame buffer, four bytes each in the order blue, green, red, alpha.
 */
#include "frame_buffer.h"
#include "raytracing_renderer.h"
#include "tracer_rig.h"

#include <vorta/Exceptions.h>
#include <vorta/IApplicationContext.h>
#include <vorta/Images.h>
#include <vorta/Settings.h>

#include <QSignalSpy>

#include <gtest/gtest.h>

using rayfleet::RaytracingRenderer;

namespace {

// Leaves out the key of an invalid QVariant, so that a test can tell a missing property from one
// with a bad value.
QVariantMap Props(QVariant width, QVariant height, QVariant draft = QVariant())
{
    QVariantMap props;
    if (width.isValid())
        props.insert(QStringLiteral("width"), width);
    if (height.isValid())
        props.insert(QStringLiteral("height"), height);
    if (draft.isValid())
        props.insert(QStringLiteral("draft"), draft);
    return props;
}

// The scene is declared before the renderer and so is destroyed after it, which keeps the host and
// the scene alive for as long as the renderer may use them. Init is a separate step so that tests
// can change the settings and the scene first.
struct RenderRig
{
    TracerRig scene;
    RaytracingRenderer renderer;

    ISettings* Settings() { return scene.host.Context()->Settings(); }
    void Init(const QVariantMap& props) { renderer.Init(scene.host.Context(), scene.scene, nullptr, props); }
    // Pixel (x, y) of the frame buffer as blue, green, red, alpha.
    const unsigned char* Pixel(int x, int y) const
    {
        // Needs a successful Init, since Frame() is null before it. Rows follow each other without
        // padding.
        return renderer.Frame()->Pixels() + 4 * (y * renderer.Frame()->Width() + x);
    }
};

TEST(RaytracingRendererTest, BadRenderParametersAreRefused)
{
    struct Case
    {
        // The width is looked at first, so with both missing it is the one reported. Text that is
        // no number converts to 0 and is refused as a resolution, hence 0x100 for "wide".
        QVariantMap props;
        const char* message;
    } cases[] = {
        {Props({}, {}), "The 'width' property is missed"},
        {Props({}, 100), "The 'width' property is missed"},
        {Props(100, {}), "The 'height' property is missed"},
        {Props(0, 100), "Unsupported resolution 0x100"},
        {Props(8193, 100), "Unsupported resolution 8193x100"},
        {Props(100, -4), "Unsupported resolution 100x-4"},
        {Props(QStringLiteral("wide"), 100), "Unsupported resolution 0x100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        RenderRig rig;
        try {
            rig.Init(c.props);
            // Reached only if Init did not throw; without it an accepted bad value would go
            // unnoticed.
            ADD_FAILURE() << "accepted";
        } catch (const InvalidParameterException& e) {
            EXPECT_EQ(e.GetMessage(), QString::fromLatin1(c.message));
            EXPECT_EQ(e.GetFunction(), QStringLiteral("RaytracingRenderer::Init()"));
            EXPECT_EQ(e.GetParameter(), QStringLiteral("props"));
        }
        // A refused Init must not leave a frame buffer behind.
        EXPECT_EQ(rig.renderer.Frame(), nullptr);
    }
}

TEST(RaytracingRendererTest, LargestSidesAreAcceptedAndDraftIsTheDefault)
{
    struct Case
    {
        // The limit of 8192 is inclusive, and the other side is 1 to keep the frame small.
        // QVariant's own conversion to bool takes "no" as true, so the last case needs text to be
        // read by a rule of its own.
        QVariantMap props;
        bool draft;
    } cases[] = {
        {Props(8192, 1), true},
        {Props(1, 8192, false), false},
        {Props(4, 4, QStringLiteral("yes")), true},
        {Props(4, 4, QStringLiteral("no")), false},
    };
    for (const Case& c : cases) {
        RenderRig rig;
        rig.Init(c.props);
        EXPECT_EQ(rig.renderer.Draft(), c.draft);
        EXPECT_EQ(rig.renderer.Frame()->Width(), c.props.value(QStringLiteral("width")).toInt());
    }
}

TEST(RaytracingRendererTest, BlockingRenderFinishesBeforeStartReturns)
{
    RenderRig rig;
    rig.Settings()->SetValue(QStringLiteral("Raytracer2/Optimize"), false);
    rig.scene.scene->SetShowFloor(true);
    // With no ambient light, the brightness compared at the end comes from the lamp alone.
    rig.scene.scene->SetAmbientLevel(0.0f);
    // Looking down from above at a box on the floor lit from straight above.
    rig.scene.scene->GetCamera()->SetParameters({0.0f, 0.0f, 0.0f}, false, 12.0f, 0.0f, 60.0f, 50.0f,
                                                4.0f / 3.0f, 0.0f, 1.0f);
    AddBoxNode(rig.scene.scene, QStringLiteral("box"), {{-1, -1, 0}, {1, 1, 1}});
    rig.scene.AddLight({0.0f, 0.0f, 20.0f}, 1.0f, 0.0f);
    rig.Init(Props(64, 48));
    // The spies must be in place before Start, because a blocking render emits its signals inside
    // that call.
    QSignalSpy done(&rig.renderer, &IRender::done);
    QSignalSpy progress(&rig.renderer, &IRender::progress);
    QSignalSpy log(&rig.renderer, &IRender::log);
    rig.renderer.Start(false);
    ASSERT_EQ(done.count(), 1);
    EXPECT_EQ(done.at(0).at(0).value<eRenderExitCode>(), RENDER_EXIT_FINISHED);
    // With the noise stop off every pass runs: 99 of the draft's 100.
    ASSERT_EQ(progress.count(), 99);
    EXPECT_EQ(progress.last().at(0).toInt(), 99);
    // Log lines belong to the stepwise mode; the blocking render stays silent.
    EXPECT_EQ(log.count(), 0);

    // Straight down onto the lit box top; the floor beside it is lit at a slant, so darker.
    EXPECT_GT(int(rig.Pixel(32, 24)[2]), int(rig.Pixel(1, 1)[2]));
    EXPECT_EQ(int(rig.Pixel(32, 24)[3]), 255);
}

// The frame buffer pixel where a world point is seen.
const unsigned char* PixelOf(const RenderRig& rig, const TVec3<float>& p)
{
    // Turns the mapping of image coordinates to rays around. Call it after the render, when the
    // camera has been set up, and with a point in view: u or v outside 0 to 1 would address memory
    // outside the frame buffer.
    const rayfleet::RayCamera& camera = rig.renderer.Scene().GetCamera();
    // ProjectDirection takes a direction, not a point, so the eye position is subtracted first.
    const TVec2<float> xy = camera.ProjectDirection(p - camera.Position());
    const auto extents = camera.GetExtents();
    // Solves x = halfWidth x (1 - 2u) for u: x = halfWidth is the left edge with u = 0, and x = 0
    // the middle with u = 0.5, which is column 48 of 96.
    const float u = 0.5f * (1.0f - xy.x / float(extents.first));
    const float v = 0.5f * (1.0f - xy.y / float(extents.second));
    const int x = int(u * float(rig.renderer.Frame()->Width()));
    const int y = int(v * float(rig.renderer.Frame()->Height()));
    return rig.Pixel(x, y);
}

TEST(RaytracingRendererTest, SceneRendersWithBackgroundAndAShadowOnTheFloor)
{
    for (bool transparent : {false, true}) {
        SCOPED_TRACE(transparent);
        RenderRig rig;
        rig.scene.scene->SetShowFloor(true);
        rig.scene.scene->SetTransparentBackground(transparent);
        // Slightly from above, the horizon in the upper part of the frame.
        rig.scene.scene->GetCamera()->SetParameters({0.0f, 0.0f, 0.5f}, false, 12.0f, 0.0f, 10.0f, 50.0f,
                                                    4.0f / 3.0f, 0.0f, 1.0f);
        AddBoxNode(rig.scene.scene, QStringLiteral("box"), {{-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 1.0f}});
        // Bright enough that the open floor is fully lit; the box throws its shadow towards the eye.
        rig.scene.AddLight({4.0f, 0.0f, 4.0f}, 3.0f);
        rig.Init(Props(96, 72));
        rig.renderer.Start(false);

        const unsigned char* sky = rig.Pixel(48, 0);
        // Seen from the lamp's centre at (4, 0, 4), the box's top edge at x = -0.5, z = 1 throws
        // its shadow to x = -0.5 - 4.5 / 3 = -2, so x = -1 lies inside it. To the sides the shadow
        // reaches only about 0.67, so y = 3 is in the open.
        const unsigned char* shadow = PixelOf(rig, {-1.0f, 0.0f, 0.0f});
        const unsigned char* open = PixelOf(rig, {-1.0f, 3.0f, 0.0f});
        if (!transparent) {
            // The background colour (0.2, 0.4, 0.6) in bytes, 0.2 x 255 = 51 and so on, read from
            // the red byte backwards.
            EXPECT_EQ(int(sky[2]), 51);
            EXPECT_EQ(int(sky[1]), 102);
            EXPECT_EQ(int(sky[0]), 153);
            // Lights adding up to more than 1 brighten what the floor shows.
            EXPECT_GE(int(open[2]), 51);
            EXPECT_LT(int(shadow[2]), 10);
            EXPECT_EQ(int(shadow[3]), 255);
        } else {
            // Over a transparent background only the shadow stays.
            EXPECT_EQ(int(sky[3]), 0);
            EXPECT_EQ(int(open[3]), 0);
            // Shadow strength becomes opacity: the lit floor is fully transparent, while the deep
            // shadow is nearly opaque.
            EXPECT_GT(int(shadow[3]), 245);
        }
    }
}

TEST(RaytracingRendererTest, StepwiseRenderLogsAndStopsWhenGoodEnough)
{
    RenderRig rig;
    rig.Settings()->SetValue(QStringLiteral("Raytracer2/NoiseLevel"), 100); // 40 samples
    rig.Init(Props(8, 8));
    QSignalSpy done(&rig.renderer, &IRender::done);
    QSignalSpy progress(&rig.renderer, &IRender::progress);
    QSignalSpy log(&rig.renderer, &IRender::log);
    rig.renderer.Start(true);
    // Start(true) returns before the render is finished; the steps run once the event loop does,
    // here inside wait.
    EXPECT_EQ(done.count(), 0);
    ASSERT_TRUE(done.wait(20000));
    EXPECT_EQ(done.at(0).at(0).value<eRenderExitCode>(), RENDER_EXIT_FINISHED);
    QStringList lines;
    for (const QList<QVariant>& l : log)
        lines << l.at(0).toString();
    // An empty scene: 1 pass sets the pixels, 40 leave them unchanged, the 42nd samples none,
    // and the 43rd step finds nothing left.
    EXPECT_EQ(lines,
              QStringList({QStringLiteral("Rendering started. Resolution is 8x8, draft mode"),
                           QStringLiteral("Preparing the scene."),
                           QStringLiteral("Updating environment and camera."),
                           QStringLiteral("All done, ready to render the first pass."),
                           QStringLiteral("The image is considered good enough after 43 passes out of 100, "
                                          "stopping rendering.")}));
    ASSERT_GE(progress.count(), 2);
    EXPECT_EQ(progress.first().at(0).toInt(), 0);
    EXPECT_EQ(progress.at(1).at(0).toInt(), 1);
    // Stopping early still ends the progress at 100, although only 43 passes were made.
    EXPECT_EQ(progress.last().at(0).toInt(), 100);
}

TEST(RaytracingRendererTest, StepwiseProductionRenderRunsEveryPass)
{
    RenderRig rig;
    // An empty scene would soon count as good enough, so the noise stop has to be off for the
    // passes to run to the end. The single pixel keeps 2000 of them quick.
    rig.Settings()->SetValue(QStringLiteral("Raytracer2/Optimize"), false);
    rig.Init(Props(1, 1, false));
    QSignalSpy done(&rig.renderer, &IRender::done);
    QSignalSpy log(&rig.renderer, &IRender::log);
    rig.renderer.Start(true);
    ASSERT_TRUE(done.wait(60000));
    EXPECT_EQ(done.count(), 1);
    EXPECT_EQ(log.last().at(0).toString(), QStringLiteral("Rendering is done after 2000 passes."));
}

TEST(RaytracingRendererTest, StopBeforeTheFirstStepEndsWithoutBuilding)
{
    RenderRig rig;
    AddBoxNode(rig.scene.scene, QStringLiteral("box"), {{-1, -1, 0}, {1, 1, 1}});
    rig.Init(Props(16, 16));
    QSignalSpy done(&rig.renderer, &IRender::done);
    rig.renderer.Start(true);
    // No event loop has run since Start, so the first step is still waiting when the stop request
    // arrives.
    rig.renderer.Stop();
    ASSERT_TRUE(done.wait(5000));
    // The cancelled render must report its end exactly once, as a finished one does.
    EXPECT_EQ(done.count(), 1);
    EXPECT_EQ(done.at(0).at(0).value<eRenderExitCode>(), RENDER_EXIT_CANCELLED);
    // A null Embree scene shows that the step noticed the request before building anything.
    EXPECT_EQ(rig.renderer.Scene().EmbreeScene(), nullptr);
    // A blocking render that was stopped reports the cancellation too.
    RenderRig blocking;
    blocking.Init(Props(16, 16));
    QSignalSpy blockingDone(&blocking.renderer, &IRender::done);
    // Here the stop comes before Start, which must not clear the request.
    blocking.renderer.Stop();
    blocking.renderer.Start(false);
    ASSERT_EQ(blockingDone.count(), 1);
    EXPECT_EQ(blockingDone.at(0).at(0).value<eRenderExitCode>(), RENDER_EXIT_CANCELLED);
}

TEST(RaytracingRendererTest, ResultHasAlphaOnlyOverATransparentBackground)
{
    for (bool transparent : {false, true}) {
        SCOPED_TRACE(transparent);
        RenderRig rig;
        // Nothing else is in the scene, so the first pixel shows the background alone.
        rig.scene.scene->SetTransparentBackground(transparent);
        rig.Init(Props(6, 4));
        rig.renderer.Start(false);
        IImage* image = rig.renderer.GetResult(144);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->GetWidth(), 6);
        EXPECT_EQ(image->GetHeight(), 4);
        EXPECT_EQ(image->HasAlpha(), transparent);
        // Blue, green, red, alpha bytes as the frame buffer holds them.
        EXPECT_EQ(int(image->GetBytes()[3]), transparent ? 0 : 255);
        if (!transparent) {
            EXPECT_EQ(int(image->GetBytes()[0]), 153);
        }
        image->Release();

        PreviewImage preview;
        rig.renderer.GetPreview(preview);
        // The preview points into the frame buffer instead of holding a copy, so it must not be
        // used once the renderer is gone.
        EXPECT_EQ(preview.pixels, rig.renderer.Frame()->Pixels());
        EXPECT_EQ(preview.pixelWidth, 6);
        // Six pixels of four bytes, with no padding at the end of a row.
        EXPECT_EQ(preview.bytesPerLine, 24);
        EXPECT_EQ(preview.pixelFormat, 0);
    }
}

} // namespace
