/*
 * Supplies the shared pieces from which render jobs are built: the job manager, the job's name,
 * scene file and version, task labels and output file names. Default names read the time through a
 * replaceable clock that is shared by the whole process. Unmet requirements are reported by
 * throwing, so callers build and enqueue their jobs where exceptions are caught.
 */
#include "job_conventions.h"

#include "rendering_parameters_panel.h"

#include "render_steps_context.h"

#include <vorta/Exceptions.h>
#include <vorta/Functions.h>
#include <vorta/IApplicationContext.h>
#include <vorta/Jobs.h>

const char* const kJobSceneFile = "scene.cartana";
const char* const kJobVersion = "1";

namespace {

// Created on first use and returned by reference, so SetJobClock replaces the very object that
// JobClockNow reads.
std::function<QDateTime()>& Clock()
{
    static std::function<QDateTime()> clock;
    return clock;
}

} // namespace

IJobManager* RequireJobManager()
{
    IApplicationContext* context = RenderStepsContext();
    IJobManager* jobs = context ? context->JobManager() : nullptr;
    if (!jobs)
        throw LogicException(QStringLiteral("No job manager is installed"));
    return jobs;
}

void NameJob(IJobBuilder* builder, const QString& jobName, const QString& defaultPattern)
{
    builder->SetName(jobName.isEmpty() ? DefaultJobName(defaultPattern) : jobName);
    builder->SetScene(QString::fromLatin1(kJobSceneFile));
    builder->SetVersion(QString::fromLatin1(kJobVersion));
}

void RequireTasks(int taskCount)
{
    if (taskCount <= 0)
        throw LogicException(QStringLiteral("The job has nothing to render"));
}

QString QualityWord(bool draft)
{
    return draft ? QStringLiteral("Draft Mode") : QStringLiteral("Production Mode");
}

void SetJobClock(const std::function<QDateTime()>& clock)
{
    Clock() = clock;
}

QDateTime JobClockNow()
{
    return Clock() ? Clock()() : QDateTime::currentDateTime();
}

QString DefaultJobName(const QString& pattern)
{
    // Date and time from the same reading, so a name made at midnight stays consistent.
    const QDateTime now = JobClockNow();
    return pattern.arg(now.date().toString(QStringLiteral("dd.MM.yy")),
                       now.time().toString(QStringLiteral("hh:mm:ss")));
}

QString TaskOutputFileName(const QString& jobName, const QString& suffix)
{
    const QString underscore = QStringLiteral("_");
    const QString prefix = SanitizeFilename(jobName, underscore);
    // A name of blanks and dots alone would leave a nameless hidden ".png".
    if (prefix.isEmpty())
        return QStringLiteral("image%1.png").arg(suffix);
    // The two-argument arg() fills both places in one pass, so a "%2" inside the job name would
    // not be taken as a placeholder.
    return QStringLiteral("%1%2.png").arg(prefix, SanitizeFilename(suffix, underscore));
}

QString TaskOutputFileName(RenderingParametersPanel* panel, const QString& suffix)
{
    return TaskOutputFileName(panel ? panel->GetJobName() : QString(), suffix);
}

// Each division by ten that leaves something adds a digit: count 120 gives 12, then 1, then 0,
// hence three digits, and index 7 becomes "007".
QString PaddedFrameNumber(unsigned index, unsigned count)
{
    int digits = 1;
    for (unsigned rest = count / 10; rest > 0; rest /= 10)
        ++digits;
    return QStringLiteral("%1").arg(index, digits, 10, QLatin1Char('0'));
}
