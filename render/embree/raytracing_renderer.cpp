/*
 * Renders a scene into a frame buffer by repeated passes and hands out the picture as an image or
 * as raw pixels. Init checks the properties and creates the buffer and the frame renderer, so it
 * has to come before Start. Start either loops over the passes itself or lets onNextFrame start
 * one pass at a time, driven by the frame renderer's signal; both ways end with done. Stop sets a
 * flag that both ways check before the next pass, and nothing in the class clears it again.
 */
#include "raytracing_renderer.h"

#include "frame_buffer.h"
#include "frame_renderer.h"

#include <vorta/Exceptions.h>
#include <vorta/Functions.h>
#include <vorta/IApplicationContext.h>
#include <vorta/Images.h>
#include <vorta/Scene.h>

#include <QTimer>

#include <new>

namespace rayfleet {

namespace {
const char* kInit = "RaytracingRenderer::Init()";
}

// The gate has one permit. Start(false) takes it and gives it back after each pass, which holds
// the loop for as long as the frame renderer has it.
RaytracingRenderer::RaytracingRenderer() : passGate_(1), rayScene_(false) {}

RaytracingRenderer::~RaytracingRenderer()
{
    // The pool waits for running chunks before the buffer and the scene go.
    frameRenderer_.reset();
    frameBuffer_.reset();
}

void RaytracingRenderer::Init(IApplicationContext* context, IScene* scene, ILogger* logger,
                              const QVariantMap& props)
{
    context_ = context;
    scene_ = scene;
    logger_ = logger;
    if (!props.contains(QStringLiteral("width")))
        throw InvalidParameterException(kInit, QStringLiteral("props"),
                                        QStringLiteral("The 'width' property is missed"));
    if (!props.contains(QStringLiteral("height")))
        throw InvalidParameterException(kInit, QStringLiteral("props"),
                                        QStringLiteral("The 'height' property is missed"));
    const int width = props.value(QStringLiteral("width")).toInt();
    const int height = props.value(QStringLiteral("height")).toInt();
    // toInt yields 0 for a value that cannot be converted, so this range check refuses that as
    // well.
    if (width < 1 || width > 8192 || height < 1 || height > 8192)
        throw InvalidParameterException(kInit, QStringLiteral("props"),
                                        QString::asprintf("Unsupported resolution %dx%d", width, height));
    draft_ = true;
    if (props.contains(QStringLiteral("draft")))
        draft_ = QVariantToBool(props.value(QStringLiteral("draft")));
    frameBuffer_ =
        QSharedPointer<FrameBuffer>(new FrameBuffer(context ? context->Settings() : nullptr, false));
    try {
        frameBuffer_->Resize(width, height);
    } catch (const std::bad_alloc&) {
        // Without a buffer GetResult returns null and GetPreview an empty picture, so a failed
        // allocation leaves nothing half-sized to read.
        frameBuffer_.reset();
        // Picture bytes, sample sums and stability counts of every pixel.
        throw OutOfMemoryException(
            QStringLiteral("Not enough memory to render at %1x%2").arg(width).arg(height),
            size_t(width) * size_t(height) * 21);
    }
    // The frame renderer gets plain pointers to three members and so must not outlive them.
    frameRenderer_ =
        QSharedPointer<FrameRenderer>(new FrameRenderer(&rayScene_, frameBuffer_.data(), &passGate_));
}

void RaytracingRenderer::Start(bool preview)
{
    pass_ = 0;
    maxPasses_ = draft_ ? 100 : 2000;
    // Without a successful Init or a scene, done is still emitted, so a caller waiting for it is
    // not left hanging.
    if (!frameRenderer_ || !scene_) {
        emit done(stopped_ ? RENDER_EXIT_CANCELLED : RENDER_EXIT_FINISHED);
        return;
    }
    const float aspect = float(frameBuffer_->Width()) / float(frameBuffer_->Height());
    if (!preview) {
        rayScene_.Build(scene_, false);
        rayScene_.UpdateEnvironmentAndCamera(aspect, scene_);
        for (int i = 1; i < maxPasses_; ++i) {
            if (stopped_)
                break;
            // False means that the picture is already good enough and needs no further pass.
            if (!frameRenderer_->RenderPass())
                break;
            passGate_.acquire();
            passGate_.release();
            emit progress(i * 100 / maxPasses_);
        }
        emit done(stopped_ ? RENDER_EXIT_CANCELLED : RENDER_EXIT_FINISHED);
        return;
    }
    emit log(QStringLiteral("Rendering started. Resolution is %1x%2, %3 mode")
                 .arg(frameBuffer_->Width())
                 .arg(frameBuffer_->Height())
                 .arg(draft_ ? QStringLiteral("draft") : QStringLiteral("production")));
    connect(frameRenderer_.data(), &FrameRenderer::frameRendered, this, &RaytracingRenderer::onNextFrame);
    // The first step waits for the event loop, so Start returns before the scene is built. After
    // that, frameRendered brings on each next step.
    QTimer::singleShot(0, this, &RaytracingRenderer::onNextFrame);
}

void RaytracingRenderer::onNextFrame()
{
    if (stopped_) {
        emit done(RENDER_EXIT_CANCELLED);
        return;
    }
    emit progress(pass_ * 100 / maxPasses_);
    const int p = pass_;
    ++pass_;
    // p is the index of the pass to start, pass_ the number begun. In draft mode p runs from 0 to
    // 99; the call with p = 100 starts nothing and reports pass_ - 1 = 100 passes.
    if (p < maxPasses_) {
        if (p == 0) {
            emit log(QStringLiteral("Preparing the scene."));
            rayScene_.Build(scene_, false);
            emit log(QStringLiteral("Updating environment and camera."));
            rayScene_.UpdateEnvironmentAndCamera(float(frameBuffer_->Width()) / float(frameBuffer_->Height()),
                                                 scene_);
            emit log(QStringLiteral("All done, ready to render the first pass."));
        }
        // True means that a pass is under way, and its frameRendered signal leads back here.
        if (frameRenderer_->RenderPass())
            return;
        emit log(QStringLiteral(
                     "The image is considered good enough after %1 passes out of %2, stopping rendering.")
                     .arg(pass_)
                     .arg(maxPasses_));
        emit progress(100);
        emit done(RENDER_EXIT_FINISHED);
        return;
    }
    emit log(QStringLiteral("Rendering is done after %1 passes.").arg(pass_ - 1));
    emit done(RENDER_EXIT_FINISHED);
}

void RaytracingRenderer::Stop()
{
    // The flag goes first, so that a step triggered while the frame renderer stops already sees it
    // and ends as cancelled.
    stopped_ = true;
    if (frameRenderer_)
        frameRenderer_->Stop();
}

IImage* RaytracingRenderer::GetResult(int dpi)
{
    if (!frameBuffer_ || !context_)
        return nullptr;
    const int format =
        scene_ && scene_->GetTransparentBackground() ? IMAGE_FORMAT_ALPHA : IMAGE_FORMAT_OPAQUE;
    return context_->ImageManager()->CreateImage(QSize(frameBuffer_->Width(), frameBuffer_->Height()),
                                                 frameBuffer_->Pixels(), format, dpi, dpi);
}

void RaytracingRenderer::GetPreview(PreviewImage& image)
{
    if (!frameBuffer_) {
        image = PreviewImage{nullptr, 0, 0, 0, 0};
        return;
    }
    // This lends the buffer's own pixels without a copy, so they stay valid only as long as the
    // buffer does.
    image.pixels = frameBuffer_->Pixels();
    image.pixelWidth = frameBuffer_->Width();
    image.pixelHeight = frameBuffer_->Height();
    image.bytesPerLine = qint64(frameBuffer_->Width()) * 4;
    image.pixelFormat = 0;
}

} // namespace rayfleet
