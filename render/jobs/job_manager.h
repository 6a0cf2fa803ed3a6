// The one object through which the application queues renderings for later and opens the
// windows that run them. Created by the host from the id "job-manager".
#pragma once

#include <vorta/Jobs.h>

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <functional>

class JobManager : public QObject, public IJobManager
{
    Q_OBJECT
    Q_INTERFACES(IJobManager)
public:
    static const char* staticClassName() { return "job-manager"; }

    JobManager();
    ~JobManager() override;

    void StartRunnerWindow(QObject* window) override;
    void ShowManagerWindow(QWidget* parent, const QString& jobFile) override;
    QObject* CreateRunnerWindow(QWidget* parent, const QString& jobFile) override;
    QSharedPointer<IJobBuilder> CreateJobBuilder() override;
    void Enqueue(QObject* sceneRoot, IJobBuilder* job) override;

    // The queued-jobs folder: absolute, native separators, ending with a separator.
    QString JobsPath() const { return jobsPath; }
    // Absolute paths of the queue's job files, oldest job folder first.
    QStringList ListJobFiles() const;
    // Whether folder a's time stamp is older than b's; names without a stamp come first.
    static bool IsOlderJobFolder(const QString& a, const QString& b);

    // The clock that names job folders (local time); tests set their own, null restores it.
    static void SetClock(const std::function<QDateTime()>& clock);
    // The pause between two tries of a taken folder name; tests shorten it.
    static void SetCollisionPause(int milliseconds);

private:
    QString ResolveQueuedJobsPath() const;
    // Makes the job's folder (hidden until it is complete) and returns its path.
    QString CreateJobFolder(IJobBuilder* job, QString& finalPath) const;

    QString jobsPath;
};
