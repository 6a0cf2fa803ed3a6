/*
 * Keeps one plain pointer for the whole plug-in, neither owned nor checked here.
 */
#include "plugin_context.h"

namespace {

IApplicationContext* applicationContext = nullptr;

} // namespace

void SetSceneBrowserContext(IApplicationContext* context)
{
    applicationContext = context;
}

IApplicationContext* SceneBrowserContext()
{
    return applicationContext;
}
