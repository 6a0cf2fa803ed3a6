// The job manager: the queued-jobs folder, job folder names, enqueueing through the host's
// scene saver, and the order of the queue's job files.
#include "jobs_fixture.h"

#include "job_description.h"

#include <hostcore/documents_manager.h>

#include <vorta/Exceptions.h>
#include <vorta/Scene.h>

class JobManagerTest : public JobsTest
{
protected:
    // Gives a complete job with one task. The manager creates the builder, and the scene name set
    // here is the file name under which Enqueue saves the scene in the job folder.
    QSharedPointer<IJobBuilder> RenderLaterJob(JobManager& manager, const QString& name)
    {
        QSharedPointer<IJobBuilder> job = manager.CreateJobBuilder();
        job->SetName(name);
        job->SetVersion("1");
        job->SetScene("scene.cartana");
        QSharedPointer<IJobTask> task = job->AddTask("800x600, draft");
        task->SetWidth(800);
        task->SetHeight(600);
        task->SetOutput("picture.png");
        return job;
    }

    // Lists folders only, sorted by name. Hidden ones are included, so a leftover hidden folder
    // would show up in the comparisons too.
    QStringList QueueEntries() const
    {
        return QDir(queueDir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }
};

TEST_F(JobManagerTest, AbsentAbsoluteFolderIsCreatedAndEndsWithASeparator)
{
    const QString configured = InQueue("deep/er/jobs");
    // The setting has to be in place before the manager is constructed, as that is when it settles
    // on its folder.
    host->Context()->Settings()->SetValue("QueuedJobsPath", configured);
    JobManager manager;
    EXPECT_EQ(manager.JobsPath(), QDir::toNativeSeparators(configured) + QDir::separator());
    EXPECT_TRUE(QFileInfo(configured).isDir());
    EXPECT_FALSE(host->LogContains("Job Manager is unable to use path"));
}

TEST_F(JobManagerTest, RelativeFolderFallsBackToTheDefaultWithAWarning)
{
    // A relative path is refused rather than resolved against the working directory, and nothing
    // but the log tells the user that the jobs go elsewhere.
    host->Context()->Settings()->SetValue("QueuedJobsPath", "queued");
    JobManager manager;
    const QString fallback = QDir::toNativeSeparators(
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/jobs/");
    EXPECT_EQ(manager.JobsPath(), fallback);
    EXPECT_TRUE(QFileInfo(fallback).isDir());
    EXPECT_TRUE(host->LogContains(
        QString("Job Manager is unable to use path 'queued', so has to switch to the default '%1'")
            .arg(fallback)));
}

TEST_F(JobManagerTest, EmptySettingUsesTheDefaultSilently)
{
    // An empty value counts as not configured, so the default applies without the warning a bad
    // path would get.
    host->Context()->Settings()->SetValue("QueuedJobsPath", "");
    JobManager manager;
    EXPECT_TRUE(manager.JobsPath().endsWith(QDir::toNativeSeparators("/jobs/")));
    EXPECT_FALSE(host->LogContains("Job Manager is unable to use path"));
}

TEST_F(JobManagerTest, EnqueueSavesTheSceneAndTheJobFileInANamedFolder)
{
    // The clock is set on the class, not on one manager. The time 14:05:09.042 on 3 March 2024
    // becomes the stamp 20240303140509042: year, month, day, hour, minute, second, then three
    // digits of milliseconds.
    JobManager::SetClock([] { return QDateTime(QDate(2024, 3, 3), QTime(14, 5, 9, 42)); });
    JobManager manager;
    Document* document = host->NewDocument(false);
    document->Scene()->SetMetadata("label", "queued scene");
    QSharedPointer<IJobBuilder> job = RenderLaterJob(manager, "Shelf: front/back");
    manager.Enqueue(document->Scene(), job.data());

    // The colon and the slash of "Shelf: front/back" each become an underscore, while the space
    // stays, which gives "Shelf_ front_back" after the stamp and a dash.
    const QString folder = InQueue("20240303140509042-Shelf_ front_back");
    EXPECT_EQ(QueueEntries(), QStringList{"20240303140509042-Shelf_ front_back"});
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath("scene.cartanajob")));
    // The saved scene is the host's project file: it opens again with its metadata.
    Document* reopened = host->App().DocumentsList()->OpenFile(QDir(folder).filePath("scene.cartana"), false);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->Scene()->GetMetadata("label").toString(), "queued scene");
    EXPECT_EQ(manager.ListJobFiles(), QStringList{QDir(folder).absoluteFilePath("scene.cartanajob")});
}

TEST_F(JobManagerTest, JobsOfOneMillisecondGetDifferentFolders)
{
    // The clock repeats each moment twice: the second job of a moment must wait for the next.
    int calls = 0;
    JobManager::SetClock([&calls] {
        // Integer division makes calls 0 and 1 return millisecond 0, calls 2 and 3 return
        // millisecond 1, and so on.
        const int moment = calls++ / 2;
        return QDateTime(QDate(2024, 1, 1), QTime(10, 0, 0, moment));
    });
    // A short pause between attempts keeps the test fast; the fake clock moves on by being called,
    // not by waiting.
    JobManager::SetCollisionPause(1);
    JobManager manager;
    Document* document = host->NewDocument(false);
    // Unnamed and named jobs are both tried in pairs, since a job without a name has nothing but
    // its stamp to tell its folder apart.
    struct
    {
        const char* name;
    } names[] = {{""}, {""}, {"turntable"}, {"turntable"}};
    for (const auto& n : names) {
        QSharedPointer<IJobBuilder> job = RenderLaterJob(manager, n.name);
        manager.Enqueue(document->Scene(), job.data());
    }
    const QStringList folders = QueueEntries();
    ASSERT_EQ(folders.size(), 4) << folders.join(", ").toStdString();
    EXPECT_EQ(QSet<QString>(folders.begin(), folders.end()).size(), 4);
    // Every folder holds its own complete job.
    for (const QString& folder : folders)
        EXPECT_TRUE(QFileInfo::exists(InQueue(folder + "/scene.cartanajob"))) << folder.toStdString();
    // The first job has no name and gets the first moment, so its folder is the bare stamp for
    // 10:00:00.000 with no dash after it.
    EXPECT_TRUE(folders.contains("20240101100000000"));
}

TEST_F(JobManagerTest, EnqueueFailureReachesTheCaller)
{
    JobManager manager;
    Document* document = host->NewDocument(false);
    QSharedPointer<IJobBuilder> job = RenderLaterJob(manager, "bad");
    // The scene can't be saved under this suffix. Enqueue must pass the exception on and leave no
    // job file in the queue for a runner to pick up.
    job->SetScene("scene.unknownformat");
    EXPECT_THROW(manager.Enqueue(document->Scene(), job.data()), Exception);
    EXPECT_EQ(manager.ListJobFiles(), QStringList());
}

TEST_F(JobManagerTest, QueueFilesAreListedOldestFolderFirst)
{
    // Of these six files four are listed. The suffix matches in any case, so second.CARTANAJOB
    // counts; the folder without a job file gives nothing, and the job file lying directly in the
    // queue folder is passed over.
    struct Entry
    {
        const char* path;
    } entries[] = {
        {"20240101000000000-b/scene.cartanajob"},  {"20231231000000000-a/scene.cartanajob"},
        {"20231231000000000-a/second.CARTANAJOB"}, {"not-a-stamp/scene.cartanajob"},
        {"20230101000000000-nojob/scene.cartana"}, {"loose.cartanajob"},
    };
    for (const Entry& e : entries)
        WriteFile(InQueue(e.path), "x");
    JobManager manager;
    QStringList files;
    for (const QString& file : manager.ListJobFiles())
        files << QDir(queueDir.path()).relativeFilePath(file);
    // Within one folder the order is the file system's.
    ASSERT_EQ(files.size(), 4) << files.join(", ").toStdString();
    // A folder name without a stamp counts as older than one that has a time, so it leads the
    // list.
    EXPECT_EQ(files[0], "not-a-stamp/scene.cartanajob");
    EXPECT_TRUE(files.mid(1, 2).contains("20231231000000000-a/scene.cartanajob"));
    EXPECT_TRUE(files.mid(1, 2).contains("20231231000000000-a/second.CARTANAJOB"));
    EXPECT_EQ(files[3], "20240101000000000-b/scene.cartanajob");
}

TEST(JobFolderOrder, StampsCompareAsTimesAndNamesWithoutOneComeFirst)
{
    // The last row has equal stamps and must give false even though the names differ. A sort needs
    // such a strict order: an element that counts as older than its equal would break it.
    struct Case
    {
        const char* a;
        const char* b;
        bool older;
    } cases[] = {
        {"20231231235959999-a", "20240101000000000-b", true},
        {"20240101000000000-b", "20231231235959999-a", false},
        {"garbage", "20240101000000000", true},
        {"20240101000000000", "garbage", false},
        {"20240101000000000", "20240101000000000-same", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " < " + c.b);
        EXPECT_EQ(JobManager::IsOlderJobFolder(c.a, c.b), c.older);
    }
}

TEST_F(JobManagerTest, QueueFolderThatCannotHoldJobsFailsTheEnqueue)
{
    JobManager manager;
    // The queue folder is replaced by a plain file after the manager settled on it.
    ASSERT_TRUE(QDir(queueDir.path()).removeRecursively());
    WriteFile(queueDir.path(), "not a folder");
    Document* document = host->NewDocument(false);
    QSharedPointer<IJobBuilder> job = RenderLaterJob(manager, "never");
    EXPECT_THROW(manager.Enqueue(document->Scene(), job.data()), Exception);
    // The plain file stands at the temporary folder's own path, so the test takes it away itself.
    QFile::remove(queueDir.path());
}
