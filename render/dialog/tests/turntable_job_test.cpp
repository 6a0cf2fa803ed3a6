// "Turntable Animation...": the wizard, and the job of one task per camera position with its
// names, picture files, cameras and the grid stored with the scene.
#include "animation_parameters_panel.h"
#include "job_wizard_fixture.h"

#include <QLabel>

namespace {

// Gives each test a scene camera with known, unequal values, so a field that ends up in the wrong
// place shows as a wrong number. RunGrid walks the real wizard from the first page to the finished
// job; the tests then read the queued job, the recorded calls or the scene's metadata.
class TurntableJobTest : public JobWizardTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the next statement already uses the inherited scene.
        JobWizardTest::SetUp();
        // In order: centre, depth of field, distance 40, horizontal angle 30, vertical angle 20,
        // field of view 35, aspect 1.5, aperture 0.25 and focal distance 55. The expectations
        // below repeat these numbers, so a change here has to be carried through them.
        scene->GetCamera()->SetAll(TVec3<float>{1.0f, 2.0f, 3.0f}, true, 40.0f, 30.0f, 20.0f, 35.0f, 1.5f,
                                   0.25f, 55.0f);
    }

    // Sets the grid on the first page, then finishes the options page.
    void RunGrid(int vSteps, int hSteps, int width = 640, int height = 480, bool draft = false,
                 const QString& jobName = QString())
    {
        Run(QStringLiteral("Turntable Animation..."), [&](RenderingWizard* wizard) {
            auto* grid = qobject_cast<AnimationParametersPanel*>(wizard->GetPanel(0));
            // A failed assertion returns from the lambda only; the test body goes on after Run.
            ASSERT_TRUE(grid);
            // The hook runs before the step counts are set, so it can choose angles but any step
            // count it sets is overwritten.
            if (setUp)
                setUp(grid);
            grid->SetVSteps(vSteps);
            grid->SetHSteps(hSteps);
            Next(wizard);
            FinishOptions(wizard, width, height, draft, jobName);
        });
    }

    // Optional changes to the grid page. An empty function tests false and is skipped, which
    // leaves the page at its defaults; once assigned it applies to every further RunGrid of the
    // same test.
    std::function<void(AnimationParametersPanel*)> setUp;
};

TEST_F(TurntableJobTest, TheWizardHasTheGridPageThenTheOptions)
{
    QStringList steps;
    QString optionsButton;
    Run(QStringLiteral("Turntable Animation..."), [&](RenderingWizard* wizard) {
        ASSERT_EQ(wizard->GetPanelCount(), 2);
        for (QLabel* label : wizard->findChildren<QLabel*>())
            if (label->inherits("TopLabel"))
                steps << label->text();
        Next(wizard);
        // Read after Next, because this is the text the button has on the options page.
        optionsButton = wizard->findChild<QPushButton*>(QStringLiteral("next"))->text();
    });
    EXPECT_EQ(wizardTitle, "Turntable Animation");
    EXPECT_EQ(steps, (QStringList{"1. Rotation Parameters", "2. Rendering Options"}));
    EXPECT_EQ(optionsButton, "Enqueue");
    // Cancelled: nothing queued, the camera as it was.
    EXPECT_TRUE(Jobs()->enqueued.empty());
    // 30 is the horizontal angle given in SetUp.
    EXPECT_FLOAT_EQ(scene->GetCamera()->GetHAngle(), 30.0f);
}

// A full turn in 16 steps is 360 / 16 = 22.5 degrees apart. The last task stands at 15 * 22.5 =
// 337.5, not at 360, which would show the first position again.
TEST_F(TurntableJobTest, SixteenStepsOfAFullTurn)
{
    RunGrid(1, 16, 1920, 1080, false);
    const FakeJobManager::EnqueuedJob& job = OnlyJob();
    EXPECT_EQ(job.name, "turntable animation 03.03.15 14:05:09");
    EXPECT_EQ(job.sceneFile, "scene.cartana");
    EXPECT_EQ(job.version, "1");
    ASSERT_EQ(job.tasks.size(), 16u);
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        const FakeJobTask::Values& task = job.tasks[size_t(i)];
        const double h = 22.5 * i;
        // Horizontal angle first, then vertical, both with two decimals; the picture size and the
        // mode follow.
        EXPECT_EQ(task.name, QStringLiteral("%1 - 20.00, 1920x1080, Production Mode").arg(h, 0, 'f', 2));
        // Pictures count from 1 while tasks count from 0, and 16 steps need two digits: task 0
        // writes image-01.png.
        EXPECT_EQ(task.output, QStringLiteral("image-%1.png").arg(i + 1, 2, 10, QLatin1Char('0')));
        // The horizontal angle comes from the grid, not from the camera's 30. The vertical one is
        // the camera's 20, since with a single step the range starts and ends there.
        EXPECT_FLOAT_EQ(task.rotationH, float(h));
        EXPECT_FLOAT_EQ(task.rotationV, 20.0f);
        EXPECT_FLOAT_EQ(task.distance, 40.0f);
        EXPECT_TRUE(task.hasCamera);
        EXPECT_TRUE(task.depthOfField);
        EXPECT_FLOAT_EQ(task.focalDistance, 55.0f);
        EXPECT_FLOAT_EQ(task.apertureSize, 0.25f);
        EXPECT_FLOAT_EQ(task.center.x, 1.0f);
        EXPECT_FLOAT_EQ(task.center.y, 2.0f);
        EXPECT_FLOAT_EQ(task.center.z, 3.0f);
        EXPECT_FLOAT_EQ(task.fov, 35.0f);
        EXPECT_FLOAT_EQ(task.aspect, 1.5f);
        EXPECT_EQ(task.width, 1920.0f);
        EXPECT_EQ(task.height, 1080.0f);
        EXPECT_FALSE(task.draft);
        EXPECT_EQ(task.renderer, "renderer.test.sync");
        EXPECT_EQ(task.dpi, 150);
        EXPECT_TRUE(task.script.isEmpty());
    }
    EXPECT_EQ(job.tasks[0].name, "0.00 - 20.00, 1920x1080, Production Mode");
    EXPECT_EQ(job.tasks[15].name, "337.50 - 20.00, 1920x1080, Production Mode");
    // The grid travels with the job's scene.
    EXPECT_EQ(job.metadata.value("render.h_steps"), QVariant(16));
    EXPECT_EQ(job.metadata.value("render.h_start_angle"), QVariant(0.0f));
    EXPECT_EQ(job.metadata.value("render.h_end_angle"), QVariant(360.0f));
    EXPECT_EQ(job.metadata.value("render.v_steps"), QVariant(1));
    EXPECT_EQ(job.metadata.value("render.v_start_angle"), QVariant(20.0f));
    EXPECT_EQ(job.metadata.value("render.v_end_angle"), QVariant(20.0f));
    EXPECT_EQ(job.metadata.value("render.width").toInt(), 1920);
    // Every preview and page change is undone: the user's camera is where it was.
    EXPECT_FLOAT_EQ(scene->GetCamera()->GetHAngle(), 30.0f);
}

// Compares the recorded builder and task calls as text, so swapping two setters fails here even
// when the finished job would hold the same values.
TEST_F(TurntableJobTest, EachTaskIsFilledInOneOrder)
{
    RunGrid(1, 2, 320, 200, true);
    const QStringList calls = *Jobs()->calls;
    // indexOf gives -1 when no task was added; the assertion after it stops the test before mid
    // would be asked for a slice from there.
    const int first = calls.indexOf("Builder.AddTask()");
    ASSERT_GE(first, 0);
    EXPECT_EQ(calls.mid(0, 3), (QStringList{"Builder.SetName(turntable animation 03.03.15 14:05:09)",
                                            "Builder.SetScene(scene.cartana)", "Builder.SetVersion(1)"}));
    // The 18 entries are the first AddTask, its 16 setters and the second AddTask. Ending on the
    // next AddTask proves that one task is complete before another begins.
    EXPECT_EQ(calls.mid(first, 18),
              (QStringList{"Builder.AddTask()", "Task 0.SetWidth(320)", "Task 0.SetHeight(200)",
                           "Task 0.SetDraft(true)", "Task 0.SetRenderer(renderer.test.sync)",
                           "Task 0.SetDpi(150)", "Task 0.SetOutput(image-1.png)", "Task 0.SetHasCamera(true)",
                           "Task 0.SetDepthOfField(true)", "Task 0.SetFocalDistance(55)",
                           "Task 0.SetApertureSize(0.25)", "Task 0.SetCenter(1, 2, 3)", "Task 0.SetFov(35)",
                           "Task 0.SetAspect(1.5)", "Task 0.SetRotation(0, 20)", "Task 0.SetDistance(40)",
                           "Task 0.SetName(0.00 - 20.00, 320x200, Draft Mode)", "Builder.AddTask()"}));
    // The job is handed over after all tasks are in it.
    EXPECT_EQ(calls.last(), "Enqueue");
}

// An axis with one step adds no number, and a longer one is padded to the digits of its own step
// count. For 10 x 100 that means two digits for vertical and three for horizontal, from
// image-01-001.png to image-10-100.png.
TEST_F(TurntableJobTest, PictureSuffixesNumberEachAxisWithMoreThanOneStep)
{
    const struct
    {
        int v, h;
        const char* first;
        const char* last;
    } cases[] = {
        {1, 1, "image.png", "image.png"},
        {1, 16, "image-01.png", "image-16.png"},
        {5, 1, "image-1.png", "image-5.png"},
        {3, 24, "image-1-01.png", "image-3-24.png"},
        {12, 8, "image-01-1.png", "image-12-8.png"},
        {10, 100, "image-01-001.png", "image-10-100.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(c.v).arg(c.h).toStdString());
        // Each round queues a job of its own, so the one from the round before has to go before
        // OnlyJob looks.
        Jobs()->enqueued.clear();
        RunGrid(c.v, c.h);
        const FakeJobManager::EnqueuedJob& job = OnlyJob();
        ASSERT_EQ(job.tasks.size(), size_t(c.v * c.h));
        EXPECT_EQ(job.tasks.front().output, c.first);
        EXPECT_EQ(job.tasks.back().output, c.last);
    }
}

// Tasks run through both horizontal angles before the vertical angle moves on. Three vertical
// steps over 0 to 60 include both ends, 60 / 2 = 30 apart, while two horizontal steps over 360
// stand at 0 and 180.
TEST_F(TurntableJobTest, TwoByThreeRunsVerticalOuterHorizontalInner)
{
    setUp = [](AnimationParametersPanel* grid) {
        grid->SetHEndAngle(360.0f);
        grid->SetVStartAngle(0.0f);
        grid->SetVEndAngle(60.0f);
    };
    RunGrid(3, 2);
    const FakeJobManager::EnqueuedJob& job = OnlyJob();
    const struct
    {
        float h, v;
        const char* output;
    } expected[] = {{0, 0, "image-1-1.png"},    {180, 0, "image-1-2.png"}, {0, 30, "image-2-1.png"},
                    {180, 30, "image-2-2.png"}, {0, 60, "image-3-1.png"},  {180, 60, "image-3-2.png"}};
    ASSERT_EQ(job.tasks.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(job.tasks[i].rotationH, expected[i].h);
        EXPECT_FLOAT_EQ(job.tasks[i].rotationV, expected[i].v);
        EXPECT_EQ(job.tasks[i].output, expected[i].output);
    }
    // Task 3 is the second vertical and second horizontal step. Its name puts the horizontal angle
    // first, whereas its file name, image-2-2.png, numbers the vertical step first.
    EXPECT_EQ(job.tasks[3].name, "180.00 - 30.00, 640x480, Production Mode");
}

// The typed name stays unchanged in the job and in the metadata. In picture names the colon
// becomes an underscore, and the step number follows as usual.
TEST_F(TurntableJobTest, ATypedJobNameNamesTheJobAndPrefixesThePictures)
{
    RunGrid(1, 4, 800, 600, true, QStringLiteral("Spin: 360"));
    const FakeJobManager::EnqueuedJob& job = OnlyJob();
    EXPECT_EQ(job.name, "Spin: 360");
    ASSERT_EQ(job.tasks.size(), 4u);
    EXPECT_EQ(job.tasks[0].output, "Spin_ 360-1.png");
    EXPECT_EQ(job.tasks[3].output, "Spin_ 360-4.png");
    EXPECT_EQ(job.tasks[1].name, "90.00 - 20.00, 800x600, Draft Mode");
    EXPECT_EQ(job.metadata.value("render.job_name").toString(), "Spin: 360");
}

// The grid and picture size are kept in the scene even though no job was queued, so the user need
// not enter them again after an error.
TEST_F(TurntableJobTest, AFailedEnqueueIsShownAndTheChoicesStayStored)
{
    Jobs()->enqueueError = QStringLiteral("The queue folder is read-only");
    setUp = [](AnimationParametersPanel* grid) { grid->SetHStartAngle(-90.0f); };
    RunGrid(2, 8, 512, 256);
    EXPECT_EQ(ui->messages, QStringList{"Error enqueuing job:\nThe queue folder is read-only"});
    EXPECT_TRUE(Jobs()->enqueued.empty());
    EXPECT_EQ(scene->GetMetadata("render.h_steps"), QVariant(8));
    EXPECT_EQ(scene->GetMetadata("render.v_steps"), QVariant(2));
    EXPECT_EQ(scene->GetMetadata("render.h_start_angle"), QVariant(-90.0f));
    EXPECT_EQ(scene->GetMetadata("render.width").toInt(), 512);
    EXPECT_EQ(scene->GetMetadata("render.height").toInt(), 256);
}

TEST_F(TurntableJobTest, TheNextWizardOpensWithTheStoredGrid)
{
    setUp = [](AnimationParametersPanel* grid) { grid->SetHEndAngle(180.0f); };
    // This first run stores the grid that the second wizard is expected to read.
    RunGrid(2, 5);
    int hSteps = 0, vSteps = 0;
    float hEnd = 0.0f;
    Run(QStringLiteral("Turntable Animation..."), [&](RenderingWizard* wizard) {
        auto* grid = qobject_cast<AnimationParametersPanel*>(wizard->GetPanel(0));
        // Copied into locals because the checks run after Run has returned.
        hSteps = grid->GetHSteps();
        vSteps = grid->GetVSteps();
        hEnd = grid->GetHEndAngle();
    });
    EXPECT_EQ(hSteps, 5);
    EXPECT_EQ(vSteps, 2);
    EXPECT_FLOAT_EQ(hEnd, 180.0f);
}

// Calls the finishing slot directly with a hand-built wizard, so the page change that RunGrid
// makes through Next never happens.
TEST_F(TurntableJobTest, AGridWithoutPositionsQueuesNoJob)
{
    // A wizard finished without leaving the grid page keeps what was typed; a count of 0 would
    // give a job that renders nothing.
    RenderingWizard wizard(nullptr);
    auto* grid = new AnimationParametersPanel(scene, nullptr);
    wizard.AddPanel(grid);
    wizard.AddPanel(new RenderingParametersPanel(scene, 2, nullptr));
    // Setting the text from code does not emit editingFinished, so the 0 stays in the field. The
    // third line edit is picked by position; the assertion on GetHSteps confirms that it is the
    // horizontal count.
    grid->findChildren<QLineEdit*>().at(2)->setText(QStringLiteral("0"));
    ASSERT_EQ(grid->GetHSteps(), 0);
    // The slot is looked up by name and argument type at run time. A renamed slot or a changed
    // signature still compiles, but invokeMethod then returns false and the assertion fails.
    ASSERT_TRUE(QMetaObject::invokeMethod(listener, "onAnimDlgOk", Q_ARG(RenderingWizard*, &wizard)));
    EXPECT_TRUE(Jobs()->enqueued.empty());
    EXPECT_EQ(ui->messages, QStringList{"Error enqueuing job:\nThe job has nothing to render"});
    // The 0 is stored like any other count, although no job came of it.
    EXPECT_EQ(scene->GetMetadata("render.h_steps"), QVariant(0));
}

} // namespace
