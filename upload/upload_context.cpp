/*
 * Keeps one context pointer for the whole module and reaches the host settings through it, asking
 * for the settings object anew on each call.
 */
#include "upload_context.h"

#include <vorta/IApplicationContext.h>
#include <vorta/Settings.h>

namespace {
// Not owned: nothing here deletes it, and setting null turns settings access off.
IApplicationContext* g_context = nullptr;
}

void SetUploadContext(IApplicationContext* context)
{
    g_context = context;
}

IApplicationContext* UploadContext()
{
    return g_context;
}

QVariant UploadSetting(const QString& key, const QVariant& defaultValue)
{
    ISettings* settings = g_context ? g_context->Settings() : nullptr;
    return settings ? settings->Value(key, defaultValue) : defaultValue;
}

void SetUploadSetting(const QString& key, const QVariant& value)
{
    if (ISettings* settings = g_context ? g_context->Settings() : nullptr)
        settings->SetValue(key, value);
}
