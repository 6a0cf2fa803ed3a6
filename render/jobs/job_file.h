// The job file "scene.cartanajob" of a job folder: indented XML naming the job, its scene and
// its tasks.
#pragma once

#include <QString>

class IJobBuilder;

// The job file's name inside its job folder.
extern const char* const kJobFileName;
// The suffix (any case) that marks a job file.
extern const char* const kJobFileSuffix;

// Writes the job file into folder. The job must come from IJobManager::CreateJobBuilder (a
// JobBuilderImpl). Returns false, leaving no partial file behind, when the file cannot be
// opened or written, or when the job is not the manager's own kind.
bool WriteJobFile(const QString& folder, IJobBuilder* job);

// Single-precision values as the file holds them: six decimals ("800.000000").
QString JobFileNumber(float value);
