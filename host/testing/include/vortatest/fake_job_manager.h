// A job manager for tests of what builds and enqueues render jobs: builders and tasks keep what
// they are given, and every call on the manager, its builders and their tasks is written, in
// order, into one call log ("builder.SetName(\"Turntable\")", "task[0].SetWidth(640)",
// "Enqueue(builder \"Turntable\", 2 tasks)").
#pragma once

#include <vorta/Jobs.h>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QStringList>

class HostApplication;
class IApplicationContext;
class FakeJobManager;

class FakeJobTask : public IJobTask
{
public:
    FakeJobTask(FakeJobManager* manager, int index);

    float GetWidth() const override { return width; }
    void SetWidth(float value) override;
    float GetHeight() const override { return height; }
    void SetHeight(float value) override;
    bool GetDraft() const override { return draft; }
    void SetDraft(bool value) override;
    QString GetRenderer() const override { return renderer; }
    void SetRenderer(const QString& value) override;
    QString GetName() const override { return name; }
    void SetName(const QString& value) override;
    QString GetOutput() const override { return output; }
    void SetOutput(const QString& value) override;
    float GetRotationH() const override { return rotationH; }
    float GetRotationV() const override { return rotationV; }
    void SetRotation(float h, float v) override;
    bool GetHasCamera() const override { return hasCamera; }
    void SetHasCamera(bool value) override;
    TVec3<float> GetCenter() const override { return center; }
    void SetCenter(const TVec3<float>& value) override;
    float GetFov() const override { return fov; }
    void SetFov(float value) override;
    float GetAspect() const override { return aspect; }
    void SetAspect(float value) override;
    float GetDistance() const override { return distance; }
    void SetDistance(float value) override;
    bool GetDepthOfField() const override { return depthOfField; }
    void SetDepthOfField(bool value) override;
    float GetFocalDistance() const override { return focalDistance; }
    void SetFocalDistance(float value) override;
    float GetApertureSize() const override { return apertureSize; }
    void SetApertureSize(float value) override;
    QString GetScript() const override { return script; }
    void SetScript(const QString& value) override;
    int GetDpi() const override { return dpi; }
    void SetDpi(int value) override;

    // A fresh task's values.
    float width = 0, height = 0;
    bool draft = true;
    QString renderer, name, output;
    float rotationH = 0, rotationV = 0;
    bool hasCamera = false;
    TVec3<float> center{0, 0, 0};
    float fov = 0, aspect = 0, distance = 0;
    bool depthOfField = false;
    float focalDistance = 0, apertureSize = 0;
    QString script;
    int dpi = 72;

private:
    void Note(const QString& call);
    QPointer<FakeJobManager> manager_;
    int index_;
};

class FakeJobBuilder : public IJobBuilder
{
public:
    explicit FakeJobBuilder(FakeJobManager* manager);

    QString GetName() const override { return name; }
    void SetName(const QString& value) override;
    QString GetVersion() const override { return version; }
    void SetVersion(const QString& value) override;
    QString GetScene() const override { return scene; }
    void SetScene(const QString& value) override;
    QSharedPointer<IJobTask> AddTask(const QString& name) override;

    QString name, version, scene;
    QList<QSharedPointer<FakeJobTask>> tasks;

private:
    void Note(const QString& call);
    QPointer<FakeJobManager> manager_;
};

class FakeJobManager : public QObject, public IJobManager
{
    Q_OBJECT
    Q_INTERFACES(IJobManager)
public:
    static const char* staticClassName() { return "job-manager.test.fake"; }
    Q_INVOKABLE FakeJobManager() = default;

    void StartRunnerWindow(QObject* window) override;
    void ShowManagerWindow(QWidget* parent, const QString& jobFile) override;
    // A new plain QObject standing for the window (owned by the caller), recorded.
    QObject* CreateRunnerWindow(QWidget* parent, const QString& jobFile) override;
    QSharedPointer<IJobBuilder> CreateJobBuilder() override;
    // Records the job; throws Exception(enqueueError) when that is set, as a failed write does.
    // A builder this manager did not make is refused with an Exception.
    void Enqueue(QObject* sceneRoot, IJobBuilder* job) override;

    struct Enqueued
    {
        QObject* sceneRoot;
        QSharedPointer<FakeJobBuilder> job;
    };
    QList<Enqueued> enqueued;
    QList<QSharedPointer<FakeJobBuilder>> builders;
    QStringList managerWindows; // job files of ShowManagerWindow, in call order
    QStringList runnerWindows;  // job files of CreateRunnerWindow
    QList<QObject*> started;    // windows given to StartRunnerWindow
    QString enqueueError;

    // Every call, in order.
    QStringList calls;

    // The host's job manager when it is a FakeJobManager, else null.
    static FakeJobManager* Of(IApplicationContext* context);
};

// Makes the host's job manager a FakeJobManager (registers the class, announces its id and lets
// the host create it) and returns it; null when the host already made another one.
FakeJobManager* InstallFakeJobManager(HostApplication& host);
