// Rendering queued tasks with the fake renderers on scenes saved and loaded by the host.
#include "jobs_fixture.h"

#include <hostcore/documents_manager.h>

#include <vorta/Scene.h>

#include <QImage>
#include <QTest>

namespace {

// The first fake serves where only the result matters. The second is still busy when RenderAll
// returns, which the tests for cancelling, progress and destruction need.
const char* const kSync = "renderer.test.sync";
const char* const kAsync = "renderer.test.async";

// The pieces of one task element. They are pasted into the job file as they are, so they have to
// be valid XML already.
struct TaskText
{
    QString name;
    QString output;
    QString extra; // further attributes
    QString body;  // camera and script elements
};

} // namespace

// Adds helpers that put a real job folder on disk, so that the runner goes through the same
// loading and saving as it would for a queued job.
class JobRunnerTest : public JobsTest
{
protected:
    // A job folder in the queue with a saved scene (marked by its "label" metadata) and a job
    // file; returns the job file.
    QString MakeJob(const QString& folderName, const QString& jobName, const QList<TaskText>& tasks,
                    const QString& label = QString())
    {
        const QString folder = InQueue(folderName);
        QDir().mkpath(folder);
        Document* document = host->NewDocument(false);
        IScene* scene = document->Scene();
        scene->SetMetadata("label", label.isEmpty() ? folderName : label);
        // The scene's own size, 40 by 30, differs from the 8 by 6 of the usual test task, so a
        // picture's size tells which of the two was used.
        scene->SetMetadata("render.width", 40);
        scene->SetMetadata("render.height", 30);
        // After the centre and a flag come distance 9, horizontal angle 15, vertical angle 25,
        // field of view 40 and aspect 1.5. The camera tests below expect these very numbers, so
        // change them together.
        scene->GetCamera()->SetAll({1.0f, 2.0f, 3.0f}, false, 9.0f, 15.0f, 25.0f, 40.0f, 1.5f, 0.0f, 1.0f);
        host->App().DocumentsList()->SaveDocument(document, QDir(folder).filePath("scene.cartana"));
        QString text =
            QString("<cartana-job name=\"%1\" version=\"1\" scene=\"scene.cartana\">\n").arg(jobName);
        for (const TaskText& task : tasks) {
            // Passing all four values in one arg call replaces them in a single pass, so a percent
            // sign with a digit inside a value is not taken for a placeholder.
            text += QString("    <task name=\"%1\" output=\"%2\" %3>%4</task>\n")
                        .arg(task.name, task.output, task.extra, task.body);
        }
        text += "</cartana-job>\n";
        const QString jobFile = QDir(folder).filePath("scene.cartanajob");
        WriteFile(jobFile, text.toUtf8());
        return jobFile;
    }

    // The output is always the task name plus .png, and tests look for the picture under that
    // name.
    static TaskText Sync(const QString& name, const QString& body = QString())
    {
        return {name, name + ".png", QString("renderer=\"%1\" width=\"8\" height=\"6\"").arg(kSync), body};
    }

    // Runs the event loop until the runner has finished count tasks or gave up.
    static void WaitForDone(QSignalSpy& done, int count)
    {
        // Returns as soon as the count is reached, or fails after five seconds and lets the test
        // go on. It does not notice signals that come later, so a test that forbids extra tasks
        // has to check the count or wait a little more.
        EXPECT_TRUE(QTest::qWaitFor([&] { return done.count() >= count; }, 5000));
    }
};

TEST_F(JobRunnerTest, RunRendersOnlyTheTasksWithoutPicture)
{
    const QString jobFile = MakeJob("20240101000000000-three", "three", {Sync("a"), Sync("b"), Sync("c")});
    // The text is no picture, yet it marks the task as done, since the runner goes by the file's
    // existence.
    WriteFile(InQueue("20240101000000000-three/b.png"), "already there");
    JobRunner runner(jobFile, queueDir.path());
    runner.LoadJobs();
    QSignalSpy log(&runner, &JobRunner::logMessage);
    QSignalSpy done(&runner, &JobRunner::curTaskDone);
    runner.RenderAll();
    WaitForDone(done, 2);
    ASSERT_EQ(done.count(), 2) << Lines(log).join("\n").toStdString();
    // curTaskDone carries job name, task name and folder name in that order. curTaskCancel puts
    // the folder first, and curTaskProgress sends job, task, folder and percentage.
    EXPECT_EQ(done[0].at(1).toString(), "a");
    EXPECT_EQ(done[1].at(1).toString(), "c");
    EXPECT_EQ(done[0].at(0).toString(), "three");
    EXPECT_EQ(done[0].at(2).toString(), "20240101000000000-three");
    EXPECT_TRUE(Lines(log).contains("Start rendering 'a'"));
    EXPECT_FALSE(Lines(log).contains("Start rendering 'b'"));
    const QImage picture(InQueue("20240101000000000-three/c.png"));
    // The size is the task's 8 by 6, not the scene's 40 by 30.
    EXPECT_EQ(picture.size(), QSize(8, 6));
    // The untouched picture of b is still the one that was there.
    QFile b(InQueue("20240101000000000-three/b.png"));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    EXPECT_EQ(b.readAll(), QByteArray("already there"));
}

TEST_F(JobRunnerTest, FinishedTaskLogsItsTimeAndPicture)
{
    const QString jobFile = MakeJob("20240101000000000-one", "one", {Sync("a")});
    JobRunner runner(jobFile, queueDir.path());
    runner.LoadJobs();
    QSignalSpy log(&runner, &JobRunner::logMessage);
    QSignalSpy done(&runner, &JobRunner::curTaskDone);
    runner.RenderAll();
    WaitForDone(done, 1);
    const QStringList lines = Lines(log);
    const QString output = QDir::cleanPath(QDir(InQueue("20240101000000000-one")).absoluteFilePath("a.png"));
    // The expected time holds only while the fake render takes less than a second.
    EXPECT_TRUE(lines.contains("Task \"a\" is finished, elapsed time - 00:00:00"))
        << lines.join("\n").toStdString();
    EXPECT_TRUE(lines.contains(QString("Image saved to \"%1\"").arg(output)));
    EXPECT_TRUE(runner.IsTaskDone("20240101000000000-one", "one", "a"));
}

TEST_F(JobRunnerTest, TaskOfTheSameJobWithoutScriptRendersOnTheLoadedSceneWithItsCameraBack)
{
    const QString jobFile = MakeJob("20240101000000000-two", "two",
                                    {Sync("a", "<camera fov=\"20\" rotation-h=\"90\"/>"), Sync("b")});
    JobRunner runner(jobFile, queueDir.path());
    runner.LoadJobs();
    QList<float> fovs;
    QList<float> angles;
    QList<QVariant> marks;
    // The lambda runs inside the emit, so it sees the scene exactly as the task is about to render
    // it: loaded, and with the task's camera values already applied.
    QObject::connect(&runner, &JobRunner::logMessage, [&](const QString& line) {
        if (!line.startsWith("Start rendering"))
            return;
        IScene* scene = runner.LoadedScene();
        // A failed ASSERT leaves only the lambda, not the test; the size check after the run then
        // catches the missing entry.
        ASSERT_TRUE(scene);
        fovs << scene->GetCamera()->GetFov();
        angles << scene->GetCamera()->GetHAngle();
        marks << scene->GetMetadata("touched");
        // Only the same scene object still carries this at the next task.
        scene->SetMetadata("touched", true);
    });
    QSignalSpy done(&runner, &JobRunner::curTaskDone);
    runner.RenderAll();
    WaitForDone(done, 2);
    ASSERT_EQ(fovs.size(), 2);
    EXPECT_FLOAT_EQ(fovs[0], 20.0f);
    EXPECT_FLOAT_EQ(angles[0], 90.0f);
    // The scene's own camera is back for the task without camera values.
    EXPECT_FLOAT_EQ(fovs[1], 40.0f);
    EXPECT_FLOAT_EQ(angles[1], 15.0f);
    // The mark is set in memory and not saved to the scene file. It is absent at the first task
    // and present at the second, which proves that the scene was kept and not loaded again.
    EXPECT_FALSE(marks[0].isValid());
    EXPECT_TRUE(marks[1].toBool());
}

TEST_F(JobRunnerTest, PassedOverTaskNeverLetsTheNextJobRenderOnTheWrongScene)
{
    // a2 is done: after a1 the queue skips it and reaches job B, which must load its own scene.
    const QString first = MakeJob("20240101000000000-a", "same", {Sync("a1"), Sync("a2")}, "scene A");
    const QString second = MakeJob("20240101000000001-b", "other", {Sync("b1")}, "scene B");
    // With this picture in place the run goes a1, then b1. A runner that reloads only when it
    // passes from one rendered task to its direct neighbour would render b1 on scene A.
    WriteFile(InQueue("20240101000000000-a/a2.png"), "x");
    JobRunner runner(QStringList{first, second}, queueDir.path());
    runner.LoadJobs();
    QStringList labels;
    QObject::connect(&runner, &JobRunner::logMessage, [&](const QString& line) {
        // The label was saved into each scene file by MakeJob, so it tells which file the loaded
        // scene came from.
        if (line.startsWith("Start rendering"))
            labels << line + " on " + runner.LoadedScene()->GetMetadata("label").toString();
    });
    QSignalSpy done(&runner, &JobRunner::curTaskDone);
    runner.RenderAll();
    WaitForDone(done, 2);
    EXPECT_EQ(labels, (QStringList{"Start rendering 'a1' on scene A", "Start rendering 'b1' on scene B"}));
}

TEST_F(JobRunnerTest, SameJobNameInTwoFoldersKeepsItsOwnScenes)
{
    // Both jobs share job name, task name and output name, so only the folder tells them apart. A
    // scene cache keyed by the job name would give "first" twice.
    const QString first = MakeJob("20240101000000000-x", "twin", {Sync("t")}, "first");
    const QString second = MakeJob("20240101000000001-x", "twin", {Sync("t")}, "second");
    JobRunner runner(QStringList{first, second}, queueDir.path());
    runner.LoadJobs();
    // GetJob looks up by folder name, which is unique within the queue where the job name is not.
    EXPECT_EQ(runner.GetJob("20240101000000000-x").first,
              qMakePair(QString("twin"), QString("20240101000000000-x")));
    EXPECT_EQ(runner.GetJob("20240101000000001-x").first,
              qMakePair(QString("twin"), QString("20240101000000001-x")));
    QStringList labels;
    QObject::connect(&runner, &JobRunner::logMessage, [&](const QString& line) {
        if (line.startsWith("Start rendering"))
            labels << runner.LoadedScene()->GetMetadata("label").toString();
    });
    QSignalSpy done(&runner, &JobRunner::curTaskDone);
    runner.RenderAll();
    WaitForDone(done, 2);
    EXPECT_EQ(labels, (QStringList{"first", "second"}));
}

struct RendererCase
{
    const char* what;
    QString rendererAttribute;
    bool rendered;
    // The whole log line expected when the task is refused; empty for the rows that render.
    QString failure;
};

// Derives from JobRunnerTest so that the table rows can use its job helpers.
class RendererIdTest : public JobRunnerTest, public ::testing::WithParamInterface<RendererCase>
{
};

TEST_P(RendererIdTest, IdIsMatchedIgnoringCaseAndAnUnknownOneCancelsTheTask)
{
    const RendererCase& c = GetParam();
    SCOPED_TRACE(c.what);
    TaskText task{"t", "t.png", QString("renderer=\"%1\" width=\"8\" height=\"6\"").arg(c.rendererAttribute),
                  ""};
    // A second task always follows, so a refused one lets the run go on.
    const QString jobFile = MakeJob("20240101000000000-r", "r", {task, Sync("next")});
    JobRunner runner(jobFile, queueDir.path());
    runner.LoadJobs();
    QSignalSpy log(&runner, &JobRunner::logMessage);
    QSignalSpy done(&runner, &JobRunner::curTaskDone);
    QSignalSpy cancelled(&runner, &JobRunner::curTaskCancel);
    runner.RenderAll();
    // A refused task reports through curTaskCancel and not curTaskDone, so only the second task is
    // waited for then.
    WaitForDone(done, c.rendered ? 2 : 1);
    EXPECT_EQ(QFileInfo::exists(InQueue("20240101000000000-r/t.png")), c.rendered);
    EXPECT_TRUE(QFileInfo::exists(InQueue("20240101000000000-r/next.png")));
    if (!c.rendered) {
        ASSERT_EQ(cancelled.count(), 1);
        // Here the order is folder, job, task, unlike curTaskDone.
        EXPECT_EQ(cancelled[0], (QList<QVariant>{"20240101000000000-r", "r", "t"}));
        EXPECT_TRUE(Lines(log).contains(c.failure)) << Lines(log).join("\n").toStdString();
    }
}

// An unknown id and a known one without a registered renderer fail with different messages. The
// last row shows that an empty attribute is replaced by the ray tracer's id before the lookup.
INSTANTIATE_TEST_SUITE_P(
    Table, RendererIdTest,
    ::testing::Values(RendererCase{"registered", kSync, true, ""},
                      RendererCase{"other case", "Renderer.Test.SYNC", true, ""},
                      RendererCase{"unknown", "renderer.none", false,
                                   "Failed to create renderer: Unknown id render renderer.none"},
                      RendererCase{
                          "empty means the ray tracer, not registered here", "", false,
                          "Failed to create renderer: Unknown renderer id: renderer.builtin.raytracer"}));

TEST_F(JobRunnerTest, MissingSceneCancelsTheTask)
{
    const QString jobFile = MakeJob("20240101000000000-m", "m", {Sync("t")});
    JobRunner runner(jobFile, queueDir.path());
    runner.LoadJobs();
    // The scene is removed after LoadJobs, so loading had nothing to warn about and the runner has
    // to check again when the task's turn comes.
    QFile::remove(InQueue("20240101000000000-m/scene.cartana"));
    QSignalSpy log(&runner, &JobRunner::logMessage);
    QSignalSpy cancelled(&runner, &JobRunner::curTaskCancel);
    runner.RenderAll();
    // There is no waiting before this check: the cancel signal must have been sent by the time
    // RenderAll returns.
    ASSERT_EQ(cancelled.count(), 1);
    const QString scene =
        QDir::cleanPath(QDir(InQueue("20240101000000000-m")).absoluteFilePath("scene.cartana"));
    EXPECT_EQ(Lines(log),
              QStringList{QString("Error: can't render 't': scene '%1' does not exist").arg(scene)});
}

TEST_F(JobRunnerTest, DamagedSceneCancelsTheTaskAndTheRunGoesOn)
{
    const QString first = MakeJob("20240101000000000-d", "damaged", {Sync("t")});
    const QString second = MakeJob("20240101000000001-ok", "ok", {Sync("u")});
    // The file exists, so the check for a missing scene passes and the failure comes from loading
    // it. That error must end this task only and not leave RenderAll.
    WriteFile(InQueue("20240101000000000-d/scene.cartana"), "<not a project");
    JobRunner runner(QStringList{first, second}, queueDir.path());
    runner.LoadJobs();
    QSignalSpy cancelled(&runner, &JobRunner::curTaskCancel);
    QSignalSpy done(&runner, &JobRunner::curTaskDone);
    EXPECT_NO_THROW(runner.RenderAll());
    WaitForDone(done, 1);
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_TRUE(QFileInfo::exists(InQueue("20240101000000001-ok/u.png")));
}

TEST_F(JobRunnerTest, UnwritableOutputGoesToThePrivateFallbackFolder)
{
    // The output lies inside the job folder, so the job loads normally. Only saving fails, because
    // "blocked" is a file and can't hold t.png.
    const QString jobFile =
        MakeJob("20240101000000000-f", "f",
                {{"t", "blocked/t.png", QString("renderer=\"%1\" width=\"8\" height=\"6\"").arg(kSync), ""},
                 Sync("next")});
    // A regular file where the output's folder should be.
    WriteFile(InQueue("20240101000000000-f/blocked"), "x");
    JobRunner runner(jobFile, queueDir.path());
    runner.LoadJobs();
    QSignalSpy log(&runner, &JobRunner::logMessage);
    QSignalSpy done(&runner, &JobRunner::curTaskDone);
    runner.RenderAll();
    WaitForDone(done, 2);
    // A picture saved elsewhere still counts as done and not as cancelled, and the next task
    // follows.
    ASSERT_EQ(done.count(), 2) << Lines(log).join("\n").toStdString();
    // Asked after the run, the task's output is the fallback path: the runner has moved the task's
    // record there, which is why IsTaskDone below finds the picture.
    const QString fallback = runner.GetTaskOutput("20240101000000000-f", "f", "t");
    EXPECT_TRUE(fallback.contains("unsaved-renderings")) << fallback.toStdString();
    EXPECT_FALSE(fallback.startsWith(QDir::tempPath()));
    EXPECT_EQ(QImage(fallback).size(), QSize(8, 6));
    EXPECT_TRUE(runner.IsTaskDone("20240101000000000-f", "f", "t"));
    const QStringList lines = Lines(log);
    const QString original =
        QDir::cleanPath(QDir(InQueue("20240101000000000-f")).absoluteFilePath("blocked/t.png"));
    EXPECT_TRUE(lines.contains(QString("Warning: can't save file to \"%1\"").arg(original)))
        << lines.join("\n").toStdString();
    EXPECT_TRUE(lines.contains(QString("Image saved to \"%1\"").arg(fallback)));
    // One log line has to hold both the error and the new place. Its text before the first blank
    // line must be a single line, so line breaks inside the error message may not get through.
    bool exceptionLine = false;
    for (const QString& line : lines)
        exceptionLine |= line.startsWith("Exception: ") &&
                         line.endsWith(QString("\n\nFile saved in: \n\"%1\"\n").arg(fallback)) &&
                         !line.left(line.indexOf("\n\n")).contains('\n');
    EXPECT_TRUE(exceptionLine);
    // The fallback lies outside the temporary queue folder, so it would stay behind if the test
    // did not delete it.
    QFile::remove(fallback);
}

TEST_F(JobRunnerTest, CancelStopsTheRendererAndStartsNothingMore)
{
    // The slow task keeps the runner busy for Cancel to interrupt. The task after it would start
    // if cancelling were treated like finishing.
    TaskText slow{"slow", "slow.png", QString("renderer=\"%1\" width=\"8\" height=\"6\"").arg(kAsync), ""};
    const QString jobFile = MakeJob("20240101000000000-c", "c", {slow, Sync("after")});
    JobRunner runner(jobFile, queueDir.path());
    runner.LoadJobs();
    QSignalSpy done(&runner, &JobRunner::curTaskDone);
    runner.RenderAll();
    EXPECT_TRUE(runner.IsRendering());
    runner.Cancel();
    // Gives a renderer that was not really stopped, or a queue that moved on, time to show itself
    // before the checks for absent files.
    QTest::qWait(100);
    EXPECT_FALSE(runner.IsRendering());
    EXPECT_EQ(done.count(), 0);
    EXPECT_FALSE(QFileInfo::exists(InQueue("20240101000000000-c/slow.png")));
    EXPECT_FALSE(QFileInfo::exists(InQueue("20240101000000000-c/after.png")));
}

TEST_F(JobRunnerTest, ProgressIsReportedForTheRunningTask)
{
    TaskText slow{"slow", "slow.png", QString("renderer=\"%1\" width=\"8\" height=\"6\"").arg(kAsync), ""};
    const QString jobFile = MakeJob("20240101000000000-p", "p", {slow});
    JobRunner runner(jobFile, queueDir.path());
    runner.LoadJobs();
    QSignalSpy progress(&runner, &JobRunner::curTaskProgress);
    QSignalSpy done(&runner, &JobRunner::curTaskDone);
    runner.RenderAll();
    WaitForDone(done, 1);
    ASSERT_FALSE(progress.isEmpty());
    // The last report must reach 100 percent; how many reports come before it is left open.
    EXPECT_EQ(progress.last(), (QList<QVariant>{"p", "slow", "20240101000000000-p", 100}));
}

TEST_F(JobRunnerTest, SelectionRendersOnlyTheChosenTasks)
{
    const QString jobFile = MakeJob("20240101000000000-s", "s", {Sync("a"), Sync("b")});
    JobRunner runner(jobFile, queueDir.path());
    runner.LoadJobs();
    QSignalSpy done(&runner, &JobRunner::curTaskDone);
    TaskSelection selection;
    // A selection maps a job name to pairs of task name and folder name, so jobs with the same
    // name can still be told apart.
    selection["s"].insert({"b", "20240101000000000-s"});
    runner.RenderTasks(selection);
    WaitForDone(done, 1);
    // The done signal of b alone would not reveal that a was started too, so a little more time is
    // given for it.
    QTest::qWait(20);
    EXPECT_FALSE(QFileInfo::exists(InQueue("20240101000000000-s/a.png")));
    EXPECT_TRUE(QFileInfo::exists(InQueue("20240101000000000-s/b.png")));

    // A selection naming a job that is not loaded queues nothing.
    TaskSelection nothing;
    // The task and the folder are real; only the job name is wrong, and that alone must keep the
    // task out of the queue.
    nothing["ghost"].insert({"a", "20240101000000000-s"});
    runner.RenderTasks(nothing);
    EXPECT_FALSE(runner.IsRendering());
}

TEST_F(JobRunnerTest, DeleteRemovesOnlyAJobFolderOfTheQueue)
{
    const QString first = MakeJob("20240101000000000-del", "twin", {Sync("t")});
    const QString second = MakeJob("20240101000000001-keep", "twin", {Sync("t")});
    JobRunner runner(QStringList{first, second}, queueDir.path());
    runner.LoadJobs();
    // Both jobs are called "twin", so the folder name has to decide which one goes.
    runner.DeleteJob("twin", "20240101000000000-del");
    EXPECT_FALSE(QFileInfo::exists(InQueue("20240101000000000-del")));
    EXPECT_TRUE(QFileInfo::exists(InQueue("20240101000000001-keep/scene.cartanajob")));
    // The job must also leave the runner's own lists, not just the disk, or a later run would try
    // to render it.
    ASSERT_EQ(runner.GetJobs().size(), 1);
    EXPECT_EQ(runner.GetJobs()[0].first.second, "20240101000000001-keep");
    EXPECT_EQ(runner.GetJobFiles(), QStringList{second});

    // A job file outside the queue is never deleted.
    QTemporaryDir elsewhere;
    // The folder has a proper stamp in its name and holds a valid job that loads. What protects it
    // is only that it does not lie in the queue folder passed to the runner.
    const QString outside = QDir(elsewhere.path()).filePath("20240101000000000-out/scene.cartanajob");
    WriteFile(QDir(elsewhere.path()).filePath("20240101000000000-out/scene.cartana"), "");
    WriteFile(outside, "<cartana-job name=\"o\" version=\"1\" scene=\"scene.cartana\"/>");
    JobRunner single(outside, queueDir.path());
    single.LoadJobs();
    single.DeleteJob("o", "20240101000000000-out");
    EXPECT_TRUE(QFileInfo::exists(outside));
}

TEST_F(JobRunnerTest, DeleteOfAFolderWithASubFolderKeepsTheFolder)
{
    const QString jobFile = MakeJob("20240101000000000-sub", "sub", {Sync("t")});
    QDir().mkpath(InQueue("20240101000000000-sub/inner"));
    // Plain directory listings leave hidden files out, so deleting has to ask for them; one that
    // stayed would keep the folder from being removed.
    WriteFile(InQueue("20240101000000000-sub/.hidden"), "x");
    JobRunner runner(QStringList{jobFile}, queueDir.path());
    runner.LoadJobs();
    // The files go, the sub-folder stays, and so the job folder itself stays too: deleting does
    // not descend into folders.
    runner.DeleteJob("sub", "20240101000000000-sub");
    EXPECT_TRUE(QFileInfo(InQueue("20240101000000000-sub/inner")).isDir());
    EXPECT_FALSE(QFileInfo::exists(InQueue("20240101000000000-sub/scene.cartanajob")));
    EXPECT_FALSE(QFileInfo::exists(InQueue("20240101000000000-sub/.hidden")));
}

TEST_F(JobRunnerTest, RunnerGoneMidRenderingTakesItsRendererAlong)
{
    TaskText slow{"slow", "slow.png", QString("renderer=\"%1\" width=\"8\" height=\"6\"").arg(kAsync), ""};
    const QString jobFile = MakeJob("20240101000000000-g", "g", {slow});
    // Counted before the runner exists, so that fakes alive for other reasons don't disturb the
    // comparison.
    const int before = FakeRendererBase::LiveCount();
    {
        JobRunner runner(jobFile, queueDir.path());
        runner.LoadJobs();
        runner.RenderAll();
        ASSERT_TRUE(runner.IsRendering());
        EXPECT_EQ(FakeRendererBase::LiveCount(), before + 1);
    }
    // Objects given to deleteLater go only when their deferred deletes are handled, so these are
    // run before counting.
    FlushDeletes();
    EXPECT_EQ(FakeRendererBase::LiveCount(), before);
    // Lets a leftover timer or callback of the renderer fire, which would write the picture or
    // touch the destroyed runner.
    QTest::qWait(50);
    EXPECT_FALSE(QFileInfo::exists(InQueue("20240101000000000-g/slow.png")));
}

struct DpiCase
{
    QVariant sceneDpi; // invalid: no "render.dpi"
    // Invalid means that the setting is not written at all.
    QVariant settingDpi;
    // The resolution expected in the picture, in dots per inch.
    int saved;
};

class PictureDpiTest : public JobRunnerTest, public ::testing::WithParamInterface<DpiCase>
{
};

TEST_P(PictureDpiTest, PictureCarriesTheClampedResolution)
{
    const DpiCase& c = GetParam();
    SCOPED_TRACE(c.sceneDpi.toString().toStdString() + " / " + c.settingDpi.toString().toStdString());
    if (c.settingDpi.isValid())
        host->Context()->Settings()->SetValue("Render/DPI", c.settingDpi);
    const QString folder = InQueue("20240101000000000-dpi");
    QDir().mkpath(folder);
    // The folder is built by hand instead of with MakeJob, because the scene's resolution has to
    // be set before the scene is saved.
    Document* document = host->NewDocument(false);
    if (c.sceneDpi.isValid())
        document->Scene()->SetMetadata("render.dpi", c.sceneDpi);
    host->App().DocumentsList()->SaveDocument(document, QDir(folder).filePath("scene.cartana"));
    WriteFile(
        QDir(folder).filePath("scene.cartanajob"),
        "<cartana-job name=\"dpi\" version=\"1\" scene=\"scene.cartana\">\n"
        "    <task name=\"t\" renderer=\"renderer.test.sync\" width=\"8\" height=\"6\" output=\"t.png\"/>\n"
        "</cartana-job>\n");
    JobRunner runner(QDir(folder).filePath("scene.cartanajob"), queueDir.path());
    runner.LoadJobs();
    QSignalSpy done(&runner, &JobRunner::curTaskDone);
    runner.RenderAll();
    WaitForDone(done, 1);
    const QImage picture(QDir(folder).filePath("t.png"));
    ASSERT_FALSE(picture.isNull());
    // The file keeps whole dots per metre, and an inch is 0.0254 m. So 300 dpi is stored as 11811
    // and reads back as about 299.9994, which is why the check allows half a dot.
    EXPECT_NEAR(picture.dotsPerMeterX() * 0.0254, c.saved, 0.5);
}

// The scene's value comes first, then the setting, then 72: 96 in the scene wins over 150 in the
// setting, and 150 is used when the scene has none. Zero gives 72, and values above 600, such as
// 601 and 1200, are cut to 600.
INSTANTIATE_TEST_SUITE_P(Table, PictureDpiTest,
                         ::testing::Values(DpiCase{QVariant(), QVariant(), 72}, DpiCase{0, QVariant(), 72},
                                           DpiCase{300, QVariant(), 300}, DpiCase{1200, QVariant(), 600},
                                           DpiCase{601, QVariant(), 600}, DpiCase{QVariant(), 150, 150},
                                           DpiCase{96, 150, 96}));

struct CameraCase
{
    const char* what;
    const char* camera; // attributes of the task's camera element, or null for none
    // The camera expected at render time. A value the task does not name repeats that of the saved
    // scene.
    float h, v, cx, cy, cz, distance, aspect, fov;
};

class TaskCameraTest : public JobRunnerTest, public ::testing::WithParamInterface<CameraCase>
{
};

TEST_P(TaskCameraTest, TaskValuesReplaceOnlyWhatTheyName)
{
    const CameraCase& c = GetParam();
    SCOPED_TRACE(c.what);
    // A null entry leaves the camera element out altogether, which differs from writing one
    // without attributes.
    const QString body = c.camera ? QString("<camera %1/>").arg(c.camera) : QString();
    const QString jobFile = MakeJob("20240101000000000-cam", "cam", {Sync("t", body)});
    JobRunner runner(jobFile, queueDir.path());
    runner.LoadJobs();
    QList<QList<float>> seen;
    QObject::connect(&runner, &JobRunner::logMessage, [&](const QString& line) {
        if (!line.startsWith("Start rendering"))
            return;
        const IFreeCamera* camera = runner.LoadedScene()->GetCamera();
        // The order here has to match that of the expected list below, as the two are compared by
        // index.
        seen << QList<float>{camera->GetHAngle(),   camera->GetVAngle(),   camera->GetCenter().x,
                             camera->GetCenter().y, camera->GetCenter().z, camera->GetDistance(),
                             camera->GetAspect(),   camera->GetFov()};
    });
    QSignalSpy done(&runner, &JobRunner::curTaskDone);
    runner.RenderAll();
    WaitForDone(done, 1);
    // Stops the test if the task never started, since the loop below reads seen[0].
    ASSERT_EQ(seen.size(), 1);
    const QList<float> expected{c.h, c.v, c.cx, c.cy, c.cz, c.distance, c.aspect, c.fov};
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(seen[0][i], expected[i], 1e-4) << "value " << i;
}

// The saved scene's camera: angles 15 and 25, centre (1, 2, 3), distance 9, aspect 1.5, fov 40.
INSTANTIATE_TEST_SUITE_P(
    Table, TaskCameraTest,
    ::testing::Values(CameraCase{"no camera", nullptr, 15, 25, 1, 2, 3, 9, 1.5f, 40},
                      CameraCase{"field of view only", "fov=\"20\"", 15, 25, 1, 2, 3, 9, 1.5f, 20},
                      CameraCase{"one centre coordinate", "center-y=\"-4\"", 15, 25, 1, -4, 3, 9, 1.5f, 40},
                      CameraCase{"all eight",
                                 "rotation-h=\"30\" rotation-v=\"10\" center-x=\"0\" center-y=\"0\" "
                                 "center-z=\"0.5\" distance=\"6\" aspect=\"2\" fov=\"30\"",
                                 30, 10, 0, 0, 0.5f, 6, 2, 30},
                      CameraCase{"depth of field values are not applied", "focal-distance=\"3\" fov=\"35\"",
                                 15, 25, 1, 2, 3, 9, 1.5f, 35}));
