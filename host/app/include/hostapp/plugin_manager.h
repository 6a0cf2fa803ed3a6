// Finds, loads and at exit deletes the plug-in libraries.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class ILogger;
class IPlugin;
class QObject;
class QPluginLoader;

// Libraries are taken folder by folder, in file-name order within a folder. Only libraries whose
// metadata names the interface "com.quorvex.cartana.IPlugin" are kept; any other file that looks
// like a library is logged with the reason and skipped. The plug-in objects are deleted in
// reverse load order, so their destructors run (and release what they hold) before exit.
class PluginManager
{
public:
    static const char* const kPluginIid;

    struct LoadedPlugin
    {
        QString path;
        QString deliverable; // "deliverable" of the metadata, else the file's base name
        QObject* object;
        IPlugin* plugin;
    };
    struct SkippedFile
    {
        QString path;
        QString reason;
    };

    explicit PluginManager(ILogger* logger);
    ~PluginManager();
    PluginManager(const PluginManager&) = delete;
    PluginManager& operator=(const PluginManager&) = delete;

    // The folders searched when none is given: those of CARTANA_PLUGIN_PATH (separated by the
    // system's list separator) when it is set, else <application folder>/plugins.
    static QStringList DefaultFolders();

    void LoadFolders(const QStringList& folders);
    // Loads one library; false (and the file listed as skipped) when it is not taken.
    bool LoadFile(const QString& path);

    const QList<LoadedPlugin>& Plugins() const { return plugins_; }
    QList<IPlugin*> PluginObjects() const;
    const QList<SkippedFile>& Skipped() const { return skipped_; }

    // Deletes the plug-in objects, last loaded first. The libraries stay mapped: code they
    // registered may still be referenced until the process ends.
    void DeletePlugins();

private:
    void Skip(const QString& path, const QString& reason);

    ILogger* logger_;
    QList<LoadedPlugin> plugins_;
    QList<SkippedFile> skipped_;
    QStringList loadedPaths_;
    std::vector<std::unique_ptr<QPluginLoader>> loaders_;
};
