/*
 * Stands in for a job manager that opens no windows and runs no jobs, but keeps what callers
 * configured so that a test can compare it. The manager, its builders and their tasks write to one
 * call log, so the lines show the order of calls across them. Setters store the value first and
 * then log the call as text. Enqueue finally copies the builder's state into a record of its own.
 */
#include <vortatest/fake_job_manager.h>

#include <vortatest/test_registration.h>

#include <vorta/Exceptions.h>
#include <vorta/IApplicationContext.h>
#include <vorta/Scene.h>

namespace {

// Without this overload a bool would convert to float and be logged as 1 or 0.
QString Text(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// QString::number keeps six significant digits by default, so 0.1f is logged as "0.1" and 1.0f as
// "1".
QString Text(float value)
{
    return QString::number(double(value));
}

} // namespace

// ---- task

FakeJobTask::FakeJobTask(const QString& name, int number, const JobCallLog& log) : number_(number), log_(log)
{
    // Set directly and not through SetName, so that making a task adds no line beside the
    // builder's AddTask line.
    values.name = name;
}

void FakeJobTask::Record(const QString& call)
{
    // A task without a log still stores its values and drops just the text. With number 0,
    // SetDpi(300) is logged as "Task 0.SetDpi(300)".
    if (log_)
        log_->append(QStringLiteral("Task %1.%2").arg(number_).arg(call));
}

void FakeJobTask::SetWidth(float width)
{
    values.width = width;
    Record(QStringLiteral("SetWidth(%1)").arg(Text(width)));
}

void FakeJobTask::SetHeight(float height)
{
    values.height = height;
    Record(QStringLiteral("SetHeight(%1)").arg(Text(height)));
}

void FakeJobTask::SetDraft(bool draft)
{
    values.draft = draft;
    Record(QStringLiteral("SetDraft(%1)").arg(Text(draft)));
}

void FakeJobTask::SetRenderer(const QString& id)
{
    values.renderer = id;
    Record(QStringLiteral("SetRenderer(%1)").arg(id));
}

void FakeJobTask::SetName(const QString& name)
{
    values.name = name;
    Record(QStringLiteral("SetName(%1)").arg(name));
}

void FakeJobTask::SetOutput(const QString& output)
{
    values.output = output;
    Record(QStringLiteral("SetOutput(%1)").arg(output));
}

void FakeJobTask::SetRotation(float h, float v)
{
    values.rotationH = h;
    values.rotationV = v;
    Record(QStringLiteral("SetRotation(%1, %2)").arg(Text(h), Text(v)));
}

void FakeJobTask::SetHasCamera(bool hasCamera)
{
    values.hasCamera = hasCamera;
    Record(QStringLiteral("SetHasCamera(%1)").arg(Text(hasCamera)));
}

void FakeJobTask::SetCenter(const TVec3<float>& center)
{
    values.center = center;
    Record(QStringLiteral("SetCenter(%1, %2, %3)").arg(Text(center.x), Text(center.y), Text(center.z)));
}

void FakeJobTask::SetFov(float fov)
{
    values.fov = fov;
    Record(QStringLiteral("SetFov(%1)").arg(Text(fov)));
}

void FakeJobTask::SetAspect(float aspect)
{
    values.aspect = aspect;
    Record(QStringLiteral("SetAspect(%1)").arg(Text(aspect)));
}

void FakeJobTask::SetDistance(float distance)
{
    values.distance = distance;
    Record(QStringLiteral("SetDistance(%1)").arg(Text(distance)));
}

void FakeJobTask::SetDepthOfField(bool enabled)
{
    values.depthOfField = enabled;
    Record(QStringLiteral("SetDepthOfField(%1)").arg(Text(enabled)));
}

void FakeJobTask::SetFocalDistance(float distance)
{
    values.focalDistance = distance;
    Record(QStringLiteral("SetFocalDistance(%1)").arg(Text(distance)));
}

void FakeJobTask::SetApertureSize(float size)
{
    values.apertureSize = size;
    Record(QStringLiteral("SetApertureSize(%1)").arg(Text(size)));
}

void FakeJobTask::SetScript(const QString& script)
{
    values.script = script;
    Record(QStringLiteral("SetScript(%1)").arg(script));
}

void FakeJobTask::SetDpi(int dpi)
{
    values.dpi = dpi;
    Record(QStringLiteral("SetDpi(%1)").arg(dpi));
}

// ---- builder

FakeJobBuilder::FakeJobBuilder(const JobCallLog& log) : log_(log) {}

void FakeJobBuilder::SetName(const QString& value)
{
    name = value;
    log_->append(QStringLiteral("Builder.SetName(%1)").arg(value));
}

void FakeJobBuilder::SetVersion(const QString& value)
{
    version = value;
    log_->append(QStringLiteral("Builder.SetVersion(%1)").arg(value));
}

void FakeJobBuilder::SetScene(const QString& value)
{
    scene = value;
    log_->append(QStringLiteral("Builder.SetScene(%1)").arg(value));
}

QSharedPointer<IJobTask> FakeJobBuilder::AddTask(const QString& taskName)
{
    log_->append(QStringLiteral("Builder.AddTask(%1)").arg(taskName));
    // The size is read before the append, so the first task gets number 0. Builder and caller
    // share the task, so values set after AddTask still reach Enqueue.
    QSharedPointer<FakeJobTask> task(new FakeJobTask(taskName, tasks.size(), log_));
    tasks.append(task);
    return task;
}

// ---- manager

FakeJobManager::FakeJobManager() : calls(new QStringList) {}

FakeJobManager::~FakeJobManager() = default;

FakeJobManager* FakeJobManager::Of(IApplicationContext* context)
{
    // The cast also gives null when the context uses a different job manager or has none, so
    // callers must check the result.
    return context ? dynamic_cast<FakeJobManager*>(context->JobManager()) : nullptr;
}

void FakeJobManager::StartRunnerWindow(QObject*) {}

void FakeJobManager::ShowManagerWindow(QWidget*, const QString&) {}

QObject* FakeJobManager::CreateRunnerWindow(QWidget*, const QString&)
{
    return nullptr;
}

QSharedPointer<IJobBuilder> FakeJobManager::CreateJobBuilder()
{
    ++buildersCreated;
    // Passing the manager's own log puts the lines of the builder and its tasks into calls.
    return QSharedPointer<IJobBuilder>(new FakeJobBuilder(calls));
}

void FakeJobManager::Enqueue(QObject* sceneRoot, IJobBuilder* job)
{
    // Logged before the checks, so a refused job leaves an "Enqueue" line in calls but no entry in
    // enqueued.
    calls->append(QStringLiteral("Enqueue"));
    if (!enqueueError.isEmpty())
        throw Exception(enqueueError);
    // The recorded fields exist on the fake builder alone, so null or another implementation of
    // IJobBuilder ends in the exception below.
    FakeJobBuilder* builder = dynamic_cast<FakeJobBuilder*>(job);
    if (!builder)
        throw Exception(QStringLiteral("Only jobs made by CreateJobBuilder can be enqueued"));
    EnqueuedJob copy;
    copy.scene = sceneRoot;
    copy.name = builder->name;
    copy.version = builder->version;
    copy.sceneFile = builder->scene;
    // Copies the values and not the task pointers, so later setter calls don't change a job
    // already enqueued.
    for (const QSharedPointer<FakeJobTask>& task : builder->tasks)
        copy.tasks.push_back(task->values);
    // A root that is null or no IScene leaves the metadata empty; the job is enqueued all the
    // same.
    if (IScene* scene = qobject_cast<IScene*>(sceneRoot)) {
        for (const QString& key : scene->GetMetadataKeys())
            copy.metadata.insert(key, scene->GetMetadata(key));
    }
    enqueued.push_back(copy);
}

void RegisterFakeJobManager(IApplicationContext* context)
{
    RegisterTestClass<FakeJobManager>();
    // The context is given just a class name, so the class is entered in the creatable table
    // before this call.
    context->SetJobManagerType(QString::fromLatin1(FakeJobManager::staticClassName()));
}
