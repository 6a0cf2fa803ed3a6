/*
 * Collects the plug-in libraries and owns the objects they create. LoadFolders passes each
 * candidate to LoadFile, which checks the metadata, creates the object and records it, or notes
 * through Skip why the file was refused. PluginObjects hands the results to the host in load
 * order, and DeletePlugins destroys them in reverse. The pointers given out become invalid at that
 * point, so the host has to be shut down first.
 */
#include <hostapp/plugin_manager.h>

#include <vorta/Exceptions.h>
#include <vorta/IPlugin.h>
#include <vorta/Logging.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QLibrary>
#include <QPluginLoader>
#include <QPointer>
#include <algorithm>
#include <exception>

const char* const PluginManager::kPluginIid = "com.quorvex.cartana.IPlugin";

PluginManager::PluginManager(ILogger* logger) : logger_(logger) {}

// Does nothing after an explicit DeletePlugins, which leaves the list empty; it matters when an
// exception skips that call.
PluginManager::~PluginManager()
{
    DeletePlugins();
}

QStringList PluginManager::DefaultFolders()
{
    // An empty variable counts as unset. Empty parts are dropped, so on a system that separates
    // with a colon "/a::/b" gives two folders.
    const QByteArray variable = qgetenv("CARTANA_PLUGIN_PATH");
    if (!variable.isEmpty()) {
        QStringList folders;
        for (const QString& folder :
             QString::fromLocal8Bit(variable).split(QDir::listSeparator(), Qt::SkipEmptyParts)) {
            folders.append(folder);
        }
        return folders;
    }
    return {QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("plugins"))};
}

void PluginManager::LoadFolders(const QStringList& folders)
{
    for (const QString& folder : folders) {
        QDir dir(folder);
        // A missing folder costs a warning, and the remaining folders are still searched.
        if (!dir.exists()) {
            if (logger_) {
                logger_->Warning(QStringLiteral("Plug-in folder \"%1\" does not exist")
                                     .arg(QDir::toNativeSeparators(folder)));
            }
            continue;
        }
        QStringList names = dir.entryList(QDir::Files | QDir::Readable);
        // File-name order, the same on every system.
        std::sort(names.begin(), names.end());
        for (const QString& name : names) {
            // The test looks at the file name alone, so other files are passed over without being
            // listed as skipped.
            if (QLibrary::isLibrary(name)) {
                LoadFile(dir.filePath(name));
            }
        }
    }
}

void PluginManager::Skip(const QString& path, const QString& reason)
{
    skipped_.append({path, reason});
    if (logger_) {
        logger_->Warning(
            QStringLiteral("Skipped plug-in file \"%1\": %2").arg(QDir::toNativeSeparators(path), reason));
    }
}

bool PluginManager::LoadFile(const QString& path)
{
    // Links are resolved, so a library and a link to it count as the same file. The messages keep
    // the path as it was given.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty()) {
        Skip(path, QStringLiteral("the file does not exist"));
        return false;
    }
    // The same library reached twice would be initialised twice.
    if (loadedPaths_.contains(canonical)) {
        Skip(path, QStringLiteral("this library is loaded already"));
        return false;
    }
    auto loader = std::make_unique<QPluginLoader>(canonical);
    // Qt reads the metadata without running the library's code, so a plug-in made for another
    // program is turned away before any of it executes.
    const QJsonObject meta = loader->metaData();
    if (meta.isEmpty()) {
        Skip(path, loader->errorString());
        return false;
    }
    const QString iid = meta.value(QStringLiteral("IID")).toString();
    if (iid != QLatin1String(kPluginIid)) {
        Skip(path, QStringLiteral("it is a plug-in for \"%1\", not for Cartana").arg(iid));
        return false;
    }
    // The library's constructor code runs here; what it throws must not end the host.
    QObject* object = nullptr;
    // Exception is handled ahead of std::exception so that the message comes from its own
    // GetMessage.
    try {
        object = loader->instance();
    } catch (const Exception& e) {
        Skip(path, QStringLiteral("its plug-in object could not be made: %1").arg(e.GetMessage()));
        return false;
    } catch (const std::exception& e) {
        Skip(path,
             QStringLiteral("its plug-in object could not be made: %1").arg(QString::fromUtf8(e.what())));
        return false;
    }
    if (!object) {
        Skip(path, loader->errorString());
        return false;
    }
    auto* plugin = qobject_cast<IPlugin*>(object);
    if (!plugin) {
        Skip(path, QStringLiteral("its object does not offer IPlugin"));
        // The object is not in plugins_ yet, so DeletePlugins would not reach it.
        delete object;
        return false;
    }
    // Qt stores the plug-in's own JSON under "MetaData", beside the IID. Without a name there,
    // "libtrace.so" is shown as "trace".
    QString deliverable =
        meta.value(QStringLiteral("MetaData")).toObject().value(QStringLiteral("deliverable")).toString();
    if (deliverable.isEmpty()) {
        deliverable = QFileInfo(path).baseName();
        if (deliverable.startsWith(QLatin1String("lib"))) {
            deliverable.remove(0, 3);
        }
    }
    // Both pointers lead to the same instance: plugin is for calls, object is the one that gets
    // deleted.
    plugins_.append({canonical, deliverable, object, plugin});
    loadedPaths_.append(canonical);
    loaders_.push_back(std::move(loader));
    if (logger_) {
        logger_->Info(QStringLiteral("Loaded plug-in %1 from \"%2\"")
                          .arg(deliverable, QDir::toNativeSeparators(canonical)));
    }
    return true;
}

QList<IPlugin*> PluginManager::PluginObjects() const
{
    QList<IPlugin*> result;
    for (const LoadedPlugin& p : plugins_) {
        result.append(p.plugin);
    }
    return result;
}

void PluginManager::DeletePlugins()
{
    // Each entry leaves the list before its object is destroyed, so the list holds no dangling
    // pointer while a destructor runs. Loaded as A, B, C, they go as C, B, A.
    while (!plugins_.isEmpty()) {
        LoadedPlugin last = plugins_.takeLast();
        // The library's instance holder tracks the object; deleting it here is what it expects.
        delete last.object;
    }
}
