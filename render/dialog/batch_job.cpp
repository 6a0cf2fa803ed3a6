// The batch command: its wizard (shape and side, pictures and fitting, then the rendering
// options) and the job of one task per picture, each with the script that puts its picture on
// the chosen side before it renders.
#include "batch_first_panel.h"
#include "batch_script.h"
#include "batch_second_panel.h"
#include "job_conventions.h"
#include "listener.h"
#include "rendering_parameters_panel.h"
#include "rendering_wizard.h"

#include <vorta/Exceptions.h>
#include <vorta/Jobs.h>
#include <vorta/Scene.h>
#include <vorta/UserInterface.h>

#include <memory>

void Listener::onBatch()
{
    IScene* scene = document_->Scene();
    RunWizard(
        [this, scene] {
            std::unique_ptr<RenderingWizard> wizard(new RenderingWizard(nullptr));
            wizard->setWindowTitle(QStringLiteral("Batch Rendering"));
            wizard->AddPanel(new BatchFirstPanel(scene, nullptr));
            wizard->AddPanel(new BatchSecondPanel(scene, document_, nullptr));
            wizard->AddPanel(new RenderingParametersPanel(scene, 2, nullptr));
            connect(wizard.get(), &RenderingWizard::ok, this, &Listener::onBatchDlgOk);
            return wizard.release();
        },
        QStringLiteral("Batch rendering error:\n"));
}

void Listener::onBatchDlgOk(RenderingWizard* wizard)
{
    auto* shape = wizard ? qobject_cast<BatchFirstPanel*>(wizard->GetPanel(0)) : nullptr;
    auto* pictures = wizard ? qobject_cast<BatchSecondPanel*>(wizard->GetPanel(1)) : nullptr;
    auto* options = wizard ? qobject_cast<RenderingParametersPanel*>(wizard->GetPanel(2)) : nullptr;
    IUserInterface* ui = document_->UserInterface();
    if (!shape || !pictures || !options || !ui)
        return;
    IScene* scene = document_->Scene();
    // This runs inside the wizard's modal loop: nothing may leave it as an exception.
    try {
        if (!SaveRenderingParameters(scene, options))
            return;
        // Stored before the job is built, so that the scene saved with the job carries them.
        scene->SetMetadata(QStringLiteral("render.batch_node"), shape->SelectedNodeName());
        scene->SetMetadata(QStringLiteral("render.batch_material"), shape->SelectedMaterialName());
        scene->SetMetadata(QStringLiteral("render.batch_fit_to_images"), pictures->IsFitToImages());
        scene->SetMetadata(QStringLiteral("render.batch_fit_to_view"), pictures->IsFitToView());
        try {
            IJobManager* jobs = RequireJobManager();
            QSharedPointer<IJobBuilder> builder = jobs->CreateJobBuilder();
            NameJob(builder.data(), options->GetJobName(), QStringLiteral("batch rendering %1 %2"));
            const QStringList paths = pictures->Images();
            const QStringList names = UniqueBaseNames(paths);
            for (int i = 0; i < paths.size(); ++i) {
                const QString& name = names.at(i);
                const QSize size = options->GetSize();
                // One arg() call: a % in a picture's name is not filled in again.
                QSharedPointer<IJobTask> task = builder->AddTask(QStringLiteral("%1 %2x%3, %4")
                                                                     .arg(name, QString::number(size.width()),
                                                                          QString::number(size.height()),
                                                                          QualityWord(options->IsDraft())));
                task->SetOutput(QStringLiteral("%1.png").arg(name));
                task->SetWidth(float(size.width()));
                task->SetHeight(float(size.height()));
                task->SetDraft(options->IsDraft());
                task->SetRenderer(options->GetRendererId());
                task->SetDpi(options->GetDpi());
                task->SetScript(BatchTaskScript(shape->SelectedNodeName(), shape->SelectedMaterialName(),
                                                paths.at(i), pictures->IsFitToImages(),
                                                pictures->IsFitToView()));
            }
            RequireTasks(paths.size());
            jobs->Enqueue(scene, builder.data());
        } catch (const Exception& e) {
            ShowEnqueueError(e.GetMessage());
        }
    } catch (const Exception& e) {
        ui->ShowMessage(QStringLiteral("Batch rendering error:\n%1").arg(e.GetMessage()));
    }
}
