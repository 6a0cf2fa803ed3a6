// The application context of the deliverable, kept for the life of the plug-in, and the
// host services every part of the display reaches through it.
#pragma once

#include <QString>
#include <QVariant>

class IApplicationContext;
class ILogger;
class ISettings;

namespace vistagl {

void SetApplicationContext(IApplicationContext* context);
// Null until the plug-in is initialised.
IApplicationContext* ApplicationContext();
// The application log; a logger that drops every line while there is no context.
ILogger* AppLogger();
// Null while there is no context.
ISettings* AppSettings();
// The setting's value, or defaultValue when it was never written or there are no settings.
QVariant SettingValue(const QString& key, const QVariant& defaultValue);

} // namespace vistagl
