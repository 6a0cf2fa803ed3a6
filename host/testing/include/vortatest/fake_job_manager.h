// A job manager for tests of what builds and enqueues render jobs. Builders and tasks keep what
// they are given; every call on them and on the manager goes, in order, into one call log
// ("Builder.SetName(job)", "Task 0.SetWidth(640)", "Enqueue"); Enqueue copies the job and the
// scene's metadata as they are at that moment, or throws the scripted error.
#pragma once

#include <vorta/Jobs.h>

#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QStringList>
#include <QVariantMap>
#include <vector>

class IApplicationContext;

// Shared by a manager and every builder and task it made.
typedef QSharedPointer<QStringList> JobCallLog;

class FakeJobTask : public IJobTask
{
public:
    // What a task holds; a new task has the job manager's defaults.
    struct Values
    {
        QString name;
        float width = 0.0f;
        float height = 0.0f;
        bool draft = true;
        QString renderer;
        QString output;
        float rotationH = 0.0f;
        float rotationV = 0.0f;
        bool hasCamera = false;
        TVec3<float> center{0.0f, 0.0f, 0.0f};
        float fov = 0.0f;
        float aspect = 0.0f;
        float distance = 0.0f;
        bool depthOfField = false;
        float focalDistance = 0.0f;
        float apertureSize = 0.0f;
        QString script;
        int dpi = 72;
    };

    FakeJobTask(const QString& name, int number, const JobCallLog& log);

    float GetWidth() const override { return values.width; }
    void SetWidth(float width) override;
    float GetHeight() const override { return values.height; }
    void SetHeight(float height) override;
    bool GetDraft() const override { return values.draft; }
    void SetDraft(bool draft) override;
    QString GetRenderer() const override { return values.renderer; }
    void SetRenderer(const QString& id) override;
    QString GetName() const override { return values.name; }
    void SetName(const QString& name) override;
    QString GetOutput() const override { return values.output; }
    void SetOutput(const QString& output) override;
    float GetRotationH() const override { return values.rotationH; }
    float GetRotationV() const override { return values.rotationV; }
    void SetRotation(float h, float v) override;
    bool GetHasCamera() const override { return values.hasCamera; }
    void SetHasCamera(bool hasCamera) override;
    TVec3<float> GetCenter() const override { return values.center; }
    void SetCenter(const TVec3<float>& center) override;
    float GetFov() const override { return values.fov; }
    void SetFov(float fov) override;
    float GetAspect() const override { return values.aspect; }
    void SetAspect(float aspect) override;
    float GetDistance() const override { return values.distance; }
    void SetDistance(float distance) override;
    bool GetDepthOfField() const override { return values.depthOfField; }
    void SetDepthOfField(bool enabled) override;
    float GetFocalDistance() const override { return values.focalDistance; }
    void SetFocalDistance(float distance) override;
    float GetApertureSize() const override { return values.apertureSize; }
    void SetApertureSize(float size) override;
    QString GetScript() const override { return values.script; }
    void SetScript(const QString& script) override;
    int GetDpi() const override { return values.dpi; }
    void SetDpi(int dpi) override;

    Values values;

private:
    void Record(const QString& call);
    int number_;
    JobCallLog log_;
};

class FakeJobBuilder : public IJobBuilder
{
public:
    explicit FakeJobBuilder(const JobCallLog& log);

    QString GetName() const override { return name; }
    void SetName(const QString& value) override;
    QString GetVersion() const override { return version; }
    void SetVersion(const QString& value) override;
    QString GetScene() const override { return scene; }
    void SetScene(const QString& value) override;
    QSharedPointer<IJobTask> AddTask(const QString& taskName) override;

    QString name;
    QString version;
    QString scene;
    QList<QSharedPointer<FakeJobTask>> tasks;

private:
    JobCallLog log_;
};

class FakeJobManager : public QObject, public IJobManager
{
    Q_OBJECT
    Q_INTERFACES(IJobManager)
public:
    static const char* staticClassName() { return "job-manager.test.fake"; }

    Q_INVOKABLE FakeJobManager();
    ~FakeJobManager() override;

    // The host's job manager when it is one of these, else null.
    static FakeJobManager* Of(IApplicationContext* context);

    // The windows are not part of this double: these do nothing, CreateRunnerWindow gives null.
    void StartRunnerWindow(QObject* window) override;
    void ShowManagerWindow(QWidget* parent, const QString& jobFile) override;
    QObject* CreateRunnerWindow(QWidget* parent, const QString& jobFile) override;
    QSharedPointer<IJobBuilder> CreateJobBuilder() override;
    // Throws Exception(enqueueError) when that is set, and for a builder this double did not
    // make; otherwise keeps a copy of the job.
    void Enqueue(QObject* sceneRoot, IJobBuilder* job) override;

    struct EnqueuedJob
    {
        QObject* scene = nullptr;
        QString name;
        QString version;
        QString sceneFile;
        std::vector<FakeJobTask::Values> tasks;
        QVariantMap metadata; // the scene's metadata at Enqueue
    };

    JobCallLog calls;
    std::vector<EnqueuedJob> enqueued;
    int buildersCreated = 0;
    QString enqueueError;
};

// Enters FakeJobManager into the creatable table and announces it as the host's job manager type;
// the host makes it once every plug-in has been initialised (HostApplication::InitializePlugins).
void RegisterFakeJobManager(IApplicationContext* context);
