// The rendering dialog with fake renderers: the quick and the wizard constructors, a renderer
// that finishes inside Start and one that runs on, the throttled preview, cancelling, failures,
// rendering again, the secondary panel and the window size.
#include "dialog_renderers.h"
#include "panel_done.h"
#include "panel_progress.h"
#include "preview_panel.h"
#include "rendering_dialog.h"
#include "rendering_parameters_panel.h"
#include "rendersteps_fixture.h"

#include <vortatest/capturing_logger.h>
#include <vortatest/test_registration.h>

#include <vorta/Exceptions.h>
#include <vortaui/Widgets.h>

#include <QAction>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTime>

namespace {

// Checks the rendering dialog from the making of its renderer to its closing, with fakes that
// finish, stall or fail on demand. Constructing the dialog creates the renderer, but rendering
// starts only when events run, so a test can adjust the fake between Quick and Pump. Held stops
// the asynchronous fake from advancing by itself, after which tests emit its signals and paint its
// buffer by hand. The outcome is read from the picture, the bottom panel, the logger and the
// recorded indicators. Tests about timing replace the clock as well, and move it explicitly.
const quint32 kFill = 0xFF3366CCu;

// The logger and user interface are handed to each dialog by address. As fixture members they
// outlive the dialogs, which are locals of the tests.
class RenderingDialogTest : public RenderStepsTest
{
protected:
    void SetUp() override
    {
        // The base class has to create the host before renderers can be registered with it.
        RenderStepsTest::SetUp();
        RegisterDialogRenderers(host->Context()->Renderers());
    }

    // A quick dialog reads this setting in its constructor, so call it before Quick. Called later,
    // it affects only a repeated rendering.
    void UseRenderer(const char* id)
    {
        settings->SetValue(QStringLiteral("Render/Program"), QString::fromLatin1(id));
    }

    // A quick-render dialog, shown; the rendering starts once events run.
    std::unique_ptr<RenderingDialog> Quick()
    {
        std::unique_ptr<RenderingDialog> dialog(new RenderingDialog(scene, &logger, &trackingUi));
        dialog->show();
        return dialog;
    }
    // An asynchronous renderer that only moves when the test says so.
    static AsyncFakeRenderer* Held(RenderingDialog* dialog)
    {
        auto* fake = qobject_cast<AsyncFakeRenderer*>(dialog->Renderer());
        // Ten million milliseconds are more than two and a half hours, so no step arrives during a
        // test. This must be set before Pump starts the renderer. With another renderer type the
        // cast gives null, which callers can assert on.
        if (fake)
            fake->stepMs = 10000000;
        return fake;
    }
    static void Pump()
    {
        // Several rounds give work that was queued while handling one round its turn in the next.
        // Objects waiting for deleteLater are not reliably removed this way, which is why one test
        // also calls FlushDeletes.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    static PanelDone* Done(RenderingDialog* dialog)
    {
        // Gives null while the progress panel is still up, so it also serves as the test for
        // whether a result is shown.
        return qobject_cast<PanelDone*>(dialog->BottomPanel());
    }
    static quint32 ShownPixel(RenderingDialog* dialog)
    {
        // Zero stands for no picture. The colours painted in these tests are opaque and so cannot
        // be mistaken for it.
        return dialog->Picture()->CurrentImage().isNull() ? 0u
                                                          : dialog->Picture()->CurrentImage().pixel(0, 0);
    }
    static quint32* Buffer(IRender* renderer)
    {
        // The pointer leads to the renderer's own preview memory, and the cast makes it writable.
        // The renderer must offer IRenderPreview, or the cast yields null.
        PreviewImage image{};
        qobject_cast<IRenderPreview*>(renderer)->GetPreview(image);
        return const_cast<quint32*>(static_cast<const quint32*>(image.pixels));
    }
    // Changes just the top left pixel, the one ShownPixel reads. The dialog does not show it until
    // its next refresh.
    static void Paint(IRender* renderer, quint32 colour) { Buffer(renderer)[0] = colour; }

    CapturingLogger logger;
    TrackingUserInterface trackingUi;
};

TEST_F(RenderingDialogTest, QuickRenderUsesTheDefaultEngineAtProductionQuality)
{
    // Nothing stored: the default engine, which this host does not have.
    try {
        // The exception leaves the constructor, so no dialog exists afterwards. The engine name is
        // nevertheless in the log, which means it is written before the renderer is requested.
        RenderingDialog dialog(scene, &logger, &trackingUi);
        FAIL() << "a dialog without its renderer";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.GetMessage().contains("renderer.builtin.raytracer"));
    }
    EXPECT_EQ(logger.Infos(), QStringList{"Rendering using engine: renderer.builtin.raytracer"});

    // Puts the asynchronous fake behind the default id, so the same lookup now succeeds.
    RegisterTestClass<AsyncFakeRenderer>("renderer.builtin.raytracer");
    host->Context()->Renderers()->RegisterRenderer(QStringLiteral("renderer.builtin.raytracer"),
                                                   QStringLiteral("Default"), 0);
    auto dialog = Quick();
    auto* fake = qobject_cast<AsyncFakeRenderer*>(dialog->Renderer());
    ASSERT_TRUE(fake);
    EXPECT_FALSE(fake->draft);
    // No stored size: 800 wide at the camera's 4:3.
    EXPECT_EQ(fake->width, 800);
    // The missing height follows from the aspect ratio: 800 divided by 4/3 is 600.
    EXPECT_EQ(fake->height, 600);
    EXPECT_EQ(dialog->PreviewInterval(), 5000);
    EXPECT_EQ(dialog->windowTitle(), "Rendering...");
}

TEST_F(RenderingDialogTest, QuickRenderTakesDraftFromItsSettingButKeepsTheSlowPreview)
{
    UseRenderer("renderer.test.async");
    // Stored as text, as a settings file may return it. It has to reach the renderer as a real
    // bool, which the check of its properties confirms.
    settings->SetValue(QStringLiteral("Render/Draft"), QStringLiteral("true"));
    // A height of 0 counts as not given and is derived from the camera: 320 divided by 4/3 is 240.
    SetRenderSize(scene, QSize(320, 0));
    auto dialog = Quick();
    auto* fake = Held(dialog.get());
    ASSERT_TRUE(fake);
    EXPECT_TRUE(fake->draft);
    EXPECT_EQ(fake->properties.value("draft"), QVariant(true));
    EXPECT_EQ(fake->width, 320);
    EXPECT_EQ(fake->height, 240);
    // The draft setting alone does not shorten the interval here. Only a draft requested through
    // the wizard constructor gets 1000 ms.
    EXPECT_EQ(dialog->PreviewInterval(), 5000);
}

TEST_F(RenderingDialogTest, TheWizardsChoicesAreStoredBeforeTheRendererIsMade)
{
    // Names a different renderer from the one passed to the constructor below, so the test can
    // tell which of the two was used.
    UseRenderer("renderer.test.sync");
    scene->SetMetadata(QStringLiteral("render.dpi"), 300);
    RenderingDialog dialog(scene, &logger, &trackingUi, QSize(640, 400),
                           QStringLiteral("renderer.test.async"), true);
    EXPECT_EQ(settings->Value(QStringLiteral("Render/Program")).toString(), "renderer.test.async");
    EXPECT_EQ(settings->Value(QStringLiteral("Render/Draft")).toBool(), true);
    // The scene's value of 300 is copied to the setting, although it is not among the
    // constructor's arguments.
    EXPECT_EQ(settings->Value(QStringLiteral("Render/DPI")).toInt(), 300);
    EXPECT_EQ(GetRenderSize(scene), QSize(640, 400));
    // The renderer follows what was just stored.
    auto* fake = qobject_cast<AsyncFakeRenderer*>(dialog.Renderer());
    ASSERT_TRUE(fake);
    EXPECT_EQ(fake->width, 640);
    EXPECT_EQ(fake->height, 400);
    EXPECT_TRUE(fake->draft);
    EXPECT_EQ(dialog.PreviewInterval(), 1000);
    EXPECT_EQ(dialog.RenderParams(), (QVariantMap{{"width", 640}, {"height", 400}, {"draft", true}}));

    RenderingDialog production(scene, &logger, &trackingUi, QSize(640, 400),
                               QStringLiteral("renderer.test.async"), false);
    EXPECT_EQ(production.PreviewInterval(), 5000);
}

TEST_F(RenderingDialogTest, ARendererThatFinishesInsideStartShowsTheResult)
{
    UseRenderer("renderer.test.sync");
    SetRenderSize(scene, QSize(40, 30));
    auto dialog = Quick();
    QString titleWhenIndicatorCame;
    // Installed before Pump because the whole rendering happens there. It notes the title at the
    // moment the indicator is created, which shows the order of the two steps.
    trackingUi.onIndicator = [&] { titleWhenIndicatorCame = dialog->windowTitle(); };
    Pump();

    EXPECT_EQ(dialog->windowTitle(), "Rendering done");
    EXPECT_TRUE(dialog->IsFinished());
    ASSERT_TRUE(Done(dialog.get()));
    // The fake fills its finished picture with this colour, so seeing it means that the result is
    // on display.
    EXPECT_EQ(ShownPixel(dialog.get()), kFill);
    EXPECT_EQ(dialog->Picture()->CurrentImage().size(), QSize(40, 30));
    // The indicator comes after the result and stays until the dialog goes.
    ASSERT_EQ(trackingUi.indicators.size(), 1u);
    EXPECT_EQ(titleWhenIndicatorCame, "Rendering done");
    EXPECT_EQ(*trackingUi.indicators[0], (QStringList{"value 0", "maximum 100"}));
    dialog.reset();
    // The last record is checked after the dialog is gone, so the recorded list must outlive the
    // indicator it describes.
    EXPECT_EQ(trackingUi.indicators[0]->last(), "deleted");
}

TEST_F(RenderingDialogTest, ThePreviewFollowsEveryEarlyReportThenAtMostOncePerInterval)
{
    ManualClock clock;
    UseRenderer("renderer.test.async");
    SetRenderSize(scene, QSize(8, 6));
    auto dialog = Quick();
    AsyncFakeRenderer* fake = Held(dialog.get());
    Pump();
    ASSERT_TRUE(dialog->HasPreview());
    ASSERT_EQ(trackingUi.indicators.size(), 1u);

    // Advance is the time in milliseconds since the previous report. The last early refresh is at
    // 0, so the report at 5000 is still held back and the one at 5001 refreshes. Counting restarts
    // there: the next two come 100 and 5000 ms later and are held back, and one more millisecond
    // refreshes again.
    struct Report
    {
        qint64 advance;
        int percent;
        bool refreshed;
    } reports[] = {
        // Below 5 % every report refreshes, however soon.
        {0, 1, true},
        {0, 2, true},
        {0, 3, true},
        {0, 4, true},
        // From 5 % on only once more than the interval has passed since the last refresh.
        {0, 5, false},
        {4999, 6, false},
        {1, 7, false},
        {1, 8, true},
        {100, 9, false},
        {4900, 10, false},
        {1, 11, true},
    };
    // Raised before each report, so each has its own colour and an old picture cannot pass for a
    // new one.
    quint32 colour = 0xFF000001u;
    for (const Report& r : reports) {
        SCOPED_TRACE(r.percent);
        clock.now += r.advance;
        const quint32 before = ShownPixel(dialog.get());
        Paint(fake, ++colour);
        // The dialog handles the signal before emit returns, so the picture can be checked on the
        // next line without running events.
        emit fake->progress(r.percent);
        EXPECT_EQ(ShownPixel(dialog.get()), r.refreshed ? colour : before);
    }
    QStringList expected{"value 0", "maximum 100"};
    // The indicator follows each percentage, including those for which the picture was not
    // refreshed.
    for (const Report& r : reports)
        expected << QStringLiteral("value %1").arg(r.percent);
    EXPECT_EQ(*trackingUi.indicators[0], expected);
}

TEST_F(RenderingDialogTest, AWizardDraftRefreshesOncePerSecond)
{
    ManualClock clock;
    RenderingDialog dialog(scene, &logger, &trackingUi, QSize(8, 6), QStringLiteral("renderer.test.async"),
                           true);
    dialog.show();
    AsyncFakeRenderer* fake = Held(&dialog);
    Pump();
    Paint(fake, 0xFF000010u);
    emit fake->progress(10);
    // At 10 percent the early rule no longer applies, and the clock has not moved since the start.
    EXPECT_NE(ShownPixel(&dialog), 0xFF000010u);
    // One millisecond beyond the draft interval of 1000, as the interval has to be exceeded and
    // not just reached.
    clock.now += 1001;
    emit fake->progress(11);
    EXPECT_EQ(ShownPixel(&dialog), 0xFF000010u);
}

TEST_F(RenderingDialogTest, EscapeWhileRenderingStopsAndTheDialogClosesOnCancelled)
{
    UseRenderer("renderer.test.async");
    auto dialog = Quick();
    AsyncFakeRenderer* fake = Held(dialog.get());
    Pump();
    ASSERT_TRUE(fake->IsRunning());
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    // Escape asks the renderer to stop once. The dialog goes away when the renderer reports that
    // it was cancelled, and that happens within this key press.
    EXPECT_EQ(fake->stopCount, 1);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    ASSERT_EQ(trackingUi.indicators.size(), 1u);
    // The first two entries are the starting value and maximum, so what remains is how the
    // indicator ended.
    EXPECT_EQ(trackingUi.indicators[0]->mid(2), (QStringList{"state 0", "deleted"}));
}

TEST_F(RenderingDialogTest, TheProgressPanelsCancelStopsTheRenderer)
{
    UseRenderer("renderer.test.async");
    auto dialog = Quick();
    AsyncFakeRenderer* fake = Held(dialog.get());
    Pump();
    auto* progress = qobject_cast<PanelProgress*>(dialog->BottomPanel());
    ASSERT_TRUE(progress);
    QPushButton* cancel = nullptr;
    // The button is looked up by its label within the progress panel, so a similar button
    // elsewhere in the dialog does not count.
    for (QPushButton* button : progress->findChildren<QPushButton*>())
        if (button->text() == "Cancel")
            cancel = button;
    ASSERT_TRUE(cancel);
    cancel->click();
    EXPECT_EQ(fake->stopCount, 1);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(RenderingDialogTest, EscapeAfterTheResultClosesAtOnce)
{
    UseRenderer("renderer.test.sync");
    SetRenderSize(scene, QSize(20, 10));
    auto dialog = Quick();
    Pump();
    auto* fake = qobject_cast<SyncFakeRenderer*>(dialog->Renderer());
    ASSERT_TRUE(Done(dialog.get()));
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    // The renderer has already finished, so closing must not send it a stop request.
    EXPECT_EQ(fake->stopCount, 0);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(RenderingDialogTest, ErrorAndCrashCodesAreLoggedAndTheDialogStaysUntilClosed)
{
    for (const eRenderExitCode code : {RENDER_EXIT_ERROR, RENDER_EXIT_CRASHED}) {
        SCOPED_TRACE(int(code));
        // The logger is shared by both rounds, and the comparison below expects exactly one error
        // in each.
        logger.Clear();
        UseRenderer("renderer.test.async");
        auto dialog = Quick();
        AsyncFakeRenderer* fake = Held(dialog.get());
        Pump();
        // Reports the failure although the fake itself is still running. The dialog has to go by
        // the signal, as the stop count of 0 at the end shows.
        emit fake->done(code);
        EXPECT_EQ(logger.Errors(), QStringList{"Render has exited unexpectedly or crashed"});
        EXPECT_TRUE(dialog->isVisible());
        // Without a result there is nothing for a PanelDone to offer, so the progress panel and
        // the title stay as they were.
        EXPECT_TRUE(qobject_cast<PanelProgress*>(dialog->BottomPanel()));
        EXPECT_EQ(dialog->windowTitle(), "Rendering...");
        // Closing now does not ask the renderer again.
        dialog->reject();
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(fake->stopCount, 0);
    }
}

TEST_F(RenderingDialogTest, ALaterDoneOfTheSameRenderingIsIgnored)
{
    UseRenderer("renderer.test.sync");
    SetRenderSize(scene, QSize(20, 10));
    auto dialog = Quick();
    Pump();
    ASSERT_TRUE(Done(dialog.get()));
    // A renderer may answer a late Stop with done(1); the result stays up.
    emit dialog->Renderer()->done(RENDER_EXIT_CANCELLED);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(Done(dialog.get()));
}

TEST_F(RenderingDialogTest, TheResultIsTakenAtTheScenesDpi)
{
    UseRenderer("renderer.test.dpi");
    SetRenderSize(scene, QSize(10, 10));
    // Values are held between 72 and 600: 50 is raised to 72, 300 passes unchanged and 1200 is cut
    // to 600. With neither a scene value nor a setting the result is 72.
    struct
    {
        QVariant dpi;
        int expected;
    } cases[] = {{50, 72}, {300, 300}, {1200, 600}, {QVariant(), 72}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        scene->SetMetadata(QStringLiteral("render.dpi"), c.dpi);
        // The recorder is a static member that survives its renderer, so it is cleared to keep the
        // previous case from satisfying this one.
        DpiRecordingRenderer::lastDpi = 0;
        auto dialog = Quick();
        Pump();
        EXPECT_EQ(DpiRecordingRenderer::lastDpi, c.expected);
    }
    // Without a scene value, the setting.
    scene->SetMetadata(QStringLiteral("render.dpi"), QVariant());
    settings->SetValue(QStringLiteral("Render/DPI"), 150);
    auto dialog = Quick();
    Pump();
    EXPECT_EQ(DpiRecordingRenderer::lastDpi, 150);
}

TEST_F(RenderingDialogTest, APictureThatCannotBeHadClosesTheDialogWithAMessage)
{
    UseRenderer("renderer.test.noresult");
    auto dialog = Quick();
    Pump();
    // The rendering succeeded but fetching its picture failed. The renderer's own text follows a
    // heading that says which step went wrong.
    EXPECT_EQ(trackingUi.messages, QStringList{"Failed to obtain the rendered image:\nOut of paper"});
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(Done(dialog.get()));
}

TEST_F(RenderingDialogTest, AStartThatFailsStopsShowsTheMessageAndCloses)
{
    UseRenderer("renderer.test.failingstart");
    auto dialog = Quick();
    // Fetched before Pump, while the start is still pending. The dialog is hidden afterwards but
    // not destroyed, so the pointer stays usable for the counts.
    auto* fake = qobject_cast<FailingStartRenderer*>(dialog->Renderer());
    Pump();
    EXPECT_EQ(fake->startCount, 1);
    // Stop is called even though the start failed, and only once, so closing the dialog adds no
    // second call.
    EXPECT_EQ(fake->stopCount, 1);
    EXPECT_EQ(trackingUi.messages, QStringList{"The graphics device was lost"});
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(RenderingDialogTest, WithoutAUsablePreviewThePlaceholderStaysUntilTheResult)
{
    // The first renderer has no preview to offer, and the second has one the dialog does not
    // accept. Both have to end in the same placeholder.
    for (const char* id : {"renderer.test.nopreview", "renderer.test.padded"}) {
        SCOPED_TRACE(id);
        UseRenderer(id);
        SetRenderSize(scene, QSize(8, 6));
        auto dialog = Quick();
        Pump();
        EXPECT_FALSE(dialog->HasPreview());
        // At 1 percent a usable preview would be refreshed at once, so this report would reveal an
        // attempt to show one.
        emit dialog->Renderer()->progress(1);
        emit dialog->Renderer()->progress(50);
        EXPECT_EQ(dialog->Picture()->Viewer(), nullptr);
        auto* placeholder = dialog->Picture()->findChild<Label*>(QStringLiteral("nopreview"));
        ASSERT_TRUE(placeholder);
        EXPECT_EQ(placeholder->text(), "Rendering, please wait");
        // The indicator is not moved either.
        ASSERT_EQ(trackingUi.indicators.size(), 1u);
        EXPECT_EQ(*trackingUi.indicators.back(), (QStringList{"value 0", "maximum 100"}));
        // Leaves the next renderer with an empty list, so the count of one holds in each round.
        trackingUi.indicators.clear();
    }
}

TEST_F(RenderingDialogTest, LogLinesAreTimeStampedAndEndWithTheElapsedTime)
{
    ManualClock clock;
    UseRenderer("renderer.test.async");
    SetRenderSize(scene, QSize(8, 6));
    auto dialog = Quick();
    AsyncFakeRenderer* fake = Held(dialog.get());
    // Taken before and after the rendering because the minute can change in between. A line may
    // carry either time.
    const QString before = QLocale::system().toString(QTime::currentTime(), QLocale::ShortFormat);
    Pump();
    emit fake->log(QStringLiteral("Generating scene tree"));
    clock.now += 3723004;
    Paint(fake, kFill);
    // A result needs the fake's picture: let it finish on its own.
    fake->stepMs = 1;
    // Starting the fake again with a step of 1 ms lets it complete by itself. The elapsed time
    // still comes from the manual clock, so the real waiting does not affect it.
    fake->Start(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->IsFinished(); }, 5000));
    const QString after = QLocale::system().toString(QTime::currentTime(), QLocale::ShortFormat);

    const QStringList lines = dialog->LogLines();
    ASSERT_EQ(lines.size(), 2);
    for (const QString& line : lines) {
        SCOPED_TRACE(line.toStdString());
        EXPECT_TRUE(line.startsWith(before + ": ") || line.startsWith(after + ": "));
    }
    EXPECT_TRUE(lines[0].endsWith(": Generating scene tree"));
    // 3723004 ms = 1 h 2 min 3.004 s.
    EXPECT_TRUE(lines[1].endsWith(": Elapsed time: 1:02:03.004"));
    // The first message names the engine and goes to the logger but not to the dialog's own lines,
    // hence the skip of one.
    EXPECT_EQ(logger.Infos().mid(1), (QStringList{"Generating scene tree", "Elapsed time: 1:02:03.004"}));
}

TEST_F(RenderingDialogTest, RenderingAgainAtProductionQualityKeepsTheLogAndReplacesThePanels)
{
    UseRenderer("renderer.test.sync");
    SetRenderSize(scene, QSize(16, 12));
    // The first rendering is a draft, so a repeat at production quality makes a difference and its
    // menu item is enabled.
    settings->SetValue(QStringLiteral("Render/Draft"), true);
    auto dialog = Quick();
    Pump();
    PanelDone* first = Done(dialog.get());
    ASSERT_TRUE(first);
    const QStringList firstLog = dialog->LogLines();
    const IRender* firstRenderer = dialog->Renderer();

    // Now a renderer that keeps running, so that Escape can stop it.
    UseRenderer("renderer.test.async");
    QAction* production = nullptr;
    for (QAction* action : first->MoreMenu()->actions())
        if (action->text() == "Render at Production Quality")
            production = action;
    ASSERT_TRUE(production);
    ASSERT_TRUE(production->isEnabled());
    production->trigger();
    // The new renderer exists as soon as the action has run but starts only with the next events,
    // so it can still be held.
    AsyncFakeRenderer* second = Held(dialog.get());
    ASSERT_TRUE(second);
    EXPECT_NE(dialog->Renderer(), firstRenderer);
    EXPECT_FALSE(second->draft);
    EXPECT_EQ(dialog->windowTitle(), "Rendering...");
    Pump();
    // Replaced panels that wait for deferred deletion would otherwise still be found as children,
    // and the counts below would be too high.
    FlushDeletes();
    // One picture area, one panel frame, the progress panel in it.
    EXPECT_EQ(dialog->findChildren<PreviewPanel*>().size(), 1);
    EXPECT_TRUE(dialog->findChildren<PanelDone*>().isEmpty());
    EXPECT_TRUE(qobject_cast<PanelProgress*>(dialog->BottomPanel()));
    // The new rendering may add lines, so only the beginning is compared with the earlier log.
    EXPECT_EQ(dialog->LogLines().mid(0, firstLog.size()), firstLog);
    ASSERT_TRUE(second->IsRunning());
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_EQ(second->stopCount, 1);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(RenderingDialogTest, ARendererThatCannotBeMadeForTheRepeatLeavesTheResultClosable)
{
    UseRenderer("renderer.test.sync");
    SetRenderSize(scene, QSize(16, 12));
    settings->SetValue(QStringLiteral("Render/Draft"), true);
    auto dialog = Quick();
    Pump();
    PanelDone* done = Done(dialog.get());
    ASSERT_TRUE(done);
    const int alive = FakeRendererBase::LiveCount();
    UseRenderer("renderer.test.throwing");
    // Emits the panel's signal directly, with false for production quality, because the menu plays
    // no part in this test.
    emit done->repeat(false);
    EXPECT_EQ(trackingUi.messages, QStringList{"External rendering error:\nThe 'width' property is missed"});
    EXPECT_EQ(dialog->Renderer(), nullptr);
    // One fewer than before: the old renderer has been deleted and the new one was not made. With
    // no renderer left, Escape has nothing to stop and closes the dialog directly.
    EXPECT_EQ(FakeRendererBase::LiveCount(), alive - 1);
    // The earlier result stays, and the dialog closes at once.
    EXPECT_EQ(Done(dialog.get()), done);
    EXPECT_EQ(ShownPixel(dialog.get()), kFill);
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(RenderingDialogTest, RenderLaterFromTheResultAcceptsThenPassesTheRequestOn)
{
    UseRenderer("renderer.test.sync");
    SetRenderSize(scene, QSize(16, 12));
    auto dialog = Quick();
    Pump();
    QList<bool> requests;
    // Neither Accepted (1) nor Rejected (0), so a handler that was not called cannot look like a
    // valid result.
    int resultWhenRequested = -1;
    QObject::connect(dialog.get(), &RenderingDialog::repeatLater, [&](bool draft) {
        requests << draft;
        // Read inside the handler, which shows that the dialog was accepted before the request
        // went out.
        resultWhenRequested = dialog->result();
    });
    emit Done(dialog.get())->repeatLater(false);
    EXPECT_EQ(requests, QList<bool>{false});
    EXPECT_EQ(resultWhenRequested, int(QDialog::Accepted));
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(RenderingDialogTest, ASecondaryPanelIsAStripAlongTheBottomOfThePicture)
{
    UseRenderer("renderer.test.sync");
    SetRenderSize(scene, QSize(800, 600));
    auto dialog = Quick();
    Pump();
    const QRect picture = dialog->Picture()->geometry();
    ASSERT_GT(picture.height(), 330);

    auto* strip = new QFrame;
    dialog->InstallPanel(strip);
    EXPECT_EQ(strip->parent(), dialog.get());
    // QRect::bottom() is the last row inside the rectangle, hence 329 and not 330. For a picture
    // at top 0 with height 600, bottom is 599 and the strip covers rows 270 to 599.
    EXPECT_EQ(strip->geometry(), QRect(picture.left(), picture.bottom() - 329, picture.width(), 330));
    EXPECT_EQ(strip->minimumSize(), strip->maximumSize());
    EXPECT_TRUE(strip->isVisible());
    EXPECT_EQ(dialog->SecondaryPanel(), strip);

    auto* another = new QFrame;
    try {
        // The refusal has to leave the first panel in place and the second one unused, since the
        // same object is installed successfully below.
        dialog->InstallPanel(another);
        FAIL() << "a second panel was installed";
    } catch (const LogicException& e) {
        EXPECT_EQ(e.GetMessage(), "Can't install secondary panel while another one is active");
    }
    // Deleting the panel is enough to free the place; the dialog needs no separate call.
    delete strip;
    dialog->InstallPanel(another);
    EXPECT_EQ(dialog->SecondaryPanel(), another);
}

TEST_F(RenderingDialogTest, TheWindowFitsThePictureAndTheScreenHeight)
{
    UseRenderer("renderer.test.async");
    SetRenderSize(scene, QSize(300, 2000));
    auto dialog = Quick();
    Held(dialog.get());
    Pump();
    const int available = dialog->screen()->availableGeometry().height();
    // The expected height below holds only when the screen offers less than 800 rows, so a larger
    // screen is reported here first.
    ASSERT_LT(available, 800);
    // A narrow tall picture: the width is raised to the 650 minimum, and the 800 high window
    // does not fit the screen, so it is cut to the available height less 40.
    EXPECT_EQ(dialog->size(), QSize(650, available - 40));
    // Equal limits mean that the user cannot resize the window.
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());

    SetRenderSize(scene, QSize(100, 100));
    auto small = Quick();
    Held(small.get());
    Pump();
    EXPECT_EQ(small->width(), 650);
    // A small picture must not shrink the window below 650 by 450. The height is given as a range
    // because it is not a fixed number here.
    EXPECT_GE(small->height(), 450);
    EXPECT_LE(small->height(), available);
}

TEST_F(RenderingDialogTest, TheDialogOwnsItsRenderer)
{
    UseRenderer("renderer.test.async");
    // Counted before the block, so renderers that are already alive do not affect the result.
    // Leaving the block destroys the dialog, and the count must then be back at this number.
    const int alive = FakeRendererBase::LiveCount();
    {
        auto dialog = Quick();
        EXPECT_EQ(FakeRendererBase::LiveCount(), alive + 1);
        EXPECT_TRUE(dialog->windowFlags() & Qt::MSWindowsFixedSizeDialogHint);
        EXPECT_FALSE(dialog->windowFlags() & Qt::WindowContextHelpButtonHint);
        EXPECT_EQ(dialog->findChild<QFrame*>(QStringLiteral("panel"))->parent(), dialog.get());
        EXPECT_NE(dialog->findChild<PreviewPanel*>(QStringLiteral("preview")), nullptr);
    }
    EXPECT_EQ(FakeRendererBase::LiveCount(), alive);
}

} // namespace
