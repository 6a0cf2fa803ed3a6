// The built deliverable in the stand-in host: the job manager it announces, the command of
// every document window and the preferences page with its folder drops.
#include "built_plugins.h"

#include <hostcore/document.h>
#include <vortatest/test_host.h>

#include <vorta/IApplicationContext.h>
#include <vorta/Jobs.h>
#include <vorta/Serialization.h>
#include <vorta/Settings.h>
#include <vorta/UserInterface.h>

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include <memory>

class JobfolioPluginTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Qt's test mode moves the standard locations to separate test folders, so a run leaves
        // the user's own settings and data alone.
        QStandardPaths::setTestModeEnabled(true);
        ASSERT_TRUE(queue.isValid());
        // A fatal failure here ends SetUp before a null plug-in reaches InitializePlugins, and the
        // loader's error text shows why the library did not load.
        ASSERT_TRUE(jobfolio.plugin) << jobfolio.loader.errorString().toStdString();
        host.Context()->Settings()->SetValue("QueuedJobsPath", queue.path());
        host.App().InitializePlugins({jobfolio.plugin});
    }

    void TearDown() override
    {
        // topLevelWidgets returns a list of its own, so closing windows inside the loop does not
        // disturb the iteration.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<IMainWindow*>(widget))
                widget->close();
        }
        // Objects given to deleteLater wait for an event loop, which does not run here. Sending
        // the deferred deletes by hand destroys them while the host and the plug-in still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Counts only visible main windows, so one that was closed but not yet deleted does not
    // distort the result.
    static QList<QWidget*> JobWindows()
    {
        QList<QWidget*> windows;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && qobject_cast<IMainWindow*>(widget))
                windows << widget;
        }
        return windows;
    }

    // Members are destroyed in reverse order: the host first, then the plug-in, then the folder.
    // Keep this order, so that the host never outlives the plug-in it was given.
    QTemporaryDir queue;
    LoadedDeliverable jobfolio{"jobfolio"};
    TestHost host;
};

TEST_F(JobfolioPluginTest, AnnouncesTheJobManagerAndItsPage)
{
    IJobManager* manager = host.Context()->JobManager();
    ASSERT_TRUE(manager);
    EXPECT_TRUE(host.Context()->PropertiesPages()->Pages().contains("properties.page.JobManager"));
    QSharedPointer<IJobBuilder> job = manager->CreateJobBuilder();
    ASSERT_TRUE(job);
    EXPECT_TRUE(job->AddTask("t")->GetDraft());
}

TEST_F(JobfolioPluginTest, EveryWindowGetsTheQueuedRenderingsCommand)
{
    Document* windowed = host.NewDocument(true);
    // A document without a window must pass through the same plug-in code without harm, although
    // there is no menu to fill.
    EXPECT_NO_FATAL_FAILURE(host.NewDocument(false));
    RecordingUserInterface* ui = host.WindowOf(windowed);
    ASSERT_TRUE(ui);
    const auto actions = ui->ActionsAt("/Render");
    // The size is asserted before indexing: the separator comes first, the command second.
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_TRUE(actions[0].action->isSeparator());
    EXPECT_EQ(actions[1].text, "Queued Renderings...");
    EXPECT_EQ(actions[1].priority, 25);
    EXPECT_EQ(actions[1].action->property("buttonId").toString(), "QueuedRenderings");
    ASSERT_EQ(ui->toolbar.size(), 1u);
    EXPECT_EQ(ui->toolbar[0].order, 210);
    // Menu and toolbar must share one QAction, so that triggering either does the same thing.
    EXPECT_EQ(ui->toolbar[0].action, actions[1].action);

    // The command opens the queue window once; a second use brings the same one forward.
    actions[1].action->trigger();
    actions[1].action->trigger();
    const QList<QWidget*> windows = JobWindows();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(qobject_cast<IMainWindow*>(windows[0])->GetTitle(), "Queued Renderings");
    // QChar(0x2014) is the em dash between the window's own title and the application's name.
    EXPECT_EQ(windows[0]->windowTitle(),
              QString("Queued Renderings %1 Cartana Job Manager").arg(QChar(0x2014)));
}

TEST_F(JobfolioPluginTest, QueueWindowForAJobFileIsReusedWhateverTheLetterCase)
{
    // The folder is created as "Job" but asked for as "job" further down. On a case-sensitive file
    // system the second spelling names no existing file, so the window has to be matched by
    // comparing paths without regard to case.
    QDir().mkpath(QDir(queue.path()).filePath("Job"));
    const QString jobFile = QDir(queue.path()).filePath("Job/scene.cartanajob");
    QFile file(jobFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<cartana-job name=\"j\" version=\"1\" scene=\"scene.cartana\"/>\n");
    // Closing flushes the buffered bytes to disk before the manager is given the path.
    file.close();
    IJobManager* manager = host.Context()->JobManager();
    manager->ShowManagerWindow(nullptr, jobFile);
    manager->ShowManagerWindow(nullptr, QDir(queue.path()).filePath("job/SCENE.cartanajob"));
    ASSERT_EQ(JobWindows().size(), 1);
    EXPECT_EQ(qobject_cast<IMainWindow*>(JobWindows()[0])->GetTitle(), "Job: scene");
    // Runner windows are never reused.
    manager->CreateRunnerWindow(nullptr, jobFile);
    // One manager window plus two runner windows for the same job file make the three expected
    // below.
    manager->CreateRunnerWindow(nullptr, jobFile);
    EXPECT_EQ(JobWindows().size(), 3);
}

class JobfolioPageTest : public JobfolioPluginTest
{
protected:
    void SetUp() override
    {
        // The base part runs first because the page is created by id, which needs the initialised
        // plug-in.
        JobfolioPluginTest::SetUp();
        object.reset(CreateObjectById("properties.page.JobManager"));
        // Both pointers are views of the one QObject that the unique_ptr owns, so neither may be
        // deleted separately.
        page = qobject_cast<QWidget*>(object.get());
        pane = qobject_cast<IPropertiesPane*>(object.get());
        ASSERT_TRUE(page && pane);
        // Replaces the temporary folder with a recognisable value before Load, so a refused drop
        // can be told by "/kept" still being there.
        host.Context()->Settings()->SetValue("QueuedJobsPath", "/kept");
        pane->Load(host.Context()->Settings());
        edit = page->findChild<QLineEdit*>();
        ASSERT_TRUE(edit);
    }

    // Drags and drops the URLs onto the page; returns whether the drop was accepted.
    bool Drop(const QList<QUrl>& urls)
    {
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers at once, so the accepted flags can be read straight afterwards. The
        // drop is sent even if the enter event was refused, and both must give the same answer.
        QApplication::sendEvent(page, &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(page, &drop);
        EXPECT_EQ(enter.isAccepted(), drop.isAccepted());
        return drop.isAccepted();
    }

    QString Setting() { return host.Context()->Settings()->Value("QueuedJobsPath").toString(); }

    // Members of the derived fixture are destroyed before those of the base, so the page goes
    // while its plug-in and host are still alive.
    std::unique_ptr<QObject> object;
    QWidget* page = nullptr;
    IPropertiesPane* pane = nullptr;
    QLineEdit* edit = nullptr;
};

TEST_F(JobfolioPageTest, ShowsTheSettingAndItsPlace)
{
    EXPECT_EQ(pane->GetOrder(), 550);
    EXPECT_EQ(page->windowTitle(), "Job Manager");
    EXPECT_EQ(page->width(), 462);
    EXPECT_TRUE(page->acceptDrops());
    EXPECT_EQ(edit->text(), "/kept");
}

TEST_F(JobfolioPageTest, DroppedFolderIsTakenAndAFileIsRefused)
{
    QTemporaryDir other;
    const QString file = QDir(other.path()).filePath("plain.txt");
    QFile plain(file);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();

    EXPECT_FALSE(Drop({QUrl::fromLocalFile(file)}));
    EXPECT_EQ(Setting(), "/kept");
    EXPECT_FALSE(Drop({}));
    // Only the first of several counts.
    EXPECT_FALSE(Drop({QUrl::fromLocalFile(file), QUrl::fromLocalFile(queue.path())}));
    // With two folders the first one wins: the setting must become other's path, not the queue's.
    EXPECT_TRUE(Drop({QUrl::fromLocalFile(other.path()), QUrl::fromLocalFile(queue.path())}));
    EXPECT_EQ(Setting(), QDir::toNativeSeparators(other.path()));
    EXPECT_EQ(edit->text(), QDir::toNativeSeparators(other.path()));
}

TEST_F(JobfolioPageTest, TypedPathIsStoredWhenEditingFinishes)
{
    // The empty row shows that clearing the field is stored as an empty setting rather than
    // ignored.
    struct
    {
        const char* typed;
        const char* stored;
    } cases[] = {{"/data/queue/jobs", "/data/queue/jobs"}, {"", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        edit->setText(c.typed);
        // setText does not emit editingFinished by itself, so the test emits it to stand for the
        // user leaving the field.
        emit edit->editingFinished();
        EXPECT_EQ(Setting(), QDir::toNativeSeparators(c.stored));
    }
}
