// A stand-in host for the rendersteps classes: memory settings, the fake renderers, a windowed
// document with a recording user interface, optionally the recording job manager, and the
// deliverable's context pointing at the host.
#pragma once

#include "render_clock.h"
#include "render_steps_context.h"

#include <hostcore/document.h>
#include <hostcore/host_scene.h>
#include <vortatest/fake_job_manager.h>
#include <vortatest/fake_renderers.h>
#include <vortatest/test_host.h>

#include <vorta/IApplicationContext.h>
#include <vorta/Scene.h>
#include <vorta/Settings.h>

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>

#include <memory>

class RenderStepsTest : public ::testing::Test
{
protected:
    // withJobManager: the host announces the recording job manager before the plug-ins start.
    void StartHost(bool withJobManager)
    {
        host.reset(new TestHost);
        if (withJobManager)
            RegisterFakeJobManager(host->Context());
        RegisterFakeRenderers(host->Context()->Renderers());
        host->App().InitializePlugins({});
        SetRenderStepsContext(host->Context());
        document = host->NewDocument(true);
        ui = host->WindowOf(document);
        scene = document->Scene();
        settings = host->Context()->Settings();
    }

    void SetUp() override { StartHost(false); }

    void TearDown() override
    {
        RenderClock::SetSource({});
        FlushDeletes();
        host.reset();
        SetRenderStepsContext(nullptr);
    }

    static void FlushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    FakeJobManager* Jobs() const { return FakeJobManager::Of(host->Context()); }
    // The messages of the documents manager (the options page shows its own there).
    QStringList& PageMessages() { return host->Windows().messages; }

    std::unique_ptr<TestHost> host;
    Document* document = nullptr;
    RecordingUserInterface* ui = nullptr;
    IScene* scene = nullptr;
    ISettings* settings = nullptr;
};

// A clock the test moves by hand.
struct ManualClock
{
    ManualClock()
    {
        RenderClock::SetSource([this] { return now; });
    }
    ~ManualClock() { RenderClock::SetSource({}); }
    qint64 now = 1000;
};
