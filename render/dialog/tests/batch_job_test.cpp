// "Batch Rendering...": the three-page wizard and the job of one task per picture, with its
// names, picture files, scripts and the choices stored with the scene.
#include "batch_first_panel.h"
#include "batch_second_panel.h"
#include "job_wizard_fixture.h"

#include <hostcore/mesh_node.h>
#include <vortatest/mesh_fixtures.h>

#include <QListWidget>
#include <QSignalSpy>

namespace {

// Runs the batch wizard from its menu entry to the queue and checks the job that the fake job
// manager receives. SetUp() builds a scene with two shapes, and RunBatch() walks the three pages:
// shape and side, pictures with the fit options, then the rendering options. Most tests then read
// OnlyJob() or the ordered call log, while others use Run() directly to look at a page on the way.
// The choices are also stored with the scene, so a second wizard in the same test starts from what
// the first one left there.
class BatchJobTest : public JobWizardTest
{
protected:
    void SetUp() override
    {
        JobWizardTest::SetUp();
        HostScene* hostScene = document->HostSceneObject();
        std::vector<MeshPartData> parts;
        // Box gets two materials and Lid only one, so the side list depends on the shape. Shape
        // row 0 with side row 1 means Box and Back; shape row 1 with side row 0 means Lid and Top.
        for (const char* material : {"Front", "Back"}) {
            MeshPartData part;
            part.name = QString::fromLatin1(material);
            part.material = part.name;
            AppendBox(TBBox<float>{{0, 0, 0}, {1, 1, 1}}, part.vertices, part.indices);
            parts.push_back(part);
        }
        hostScene->AddNode(hostScene->CreateStaticMesh(QStringLiteral("Box"), std::move(parts)), nullptr);
        AddBoxNode(hostScene, QStringLiteral("Lid"), TBBox<float>{{0, 1, 0}, {1, 2, 1}},
                   QStringLiteral("Top"));
    }

    // Chooses the shape and side rows, adds the pictures, ticks the options and finishes the
    // options page.
    void RunBatch(const QStringList& pictures, int objectRow = 0, int sideRow = 1, bool fitImages = false,
                  bool fitView = false, int width = 1920, int height = 1080, bool draft = true,
                  const QString& jobName = QString())
    {
        Run(QStringLiteral("Batch Rendering..."), [&](RenderingWizard* wizard) {
            auto* shape = qobject_cast<BatchFirstPanel*>(wizard->GetPanel(0));
            ASSERT_TRUE(shape);
            // The shape is chosen before the side, because the side row counts within the
            // materials of the chosen shape.
            shape->findChild<QListWidget*>(QStringLiteral("left"))->setCurrentRow(objectRow);
            shape->findChild<QListWidget*>(QStringLiteral("right"))->setCurrentRow(sideRow);
            Next(wizard);
            auto* images = qobject_cast<BatchSecondPanel*>(wizard->GetPanel(1));
            ASSERT_TRUE(images);
            // Read before the pictures are added, while the page is still empty.
            nextOnPictures = NextEnabled(wizard);
            for (const QString& picture : pictures)
                images->AddImage(picture);
            for (CheckBox* box : images->findChildren<CheckBox*>()) {
                // Clicks a box only when its state differs from the wanted one, since choices
                // stored by an earlier run may have ticked it already.
                if ((box->text() == "Fit the shape to images" && box->isChecked() != fitImages) ||
                    (box->text() == "Fit the shape to view" && box->isChecked() != fitView))
                    box->click();
            }
            Next(wizard);
            FinishOptions(wizard, width, height, draft, jobName);
        });
    }

    static QString Script(const QString& node, const QString& material, const QString& picture)
    {
        // The three values are filled in by one arg() call, which does not search the inserted
        // text again. A percent sign in a picture's path therefore stays as it is.
        return QStringLiteral("var n = node(\"%1\");\nn.material(\"%2\").diffuseTexture = \"%3\";\n")
            .arg(node, material, picture);
    }

    // Starts as true, so expecting false proves that RunBatch() reached the pictures page and
    // found Next disabled there.
    bool nextOnPictures = true;
};

// The callback ends on the pictures page without finishing the wizard, so no job may be queued.
TEST_F(BatchJobTest, TheWizardHasShapePicturesAndOptions)
{
    QStringList steps;
    Run(QStringLiteral("Batch Rendering..."), [&](RenderingWizard* wizard) {
        // The step headings are recognised by their class name, which keeps other labels of the
        // pages out of the list.
        for (QLabel* label : wizard->findChildren<QLabel*>())
            if (label->inherits("TopLabel"))
                steps << label->text();
        EXPECT_TRUE(NextEnabled(wizard));
        Next(wizard);
        // No picture yet: no way on.
        EXPECT_FALSE(NextEnabled(wizard));
    });
    EXPECT_EQ(wizardTitle, "Batch Rendering");
    EXPECT_EQ(steps, (QStringList{"1. Object Selection", "2. Images Selection", "3. Rendering Options"}));
    EXPECT_TRUE(Jobs()->enqueued.empty());
}

TEST_F(BatchJobTest, OneTaskPerPictureInListOrder)
{
    const QStringList pictures{"/shots/one/cover.png", "/shots/two/cover.png", "/shots/back.jpg"};
    RunBatch(pictures, 0, 1, false, false, 1920, 1080, true);
    EXPECT_FALSE(nextOnPictures);
    const FakeJobManager::EnqueuedJob& job = OnlyJob();
    EXPECT_EQ(job.name, "batch rendering 03.03.15 14:05:09");
    EXPECT_EQ(job.sceneFile, "scene.cartana");
    EXPECT_EQ(job.version, "1");
    ASSERT_EQ(job.tasks.size(), 3u);
    const struct
    {
        const char* name;
        const char* output;
    } expected[] = {
        {"cover 1920x1080, Draft Mode", "cover.png"},
        {"cover-1 1920x1080, Draft Mode", "cover-1.png"},
        {"back 1920x1080, Draft Mode", "back.png"},
    };
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const FakeJobTask::Values& task = job.tasks[i];
        EXPECT_EQ(task.name, expected[i].name);
        EXPECT_EQ(task.output, expected[i].output);
        EXPECT_EQ(task.width, 1920.0f);
        EXPECT_EQ(task.height, 1080.0f);
        EXPECT_TRUE(task.draft);
        EXPECT_EQ(task.renderer, "renderer.test.sync");
        EXPECT_EQ(task.dpi, 150);
        EXPECT_EQ(task.script, Script("Box", "Back", pictures[int(i)]));
        // The scene's own camera, as the script leaves it.
        EXPECT_FALSE(task.hasCamera);
    }
    EXPECT_EQ(job.metadata.value("render.batch_node"), QVariant("Box"));
    EXPECT_EQ(job.metadata.value("render.batch_material"), QVariant("Back"));
    EXPECT_EQ(job.metadata.value("render.batch_fit_to_images"), QVariant(false));
    EXPECT_EQ(job.metadata.value("render.batch_fit_to_view"), QVariant(false));
    EXPECT_TRUE(ui->messages.isEmpty());
}

// Compares the whole call log, so an added, missing or moved call fails the test, a camera call
// included. Both options are ticked here, and each adds its own line to the script, images before
// view.
TEST_F(BatchJobTest, EachTaskIsFilledInOneOrder)
{
    RunBatch({"/shots/cover.png"}, 1, 0, true, true, 640, 480, false);
    const QStringList calls = *Jobs()->calls;
    const QString script = Script("Lid", "Top", "/shots/cover.png") +
                           "try { n.generator.fitToImages(); } catch(e) {}\n"
                           "tools.fitToView({padding:0.1, keepAspect:true});";
    EXPECT_EQ(
        calls,
        (QStringList{"Builder.SetName(batch rendering 03.03.15 14:05:09)", "Builder.SetScene(scene.cartana)",
                     "Builder.SetVersion(1)", "Builder.AddTask(cover 640x480, Production Mode)",
                     "Task 0.SetOutput(cover.png)", "Task 0.SetWidth(640)", "Task 0.SetHeight(480)",
                     "Task 0.SetDraft(false)", "Task 0.SetRenderer(renderer.test.sync)", "Task 0.SetDpi(150)",
                     "Task 0.SetScript(" + script + ")", "Enqueue"}));
    const FakeJobManager::EnqueuedJob& job = OnlyJob();
    EXPECT_EQ(job.metadata.value("render.batch_node"), QVariant("Lid"));
    EXPECT_EQ(job.metadata.value("render.batch_material"), QVariant("Top"));
    EXPECT_EQ(job.metadata.value("render.batch_fit_to_images"), QVariant(true));
    EXPECT_EQ(job.metadata.value("render.batch_fit_to_view"), QVariant(true));
}

// The typed name replaces only the generated job name and keeps its colon. The task and its file
// are still named after the picture.
TEST_F(BatchJobTest, ATypedJobNameNamesOnlyTheJob)
{
    RunBatch({"/shots/cover.png"}, 0, 0, false, false, 800, 600, false, QStringLiteral("Spring: covers"));
    const FakeJobManager::EnqueuedJob& job = OnlyJob();
    EXPECT_EQ(job.name, "Spring: covers");
    ASSERT_EQ(job.tasks.size(), 1u);
    EXPECT_EQ(job.tasks[0].name, "cover 800x600, Production Mode");
    EXPECT_EQ(job.tasks[0].output, "cover.png");
}

// The question mark becomes an underscore, so "a?b" collides with the real "a_b", and the second
// gets "-1". Names are compared after this replacement and without regard to case: "cover"
// following "Cover" also gets a number, as the two would be one file where the file system ignores
// case.
TEST_F(BatchJobTest, PictureNamesAreMadeSafeAndNeverShareAFile)
{
    RunBatch(
        {"/shots/a?b.png", "/shots/a_b.png", "/shots/Cover.png", "/other/cover.png", "/shots/50% off.png"});
    const FakeJobManager::EnqueuedJob& job = OnlyJob();
    QStringList outputs;
    for (const FakeJobTask::Values& task : job.tasks)
        outputs << task.output;
    EXPECT_EQ(outputs, (QStringList{"a_b.png", "a_b-1.png", "Cover.png", "cover-1.png", "50% off.png"}));
    EXPECT_EQ(job.tasks[4].name, "50% off 1920x1080, Draft Mode");
    // The script keeps the picture's own path.
    EXPECT_EQ(job.tasks[0].script, Script("Box", "Back", "/shots/a?b.png"));
}

// The choices are read from the scene here, because a refused job never reaches the enqueued list.
// The user can therefore try again without choosing everything anew.
TEST_F(BatchJobTest, AFailedEnqueueIsShownAndTheChoicesStayStored)
{
    Jobs()->enqueueError = QStringLiteral("The queue folder is read-only");
    RunBatch({"/shots/cover.png"}, 1, 0, true, false);
    EXPECT_EQ(ui->messages, QStringList{"Error enqueuing job:\nThe queue folder is read-only"});
    EXPECT_TRUE(Jobs()->enqueued.empty());
    EXPECT_EQ(scene->GetMetadata("render.batch_node"), QVariant("Lid"));
    EXPECT_EQ(scene->GetMetadata("render.batch_material"), QVariant("Top"));
    EXPECT_EQ(scene->GetMetadata("render.batch_fit_to_images"), QVariant(true));
    EXPECT_EQ(scene->GetMetadata("render.batch_fit_to_view"), QVariant(false));
    EXPECT_EQ(scene->GetMetadata("render.width").toInt(), 1920);
}

TEST_F(BatchJobTest, TheNextWizardOpensWithTheStoredChoices)
{
    RunBatch({"/shots/cover.png"}, 1, 0, true, false);
    QString node, material;
    // Each starting value is the opposite of what is expected, or impossible, so the test fails if
    // the callback never fills them in.
    bool fitImages = false, fitView = true;
    int pictures = -1;
    Run(QStringLiteral("Batch Rendering..."), [&](RenderingWizard* wizard) {
        auto* shape = qobject_cast<BatchFirstPanel*>(wizard->GetPanel(0));
        node = shape->SelectedNodeName();
        material = shape->SelectedMaterialName();
        Next(wizard);
        auto* images = qobject_cast<BatchSecondPanel*>(wizard->GetPanel(1));
        fitImages = images->IsFitToImages();
        fitView = images->IsFitToView();
        pictures = images->Images().size();
    });
    EXPECT_EQ(node, "Lid");
    EXPECT_EQ(material, "Top");
    EXPECT_TRUE(fitImages);
    EXPECT_FALSE(fitView);
    // The pictures are not among the stored choices, so a new wizard starts with an empty list.
    EXPECT_EQ(pictures, 0);
}

// On a fresh scene both boxes start unticked, so one click on each ticks them. After Back and Next
// the same page object must still hold the picture and both ticks, and Next must be enabled
// without adding a picture again.
TEST_F(BatchJobTest, GoingBackKeepsThePicturesAndOptions)
{
    Run(QStringLiteral("Batch Rendering..."), [&](RenderingWizard* wizard) {
        Next(wizard);
        auto* images = qobject_cast<BatchSecondPanel*>(wizard->GetPanel(1));
        images->AddImage(QStringLiteral("/shots/cover.png"));
        for (CheckBox* box : images->findChildren<CheckBox*>())
            box->click();
        for (QPushButton* button : wizard->findChildren<QPushButton*>())
            if (button->text() == "Back")
                button->click();
        Next(wizard);
        EXPECT_EQ(images->Images(), QStringList{"/shots/cover.png"});
        EXPECT_TRUE(images->IsFitToImages());
        EXPECT_TRUE(images->IsFitToView());
        EXPECT_TRUE(NextEnabled(wizard));
        Next(wizard);
        FinishOptions(wizard, 100, 100, false);
    });
    ASSERT_EQ(OnlyJob().tasks.size(), 1u);
}

TEST_F(BatchJobTest, AJobWithoutPicturesIsNotQueued)
{
    // The pictures page does not let the user on without a picture; a wizard finished some
    // other way must not queue a job that renders nothing.
    RenderingWizard wizard(nullptr);
    wizard.AddPanel(new BatchFirstPanel(scene, nullptr));
    wizard.AddPanel(new BatchSecondPanel(scene, document, nullptr));
    wizard.AddPanel(new RenderingParametersPanel(scene, 2, nullptr));
    wizard.GetPanel(0)->OnEnter();
    // Calls the listener's slot by name, as if the wizard had been accepted. invokeMethod()
    // returns false when no slot matches, so a changed name or signature fails here and not in the
    // expectations below.
    ASSERT_TRUE(QMetaObject::invokeMethod(listener, "onBatchDlgOk", Q_ARG(RenderingWizard*, &wizard)));
    EXPECT_TRUE(Jobs()->enqueued.empty());
    EXPECT_EQ(ui->messages, QStringList{"Error enqueuing job:\nThe job has nothing to render"});
}

} // namespace
