// The runner windows driven by real runners over a queue folder with the fake renderers.
#include "jobs_fixture.h"

#include "job_manager_simple_window.h"
#include "job_manager_window.h"
#include "task_list_items.h"

#include <vortaui/Widgets.h>

#include <QDesktopServices>
#include <QImage>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QTest>
#include <QUrl>

namespace {

// Builds the text of a job file with one task line per name. Each output is the task's name plus
// ".png", so a test can mark task "b" as done by writing b.png next to the job. Names go into the
// attributes unescaped and must not hold quotes, "<" or "&".
QByteArray JobText(const QString& name, const QStringList& tasks, const char* renderer = "renderer.test.sync")
{
    QString text = QString("<cartana-job name=\"%1\" version=\"1\" scene=\"scene.cartana\">\n").arg(name);
    // An empty list adds no lines and leaves a valid job without tasks, which the listing test
    // uses for its "plain" job.
    for (const QString& task : tasks)
        text +=
            QString("    <task name=\"%1\" renderer=\"%2\" width=\"8\" height=\"6\" output=\"%1.png\"/>\n")
                .arg(task, renderer);
    return (text + "</cartana-job>\n").toUtf8();
}

// Records the URLs the desktop is asked to open.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    // In order of arrival; the open test relies on the folder coming before the picture.
    QList<QUrl> urls;
public slots:
    // Must stay a slot of a Q_OBJECT class, because QDesktopServices::setUrlHandler finds it by
    // its name "open" at run time.
    void open(const QUrl& url) { urls << url; }
};

} // namespace

// Adds helpers that build job folders in the queue and reach into a window through the object
// names of its widgets. The tests therefore depend on names such as "tasks", "log" and "renderAll"
// as much as on the public methods of the windows.
class WindowsTest : public JobsTest
{
protected:
    // Writes the scene and a job file that refers to it into the given folder of the queue, and
    // returns the path of the job file. Tests that open the whole queue ignore the result and list
    // the job files through JobManager instead.
    QString MakeJob(const QString& folder, const QString& name, const QStringList& tasks,
                    const char* renderer = "renderer.test.sync")
    {
        SaveScene(InQueue(folder + "/scene.cartana"));
        const QString jobFile = InQueue(folder + "/scene.cartanajob");
        WriteFile(jobFile, JobText(name, tasks, renderer));
        return jobFile;
    }

    // Gives null when no child button has that name. The callers use the result unchecked, so
    // renaming a button in a window crashes these tests rather than failing an expectation.
    Button* ButtonOf(QWidget* window, const char* name) { return window->findChild<Button*>(name); }

    // The rows of the task list as "name:status" ("job" rows as "[name]").
    static QStringList Rows(QWidget* window)
    {
        // The status is printed as its number. As the tests below drive them: 0 is not yet
        // rendered, 1 waiting in a run, 2 rendering, 3 done, 4 in error and 5 cancelled.
        QStringList rows;
        auto* list = window->findChild<QListWidget*>("tasks");
        for (int i = 0; i < list->count(); ++i) {
            QListWidgetItem* item = list->item(i);
            rows << (TaskItem::IsTask(item)
                         ? QString("%1:%2").arg(TaskItem::Name(item)).arg(TaskItem::Status(item))
                         : QString("[%1]").arg(TaskItem::Name(item)));
        }
        return rows;
    }

    // Finds the first row with this name and kind; the kind matters because a job and a task may
    // share a name. Where two jobs hold a task of the same name, only the upper one can be
    // reached. Null if there is no match.
    static QListWidgetItem* Row(QWidget* window, const QString& name, bool task)
    {
        auto* list = window->findChild<QListWidget*>("tasks");
        for (int i = 0; i < list->count(); ++i) {
            if (TaskItem::Name(list->item(i)) == name && TaskItem::IsTask(list->item(i)) == task)
                return list->item(i);
        }
        return nullptr;
    }
};

// Of three tasks one already has its output file, so only "a" and "c" are rendered. The window is
// held by a QPointer because it deletes itself after the run, and the pointer turning null is how
// the test sees that.
TEST_F(WindowsTest, SimpleWindowRendersWhatIsMissingAndClosesItself)
{
    const QString jobFile = MakeJob("20240101000000000-s", "s", {"a", "b", "c"});
    WriteFile(InQueue("20240101000000000-s/b.png"), "done before");
    QPointer<JobManagerSimpleWindow> window =
        new JobManagerSimpleWindow(nullptr, new JobRunner(jobFile, queueDir.path()));
    // Makes the window the owner of the runner, so that both go together when the window deletes
    // itself.
    window->Runner()->setParent(window);
    EXPECT_EQ(window->GetTitle(), "Job: scene");
    EXPECT_EQ(window->GetFilePath(), QDir::toNativeSeparators(QFileInfo(jobFile).absoluteFilePath()));
    window->show();
    auto* bar = window->findChild<QProgressBar*>();
    window->onRenderAll();
    // Two open tasks at 100 steps each make 200; the finished "b" is not counted. The bar is read
    // right after the call, which needs the window to outlive onRenderAll and to be deleted only
    // once events are processed.
    EXPECT_EQ(bar->maximum(), 200);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 5000));
    EXPECT_TRUE(host->LogContains(": Task \"b\" is ignored because it is already done"));
    EXPECT_TRUE(QFileInfo::exists(InQueue("20240101000000000-s/c.png")));
}

// With the only output already present there is nothing to render, yet the window must still go
// away by itself instead of waiting for a task to end.
TEST_F(WindowsTest, SimpleWindowWithEverythingDoneClosesAtOnce)
{
    const QString jobFile = MakeJob("20240101000000000-d", "d", {"a"});
    WriteFile(InQueue("20240101000000000-d/a.png"), "x");
    QPointer<JobManagerSimpleWindow> window =
        new JobManagerSimpleWindow(nullptr, new JobRunner(jobFile, queueDir.path()));
    window->show();
    window->onRenderAll();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 1000));
}

// Uses the asynchronous renderer so that the task is still under way when cancel is clicked.
// Cancelling has to take down the window and the runner and leave no picture behind.
TEST_F(WindowsTest, SimpleWindowCancelStopsTheRenderer)
{
    const QString jobFile = MakeJob("20240101000000000-c", "c", {"slow"}, "renderer.test.async");
    QPointer<JobManagerSimpleWindow> window =
        new JobManagerSimpleWindow(nullptr, new JobRunner(jobFile, queueDir.path()));
    QPointer<JobRunner> runner = window->Runner();
    // The wait below expects both pointers to turn null, and this parenthood is what ties the
    // runner's life to the window's.
    runner->setParent(window);
    window->show();
    window->onRenderAll();
    // Without a render in progress the click on cancel would prove nothing, so the test stops here
    // if that fails.
    ASSERT_TRUE(runner->IsRendering());
    ButtonOf(window, "cancel")->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull() && runner.isNull(); }, 1000));
    // Gives a renderer that had survived the cancel some time to write its file before the check
    // that there is none.
    QTest::qWait(50);
    EXPECT_FALSE(QFileInfo::exists(InQueue("20240101000000000-c/slow.png")));
}

// An empty queue differs from a finished job: the window stays until it is closed. With no single
// job behind it the title is the general one and the path is empty. A QProgressBar that was never
// set reports -1, so the check on its value accepts anything up to 0.
TEST_F(WindowsTest, SimpleWindowOnAnEmptyQueueStaysOpen)
{
    QPointer<JobManagerSimpleWindow> window =
        new JobManagerSimpleWindow(nullptr, new JobRunner(QStringList{}, queueDir.path()));
    window->show();
    EXPECT_EQ(window->GetTitle(), "Queued Renderings");
    EXPECT_EQ(window->GetFilePath(), "");
    window->onRenderAll();
    // Lets pending events run, so that a close or a deferred delete queued by onRenderAll would
    // take effect before the window is checked.
    QTest::qWait(20);
    ASSERT_FALSE(window.isNull());
    // Nothing to render: the bar never moves.
    EXPECT_LE(window->findChild<QProgressBar*>()->value(), 0);
    window->close();
}

// No renderer answers to "renderer.none", so the task ends with status 4 during the click itself,
// without any wait. Afterwards the task can be started again through "renderAll", while
// "renderSelected" stays disabled.
TEST_F(WindowsTest, TaskInErrorIsOfferedByRenderAllOnly)
{
    MakeJob("20240101000000000-e", "e", {"t"}, "renderer.none");
    JobManager manager;
    std::unique_ptr<JobManagerWindow> window(
        new JobManagerWindow(nullptr, new JobRunner(manager.ListJobFiles(), queueDir.path())));
    Row(window.get(), "t", true)->setSelected(true);
    ButtonOf(window.get(), "renderSelected")->click();
    // The runner gives the task up at once: the window is idle again with the row in error.
    EXPECT_EQ(Rows(window.get()), (QStringList{"[e]", "t:4"}));
    EXPECT_FALSE(window->IsRunning());
    EXPECT_TRUE(ButtonOf(window.get(), "renderAll")->isEnabled());
    EXPECT_FALSE(ButtonOf(window.get(), "renderSelected")->isEnabled());
}

// The order follows the date stamp in the folder name, newest first, and a folder without a stamp
// comes last. Plain reverse order by name would have put "nostamp" at the top. n2 starts as done
// because its picture exists, and the job without tasks still gets its own row.
TEST_F(WindowsTest, QueueWindowListsJobsNewestFirstWithTheirStates)
{
    MakeJob("20240101000000000-old", "old", {"o1"});
    MakeJob("20240202000000000-new", "new", {"n1", "n2"});
    MakeJob("nostamp", "plain", {});
    WriteFile(InQueue("20240202000000000-new/n2.png"), "x");
    JobManager manager;
    QPointer<JobManagerWindow> window =
        new JobManagerWindow(nullptr, new JobRunner(manager.ListJobFiles(), queueDir.path()));
    EXPECT_EQ(Rows(window), (QStringList{"[new]", "n1:0", "n2:3", "[old]", "o1:0", "[plain]"}));
    EXPECT_EQ(window->GetTitle(), "Queued Renderings");
    EXPECT_EQ(window->GetFilePath(), "");
    delete window;
}

// One selection in the queue window and the state the buttons must take for it. The three flags
// say whether the button of that name is enabled; "remove" stands for the button named "delete".
struct ButtonCase
{
    // Goes into the failure trace to tell which case broke.
    const char* what;
    const char* select; // "job", "done task", "open task", "job and task", or ""
    bool renderSelected;
    bool open;
    const char* openText;
    bool remove;
};

class QueueButtonsTest : public WindowsTest, public ::testing::WithParamInterface<ButtonCase>
{
};

// Opens a job with one finished and one unfinished task, selects rows as the case says and
// compares the buttons.
TEST_P(QueueButtonsTest, FollowTheSelection)
{
    const ButtonCase& c = GetParam();
    SCOPED_TRACE(c.what);
    MakeJob("20240101000000000-j", "j", {"done", "open"});
    WriteFile(InQueue("20240101000000000-j/done.png"), "x");
    JobManager manager;
    std::unique_ptr<JobManagerWindow> window(
        new JobManagerWindow(nullptr, new JobRunner(manager.ListJobFiles(), queueDir.path())));
    // The words are matched as parts of the text. "job and task" contains "job" and "and task", so
    // it selects the job row and the unfinished task; "done task" matches only its own test.
    const QString select = c.select;
    if (select.contains("job"))
        Row(window.get(), "j", false)->setSelected(true);
    if (select.contains("done task"))
        Row(window.get(), "done", true)->setSelected(true);
    if (select.contains("open task") || select.contains("and task"))
        Row(window.get(), "open", true)->setSelected(true);
    // Holds for every selection, since the task "open" is still to be rendered.
    EXPECT_TRUE(ButtonOf(window.get(), "renderAll")->isEnabled());
    EXPECT_EQ(ButtonOf(window.get(), "renderSelected")->isEnabled(), c.renderSelected);
    EXPECT_EQ(ButtonOf(window.get(), "open")->isEnabled(), c.open);
    EXPECT_EQ(ButtonOf(window.get(), "open")->text(), c.openText);
    EXPECT_EQ(ButtonOf(window.get(), "delete")->isEnabled(), c.remove);
    // isHidden is asked instead of isVisible because the window is never shown, and children of an
    // unshown window all count as not visible.
    EXPECT_TRUE(ButtonOf(window.get(), "cancel")->isHidden());
}

// The rows together give the rules. "open" needs exactly one selected row, and for a task also a
// finished picture; "delete" needs a job in the selection; "renderSelected" needs a selection with
// something left to render. The caption is "Open" only when a task alone is selected.
INSTANTIATE_TEST_SUITE_P(
    Table, QueueButtonsTest,
    ::testing::Values(ButtonCase{"nothing", "", false, false, "Open Folder", false},
                      ButtonCase{"a job", "job", true, true, "Open Folder", true},
                      ButtonCase{"a finished task", "done task", false, true, "Open", false},
                      ButtonCase{"an unfinished task", "open task", true, false, "Open", false},
                      ButtonCase{"a job and a task", "job and task", true, false, "Open Folder", true}));

TEST_F(WindowsTest, EmptyQueueWindowOffersNothing)
{
    std::unique_ptr<JobManagerWindow> window(
        new JobManagerWindow(nullptr, new JobRunner(QStringList{}, queueDir.path())));
    // The dash is given by its code point, so the comparison does not depend on the encoding of
    // the source file.
    EXPECT_EQ(window->windowTitle(), QString("Queued Renderings %1 Cartana Job Manager").arg(QChar(0x2014)));
    for (const char* name : {"renderAll", "renderSelected", "open", "delete"})
        EXPECT_FALSE(ButtonOf(window.get(), name)->isEnabled()) << name;
    EXPECT_TRUE(ButtonOf(window.get(), "cancel")->isHidden());
}

// Follows a full run from the click to idle. "cancel" is shown only during a run, so its
// visibility serves as the sign of the run's start and end.
TEST_F(WindowsTest, RenderAllRunsToTheEndAndReturnsToIdle)
{
    MakeJob("20240101000000000-r", "r", {"a", "b"});
    JobManager manager;
    std::unique_ptr<JobManagerWindow> window(
        new JobManagerWindow(nullptr, new JobRunner(manager.ListJobFiles(), queueDir.path())));
    window->show();
    ButtonOf(window.get(), "renderAll")->click();
    // Even with the synchronous renderer the run is not over when the click returns; the wait that
    // follows supplies the events it needs to finish.
    EXPECT_FALSE(ButtonOf(window.get(), "cancel")->isHidden());
    EXPECT_TRUE(QTest::qWaitFor([&] { return ButtonOf(window.get(), "cancel")->isHidden(); }, 5000));
    EXPECT_EQ(Rows(window.get()), (QStringList{"[r]", "a:3", "b:3"}));
    // Both tasks are done, so there is nothing left to offer.
    EXPECT_FALSE(ButtonOf(window.get(), "renderAll")->isEnabled());
    auto* log = window->findChild<QListWidget*>("log");
    // Stops here on an empty log, where item(0) would be null and the next line would crash. Log
    // lines start with a time such as "14:05:09: ".
    ASSERT_GT(log->count(), 0);
    EXPECT_TRUE(log->item(0)->text().contains(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d: ")));
}

// The test runs no event loop between the clicks, so the states come straight from the click
// handlers. Cancel moves the running task from 2 to 5 and the waiting one from 1 to 5, and the
// window is idle at once.
TEST_F(WindowsTest, CancelMarksWaitingTasksAndTheNextRunResetsThem)
{
    MakeJob("20240101000000000-c", "c", {"slow", "later"}, "renderer.test.async");
    JobManager manager;
    std::unique_ptr<JobManagerWindow> window(
        new JobManagerWindow(nullptr, new JobRunner(manager.ListJobFiles(), queueDir.path())));
    ButtonOf(window.get(), "renderAll")->click();
    // The first task reports its start at once.
    EXPECT_EQ(Rows(window.get()), (QStringList{"[c]", "slow:2", "later:1"}));
    ButtonOf(window.get(), "cancel")->click();
    EXPECT_EQ(Rows(window.get()), (QStringList{"[c]", "slow:5", "later:5"}));
    EXPECT_TRUE(ButtonOf(window.get(), "cancel")->isHidden());
    EXPECT_FALSE(window->Runner()->IsRendering());
}

TEST_F(WindowsTest, RemovedJobWithSeveralWaitingTasksEndsTheRun)
{
    // The removed job had two waiting tasks: both leave the count, so the run can end.
    MakeJob("20240101000000000-keep", "keep", {"k"}, "renderer.test.async");
    MakeJob("20240101000000001-gone", "gone", {"g1", "g2"});
    JobManager manager;
    std::unique_ptr<JobManagerWindow> window(
        new JobManagerWindow(nullptr, new JobRunner(manager.ListJobFiles(), queueDir.path())));
    ButtonOf(window.get(), "renderAll")->click();
    EXPECT_EQ(window->TotalTasks(), 3);
    // The spy has to be connected before the folder goes. The signal arrives while wait processes
    // events, once the runner has noticed the missing folder.
    QSignalSpy removed(window->Runner(), &JobRunner::jobRemoved);
    ASSERT_TRUE(QDir(InQueue("20240101000000001-gone")).removeRecursively());
    ASSERT_TRUE(removed.wait(3000));
    // 3 tasks less the 2 of the removed job leave 1. The two rows still listed are the job "keep"
    // and its task, which is still being rendered, so the run goes on.
    EXPECT_EQ(window->TotalTasks(), 1);
    EXPECT_EQ(Rows(window.get()).size(), 2);
    EXPECT_TRUE(window->IsRunning());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->IsRunning(); }, 5000));
    EXPECT_EQ(Rows(window.get()), (QStringList{"[keep]", "k:3"}));
}

// The fixture's host answers the question in place of a user: 1 declines and 2 confirms, as the
// checks after each click show.
TEST_F(WindowsTest, DeleteAsksFirstAndRemovesOnlyOnYes)
{
    MakeJob("20240101000000000-a", "first", {"t"});
    MakeJob("20240101000000001-b", "second", {"t"});
    JobManager manager;
    std::unique_ptr<JobManagerWindow> window(
        new JobManagerWindow(nullptr, new JobRunner(manager.ListJobFiles(), queueDir.path())));
    Row(window.get(), "first", false)->setSelected(true);
    Row(window.get(), "second", false)->setSelected(true);
    host->Windows().answer = 1;
    ButtonOf(window.get(), "delete")->click();
    // The next line reads the first question, so there has to be one.
    ASSERT_EQ(host->Windows().questions.size(), 1);
    EXPECT_TRUE(host->Windows().questions[0].startsWith(
        "You are about to delete: first, second\nThis will delete all"));
    EXPECT_TRUE(QFileInfo::exists(InQueue("20240101000000000-a")));
    // The second click needs no new selection, because declining leaves both rows selected.
    host->Windows().answer = 2;
    ButtonOf(window.get(), "delete")->click();
    EXPECT_FALSE(QFileInfo::exists(InQueue("20240101000000000-a")));
    EXPECT_FALSE(QFileInfo::exists(InQueue("20240101000000001-b")));
    EXPECT_TRUE(Rows(window.get()).isEmpty());
}

TEST_F(WindowsTest, OpenShowsTheFolderOrThePicture)
{
    MakeJob("20240101000000000-o", "o", {"t"});
    WriteFile(InQueue("20240101000000000-o/t.png"), "x");
    UrlRecorder recorder;
    // Sends file URLs to the recorder, so no file manager or picture viewer opens during the test.
    QDesktopServices::setUrlHandler("file", &recorder, "open");
    JobManager manager;
    std::unique_ptr<JobManagerWindow> window(
        new JobManagerWindow(nullptr, new JobRunner(manager.ListJobFiles(), queueDir.path())));
    Row(window.get(), "o", false)->setSelected(true);
    ButtonOf(window.get(), "open")->click();
    // Selections add up in this list, and with two rows selected "open" would be disabled.
    Row(window.get(), "o", false)->setSelected(false);
    Row(window.get(), "t", true)->setSelected(true);
    ButtonOf(window.get(), "open")->click();
    // Comes before the assertion, which may leave the test early; the handler would then still
    // point to a recorder that no longer exists.
    QDesktopServices::unsetUrlHandler("file");
    ASSERT_EQ(recorder.urls.size(), 2);
    EXPECT_EQ(recorder.urls[0].toLocalFile(), QDir(InQueue("20240101000000000-o")).absolutePath());
    EXPECT_EQ(recorder.urls[1].toLocalFile(), QDir(InQueue("20240101000000000-o")).absoluteFilePath("t.png"));
}

// Saves a picture of a filled window to test-artifacts, below CARTANA_BINARY_DIR or else the
// current folder. Only its width and the saving are checked, not what it shows.
TEST_F(WindowsTest, QueueWindowPictureIsKeptForPeopleToLookAt)
{
    MakeJob("20240101000000000-shelf", "Shelf front", {"800x600, draft", "800x600, final"});
    MakeJob("20240202000000000-turn", "Turntable", {"frame 1", "frame 2", "frame 3"});
    WriteFile(InQueue("20240101000000000-shelf/800x600, draft.png"), "x");
    JobManager manager;
    std::unique_ptr<JobManagerWindow> window(
        new JobManagerWindow(nullptr, new JobRunner(manager.ListJobFiles(), queueDir.path())));
    window->resize(760, 480);
    window->show();
    Row(window.get(), "Turntable", false)->setSelected(true);
    // Lets the window lay itself out and paint before it is grabbed.
    QTest::qWait(20);
    const QString artifacts =
        QDir(qEnvironmentVariable("CARTANA_BINARY_DIR", QDir::currentPath())).filePath("test-artifacts");
    ASSERT_TRUE(QDir().mkpath(artifacts));
    const QImage picture = window->grab().toImage();
    // QWidget::grab delivers device pixels, so 760 presumes a display scale of 1.
    EXPECT_EQ(picture.width(), 760);
    EXPECT_TRUE(picture.save(QDir(artifacts).filePath("jobfolio_queue_window.png"), "PNG"));
}

// Times are passed in milliseconds: 3725000 ms are 3725 s, or 3600 + 120 + 5, which reads
// 01:02:05. At no progress and no elapsed time the remaining time must come out as zero.
TEST(TaskListItems, ProgressToolTipNamesBothTimes)
{
    const QString text = ProgressToolTip(0, 0, 1, 1, 0);
    EXPECT_EQ(text, "Task progress\n\tElapsed: 00:00:00\n\tRemaining: 00:00:00\nTotal progress:\n\tElapsed: "
                    "00:00:00\n\tRemaining: 00:00:00");
    // An hour and a bit into the only task, half done.
    const QString running = ProgressToolTip(0, 3725000, 1, 1, 50);
    EXPECT_TRUE(running.startsWith("Task progress\n\tElapsed: 01:02:05\n")) << running.toStdString();
}

// The stamp is 17 digits, from year down to milliseconds: 20240303140509042 is 3 March 2024,
// 14:05:09.042. Text after it is optional, and a name without a stamp yields an invalid date
// instead of a wrong one.
TEST(TaskListItems, FolderStampsDateTheJobs)
{
    EXPECT_EQ(JobFolderDateTime("20240303140509042-turntable"),
              QDateTime(QDate(2024, 3, 3), QTime(14, 5, 9, 42)));
    EXPECT_EQ(JobFolderDateTime("20240303140509042"), QDateTime(QDate(2024, 3, 3), QTime(14, 5, 9, 42)));
    EXPECT_FALSE(JobFolderDateTime("holiday-pictures").isValid());
}

#include "windows_test.moc"
