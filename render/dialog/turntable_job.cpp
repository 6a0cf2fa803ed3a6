// The turntable command: its wizard (camera grid, then the rendering options) and the job of
// one task per grid position.
#include "animation_parameters_panel.h"
#include "job_conventions.h"
#include "listener.h"
#include "rendering_parameters_panel.h"
#include "rendering_wizard.h"

#include <vorta/Exceptions.h>
#include <vorta/Jobs.h>
#include <vorta/Scene.h>
#include <vorta/UserInterface.h>

#include <memory>

// Asks nothing of the scene before it shows the wizard. The user interface is only looked up in
// onAnimDlgOk, once the wizard has been confirmed.
void Listener::onAnimation()
{
    IScene* scene = document_->Scene();
    RunWizard(
        [this, scene] {
            std::unique_ptr<RenderingWizard> wizard(new RenderingWizard(nullptr));
            wizard->setWindowTitle(QStringLiteral("Turntable Animation"));
            // onAnimDlgOk relies on this order: the grid panel is index 0 and the options panel
            // index 1.
            wizard->AddPanel(new AnimationParametersPanel(scene, nullptr));
            wizard->AddPanel(new RenderingParametersPanel(scene, 2, nullptr));
            connect(wizard.get(), &RenderingWizard::ok, this, &Listener::onAnimDlgOk);
            return wizard.release();
        },
        QStringLiteral("External rendering error:\n"));
}

// Walks the camera grid row by row, vertical steps outside and horizontal steps inside, and adds
// one task per position. As in the transition command, a null panel ends the slot silently, and
// failures while building or queuing the job are reported separately from those of saving the
// parameters.
void Listener::onAnimDlgOk(RenderingWizard* wizard)
{
    auto* turntable = wizard ? qobject_cast<AnimationParametersPanel*>(wizard->GetPanel(0)) : nullptr;
    auto* options = wizard ? qobject_cast<RenderingParametersPanel*>(wizard->GetPanel(1)) : nullptr;
    IUserInterface* ui = document_->UserInterface();
    if (!turntable || !options || !ui)
        return;
    IScene* scene = document_->Scene();
    // This runs inside the wizard's modal loop: nothing may leave it as an exception.
    try {
        if (!SaveRenderingParameters(scene, options))
            return;
        try {
            IJobManager* jobs = RequireJobManager();
            QSharedPointer<IJobBuilder> builder = jobs->CreateJobBuilder();
            NameJob(builder.data(), options->GetJobName(), QStringLiteral("turntable animation %1 %2"));

            const int vCount = turntable->GetVSteps();
            const int hCount = turntable->GetHSteps();
            QString pattern;
            // The pattern has one placeholder for each axis with at least two steps. A grid of 3
            // by 12 gives two numbers, 1 by 12 gives one, and 1 by 1 leaves the pattern empty, so
            // a single picture gets no number.
            if (vCount >= 2 && hCount >= 2)
                pattern = QStringLiteral("-%1-%2");
            else if (vCount >= 2 || hCount >= 2)
                pattern = QStringLiteral("-%1");
            int tasks = 0;
            for (int v = 0; v < vCount; ++v) {
                for (int h = 0; h < hCount; ++h) {
                    // Added without a name, because the name shows the angles and those are only
                    // known after FillTaskCamera.
                    QSharedPointer<IJobTask> task = builder->AddTask(QString());
                    const QSize size = options->GetSize();
                    task->SetWidth(float(size.width()));
                    task->SetHeight(float(size.height()));
                    task->SetDraft(options->IsDraft());
                    task->SetRenderer(options->GetRendererId());
                    task->SetDpi(options->GetDpi());
                    // Each axis with more than one step is numbered, the vertical one first.
                    QString suffix = pattern;
                    // QString::arg fills the lowest placeholder still open. With both axes
                    // numbered, the vertical number takes the first and the horizontal one the
                    // second; with one axis, its number takes the only placeholder. Skipping the
                    // axis of a single step avoids an arg call that has nothing to fill.
                    if (vCount >= 2)
                        suffix = suffix.arg(PaddedFrameNumber(unsigned(v + 1), unsigned(vCount)));
                    if (hCount >= 2)
                        suffix = suffix.arg(PaddedFrameNumber(unsigned(h + 1), unsigned(hCount)));
                    task->SetOutput(TaskOutputFileName(options, suffix));
                    // The grid position becomes a single index counted row by row: with 12
                    // horizontal steps, v = 1 and h = 4 give 1 * 12 + 4 = 16.
                    turntable->FillTaskCamera(v * hCount + h, task);
                    // Reads the angles back from the task, so it must follow FillTaskCamera. Both
                    // go in through one arg call and fill the first two placeholders together; an
                    // angle of 22.5 is written as 22.50.
                    task->SetName(QStringLiteral("%1 - %2, %3x%4, %5")
                                      .arg(QString::number(task->GetRotationH(), 'f', 2),
                                           QString::number(task->GetRotationV(), 'f', 2))
                                      .arg(size.width())
                                      .arg(size.height())
                                      .arg(QualityWord(options->IsDraft())));
                    ++tasks;
                }
            }

            scene->SetMetadata(QStringLiteral("render.h_steps"), turntable->GetHSteps());
            scene->SetMetadata(QStringLiteral("render.h_start_angle"), turntable->GetHStartAngle());
            scene->SetMetadata(QStringLiteral("render.h_end_angle"), turntable->GetHEndAngle());
            scene->SetMetadata(QStringLiteral("render.v_steps"), turntable->GetVSteps());
            scene->SetMetadata(QStringLiteral("render.v_start_angle"), turntable->GetVStartAngle());
            scene->SetMetadata(QStringLiteral("render.v_end_angle"), turntable->GetVEndAngle());
            // Zero steps on either axis leave the loops without a task, and the count arrives here
            // as 0. The check stands before Enqueue so that it sees the count first.
            RequireTasks(tasks);
            jobs->Enqueue(scene, builder.data());
        } catch (const Exception& e) {
            ShowEnqueueError(e.GetMessage());
        }
    } catch (const Exception& e) {
        ui->ShowMessage(QStringLiteral("External rendering error:\n%1").arg(e.GetMessage()));
    }
}
