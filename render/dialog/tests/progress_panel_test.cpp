// The progress panel: the status text, the elapsed and remaining time in its tool tip, and
// Cancel.
#include "panel_progress.h"
#include "render_clock.h"

#include <vortatest/fake_renderers.h>

#include <vortaui/Widgets.h>

#include <QProgressBar>
#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Joins a PanelProgress to a fake renderer and a clock that moves only when a test changes `now`,
// so both the elapsed time and the percentage are chosen by the test. Emitting the renderer's
// progress signal makes the panel update its label, bar and tool tip. The clock source has to be
// set before the stopwatch starts, so that both readings come from `now`.
struct ProgressRig
{
    ProgressRig()
    {
        RenderClock::SetSource([this] { return now; });
        started.Start();
    }
    // The source is shared by the whole program and its lambda holds this rig; left in place, it
    // would read `now` after the rig is gone.
    ~ProgressRig() { RenderClock::SetSource({}); }

    // A start other than zero shows that the elapsed time is a difference of two readings: 60500 -
    // 500 = 60000 ms.
    qint64 now = 500;
    Stopwatch started;
    AsyncFakeRenderer renderer;
    // Declared last, so it is destroyed first, while the renderer and the stopwatch it was given
    // still exist.
    PanelProgress panel{&renderer, &started};
};

TEST(ResultPanelProgress, TimesFollowTheReportedPercentage)
{
    struct
    {
        qint64 elapsed;
        int percent;
        const char* tip;
    } cases[] = {
        {60000, 50, "Elapsed time: 0:01:00\nRemaining time: 0:01:00"},
        {60000, 100, "Elapsed time: 0:01:00\nRemaining time: 0:00:00"},
        // 90 s for a quarter: three more quarters of 90 s.
        {90000, 25, "Elapsed time: 0:01:30\nRemaining time: 0:04:30"},
        // 1000 * 100 / 3 = 33333 ms in all, 32333 left: whole seconds shown.
        {1000, 3, "Elapsed time: 0:00:01\nRemaining time: 0:00:32"},
        {7205000, 50, "Elapsed time: 2:00:05\nRemaining time: 2:00:05"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percent);
        ProgressRig rig;
        rig.now += c.elapsed;
        emit rig.renderer.progress(c.percent);
        EXPECT_EQ(rig.panel.StatusLabel()->text(), QStringLiteral("Rendering... %1%").arg(c.percent));
        EXPECT_EQ(rig.panel.ProgressBar()->value(), c.percent);
        EXPECT_EQ(rig.panel.StatusLabel()->toolTip(), c.tip);
    }
}

TEST(ResultPanelProgress, ZeroPercentKeepsTheLastTimes)
{
    ProgressRig rig;
    EXPECT_EQ(rig.panel.StatusLabel()->text(), "");
    rig.now += 60000;
    emit rig.renderer.progress(50);
    const QString tip = rig.panel.StatusLabel()->toolTip();
    rig.now += 60000;
    // Zero percent gives no rate to work out a remaining time from, as that divides by the
    // percentage. The tool tip therefore keeps the times from 50 percent although another minute
    // has passed; the label and the bar still follow.
    emit rig.renderer.progress(0);
    EXPECT_EQ(rig.panel.StatusLabel()->text(), "Rendering... 0%");
    EXPECT_EQ(rig.panel.ProgressBar()->value(), 0);
    EXPECT_EQ(rig.panel.StatusLabel()->toolTip(), tip);
}

TEST(ResultPanelProgress, CancelAsksTheRendererToStop)
{
    ProgressRig rig;
    QPushButton* cancel = nullptr;
    for (QPushButton* button : rig.panel.findChildren<QPushButton*>())
        if (button->text() == "Cancel")
            cancel = button;
    ASSERT_TRUE(cancel);
    cancel->click();
    EXPECT_EQ(rig.renderer.stopCount, 1);
    EXPECT_EQ(rig.panel.ProgressBar()->minimum(), 0);
    EXPECT_EQ(rig.panel.ProgressBar()->maximum(), 100);
    EXPECT_FALSE(rig.panel.ProgressBar()->isTextVisible());
}

TEST(ResultPanelProgress, CancelAfterTheRendererWentDoesNothing)
{
    Stopwatch started;
    auto renderer = std::make_unique<AsyncFakeRenderer>();
    PanelProgress panel(renderer.get(), &started);
    // The panel outlives its renderer here. A click must notice that the renderer is gone instead
    // of calling through the old pointer, and the test passes by getting past the loop.
    renderer.reset();
    for (QPushButton* button : panel.findChildren<QPushButton*>())
        button->click();
    SUCCEED();
}

} // namespace
