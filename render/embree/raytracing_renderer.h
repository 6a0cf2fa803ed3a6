// The renderer "renderer.builtin.raytracer2": progressive passes on the Embree scene until
// the picture is good enough or the pass limit is reached, either before Start returns or
// step by step on the caller's event loop.
#pragma once

#include "ray_scene.h"

#include <vorta/Render.h>

#include <QSemaphore>
#include <QSharedPointer>

class IApplicationContext;
class IScene;
class ILogger;

namespace rayfleet {

class FrameBuffer;
class FrameRenderer;

class RaytracingRenderer : public IRender, public IRenderInit, public IRenderPreview
{
    Q_OBJECT
    Q_INTERFACES(IRenderInit IRenderPreview)
public:
    static const char* staticClassName() { return "renderer.builtin.raytracer2"; }

    Q_INVOKABLE RaytracingRenderer();
    ~RaytracingRenderer() override;

    void Init(IApplicationContext* context, IScene* scene, ILogger* logger,
              const QVariantMap& props) override;
    void Start(bool preview) override;
    void Stop() override;
    IImage* GetResult(int dpi) override;
    void GetPreview(PreviewImage& image) override;

    bool Draft() const { return draft_; }
    int MaxPasses() const { return maxPasses_; }
    const FrameBuffer* Frame() const { return frameBuffer_.data(); }
    const RayScene& Scene() const { return rayScene_; }

private slots:
    void onNextFrame();

private:
    IApplicationContext* context_ = nullptr;
    IScene* scene_ = nullptr;
    ILogger* logger_ = nullptr;
    QSemaphore passGate_;
    RayScene rayScene_;
    QSharedPointer<FrameBuffer> frameBuffer_;
    QSharedPointer<FrameRenderer> frameRenderer_;
    bool draft_ = true;
    int pass_ = 0;
    int maxPasses_ = 100;
    bool stopped_ = false;
};

} // namespace rayfleet
