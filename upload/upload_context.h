// The application context of the deliverable, kept from IPlugin::Initialize for its whole life,
// and the settings the uploaders read through it.
#pragma once

#include <QString>
#include <QVariant>

class IApplicationContext;

void SetUploadContext(IApplicationContext* context);
IApplicationContext* UploadContext();

// A host setting, or defaultValue when there is no context or no settings object.
QVariant UploadSetting(const QString& key, const QVariant& defaultValue);
// Writes a host setting; nothing happens without a context.
void SetUploadSetting(const QString& key, const QVariant& value);
