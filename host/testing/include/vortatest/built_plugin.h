// A deliverable loaded from the build's plug-in folder, as the host loads it.
#pragma once

#include <vorta/IPlugin.h>

#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>
#include <QString>

// The library of a deliverable in the build's plug-in folder ("" when it was not built).
inline QString BuiltPluginPath(const QString& deliverable)
{
    const QString path =
        QDir(qEnvironmentVariable("CARTANA_PLUGIN_DIR")).filePath("lib" + deliverable + ".so");
    return QFileInfo::exists(path) ? path : QString();
}

// Loads a built deliverable; the loader stays alive with the fixture. object and plugin are
// null when the deliverable was not built or does not load.
struct BuiltPlugin
{
    explicit BuiltPlugin(const QString& deliverable) : loader(BuiltPluginPath(deliverable))
    {
        object = loader.instance();
        plugin = qobject_cast<IPlugin*>(object);
    }

    QPluginLoader loader;
    QObject* object = nullptr;
    IPlugin* plugin = nullptr;
};
