// Rendering queued tasks: the next task, its scene, camera and script, the renderer, and
// finishing a task with its picture.
#include "job_runner.h"

#include "jobs_context.h"

#include <vorta/Exceptions.h>
#include <vorta/Functions.h>
#include <vorta/IApplicationContext.h>
#include <vorta/Images.h>
#include <vorta/Scene.h>
#include <vorta/Settings.h>
#include <vorta/UserInterface.h>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <memory>

namespace {

// Taken when a task gives no "renderer" value. This id goes to CreateRendering without the check
// against RendererIds that a task's own id has to pass.
const char* const kDefaultRenderer = "renderer.builtin.raytracer";

// Turns a null host context into an exception, so that loading a scene and making a renderer can
// use the result untested. FinishTask asks JobsContext itself and copes with null.
IApplicationContext& Context()
{
    IApplicationContext* context = JobsContext();
    if (!context)
        throw LogicException(QStringLiteral("The job manager is not initialised"));
    return *context;
}

// Keeps a side within 1 to 8192: a missing size, read as 0, becomes 1, 1920 stays 1920 and 9000
// becomes 8192.
int ClampSide(int side)
{
    return side < 2 ? 1 : (side > 8192 ? 8192 : side);
}

} // namespace

// Drops tasks from the front until one is selected and has no picture yet, and returns that one
// while it stays queued. The pointer goes into the queue's own storage, so it holds only until the
// queue changes. Null means the queue has run empty.
TaskRecord* JobRunner::NextTask()
{
    while (!queue.isEmpty()) {
        TaskRecord& head = queue.first();
        if (head.selected && !IsTaskDone(head.folderName, head.jobName, head.taskName))
            return &head;
        // Announced for the last entry only: of three finished tasks in the queue, two go silently
        // and the third emits curTaskDone. The signal precedes removeFirst because head refers to
        // the entry being removed.
        if (queue.size() == 1)
            emit curTaskDone(head.jobName, head.taskName, head.folderName);
        queue.removeFirst();
    }
    return nullptr;
}

// The front entry is removed without being compared with the task, so the caller must pass the
// task at the front, and as a copy that outlives the entry.
void JobRunner::CancelHead(const TaskRecord& task)
{
    // The folder name comes first here, but last in curTaskDone. All the arguments are strings, so
    // a swapped order would still compile.
    emit curTaskCancel(task.folderName, task.jobName, task.taskName);
    if (!queue.isEmpty())
        queue.removeFirst();
}

// Starts one render and returns; onDone takes over when the renderer reports back. A task that
// throws on the way is cancelled and the loop tries the next, so one call may use up several
// tasks. Nothing happens while a renderer exists or after a cancel request. Passing true for
// newDocument forces a fresh load even for the job already loaded.
void JobRunner::processQueueJobs(bool newDocument)
{
    while (!cancelRequested && !renderer) {
        TaskRecord* next = NextTask();
        if (!next)
            return;
        // A copy, because CancelHead removes the queue entry behind next while the task's values
        // are still needed.
        const TaskRecord task = *next;
        currentJobName = task.jobName;
        // A scene serves the next task only when it is that task's own job, whatever the caller
        // thought: passed-over tasks may stand between two jobs.
        const bool reload = newDocument || !document || loadedJob != qMakePair(task.jobName, task.folderName);
        IFreeCamera* camera = nullptr;
        try {
            if (reload) {
                if (!LoadTaskScene(task))
                    return;
                camera = scene ? scene->GetCamera() : nullptr;
            } else {
                camera = scene ? scene->GetCamera() : nullptr;
                // The reused scene still has the camera as the previous task left it. Without this
                // step, values that the present task leaves out would be inherited from that task.
                if (camera)
                    RestoreCamera(camera);
            }
            if (camera)
                ApplyTaskCamera(camera, task.camera);
            // Runs after the task's camera is set and before the renderer is made, so
            // CreateTaskRenderer reads the size and aspect as the script left them.
            if (!task.script.isEmpty()) {
                if (!scriptRunner)
                    throw CastException(
                        QStringLiteral("The script runner object doesn't support IScriptRunner interface"));
                scriptRunner->Evaluate(task.script);
            }
        } catch (const Exception& e) {
            // The document stays unusable for this task; the next one loads its own.
            emit logMessage(QStringLiteral("Warning: %1").arg(e.GetMessage()));
            ReleaseDocument();
            CancelHead(task);
            newDocument = true;
            continue;
        }

        try {
            // A failure here does not set newDocument, unlike the failures before and after it, so
            // the loaded scene can still serve the next task of the same job.
            CreateTaskRenderer(task.params, scene);
        } catch (const Exception& e) {
            emit logMessage(QStringLiteral("Failed to create renderer: %1").arg(e.GetMessage()));
            CancelHead(task);
            continue;
        }

        emit logMessage(QStringLiteral("Start rendering '%1'").arg(task.taskName));
        elapsed.restart();
        try {
            renderer->Start(true);
        } catch (const Exception& e) {
            emit logMessage(QStringLiteral("Failed to start rendering: %1").arg(e.GetMessage()));
            // The member is already set at this point. Left set, it would end the loop and make
            // IsRendering report a render that did not start.
            DropRenderer();
            CancelHead(task);
            newDocument = true;
            continue;
        }
        return;
    }
}

bool JobRunner::LoadTaskScene(const TaskRecord& task)
{
    const LoadedJob* job = FindJob(task.jobName, task.folderName);
    if (!job || job->scenePath.isEmpty())
        return false;
    if (!QFileInfo::exists(job->scenePath)) {
        emit logMessage(QStringLiteral("Error: can't render '%1': scene '%2' does not exist")
                            .arg(task.taskName, job->scenePath));
        emit curTaskCancel(task.folderName, task.jobName, task.taskName);
        return false;
    }
    // The host ends its windowless documents itself.
    ReleaseDocument();
    document = Context().LoadDocument(QFileInfo(job->scenePath).absoluteFilePath());
    documentObject = dynamic_cast<QObject*>(document);
    // A null documentObject can mean a document that is no QObject or one that has since been
    // destroyed; this flag tells the two apart.
    documentTracked = documentObject != nullptr;
    if (!document)
        throw LoadingException(QStringLiteral("Can't open scene '%1'").arg(job->scenePath));
    scene = document->Scene();
    scriptRunner = document->ScriptRunner();
    if (scriptRunner)
        scriptRunner->AddOutput(this);
    loadedJob = {task.jobName, task.folderName};
    // Saved before a task's camera values or script touch the scene, so RestoreCamera goes back to
    // the scene's own view.
    if (scene && scene->GetCamera())
        SaveCamera(scene->GetCamera());
    return true;
}

void JobRunner::SaveCamera(const IFreeCamera* camera)
{
    savedCamera.clear();
    savedCamera.insert(QStringLiteral("rotation-h"), camera->GetHAngle());
    savedCamera.insert(QStringLiteral("rotation-v"), camera->GetVAngle());
    const TVec3<float> center = camera->GetCenter();
    savedCamera.insert(QStringLiteral("center-x"), center.x);
    savedCamera.insert(QStringLiteral("center-y"), center.y);
    savedCamera.insert(QStringLiteral("center-z"), center.z);
    savedCamera.insert(QStringLiteral("distance"), camera->GetDistance());
    savedCamera.insert(QStringLiteral("aspect"), camera->GetAspect());
    savedCamera.insert(QStringLiteral("fov"), camera->GetFov());
}

void JobRunner::RestoreCamera(IFreeCamera* camera)
{
    auto value = [this](const char* key) { return savedCamera.value(QString::fromLatin1(key), 0.0f); };
    camera->SetAngles(value("rotation-h"), value("rotation-v"));
    camera->SetCenter({value("center-x"), value("center-y"), value("center-z")});
    camera->SetDistance(value("distance"));
    camera->SetAspect(value("aspect"));
    camera->SetFov(value("fov"));
}

// Changes just the values the task gives. SetAngles takes both angles, so a missing one is read
// back first: with "rotation-h" of 30 on a camera at 10 and 20, the call is SetAngles(30, 20).
// Text that is no number counts as 0.
void JobRunner::ApplyTaskCamera(IFreeCamera* camera, const QVariantMap& values)
{
    auto has = [&values](const char* key) { return values.contains(QString::fromLatin1(key)); };
    auto get = [&values](const char* key) {
        return float(values.value(QString::fromLatin1(key)).toDouble());
    };
    const float h = has("rotation-h") ? get("rotation-h") : camera->GetHAngle();
    const float v = has("rotation-v") ? get("rotation-v") : camera->GetVAngle();
    camera->SetAngles(h, v);
    // The center is also set as a whole: "center-y" of 5 on a center of (1, 2, 3) gives (1, 5, 3).
    if (has("center-x") || has("center-y") || has("center-z")) {
        TVec3<float> center = camera->GetCenter();
        if (has("center-x"))
            center.x = get("center-x");
        if (has("center-y"))
            center.y = get("center-y");
        if (has("center-z"))
            center.z = get("center-z");
        camera->SetCenter(center);
    }
    if (has("distance"))
        camera->SetDistance(get("distance"));
    if (has("aspect"))
        camera->SetAspect(get("aspect"));
    if (has("fov"))
        camera->SetFov(get("fov"));
}

// Reports each failure it detects by throwing, and sets the renderer member only once a renderer
// exists. After such a throw the member is still null, which processQueueJobs needs to go on with
// the next task.
void JobRunner::CreateTaskRenderer(const QVariantMap& params, IScene* taskScene)
{
    if (!taskScene)
        throw LogicException(QStringLiteral("No scene is loaded"));
    IApplicationContext& context = Context();
    const int width = ClampSide(taskScene->GetMetadata(QStringLiteral("render.width"), 0).toInt());
    const int height = ClampSide(taskScene->GetMetadata(QStringLiteral("render.height"), 0).toInt());
    const IFreeCamera* camera = taskScene->GetCamera();
    const QSize fallback = AdjustResolution(QSize(width, height), camera ? camera->GetAspect() : 0.0f, false);

    QString id = params.value(QStringLiteral("renderer")).toString();
    IRenderersRegistry* registry = context.Renderers();
    if (!registry)
        throw LogicException(QStringLiteral("No renderers"));
    if (id.isEmpty())
        id = QString::fromLatin1(kDefaultRenderer);
    else if (!registry->RendererIds().contains(id, Qt::CaseInsensitive))
        throw Exception(QStringLiteral("Unknown id render ") + id);

    // A side of 0 means the scene's own size, as the job description has it.
    auto side = [&params](const char* key, int fallbackSide) -> QVariant {
        // Each side is chosen separately: width "800" with height "0" gives 800 by the fallback
        // height. Negative values and text that is no number fall back too.
        const QVariant value = params.value(QString::fromLatin1(key));
        if (value.isValid() && value.toDouble() > 0)
            return value.toDouble();
        return fallbackSide;
    };
    QVariantMap map;
    map.insert(QStringLiteral("width"), side("width", fallback.width()));
    map.insert(QStringLiteral("height"), side("height", fallback.height()));
    map.insert(QStringLiteral("draft"), QVariantToBool(params.value(QStringLiteral("draft"))));

    IRender* made = registry->CreateRendering(id, taskScene, context.Logger(), map);
    if (!made)
        throw Exception(QStringLiteral("No renderer was made for \"%1\"").arg(id));
    renderer = made;
    connect(renderer, &IRender::done, this, &JobRunner::onDone);
    connect(renderer, &IRender::progress, this, &JobRunner::onProgress);
}

void JobRunner::DropRenderer()
{
    if (!renderer)
        return;
    // Disconnected first, so that nothing the renderer still emits reaches this runner. The
    // deletion waits for the event loop because onDone gets here from the renderer's own signal,
    // and the sender must outlive that call.
    disconnect(renderer, nullptr, this, nullptr);
    renderer->deleteLater();
    renderer = nullptr;
}

// The flag keeps processQueueJobs from starting another task. The renderer is only asked to stop
// here; dropping it is left to onDone.
void JobRunner::Cancel()
{
    cancelRequested = true;
    if (renderer)
        renderer->Stop();
}

void JobRunner::onProgress(int percent)
{
    // The task being rendered stays at the front of the queue until it ends, so the front entry
    // names it.
    if (!queue.isEmpty())
        emit curTaskProgress(currentJobName, queue.first().taskName, queue.first().folderName, percent);
}

void JobRunner::onDone(eRenderExitCode code)
{
    // Crashes and errors are logged; any other unfinished end, such as a cancel, is dropped
    // without a message.
    if (code != RENDER_EXIT_FINISHED) {
        DropRenderer();
        if (code == RENDER_EXIT_CRASHED)
            emit logMessage(QStringLiteral("Warning: Rendering crashed"));
        else if (code == RENDER_EXIT_ERROR)
            emit logMessage(QStringLiteral("Warning: Rendering error"));
        return;
    }
    FinishTask(code);
}

// Works in two stages: fetching and encoding the picture, where a failure cancels the task, and
// writing the bytes, where a failure leads to SaveToFallback instead.
void JobRunner::FinishTask(eRenderExitCode)
{
    if (queue.isEmpty() || !renderer) {
        DropRenderer();
        return;
    }
    const TaskRecord task = queue.first();
    IApplicationContext* context = JobsContext();
    int dpi = 72;
    if (context && context->Settings())
        dpi = context->Settings()->Value(QStringLiteral("Render/DPI"), 72).toInt();
    // The scene's value wins over the application setting, and the result is then held within 72
    // to 600: 50 becomes 72, 300 stays and 1200 becomes 600.
    if (scene)
        dpi = scene->GetMetadata(QStringLiteral("render.dpi"), dpi).toInt();
    dpi = dpi <= 72 ? 72 : (dpi >= 601 ? 600 : dpi);

    // Fetched while the renderer still exists. This method has to release the picture, which it
    // does both in the catch block and after encoding.
    IImage* picture = renderer->GetResult(dpi);
    std::unique_ptr<IImageSaver> saver;
    QByteArray bytes;
    try {
        IImageManager* images = context ? context->ImageManager() : nullptr;
        const QList<ImageSavingFormat> formats =
            images ? images->GetSavingFormats() : QList<ImageSavingFormat>();
        if (formats.isEmpty())
            throw Exception(QStringLiteral("Can't save image: no saving plugins found"));
        const QString suffix = QFileInfo(task.output).suffix();
        emit logMessage(
            QStringLiteral("Task \"%1\" is finished, elapsed time - %2")
                .arg(task.taskName, millisecondsToQTime(qint64(ElapsedMs())).toString("hh:mm:ss")));
        QString mime;
        for (const ImageSavingFormat& format : formats) {
            if (format.ext.compare(suffix, Qt::CaseInsensitive) == 0) {
                mime = format.mime;
                break;
            }
        }
        if (mime.isEmpty())
            throw Exception(
                QStringLiteral("Can't find an image saving plugin for extension '%1'").arg(suffix));
        saver.reset(images->CreateSaver(mime));
        if (!saver)
            throw Exception(
                QStringLiteral(
                    "Can't create image saving plugin instance for mime type '%1' and extension '%2'")
                    .arg(mime, suffix));
        if (!picture)
            throw Exception(QStringLiteral("Can't save image: the renderer gave no picture"));
        bytes = saver->Save(picture);
        if (bytes.isEmpty())
            throw Exception(QStringLiteral("Can't save image: the picture could not be encoded"));
    } catch (const Exception& e) {
        // The task cannot end well; the queue goes on with the next one.
        if (picture)
            picture->Release();
        DropRenderer();
        emit logMessage(QStringLiteral("Warning: %1").arg(e.GetMessage()));
        CancelHead(task);
        emit taskDone(true);
        return;
    }
    picture->Release();
    DropRenderer();

    try {
        TrySaveDataToFile(task.output, bytes);
        emit logMessage(QStringLiteral("Image saved to \"%1\"").arg(task.output));
    } catch (const Exception& e) {
        const QString fallback = SaveToFallback(task.output, bytes, e.GetMessage());
        if (!fallback.isEmpty()) {
            // The queue holds copies, so the record in the job list has to be changed itself for
            // later lookups to find the picture where it was written. The job may be gone by now,
            // hence the null test.
            if (LoadedJob* job = FindJob(task.jobName, task.folderName)) {
                for (TaskRecord& record : job->tasks) {
                    if (!record.taskName.isEmpty() &&
                        record.taskName.compare(task.taskName, Qt::CaseInsensitive) == 0) {
                        record.output = fallback;
                        break;
                    }
                }
            }
        }
    }

    // Removed before the signals, so the front entry read below is already the next task.
    if (!queue.isEmpty())
        queue.removeFirst();
    emit curTaskDone(task.jobName, task.taskName, task.folderName);
    if (queue.isEmpty()) {
        emit taskDone(false);
        return;
    }
    const TaskRecord& head = queue.first();
    const bool sameJob = head.jobName == task.jobName && head.folderName == task.folderName;
    // False only when the next task belongs to the same job and has no script; otherwise a fresh
    // document is asked for.
    emit taskDone(!(head.script.isEmpty() && sameJob));
}

QString JobRunner::SaveToFallback(const QString& output, const QByteArray& bytes, const QString& message)
{
    // A private folder of this user, never a shared temporary one; names never collide.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
                           QStringLiteral("/unsaved-renderings");
    const QFileInfo name(output);
    QString path = folder + QLatin1Char('/') + name.fileName();
    // Numbering starts at 2: if "a.png" exists, "a (2).png" is tried, then "a (3).png". A folder
    // that does not exist yet holds no names, so the plain name is kept.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = folder + QLatin1Char('/') +
               QStringLiteral("%1 (%2).%3").arg(name.completeBaseName()).arg(n).arg(name.suffix());
    path = QDir::toNativeSeparators(path);

    QString text = message;
    // The pair goes first; replacing the single line feed first would leave a stray carriage
    // return before each comma.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(", "))
        .replace(QLatin1Char('\n'), QStringLiteral(", "));
    emit logMessage(QStringLiteral("Warning: can't save file to \"%1\"").arg(output));
    emit logMessage(QStringLiteral("Exception: %1\n\nFile saved in: \n\"%2\"\n").arg(text, path));
    try {
        QDir().mkpath(folder);
        TrySaveDataToFile(path, bytes);
    } catch (const Exception& e) {
        emit logMessage(QStringLiteral("Warning: %1").arg(e.GetMessage()));
    }
    if (!QFileInfo::exists(path))
        return QString();
    emit logMessage(QStringLiteral("Image saved to \"%1\"").arg(path));
    return path;
}
