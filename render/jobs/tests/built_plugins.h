// Deliverables loaded from the build's plug-in folder, as the host loads them.
#pragma once

#include <vorta/IPlugin.h>

#include <QDir>
#include <QPluginLoader>
#include <QString>

struct LoadedDeliverable
{
    explicit LoadedDeliverable(const QString& deliverable)
        : loader(QDir(qEnvironmentVariable("CARTANA_PLUGIN_DIR")).filePath("lib" + deliverable + ".so"))
    {
        object = loader.instance();
        plugin = qobject_cast<IPlugin*>(object);
    }

    QPluginLoader loader;
    QObject* object = nullptr;
    IPlugin* plugin = nullptr;
};
