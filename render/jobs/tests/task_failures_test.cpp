// Tasks that end badly: a renderer that refuses to start, ends with an error code or gives no
// picture. Each is logged, the run rests or goes on as it should, and nothing escapes the slots.
#include "jobs_fixture.h"

#include <vorta/Exceptions.h>
#include <vortatest/test_registration.h>

#include <QTest>

namespace {

// Runs a two-task job whose first task uses a renderer that fails on demand, and observes the
// runner through its signals and the files it leaves. The enum picks the failure, and the renderer
// reads it from static fields that each test sets before rendering. The second task uses a
// well-behaved renderer, so good.png appearing or not tells whether the run went on. Exceptions
// and missing pictures cancel the task and let the run continue, whereas an exit code other than
// success stops it.
enum eMisbehaviour
{
    START_THROWS,
    ENDS_WITH_CODE,
    GIVES_NO_PICTURE
};

// A renderer that fails the way the test asks.
class MisbehavingRenderer : public SyncFakeRenderer
{
    Q_OBJECT
public:
    static const char* staticClassName() { return "renderer.test.misbehaving"; }
    void Start(bool preview) override
    {
        if (behaviour == START_THROWS)
            throw Exception("the engine is busy");
        // Reports some progress and then the end, all from inside Start, so the runner gets done
        // before its own call to Start has returned.
        if (behaviour == ENDS_WITH_CODE) {
            emit progress(10);
            emit done(code);
            return;
        }
        SyncFakeRenderer::Start(preview);
    }
    IImage* GetResult(int dpi) override
    {
        // Rendering itself ends normally in this case; the failure only shows when the picture is
        // asked for.
        return behaviour == GIVES_NO_PICTURE ? nullptr : SyncFakeRenderer::GetResult(dpi);
    }

    // Static because the runner creates the renderer from its name and the test never holds the
    // instance. The values outlast a test, so each test has to set what it relies on.
    static eMisbehaviour behaviour;
    static eRenderExitCode code;
};

eMisbehaviour MisbehavingRenderer::behaviour = START_THROWS;
eRenderExitCode MisbehavingRenderer::code = RENDER_EXIT_ERROR;

} // namespace

class TaskFailuresTest : public JobsTest
{
protected:
    void SetUp() override
    {
        JobsTest::SetUp();
        // The class is made known under its name first, then offered as a renderer under that same
        // name, which the job file below uses.
        RegisterTestClass<MisbehavingRenderer>();
        host->Context()->Renderers()->RegisterRenderer(MisbehavingRenderer::staticClassName(), "Misbehaving",
                                                       RENDERER_KIND_RAYTRACER);
        SaveScene(InQueue("20240101000000000-f/scene.cartana"));
        jobFile = InQueue("20240101000000000-f/scene.cartanajob");
        // The order matters: "bad" comes first, so "good" is reached only if the run survives the
        // failure. Scene and outputs are given relative to the job's folder.
        WriteFile(jobFile, "<cartana-job name=\"f\" version=\"1\" scene=\"scene.cartana\">\n"
                           "    <task name=\"bad\" renderer=\"renderer.test.misbehaving\" width=\"8\" "
                           "height=\"6\" output=\"bad.png\"/>\n"
                           "    <task name=\"good\" renderer=\"renderer.test.sync\" width=\"8\" height=\"6\" "
                           "output=\"good.png\"/>\n"
                           "</cartana-job>\n");
    }

    QString jobFile;
};

TEST_F(TaskFailuresTest, RendererThatCannotStartIsDroppedAndTheRunGoesOn)
{
    MisbehavingRenderer::behaviour = START_THROWS;
    JobRunner runner(jobFile, queueDir.path());
    runner.LoadJobs();
    // The spies are attached before RenderAll, since a failure in Start may be signalled before
    // that call returns.
    QSignalSpy log(&runner, &JobRunner::logMessage);
    QSignalSpy cancelled(&runner, &JobRunner::curTaskCancel);
    QSignalSpy done(&runner, &JobRunner::curTaskDone);
    EXPECT_NO_THROW(runner.RenderAll());
    // The bad task is cancelled rather than done, so the first done signal belongs to the good
    // one. Waiting ends early once it arrives, or after three seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return done.count() >= 1; }, 3000));
    EXPECT_TRUE(Lines(log).contains("Failed to start rendering: the engine is busy"));
    ASSERT_EQ(cancelled.count(), 1);
    EXPECT_EQ(cancelled[0].at(2).toString(), "bad");
    EXPECT_TRUE(QFileInfo::exists(InQueue("20240101000000000-f/good.png")));
    FlushDeletes();
}

struct ExitCase
{
    eRenderExitCode code;
    const char* warning; // "" for none
};

class RenderExitTest : public TaskFailuresTest, public ::testing::WithParamInterface<ExitCase>
{
};

TEST_P(RenderExitTest, UnfinishedRenderLeavesTheTaskQueuedAndStartsNothing)
{
    MisbehavingRenderer::behaviour = ENDS_WITH_CODE;
    MisbehavingRenderer::code = GetParam().code;
    JobRunner runner(jobFile, queueDir.path());
    runner.LoadJobs();
    QSignalSpy log(&runner, &JobRunner::logMessage);
    QSignalSpy done(&runner, &JobRunner::curTaskDone);
    runner.RenderAll();
    // Lets the event loop turn for a while, so a next task started by a queued call would show up
    // in the checks below.
    QTest::qWait(50);
    EXPECT_FALSE(runner.IsRendering());
    EXPECT_EQ(done.count(), 0);
    EXPECT_FALSE(QFileInfo::exists(InQueue("20240101000000000-f/good.png")));
    const QString warning = GetParam().warning;
    // With no warning the filtered list joins to an empty string, which matches the cancelled row;
    // a second warning would add a "|" and fail.
    EXPECT_EQ(Lines(log).filter("Warning").join("|"), warning);
    FlushDeletes();
}

INSTANTIATE_TEST_SUITE_P(Table, RenderExitTest,
                         ::testing::Values(ExitCase{RENDER_EXIT_CANCELLED, ""},
                                           ExitCase{RENDER_EXIT_ERROR, "Warning: Rendering error"},
                                           ExitCase{RENDER_EXIT_CRASHED, "Warning: Rendering crashed"}));

TEST_F(TaskFailuresTest, RendererWithoutPictureCancelsTheTaskAndTheRunGoesOn)
{
    MisbehavingRenderer::behaviour = GIVES_NO_PICTURE;
    JobRunner runner(jobFile, queueDir.path());
    runner.LoadJobs();
    QSignalSpy log(&runner, &JobRunner::logMessage);
    QSignalSpy cancelled(&runner, &JobRunner::curTaskCancel);
    QSignalSpy done(&runner, &JobRunner::curTaskDone);
    EXPECT_NO_THROW(runner.RenderAll());
    EXPECT_TRUE(QTest::qWaitFor([&] { return done.count() >= 1; }, 3000));
    EXPECT_TRUE(Lines(log).contains("Warning: Can't save image: the renderer gave no picture"))
        << Lines(log).join("\n").toStdString();
    EXPECT_EQ(cancelled.count(), 1);
    // A task without a picture must not leave an output file behind either.
    EXPECT_FALSE(QFileInfo::exists(InQueue("20240101000000000-f/bad.png")));
    EXPECT_TRUE(QFileInfo::exists(InQueue("20240101000000000-f/good.png")));
    FlushDeletes();
}

#include "task_failures_test.moc"
