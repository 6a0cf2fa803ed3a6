// Shared set-up of the display tests: a windowless host whose application log is captured, a
// GL context with the extension loader and the framebuffer table ready, a scene with a camera
// looking at the origin, and views that draw it.
#pragma once

#include <GL/glew.h>

#include "advanced_gl_widget.h"

#include <vortatest/capturing_logger.h>
#include <vortatest/test_host.h>

#include <hostcore/host_scene.h>

#include <vorta/Display.h>
#include <vorta/IApplicationContext.h>

#include <QImage>
#include <QVariantMap>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

class MeshNode;
class LightNode;
class QGLWidget;

// The host's services with the log kept for the test.
class CapturingContext : public IApplicationContext
{
public:
    explicit CapturingContext(IApplicationContext* host) : host_(host) {}

    ISettings* Settings() override { return host_->Settings(); }
    ILogger* Logger() override { return &log; }
    IGeneratorsRegistry* Generators() override { return host_->Generators(); }
    IDisplayDriversRegistry* DisplayDrivers() override { return host_->DisplayDrivers(); }
    IPropertiesPagesRegistry* PropertiesPages() override { return host_->PropertiesPages(); }
    IRenderersRegistry* Renderers() override { return host_->Renderers(); }
    ISerializersRegistry* Serializers() override { return host_->Serializers(); }
    IImageManager* ImageManager() override { return host_->ImageManager(); }
    ModelNodeFactory* ModelNodes() override { return host_->ModelNodes(); }
    IUploadersRegistry* Uploaders() override { return host_->Uploaders(); }
    IToolsRegistry* Tools() override { return host_->Tools(); }
    IDocumentsManager* Documents() override { return host_->Documents(); }
    IJobManager* JobManager() override { return host_->JobManager(); }
    void SetJobManagerType(const QString& typeId) override { host_->SetJobManagerType(typeId); }
    void SetScriptRunnerType(const QString& typeId) override { host_->SetScriptRunnerType(typeId); }
    IDocumentContext* LoadDocument(const QString& path) override { return host_->LoadDocument(path); }

    CapturingLogger log;

private:
    IApplicationContext* host_;
};

// An event hub without listeners that counts what the view asks of it.
class TestEvents : public IDisplayEvents
{
public:
    IDisplayDriver* GetDisplayDriver() override { return nullptr; }
    void AddEventsListener(IDisplayEventsListener*) override {}
    void RemoveEventsListener(IDisplayEventsListener*) override {}
    void Update() override { ++updates; }
    void DrawOverlays(IDisplayDraw* draw) override
    {
        ++overlays;
        if (onDraw) {
            onDraw(draw);
        }
    }

    int updates = 0;
    int overlays = 0;
    std::function<void(IDisplayDraw*)> onDraw;
};

class GlTest : public ::testing::Test
{
protected:
    // One GL context for the whole test program, with GLEW and the framebuffer table.
    static void SetUpTestSuite();

    void SetUp() override;
    void TearDown() override;

    // Looks at centre from distance, turned by h and tilted down by v degrees.
    void LookAt(const TVec3<float>& centre, float distance, float h, float v, float fov = 40.0f,
                float aspect = 1.0f);
    // A box part with a flat material: colour as "#rrggbb", opacity, no reflection.
    MeshNode* AddBox(const QString& name, const TBBox<float>& box, const QString& colour,
                     float opacity = 1.0f, QVariantMap extra = QVariantMap());
    // A light that casts no shadow unless asked.
    LightNode* AddLight(const TVec3<float>& position, bool castShadows = false);

    // A view of the scene, attached and made current (not shown).
    AdvancedGLWidget* MakeView();
    // One frame of the scene drawn off screen.
    QImage Render(int width, int height);
    // Makes the shared context current again (after a view was deleted).
    static void MakeSharedCurrent();

    std::unique_ptr<TestHost> host;
    std::unique_ptr<CapturingContext> context;
    HostScene* scene = nullptr;
    TestEvents events;
    std::unique_ptr<AdvancedGLWidget> view;

    static QGLWidget* shared;
};

// The mean colour of a square of the image around (x, y).
QColor MeanColour(const QImage& image, int x, int y, int radius = 2);
int Brightness(const QColor& colour);
