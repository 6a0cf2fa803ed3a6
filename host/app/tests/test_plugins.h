// The plug-in files built for these tests, and folders made of them.
#pragma once

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "../../ui/tests/qt_printers.h"

inline QString ProbePlugin()
{
    return QStringLiteral(PROBE_PLUGIN);
}
inline QString RenderkitPlugin()
{
    return QStringLiteral(RENDERKIT_PLUGIN);
}
inline QString ForeignPlugin()
{
    return QStringLiteral(FOREIGN_PLUGIN);
}
inline QString ThrowerPlugin()
{
    return QStringLiteral(THROWER_PLUGIN);
}
inline QString ScriptkitPlugin()
{
    return QStringLiteral(SCRIPTKIT_PLUGIN);
}
inline QString WindowProbePlugin()
{
    return QStringLiteral(WINDOWPROBE_PLUGIN);
}

// Copies a plug-in file into folder under name (its file name when empty).
inline void CopyPlugin(const QString& plugin, const QTemporaryDir& folder, const QString& name = QString())
{
    const QString target = folder.filePath(name.isEmpty() ? QFileInfo(plugin).fileName() : name);
    ASSERT_TRUE(QFile::copy(plugin, target)) << target.toStdString();
}

// A file that looks like a library by its name and is none.
inline void WriteBrokenLibrary(const QTemporaryDir& folder, const QString& name)
{
    QFile file(folder.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("this is not a shared library\n");
}

struct RunResult
{
    int exitCode = -1;
    bool crashed = false;
    QString out;
    QString err;
};

// Runs cartana with the arguments, its settings in folder, without the environment variables
// named in unset.
inline RunResult RunCartana(const QStringList& arguments, const QTemporaryDir& settingsFolder,
                            const QStringList& unset = QStringList())
{
    QProcess process;
    QStringList all = arguments;
    all << QStringLiteral("--settings") << settingsFolder.filePath(QStringLiteral("settings.ini"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.remove(QStringLiteral("CARTANA_PLUGIN_PATH"));
    for (const QString& name : unset) {
        environment.remove(name);
    }
    // The log file goes beside the settings, not into the user's data folder.
    environment.insert(QStringLiteral("CARTANA_LOG_FILE"),
                       settingsFolder.filePath(QStringLiteral("cartana.log")));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(CARTANA_EXE), all);
    RunResult result;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        result.crashed = true;
    }
    result.crashed = result.crashed || process.exitStatus() != QProcess::NormalExit;
    result.exitCode = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}
