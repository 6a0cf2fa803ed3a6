// The engine behind the runner windows: loads job files into task records, keeps the jobs and
// their tasks, follows the queued-jobs folder, and renders queued tasks one at a time on
// windowless documents of the host.
#pragma once

#include <vorta/Render.h>
#include <vorta/Scripting.h>

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QVector>

class IDocumentContext;
class IFreeCamera;
class IScene;
class QFileSystemWatcher;
class QXmlStreamReader;

// One loaded task; copied by value into the job lists and into the queue.
struct TaskRecord
{
    QString jobName;
    QString taskName;
    // Name of the folder that holds the job file.
    QString folderName;
    // Trimmed; empty for none.
    QString script;
    // Absolute path of the picture to write.
    QString output;
    // "renderer", "draft", "width", "height" and every other task attribute as written.
    QVariantMap params;
    // Up to eight camera values by attribute name.
    QVariantMap camera;
    // A task whose flag is false is passed over by the run.
    bool selected = true;
};

// ((job name, job folder name), task names in file order).
typedef QPair<QPair<QString, QString>, QVector<QString>> JobEntry;
// Job name to the (task name, job folder name) pairs to render.
typedef QHash<QString, QSet<QPair<QString, QString>>> TaskSelection;

class JobRunner : public QObject, public IScriptRunnerOutput
{
    Q_OBJECT
public:
    // A runner for one job file (none when empty); it does not watch the queued-jobs folder.
    JobRunner(const QString& jobFile, const QString& jobsPath);
    // A runner over the queue's job files that follows the queued-jobs folder.
    JobRunner(const QStringList& jobFiles, const QString& jobsPath);
    ~JobRunner() override;

    // Loads every job file given at construction.
    void LoadJobs();
    // Loads one job file; problems are logged as "Warning: ..." lines and the job is then not
    // registered. Returns the job's name.
    QString LoadJobFile(const QString& path);

    bool IsSingleFile() const { return singleFile; }
    // Every loaded job, in load order.
    QList<JobEntry> GetJobs() const;
    JobEntry GetJob(const QString& folderName) const;
    QStringList GetJobFiles() const { return jobFiles; }
    // Native absolute path of the job's folder, or empty.
    QString GetJobFolder(const QString& jobName, const QString& folderName) const;
    // The task name compares ignoring case.
    QString GetTaskOutput(const QString& folderName, const QString& jobName, const QString& taskName) const;
    // A task is done exactly when its picture exists.
    bool IsTaskDone(const QString& folderName, const QString& jobName, const QString& taskName) const;

    void RenderTasks(const TaskSelection& selection);
    void RenderAll();
    // Removes the job's folder (only a folder of the queued-jobs folder) and forgets the job.
    void DeleteJob(const QString& jobName, const QString& folderName);
    void ResetCancel() { cancelRequested = false; }
    void Cancel();
    bool IsCancelRequested() const { return cancelRequested; }
    bool IsRendering() const { return renderer != nullptr; }
    quint64 ElapsedMs() const;
    QString JobsPath() const { return jobsPath; }
    // The scene of the job being rendered (or last rendered), or null.
    IScene* LoadedScene() const { return scene; }

    // Script output of the task scripts.
    void Print(const QString& text) override;
    void PrintError(const QString& text) override;

signals:
    void taskDone(bool newDocument);
    void curTaskProgress(const QString& jobName, const QString& taskName, const QString& folderName,
                         int percent);
    void curTaskDone(const QString& jobName, const QString& taskName, const QString& folderName);
    void curTaskCancel(const QString& folderName, const QString& jobName, const QString& taskName);
    void logMessage(const QString& text);
    void jobAdded(const JobEntry& job);
    void jobRemoved(const QString& jobName);

public slots:
    void processQueueJobs(bool newDocument);
    void onProgress(int percent);
    void onDone(eRenderExitCode code);
    void onDirectoryChanged(const QString& path);
    void onDirAdded();
    void onDirRemoved(const QString& folderName);

private:
    // One successfully loaded job file.
    struct LoadedJob
    {
        QString jobName;
        QString folderName;
        // Absolute, clean.
        QString folderPath;
        QString jobFile;
        QString scenePath;
        QList<TaskRecord> tasks;
    };

    void Setup();
    void ReadJobHeader(TaskRecord& record, QXmlStreamReader& xml, QString& scenePath);
    void ReadTask(TaskRecord& record, QXmlStreamReader& xml);
    void ReadCamera(TaskRecord& record, QXmlStreamReader& xml);
    QString ResolveInJobFolder(const QString& value) const;

    const LoadedJob* FindJob(const QString& jobName, const QString& folderName) const;
    LoadedJob* FindJob(const QString& jobName, const QString& folderName);
    void Forget(const QString& jobName, const QString& folderName);
    void StartRun();

    TaskRecord* NextTask();
    bool LoadTaskScene(const TaskRecord& task);
    void ReleaseDocument();
    void SaveCamera(const IFreeCamera* camera);
    void RestoreCamera(IFreeCamera* camera);
    void ApplyTaskCamera(IFreeCamera* camera, const QVariantMap& values);
    void CreateTaskRenderer(const QVariantMap& params, IScene* taskScene);
    void DropRenderer();
    void CancelHead(const TaskRecord& task);
    void FinishTask(eRenderExitCode code);
    QString SaveToFallback(const QString& output, const QByteArray& bytes, const QString& message);

    QStringList jobFiles;
    QList<LoadedJob> jobs;
    QList<TaskRecord> queue;
    QMap<QString, float> savedCamera;
    QElapsedTimer elapsed;
    QFileSystemWatcher* watcher = nullptr;
    IDocumentContext* document = nullptr;
    // The host object behind document: the host may end the document first when it shuts down.
    QPointer<QObject> documentObject;
    bool documentTracked = false;
    IRender* renderer = nullptr;
    IScene* scene = nullptr;
    IScriptRunner* scriptRunner = nullptr;
    // The job whose scene is loaded: (job name, folder name).
    QPair<QString, QString> loadedJob;
    QString jobsPath;
    QString currentJobFile;
    QString currentJobName;
    QStringList pendingFolders;
    bool singleFile = false;
    bool cancelRequested = false;
};

Q_DECLARE_METATYPE(JobEntry)
