// The real-time 3D view of a document window: the display driver "drivers.display.gl.advanced".
// It owns the view's OpenGL context and the scene renderer, follows the scene's signals,
// paints one frame per repaint, lets the host draw overlays through its primitives and hands
// back a picture of the view.
#pragma once

#include <GL/glew.h>

#include "overlay_primitives.h"

#include <vorta/Display.h>
#include <vorta/Scene.h>

#include <QGLWidget>
#include <QImage>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

class IScene;
class IDisplayEvents;
class ILogger;
class IImage;

namespace vistagl {
class SceneRenderer;
class RenderNode;
class RenderCamera;
} // namespace vistagl

class AdvancedGLWidget : public QGLWidget, public IDisplayDriver, public IDisplayDraw
{
    Q_OBJECT
    Q_INTERFACES(IDisplayDriver)
public:
    static const char* staticClassName() { return "drivers.display.gl.advanced"; }

    Q_INVOKABLE AdvancedGLWidget();
    ~AdvancedGLWidget() override;

    // IDisplayDriver
    void Attach(IScene* scene, IDisplayEvents* events, ILogger* logger) override;
    IImage* GrabImage() override;

    // IDisplayDraw
    using IDisplayDraw::DrawLine3D;
    void DrawLine2D(const TVec2<float>& a, const TVec2<float>& b, const RGBA& colour, float width) override;
    void DrawRect2D(const float rect[4], const RGBA& colour, float width) override;
    void FillRect2D(const float rect[4], const RGBA& colour) override;
    void SetTransform(const Matrix& model) override;
    void ClearDepth() override;
    void DrawLines3D(const TVec3<float>* points, int count, const RGBA& colour, float width) override;
    void DrawLine3D(const TVec3<float>& a, const TVec3<float>& b, const RGBA& colour, float width) override;
    void DrawBoxWire(const TBBox<float>& box, const RGBA& colour, float width) override;
    void DrawSphereWire(const TVec3<float>& centre, const RGBA& colour, float radius, float width) override;
    void DrawDisc3D(const TVec3<float>& centre, const TVec3<float>& normal, const RGBA& line,
                    const RGBA& fill, float radius1, float radius2, float width) override;
    void DrawQuad3D(const TVec3<float>& origin, const TVec3<float>& edgeU, const TVec3<float>& edgeV,
                    const RGBA& colour) override;
    void DrawBox(const TBBox<float>& box, const RGBA& colour) override;
    void DrawSphere(const TVec3<float>& centre, const RGBA& colour, float radius) override;
    void DrawCone(const TVec3<float>& base, const TVec3<float>& tip, const RGBA& colour,
                  float radius) override;

    // Above 0 it replaces the camera's aspect as the aspect of the picture frame.
    void SetFrameAspect(float aspect) { frameAspect_ = aspect; }
    float FrameAspect() const { return frameAspect_; }
    float ViewportAspect() const { return viewportAspect_; }
    // The frame's aspect: frameAspect when above 0, else the camera's.
    float PictureAspect() const;

    // Null before the context exists and when the extension loader failed.
    vistagl::SceneRenderer* Renderer() const { return sceneRenderer_.get(); }
    GLuint CheckerTexture() const { return checkerTexture_; }
    const std::vector<vistagl::RenderNode*>& SelectedNodes() const { return selectedNodes_; }

    // Draws one frame of width x height into an off-screen framebuffer and reads it back, top
    // row first, alpha opaque. Creates the GL state on first use. A null image when there is no
    // GL, no scene renderer or no complete framebuffer; why is logged.
    QImage RenderOffscreen(int width, int height);

    // The largest centred rectangle of the aspect inside a viewport (x, y, w, h).
    static void FitFrame(const int viewport[4], float aspect, int rect[4]);

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;

protected slots:
    void onSettingsChanged(const QString& key, const QVariant& value);
    void onNodeChanged(const INode* node, eNodeChangedFlags flags);
    void onSelectionChanged();
    void onCameraChanged();
    void onSceneChanged(eSceneChangedFlags flags);
    void onBeforeSceneUpdate(const sSceneModifications& modification);
    void onAfterSceneUpdate(const sSceneModifications& modification);

private:
    class Overlay : public vistagl::OverlayDraw
    {
    public:
        explicit Overlay(AdvancedGLWidget* widget) : widget_(widget) {}

    protected:
        const vistagl::RenderCamera* OverlayCamera() const override;

    private:
        AdvancedGLWidget* widget_;
    };

    void DrawFrame();
    void PruneSelection();
    ILogger* Log() const;

    ILogger* logger_ = nullptr;
    IScene* scene_ = nullptr;
    std::unique_ptr<vistagl::SceneRenderer> sceneRenderer_;
    GLuint checkerTexture_ = 0;
    float viewportAspect_ = 1.0f;
    float frameAspect_ = 0.0f;
    std::vector<vistagl::RenderNode*> selectedNodes_;
    IDisplayEvents* events_ = nullptr;
    Overlay overlay_;
};
