// The live view "drivers.display.raytracer2": the scene as the path tracer sees it, refined
// pass by pass while nothing changes and started over after every change, with the host's
// overlays drawn on top through the overlay primitives.
#pragma once

#include "overlay_primitives.h"

#include <foundation/Matrix.h>
#include <vorta/Display.h>
#include <vorta/Scene.h>

#include <QGLWidget>
#include <QSharedPointer>
#include <QTimer>

class IScene;
class ILogger;
class IDisplayEvents;

namespace vistagl {
class RenderCamera;
}

namespace rayfleet {

class Engine;

class RaytracerGLWidget : public QGLWidget, public IDisplayDriver, public vistagl::OverlayDraw
{
    Q_OBJECT
    Q_INTERFACES(IDisplayDriver)
public:
    static const char* staticClassName() { return "drivers.display.raytracer2"; }

    Q_INVOKABLE RaytracerGLWidget();
    ~RaytracerGLWidget() override;

    void Attach(IScene* scene, IDisplayEvents* events, ILogger* logger) override;
    IImage* GrabImage() override;

    Engine* GetEngine() const { return engine_.data(); }
    bool SceneDirty() const { return sceneDirty_; }
    const QTimer& Timer() const { return timer_; }

protected slots:
    void onNodeChanged(const INode* node, eNodeChangedFlags flags);
    void onSelectionChanged();
    void onCameraChanged();
    void onSceneChanged(eSceneChangedFlags flags);
    void onAfterSceneUpdate(const sSceneModifications& change);
    void onPreviewTimer();

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;
    const vistagl::RenderCamera* OverlayCamera() const override { return renderCamera_; }

private:
    void Setup2D();
    void FitCamera();

    IScene* scene_ = nullptr;
    ILogger* logger_ = nullptr;
    vistagl::RenderCamera* renderCamera_ = nullptr;
    IDisplayEvents* events_ = nullptr;
    QTimer timer_;
    bool sceneDirty_ = true;
    bool sizeChanged_ = false;
    QSharedPointer<Engine> engine_;
};

} // namespace rayfleet
