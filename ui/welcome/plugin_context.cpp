/*
 * Holds one context pointer, shared by all callers, without taking ownership.
 */
#include "plugin_context.h"

namespace {
IApplicationContext* g_context = nullptr;
}

void SetWizardPluginContext(IApplicationContext* context)
{
    g_context = context;
}

IApplicationContext* WizardPluginContext()
{
    return g_context;
}
