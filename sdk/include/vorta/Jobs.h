// Render job descriptions and the job manager.
#pragma once

#include <vorta/Common.h>

#include <QObject>
#include <QSharedPointer>
#include <QString>

class QWidget;

// One picture of a job. Setters store without checks. A fresh task: width and height 0,
// draft true, dpi 72, strings empty, no camera, depth of field off, floats 0, centre 0.
class VORTA_EXPORT IJobTask
{
public:
    virtual ~IJobTask() = default;

    // Pixels; 0 = the scene's "render.width" / "render.height".
    virtual float GetWidth() const = 0;
    virtual void SetWidth(float width) = 0;
    virtual float GetHeight() const = 0;
    virtual void SetHeight(float height) = 0;
    virtual bool GetDraft() const = 0;
    virtual void SetDraft(bool draft) = 0;
    // Empty = "renderer.builtin.raytracer".
    virtual QString GetRenderer() const = 0;
    virtual void SetRenderer(const QString& id) = 0;
    virtual QString GetName() const = 0;
    virtual void SetName(const QString& name) = 0;
    // Relative to the job folder; its suffix picks the image format.
    virtual QString GetOutput() const = 0;
    virtual void SetOutput(const QString& output) = 0;
    virtual float GetRotationH() const = 0;
    virtual float GetRotationV() const = 0;
    virtual void SetRotation(float h, float v) = 0;
    // The task's own camera, applied only when GetHasCamera() is true.
    virtual bool GetHasCamera() const = 0;
    virtual void SetHasCamera(bool hasCamera) = 0;
    virtual TVec3<float> GetCenter() const = 0;
    virtual void SetCenter(const TVec3<float>& center) = 0;
    virtual float GetFov() const = 0;
    virtual void SetFov(float fov) = 0;
    virtual float GetAspect() const = 0;
    virtual void SetAspect(float aspect) = 0;
    virtual float GetDistance() const = 0;
    virtual void SetDistance(float distance) = 0;
    virtual bool GetDepthOfField() const = 0;
    virtual void SetDepthOfField(bool enabled) = 0;
    virtual float GetFocalDistance() const = 0;
    virtual void SetFocalDistance(float distance) = 0;
    virtual float GetApertureSize() const = 0;
    virtual void SetApertureSize(float size) = 0;
    // Run before rendering; empty = none.
    virtual QString GetScript() const = 0;
    virtual void SetScript(const QString& script) = 0;
    virtual int GetDpi() const = 0;
    virtual void SetDpi(int dpi) = 0;
};

class VORTA_EXPORT IJobBuilder
{
public:
    virtual ~IJobBuilder() = default;

    virtual QString GetName() const = 0;
    virtual void SetName(const QString& name) = 0;
    virtual QString GetVersion() const = 0;
    virtual void SetVersion(const QString& version) = 0;
    // Scene file name in the job folder.
    virtual QString GetScene() const = 0;
    virtual void SetScene(const QString& scene) = 0;
    // A new task with the defaults, already appended.
    virtual QSharedPointer<IJobTask> AddTask(const QString& name) = 0;
};

class VORTA_EXPORT IJobManager
{
public:
    virtual ~IJobManager() = default;

    // Starts rendering in a window made by CreateRunnerWindow; other objects are ignored.
    virtual void StartRunnerWindow(QObject* window) = 0;
    // The queue window (the whole queue when jobFile is empty), reusing an open one.
    virtual void ShowManagerWindow(QWidget* parent, const QString& jobFile) = 0;
    // A new runner window for one job file, shown, not started.
    virtual QObject* CreateRunnerWindow(QWidget* parent, const QString& jobFile) = 0;
    virtual QSharedPointer<IJobBuilder> CreateJobBuilder() = 0;
    // Synchronously writes a new job folder; host exceptions pass through.
    virtual void Enqueue(QObject* sceneRoot, IJobBuilder* job) = 0;
};

Q_DECLARE_INTERFACE(IJobManager, "com.quorvex.cartana.IJobManager")
