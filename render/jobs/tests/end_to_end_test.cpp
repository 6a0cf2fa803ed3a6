// The built deliverables as the application runs them: a render-later job of a small box scene
// is enqueued through the job manager the host created, and a runner window renders it with the
// real kd-tree ray tracer, running the task's script through the document's script runner.
#include "built_plugins.h"

#include <hostcore/document.h>
#include <hostcore/host_scene.h>
#include <vortatest/mesh_fixtures.h>
#include <vortatest/test_host.h>

#include <vorta/IApplicationContext.h>
#include <vorta/Jobs.h>
#include <vorta/Render.h>
#include <vorta/Scene.h>
#include <vorta/Settings.h>

#include <QDir>
#include <QImage>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <set>

TEST(JobsEndToEnd, RenderLaterJobIsRenderedByTheRayTracer)
{
    // Sends Qt's standard locations to test folders, so the run stays away from the user's own
    // files. It comes before the host and the plug-ins are set up.
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir queue;
    ASSERT_TRUE(queue.isValid());
    // Declared before the host on purpose of lifetime: locals are destroyed in reverse order, so
    // the host goes first and the loaders that brought in the plug-in code go after it.
    LoadedDeliverable projxml{"projxml"};
    LoadedDeliverable kdcaster{"kdcaster"};
    LoadedDeliverable scriptdeck{"scriptdeck"};
    LoadedDeliverable jobfolio{"jobfolio"};
    for (const LoadedDeliverable* d : {&projxml, &kdcaster, &scriptdeck, &jobfolio})
        ASSERT_TRUE(d->plugin) << d->loader.errorString().toStdString();
    TestHost host;
    // Set before the plug-ins are initialised, since the preferences page says that a new path
    // takes effect only after a restart.
    host.Context()->Settings()->SetValue("QueuedJobsPath", queue.path());
    host.App().InitializePlugins({projxml.plugin, kdcaster.plugin, scriptdeck.plugin, jobfolio.plugin});
    IJobManager* manager = host.Context()->JobManager();
    ASSERT_TRUE(manager);

    Document* document = host.NewDocument(true);
    HostScene* scene = document->HostSceneObject();
    const QVariantMap matte{{"diffuse-tint", "0.9,0.4,0.1"}, {"opacity", "1"}, {"specular-level", "0"}};
    AddBoxNode(scene, "Box", {{-1.0f, -1.0f, 0.0f}, {1.0f, 1.0f, 1.5f}}, "Box", matte);
    INode* light = scene->GetRoot()->AddLight("Light");
    qobject_cast<ITransformations*>(light)->SetTranslation({-3.0f, -2.0f, 5.0f}, false);
    // The 4:3 ratio passed here equals that of the 160 by 120 picture requested below.
    scene->GetCamera()->SetAll({0.0f, 0.0f, 0.8f}, false, 7.0f, 35.0f, 25.0f, 40.0f, 4.0f / 3.0f, 0.0f, 1.0f);

    QSharedPointer<IJobBuilder> job = manager->CreateJobBuilder();
    job->SetName("render later box");
    job->SetVersion("1");
    job->SetScene("scene.cartana");
    QSharedPointer<IJobTask> task = job->AddTask("160x120, draft");
    task->SetWidth(160);
    task->SetHeight(120);
    task->SetDraft(true);
    task->SetOutput("render later box.png");
    // The spaces around the text are deliberate: the log check at the end expects the message to
    // follow ": " directly, so the leading ones must have been trimmed.
    task->SetScript("print('  from the task script  ');");
    manager->Enqueue(scene, job.data());

    const QStringList folders = QDir(queue.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // One Enqueue must make exactly one job folder. Its name ends in a dash and the job name, and
    // the job file is named after the scene file.
    ASSERT_EQ(folders.size(), 1);
    ASSERT_TRUE(folders[0].endsWith("-render later box"));
    const QString jobFile = QDir(queue.path()).filePath(folders[0] + "/scene.cartanajob");
    const QString picturePath = QDir(queue.path()).filePath(folders[0] + "/render later box.png");

    // The QPointer turns null when the window is deleted, which is how the wait below learns that
    // the run is over, within a limit of 60 seconds.
    QPointer<QObject> window = manager->CreateRunnerWindow(nullptr, jobFile);
    ASSERT_TRUE(window);
    manager->StartRunnerWindow(window);
    // The ray tracer works on its own threads; the window closes itself after the last task.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 60000))
        << host.LogLines().join("\n").toStdString();

    const QImage picture(picturePath);
    // A picture that is missing or unreadable loads as a null image, whose size differs, so the
    // test stops here before it reads pixels.
    ASSERT_EQ(picture.size(), QSize(160, 120)) << host.LogLines().join("\n").toStdString();
    std::set<QRgb> colours;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            colours.insert(picture.pixel(x, y));
    // An empty picture would have a single colour; more than ten shows that shading really took
    // place, without tying the test to exact pixel values.
    EXPECT_GT(colours.size(), 10u);
    EXPECT_TRUE(host.LogContains(": from the task script")) << host.LogLines().join("\n").toStdString();
    EXPECT_TRUE(host.LogContains(": Start rendering '160x120, draft'"));
    // The log shows a cleaned absolute path, so the expected path is put through the same steps
    // before the comparison.
    EXPECT_TRUE(host.LogContains(
        QString(": Image saved to \"%1\"").arg(QDir::cleanPath(QFileInfo(picturePath).absoluteFilePath()))));
}
