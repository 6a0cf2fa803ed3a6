// The job manager's own job descriptions: a job with its ordered tasks, plain values that the
// job file writer reads back.
#pragma once

#include <vorta/Jobs.h>

#include <QSharedPointer>
#include <QString>
#include <QVector>

// Holds the settings of one rendering task. Setters store what they are given without checking or
// clamping, and no setter changes another property; in particular, setting camera values does not
// turn hasCamera on. WriteJobFile later reads everything back through the getters.
class JobTaskImpl : public IJobTask
{
public:
    explicit JobTaskImpl(const QString& name);

    float GetWidth() const override { return width; }
    void SetWidth(float value) override { width = value; }
    float GetHeight() const override { return height; }
    void SetHeight(float value) override { height = value; }
    bool GetDraft() const override { return draft; }
    void SetDraft(bool value) override { draft = value; }
    QString GetRenderer() const override { return renderer; }
    void SetRenderer(const QString& value) override { renderer = value; }
    QString GetName() const override { return name; }
    void SetName(const QString& value) override { name = value; }
    QString GetOutput() const override { return output; }
    void SetOutput(const QString& value) override { output = value; }
    float GetRotationH() const override { return rotationH; }
    float GetRotationV() const override { return rotationV; }
    // The two angles are set together but read separately.
    void SetRotation(float h, float v) override
    {
        rotationH = h;
        rotationV = v;
    }
    bool GetHasCamera() const override { return hasCamera; }
    void SetHasCamera(bool value) override { hasCamera = value; }
    TVec3<float> GetCenter() const override { return center; }
    void SetCenter(const TVec3<float>& value) override { center = value; }
    float GetFov() const override { return fov; }
    void SetFov(float value) override { fov = value; }
    float GetAspect() const override { return aspect; }
    void SetAspect(float value) override { aspect = value; }
    float GetDistance() const override { return distance; }
    void SetDistance(float value) override { distance = value; }
    bool GetDepthOfField() const override { return depthOfField; }
    void SetDepthOfField(bool value) override { depthOfField = value; }
    float GetFocalDistance() const override { return focalDistance; }
    void SetFocalDistance(float value) override { focalDistance = value; }
    float GetApertureSize() const override { return apertureSize; }
    void SetApertureSize(float value) override { apertureSize = value; }
    QString GetScript() const override { return script; }
    void SetScript(const QString& value) override { script = value; }
    int GetDpi() const override { return dpi; }
    void SetDpi(int value) override { dpi = value; }

private:
    float width = 0;
    float height = 0;
    float rotationH = 0;
    float rotationV = 0;
    float fov = 0;
    float aspect = 0;
    float distance = 0;
    float focalDistance = 0;
    float apertureSize = 0;
    // Written as part of the camera element, so it reaches the job file only when hasCamera is
    // set.
    int dpi = 72;
    TVec3<float> center{0.0f, 0.0f, 0.0f};
    QString name;
    QString renderer;
    // An empty script produces no script element in the job file.
    QString script;
    QString output;
    bool draft = true;
    // While this is false, WriteJobFile leaves out the whole camera element, whatever the centre,
    // distance, angles and other camera values hold.
    bool hasCamera = false;
    bool depthOfField = false;
};

// Collects a job before JobManager::Enqueue writes it out. Both Enqueue and WriteJobFile cast to
// this concrete class, so another IJobBuilder implementation is refused.
class JobBuilderImpl : public IJobBuilder
{
public:
    QString GetName() const override { return name; }
    // The name also becomes part of the job folder's name, after sanitizing; an empty name leaves
    // the folder with its time stamp alone.
    void SetName(const QString& value) override { name = value; }
    QString GetVersion() const override { return version; }
    void SetVersion(const QString& value) override { version = value; }
    QString GetScene() const override { return scene; }
    // Enqueue appends this to the job folder's path to get the file the scene is saved to, so it
    // must be set before the job is queued.
    void SetScene(const QString& value) override { scene = value; }
    QSharedPointer<IJobTask> AddTask(const QString& taskName) override;

    // In the order AddTask made them.
    const QVector<QSharedPointer<IJobTask>>& Tasks() const { return tasks; }

private:
    QString name;
    QString version;
    QString scene;
    // Shared with the callers of AddTask, so changes they make to a task afterwards still show
    // here until the job is written. Duplicate names are kept as separate tasks.
    QVector<QSharedPointer<IJobTask>> tasks;
};
