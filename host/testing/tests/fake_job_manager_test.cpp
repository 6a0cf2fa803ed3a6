// The recording job manager: made by the host from its announced type, new tasks with the
// job manager's defaults, calls kept in order, jobs copied at Enqueue, failures on request.
#include <vortatest/fake_job_manager.h>
#include <vortatest/test_host.h>

#include <hostcore/host_scene.h>

#include <vorta/Exceptions.h>
#include <vorta/Scene.h>

#include <gtest/gtest.h>

namespace {

// Registering only announces the type: the manager stays null until InitializePlugins, which
// creates it even for an empty plugin list.
TEST(FakeJobManager, TheHostMakesItOnceEveryPluginIsInitialised)
{
    TestHost host;
    RegisterFakeJobManager(host.Context());
    EXPECT_EQ(host.Context()->JobManager(), nullptr);
    host.App().InitializePlugins({});
    // Stops the test on null; otherwise two null pointers would compare equal below and hide a
    // missing manager.
    ASSERT_NE(FakeJobManager::Of(host.Context()), nullptr);
    EXPECT_EQ(FakeJobManager::Of(host.Context()),
              dynamic_cast<FakeJobManager*>(host.Context()->JobManager()));
}

// Only two task defaults are neither zero, empty nor false: draft is on and the resolution is 72
// dpi. Code that relies on unset fields depends on these values.
TEST(FakeJobManager, ANewTaskHoldsTheDefaults)
{
    FakeJobManager manager;
    QSharedPointer<IJobBuilder> builder = manager.CreateJobBuilder();
    EXPECT_TRUE(builder->GetName().isEmpty());
    EXPECT_TRUE(builder->GetVersion().isEmpty());
    EXPECT_TRUE(builder->GetScene().isEmpty());
    QSharedPointer<IJobTask> task = builder->AddTask(QStringLiteral("one"));
    EXPECT_EQ(task->GetName(), "one");
    // Exact float comparison is fine here, since zero is stored directly and not computed.
    EXPECT_EQ(task->GetWidth(), 0.0f);
    EXPECT_EQ(task->GetHeight(), 0.0f);
    EXPECT_TRUE(task->GetDraft());
    EXPECT_EQ(task->GetDpi(), 72);
    EXPECT_TRUE(task->GetRenderer().isEmpty());
    EXPECT_TRUE(task->GetOutput().isEmpty());
    EXPECT_TRUE(task->GetScript().isEmpty());
    EXPECT_FALSE(task->GetHasCamera());
    EXPECT_FALSE(task->GetDepthOfField());
    EXPECT_EQ(task->GetRotationH(), 0.0f);
    EXPECT_EQ(task->GetRotationV(), 0.0f);
    EXPECT_EQ(task->GetFov(), 0.0f);
    EXPECT_EQ(task->GetAspect(), 0.0f);
    EXPECT_EQ(task->GetDistance(), 0.0f);
    EXPECT_EQ(task->GetFocalDistance(), 0.0f);
    EXPECT_EQ(task->GetApertureSize(), 0.0f);
    EXPECT_EQ(task->GetCenter().x, 0.0f);
    EXPECT_EQ(task->GetCenter().y, 0.0f);
    EXPECT_EQ(task->GetCenter().z, 0.0f);
}

// Fills a job with two tasks, queues it, then changes the first task and the scene. The log must
// show the late task change, while the queued copy must not.
TEST(FakeJobManager, CallsAreKeptInOrderAndTheJobIsCopiedWithTheSceneMetadata)
{
    TestHost host;
    HostScene* scene = host.NewScene();
    // Set before Enqueue so that the queued job can pick it up; the same key is overwritten
    // afterwards.
    scene->SetMetadata(QStringLiteral("render.width"), 640);
    FakeJobManager manager;
    QSharedPointer<IJobBuilder> builder = manager.CreateJobBuilder();
    builder->SetName(QStringLiteral("job"));
    builder->SetScene(QStringLiteral("scene.cartana"));
    builder->SetVersion(QStringLiteral("1"));
    QSharedPointer<IJobTask> first = builder->AddTask(QStringLiteral("a"));
    first->SetDraft(false);
    first->SetWidth(640.0f);
    QSharedPointer<IJobTask> second = builder->AddTask(QStringLiteral("b"));
    // 22.5 has an exact binary form, so the equality check on the copy needs no tolerance.
    second->SetRotation(22.5f, -10.0f);
    second->SetOutput(QStringLiteral("b.png"));
    manager.Enqueue(scene, builder.data());
    // Changes after Enqueue do not reach the copy.
    first->SetWidth(1.0f);
    scene->SetMetadata(QStringLiteral("render.width"), 1);

    // Tasks are numbered in the order they were added, so "a" is Task 0 and "b" is Task 1. The
    // last entry follows "Enqueue", which shows that a queued task still logs its setters. Changes
    // to scene metadata do not appear in the log.
    EXPECT_EQ(*manager.calls,
              (QStringList{"Builder.SetName(job)", "Builder.SetScene(scene.cartana)", "Builder.SetVersion(1)",
                           "Builder.AddTask(a)", "Task 0.SetDraft(false)", "Task 0.SetWidth(640)",
                           "Builder.AddTask(b)", "Task 1.SetRotation(22.5, -10)", "Task 1.SetOutput(b.png)",
                           "Enqueue", "Task 0.SetWidth(1)"}));
    // Must hold before element 0 is read, hence ASSERT and not EXPECT; the task count below is
    // checked for the same reason.
    ASSERT_EQ(manager.enqueued.size(), 1u);
    const FakeJobManager::EnqueuedJob& job = manager.enqueued[0];
    // The scene is kept as the same pointer. Only its metadata is copied, which is why the last
    // check still finds 640 although the scene now holds 1.
    EXPECT_EQ(job.scene, scene);
    EXPECT_EQ(job.name, "job");
    EXPECT_EQ(job.version, "1");
    EXPECT_EQ(job.sceneFile, "scene.cartana");
    ASSERT_EQ(job.tasks.size(), 2u);
    EXPECT_EQ(job.tasks[0].width, 640.0f);
    EXPECT_FALSE(job.tasks[0].draft);
    EXPECT_EQ(job.tasks[1].name, "b");
    EXPECT_EQ(job.tasks[1].rotationH, 22.5f);
    EXPECT_EQ(job.tasks[1].output, "b.png");
    EXPECT_EQ(job.metadata.value("render.width").toInt(), 640);
}

// A non-empty enqueueError makes Enqueue throw with that text. The attempt is still logged, but no
// job is stored.
TEST(FakeJobManager, EnqueueThrowsTheScriptedErrorAndKeepsNothing)
{
    FakeJobManager manager;
    manager.enqueueError = QStringLiteral("Disk full");
    QSharedPointer<IJobBuilder> builder = manager.CreateJobBuilder();
    try {
        manager.Enqueue(nullptr, builder.data());
        // Reached only if Enqueue returns normally. An exception of an unrelated type is not
        // caught here and fails the test through GoogleTest.
        FAIL() << "Enqueue did not throw";
    } catch (const Exception& e) {
        EXPECT_EQ(e.GetMessage(), "Disk full");
    }
    EXPECT_TRUE(manager.enqueued.empty());
    EXPECT_EQ(*manager.calls, QStringList{"Enqueue"});
}

} // namespace
