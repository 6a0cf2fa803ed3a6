/*
 * Draws a scene either into a QGLWidget window or into an off-screen framebuffer, with DrawFrame
 * as the common path for both. Attach has to come before the GL set-up, since initializeGL creates
 * the SceneRenderer only when a scene is already stored. Signals from the scene, its camera and
 * the settings reach slots that pass the change on to the SceneRenderer and request a repaint
 * where one is needed. GrabImage reuses RenderOffscreen and cuts out the rectangle that FitFrame
 * computes. During DrawFrame the event hub receives the widget as its drawing interface, and those
 * primitives end in overlay_, which takes its camera from the SceneRenderer.
 */
#include "advanced_gl_widget.h"

#include "framebuffer_functions.h"
#include "plugin_context.h"
#include "render_camera.h"
#include "render_node.h"
#include "scene_renderer.h"
#include "shader_loader.h"

#include <vorta/IApplicationContext.h>
#include <vorta/Images.h>
#include <vorta/Logging.h>
#include <vorta/Settings.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <unordered_set>

using vistagl::AppLogger;
using vistagl::Framebuffers;
using vistagl::RenderNode;
using vistagl::SceneRenderer;

namespace {

// Adds the node and its descendants, depth first. A null node adds nothing, so a scene renderer
// without a root yields an empty set.
void CollectTree(RenderNode* node, std::unordered_set<RenderNode*>& nodes)
{
    if (!node) {
        return;
    }
    nodes.insert(node);
    for (RenderNode* child : node->Children()) {
        CollectTree(child, nodes);
    }
}

} // namespace

// Looks the renderer up on each call because overlay_ is constructed before any renderer exists.
// The returned pointer refers to a camera inside the SceneRenderer and is valid only as long as
// that object lives.
const vistagl::RenderCamera* AdvancedGLWidget::Overlay::OverlayCamera() const
{
    SceneRenderer* renderer = widget_->Renderer();
    return renderer ? &renderer->Camera() : nullptr;
}

AdvancedGLWidget::AdvancedGLWidget() : QGLWidget(nullptr, nullptr, Qt::WindowFlags()), overlay_(this)
{
    setAcceptDrops(true);
    setFocusPolicy(Qt::ClickFocus);
    // Settings may be absent, in which case the view simply does not follow them. Qt drops the
    // connection when the widget is destroyed.
    if (ISettings* settings = vistagl::AppSettings()) {
        connect(settings, &ISettings::onValueChanged, this, &AdvancedGLWidget::onSettingsChanged);
    }
}

AdvancedGLWidget::~AdvancedGLWidget()
{
    // GL names can only be deleted while their context is current, so this comes before the
    // texture and the scene renderer are released. Resetting the renderer here, not in the
    // implicit member destruction, keeps that order visible.
    if (isValid()) {
        makeCurrent();
    }
    if (checkerTexture_) {
        glDeleteTextures(1, &checkerTexture_);
        checkerTexture_ = 0;
    }
    sceneRenderer_.reset();
}

// Falls back to the application's logger, so messages have a destination before Attach and when
// Attach was given a null logger.
ILogger* AdvancedGLWidget::Log() const
{
    return logger_ ? logger_ : AppLogger();
}

// Stores the three pointers without taking ownership; they must outlive their use by this widget.
// A null scene is accepted and leaves the view without scene signals. Call it before the context
// is first initialised, or initializeGL finds no scene to build a renderer for.
void AdvancedGLWidget::Attach(IScene* scene, IDisplayEvents* events, ILogger* logger)
{
    scene_ = scene;
    events_ = events;
    logger_ = logger;
    if (!scene_) {
        return;
    }
    connect(scene_, &IScene::nodeChanged, this, &AdvancedGLWidget::onNodeChanged);
    connect(scene_, &IScene::selectionChanged, this, &AdvancedGLWidget::onSelectionChanged);
    if (IFreeCamera* camera = scene_->GetCamera()) {
        connect(camera, &IFreeCamera::changed, this, &AdvancedGLWidget::onCameraChanged);
    }
    connect(scene_, &IScene::sceneChanged, this, &AdvancedGLWidget::onSceneChanged);
    connect(scene_, &IScene::beforeSceneUpdate, this, &AdvancedGLWidget::onBeforeSceneUpdate);
    connect(scene_, &IScene::afterSceneUpdate, this, &AdvancedGLWidget::onAfterSceneUpdate);
}

// Aspect of the picture, as opposed to viewportAspect_, which is that of the drawing area. A frame
// aspect above 0 wins, then the camera's, then 1.0 when there is no scene or camera. DrawFrame and
// GrabImage both use it, so the grabbed rectangle matches the frame that was drawn.
float AdvancedGLWidget::PictureAspect() const
{
    if (frameAspect_ > 0.0f) {
        return frameAspect_;
    }
    const IFreeCamera* camera = scene_ ? static_cast<const IScene*>(scene_)->GetCamera() : nullptr;
    return camera ? camera->GetAspect() : 1.0f;
}

// Sets up the GL state once a context is current. If glewInit fails it returns with
// checkerTexture_ still 0 and no scene renderer; DrawFrame copes with both, and RenderOffscreen
// takes that pair as a sign that set-up has yet to succeed.
void AdvancedGLWidget::initializeGL()
{
    ILogger* log = Log();
    log->Info(QStringLiteral("Advanced OpenGL initialization..."));
    glGetError();
    const GLenum result = glewInit();
    if (result != GLEW_OK) {
        log->Error(QStringLiteral("glewInit failed:"));
        log->Error(QString::fromLatin1(reinterpret_cast<const char*>(glewGetErrorString(result))));
        return;
    }
    // White and light grey on the diagonals.
    static const GLubyte checker[16] = {255, 255, 255, 255, 204, 204, 204, 255,
                                        204, 204, 204, 255, 255, 255, 255, 255};
    glGenTextures(1, &checkerTexture_);
    glBindTexture(GL_TEXTURE_2D, checkerTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // The default minification filter expects mipmaps. Only level 0 is uploaded, so without this
    // line the texture would be incomplete; GL_NEAREST also keeps the edges of the squares sharp.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, checker);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (scene_) {
        sceneRenderer_.reset(new SceneRenderer(scene_, this, this));
    }
    log->Info(QStringLiteral("Advanced OpenGL initialized"));
}

// A height of 0 would divide by zero, so the aspect becomes 1.0 then. The origin stays at 0, 0,
// which the rectangle arithmetic in GrabImage builds on.
void AdvancedGLWidget::resizeGL(int w, int h)
{
    viewportAspect_ = h > 0 ? float(w) / float(h) : 1.0f;
    glViewport(0, 0, w, h);
}

void AdvancedGLWidget::paintGL()
{
    DrawFrame();
}

// Draws background, scene and overlays, in that order, into whichever framebuffer is bound, using
// the current viewport. The caller must have made the context current and set viewportAspect_ to
// match that viewport. It works without a scene or a renderer and then shows just the background
// and the overlays.
void AdvancedGLWidget::DrawFrame()
{
    IFreeCamera* camera = scene_ ? scene_->GetCamera() : nullptr;
    if (camera) {
        camera->PrepareFrame();
    }
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Clockwise triangles count as front faces here, the reverse of the GL default. Geometry wound
    // the other way is culled while GL_CULL_FACE is on.
    glFrontFace(GL_CW);
    glShadeModel(GL_SMOOTH);
    // glClear leaves the depth buffer untouched while depth writes are masked, so they are
    // switched on before the clears below.
    glDepthMask(GL_TRUE);

    // A plain colour is used only with a scene that is neither transparent nor showing a
    // background texture. Otherwise, and also without a scene, the checker is drawn.
    const bool plainBackground = scene_ && !scene_->GetTransparentBackground() &&
                                 !(sceneRenderer_ && sceneRenderer_->BackgroundTexture());
    if (plainBackground) {
        const ColorF c = scene_->GetBackgroundColor();
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        glDisable(GL_DEPTH_TEST);
        GLint viewport[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, viewport);
        // Without the checker texture, for instance after a failed set-up, the colour buffer is
        // cleared to white so that no old pixels remain.
        if (!checkerTexture_) {
            glClearColor(1, 1, 1, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        vistagl::SetupScreenOrtho();
        // The last two arguments grow with the viewport: 800 x 480 pixels give 50 and 30.
        vistagl::DrawScreenQuad(checkerTexture_, vistagl::SCREEN_QUAD_OPAQUE, 1, 1, 1, 1, 0, 0, 1, 1, 0, 0,
                                float(viewport[2]) / 16.0f, float(viewport[3]) / 16.0f);
        // Depth is cleared after the quad, so nothing the background left there can hide the
        // scene.
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    // A pending error, even one raised before this frame, ends it here: the background stays,
    // while scene and overlays are left out. RenderOffscreen therefore reads off old errors before
    // calling.
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        Log()->Warning(QStringLiteral("OpenGL error %1, skipping this frame").arg(error));
        return;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    if (sceneRenderer_) {
        sceneRenderer_->Frame(viewportAspect_, PictureAspect());
    }
    // Overlays come last, on top of the finished scene. The hub calls back into the drawing
    // primitives of this widget while the context is current.
    if (events_) {
        events_->DrawOverlays(this);
    }
}

// With a viewport of 0, 0, 800, 400 and aspect 1, 800 exceeds 400 * 1, so the full height is kept
// and the result is 200, 0, 400, 400. With 0, 0, 400, 800 and aspect 2, the width is kept and the
// result is 0, 300, 400, 200. Sizes are truncated to whole pixels, and y counts from the bottom as
// in GL. An aspect of 0 in a viewport with some width gives a width of 0.
void AdvancedGLWidget::FitFrame(const int viewport[4], float aspect, int rect[4])
{
    const int x0 = viewport[0], y0 = viewport[1], w = viewport[2], h = viewport[3];
    if (float(w) > float(h) * aspect) {
        const int width = int(float(h) * aspect);
        rect[0] = (x0 + w - width) / 2;
        rect[1] = y0;
        rect[2] = width;
        rect[3] = h;
    } else {
        const int height = aspect > 0.0f ? int(float(w) / aspect) : h;
        rect[0] = x0;
        rect[1] = (y0 + h - height) / 2;
        rect[2] = w;
        rect[3] = height;
    }
}

// Returns the picture frame alone, without the margins around it, as four bytes per pixel with the
// top row first and opaque alpha. Null when there is no image manager or no valid context.
IImage* AdvancedGLWidget::GrabImage()
{
    IApplicationContext* context = vistagl::ApplicationContext();
    IImageManager* images = context ? context->ImageManager() : nullptr;
    if (!images || !isValid()) {
        return nullptr;
    }
    makeCurrent();
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    int rect[4];
    FitFrame(viewport, PictureAspect(), rect);
    // FitFrame can return a negative size for a negative aspect; the clamp keeps the conversion to
    // size_t below from turning that into a huge allocation.
    const int width = std::max(rect[2], 0), height = std::max(rect[3], 0);
    std::vector<uchar> pixels(size_t(width) * size_t(height) * 4);
    if (pixels.empty()) {
        return images->CreateImage(QSize(width, height), pixels.data(), IMAGE_FORMAT_ALPHA, 72.0, 72.0);
    }
    const size_t stride = size_t(width) * 4;
    // The front buffer of a window holds nothing readable on some X servers (and nothing for
    // parts outside the screen), so the frame is drawn again off screen, as it was presented.
    const QImage frame = sceneRenderer_ && Framebuffers().HasFramebuffers()
                             ? RenderOffscreen(viewport[2], viewport[3])
                             : QImage();
    if (!frame.isNull()) {
        // FitFrame measures from the bottom, QImage rows from the top. For a viewport 801 high and
        // a frame 200 high, rect[1] is 300 and the frame starts at row 801 - 300 - 200 = 301.
        const int top = viewport[3] - (rect[1] - viewport[1]) - height;
        for (int y = 0; y < height; ++y) {
            std::memcpy(pixels.data() + size_t(y) * stride,
                        frame.constScanLine(top + y) + size_t(rect[0]) * 4, stride);
        }
    } else {
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadBuffer(GL_FRONT);
        glReadPixels(rect[0], rect[1], width, height, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
        glReadBuffer(GL_BACK);
        // The alpha of a window's front buffer is not part of the picture, so each pixel is made
        // opaque, as RenderOffscreen does for its own result.
        for (size_t i = 3; i < pixels.size(); i += 4) {
            pixels[i] = 255;
        }
        std::vector<uchar> row(stride);
        // GL delivers the bottom row first, so rows are swapped in pairs from the outside in. With
        // an odd height the middle row stays where it is: 5 rows need 2 swaps.
        for (int y = 0; y < height / 2; ++y) {
            uchar* upper = pixels.data() + size_t(y) * stride;
            uchar* lower = pixels.data() + size_t(height - 1 - y) * stride;
            std::memcpy(row.data(), upper, stride);
            std::memcpy(upper, lower, stride);
            std::memcpy(lower, row.data(), stride);
        }
    }
    return images->CreateImage(QSize(width, height), pixels.data(), IMAGE_FORMAT_ALPHA, 72.0, 72.0);
}

// Temporarily redirects DrawFrame into textures of the requested size, then restores the viewport,
// the aspect and the window's buffers. The size is independent of the widget's, and the widget
// need not have been shown.
QImage AdvancedGLWidget::RenderOffscreen(int width, int height)
{
    ILogger* log = Log();
    if (!isValid()) {
        log->Error(QStringLiteral("No OpenGL context for the picture"));
        return QImage();
    }
    makeCurrent();
    // A widget that was never shown has not run initializeGL yet; glInit triggers it. Once the
    // checker texture exists the set-up has already run, so it is not repeated, even when it found
    // no scene and made no renderer.
    if (!sceneRenderer_ && !checkerTexture_) {
        glInit();
        makeCurrent();
    }
    if (!sceneRenderer_) {
        log->Error(QStringLiteral("The OpenGL view could not be set up for the picture"));
        return QImage();
    }
    const vistagl::FramebufferFunctions& fbo = Framebuffers();
    if (!fbo.HasFramebuffers() || width < 1 || height < 1) {
        log->Error(
            QStringLiteral("Frame buffer objects are needed for a picture of %1x%2").arg(width).arg(height));
        return QImage();
    }
    // The picture is allocated before any GL object is created, so the failure return needs no GL
    // clean-up.
    QImage picture(width, height, QImage::Format_ARGB32);
    if (picture.isNull()) {
        log->Error(QStringLiteral("Not enough memory for a picture of %1x%2").arg(width).arg(height));
        return QImage();
    }

    GLuint textures[2] = {0, 0};
    glGenTextures(2, textures);
    glBindTexture(GL_TEXTURE_2D, textures[0]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, textures[1]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // DrawFrame relies on depth testing, and a framebuffer object has no depth buffer of its own,
    // hence this second texture.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                 nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    GLuint framebuffer = 0;
    fbo.GenFramebuffers(1, &framebuffer);
    fbo.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    fbo.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textures[0], 0);
    fbo.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, textures[1], 0);
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);

    bool drawn = false;
    if (fbo.CheckFramebufferComplete()) {
        GLint savedViewport[4];
        glGetIntegerv(GL_VIEWPORT, savedViewport);
        // resizeGL sets this member only when the window changes size, so the off-screen value
        // must be put back or the next repaint would use the wrong aspect.
        const float savedAspect = viewportAspect_;
        viewportAspect_ = float(width) / float(height);
        glViewport(0, 0, width, height);
        // DrawFrame gives up when it finds an error pending, so one left by the set-up above must
        // not reach it.
        glGetError();
        DrawFrame();
        glFinish();
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        // Rows come bottom-up; the picture's first row is its top.
        for (int y = 0; y < height; ++y) {
            // Row y of the picture is GL row height - 1 - y: for a height of 100, picture row 0
            // reads GL row 99. Reading straight into scanLine avoids a second buffer and a flip.
            glReadPixels(0, height - 1 - y, width, 1, GL_BGRA, GL_UNSIGNED_BYTE, picture.scanLine(y));
        }
        drawn = glGetError() == GL_NO_ERROR;
        if (!drawn) {
            log->Error(QStringLiteral("The picture could not be read back"));
        }
        viewportAspect_ = savedAspect;
        glViewport(savedViewport[0], savedViewport[1], savedViewport[2], savedViewport[3]);
    }
    // Clean-up runs whether or not drawing succeeded. The framebuffer is unbound and deleted
    // before its textures, and drawing and reading go back to the window's back buffer.
    fbo.BindFramebuffer(GL_FRAMEBUFFER, 0);
    fbo.DeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(2, textures);
    glDrawBuffer(GL_BACK);
    glReadBuffer(GL_BACK);
    if (!drawn) {
        return QImage();
    }
    // Blending can leave any alpha in the framebuffer, so it is overwritten. Byte 3 is alpha in
    // the BGRA layout that was read back.
    for (int y = 0; y < height; ++y) {
        uchar* line = picture.scanLine(y);
        for (int x = 0; x < width; ++x) {
            line[4 * x + 3] = 255;
        }
    }
    return picture;
}

// ---- slots

void AdvancedGLWidget::onSettingsChanged(const QString& key, const QVariant& value)
{
    if (!sceneRenderer_) {
        return;
    }
    // The context is made current before the renderer replaces its skylight, because a settings
    // change can arrive outside painting.
    if (key == QLatin1String("AdvancedGL/Skylight")) {
        makeCurrent();
        sceneRenderer_->SetSkylight(value.toString());
    } else if (key == QLatin1String("MainWindow/ShowFloorGrid")) {
        sceneRenderer_->SetShowGrid(value.toBool());
    } else {
        return;
    }
    // With a hub attached the repaint request goes through it; otherwise the widget schedules its
    // own. Keys other than the two above have already returned without a repaint.
    if (events_) {
        events_->Update();
    } else {
        update();
    }
}

// Find may return null for a node that has no render node; the change is then not forwarded, but a
// repaint is still requested.
void AdvancedGLWidget::onNodeChanged(const INode* node, eNodeChangedFlags flags)
{
    if (sceneRenderer_ && sceneRenderer_->Root()) {
        makeCurrent();
        if (RenderNode* found = sceneRenderer_->Root()->Find(node)) {
            found->OnChanged(flags);
        }
    }
    update();
}

// Rebuilds the selection from scratch: flags set last time are cleared first, then the scene's
// current selection is marked. The first loop dereferences the remembered pointers, which is why
// PruneSelection has to drop removed nodes beforehand. Selected nodes without a render node are
// skipped.
void AdvancedGLWidget::onSelectionChanged()
{
    if (sceneRenderer_ && sceneRenderer_->Root() && scene_) {
        for (RenderNode* node : selectedNodes_) {
            node->selected = false;
        }
        selectedNodes_.clear();
        for (INode* node : scene_->GetSelection()) {
            if (RenderNode* found = sceneRenderer_->Root()->Find(node)) {
                found->selected = true;
                selectedNodes_.push_back(found);
            }
        }
    }
    update();
}

void AdvancedGLWidget::onCameraChanged()
{
    update();
}

void AdvancedGLWidget::onSceneChanged(eSceneChangedFlags flags)
{
    if (sceneRenderer_) {
        makeCurrent();
        sceneRenderer_->OnSceneChanged(flags);
    }
    update();
}

// Only forwards the notice; the repaint follows from onAfterSceneUpdate, once the modification is
// complete.
void AdvancedGLWidget::onBeforeSceneUpdate(const sSceneModifications& modification)
{
    if (sceneRenderer_) {
        sceneRenderer_->BeforeSceneUpdate(modification);
    }
}

void AdvancedGLWidget::onAfterSceneUpdate(const sSceneModifications& modification)
{
    if (sceneRenderer_) {
        makeCurrent();
        sceneRenderer_->AfterSceneUpdate(modification);
        PruneSelection();
    }
    update();
}

// Compares pointer values only and never dereferences the remembered nodes, since some may already
// be destroyed. Needs an existing scene renderer, which the caller has checked. If the root is
// null, the whole selection is dropped.
void AdvancedGLWidget::PruneSelection()
{
    // A removed subtree takes its render nodes with it; the selection must not keep them.
    std::unordered_set<RenderNode*> alive;
    CollectTree(sceneRenderer_->Root(), alive);
    selectedNodes_.erase(std::remove_if(selectedNodes_.begin(), selectedNodes_.end(),
                                        [&alive](RenderNode* node) { return alive.count(node) == 0; }),
                         selectedNodes_.end());
}

// ---- overlay primitives

void AdvancedGLWidget::DrawLine2D(const TVec2<float>& a, const TVec2<float>& b, const RGBA& colour,
                                  float width)
{
    // This and the primitives below pass through to overlay_, so the projection they work with
    // comes from the camera OverlayCamera returns.
    overlay_.DrawLine2D(a, b, colour, width);
}

void AdvancedGLWidget::DrawRect2D(const float rect[4], const RGBA& colour, float width)
{
    overlay_.DrawRect2D(rect, colour, width);
}

void AdvancedGLWidget::FillRect2D(const float rect[4], const RGBA& colour)
{
    overlay_.FillRect2D(rect, colour);
}

void AdvancedGLWidget::SetTransform(const Matrix& model)
{
    overlay_.SetTransform(model);
}

void AdvancedGLWidget::ClearDepth()
{
    overlay_.ClearDepth();
}

void AdvancedGLWidget::DrawLines3D(const TVec3<float>* points, int count, const RGBA& colour, float width)
{
    overlay_.DrawLines3D(points, count, colour, width);
}

void AdvancedGLWidget::DrawLine3D(const TVec3<float>& a, const TVec3<float>& b, const RGBA& colour,
                                  float width)
{
    const TVec3<float> points[2] = {a, b};
    // A single line is a list of two points, so it takes the same path as longer lists.
    DrawLines3D(points, 2, colour, width);
}

void AdvancedGLWidget::DrawBoxWire(const TBBox<float>& box, const RGBA& colour, float width)
{
    // A box has 12 edges with two end points each, hence 24 points; corners are repeated because
    // the edges are separate segments.
    TVec3<float> points[24];
    vistagl::OverlayDraw::BoxWirePoints(box, points);
    DrawLines3D(points, 24, colour, width);
}

void AdvancedGLWidget::DrawSphereWire(const TVec3<float>& centre, const RGBA& colour, float radius,
                                      float width)
{
    overlay_.DrawSphereWire(centre, colour, radius, width);
}

void AdvancedGLWidget::DrawDisc3D(const TVec3<float>& centre, const TVec3<float>& normal, const RGBA& line,
                                  const RGBA& fill, float radius1, float radius2, float width)
{
    overlay_.DrawDisc3D(centre, normal, line, fill, radius1, radius2, width);
}

void AdvancedGLWidget::DrawQuad3D(const TVec3<float>& origin, const TVec3<float>& edgeU,
                                  const TVec3<float>& edgeV, const RGBA& colour)
{
    overlay_.DrawQuad3D(origin, edgeU, edgeV, colour);
}

void AdvancedGLWidget::DrawBox(const TBBox<float>& box, const RGBA& colour)
{
    overlay_.DrawBox(box, colour);
}

void AdvancedGLWidget::DrawSphere(const TVec3<float>& centre, const RGBA& colour, float radius)
{
    overlay_.DrawSphere(centre, colour, radius);
}

void AdvancedGLWidget::DrawCone(const TVec3<float>& base, const TVec3<float>& tip, const RGBA& colour,
                                float radius)
{
    overlay_.DrawCone(base, tip, colour, radius);
}
