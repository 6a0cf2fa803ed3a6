/*
 * Runs a render from scene settings to finished pixels. Init checks the size, builds camera,
 * environment and floor from the scene and allocates the pixel buffer. Start links these into one
 * render scene and queues the tasks that build the tree, draw a preview and draw the final image
 * into that same buffer, which GetPreview and GetResult read. The running flag ties Start, Stop
 * and OnProgress together, so that a finished render isn't reported again as cancelled. Init has
 * to succeed before Start.
 */
#include "raytracer.h"

#include "camera.h"
#include "render_tasks.h"
#include "rendering_material.h"
#include "scene_environment.h"

#include <foundation/Rotation.h>

#include <vorta/Exceptions.h>
#include <vorta/Functions.h>
#include <vorta/IApplicationContext.h>
#include <vorta/Images.h>
#include <vorta/Scene.h>

#include <QSize>

#include <cstring>
#include <new>

RayTracer::RayTracer() : queue_(this) {}

RayTracer::~RayTracer()
{
    // The chain's workers write into the members below; they must be gone first.
    queue_.Cancel();
}

// Does its work when the queue reaches it, so each message appears between the steps it was queued
// between. It finishes at once and has no use for the cancel flag.
QFuture<void> RayTracer::LoggingTask::Run(std::atomic<bool>*)
{
    emit render_->log(message_);
    return FinishedFuture();
}

// All property checks come before the first member is changed, so rejected properties leave an
// earlier setup intact. A failed allocation comes later: it leaves no buffer, and Start then
// refuses to run.
void RayTracer::Init(IApplicationContext* context, IScene* scene, ILogger* logger, const QVariantMap& props)
{
    const QString function = QStringLiteral("RayTracer::Init()");
    const QString parameter = QStringLiteral("props");
    if (!props.contains(QStringLiteral("width")))
        throw InvalidParameterException(function, parameter,
                                        QStringLiteral("The 'width' property is missed"));
    if (!props.contains(QStringLiteral("height")))
        throw InvalidParameterException(function, parameter,
                                        QStringLiteral("The 'height' property is missed"));
    const int width = props.value(QStringLiteral("width")).toInt();
    const int height = props.value(QStringLiteral("height")).toInt();
    // Also catches values that aren't numbers, since toInt turns them into 0. The largest accepted
    // image needs 8192 * 8192 * 4 bytes, which is 256 MiB.
    if (width < 1 || width > 8192 || height < 1 || height > 8192)
        throw InvalidParameterException(
            function, parameter, QStringLiteral("Unsupported resolution %1x%2").arg(width).arg(height));
    // Without the property, the quality set earlier stays in force.
    if (props.contains(QStringLiteral("draft")))
        quality_ = QVariantToBool(props.value(QStringLiteral("draft"))) ? 0 : 2;

    context_ = context;
    scene_ = scene;
    logger_ = logger;
    const IScene* constScene = scene;

    const IFreeCamera* cam = constScene->GetCamera();
    const TVec3f dir = GetCameraDirection(cam);
    const TVec3f eye = GetCameraPosition(cam);
    // Built from the horizontal angle alone, without the camera's pitch. The cross product with
    // the view direction then gives the up vector.
    const TVec3f side = EulerToDirection(TVec3f{0.0f, 0.0f, cam->GetHAngle() - 90.0f});
    const TVec3f up = Normalized(Cross(side, dir));

    // Stays 1 when there is no background or its size is empty. A background of 1920 by 1080 gives
    // about 1.78.
    float ratio = 1.0f;
    if (IImage* background = constScene->GetBackgroundImageData()) {
        const QSizeF s = background->GetSize();
        if (s.width() > 0 && s.height() > 0)
            ratio = float(s.width() / s.height());
        background->Release();
    }

    // The factor converts the field of view from degrees to radians. An aperture of 0 stands for
    // depth of field switched off.
    camera_ = std::make_unique<Camera>(width, height, eye, dir, up, cam->GetFov() * 0.017453292f, ratio,
                                       cam->GetDepthOfField() ? cam->GetApertureSize() : 0.0f,
                                       cam->GetFocalDistance());

    lights_.SetAmbientLevel(constScene->GetAmbientLevel());
    lights_.SetSkylight(constScene->GetShowSkylight() ? 2 : 0, constScene->GetSkylightLevel());

    // Receives a pointer to the camera, so the camera must be created first.
    environment_ = std::make_unique<SceneEnvironment>(constScene, camera_.get());

    if (constScene->GetShowFloor()) {
        FloorSettings floor;
        floor.enabled = true;
        floor.transparentBackground = constScene->GetTransparentBackground();
        floor.diffuseFloorLighting = constScene->GetDiffuseFloorLighting();
        const ColorF bg = constScene->GetBackgroundColor();
        floor.backgroundColor = {bg.r, bg.g, bg.b, bg.a};
        floor.reflectionEnabled = constScene->GetFloorReflectionEnabled();
        floor.reflectionLevel = constScene->GetFloorReflectionLevel();
        floor.reflectionDecay = constScene->GetFloorReflectionDecay();
        floor.reflectionBlur = constScene->GetFloorReflectionBlur();
        floor_ = std::make_unique<FloorRayTracingMaterial>(floor);
    }

    const size_t bytes = size_t(width) * size_t(height) * 4;
    // The non-throwing form returns null on failure, which is turned into the application's own
    // exception below. Since reset takes the new pointer even when it is null, the old buffer is
    // gone by then, and the size is zeroed to match.
    pixels_.reset(new (std::nothrow) uint32_t[size_t(width) * size_t(height)]);
    if (!pixels_) {
        width_ = height_ = 0;
        throw OutOfMemoryException(QStringLiteral("Can't allocate a buffer for rendering"), bytes);
    }
    width_ = width;
    height_ = height;
    // Every byte at 0xFF makes the image opaque white until the tasks write to it.
    std::memset(pixels_.get(), 0xFF, bytes);
}

// The preview flag affects only how the queue is run; the tasks and the quality are the same
// either way.
void RayTracer::Start(bool preview)
{
    if (!scene_ || !pixels_ || !camera_)
        throw LogicException(QStringLiteral("RayTracer::Start() needs a successful Init() first"));
    emit progress(0);
    renderScene_.tree = &tree_;
    renderScene_.materials = &materials_;
    renderScene_.lights = &lights_;
    renderScene_.environment = environment_.get();
    // May be null, which the material tracer takes as a scene without a floor.
    renderScene_.floor = floor_.get();
    renderScene_.camera = camera_.get();

    bool depthOfField = false;
    if (scene_) {
        const IFreeCamera* cam = static_cast<const IScene*>(scene_)->GetCamera();
        // An aperture of 0 gives no blur, so depth of field is treated as off and its extra
        // sampling is avoided.
        depthOfField = cam->GetDepthOfField() && cam->GetApertureSize() > 0.0f;
    }
    const QSize size(width_, height_);
    const bool draft = quality_ == 0;

    // Each render builds its scene anew: lights and materials of an earlier chain go.
    lights_.ClearLights();
    materials_.Clear();

    queue_.AddTask(new LoggingTask(this, QStringLiteral("Render started")));
    queue_.AddTask(new LoggingTask(this, QStringLiteral("Generating scene tree")));
    // Must come before both render tasks: it is given the tree, materials and lights that
    // renderScene_ points to, and they read the scene through that.
    queue_.AddTask(new Task_Render_BuildTree(&tree_, scene_, &materials_, &lights_, draft));
    queue_.AddTask(new LoggingTask(this, QStringLiteral("Rendering preview")));
    queue_.AddTask(new Task_Render_Preview(PixelBytes(), size, &renderScene_));
    queue_.AddTask(new LoggingTask(this, draft ? QStringLiteral("Rendering draft quality image")
                                               : QStringLiteral("Rendering print quality image")));
    queue_.AddTask(new Task_Render(PixelBytes(), size, 32, &renderScene_, draft, depthOfField));
    queue_.AddTask(new LoggingTask(this, QStringLiteral("Rendering done")));

    // Set before the queue runs, because OnProgress reports the end only while this is true, and
    // the blocking run may get there before it returns.
    running_ = true;
    if (preview)
        queue_.RunAsync();
    else
        queue_.Run();
}

void RayTracer::Stop()
{
    // Cancelling comes before the flag is read, so a chain that completes in the meantime has
    // already cleared it and no second done follows.
    queue_.Cancel();
    // A chain that has finished (or never started) has had its one done already.
    if (!running_)
        return;
    running_ = false;
    emit done(RENDER_EXIT_CANCELLED);
}

// Returns null before a successful Init. The running flag isn't consulted, so a call during a
// render takes the buffer as it stands. The dpi value doesn't change the pixel size.
IImage* RayTracer::GetResult(int dpi)
{
    if (!pixels_ || !context_)
        return nullptr;
    const bool transparent = scene_ && static_cast<const IScene*>(scene_)->GetTransparentBackground();
    return context_->ImageManager()->CreateImage(QSize(width_, height_), Pixels(),
                                                 transparent ? IMAGE_FORMAT_ALPHA : IMAGE_FORMAT_OPAQUE,
                                                 double(dpi), double(dpi));
}

void RayTracer::GetPreview(PreviewImage& image)
{
    // Hands out the buffer itself, not a copy. The pointer holds until the next Init replaces the
    // buffer or this object is destroyed.
    image.pixels = pixels_.get();
    image.pixelWidth = width_;
    image.pixelHeight = height_;
    image.bytesPerLine = qint64(width_) * 4;
    image.pixelFormat = 0;
}

void RayTracer::OnProgress(quint64 done, quint64 total)
{
    // Integer division rounds down, so 199 of 200 shows 99 and 100 appears only at the end. A
    // total of 0 reports 0 instead of dividing by zero.
    emit progress(total ? int(done * 100 / total) : 0);
    if (done == total && running_) {
        // Cleared before the signals go out, so a receiver that calls Stop in response doesn't
        // trigger a cancelled signal too.
        running_ = false;
        emit log(QStringLiteral("Done"));
        emit this->done(RENDER_EXIT_FINISHED);
    }
}
