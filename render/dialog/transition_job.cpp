// The transition command: its wizard (two snapshots, the frames and curves of the flight, then
// the rendering options) and the job of one task per frame.
#include "job_conventions.h"
#include "listener.h"
#include "rendering_parameters_panel.h"
#include "rendering_wizard.h"
#include "trans_snaps_first_panel.h"
#include "trans_snaps_second_panel.h"

#include <vorta/Exceptions.h>
#include <vorta/Jobs.h>
#include <vorta/Scene.h>
#include <vorta/UserInterface.h>

#include <memory>

// Checks its preconditions before building anything, so the wizard only appears when there are two
// snapshots to fly between. The job itself is made later in onSnapTransDlgOk, which the wizard's
// ok signal reaches.
void Listener::onSnapTrans()
{
    IUserInterface* ui = document_->UserInterface();
    IScene* scene = document_->Scene();
    if (!ui)
        return;
    ISnapshotManager* snapshots = scene->GetSnapshotManager();
    // A missing manager is answered with the same message as too few snapshots. The null test has
    // to come first because the count is read through the pointer.
    if (!snapshots || snapshots->GetSnapshots().size() < 2) {
        ui->ShowMessage(QStringLiteral("You need at least 2 snapshots in the scene to use this animation"));
        return;
    }
    RunWizard(
        [this, scene, snapshots] {
            // The unique_ptr owns the wizard while the panels are added, so an exception on the
            // way destroys it. The release at the end hands ownership to the caller of this
            // lambda.
            std::unique_ptr<RenderingWizard> wizard(new RenderingWizard(nullptr));
            wizard->setWindowTitle(QStringLiteral("Transition between snapshots"));
            auto* first = new TransSnapsFirstPanel(snapshots, scene, nullptr);
            // The order of the AddPanel calls matters: onSnapTransDlgOk fetches the panels by
            // index, 0 for the snapshots, 1 for the frames and curves, 2 for the options.
            wizard->AddPanel(first);
            wizard->AddPanel(new TransSnapsSecondPanel(first, snapshots, scene, nullptr));
            wizard->AddPanel(new RenderingParametersPanel(scene, 2, nullptr));
            connect(wizard.get(), &RenderingWizard::ok, this, &Listener::onSnapTransDlgOk);
            return wizard.release();
        },
        QStringLiteral("External rendering error:\n"));
}

// Builds one task per frame from the three panels and queues them as a single job. A null wizard
// or a panel of another class makes its cast null, and any null ends the slot without a message.
void Listener::onSnapTransDlgOk(RenderingWizard* wizard)
{
    auto* first = wizard ? qobject_cast<TransSnapsFirstPanel*>(wizard->GetPanel(0)) : nullptr;
    auto* second = wizard ? qobject_cast<TransSnapsSecondPanel*>(wizard->GetPanel(1)) : nullptr;
    auto* options = wizard ? qobject_cast<RenderingParametersPanel*>(wizard->GetPanel(2)) : nullptr;
    IUserInterface* ui = document_->UserInterface();
    if (!first || !second || !options || !ui)
        return;
    IScene* scene = document_->Scene();
    // This runs inside the wizard's modal loop: nothing may leave it as an exception.
    try {
        if (!SaveRenderingParameters(scene, options))
            return;
        // The inner handler reports failures of building and queuing the job, while one from
        // SaveRenderingParameters goes to the outer handler.
        try {
            IJobManager* jobs = RequireJobManager();
            QSharedPointer<IJobBuilder> builder = jobs->CreateJobBuilder();
            NameJob(builder.data(), options->GetJobName(), QStringLiteral("transition animation %1 %2"));
            int tasks = 0;
            // A frames field that is no number reads as 0, so the loop adds no task and
            // RequireTasks receives 0.
            for (int i = 0; i < second->GetFrames(); ++i) {
                const QSize size = options->GetSize();
                // Names and file suffixes count from 1 while FillTaskCamera counts from 0. For i =
                // 0 and a picture of 800 by 600 the name starts with "1, 800x600".
                QSharedPointer<IJobTask> task = builder->AddTask(QStringLiteral("%1, %2x%3, %4")
                                                                     .arg(i + 1)
                                                                     .arg(size.width())
                                                                     .arg(size.height())
                                                                     .arg(QualityWord(options->IsDraft())));
                task->SetWidth(float(size.width()));
                task->SetHeight(float(size.height()));
                task->SetDraft(options->IsDraft());
                task->SetRenderer(options->GetRendererId());
                task->SetDpi(options->GetDpi());
                const QString suffix = QStringLiteral("-%1").arg(
                    PaddedFrameNumber(unsigned(i + 1), unsigned(second->GetFrames())));
                task->SetOutput(TaskOutputFileName(options, suffix));
                // Has to run before SetAspect, so that the aspect set last is the one that stands.
                second->FillTaskCamera(i, task);
                // The picture's proportions, not the snapshots' ones.
                task->SetAspect(options->GetAspect());
                ++tasks;
            }
            // The choices are stored before the task count is checked and the job queued, so they
            // stay in the scene even when one of those steps throws.
            scene->SetMetadata(QStringLiteral("render.trans_anim_start_curve"), second->GetStartCurve());
            scene->SetMetadata(QStringLiteral("render.trans_anim_end_curve"), second->GetEndCurve());
            scene->SetMetadata(QStringLiteral("render.trans_anim_frames"), second->GetFrames());
            scene->SetMetadata(QStringLiteral("render.trans_anim_from"), first->GetFromName());
            scene->SetMetadata(QStringLiteral("render.trans_anim_to"), first->GetToName());
            RequireTasks(tasks);
            jobs->Enqueue(scene, builder.data());
        } catch (const Exception& e) {
            ShowEnqueueError(e.GetMessage());
        }
    } catch (const Exception& e) {
        ui->ShowMessage(QStringLiteral("External rendering error:\n%1").arg(e.GetMessage()));
    }
}
