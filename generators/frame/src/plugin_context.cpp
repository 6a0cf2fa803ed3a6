/*
 * Holds one pointer for the whole plug-in; a later call replaces it.
 */
#include <generatorframe/plugin_context.h>

namespace {
IApplicationContext* g_context = nullptr;
}

void SetPluginContext(IApplicationContext* context)
{
    g_context = context;
}

IApplicationContext* PluginContext()
{
    return g_context;
}
