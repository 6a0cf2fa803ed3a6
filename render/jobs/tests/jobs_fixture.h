// A stand-in host for the job manager: memory settings, the fake renderers, the project format
// plug-in (scenes are saved and loaded as the host does), the deliverable's context pointing at
// the host, and a queued-jobs folder of its own.
#pragma once

#include "built_plugins.h"
#include "job_manager.h"
#include "job_runner.h"
#include "jobs_context.h"

#include <hostcore/document.h>
#include <hostcore/documents_manager.h>
#include <hostcore/host_scene.h>
#include <vortatest/fake_renderers.h>
#include <vortatest/test_host.h>

#include <vorta/IApplicationContext.h>
#include <vorta/Settings.h>

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

class JobsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QStandardPaths::setTestModeEnabled(true);
        ASSERT_TRUE(queueDir.isValid());
        host.reset(new TestHost);
        RegisterFakeRenderers(host->Context()->Renderers());
        ASSERT_TRUE(projxml.plugin) << projxml.loader.errorString().toStdString();
        host->App().InitializePlugins({projxml.plugin});
        SetJobsContext(host->Context());
        host->Context()->Settings()->SetValue("QueuedJobsPath", queueDir.path());
    }

    void TearDown() override
    {
        FlushDeletes();
        host.reset();
        SetJobsContext(nullptr);
        JobManager::SetClock({});
        JobManager::SetCollisionPause(50);
    }

    static void FlushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Writes a file, creating its folder.
    static void WriteFile(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(bytes);
    }

    // A project file of an empty scene, saved by the host.
    void SaveScene(const QString& path)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        Document* document = host->NewDocument(false);
        host->App().DocumentsList()->SaveDocument(document, path);
    }

    // The folder path inside the queue.
    QString InQueue(const QString& relative) const { return QDir(queueDir.path()).filePath(relative); }

    // Log lines of a runner.
    static QStringList Lines(const QSignalSpy& spy)
    {
        QStringList lines;
        for (const QList<QVariant>& arguments : spy)
            lines << arguments.at(0).toString();
        return lines;
    }

    QTemporaryDir queueDir;
    LoadedDeliverable projxml{"projxml"};
    std::unique_ptr<TestHost> host;
};
