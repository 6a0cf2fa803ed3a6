/*
 * Shows the engine's image and keeps it in step with the host's scene. Attach creates the engine
 * and connects the scene's signals. Node and size changes only set flags, which the timer applies
 * before it asks for the next pass, while camera and selection changes go to the engine at once.
 * The engine's frameRendered signal schedules a repaint, and paintGL draws the image with the
 * host's overlays after it.
 */
#include "raytracer_gl_widget.h"

#include "engine.h"
#include "plugin_context.h"
#include "render_camera.h"

#include <vorta/IApplicationContext.h>
#include <vorta/Images.h>
#include <vorta/Logging.h>

#include <QSize>

#include <vector>

namespace rayfleet {

RaytracerGLWidget::RaytracerGLWidget() : QGLWidget(nullptr, nullptr, Qt::WindowFlags())
{
    setAcceptDrops(true);
    setFocusPolicy(Qt::ClickFocus);
}

RaytracerGLWidget::~RaytracerGLWidget()
{
    // ReleaseGL needs this widget's context current, and runs before the engine is dropped.
    makeCurrent();
    if (engine_)
        engine_->ReleaseGL();
    delete renderCamera_;
    renderCamera_ = nullptr;
    engine_.reset();
}

// Has to run before the widget is first shown: initializeGL passes the GL set-up on only if
// engine_ exists by then.
void RaytracerGLWidget::Attach(IScene* scene, IDisplayEvents* events, ILogger* logger)
{
    scene_ = scene;
    events_ = events;
    logger_ = logger;
    connect(scene, &IScene::nodeChanged, this, &RaytracerGLWidget::onNodeChanged);
    connect(scene, &IScene::selectionChanged, this, &RaytracerGLWidget::onSelectionChanged);
    connect(scene->GetCamera(), &IFreeCamera::changed, this, &RaytracerGLWidget::onCameraChanged);
    connect(scene, &IScene::sceneChanged, this, &RaytracerGLWidget::onSceneChanged);
    connect(scene, &IScene::afterSceneUpdate, this, &RaytracerGLWidget::onAfterSceneUpdate);
    IApplicationContext* context = PluginContext();
    engine_ = QSharedPointer<Engine>(new Engine(scene, logger, context ? context->Settings() : nullptr));
    connect(engine_.data(), &Engine::frameRendered, this, [this]() { update(); });
    renderCamera_ = new vistagl::RenderCamera(scene->GetCamera());
    timer_.setInterval(100);
    timer_.setSingleShot(false);
    connect(&timer_, &QTimer::timeout, this, &RaytracerGLWidget::onPreviewTimer);
    timer_.start();
}

void RaytracerGLWidget::FitCamera()
{
    // A collapsed view has no aspect.
    if (renderCamera_ && scene_ && width() > 0 && height() > 0)
        renderCamera_->SetAspectAndFov(float(width()) / float(height()), scene_->GetCamera()->GetAspect());
}

void RaytracerGLWidget::onNodeChanged(const INode*, eNodeChangedFlags)
{
    // Only flagged, so that many changes between two ticks cost one rebuild.
    sceneDirty_ = true;
    if (engine_)
        engine_->Touch();
}

void RaytracerGLWidget::onAfterSceneUpdate(const sSceneModifications&)
{
    sceneDirty_ = true;
    if (engine_)
        engine_->Touch();
}

void RaytracerGLWidget::onSelectionChanged()
{
    if (!engine_)
        return;
    engine_->UpdateSelection();
    engine_->Touch();
}

void RaytracerGLWidget::onCameraChanged()
{
    if (!engine_)
        return;
    engine_->UpdateCamera();
    FitCamera();
    engine_->Touch();
}

void RaytracerGLWidget::onSceneChanged(eSceneChangedFlags)
{
    if (!engine_)
        return;
    engine_->UpdateCamera();
    engine_->Touch();
}

void RaytracerGLWidget::onPreviewTimer()
{
    if (!engine_)
        return;
    // An inactive window goes on only while the engine has steps pending. The flags below survive
    // this return, so changes made meanwhile are applied on a later tick.
    if (!isActiveWindow() && !engine_->HasPendingSteps())
        return;
    if (sizeChanged_) {
        engine_->SetSize(width(), height());
        engine_->UpdateCamera();
        sizeChanged_ = false;
    }
    if (sceneDirty_) {
        engine_->RebuildScene();
        sceneDirty_ = false;
    }
    engine_->NextPass();
}

void RaytracerGLWidget::initializeGL()
{
    // GLEW needs a current context, which QGLWidget provides before this call; a failure is only
    // logged.
    const GLenum result = glewInit();
    if (result != GLEW_OK && logger_)
        logger_->Warning(QStringLiteral("glewInit() returned %1").arg(result));
    if (engine_)
        engine_->InitGL(logger_);
}

void RaytracerGLWidget::resizeGL(int w, int h)
{
    FitCamera();
    glViewport(0, 0, w, h);
    // A collapsed view keeps rendering at its last size.
    if (w > 0 && h > 0)
        sizeChanged_ = true;
    if (engine_)
        engine_->Touch();
}

void RaytracerGLWidget::Setup2D()
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Column by column, this maps x to 2x - 1 and y to 1 - 2y: (0, 0) lands on the top left corner
    // and (1, 1) on the bottom right.
    static const GLfloat ortho[16] = {2, 0, 0, 0, 0, -2, 0, 0, 0, 0, -2, 0, -1, 1, -1, 1};
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(ortho);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void RaytracerGLWidget::paintGL()
{
    if (scene_)
        scene_->GetCamera()->PrepareFrame();
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Also catches an error left by earlier calls. Reading it clears it, so a single error costs
    // one frame.
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        if (logger_)
            logger_->Warning(QStringLiteral("OpenGL error %1, skipping this frame").arg(error));
        return;
    }
    Setup2D();
    if (engine_)
        engine_->Draw();
    if (events_)
        events_->DrawOverlays(this);
}

// Returns null for an empty area or when no plug-in context is set.
IImage* RaytracerGLWidget::GrabImage()
{
    makeCurrent();
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    // resizeGL puts the viewport's origin at (0, 0), so its width and height serve as right and
    // top edges. The area is then cut to the camera's aspect about the centre: 800 by 600 with
    // aspect 2 gives h 400, bottom 100 and top 500.
    int left = viewport[0], bottom = viewport[1], right = viewport[2], top = viewport[3];
    const float a = scene_ ? scene_->GetCamera()->GetAspect() : 1.0f;
    if (a > 0.0f && float(right - left) <= float(top - bottom) * a) {
        const int h = int(float(right - left) / a);
        bottom = (bottom + top - h) / 2;
        top = bottom + h;
    } else if (a > 0.0f) {
        const int w = int(float(top - bottom) * a);
        left = (left + right - w) / 2;
        right = left + w;
    }
    const int w = right - left, h = top - bottom;
    if (w <= 0 || h <= 0)
        return nullptr;
    std::vector<unsigned char> pixels(size_t(w) * size_t(h) * 4);
    // Rows of four-byte pixels are multiples of four, so no padding is added and a row is exactly
    // 4 * w bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // The front buffer of a swapped window cannot be read back everywhere (Mesa under Xvfb
    // gives black): draw the frame again into the back buffer and read that.
    paintGL();
    glFinish();
    glReadBuffer(GL_BACK);
    glReadPixels(left, bottom, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    std::vector<unsigned char> flipped(pixels.size());
    const size_t row = size_t(w) * 4;
    // OpenGL returns the bottom row first, so rows are reversed; red and blue are swapped, and
    // alpha is set opaque whatever the buffer held.
    for (int y = 0; y < h; ++y) {
        const unsigned char* src = pixels.data() + size_t(h - 1 - y) * row;
        unsigned char* dst = flipped.data() + size_t(y) * row;
        for (int x = 0; x < w; ++x) {
            dst[4 * x] = src[4 * x + 2];
            dst[4 * x + 1] = src[4 * x + 1];
            dst[4 * x + 2] = src[4 * x];
            dst[4 * x + 3] = 255;
        }
    }
    IApplicationContext* context = PluginContext();
    if (!context)
        return nullptr;
    return context->ImageManager()->CreateImage(QSize(w, h), flipped.data(), IMAGE_FORMAT_ALPHA, 72, 72);
}

} // namespace rayfleet
