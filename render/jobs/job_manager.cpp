/*
 * Queues rendering jobs as folders on disk and opens the windows that run them. The constructor
 * settles the queue folder once, and the later calls work inside it. Enqueue builds a job in a
 * hidden folder and renames it as its last step; ListJobFiles finds the job files again, ordered
 * by the time stamps in the folder names, and the window methods pass them to a JobRunner.
 */
#include "job_manager.h"

#include "job_description.h"
#include "job_file.h"
#include "job_manager_simple_window.h"
#include "job_manager_window.h"
#include "job_runner.h"
#include "jobs_context.h"

#include <vorta/Exceptions.h>
#include <vorta/Functions.h>
#include <vorta/IApplicationContext.h>
#include <vorta/Logging.h>
#include <vorta/Serialization.h>
#include <vorta/Settings.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>

namespace {

// Seventeen digits down to the millisecond, with no dash, so the first dash in a folder name ends
// the stamp.
const char* const kStampFormat = "yyyyMMddhhmmsszzz";

// Shared by all JobManager objects in the process, as is the pause below.
std::function<QDateTime()> jobClock;
int collisionPauseMs = 50;

QDateTime Now()
{
    return jobClock ? jobClock() : QDateTime::currentDateTime();
}

QString WithSeparator(const QString& path)
{
    const QString native = QDir::toNativeSeparators(path);
    return native.endsWith(QDir::separator()) ? native : native + QDir::separator();
}

// Reads the part before the first dash, or the whole name when there is none. Text that does not
// fit the format gives an invalid QDateTime, which IsOlderJobFolder handles.
QDateTime FolderStamp(const QString& name)
{
    const int dash = name.indexOf(QLatin1Char('-'));
    return QDateTime::fromString(dash < 0 ? name : name.left(dash), QString::fromLatin1(kStampFormat));
}

} // namespace

void JobManager::SetClock(const std::function<QDateTime()>& clock)
{
    jobClock = clock;
}

void JobManager::SetCollisionPause(int milliseconds)
{
    collisionPauseMs = milliseconds;
}

JobManager::JobManager() : jobsPath(ResolveQueuedJobsPath()) {}

JobManager::~JobManager() = default;

// The configured path is used only if it is absolute and already a folder or can be made into one.
// A rejected path is logged before the default takes over; an empty setting leads to the default
// without a warning. The constructor calls this once, so a later change of the setting does not
// move an existing manager's queue.
QString JobManager::ResolveQueuedJobsPath() const
{
    IApplicationContext* context = JobsContext();
    QString configured;
    if (context && context->Settings())
        configured = QDir::toNativeSeparators(
            context->Settings()->Value(QStringLiteral("QueuedJobsPath"), QString()).toString());
    const QString defaultPath = QDir::toNativeSeparators(
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/jobs/"));

    if (!configured.isEmpty() && QDir::isAbsolutePath(configured) &&
        (QFileInfo(configured).isDir() || QDir().mkpath(configured)))
        return WithSeparator(configured);

    if (!configured.isEmpty() && context && context->Logger())
        context->Logger()->Warning(
            QStringLiteral("Job Manager is unable to use path '%1', so has to switch to the default '%2'")
                .arg(configured, defaultPath));
    QDir().mkpath(defaultPath);
    return WithSeparator(defaultPath);
}

bool JobManager::IsOlderJobFolder(const QString& a, const QString& b)
{
    const QDateTime first = FolderStamp(a);
    const QDateTime second = FolderStamp(b);
    // Two names without a stamp compare as equal, which std::stable_sort needs for a consistent
    // order; it then keeps them as entryList returned them.
    if (!first.isValid() || !second.isValid())
        return !first.isValid() && second.isValid();
    return first < second;
}

QStringList JobManager::ListJobFiles() const
{
    QStringList folders = QDir(jobsPath).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::stable_sort(folders.begin(), folders.end(), &JobManager::IsOlderJobFolder);
    QStringList files;
    // Looks just one level deep: files lying directly in the queue folder, or in subfolders of a
    // job folder, are not found.
    for (const QString& name : folders) {
        const QDir folder(QDir(jobsPath).filePath(name));
        for (const QFileInfo& entry : folder.entryInfoList(QDir::Files)) {
            if (entry.suffix().compare(QLatin1String(kJobFileSuffix), Qt::CaseInsensitive) == 0)
                files.append(entry.absoluteFilePath());
        }
    }
    return files;
}

// Returns the hidden folder to fill and sets finalPath to the name it should get afterwards. The
// suffix is a dash and the sanitized job name, or nothing for a job without a name.
QString JobManager::CreateJobFolder(IJobBuilder* job, QString& finalPath) const
{
    const QString suffix = job->GetName().isEmpty()
                               ? QString()
                               : QStringLiteral("-") + SanitizeFilename(job->GetName(), QStringLiteral("_"));
    QDir queue(jobsPath);
    if (!queue.exists() && !QDir().mkpath(jobsPath))
        throw FileException(QStringLiteral("Can't create the queued-jobs folder '%1'").arg(jobsPath));
    // Each try takes a fresh stamp, so a clock set through SetClock has to advance, or a taken
    // name stays taken and the loop goes on.
    for (;;) {
        const QString stamp = Now().toString(QString::fromLatin1(kStampFormat));
        const QString name = stamp + suffix;
        // The job is written under a hidden name and moved into place when complete, so a
        // watcher of the queue never sees half a job; the final name must be free as well.
        const QString hidden = QStringLiteral(".") + name + QStringLiteral(".partial");
        // The bare stamp is checked too, so a nameless job's folder blocks its millisecond for
        // named jobs as well. Two jobs with different names can still share a stamp.
        const bool taken = queue.exists(stamp) || queue.exists(name) || queue.exists(hidden);
        if (!taken) {
            // Creating the folder is what claims the name, since mkdir fails if another process
            // got there after the check above.
            if (queue.mkdir(hidden)) {
                finalPath = queue.absoluteFilePath(name);
                return queue.absoluteFilePath(hidden);
            }
            // Made by someone else in between: try the next moment; anything else is final.
            if (!queue.exists(hidden))
                throw FileException(QStringLiteral("Can't create the job folder '%1'")
                                        .arg(QDir::toNativeSeparators(queue.absoluteFilePath(name))));
        }
        // Blocks the calling thread; with the default of 50 ms the next stamp differs.
        QThread::msleep(unsigned(collisionPauseMs));
    }
}

void JobManager::Enqueue(QObject* sceneRoot, IJobBuilder* job)
{
    // The three checks come before CreateJobFolder, so a refused call leaves nothing in the queue.
    if (!job)
        throw LogicException(QStringLiteral("No job to enqueue"));
    if (!dynamic_cast<JobBuilderImpl*>(job))
        throw LogicException(QStringLiteral("The job was not made by the job manager"));
    IApplicationContext* context = JobsContext();
    if (!context)
        throw LogicException(QStringLiteral("The job manager is not initialised"));

    QString finalFolder;
    const QString folder = CreateJobFolder(job, finalFolder);
    // Everything up to the rename is written inside the hidden folder.
    const QString scenePath = folder + QLatin1Char('/') + job->GetScene();
    QSharedPointer<ISceneSaver> saver = CreateSceneSaver(context->Serializers(), scenePath);
    if (!saver)
        throw Exception(QStringLiteral("Can't save the scene '%1'").arg(job->GetScene()));
    // The saver sees the final folder: paths it writes stay right after the move.
    const QByteArray bytes = saver->Save(sceneRoot, QDir::toNativeSeparators(finalFolder));
    SaveDataToFile(scenePath, bytes);
    if (!WriteJobFile(QDir::toNativeSeparators(folder), job))
        throw FileException(
            QStringLiteral("Can't write the job file in '%1'").arg(QDir::toNativeSeparators(finalFolder)));
    // Publishes the job, so it must follow both the scene and the job file. Both names lie in the
    // queue folder, which makes this a plain rename.
    if (!QDir().rename(folder, finalFolder))
        throw FileException(
            QStringLiteral("Can't move the job into '%1'").arg(QDir::toNativeSeparators(finalFolder)));
}

QSharedPointer<IJobBuilder> JobManager::CreateJobBuilder()
{
    return QSharedPointer<IJobBuilder>(new JobBuilderImpl);
}

void JobManager::StartRunnerWindow(QObject* window)
{
    // Windows of another class, and null, are ignored.
    if (auto* simple = qobject_cast<JobManagerSimpleWindow*>(window))
        simple->onRenderAll();
}

void JobManager::ShowManagerWindow(QWidget* parent, const QString& jobFile)
{
    const QString path = jobFile.isEmpty() ? QString() : SimplifyFilename(jobFile);
    // Keeps to one manager window per job file by comparing paths without regard to case. An empty
    // path stands for the whole queue and matches a window whose file path is empty.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<JobManagerWindow*>(widget);
        if (window && window->GetFilePath().compare(path, Qt::CaseInsensitive) == 0) {
            ActivateWindow(window);
            return;
        }
    }
    JobRunner* runner =
        path.isEmpty() ? new JobRunner(ListJobFiles(), jobsPath) : new JobRunner(path, jobsPath);
    auto* window = new JobManagerWindow(parent, runner);
    // The window now owns the runner and deletes it on its own destruction. The runner has to
    // exist first because the window's constructor takes it.
    runner->setParent(window);
    window->show();
    ActivateWindow(window);
}

// Opens a new window on each call, without looking for one already showing the job file. The
// result can be given to StartRunnerWindow, which calls onRenderAll on it.
QObject* JobManager::CreateRunnerWindow(QWidget* parent, const QString& jobFile)
{
    JobRunner* runner =
        jobFile.isEmpty() ? new JobRunner(ListJobFiles(), jobsPath) : new JobRunner(jobFile, jobsPath);
    auto* window = new JobManagerSimpleWindow(parent, runner);
    runner->setParent(window);
    window->show();
    return window;
}
