// "Render..." confirmed now or later, and render-later requests from a rendering dialog: the
// job handed to the recording job manager, the choices stored with the scene, and the failures
// shown to the user.
#include "dialog_renderers.h"
#include "job_conventions.h"
#include "listener.h"
#include "panel_done.h"
#include "rendering_dialog.h"
#include "rendering_parameters_panel.h"
#include "rendering_wizard.h"
#include "rendersteps_fixture.h"

#include <vortaui/Widgets.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace {

// Drives the render commands through a Listener built directly in the test and checks the job, the
// stored choices and the messages that result. RenderFromWizard installs one callback that edits
// and confirms the wizard, then receives the rendering dialog if one opens. Ticking the jobName
// box leads to an enqueued job; leaving it off leads to the dialog, from which
// RenderLaterFromResult can still ask for a job. Start prepares the host, renderers and listener
// before a test triggers anything, and TearDown puts the replaced job clock back.
// RenderNowOnlyTest repeats the setup without a job manager.
class RenderLaterTest : public RenderStepsTest
{
protected:
    // Replaces the base class's SetUp instead of extending it, so that the derived fixture can
    // choose a host without jobs.
    void SetUp() override { Start(true); }
    // StartHost comes first because the document, scene and settings used below belong to the
    // running host. The dialog renderers are registered after it for the same reason.
    void Start(bool withJobs)
    {
        StartHost(withJobs);
        RegisterDialogRenderers(host->Context()->Renderers());
        listener = new Listener(document);
        // The scene becomes the owner, so the listener is deleted with it and tests must not
        // delete it.
        listener->setParent(scene);
        // Tests that do not pick a renderer get this one, which finishes inside its start call.
        settings->SetValue(QStringLiteral("Render/Program"), QStringLiteral("renderer.test.sync"));
    }
    void TearDown() override
    {
        // The clock is shared beyond this fixture, so a fixed time left in place would name the
        // jobs of later tests.
        SetJobClock({});
        RenderStepsTest::TearDown();
    }

    // What the test does with the wizard, its options page shown.
    typedef std::function<void(RenderingParametersPanel*)> PageEdit;

    // Runs "Render..." with the page edited, confirms it, and hands any rendering dialog that
    // opens to onDialog.
    void RenderFromWizard(const PageEdit& edit, const std::function<void(RenderingDialog*)>& onDialog = {})
    {
        // One callback serves both dialogs, because confirming the wizard can open the rendering
        // dialog during the same trigger. It holds edit and onDialog by reference, so it is valid
        // only until this method returns; a test that triggers another command installs its own
        // callback.
        ui->execCallback = [&](QDialog* dialog) {
            if (auto* wizard = qobject_cast<RenderingWizard*>(dialog)) {
                wizardName = wizard->objectName();
                wizardTitle = wizard->windowTitle();
                wizard->show();
                auto* page = qobject_cast<RenderingParametersPanel*>(wizard->GetPanel(0));
                if (edit)
                    edit(page);
                // The click is handled before the next line runs. If the page refuses the input,
                // the wizard has not been accepted and result() is still Rejected, which is its
                // starting value.
                wizard->findChild<QPushButton*>(QStringLiteral("next"))->click();
                return int(wizard->result());
            }
            if (auto* rendering = qobject_cast<RenderingDialog*>(dialog)) {
                // Counted before onDialog is looked at, so tests without a dialog handler can
                // still check whether rendering began.
                ++dialogsOpened;
                if (onDialog)
                    onDialog(rendering);
            }
            return int(QDialog::Rejected);
        };
        ui->FindAction(QStringLiteral("Render..."))->trigger();
    }

    // setText emits textChanged but not editingFinished, so checks that run when a field is left
    // do not run here.
    static void SetField(RenderingParametersPanel* page, const char* name, const QString& text)
    {
        page->findChild<QLineEdit*>(QString::fromLatin1(name))->setText(text);
    }
    // The tick box and the line edit for the job name are both called "jobName". The type given to
    // findChild is what selects the right one, here and in SetField.
    static void Check(RenderingParametersPanel* page, const char* name, bool checked)
    {
        page->findChild<CheckBox*>(QString::fromLatin1(name))->setChecked(checked);
    }

    // Shows the dialog, lets its rendering finish and picks "Render Later at Production".
    static void RenderLaterFromResult(RenderingDialog* dialog)
    {
        dialog->show();
        // Runs the event loop for at most five seconds, as the rendering starts only once events
        // are processed. The bottom panel becomes a PanelDone when the result is in.
        ASSERT_TRUE(QTest::qWaitFor([dialog] { return dialog->IsFinished(); }, 5000));
        auto* done = qobject_cast<PanelDone*>(dialog->BottomPanel());
        ASSERT_TRUE(done);
        // The item is found by its visible text, so renaming it ends in the failure below.
        for (QAction* action : done->MoreMenu()->actions()) {
            if (action->text() == "Render Later at Production") {
                ASSERT_TRUE(action->isEnabled());
                action->trigger();
                return;
            }
        }
        // Reached only when no menu item had the text, since a match returns from inside the loop.
        FAIL() << "no render-later item";
    }

    Listener* listener = nullptr;
    QString wizardName;
    QString wizardTitle;
    int dialogsOpened = 0;
};

TEST_F(RenderLaterTest, ATypedJobNameNamesTheJobAndItsPicture)
{
    RenderFromWizard([](RenderingParametersPanel* page) {
        Check(page, "jobName", true);
        SetField(page, "jobName", QStringLiteral("Shelf: front/back"));
        SetField(page, "width", QStringLiteral("1024"));
        SetField(page, "height", QStringLiteral("768"));
        SetField(page, "dpi", QStringLiteral("300"));
        // Index 1 must be the asynchronous fake, which the renderer id checked below confirms. The
        // list order depends on how the renderers were registered.
        page->findChild<QComboBox*>(QStringLiteral("renderer"))->setCurrentIndex(1);
        Check(page, "quality", false);
    });

    EXPECT_EQ(wizardName, "simpleFull");
    EXPECT_EQ(wizardTitle, "Rendering settings");
    EXPECT_EQ(dialogsOpened, 0);
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("|").toStdString();
    ASSERT_EQ(Jobs()->enqueued.size(), 1u);
    const FakeJobManager::EnqueuedJob& job = Jobs()->enqueued[0];
    EXPECT_EQ(job.scene, scene);
    EXPECT_EQ(job.name, "Shelf: front/back");
    EXPECT_EQ(job.sceneFile, "scene.cartana");
    EXPECT_EQ(job.version, "1");
    ASSERT_EQ(job.tasks.size(), 1u);
    const FakeJobTask::Values& task = job.tasks[0];
    EXPECT_EQ(task.name, "1024x768, Production Mode");
    EXPECT_FALSE(task.draft);
    EXPECT_EQ(task.width, 1024.0f);
    EXPECT_EQ(task.height, 768.0f);
    EXPECT_EQ(task.renderer, "renderer.test.async");
    // The colon and the slash cannot stand in a file name on some systems, so each becomes an
    // underscore here, while the job name above keeps them.
    EXPECT_EQ(task.output, "Shelf_ front_back.png");
    EXPECT_FALSE(task.hasCamera);
    EXPECT_TRUE(task.script.isEmpty());
    // The DPI field keeps what was typed until it is left; the task takes the field.
    EXPECT_EQ(task.dpi, 300);
    // The full call order is fixed: name, scene and version come before the task, the task is
    // filled in, and Enqueue is last. An additional builder call also fails this check.
    EXPECT_EQ(*Jobs()->calls,
              (QStringList{"Builder.SetName(Shelf: front/back)", "Builder.SetScene(scene.cartana)",
                           "Builder.SetVersion(1)", "Builder.AddTask(1024x768, Production Mode)",
                           "Task 0.SetDraft(false)", "Task 0.SetWidth(1024)", "Task 0.SetHeight(768)",
                           "Task 0.SetRenderer(renderer.test.async)", "Task 0.SetDpi(300)",
                           "Task 0.SetOutput(Shelf_ front_back.png)", "Enqueue"}));
    // The choices were stored before the job was handed over, so they travel with its scene.
    EXPECT_EQ(job.metadata.value("render.later").toBool(), true);
    EXPECT_EQ(job.metadata.value("render.job_name").toString(), "Shelf: front/back");
    EXPECT_EQ(job.metadata.value("render.width").toInt(), 1024);
    EXPECT_EQ(job.metadata.value("render.height").toInt(), 768);
    EXPECT_EQ(settings->Value(QStringLiteral("Render/Program")).toString(), "renderer.test.async");
}

TEST_F(RenderLaterTest, WithoutAJobNameTheClockNamesTheJob)
{
    // A fixed time makes the generated name predictable: 3 March 2015, 14:05:09 becomes "03.03.15
    // 14:05:09". Day and month are equal here; the quick rendering test, with 30.11.21, shows that
    // the day comes first.
    SetJobClock([] { return QDateTime(QDate(2015, 3, 3), QTime(14, 5, 9)); });
    SetRenderSize(scene, QSize(800, 600));
    RenderFromWizard([](RenderingParametersPanel* page) {
        // The box is ticked but the field stays empty, so rendering later does not require a name.
        // The picture then falls back to "image.png".
        Check(page, "jobName", true);
        Check(page, "quality", true);
    });
    ASSERT_EQ(Jobs()->enqueued.size(), 1u);
    EXPECT_EQ(Jobs()->enqueued[0].name, "render later 03.03.15 14:05:09");
    const FakeJobTask::Values& task = Jobs()->enqueued[0].tasks[0];
    EXPECT_EQ(task.name, "800x600, Draft Mode");
    EXPECT_TRUE(task.draft);
    EXPECT_EQ(task.output, "image.png");
    EXPECT_EQ(task.dpi, 72);
}

TEST_F(RenderLaterTest, RenderingNowOpensTheDialogWithTheTypedChoices)
{
    QVariantMap params;
    QString program;
    RenderFromWizard(
        [](RenderingParametersPanel* page) {
            Check(page, "jobName", false);
            SetField(page, "width", QStringLiteral("320"));
            SetField(page, "height", QStringLiteral("200"));
            page->findChild<QComboBox*>(QStringLiteral("renderer"))->setCurrentIndex(1);
            Check(page, "quality", true);
        },
        [&](RenderingDialog* dialog) {
            // Read inside the callback, while the dialog exists and after its constructor has
            // stored the choices.
            params = dialog->RenderParams();
            program = settings->Value(QStringLiteral("Render/Program")).toString();
        });
    EXPECT_EQ(dialogsOpened, 1);
    // The typed text has become integers by now, and the map must contain these three entries and
    // no others.
    EXPECT_EQ(params, (QVariantMap{{"width", 320}, {"height", 200}, {"draft", true}}));
    EXPECT_EQ(program, "renderer.test.async");
    // Compares with a stored false. A value that was never written would be an invalid QVariant
    // and would not match.
    EXPECT_EQ(scene->GetMetadata(QStringLiteral("render.later")), QVariant(false));
    EXPECT_TRUE(Jobs()->enqueued.empty());
}

TEST_F(RenderLaterTest, ABadSizeKeepsTheWizardOpen)
{
    RenderFromWizard([](RenderingParametersPanel* page) {
        Check(page, "jobName", true);
        SetField(page, "width", QStringLiteral("0"));
    });
    EXPECT_EQ(PageMessages(), QStringList{"Width and height need to be positive, non-zero values"});
    EXPECT_EQ(wizardName, "simpleFull");
    EXPECT_TRUE(Jobs()->enqueued.empty());
    // No builder was created, so the size is refused before any work on a job starts, and the
    // check below shows that nothing was stored either.
    EXPECT_EQ(Jobs()->buildersCreated, 0);
    EXPECT_FALSE(scene->GetMetadata(QStringLiteral("render.later")).isValid());
}

TEST_F(RenderLaterTest, AFailingEnqueueIsShownOnce)
{
    // Makes the fake manager fail with this text. The user must see it exactly once, behind the
    // "Error enqueuing job" heading.
    Jobs()->enqueueError = QStringLiteral("Can't save the scene: disk full");
    RenderFromWizard([](RenderingParametersPanel* page) { Check(page, "jobName", true); });
    EXPECT_EQ(ui->messages, QStringList{"Error enqueuing job:\nCan't save the scene: disk full"});
    EXPECT_TRUE(Jobs()->enqueued.empty());
}

TEST_F(RenderLaterTest, RenderLaterFromTheWizardsDialogQueuesAProductionJob)
{
    SetJobClock([] { return QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)); });
    RenderFromWizard(
        [](RenderingParametersPanel* page) {
            Check(page, "jobName", false);
            // The name is typed although its box is off. The wizard stores it all the same, and
            // the later request from the dialog takes it up.
            SetField(page, "jobName", QStringLiteral("Later"));
            SetField(page, "width", QStringLiteral("64"));
            SetField(page, "height", QStringLiteral("48"));
            Check(page, "quality", true);
        },
        &RenderLaterFromResult);
    ASSERT_EQ(Jobs()->enqueued.size(), 1u);
    const FakeJobManager::EnqueuedJob& job = Jobs()->enqueued[0];
    // Read back from what the wizard stored.
    EXPECT_EQ(job.name, "Later");
    const FakeJobTask::Values& task = job.tasks[0];
    EXPECT_EQ(task.name, "64x48, Production Mode");
    // The wizard asked for a draft, but the menu item says production, and the item decides. The
    // size still comes from the wizard.
    EXPECT_FALSE(task.draft);
    EXPECT_EQ(task.renderer, "renderer.test.sync");
    EXPECT_EQ(task.output, "Later.png");
}

TEST_F(RenderLaterTest, RenderLaterFromAQuickRenderingIsQueuedToo)
{
    SetJobClock([] { return QDateTime(QDate(2021, 11, 30), QTime(8, 0, 1)); });
    settings->SetValue(QStringLiteral("Render/Draft"), true);
    SetRenderSize(scene, QSize(40, 30));
    // Above the upper limit on purpose: 1000 is reduced to 600 by the time it reaches the task.
    scene->SetMetadata(QStringLiteral("render.dpi"), 1000);
    ui->execCallback = [&](QDialog* dialog) {
        if (auto* rendering = qobject_cast<RenderingDialog*>(dialog))
            RenderLaterFromResult(rendering);
        // Passes on the dialog's own result, because asking to render later closes the dialog as
        // accepted.
        return int(dialog->result());
    };
    ui->FindAction(QStringLiteral("Quick Render..."))->trigger();
    ASSERT_EQ(Jobs()->enqueued.size(), 1u);
    const FakeJobManager::EnqueuedJob& job = Jobs()->enqueued[0];
    EXPECT_EQ(job.name, "render later 30.11.21 08:00:01");
    const FakeJobTask::Values& task = job.tasks[0];
    EXPECT_EQ(task.name, "40x30, Production Mode");
    EXPECT_FALSE(task.draft);
    EXPECT_EQ(task.width, 40.0f);
    EXPECT_EQ(task.renderer, "renderer.test.sync");
    EXPECT_EQ(task.dpi, 600);
    EXPECT_EQ(task.output, "image.png");
    EXPECT_TRUE(ui->messages.isEmpty());
}

TEST_F(RenderLaterTest, RendererFailuresAreShownAsRenderingErrors)
{
    settings->SetValue(QStringLiteral("Render/Program"), QStringLiteral("renderer.test.throwing"));
    ui->FindAction(QStringLiteral("Quick Render..."))->trigger();
    EXPECT_EQ(ui->messages, QStringList{"External rendering error:\nThe 'width' property is missed"});

    // From the wizard the failure comes inside its modal loop; it is shown all the same.
    ui->messages.clear();
    RenderFromWizard([](RenderingParametersPanel* page) {
        Check(page, "jobName", false);
        auto* combo = page->findChild<QComboBox*>(QStringLiteral("renderer"));
        // Chosen by its label, so the test does not depend on the position of this renderer in the
        // list.
        combo->setCurrentIndex(combo->findText(QStringLiteral("Fake throwing")));
    });
    EXPECT_EQ(ui->messages, QStringList{"External rendering error:\nThe 'width' property is missed"});
    EXPECT_EQ(dialogsOpened, 0);
}

// Reuses the helpers of RenderLaterTest on a host without a job manager. Jobs() has nothing to
// offer in these tests.
class RenderNowOnlyTest : public RenderLaterTest
{
protected:
    void SetUp() override { Start(false); }
};

TEST_F(RenderNowOnlyTest, WithoutAJobManagerTheWizardAlwaysRendersAtOnce)
{
    // A choice left over from a session with jobs must not win: the wizard renders now and
    // overwrites it with false.
    scene->SetMetadata(QStringLiteral("render.later"), true);
    RenderFromWizard({});
    EXPECT_EQ(wizardName, "simpleRegular");
    EXPECT_EQ(dialogsOpened, 1);
    EXPECT_EQ(scene->GetMetadata(QStringLiteral("render.later")), QVariant(false));
}

TEST_F(RenderLaterTest, AWindowlessDocumentGetsNoCommands)
{
    Document* windowless = host->NewDocument(false);
    // Counted after the document is created, so a difference could come only from the second
    // listener. The counter belongs to the window of the fixture's own document.
    const size_t before = ui->actions.size();
    auto* other = new Listener(windowless);
    other->setParent(windowless->Scene());
    EXPECT_EQ(ui->actions.size(), before);
}

} // namespace
