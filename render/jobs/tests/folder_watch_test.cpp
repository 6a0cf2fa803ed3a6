// A queue runner follows the queued-jobs folder: new job folders are loaded and announced, and
// vanished ones are forgotten, their queued or rendering tasks dropped.
#include "jobs_fixture.h"

#include <QTest>

namespace {

// Builds the text of a job file in which each task is 8 by 6 pixels and writes to its own name:
// "a" gives "a.png". Names go in unescaped, so they must not hold XML special characters. An empty
// task list gives a job without tasks, which some tests use as a first draft.
QByteArray JobText(const QString& name, const QStringList& tasks, const char* renderer = "renderer.test.sync")
{
    QString text = QString("<cartana-job name=\"%1\" version=\"1\" scene=\"scene.cartana\">\n").arg(name);
    for (const QString& task : tasks)
        text +=
            QString("    <task name=\"%1\" renderer=\"%2\" width=\"8\" height=\"6\" output=\"%1.png\"/>\n")
                .arg(task, renderer);
    return (text + "</cartana-job>\n").toUtf8();
}

} // namespace

class FolderWatchTest : public JobsTest
{
protected:
    // A job folder with an empty scene file and its job file.
    QString MakeJob(const QString& folder, const QString& name, const QStringList& tasks,
                    const QString& jobFileName = "scene.cartanajob")
    {
        // The scene is saved before the job file, so a runner that finds the job file also finds
        // the scene beside it.
        SaveScene(InQueue(folder + "/scene.cartana"));
        const QString jobFile = InQueue(folder + "/" + jobFileName);
        WriteFile(jobFile, JobText(name, tasks));
        return jobFile;
    }
};

TEST_F(FolderWatchTest, NewJobFolderIsLoadedAndAnnounced)
{
    JobRunner runner(QStringList{}, queueDir.path());
    runner.LoadJobs();
    QSignalSpy added(&runner, &JobRunner::jobAdded);
    QSignalSpy log(&runner, &JobRunner::logMessage);
    // The job file's name is in mixed case on purpose: the runner must recognise the extension
    // whatever its case.
    MakeJob("20240101000000000-new", "fresh", {"a", "b"}, "Scene.CARTANAJOB");
    // The wait runs the event loop, without which the notice of the changed folder could not be
    // delivered.
    ASSERT_TRUE(added.wait(3000));
    const JobEntry entry = added[0].at(0).value<JobEntry>();
    EXPECT_EQ(entry.first, qMakePair(QString("fresh"), QString("20240101000000000-new")));
    EXPECT_EQ(entry.second, (QVector<QString>{"a", "b"}));
    EXPECT_TRUE(Lines(log).contains("Added task \"fresh\""));
    EXPECT_EQ(runner.GetJobs().size(), 1);
    // Finding a new job only lists it; rendering does not start by itself.
    EXPECT_FALSE(runner.IsRendering());
}

TEST_F(FolderWatchTest, TwoNewFoldersAreEachExamined)
{
    // LoadJobs is not called here, so the runner must watch the folder from its construction on.
    JobRunner runner(QStringList{}, queueDir.path());
    QSignalSpy added(&runner, &JobRunner::jobAdded);
    MakeJob("20240101000000000-one", "one", {"a"});
    MakeJob("20240101000000001-two", "two", {"a"});
    // Two folders made back to back may be noticed together, so the test waits for both signals
    // rather than for one change.
    EXPECT_TRUE(QTest::qWaitFor([&] { return added.count() >= 2; }, 3000));
    QStringList names;
    for (const QList<QVariant>& arguments : added)
        names << arguments.at(0).value<JobEntry>().first.first;
    // The order of the announcements is left open, hence the sort.
    names.sort();
    EXPECT_EQ(names, (QStringList{"one", "two"}));
}

TEST_F(FolderWatchTest, FolderWithoutJobFileIsPassedOverQuietly)
{
    JobRunner runner(QStringList{}, queueDir.path());
    QSignalSpy added(&runner, &JobRunner::jobAdded);
    QSignalSpy log(&runner, &JobRunner::logMessage);
    WriteFile(InQueue("20240101000000000-empty/scene.cartana"), "");
    // The signal must not come, so a passing run waits the full 600 ms. The silent log matters as
    // well: a folder may be seen before its job file is written.
    EXPECT_FALSE(added.wait(600));
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(FolderWatchTest, RemovedJobIsForgottenAndOnlyItsQueuedTasksLeave)
{
    // Both jobs are called "twin", so the runner can tell which one vanished only by its folder.
    const QString gone = MakeJob("20240101000000000-gone", "twin", {"a", "b"});
    const QString kept = MakeJob("20240101000000001-kept", "twin", {"a"});
    JobRunner runner(QStringList{gone, kept}, queueDir.path());
    runner.LoadJobs();
    QSignalSpy removed(&runner, &JobRunner::jobRemoved);
    QSignalSpy log(&runner, &JobRunner::logMessage);
    ASSERT_TRUE(QDir(InQueue("20240101000000000-gone")).removeRecursively());
    ASSERT_TRUE(removed.wait(3000));
    // The signal carries the job's name in its first argument; the checks below show which of the
    // twins remained.
    EXPECT_EQ(removed[0].at(0).toString(), "twin");
    EXPECT_TRUE(Lines(log).contains("Removed task \"twin\"")) << Lines(log).join("\n").toStdString();
    ASSERT_EQ(runner.GetJobs().size(), 1);
    EXPECT_EQ(runner.GetJobs()[0].first.second, "20240101000000001-kept");
    EXPECT_EQ(runner.GetJobFiles(), QStringList{kept});
}

TEST_F(FolderWatchTest, RemovingTheRenderedJobCancelsItsRendering)
{
    const QString first = MakeJob("20240101000000000-busy", "busy", {});
    // MakeJob writes tasks for the synchronous renderer, so the job file is replaced with one for
    // the asynchronous renderer before the runner reads it. The rendering is then still under way
    // when the folder is removed.
    WriteFile(first, JobText("busy", {"slow", "later"}, "renderer.test.async"));
    const QString second = MakeJob("20240101000000001-next", "next", {"n"});
    JobRunner runner(QStringList{first, second}, queueDir.path());
    runner.LoadJobs();
    QSignalSpy log(&runner, &JobRunner::logMessage);
    QSignalSpy removed(&runner, &JobRunner::jobRemoved);
    runner.RenderAll();
    // Without a rendering in progress the removal would take another path, so the test stops here
    // if the task has already ended.
    ASSERT_TRUE(runner.IsRendering());
    ASSERT_TRUE(QDir(InQueue("20240101000000000-busy")).removeRecursively());
    ASSERT_TRUE(removed.wait(3000));
    EXPECT_FALSE(runner.IsRendering());
    // The removal counts as a cancel of the whole run, not just of the one task.
    EXPECT_TRUE(runner.IsCancelRequested());
    EXPECT_TRUE(Lines(log).contains("Removed task \"busy\" currently rendered, rendering cancelled"))
        << Lines(log).join("\n").toStdString();
    // The run rests, as after Cancel: the next job is not started.
    QTest::qWait(100);
    // Had the next job been started, its synchronous task could have written this picture during
    // the wait.
    EXPECT_FALSE(QFileInfo::exists(InQueue("20240101000000001-next/n.png")));
}

TEST_F(FolderWatchTest, RemovingAQueuedJobDropsItsTasksFromTheRun)
{
    const QString first = MakeJob("20240101000000000-run", "run", {});
    // The slow task keeps the run busy, so q1 and q2 are still queued when their folder is
    // removed.
    WriteFile(first, JobText("run", {"slow"}, "renderer.test.async"));
    const QString second = MakeJob("20240101000000001-queued", "queued", {"q1", "q2"});
    JobRunner runner(QStringList{first, second}, queueDir.path());
    runner.LoadJobs();
    QSignalSpy log(&runner, &JobRunner::logMessage);
    QSignalSpy removed(&runner, &JobRunner::jobRemoved);
    QSignalSpy done(&runner, &JobRunner::curTaskDone);
    runner.RenderAll();
    ASSERT_TRUE(QDir(InQueue("20240101000000001-queued")).removeRecursively());
    ASSERT_TRUE(removed.wait(3000));
    EXPECT_TRUE(Lines(log).contains("Removed task \"queued\" queued for rendering"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return done.count() >= 1; }, 3000));
    // Gives surplus tasks time to show up: if q1 and q2 had stayed in the queue, the count could
    // rise from 1 towards 3.
    QTest::qWait(50);
    EXPECT_EQ(done.count(), 1);
    // The running task belongs to another job, so it must finish and save its picture in spite of
    // the removal.
    EXPECT_TRUE(QFileInfo::exists(InQueue("20240101000000000-run/slow.png")));
}

TEST_F(FolderWatchTest, EmptiedQueueForgetsEveryJob)
{
    const QString a = MakeJob("20240101000000000-a", "a", {"t"});
    const QString b = MakeJob("20240101000000001-b", "b", {"t"});
    JobRunner runner(QStringList{a, b}, queueDir.path());
    runner.LoadJobs();
    QSignalSpy removed(&runner, &JobRunner::jobRemoved);
    ASSERT_TRUE(QDir(InQueue("20240101000000000-a")).removeRecursively());
    ASSERT_TRUE(QDir(InQueue("20240101000000001-b")).removeRecursively());
    // The two removals may be noticed in separate steps, so the test waits for two signals before
    // it looks at the lists.
    EXPECT_TRUE(QTest::qWaitFor([&] { return removed.count() >= 2; }, 3000));
    EXPECT_TRUE(runner.GetJobs().isEmpty());
    EXPECT_TRUE(runner.GetJobFiles().isEmpty());
}

TEST_F(FolderWatchTest, SingleFileRunnerDoesNotWatch)
{
    const QString a = MakeJob("20240101000000000-a", "a", {"t"});
    // This constructor takes one job file instead of a list, and such a runner must keep to that
    // job even though it is given the queue folder.
    JobRunner runner(a, queueDir.path());
    runner.LoadJobs();
    QSignalSpy added(&runner, &JobRunner::jobAdded);
    MakeJob("20240101000000001-b", "b", {"t"});
    // The full 500 ms pass when the new folder is rightly ignored.
    EXPECT_FALSE(added.wait(500));
    EXPECT_EQ(runner.GetJobs().size(), 1);
}

TEST_F(FolderWatchTest, EnqueuedJobAppearsWholeToAWatchingRunner)
{
    JobManager manager;
    JobRunner runner(QStringList{}, queueDir.path());
    QSignalSpy added(&runner, &JobRunner::jobAdded);
    QSignalSpy log(&runner, &JobRunner::logMessage);
    QSharedPointer<IJobBuilder> job = manager.CreateJobBuilder();
    job->SetName("watched");
    job->SetVersion("1");
    job->SetScene("scene.cartana");
    job->AddTask("t")->SetOutput("t.png");
    Document* document = host->NewDocument(false);
    // Enqueue produces the folder and its files while the runner is watching; a job read
    // half-written would lack its task or log a warning, which the checks below would catch.
    manager.Enqueue(document->Scene(), job.data());
    ASSERT_TRUE(added.wait(3000));
    // A second announcement of the same job could arrive late, so the test waits a little longer
    // before it counts.
    QTest::qWait(300);
    ASSERT_EQ(added.count(), 1);
    const JobEntry entry = added[0].at(0).value<JobEntry>();
    EXPECT_EQ(entry.first.first, "watched");
    EXPECT_EQ(entry.second, QVector<QString>{"t"});
    EXPECT_FALSE(Lines(log).join("\n").contains("Warning")) << Lines(log).join("\n").toStdString();
}

TEST_F(FolderWatchTest, NewFolderWithADamagedJobFileIsReportedButNotListed)
{
    JobRunner runner(QStringList{}, queueDir.path());
    QSignalSpy added(&runner, &JobRunner::jobAdded);
    QSignalSpy log(&runner, &JobRunner::logMessage);
    // The other job files here have version 1, so version 2 makes this one unacceptable although
    // its XML is well formed.
    WriteFile(InQueue("20240101000000000-bad/scene.cartanajob"), "<cartana-job name=\"bad\" version=\"2\"/>");
    // Waits for two messages, because the comparison below needs the complete log in its exact
    // order.
    EXPECT_TRUE(QTest::qWaitFor([&] { return log.count() >= 2; }, 3000));
    EXPECT_EQ(Lines(log),
              (QStringList{"Warning: Cartana job file has wrong version: 2", "Added task \"bad\""}));
    // The log names the job, but no signal is sent and the job list stays empty, so listeners
    // never receive a job they cannot use.
    EXPECT_EQ(added.count(), 0);
    EXPECT_TRUE(runner.GetJobs().isEmpty());
}
