/*
 * Keeps the context pointer in one atomic global, null until SetPluginContext stores a value.
 */
#include "plugin_context.h"

#include <atomic>

namespace rayfleet {

namespace {
std::atomic<IApplicationContext*> g_context{nullptr};
}

IApplicationContext* PluginContext()
{
    return g_context.load();
}

void SetPluginContext(IApplicationContext* context)
{
    g_context.store(context);
}

} // namespace rayfleet
