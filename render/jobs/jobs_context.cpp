/*
 * Holds one pointer, without owning it, that the setter replaces and the getter returns unchanged.
 */
#include "jobs_context.h"

namespace {

IApplicationContext* jobsContext = nullptr;

} // namespace

void SetJobsContext(IApplicationContext* context)
{
    jobsContext = context;
}

IApplicationContext* JobsContext()
{
    return jobsContext;
}
