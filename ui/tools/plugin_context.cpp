/*
 * Holds one process-wide application context pointer, null until set, for tools opening dialogs.
 */
#include "plugin_context.h"

namespace stagehand {

namespace {
IApplicationContext* g_context = nullptr;
}

IApplicationContext* ApplicationContext()
{
    return g_context;
}

void SetApplicationContext(IApplicationContext* context)
{
    g_context = context;
}

} // namespace stagehand
