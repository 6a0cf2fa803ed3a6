// Following the queued-jobs folder: job folders that appear are loaded and announced, job
// folders that vanish are forgotten and their queued or rendering tasks dropped.
#include "job_runner.h"

#include "job_file.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

namespace {

// The wait between noticing a folder and looking into it, which gives a job file copied in after
// the folder was made time to appear.
const int kFolderCheckDelayMs = 200;

QString FolderNameOf(const QString& jobFile)
{
    return QFileInfo(jobFile).absoluteDir().dirName();
}

} // namespace

// Compares the folders on disk with the known job files, handling removals before additions. An
// empty listing, which a missing directory gives too, removes every known job.
void JobRunner::onDirectoryChanged(const QString& path)
{
    const QStringList folders = QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (folders.isEmpty()) {
        const QStringList files = jobFiles;
        for (const QString& file : files)
            onDirRemoved(FolderNameOf(file));
        return;
    }
    // A copy, because onDirRemoved may take entries out of jobFiles during the loop.
    const QStringList files = jobFiles;
    for (const QString& file : files) {
        if (!QFileInfo(file).absoluteDir().exists())
            onDirRemoved(FolderNameOf(file));
    }
    for (const QString& folder : folders) {
        bool known = false;
        for (const QString& file : jobFiles) {
            if (FolderNameOf(file) == folder) {
                known = true;
                break;
            }
        }
        // A folder still waiting for its check is skipped, so several change signals within the
        // delay do not load it twice.
        if (known || pendingFolders.contains(folder))
            continue;
        pendingFolders.append(folder);
        QTimer::singleShot(kFolderCheckDelayMs, this, &JobRunner::onDirAdded);
    }
}

// Handles one waiting folder per call, oldest first. If A and B wait and A has no job file, a
// further timer is started beside B's own; whichever fires last finds the list empty and returns.
void JobRunner::onDirAdded()
{
    if (pendingFolders.isEmpty())
        return;
    const QString folderName = pendingFolders.first();
    const QDir folder(QDir(jobsPath).filePath(folderName));
    QString jobFile;
    for (const QFileInfo& entry : folder.entryInfoList(QDir::Files, QDir::Unsorted)) {
        if (entry.suffix().compare(QLatin1String(kJobFileSuffix), Qt::CaseInsensitive) == 0) {
            jobFile = entry.absoluteFilePath();
            break;
        }
    }
    pendingFolders.removeFirst();
    if (jobFile.isEmpty()) {
        if (!pendingFolders.isEmpty())
            QTimer::singleShot(kFolderCheckDelayMs, this, &JobRunner::onDirAdded);
        return;
    }
    // Listed before loading, so a file that fails to load still makes its folder known and is not
    // tried again at the next change.
    jobFiles.append(jobFile);
    currentJobFile = jobFile;
    // onProgress reports currentJobName, so loading a new job must not replace the name of the one
    // being rendered.
    const QString remembered = currentJobName;
    const QString jobName = LoadJobFile(jobFile);
    if (!remembered.isEmpty())
        currentJobName = remembered;
    // A job file that did not load has been reported; there is no job to show.
    const JobEntry entry = GetJob(folderName);
    if (!entry.first.second.isEmpty())
        emit jobAdded(entry);
    emit logMessage(QStringLiteral("Added task \"%1\"").arg(jobName));
}

void JobRunner::onDirRemoved(const QString& folderName)
{
    // Put in the same absolute, clean form as folderPath. Comparing paths as well as names spares
    // a job elsewhere whose folder has the same name.
    const QString removed =
        QDir::cleanPath(QFileInfo(QDir(jobsPath).filePath(folderName)).absoluteFilePath());
    QString jobName;
    bool found = false;
    for (const LoadedJob& job : jobs) {
        if (job.folderName == folderName && job.folderPath == removed) {
            jobName = job.jobName;
            found = true;
            break;
        }
    }
    if (!found) {
        // A job file that never loaded still leaves the list of files.
        for (int i = jobFiles.size() - 1; i >= 0; --i) {
            if (QDir::cleanPath(QFileInfo(jobFiles[i]).absolutePath()) == removed)
                jobFiles.removeAt(i);
        }
        return;
    }

    // Forgotten first, so that listeners see the runner without the job.
    Forget(jobName, folderName);
    emit jobRemoved(jobName);

    const bool rendering = renderer && !queue.isEmpty() && queue.first().jobName == jobName &&
                           queue.first().folderName == folderName;
    if (rendering) {
        emit logMessage(
            QStringLiteral("Removed task \"%1\" currently rendered, rendering cancelled").arg(jobName));
        cancelRequested = true;
        IRender* stopping = renderer;
        stopping->Stop();
        // Does nothing if Stop already led to onDone, which drops the renderer itself.
        DropRenderer();
        if (!queue.isEmpty())
            queue.removeFirst();
    }
    // Every queued task of that job, and only of that job, leaves the queue.
    int dropped = 0;
    for (int i = queue.size() - 1; i >= 0; --i) {
        if (queue[i].jobName == jobName && queue[i].folderName == folderName) {
            queue.removeAt(i);
            ++dropped;
        }
    }
    if (rendering) {
        if (!queue.isEmpty())
            emit taskDone(true);
        return;
    }
    if (dropped > 0)
        emit logMessage(QStringLiteral("Removed task \"%1\" queued for rendering").arg(jobName));
    else
        emit logMessage(QStringLiteral("Removed task \"%1\"").arg(jobName));
}
