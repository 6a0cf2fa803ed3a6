/*
 * Keeps one context pointer for the whole plug-in, without owning it; null until set.
 */
#include "render_steps_context.h"

namespace {

IApplicationContext* applicationContext = nullptr;

} // namespace

void SetRenderStepsContext(IApplicationContext* context)
{
    applicationContext = context;
}

IApplicationContext* RenderStepsContext()
{
    return applicationContext;
}
