// The render engine: parameters, the task chain on both run modes, stopping, result and preview.
#include "camera.h"
#include "raytracer.h"
#include "scene_fixture.h"

#include <vorta/Exceptions.h>
#include <vorta/Images.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace {

// Collects what a renderer emits so that a test can compare whole sequences. Attach belongs before
// Start, or the first lines are lost. The lambdas hold a pointer to this object, so it must stay
// in place while the renderer can still emit.
struct Signals
{
    QStringList logs;
    QList<int> progress;
    QList<int> done;

    void Attach(RayTracer& r)
    {
        QObject::connect(&r, &IRender::log, [this](const QString& line) { logs.append(line); });
        QObject::connect(&r, &IRender::progress, [this](int p) { progress.append(p); });
        // Stored as int to compare with plain lists: the tests expect 0 after a completed run and
        // 1 after a stop.
        QObject::connect(&r, &IRender::done, [this](eRenderExitCode c) { done.append(int(c)); });
    }
};

// Pumps the event loop until the condition holds or the time is up. It does not report which of
// the two happened, so callers check the condition again afterwards. A condition that stays false
// turns it into a fixed wait that still delivers events.
void WaitFor(const std::function<bool()>& condition, int timeoutMs = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Width is looked up before height, so empty properties complain about the width. A value that is
// no number, such as "wide", reads as 0 and fails the range check as 0x5. 8193 is one more than
// the largest width the next test accepts.
TEST(RayTracer, InitRejectsMissingAndUnsupportedSizes)
{
    EngineScene s;
    struct Case
    {
        QVariantMap props;
        QString message;
    } cases[] = {
        {{{"height", 10}}, "The 'width' property is missed"},
        {{{"width", 10}}, "The 'height' property is missed"},
        {{}, "The 'width' property is missed"},
        {{{"width", 9000}, {"height", 600}}, "Unsupported resolution 9000x600"},
        {{{"width", 8193}, {"height", 1}}, "Unsupported resolution 8193x1"},
        {{{"width", 0}, {"height", 5}}, "Unsupported resolution 0x5"},
        {{{"width", "wide"}, {"height", 5}}, "Unsupported resolution 0x5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        RayTracer r;
        try {
            r.Init(s.host.Context(), s.scene, nullptr, c.props);
            // Reached only when Init did not throw; without it an accepted size would pass
            // unnoticed.
            ADD_FAILURE() << "accepted";
        } catch (const InvalidParameterException& e) {
            EXPECT_EQ(e.GetMessage(), c.message);
            EXPECT_EQ(e.GetFunction(), QStringLiteral("RayTracer::Init()"));
            EXPECT_EQ(e.GetParameter(), QStringLiteral("props"));
        }
        // A refused Init leaves no picture buffer behind.
        EXPECT_EQ(r.Pixels(), nullptr);
    }
}

TEST(RayTracer, ExtremeSizesAndQuality)
{
    EngineScene s;
    RayTracer wide;
    // The largest width together with the smallest height, so both ends of the accepted range are
    // met in one call.
    QVariantMap props{{"width", 8192}, {"height", 1}};
    wide.Init(s.host.Context(), s.scene, nullptr, props);
    EXPECT_EQ(wide.Width(), 8192);
    EXPECT_EQ(wide.Quality(), 2); // no "draft": print quality
    RayTracer draft;
    draft.Init(s.host.Context(), s.scene, nullptr, EngineScene::Size(4, 4, true));
    EXPECT_EQ(draft.Quality(), 0);
    RayTracer print;
    print.Init(s.host.Context(), s.scene, nullptr, EngineScene::Size(4, 4, false));
    EXPECT_EQ(print.Quality(), 2);
}

// The buffer is filled with 0xFF by Init, so a preview asked for before Start shows white rather
// than random memory. Lines are packed: 5 pixels of 4 bytes make 20 bytes per line.
TEST(RayTracer, PreviewAfterInitIsOpaqueWhite)
{
    EngineScene s;
    RayTracer r;
    r.Init(s.host.Context(), s.scene, nullptr, EngineScene::Size(5, 3));
    PreviewImage preview{};
    r.GetPreview(preview);
    ASSERT_NE(preview.pixels, nullptr);
    EXPECT_EQ(preview.pixelWidth, 5);
    EXPECT_EQ(preview.pixelHeight, 3);
    EXPECT_EQ(preview.bytesPerLine, 20);
    EXPECT_EQ(preview.pixelFormat, 0);
    const uint8_t* px = static_cast<const uint8_t*>(preview.pixels);
    // ASSERT leaves the test at the first wrong byte instead of reporting up to 60 of them.
    for (int i = 0; i < 5 * 3 * 4; ++i)
        ASSERT_EQ(px[i], 0xFF);
}

TEST(RayTracer, CameraWithoutApertureHasNoLensAndBackgroundRatioOne)
{
    EngineScene s;
    s.LookAlongX(5.0f);
    // Depth of field is switched on deliberately: the zero aperture alone has to be enough to drop
    // the lens points.
    s.scene->GetCamera()->SetDepthOfField(true);
    s.scene->GetCamera()->SetApertureSize(0.0f);
    RayTracer r;
    r.Init(s.host.Context(), s.scene, nullptr, EngineScene::Size(20, 10));
    ASSERT_NE(r.RenderCamera(), nullptr);
    EXPECT_TRUE(r.RenderCamera()->LensPoints().empty());
    // Frame aspect 2 against a picture ratio of 1: y is scaled by 1/2.
    EXPECT_NEAR(r.RenderCamera()->BackgroundScaleY(), 0.5f * 0.5f / r.RenderCamera()->TanY(), 1e-6f);
    // Looking along +x with z up.
    EXPECT_NEAR(r.RenderCamera()->Left().y, 1.0f, 1e-5f);
    // View, left and up form a right-handed frame: up (z) cross view (x) gives y, which is the
    // left vector checked above.
    EXPECT_NEAR(r.RenderCamera()->TrueUp().z, 1.0f, 1e-5f);
}

// With Start(false) the whole chain runs inside the call, so the signals can be compared as soon
// as it returns, without waiting for events.
TEST(RayTracer, SynchronousStartLogsTheChainAndEndsWithDone)
{
    EngineScene s;
    s.LookAlongX(5.0f);
    s.scene->SetShowFloor(false);
    AddBoxNode(s.scene, QStringLiteral("Box"), {{-1, -1, -1}, {1, 1, 1}});
    RayTracer r;
    Signals sig;
    sig.Attach(r);
    r.Init(s.host.Context(), s.scene, nullptr, EngineScene::Size(16, 12, false));
    r.Start(false);
    // The full list is compared, so a missing, repeated or reordered step fails.
    EXPECT_EQ(sig.logs, (QStringList{"Render started", "Generating scene tree", "Rendering preview",
                                     "Rendering print quality image", "Rendering done", "Done"}));
    EXPECT_EQ(sig.done, (QList<int>{0}));
    ASSERT_FALSE(sig.progress.isEmpty());
    EXPECT_EQ(sig.progress.first(), 0);
    EXPECT_EQ(sig.progress.last(), 100);
    // Progress may repeat a value but must not fall back when one task hands over to the next.
    for (int i = 1; i < sig.progress.size(); ++i)
        EXPECT_GE(sig.progress[i], sig.progress[i - 1]);
    // With the floor hidden the scene holds a null floor, not an invisible one.
    EXPECT_EQ(r.Scene().floor, nullptr);
    // The box fills the middle of the picture; the corners show the background.
    const uint8_t* px = r.Pixels();
    // Pixel (8, 6) of a 16 pixel wide picture: (6 * 16 + 8) * 4 = byte 416.
    const uint8_t* centre = px + (6 * 16 + 8) * 4;
    EXPECT_EQ(centre[3], 255);
    // The buffer started out as 0xFF, so a lower value shows that this pixel was really shaded.
    EXPECT_LT(centre[0], 255);
    // A stop after the end adds nothing.
    r.Stop();
    EXPECT_EQ(sig.done, (QList<int>{0}));
}

// The quality step of the log follows the draft flag; the run otherwise ends with the same exit
// code as a print run.
TEST(RayTracer, DraftChainNamesItsQuality)
{
    EngineScene s;
    s.LookAlongX(5.0f);
    RayTracer r;
    Signals sig;
    sig.Attach(r);
    r.Init(s.host.Context(), s.scene, nullptr, EngineScene::Size(8, 8, true));
    r.Start(false);
    EXPECT_TRUE(sig.logs.contains("Rendering draft quality image"));
    EXPECT_EQ(sig.done, (QList<int>{0}));
    EXPECT_NE(r.Scene().floor, nullptr); // the host scene shows its floor by default
}

// The refusal is an exception, not a done signal, and without a picture GetResult returns null.
TEST(RayTracer, StartWithoutInitIsRefused)
{
    RayTracer r;
    Signals sig;
    sig.Attach(r);
    EXPECT_THROW(r.Start(false), LogicException);
    EXPECT_TRUE(sig.done.isEmpty());
    EXPECT_EQ(r.GetResult(72), nullptr);
}

// Init alone starts no run, so there is nothing to cancel and no done to send.
TEST(RayTracer, StopBeforeStartEmitsNothing)
{
    EngineScene s;
    RayTracer r;
    Signals sig;
    sig.Attach(r);
    r.Init(s.host.Context(), s.scene, nullptr, EngineScene::Size(8, 8));
    r.Stop();
    EXPECT_TRUE(sig.done.isEmpty());
}

// Stops in the middle of the long print stage, and twice, to show that a run reports its end once
// whoever ends it.
TEST(RayTracer, StopWhileRunningGivesExactlyOneCancelledDone)
{
    EngineScene s;
    s.LookAlongX(5.0f);
    AddBoxNode(s.scene, QStringLiteral("Box"), {{-1, -1, -1}, {1, 1, 1}});
    RayTracer r;
    Signals sig;
    sig.Attach(r);
    // Print quality at a size that takes far longer than the test waits.
    r.Init(s.host.Context(), s.scene, nullptr, EngineScene::Size(1600, 1200, false));
    r.Start(true);
    WaitFor([&] { return sig.logs.contains("Rendering print quality image"); });
    // WaitFor may have come back on its timeout, so the test makes sure the print stage was
    // reached before it stops the run.
    ASSERT_TRUE(sig.logs.contains("Rendering print quality image"));
    r.Stop();
    r.Stop();
    // A fixed 200 ms of event handling gives a late or second done the chance to show up before
    // the lists are checked.
    WaitFor([] { return false; }, 200);
    EXPECT_EQ(sig.done, (QList<int>{1}));
    EXPECT_FALSE(sig.logs.contains("Done"));
    EXPECT_FALSE(sig.logs.contains("Rendering done"));
}

// The same chain as in the synchronous test, but its signals are waited for with the event loop
// running.
TEST(RayTracer, AsynchronousRunEndsWithOneDone)
{
    EngineScene s;
    s.LookAlongX(5.0f);
    AddBoxNode(s.scene, QStringLiteral("Box"), {{-1, -1, -1}, {1, 1, 1}});
    RayTracer r;
    Signals sig;
    sig.Attach(r);
    r.Init(s.host.Context(), s.scene, nullptr, EngineScene::Size(24, 16, true));
    r.Start(true);
    WaitFor([&] { return !sig.done.isEmpty(); });
    // The wait above ends at the first done; this extra time would bring a second one to light.
    WaitFor([] { return false; }, 100);
    EXPECT_EQ(sig.done, (QList<int>{0}));
    EXPECT_EQ(sig.logs.last(), QStringLiteral("Done"));
    EXPECT_EQ(sig.progress.last(), 100);
}

TEST(RayTracer, DepthOfFieldRenderAveragesLensRays)
{
    EngineScene s;
    s.scene->GetCamera()->SetParameters({0.0f, 0.0f, 0.0f}, true, 5.0f, 0.0f, 0.0f, 30.0f, 1.0f, 0.3f, 5.0f);
    s.scene->SetShowFloor(false);
    s.scene->SetTransparentBackground(true);
    AddBoxNode(s.scene, QStringLiteral("Box"), {{-1, -1, -1}, {1, 1, 1}});
    RayTracer r;
    Signals sig;
    sig.Attach(r);
    r.Init(s.host.Context(), s.scene, nullptr, EngineScene::Size(12, 8, false));
    // With an open aperture the camera holds its full set of lens points, the counterpart of the
    // empty set for aperture 0. Checked before Start, since the render below depends on it.
    ASSERT_EQ(r.RenderCamera()->LensPoints().size(), size_t(Camera::kLensPoints));
    r.Start(false);
    EXPECT_EQ(sig.done, (QList<int>{0}));
    // The box in focus covers the centre; the corners show the transparent background.
    EXPECT_EQ(r.Pixels()[(4 * 12 + 6) * 4 + 3], 255);
    // Byte 3 is the alpha of pixel (0, 0). Init left it at 255, so 0 shows that the corner was
    // rendered and found transparent.
    EXPECT_EQ(r.Pixels()[3], 0);
}

// The image carries an alpha channel only when the background is transparent; its size is that of
// the render in both cases.
TEST(RayTracer, ResultFollowsTheBackgroundTransparency)
{
    for (const bool transparent : {false, true}) {
        SCOPED_TRACE(transparent);
        EngineScene s;
        s.LookAlongX(5.0f);
        s.scene->SetTransparentBackground(transparent);
        RayTracer r;
        r.Init(s.host.Context(), s.scene, nullptr, EngineScene::Size(6, 4));
        r.Start(false);
        IImage* image = r.GetResult(150);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->GetWidth(), 6);
        EXPECT_EQ(image->GetHeight(), 4);
        EXPECT_EQ(image->HasAlpha(), transparent);
        // The caller gives the image back through Release, once per round of the loop.
        image->Release();
    }
}

TEST(RayTracer, ASecondRenderAfterTheFirstEndsWithItsOwnDone)
{
    // The same renderer started again once its chain has finished (the second time
    // asynchronously, whose run used to trip over the first chain's finished tasks).
    EngineScene s;
    s.LookAlongX(5.0f);
    AddBoxNode(s.scene, QStringLiteral("Box"), {{-1, -1, -1}, {1, 1, 1}});
    // One light is enough to expose a build that adds to the old scene instead of replacing it:
    // the count would become 2.
    s.scene->GetRoot()->AddLight(QStringLiteral("Light"));
    RayTracer r;
    Signals sig;
    sig.Attach(r);
    r.Init(s.host.Context(), s.scene, nullptr, EngineScene::Size(16, 12, true));
    r.Start(false);
    ASSERT_EQ(sig.done, (QList<int>{0}));
    ASSERT_EQ(r.Scene().lights->GetLightCount(), 1u);
    // Only the log is cleared, so the second chain can be compared alone. The list of done codes
    // keeps its first entry, which is why the wait below is for two.
    sig.logs.clear();
    // Init is not repeated: the second run uses the size and quality of the first.
    r.Start(true);
    WaitFor([&] { return sig.done.size() == 2; });
    WaitFor([] { return false; }, 100);
    EXPECT_EQ(sig.done, (QList<int>{0, 0}));
    EXPECT_EQ(sig.logs, (QStringList{"Render started", "Generating scene tree", "Rendering preview",
                                     "Rendering draft quality image", "Rendering done", "Done"}));
    EXPECT_EQ(sig.progress.last(), 100);
    // The second build replaced the first scene's lights and materials instead of doubling them.
    EXPECT_EQ(r.Scene().lights->GetLightCount(), 1u);
}

} // namespace
