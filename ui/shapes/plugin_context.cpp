/*
 * Keeps one application context pointer for the whole plug-in, without owning it, so code such as
 * the panel's filter can reach the generators.
 */
#include "plugin_context.h"

namespace {

IApplicationContext* applicationContext = nullptr;

} // namespace

void SetShapesPluginContext(IApplicationContext* context)
{
    applicationContext = context;
}

IApplicationContext* ShapesPluginContext()
{
    return applicationContext;
}
