/*
 * Holds one pointer to the host's context and answers every other query through it. Nothing here
 * deletes the context. Until SetApplicationContext has run, or once it was given null, logging
 * goes to a silent logger and setting lookups return the caller's default.
 */
#include "plugin_context.h"

#include <vorta/IApplicationContext.h>
#include <vorta/Logging.h>
#include <vorta/Settings.h>

namespace vistagl {
namespace {

IApplicationContext* g_context = nullptr;

class SilentLogger : public ILogger
{
public:
    void Info(const QString&) override {}
    void Warning(const QString&) override {}
    void Error(const QString&) override {}
};

} // namespace

void SetApplicationContext(IApplicationContext* context)
{
    g_context = context;
}

IApplicationContext* ApplicationContext()
{
    return g_context;
}

ILogger* AppLogger()
{
    static SilentLogger silent;
    ILogger* logger = g_context ? g_context->Logger() : nullptr;
    // Also covers a context whose Logger() is null, so callers can log without a check.
    return logger ? logger : &silent;
}

ISettings* AppSettings()
{
    return g_context ? g_context->Settings() : nullptr;
}

QVariant SettingValue(const QString& key, const QVariant& defaultValue)
{
    ISettings* settings = AppSettings();
    return settings ? settings->Value(key, defaultValue) : defaultValue;
}

} // namespace vistagl
