/*
 * Puts the render commands into a document's window and connects each to a slot that opens a
 * dialog or wizard. Confirming the render wizard saves its parameters and then either opens a
 * rendering dialog or queues a job, and a rendering dialog can ask for a job later through its
 * repeatLater signal. Both routes to a job end in onRenderLater, which works from a wizard page or
 * from the choices stored in the scene. Errors derived from Exception are caught in these handlers
 * and shown as messages.
 */
#include "listener.h"

#include "job_conventions.h"
#include "render_steps_context.h"
#include "rendering_dialog.h"
#include "rendering_parameters_panel.h"
#include "rendering_wizard.h"

#include <vorta/Exceptions.h>
#include <vorta/IApplicationContext.h>
#include <vorta/Jobs.h>
#include <vorta/Scene.h>
#include <vorta/UserInterface.h>

#include <QAction>
#include <QKeySequence>

#include <functional>
#include <memory>

namespace {

const char* const kMenu = "/Render";

QAction* MakeSeparator(QObject* parent)
{
    auto* separator = new QAction(parent);
    separator->setSeparator(true);
    return separator;
}

} // namespace

// A null document or one without a user interface returns before any action is connected, so the
// slots, which use document_ unchecked, are not reached through a command.
Listener::Listener(IDocumentContext* document) : QObject(nullptr), document_(document)
{
    IUserInterface* ui = document ? document->UserInterface() : nullptr;
    if (!ui)
        return;
    const QString menu = QString::fromLatin1(kMenu);

    auto* quick = new QAction(QStringLiteral("Quick Render..."), nullptr);
    connect(quick, &QAction::triggered, this, &Listener::onQuickRender);
    ui->AddAction(menu, quick, 10);

    ui->AddToolbarButton(MakeSeparator(this), 200);

    auto* render = new QAction(QStringLiteral("Render..."), nullptr);
    render->setProperty("buttonId", QStringLiteral("Render"));
    connect(render, &QAction::triggered, this, &Listener::onRender);
    ui->AddAction(menu, render, 20);
    ui->AddToolbarButton(render, 200);

    IApplicationContext* context = RenderStepsContext();
    // Checked once, while the window's commands are built: a job manager installed afterwards does
    // not add these commands. OpenRenderDialog asks again each time it opens the wizard.
    if (context && context->JobManager()) {
        ui->AddAction(menu, MakeSeparator(this), 22);
        // One row per job command; the loop below turns each into an action, so a new command
        // needs only a row and a slot without parameters.
        const struct
        {
            const char* text;
            const char* buttonId;
            int priority;
            void (Listener::*slot)();
        } jobCommands[] = {
            {"Turntable Animation...", "Animation", 22, &Listener::onAnimation},
            {"Transition Animation...", "Transition", 23, &Listener::onSnapTrans},
            {"Batch Rendering...", "Batch", 24, &Listener::onBatch},
        };
        for (const auto& command : jobCommands) {
            auto* action = new QAction(QString::fromLatin1(command.text), nullptr);
            action->setProperty("buttonId", QString::fromLatin1(command.buttonId));
            connect(action, &QAction::triggered, this, command.slot);
            ui->AddAction(menu, action, command.priority);
        }
    }

    quick->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R));
    render->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
}

void Listener::onQuickRender()
{
    OpenRenderDialog(true);
}

void Listener::onRender()
{
    OpenRenderDialog(false);
}

void Listener::OpenRenderDialog(bool quick)
{
    IUserInterface* ui = document_->UserInterface();
    if (!ui)
        return;
    IScene* scene = document_->Scene();
    try {
        if (quick) {
            // The unique_ptr deletes the dialog if connecting it throws; release() gives it up
            // just before ExecDialog takes over. The wizard below is handled the same way.
            std::unique_ptr<RenderingDialog> dialog(new RenderingDialog(scene, document_->Logger(), ui));
            // A render-later request from the result panel queues the rendering as a job.
            connect(dialog.get(), &RenderingDialog::repeatLater, this,
                    [this](bool draft) { onRenderLater(draft); });
            ui->ExecDialog(dialog.release());
            return;
        }
        IApplicationContext* context = RenderStepsContext();
        const bool jobs = context && context->JobManager();
        std::unique_ptr<RenderingWizard> wizard(new RenderingWizard(nullptr));
        wizard->setObjectName(jobs ? QStringLiteral("simpleFull") : QStringLiteral("simpleRegular"));
        wizard->setWindowTitle(QStringLiteral("Rendering settings"));
        // This page becomes panel 0, the index from which onRenderDlgOk fetches it; a page added
        // before it would make the cast there fail and the confirmation do nothing.
        wizard->AddPanel(new RenderingParametersPanel(scene, 1, nullptr));
        connect(wizard.get(), &RenderingWizard::ok, this, &Listener::onRenderDlgOk);
        ui->ExecDialog(wizard.release());
    } catch (const Exception& e) {
        ui->ShowMessage(QStringLiteral("External rendering error:\n%1").arg(e.GetMessage()));
    }
}

void Listener::onRenderDlgOk(RenderingWizard* wizard)
{
    IUserInterface* ui = document_->UserInterface();
    auto* panel = wizard ? qobject_cast<RenderingParametersPanel*>(wizard->GetPanel(0)) : nullptr;
    if (!ui || !panel)
        return;
    IScene* scene = document_->Scene();
    // This runs inside the wizard's modal loop: nothing may leave it as an exception.
    try {
        // The choice is stored before the parameters are saved, so it is kept even when
        // SaveRenderingParameters returns false and neither a rendering nor a job follows.
        const bool later = panel->IsRenderLater();
        scene->SetMetadata(QStringLiteral("render.later"), later);
        if (!SaveRenderingParameters(scene, panel))
            return;
        if (later) {
            // The page is handed over directly, so the job takes its size, renderer, resolution
            // and name from what the wizard shows. Exceptions in there are caught by onRenderLater
            // itself and reported as enqueuing errors, not as rendering errors.
            onRenderLater(panel->IsDraft(), panel);
            return;
        }
        std::unique_ptr<RenderingDialog> dialog(new RenderingDialog(
            scene, document_->Logger(), ui, panel->GetSize(), panel->GetRendererId(), panel->IsDraft()));
        // The signal carries only the draft flag while the slot also takes a panel; the lambda
        // leaves that null, so the job is built from the stored choices.
        connect(dialog.get(), &RenderingDialog::repeatLater, this,
                [this](bool draft) { onRenderLater(draft); });
        ui->ExecDialog(dialog.release());
    } catch (const Exception& e) {
        ui->ShowMessage(QStringLiteral("External rendering error:\n%1").arg(e.GetMessage()));
    }
}

// Builds a job with a single task. The draft flag comes from the caller and not from the panel,
// because a finished draft may be queued again at production quality.
void Listener::onRenderLater(bool draft, RenderingParametersPanel* panel)
{
    IScene* scene = document_->Scene();
    try {
        // Declared outside the if so that the temporary panel lives until the job is enqueued;
        // panel points into it.
        std::unique_ptr<RenderingParametersPanel> storedChoices;
        if (!panel) {
            // Never shown: it reads the stored size, DPI, renderer and job name.
            storedChoices.reset(new RenderingParametersPanel(scene, 1, nullptr));
            panel = storedChoices.get();
        }
        IJobManager* jobs = RequireJobManager();
        int width = 0;
        int height = 0;
        // A refused size has shown its message; nothing is queued.
        if (!panel->CheckSize(width, height))
            return;
        QSharedPointer<IJobBuilder> builder = jobs->CreateJobBuilder();
        NameJob(builder.data(), panel->GetJobName(), QStringLiteral("render later %1 %2"));
        // For 1920 by 1080 without draft the task is called "1920x1080, Production Mode".
        QSharedPointer<IJobTask> task =
            builder->AddTask(QStringLiteral("%1x%2, %3").arg(width).arg(height).arg(QualityWord(draft)));
        task->SetDraft(draft);
        task->SetWidth(float(width));
        task->SetHeight(float(height));
        task->SetRenderer(panel->GetRendererId());
        task->SetDpi(panel->GetDpi());
        // With an empty suffix the picture is named after the job alone. An empty job name gives
        // "image.png", even though the job itself then has a default name with date and time.
        task->SetOutput(TaskOutputFileName(panel, QString()));
        jobs->Enqueue(scene, builder.data());
    } catch (const Exception& e) {
        ShowEnqueueError(e.GetMessage());
    }
}

// Building happens inside the try as well, so an exception from build is shown like one from the
// dialog. A null result from build means there is no wizard to run and ends without a message. The
// prefix is joined directly to the message and has to bring its own separator.
void Listener::RunWizard(const std::function<RenderingWizard*()>& build, const QString& errorPrefix)
{
    IUserInterface* ui = document_->UserInterface();
    if (!ui)
        return;
    try {
        std::unique_ptr<RenderingWizard> wizard(build());
        if (wizard)
            ui->ExecDialog(wizard.release());
    } catch (const Exception& e) {
        ui->ShowMessage(errorPrefix + e.GetMessage());
    }
}

// Without a user interface the message is dropped.
void Listener::ShowEnqueueError(const QString& message)
{
    if (IUserInterface* ui = document_->UserInterface())
        ui->ShowMessage(QStringLiteral("Error enqueuing job:\n%1").arg(message));
}
