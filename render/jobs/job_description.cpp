/*
 * Builds each named task and shares it between its builder and the caller.
 */
#include "job_description.h"

JobTaskImpl::JobTaskImpl(const QString& taskName) : name(taskName) {}

QSharedPointer<IJobTask> JobBuilderImpl::AddTask(const QString& taskName)
{
    QSharedPointer<IJobTask> task(new JobTaskImpl(taskName));
    tasks.append(task);
    return task;
}
