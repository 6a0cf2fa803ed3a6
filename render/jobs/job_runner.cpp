// Loading job files and keeping the jobs: constructors, readers, queries, deleting.
#include "job_runner.h"

#include "job_file.h"
#include "jobs_context.h"

#include <vorta/Exceptions.h>
#include <vorta/Functions.h>
#include <vorta/IApplicationContext.h>
#include <vorta/Images.h>
#include <vorta/UserInterface.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QXmlStreamReader>

namespace {

// Gives a path one absolute spelling without "." and ".." so that paths can be compared as text.
// Links are not followed; IsInsideFolder does that.
QString CleanAbsolute(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// Whether path names something inside folder (both absolute and clean), also through links
// of what already exists.
bool IsInsideFolder(const QString& folder, const QString& path)
{
    // The slash keeps neighbours apart: for the folder /q/job1 the path /q/job10/a.png does not
    // match /q/job1/. The folder itself does not match either.
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    if (!path.startsWith(prefix))
        return false;
    // The canonical path is empty for a folder that does not exist, which leaves the text
    // comparison above as the only test.
    const QString realFolder = QFileInfo(folder).canonicalFilePath();
    QFileInfo target(path);
    if (realFolder.isEmpty())
        return true;
    // The nearest existing ancestor decides where a link leads.
    while (!target.exists() && target.absoluteFilePath() != folder)
        target = QFileInfo(target.absolutePath());
    // If nothing below the folder exists yet, the climb has ended at the folder itself, hence the
    // test for equality.
    const QString real = target.canonicalFilePath();
    return real == realFolder || real.startsWith(realFolder + QLatin1Char('/'));
}

} // namespace

// Works on one given file and sets up no directory watcher. An empty name leaves the runner
// without job files.
JobRunner::JobRunner(const QString& jobFile, const QString& path) : jobsPath(path), singleFile(true)
{
    if (!jobFile.isEmpty())
        jobFiles.append(jobFile);
    Setup();
}

JobRunner::JobRunner(const QStringList& files, const QString& path) : jobFiles(files), jobsPath(path)
{
    watcher = new QFileSystemWatcher(this);
    connect(watcher, &QFileSystemWatcher::directoryChanged, this, &JobRunner::onDirectoryChanged);
    // Changes in the queue folder arrive in onDirectoryChanged.
    watcher->addPath(jobsPath);
    Setup();
}

void JobRunner::Setup()
{
    // Qt can pass these types through queued signals only once they are registered.
    qRegisterMetaType<JobEntry>("JobEntry");
    qRegisterMetaType<eRenderExitCode>("eRenderExitCode");
    // Queued, so that the next task starts from the event loop, after the code that emitted
    // taskDone has returned, and the calls do not nest task by task.
    connect(this, &JobRunner::taskDone, this, &JobRunner::processQueueJobs, Qt::QueuedConnection);
}

JobRunner::~JobRunner()
{
    // A running renderer may still use the scene: stop it and let it go before the document.
    if (renderer) {
        // Disconnected first, so that nothing the renderer emits while stopping reaches a runner
        // that is being destroyed.
        disconnect(renderer, nullptr, this, nullptr);
        renderer->Stop();
        delete renderer;
        renderer = nullptr;
    }
    ReleaseDocument();
}

void JobRunner::ReleaseDocument()
{
    // Only a document that still exists is told anything.
    const bool alive = document && (!documentTracked || documentObject);
    if (scriptRunner && alive)
        scriptRunner->RemoveOutput(this);
    // The script runner is only let go, not deleted. With all these fields cleared, a second call
    // finds no document and does nothing.
    scriptRunner = nullptr;
    if (alive)
        document->Release();
    document = nullptr;
    documentObject = nullptr;
    scene = nullptr;
    loadedJob = {};
}

void JobRunner::LoadJobs()
{
    // Works on a copy, because loading emits log messages and a connected slot could change
    // jobFiles during the loop. Calling this twice would list each job twice, as LoadJobFile
    // appends without looking for an earlier entry.
    const QStringList files = jobFiles;
    for (const QString& file : files) {
        currentJobFile = file;
        LoadJobFile(file);
    }
}

QString JobRunner::LoadJobFile(const QString& path)
{
    // ResolveInJobFolder works from this field, so it has to be set before the header or a task is
    // read.
    currentJobFile = path;
    TaskRecord record;
    record.folderName = QFileInfo(path).absoluteDir().dirName();
    currentJobName.clear();

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // Reached from timers and menu commands: reported, never thrown through the event loop.
        emit logMessage(QStringLiteral("Warning: Can't open file"));
        return QString();
    }

    QXmlStreamReader xml(&file);
    QList<TaskRecord> tasks;
    QString scenePath;
    bool headerSeen = false;
    try {
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            if (xml.name() == QLatin1String("cartana-job")) {
                ReadJobHeader(record, xml, scenePath);
                headerSeen = true;
            } else if (!headerSeen) {
                // The first element has to be the header, since the tasks take over the job name
                // it puts into record.
                throw LoadingException(QStringLiteral("Tag <cartana-job> not found"));
            } else if (xml.name() == QLatin1String("task")) {
                // One record serves all tasks of the file: job and folder name carry over, and
                // whatever belongs to a single task is cleared so that it does not leak into the
                // next.
                record.taskName.clear();
                record.script.clear();
                record.output.clear();
                record.params.clear();
                record.camera.clear();
                record.selected = true;
                ReadTask(record, xml);
                tasks.append(record);
            }
        }
        // A parser error also ends the loop above. It is tested first, so that a broken file is
        // reported as such and not as one without a header.
        if (xml.hasError())
            throw LoadingException(QStringLiteral("Parser error: %1").arg(xml.errorString()));
        if (!headerSeen)
            throw LoadingException(QStringLiteral("Tag <cartana-job> not found"));
        // Built only after the whole file has been read, so a file with one bad task adds no job
        // at all.
        LoadedJob job;
        job.jobName = record.jobName;
        job.folderName = record.folderName;
        job.folderPath = CleanAbsolute(QFileInfo(path).absolutePath());
        job.jobFile = CleanAbsolute(path);
        job.scenePath = scenePath;
        job.tasks = tasks;
        jobs.append(job);
    } catch (const Exception& e) {
        emit logMessage(QStringLiteral("Warning: %1").arg(e.GetMessage()));
    }
    // The name as far as it was read: a file rejected for a bad task still returns its job name,
    // although no job was added.
    return record.jobName;
}

// An empty result means the value was refused, and both callers turn it into a LoadingException.
// For a job file in /q/a, a value that leads to /q/b/x.png is refused.
QString JobRunner::ResolveInJobFolder(const QString& value) const
{
    const QString folder = CleanAbsolute(QFileInfo(currentJobFile).absolutePath());
    const QString full = QDir::cleanPath(BuildFullPath(folder, value));
    // A job file may come from anywhere: what it names stays in its own folder.
    if (!IsInsideFolder(folder, full))
        return QString();
    return full;
}

void JobRunner::ReadJobHeader(TaskRecord& record, QXmlStreamReader& xml, QString& scenePath)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    if (!attributes.hasAttribute(QStringLiteral("version")))
        throw LoadingException(QStringLiteral("Cartana job file don't contain version"));
    scenePath.clear();
    for (const QXmlStreamAttribute& attribute : attributes) {
        const QString name = attribute.name().toString().toLower();
        const QString value = attribute.value().toString();
        if (name == QLatin1String("version")) {
            if (value != QLatin1String("1"))
                throw LoadingException(QStringLiteral("Cartana job file has wrong version: %1").arg(value));
        } else if (name == QLatin1String("name")) {
            record.jobName = value;
            currentJobName = value;
        } else if (name == QLatin1String("scene")) {
            scenePath = ResolveInJobFolder(value);
            // A scene outside the folder rejects the job, while a scene that is merely missing
            // gives a warning and the job is still listed.
            if (scenePath.isEmpty())
                throw LoadingException(QStringLiteral("Scene is outside the job folder: %1").arg(value));
            if (!QFileInfo::exists(scenePath))
                emit logMessage(QStringLiteral("Warning: scene '%1' does not exist").arg(scenePath));
        }
    }
}

void JobRunner::ReadTask(TaskRecord& record, QXmlStreamReader& xml)
{
    // Defaults go in first, so that an attribute of the same name replaces them.
    record.params.insert(QStringLiteral("renderer"), QStringLiteral("renderer.builtin.raytracer"));
    record.params.insert(QStringLiteral("draft"), true);
    IApplicationContext* context = JobsContext();
    IImageManager* images = context ? context->ImageManager() : nullptr;
    const QList<ImageSavingFormat> formats = images ? images->GetSavingFormats() : QList<ImageSavingFormat>();

    for (const QXmlStreamAttribute& attribute : xml.attributes()) {
        const QString name = attribute.name().toString();
        const QString lower = name.toLower();
        const QString value = attribute.value().toString();
        if (lower == QLatin1String("width") || lower == QLatin1String("height")) {
            record.params.insert(name, value.toDouble());
        } else if (lower == QLatin1String("draft")) {
            const QString flag = value.toLower();
            if (flag == QLatin1String("true") || flag == QLatin1String("1"))
                record.params.insert(name, true);
            else if (flag == QLatin1String("false") || flag == QLatin1String("0"))
                record.params.insert(name, false);
            else
                throw LoadingException(
                    QStringLiteral("Task tag contains wrong value of draft attribute: %1").arg(value));
        } else if (lower == QLatin1String("output")) {
            const QString suffix = QFileInfo(value).suffix();
            bool known = false;
            // The suffix must be one the image manager can save, in either case: "a.PNG" matches
            // "png". Without an image manager the list is empty and every output is refused.
            for (const ImageSavingFormat& format : formats) {
                if (!suffix.isEmpty() && format.ext.compare(suffix, Qt::CaseInsensitive) == 0) {
                    known = true;
                    break;
                }
            }
            if (!known)
                throw LoadingException(
                    QStringLiteral("Task tag contains wrong value image format in output attribute: %1")
                        .arg(value));
            record.output = ResolveInJobFolder(value);
            if (record.output.isEmpty())
                throw LoadingException(
                    QStringLiteral("Task output is outside the job folder: %1").arg(value));
        } else if (lower == QLatin1String("name")) {
            record.taskName = value;
        } else {
            // Attributes not handled above are kept as text under the name they were written with.
            record.params.insert(name, value);
        }
    }
    if (record.output.isEmpty())
        throw LoadingException(QStringLiteral("Task tag don't contains output attribute"));

    // Steps from the task's start tag to its content. For an empty <task/> the reader reports the
    // end tag next, and the loop returns at once.
    xml.readNext();
    while (!xml.atEnd() && !xml.hasError()) {
        if (xml.isStartElement()) {
            if (xml.name().compare(QLatin1String("camera"), Qt::CaseInsensitive) == 0) {
                ReadCamera(record, xml);
            } else if (xml.name().compare(QLatin1String("script"), Qt::CaseInsensitive) == 0) {
                // readElementText stops at the end tag of the script, so the readNext below moves
                // on to what follows it.
                record.script = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
            }
        } else if (xml.isEndElement() &&
                   xml.name().compare(QLatin1String("task"), Qt::CaseInsensitive) == 0) {
            return;
        }
        xml.readNext();
    }
}

void JobRunner::ReadCamera(TaskRecord& record, QXmlStreamReader& xml)
{
    // Only these attributes are taken, in any letter case. A missing one leaves no entry, and text
    // that is not a number becomes 0.
    static const QStringList keys{"rotation-h", "rotation-v", "center-x", "center-y",
                                  "center-z",   "distance",   "aspect",   "fov"};
    for (const QXmlStreamAttribute& attribute : xml.attributes()) {
        const QString name = attribute.name().toString();
        if (keys.contains(name, Qt::CaseInsensitive))
            record.camera.insert(name, attribute.value().toString().toDouble());
    }
}

// Job and folder name together identify a job, and the first match wins. The pointer leads into
// jobs, so it must not be kept across a change of that list.
const JobRunner::LoadedJob* JobRunner::FindJob(const QString& jobName, const QString& folderName) const
{
    for (const LoadedJob& job : jobs) {
        if (job.jobName == jobName && job.folderName == folderName)
            return &job;
    }
    return nullptr;
}

JobRunner::LoadedJob* JobRunner::FindJob(const QString& jobName, const QString& folderName)
{
    for (LoadedJob& job : jobs) {
        if (job.jobName == jobName && job.folderName == folderName)
            return &job;
    }
    return nullptr;
}

// An unknown folder gives an empty entry.
JobEntry JobRunner::GetJob(const QString& folderName) const
{
    JobEntry entry;
    for (const LoadedJob& job : jobs) {
        if (job.folderName != folderName)
            continue;
        entry.first = {job.jobName, job.folderName};
        for (const TaskRecord& task : job.tasks)
            entry.second.append(task.taskName);
    }
    return entry;
}

QList<JobEntry> JobRunner::GetJobs() const
{
    QList<JobEntry> list;
    for (const LoadedJob& job : jobs) {
        JobEntry entry;
        entry.first = {job.jobName, job.folderName};
        for (const TaskRecord& task : job.tasks)
            entry.second.append(task.taskName);
        list.append(entry);
    }
    return list;
}

QString JobRunner::GetJobFolder(const QString& jobName, const QString& folderName) const
{
    const LoadedJob* job = FindJob(jobName, folderName);
    return job ? QDir::toNativeSeparators(job->folderPath) : QString();
}

QString JobRunner::GetTaskOutput(const QString& folderName, const QString& jobName,
                                 const QString& taskName) const
{
    const LoadedJob* job = FindJob(jobName, folderName);
    if (!job)
        return QString();
    for (const TaskRecord& task : job->tasks) {
        // Task names match in any letter case, while job and folder names have to match exactly.
        if (task.taskName.compare(taskName, Qt::CaseInsensitive) == 0)
            return task.output;
    }
    return QString();
}

// The output file is the only record of a finished task: if the picture is removed, the task
// counts as open again. A task that cannot be found counts as not done.
bool JobRunner::IsTaskDone(const QString& folderName, const QString& jobName, const QString& taskName) const
{
    const QString output = GetTaskOutput(folderName, jobName, taskName);
    return !output.isEmpty() && QFileInfo::exists(output);
}

void JobRunner::RenderTasks(const TaskSelection& selection)
{
    queue.clear();
    cancelRequested = false;
    for (const LoadedJob& job : jobs) {
        const auto chosen = selection.constFind(job.jobName);
        if (chosen == selection.constEnd())
            continue;
        // Works on a copy of each record, so the flag goes into the queue and the loaded job stays
        // unchanged. The folder in the pair keeps out a job of the same name elsewhere.
        for (TaskRecord task : job.tasks) {
            task.selected = chosen->contains({task.taskName, task.folderName});
            if (task.selected)
                queue.append(task);
        }
    }
    processQueueJobs(true);
}

// Queues every task, including those whose output exists, and leaves cancelRequested alone, unlike
// RenderTasks. A caller starting again after a cancel therefore calls ResetCancel first.
void JobRunner::RenderAll()
{
    queue.clear();
    for (const LoadedJob& job : jobs) {
        for (TaskRecord task : job.tasks) {
            task.selected = true;
            queue.append(task);
        }
    }
    processQueueJobs(true);
}

void JobRunner::Forget(const QString& jobName, const QString& folderName)
{
    for (int i = 0; i < jobs.size(); ++i) {
        if (jobs[i].jobName == jobName && jobs[i].folderName == folderName) {
            jobFiles.removeAll(jobs[i].jobFile);
            // The given paths may be written differently from the cleaned ones.
            const QString folder = jobs[i].folderPath;
            // Runs backwards, so that removing an entry does not shift the ones still to be looked
            // at.
            for (int f = jobFiles.size() - 1; f >= 0; --f) {
                if (CleanAbsolute(QFileInfo(jobFiles[f]).absolutePath()) == folder)
                    jobFiles.removeAt(f);
            }
            jobs.removeAt(i);
            return;
        }
    }
}

void JobRunner::DeleteJob(const QString& jobName, const QString& folderName)
{
    const LoadedJob* job = FindJob(jobName, folderName);
    if (!job)
        return;
    // Copied, because job points into the list from which Forget removes the entry.
    const QString folder = job->folderPath;
    // A job folder has to lie directly in the queue folder: with the queue in /q, the folder /q/a
    // passes, while /q/a/b is refused because its parent is /q/a.
    const QString queueFolder = CleanAbsolute(jobsPath);
    // Only job folders of the queue are ever removed.
    if (!IsInsideFolder(queueFolder, folder) || QFileInfo(folder).absolutePath() != queueFolder) {
        emit logMessage(QStringLiteral("Warning: \"%1\" is not in the queued-jobs folder and is not deleted")
                            .arg(QDir::toNativeSeparators(folder)));
        return;
    }
    QDir dir(folder);
    // Hidden and system files are included, since a single one left behind would keep rmdir from
    // removing the folder. Subfolders are not touched.
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(entry.absoluteFilePath());
    // rmdir removes only an empty folder, so a subfolder or a file that could not be deleted makes
    // it fail, and the job is then not forgotten here.
    if (QDir(queueFolder).rmdir(QFileInfo(folder).fileName())) {
        Forget(jobName, folderName);
        return;
    }
    onDirectoryChanged(queueFolder);
}

// Script output goes to the same signal as the runner's own messages. Trimming drops the line
// break at the end of the text.
void JobRunner::Print(const QString& text)
{
    emit logMessage(text.trimmed());
}

void JobRunner::PrintError(const QString& text)
{
    emit logMessage(text.trimmed());
}

// 0 as long as the timer has not been started.
quint64 JobRunner::ElapsedMs() const
{
    return elapsed.isValid() ? quint64(elapsed.elapsed()) : 0;
}
