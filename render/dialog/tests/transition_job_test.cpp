// "Transition Animation...": refused without two snapshots, the three-page wizard, and the job
// of one task per frame with its names, picture files, cameras and stored choices.
#include "job_wizard_fixture.h"
#include "snapshot_fixture.h"
#include "trans_snaps_first_panel.h"
#include "trans_snaps_second_panel.h"

#include <QComboBox>
#include <QLabel>
#include <QSlider>

namespace {

// Runs the transition wizard from the snapshot choice to the queued job and checks what the fake
// job manager recorded. TakeBoth puts two known views into the scene, RunFlight walks the three
// pages in order and finishes them, and a test then reads the job, its tasks or the scene's
// metadata. A test that needs other choices sets onFirst or onSecond before RunFlight, which calls
// them while the pages are open. Choices are stored on the scene, so a second wizard in the same
// test opens with those of the first.
class TransitionJobTest : public JobWizardTest
{
protected:
    // The base SetUp runs first because the scene is used straight after it. The user's angle of
    // -45 and distance of 77 lie outside the flight's ranges of 0 to 90 and 20 to 40, so a camera
    // left standing on some frame cannot pass for the user's.
    void SetUp() override
    {
        JobWizardTest::SetUp();
        kUserView.ApplyTo(scene->GetCamera());
    }
    // The order matters: with no stored names the wizard flies from snapshot 0 to snapshot 1, so
    // Front has to be taken before Side.
    void TakeBoth()
    {
        TakeSnapshot(host->Context(), scene, QStringLiteral("Front"), kFrontView);
        TakeSnapshot(host->Context(), scene, QStringLiteral("Side"), kSideView);
    }

    // Sets the frames (and curves) on the second page, then finishes the options page.
    void RunFlight(const QString& frames, int width = 800, int height = 600, bool draft = false,
                   const QString& jobName = QString())
    {
        Run(QStringLiteral("Transition Animation..."), [&](RenderingWizard* wizard) {
            if (onFirst)
                onFirst(qobject_cast<TransSnapsFirstPanel*>(wizard->GetPanel(0)));
            Next(wizard);
            auto* second = qobject_cast<TransSnapsSecondPanel*>(wizard->GetPanel(1));
            // A failed ASSERT returns from this lambda alone, not from the test. The checks after
            // RunFlight still run and would then report a missing job as well.
            ASSERT_TRUE(second);
            auto* field = second->findChild<QLineEdit*>(QStringLiteral("frames"));
            field->setText(frames);
            // QLineEdit::setText does not emit editingFinished, so the signal is sent by hand to
            // make the page take the number as if the user had left the field.
            emit field->editingFinished();
            if (onSecond)
                onSecond(second);
            Next(wizard);
            auto* options = qobject_cast<RenderingParametersPanel*>(wizard->GetPanel(2));
            // Unticked before the size is entered, because the tests expect width and height to
            // arrive exactly as passed, whatever proportions the snapshots hold.
            options->findChild<CheckBox*>(QStringLiteral("aspect"))->setChecked(false);
            FinishOptions(wizard, width, height, draft, jobName);
        });
    }

    std::function<void(TransSnapsFirstPanel*)> onFirst;
    std::function<void(TransSnapsSecondPanel*)> onSecond;
};

TEST_F(TransitionJobTest, FewerThanTwoSnapshotsOpenNothing)
{
    for (int snapshots : {0, 1}) {
        SCOPED_TRACE(snapshots);
        // The scene is kept between the passes, so the second pass adds one snapshot to none and
        // tests the largest count that is still refused.
        if (snapshots == 1)
            TakeSnapshot(host->Context(), scene, QStringLiteral("Only"), kFrontView);
        ui->messages.clear();
        // The empty callback is enough because no wizard is executed on this path, which the
        // unchanged execCount confirms.
        EXPECT_FALSE(Run(QStringLiteral("Transition Animation..."), {}));
        EXPECT_EQ(ui->execCount, 0);
        EXPECT_EQ(ui->messages,
                  QStringList{"You need at least 2 snapshots in the scene to use this animation"});
    }
}

TEST_F(TransitionJobTest, TwoSnapshotsOpenTheThreePageWizard)
{
    TakeBoth();
    QStringList steps;
    Run(QStringLiteral("Transition Animation..."), [&](RenderingWizard* wizard) {
        // Labels are picked by class name through the meta-object, and findChildren gives them in
        // child order, so the list also checks the order of the pages.
        for (QLabel* label : wizard->findChildren<QLabel*>())
            if (label->inherits("TopLabel"))
                steps << label->text();
    });
    EXPECT_EQ(wizardTitle, "Transition between snapshots");
    EXPECT_EQ(steps,
              (QStringList{"1. Snapshots Selection", "2. Transition Parameters", "3. Rendering Options"}));
    EXPECT_TRUE(ui->messages.isEmpty());
}

TEST_F(TransitionJobTest, TwentyFramesFromTheFirstSnapshotToTheSecond)
{
    TakeBoth();
    RunFlight(QStringLiteral("20"));
    const FakeJobManager::EnqueuedJob& job = OnlyJob();
    EXPECT_EQ(job.name, "transition animation 03.03.15 14:05:09");
    EXPECT_EQ(job.sceneFile, "scene.cartana");
    EXPECT_EQ(job.version, "1");
    ASSERT_EQ(job.tasks.size(), 20u);
    for (size_t i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        const FakeJobTask::Values& task = job.tasks[i];
        EXPECT_EQ(task.name, QStringLiteral("%1, 800x600, Production Mode").arg(i + 1));
        // The number is padded with zeros to two digits, the width of "20": i = 0 gives
        // image-01.png and i = 19 gives image-20.png. The task's name above carries the same
        // number without padding.
        EXPECT_EQ(task.output, QStringLiteral("image-%1.png").arg(i + 1, 2, 10, QLatin1Char('0')));
        EXPECT_TRUE(task.hasCamera);
        // The picture's proportions, whatever the snapshots hold.
        EXPECT_FLOAT_EQ(task.aspect, 800.0f / 600.0f);
        EXPECT_EQ(task.width, 800.0f);
        EXPECT_EQ(task.height, 600.0f);
        EXPECT_FALSE(task.draft);
        EXPECT_EQ(task.renderer, "renderer.test.sync");
        EXPECT_EQ(task.dpi, 150);
        EXPECT_TRUE(task.script.isEmpty());
    }
    // Frame 1 at t = 0, frame 20 at t = 1.
    const FakeJobTask::Values& start = job.tasks.front();
    // The time of frame i is i / (count - 1), so with 20 frames the last index gives 19 / 19 and
    // lands exactly on the second snapshot instead of one step short of it.
    EXPECT_FLOAT_EQ(start.rotationH, kFrontView.hAngle);
    EXPECT_FLOAT_EQ(start.rotationV, kFrontView.vAngle);
    EXPECT_FLOAT_EQ(start.distance, kFrontView.distance);
    EXPECT_FLOAT_EQ(start.fov, kFrontView.fov);
    EXPECT_FALSE(start.depthOfField);
    const FakeJobTask::Values& end = job.tasks.back();
    EXPECT_FLOAT_EQ(end.rotationH, kSideView.hAngle);
    EXPECT_FLOAT_EQ(end.rotationV, kSideView.vAngle);
    EXPECT_FLOAT_EQ(end.distance, kSideView.distance);
    EXPECT_FLOAT_EQ(end.center.x, kSideView.center.x);
    EXPECT_FLOAT_EQ(end.apertureSize, kSideView.aperture);
    EXPECT_FLOAT_EQ(end.focalDistance, kSideView.focal);
    EXPECT_TRUE(end.depthOfField);
    // The horizontal angle grows frame by frame.
    for (size_t i = 1; i < 20; ++i)
        EXPECT_GT(job.tasks[i].rotationH, job.tasks[i - 1].rotationH) << i;
    // The choices travel with the job's scene.
    EXPECT_EQ(job.metadata.value("render.trans_anim_from"), QVariant(QStringLiteral("Front")));
    EXPECT_EQ(job.metadata.value("render.trans_anim_to"), QVariant(QStringLiteral("Side")));
    // The types matter here too: the frame count is stored as an int and the curves as floats
    // between 0 and 1, not as slider positions.
    EXPECT_EQ(job.metadata.value("render.trans_anim_frames"), QVariant(20));
    EXPECT_EQ(job.metadata.value("render.trans_anim_start_curve"), QVariant(0.0f));
    EXPECT_EQ(job.metadata.value("render.trans_anim_end_curve"), QVariant(0.0f));
    // The user's camera is where it was.
    EXPECT_FLOAT_EQ(scene->GetCamera()->GetHAngle(), kUserView.hAngle);
    EXPECT_FLOAT_EQ(scene->GetCamera()->GetDistance(), kUserView.distance);
}

TEST_F(TransitionJobTest, EachTaskIsFilledInOneOrder)
{
    TakeBoth();
    RunFlight(QStringLiteral("2"), 320, 240, true);
    const QStringList calls = *Jobs()->calls;
    const int first = calls.indexOf("Builder.AddTask(1, 320x240, Draft Mode)");
    // indexOf gives -1 when the call is missing, and mid would then compare a meaningless stretch
    // of the log, so the test stops here.
    ASSERT_GE(first, 0);
    EXPECT_EQ(calls.mid(0, 3), (QStringList{"Builder.SetName(transition animation 03.03.15 14:05:09)",
                                            "Builder.SetScene(scene.cartana)", "Builder.SetVersion(1)"}));
    // Seventeen calls fill task 0 and the eighteenth starts the next task. SetAspect appears twice
    // on purpose: the camera fill writes the snapshot's 1.25, then the picture's 320 / 240 =
    // 1.33333 replaces it. With these two steps swapped, the picture would be rendered with the
    // snapshot's proportions.
    EXPECT_EQ(calls.mid(first, 18),
              (QStringList{
                  "Builder.AddTask(1, 320x240, Draft Mode)", "Task 0.SetWidth(320)", "Task 0.SetHeight(240)",
                  "Task 0.SetDraft(true)", "Task 0.SetRenderer(renderer.test.sync)", "Task 0.SetDpi(150)",
                  "Task 0.SetOutput(image-1.png)", "Task 0.SetRotation(0, 10)", "Task 0.SetHasCamera(true)",
                  "Task 0.SetDepthOfField(false)", "Task 0.SetFocalDistance(30)",
                  "Task 0.SetApertureSize(0.1)", "Task 0.SetCenter(0, 0, 0)", "Task 0.SetFov(40)",
                  "Task 0.SetAspect(1.25)", "Task 0.SetDistance(20)", "Task 0.SetAspect(1.33333)",
                  "Builder.AddTask(2, 320x240, Draft Mode)"}));
    EXPECT_EQ(calls.last(), "Enqueue");
}

TEST_F(TransitionJobTest, FrameNumbersArePaddedToTheFrameCount)
{
    TakeBoth();
    // The width of the number follows the digits of the count, so the names sort in frame order: 2
    // frames need one digit, 10 need two and 100 need three.
    const struct
    {
        const char* frames;
        size_t count;
        const char* first;
        const char* last;
    } cases[] = {{"2", 2, "image-1.png", "image-2.png"},
                 {"10", 10, "image-01.png", "image-10.png"},
                 {"100", 100, "image-001.png", "image-100.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frames);
        // Dropping the job of the previous pass leaves OnlyJob with the one queued in this pass.
        Jobs()->enqueued.clear();
        RunFlight(QString::fromLatin1(c.frames));
        const FakeJobManager::EnqueuedJob& job = OnlyJob();
        ASSERT_EQ(job.tasks.size(), c.count);
        EXPECT_EQ(job.tasks.front().output, c.first);
        EXPECT_EQ(job.tasks.back().output, c.last);
        EXPECT_FLOAT_EQ(job.tasks.front().rotationH, 0.0f);
        EXPECT_FLOAT_EQ(job.tasks.back().rotationH, 90.0f);
    }
}

TEST_F(TransitionJobTest, ATypedJobNameNamesTheJobAndPrefixesThePictures)
{
    TakeBoth();
    // The typed name is used in two ways. The job keeps "fly/by" as it is, while the picture files
    // get "fly_by", because a slash in a file name would be read as a folder. Twelve frames give
    // two-digit numbers.
    RunFlight(QStringLiteral("12"), 640, 480, true, QStringLiteral("fly/by"));
    const FakeJobManager::EnqueuedJob& job = OnlyJob();
    EXPECT_EQ(job.name, "fly/by");
    EXPECT_EQ(job.tasks.front().output, "fly_by-01.png");
    EXPECT_EQ(job.tasks.back().output, "fly_by-12.png");
    EXPECT_EQ(job.tasks.back().name, "12, 640x480, Draft Mode");
}

TEST_F(TransitionJobTest, TheNextWizardOpensWithTheSameChoices)
{
    TakeBoth();
    TakeSnapshot(host->Context(), scene, QStringLiteral("Top"), kUserView);
    // Top to Front is neither the default pair nor in ascending order, so a wizard that fell back
    // to snapshots 0 and 1 would fail the checks below.
    onFirst = [](TransSnapsFirstPanel* first) {
        first->findChild<QComboBox*>(QStringLiteral("leftSnap"))->setCurrentIndex(2);
        first->findChild<QComboBox*>(QStringLiteral("rightSnap"))->setCurrentIndex(0);
    };
    onSecond = [](TransSnapsSecondPanel* second) {
        QList<QSlider*> curves;
        for (QSlider* slider : second->findChildren<QSlider*>())
            if (slider->objectName() != "preview")
                curves << slider;
        // Sliders count in hundredths, so 25 and 80 are stored as 0.25 and 0.8. The two values
        // differ so that swapped start and end curves are noticed.
        curves[0]->setValue(25);
        curves[1]->setValue(80);
    };
    RunFlight(QStringLiteral("33"));
    ASSERT_EQ(OnlyJob().tasks.size(), 33u);
    EXPECT_EQ(scene->GetMetadata("render.trans_anim_start_curve"), QVariant(0.25f));
    EXPECT_EQ(scene->GetMetadata("render.trans_anim_end_curve"), QVariant(0.8f));

    QString from, to, frames;
    float start = 0, end = 0;
    // The second wizard is opened through Run, not RunFlight, so the two hooks do not set the
    // pages again and the values read are the stored ones. They are copied out inside the
    // callback, while the pages exist.
    Run(QStringLiteral("Transition Animation..."), [&](RenderingWizard* wizard) {
        auto* first = qobject_cast<TransSnapsFirstPanel*>(wizard->GetPanel(0));
        auto* second = qobject_cast<TransSnapsSecondPanel*>(wizard->GetPanel(1));
        from = first->GetFromName();
        to = first->GetToName();
        frames = second->findChild<QLineEdit*>(QStringLiteral("frames"))->text();
        start = second->GetStartCurve();
        end = second->GetEndCurve();
    });
    EXPECT_EQ(from, "Top");
    EXPECT_EQ(to, "Front");
    EXPECT_EQ(frames, "33");
    EXPECT_FLOAT_EQ(start, 0.25f);
    EXPECT_FLOAT_EQ(end, 0.8f);
}

TEST_F(TransitionJobTest, AFailedEnqueueIsShownAndNothingIsQueued)
{
    TakeBoth();
    Jobs()->enqueueError = QStringLiteral("No space left on device");
    RunFlight(QStringLiteral("5"));
    EXPECT_EQ(ui->messages, QStringList{"Error enqueuing job:\nNo space left on device"});
    EXPECT_TRUE(Jobs()->enqueued.empty());
    // The choices are kept on the scene even though the job failed, so the user can try again
    // without entering them anew.
    EXPECT_EQ(scene->GetMetadata("render.trans_anim_frames"), QVariant(5));
}

TEST_F(TransitionJobTest, FramesTypedWithoutFinishingTheEditAreCountedAsTheFlightIsDivided)
{
    TakeBoth();
    Run(QStringLiteral("Transition Animation..."), [&](RenderingWizard* wizard) {
        Next(wizard);
        // Next pressed while the field still has the focus: no edit was finished.
        wizard->GetPanel(1)->findChild<QLineEdit*>(QStringLiteral("frames"))->setText(QStringLiteral("1"));
        Next(wizard);
        FinishOptions(wizard, 100, 100, false);
    });
    const FakeJobManager::EnqueuedJob& job = OnlyJob();
    // The typed 1 is raised to 2 when the page is left. Both the task count and the division by
    // count - 1 have to use the raised number: one frame would divide by zero, while two give t =
    // 0 and t = 1.
    ASSERT_EQ(job.tasks.size(), 2u);
    EXPECT_FLOAT_EQ(job.tasks[0].rotationH, 0.0f);
    EXPECT_FLOAT_EQ(job.tasks[1].rotationH, 90.0f);
    EXPECT_EQ(job.metadata.value("render.trans_anim_frames"), QVariant(2));
}

TEST_F(TransitionJobTest, AFlightWithoutFramesQueuesNoJob)
{
    // A wizard finished without leaving the frames page keeps what was typed; text that is no
    // number would give a job that renders nothing.
    TakeBoth();
    RenderingWizard wizard(nullptr);
    auto* first = new TransSnapsFirstPanel(scene->GetSnapshotManager(), scene, nullptr);
    auto* second = new TransSnapsSecondPanel(first, scene->GetSnapshotManager(), scene, nullptr);
    wizard.AddPanel(first);
    wizard.AddPanel(second);
    wizard.AddPanel(new RenderingParametersPanel(scene, 2, nullptr));
    second->findChild<QLineEdit*>(QStringLiteral("frames"))->setText(QStringLiteral("abc"));
    ASSERT_EQ(second->GetFrames(), 0);
    // The slot is called by name, skipping the page changes that would have corrected the text.
    // "abc" therefore reaches it as 0 frames, and the job is refused with a message. invokeMethod
    // returns false if the name or the argument type matches no slot, hence the ASSERT.
    ASSERT_TRUE(QMetaObject::invokeMethod(listener, "onSnapTransDlgOk", Q_ARG(RenderingWizard*, &wizard)));
    EXPECT_TRUE(Jobs()->enqueued.empty());
    EXPECT_EQ(ui->messages, QStringList{"Error enqueuing job:\nThe job has nothing to render"});
}

} // namespace
