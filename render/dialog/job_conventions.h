// What every render job of this deliverable has in common: default names from the clock, the
// quality word that ends each task name, picture file names and padded frame numbers.
#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

class IJobBuilder;
class IJobManager;
class RenderingParametersPanel;

// The file name under which the job manager writes the job's scene.
extern const char* const kJobSceneFile;
extern const char* const kJobVersion;

// The application's job manager; LogicException when none is installed.
IJobManager* RequireJobManager();

// Names the job (jobName, or defaultPattern filled by DefaultJobName when it is empty) and sets
// the scene file name and the version every job of this deliverable has.
void NameJob(IJobBuilder* builder, const QString& jobName, const QString& defaultPattern);

// Thrown inside the enqueue guard when a job would be queued without a task, which would look
// like success with nothing to render.
void RequireTasks(int taskCount);

// "Draft Mode" or "Production Mode".
QString QualityWord(bool draft);

// pattern ("render later %1 %2", ...) with the local date "dd.MM.yy" and time "hh:mm:ss" of
// one reading of the job clock.
QString DefaultJobName(const QString& pattern);

// The clock of default job names; tests freeze it. An empty function brings back the system
// clock.
void SetJobClock(const std::function<QDateTime()>& clock);
QDateTime JobClockNow();

// The picture of a task: the job name and the suffix, each made safe as a file name, then
// ".png"; "image" and the suffix as given when the job name is empty (or nothing of it is
// left once made safe).
QString TaskOutputFileName(const QString& jobName, const QString& suffix);
QString TaskOutputFileName(RenderingParametersPanel* panel, const QString& suffix);

// index in decimal, padded on the left with "0" to the number of digits of count (count 0
// counts as 1). A longer index is not cut.
QString PaddedFrameNumber(unsigned index, unsigned count);
