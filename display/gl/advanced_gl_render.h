// The OpenGL still renderer "renderer.gl.advanced": a picture of the scene at a requested
// size with exactly the real-time view's look, drawn by a view of its own into an off-screen
// framebuffer, all inside Start.
#pragma once

#include <vorta/Display.h>
#include <vorta/Render.h>

#include <QVariantMap>

class IApplicationContext;
class IScene;
class ILogger;
class IImage;

// An event hub without listeners: nothing is drawn over the picture.
class DisplayEvents : public IDisplayEvents
{
public:
    IDisplayDriver* GetDisplayDriver() override { return nullptr; }
    void AddEventsListener(IDisplayEventsListener*) override {}
    void RemoveEventsListener(IDisplayEventsListener*) override {}
    void Update() override {}
    void DrawOverlays(IDisplayDraw*) override {}
};

class AdvancedGlRender : public IRender, public IRenderInit
{
    Q_OBJECT
    Q_INTERFACES(IRenderInit)
public:
    static const char* staticClassName() { return "renderer.gl.advanced"; }
    static const int kMaxSide = 8192;

    Q_INVOKABLE AdvancedGlRender();
    ~AdvancedGlRender() override;

    void Start(bool preview) override;
    void Stop() override {}
    IImage* GetResult(int dpi) override;
    void Init(IApplicationContext* context, IScene* scene, ILogger* logger,
              const QVariantMap& props) override;

    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    void Fail(const QString& message);

    IApplicationContext* context_ = nullptr;
    IScene* scene_ = nullptr;
    ILogger* logger_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    IImage* result_ = nullptr;
};
