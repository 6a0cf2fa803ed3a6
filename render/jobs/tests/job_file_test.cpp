// The job file: the writer's exact text, what the runner reads back, and damaged files.
#include "jobs_fixture.h"

#include "job_description.h"
#include "job_file.h"

namespace {

// A file that can't be opened and an empty file both give an empty array, so a caller that must
// tell a missing file from a wrong one has to check for that first.
QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The job of the golden file.
void FillGoldenJob(JobBuilderImpl& job)
{
    // The quotes and the ampersand here, and the angle brackets in the second task's name, are
    // characters that XML needs escaped inside an attribute.
    job.SetName("Shelf & \"co\"");
    job.SetVersion("1");
    job.SetScene("scene.cartana");
    QSharedPointer<IJobTask> front = job.AddTask("front");
    // The first task sets only size and output, so the golden file also pins down how untouched
    // defaults are written.
    front->SetWidth(800.0f);
    front->SetHeight(600.0f);
    front->SetOutput("front.png");
    QSharedPointer<IJobTask> side = job.AddTask("side <2>");
    side->SetWidth(640.5f);
    side->SetHeight(-12.5f);
    side->SetDraft(false);
    side->SetRenderer("renderer.builtin.raytracer");
    side->SetOutput("side.jpg");
    side->SetHasCamera(true);
    side->SetRotation(30.0f, -10.0f);
    side->SetCenter({0.5f, -1.25f, 2.0f});
    side->SetDistance(7.0f);
    side->SetAspect(4.0f / 3.0f);
    side->SetFov(35.0f);
    side->SetFocalDistance(5.0f);
    side->SetApertureSize(0.1f);
    side->SetDepthOfField(true);
    side->SetDpi(300);
    // The text holds "]]>", which ends a CDATA section in XML, and quotes as well, so a script
    // pasted in unchanged could break the file.
    side->SetScript("print(\"a ]]> b\");");
}

} // namespace

// Adds nothing to the fixture; it only gives these tests their own suite name.
class JobFileTest : public JobsTest
{
};

TEST_F(JobFileTest, WriterProducesTheGoldenFileByteForByte)
{
    JobBuilderImpl job;
    FillGoldenJob(job);
    const QString folder = InQueue("job");
    // The folder has to exist before the writer is called. The writer gets just the folder and
    // chooses the file name scene.cartanajob itself.
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(WriteJobFile(folder, &job));
    // CARTANA_SOURCE_DIR has to be set in the environment. Without it the string is empty and the
    // path is looked up from the working directory.
    const QString golden =
        QDir(qEnvironmentVariable("CARTANA_SOURCE_DIR")).filePath("render/jobs/tests/data/golden.cartanajob");
    const QByteArray expected = ReadBytes(golden);
    // Without this check a golden file that can't be found would read as empty bytes, and the
    // comparison below would blame the writer.
    ASSERT_FALSE(expected.isEmpty()) << golden.toStdString();
    EXPECT_EQ(ReadBytes(QDir(folder).filePath("scene.cartanajob")).toStdString(), expected.toStdString());
}

TEST_F(JobFileTest, WriterReportsAFolderItCannotWriteInto)
{
    JobBuilderImpl job;
    FillGoldenJob(job);
    // A regular file where the folder should be: no job file can be made (also as root).
    const QString notAFolder = InQueue("plain-file");
    WriteFile(notAFolder, "x");
    EXPECT_FALSE(WriteJobFile(notAFolder, &job));
}

TEST_F(JobFileTest, WrittenJobReadsBackIntoTaskRecords)
{
    JobBuilderImpl job;
    FillGoldenJob(job);
    // A third task with nothing but a name and an output makes the reader cope with the default
    // values the writer puts out.
    QSharedPointer<IJobTask> plain = job.AddTask("plain");
    plain->SetOutput("plain.png");
    const QString folder = InQueue("20240303140509042-shelf");
    ASSERT_TRUE(QDir().mkpath(folder));
    // LoadJobs logs a warning when the scene is absent, and this test wants an empty log. An empty
    // file is enough for that.
    WriteFile(QDir(folder).filePath("scene.cartana"), "");
    ASSERT_TRUE(WriteJobFile(folder, &job));

    JobRunner runner(QDir(folder).filePath("scene.cartanajob"), queueDir.path());
    // The spy has to be connected before LoadJobs, because the warnings are emitted during that
    // call.
    QSignalSpy log(&runner, &JobRunner::logMessage);
    runner.LoadJobs();
    EXPECT_TRUE(log.isEmpty()) << Lines(log).join("\n").toStdString();
    const QList<JobEntry> jobs = runner.GetJobs();
    ASSERT_EQ(jobs.size(), 1);
    // A job is identified by a pair, its name first and its folder's name second; the special
    // characters must come back unescaped.
    EXPECT_EQ(jobs[0].first.first, "Shelf & \"co\"");
    EXPECT_EQ(jobs[0].first.second, "20240303140509042-shelf");
    EXPECT_EQ(jobs[0].second, (QVector<QString>{"front", "side <2>", "plain"}));
    // The task was written as "side <2>", so finding it as "SIDE <2>" shows that task names are
    // looked up without regard to case.
    EXPECT_EQ(runner.GetTaskOutput("20240303140509042-shelf", "Shelf & \"co\"", "SIDE <2>"),
              QDir::cleanPath(QDir(folder).absoluteFilePath("side.jpg")));
    // The arguments are job name, then folder name, while GetTaskOutput above takes the folder
    // first. All are strings, so the compiler does not notice a swap.
    EXPECT_EQ(runner.GetJobFolder("Shelf & \"co\"", "20240303140509042-shelf"),
              QDir::toNativeSeparators(QDir(folder).absolutePath()));
}

TEST_F(JobFileTest, JobWithoutTasksIsARootElementAlone)
{
    JobBuilderImpl job;
    job.SetName("empty");
    job.SetVersion("1");
    job.SetScene("scene.cartana");
    const QString folder = InQueue("j");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(WriteJobFile(folder, &job));
    EXPECT_EQ(ReadBytes(QDir(folder).filePath("scene.cartanajob")),
              QByteArray("<cartana-job name=\"empty\" version=\"1\" scene=\"scene.cartana\"/>\n"));
}

TEST(JobFileNumber, SingleFloatsHaveSixDecimals)
{
    // Six decimals also hide the rounding of single floats: 0.1f is really about 0.1000000015 and
    // must still be written as 0.100000.
    EXPECT_EQ(JobFileNumber(800.0f), "800.000000");
    EXPECT_EQ(JobFileNumber(-12.5f), "-12.500000");
    EXPECT_EQ(JobFileNumber(0.1f), "0.100000");
}

// Damaged or hostile job files: one warning line each, and the job is not registered.
struct DamagedFile
{
    const char* what;
    const char* text;
    // The whole expected log line, not just a part of it.
    const char* warning;
};

class DamagedJobFileTest : public JobsTest, public ::testing::WithParamInterface<DamagedFile>
{
};

TEST_P(DamagedJobFileTest, IsRefusedWithOneWarning)
{
    const DamagedFile& c = GetParam();
    // The tests made from the table are named by index, so this trace is what tells which row
    // failed.
    SCOPED_TRACE(c.what);
    const QString folder = InQueue("20240101000000000-bad");
    // The scene exists, so a warning about a missing scene can't join the one the row expects.
    WriteFile(QDir(folder).filePath("scene.cartana"), "");
    const QString jobFile = QDir(folder).filePath("scene.cartanajob");
    WriteFile(jobFile, c.text);
    JobRunner runner(jobFile, queueDir.path());
    QSignalSpy log(&runner, &JobRunner::logMessage);
    runner.LoadJobs();
    // Comparing the complete list fails on a missing warning, on a different one and on a second
    // one alike.
    EXPECT_EQ(Lines(log), QStringList{QString::fromUtf8(c.warning)});
    EXPECT_TRUE(runner.GetJobs().isEmpty());
    // Asking for a folder that was not registered gives a pair with an empty task list.
    EXPECT_TRUE(runner.GetJob("20240101000000000-bad").second.isEmpty());
}

// The version attribute counts only in lower case, unlike NAME or Width in the accepted spellings
// further down. The rows with an output outside the folder use a valid .png suffix, so that the
// location and not the picture format is what gets them refused.
const DamagedFile kDamagedFiles[] = {
    {"no version", "<cartana-job name=\"j\" scene=\"scene.cartana\"/>",
     "Warning: Cartana job file don't contain version"},
    {"version named in capitals only", "<cartana-job name=\"j\" Version=\"1\" scene=\"scene.cartana\"/>",
     "Warning: Cartana job file don't contain version"},
    {"version 2", "<cartana-job name=\"j\" version=\"2\" scene=\"scene.cartana\"/>",
     "Warning: Cartana job file has wrong version: 2"},
    {"draft yes",
     "<cartana-job name=\"j\" version=\"1\" scene=\"scene.cartana\">\n<task name=\"t\" draft=\"yes\" "
     "output=\"a.png\"/>\n</cartana-job>",
     "Warning: Task tag contains wrong value of draft attribute: yes"},
    {"unknown picture format",
     "<cartana-job name=\"j\" version=\"1\" scene=\"scene.cartana\">\n<task name=\"t\" "
     "output=\"frame.xyz\"/>\n</cartana-job>",
     "Warning: Task tag contains wrong value image format in output attribute: frame.xyz"},
    {"output without suffix",
     "<cartana-job name=\"j\" version=\"1\" scene=\"scene.cartana\">\n<task name=\"t\" "
     "output=\"frame\"/>\n</cartana-job>",
     "Warning: Task tag contains wrong value image format in output attribute: frame"},
    {"no output",
     "<cartana-job name=\"j\" version=\"1\" scene=\"scene.cartana\">\n<task name=\"t\"/>\n</cartana-job>",
     "Warning: Task tag don't contains output attribute"},
    {"truncated",
     "<cartana-job name=\"j\" version=\"1\" scene=\"scene.cartana\">\n<task name=\"t\" output=\"a.png\">",
     "Warning: Parser error: Premature end of document."},
    {"another root", "<project name=\"j\"/>", "Warning: Tag <cartana-job> not found"},
    {"output outside the job folder",
     "<cartana-job name=\"j\" version=\"1\" scene=\"scene.cartana\">\n<task name=\"t\" "
     "output=\"../../elsewhere.png\"/>\n</cartana-job>",
     "Warning: Task output is outside the job folder: ../../elsewhere.png"},
    {"absolute output",
     "<cartana-job name=\"j\" version=\"1\" scene=\"scene.cartana\">\n<task name=\"t\" "
     "output=\"/tmp/x.png\"/>\n</cartana-job>",
     "Warning: Task output is outside the job folder: /tmp/x.png"},
    {"scene outside the job folder",
     "<cartana-job name=\"j\" version=\"1\" scene=\"../other/scene.cartana\"/>",
     "Warning: Scene is outside the job folder: ../other/scene.cartana"},
};

INSTANTIATE_TEST_SUITE_P(Table, DamagedJobFileTest, ::testing::ValuesIn(kDamagedFiles));

// Accepted spellings.
TEST_F(JobFileTest, AttributesMatchInAnyCaseAndKeepTheirWrittenNames)
{
    const QString folder = InQueue("20240101000000000-ok");
    WriteFile(QDir(folder).filePath("scene.cartana"), "");
    const QString jobFile = QDir(folder).filePath("scene.cartanajob");
    // One file gathers what must pass without a log line: attribute names and draft values in
    // mixed case, an upper-case picture suffix, an unknown attribute (quality), a camera value
    // that is no number and blank lines around the script.
    WriteFile(jobFile, "<cartana-job NAME=\"j\" version=\"1\" scene=\"scene.cartana\">\n"
                       "<task name=\"a\" Width=\"320\" draft=\"TRUE\" output=\"a.PNG\" quality=\"high\">\n"
                       "<camera fov=\"20\" FOCAL-DISTANCE=\"3\" rotation-h=\"x\"/>\n"
                       "<script>\n\n  print(1);\n\n</script>\n"
                       "</task>\n"
                       "<task name=\"b\" draft=\"False\" output=\"b.png\"/>\n"
                       "</cartana-job>\n");
    JobRunner runner(jobFile, queueDir.path());
    QSignalSpy log(&runner, &JobRunner::logMessage);
    runner.LoadJobs();
    EXPECT_TRUE(log.isEmpty()) << Lines(log).join("\n").toStdString();
    ASSERT_EQ(runner.GetJobs().size(), 1);
    EXPECT_EQ(runner.GetJobs()[0].second, (QVector<QString>{"a", "b"}));
    EXPECT_FALSE(runner.IsTaskDone("20240101000000000-ok", "j", "a"));
    // The picture's existence is what makes a task done; its content "x" is no image. The file
    // name keeps the capitals of the output attribute, which matters on file systems that tell
    // case apart.
    WriteFile(QDir(folder).filePath("a.PNG"), "x");
    EXPECT_TRUE(runner.IsTaskDone("20240101000000000-ok", "j", "A"));
}

TEST_F(JobFileTest, MissingSceneIsOnlyAWarning)
{
    const QString folder = InQueue("20240101000000000-noscene");
    const QString jobFile = QDir(folder).filePath("scene.cartanajob");
    WriteFile(jobFile, "<cartana-job version=\"1\" scene=\"gone.cartana\">\n<task name=\"t\" "
                       "output=\"t.png\"/>\n</cartana-job>\n");
    JobRunner runner(jobFile, queueDir.path());
    QSignalSpy log(&runner, &JobRunner::logMessage);
    runner.LoadJobs();
    // The warning names the absolute, cleaned path, not the relative one written in the job file.
    const QString scene = QDir::cleanPath(QDir(folder).absoluteFilePath("gone.cartana"));
    EXPECT_EQ(Lines(log), QStringList{QString("Warning: scene '%1' does not exist").arg(scene)});
    // No "name": the job's name is empty and it still loads.
    ASSERT_EQ(runner.GetJobs().size(), 1);
    EXPECT_EQ(runner.GetJobs()[0].first.first, "");
    EXPECT_EQ(runner.GetJobs()[0].second, QVector<QString>{"t"});
}

TEST_F(JobFileTest, UnreadableJobFileIsLoggedNotThrown)
{
    // The folder does not exist either. Constructing the runner must still work, as the failure is
    // expected from LoadJobs, as a log line.
    JobRunner runner(InQueue("nowhere/scene.cartanajob"), queueDir.path());
    QSignalSpy log(&runner, &JobRunner::logMessage);
    EXPECT_NO_THROW(runner.LoadJobs());
    EXPECT_EQ(Lines(log), QStringList{"Warning: Can't open file"});
    EXPECT_TRUE(runner.GetJobs().isEmpty());
}
