/*
 * Renders a still picture of a scene in one blocking call. Init checks and stores the requested
 * size together with the borrowed scene, context and logger, and must run before Start. Start
 * builds a temporary AdvancedGLWidget, lets it draw off screen, copies the pixels into an IImage
 * and reports through the progress, log and done signals. GetResult then hands out the stored
 * image with a reference added for the caller.
 */
#include "advanced_gl_render.h"

#include "advanced_gl_widget.h"
#include "plugin_context.h"

#include <vorta/Exceptions.h>
#include <vorta/IApplicationContext.h>
#include <vorta/Images.h>
#include <vorta/Logging.h>

#include <memory>

AdvancedGlRender::AdvancedGlRender() : IRender(nullptr) {}

AdvancedGlRender::~AdvancedGlRender()
{
    if (result_) {
        result_->Release();
    }
}

void AdvancedGlRender::Init(IApplicationContext* context, IScene* scene, ILogger* logger,
                            const QVariantMap& props)
{
    context_ = context;
    scene_ = scene;
    logger_ = logger;
    const QString function = QStringLiteral("AdvancedGlRender::Init()");
    if (!props.contains(QStringLiteral("width"))) {
        throw InvalidParameterException(function, QStringLiteral("props"),
                                        QStringLiteral("The 'width' property is missed"));
    }
    if (!props.contains(QStringLiteral("height"))) {
        throw InvalidParameterException(function, QStringLiteral("props"),
                                        QStringLiteral("The 'height' property is missed"));
    }
    // toInt gives 0 for a value that is not a number, so the range check below rejects it too. The
    // limits are inclusive: 8192 passes, 8193 throws.
    const int width = props.value(QStringLiteral("width")).toInt();
    const int height = props.value(QStringLiteral("height")).toInt();
    if (width < 1 || width > kMaxSide || height < 1 || height > kMaxSide) {
        throw InvalidParameterException(
            function, QStringLiteral("props"),
            QStringLiteral("Unsupported resolution %1x%2").arg(width).arg(height));
    }
    width_ = width;
    height_ = height;
}

void AdvancedGlRender::Fail(const QString& message)
{
    ILogger* logger = logger_ ? logger_ : vistagl::AppLogger();
    logger->Error(message);
    emit log(message);
    emit done(RENDER_EXIT_ERROR);
}

void AdvancedGlRender::Start(bool)
{
    if (width_ < 1 || height_ < 1 || !scene_) {
        Fail(QStringLiteral("The OpenGL renderer was started without a scene or a size"));
        return;
    }
    // Declared before the widget so that it is destroyed after it: the widget keeps a raw pointer
    // to this hub.
    DisplayEvents events;
    std::unique_ptr<AdvancedGLWidget> widget(new AdvancedGLWidget);
    emit progress(0);
    // Attach must precede RenderOffscreen, because the widget creates its scene renderer during GL
    // set-up only if it already has a scene.
    widget->Attach(scene_, &events, logger_);
    widget->SetFrameAspect(float(width_) / float(height_));
    emit progress(5);
    // Drawn into a framebuffer of the picture's size: a window's front buffer holds nothing
    // for pixels off the screen or under other windows.
    const QImage picture = widget->RenderOffscreen(width_, height_);
    emit progress(50);
    IImageManager* images = context_ ? context_->ImageManager() : nullptr;
    if (picture.isNull() || !images) {
        Fail(picture.isNull() ? QStringLiteral("The OpenGL picture could not be rendered")
                              : QStringLiteral("No image manager for the OpenGL picture"));
        return;
    }
    IImage* image = images->CreateImage(picture.size(), picture.constBits(), IMAGE_FORMAT_ALPHA, 72.0, 72.0);
    if (!image) {
        Fail(QStringLiteral("The OpenGL picture could not be kept"));
        return;
    }
    // The old result is released only once the new image exists, so a failed run leaves the
    // previous picture available.
    if (result_) {
        result_->Release();
    }
    result_ = image;
    emit progress(100);
    emit done(RENDER_EXIT_FINISHED);
}

// The caller owns the added reference and must release it. Null until a Start has succeeded.
IImage* AdvancedGlRender::GetResult(int)
{
    if (result_) {
        result_->AddRef();
    }
    return result_;
}
