/*
 * Holds one file-local pointer, which SetScriptingContext replaces and never deletes.
 */
#include "scripting_context.h"

namespace {
IApplicationContext* g_context = nullptr;
} // namespace

IApplicationContext* ScriptingContext()
{
    return g_context;
}

void SetScriptingContext(IApplicationContext* context)
{
    g_context = context;
}
