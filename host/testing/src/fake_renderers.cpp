/*
 * Provides renderers that fill a pixel buffer with one colour instead of rendering a scene. Init
 * checks the size, keeps the settings and allocates the buffer; Start then reports progress and
 * completion, either within the call or over timer ticks. GetPreview exposes the buffer itself,
 * while GetResult makes an image once Fill has run. One more renderer refuses in Init, which gives
 * tests an error path.
 */
#include <vortatest/fake_renderers.h>

#include <vortatest/test_registration.h>

#include <images/image_manager.h>

#include <vorta/Exceptions.h>
#include <vorta/IApplicationContext.h>
#include <vorta/Images.h>

#include <QAtomicInt>

namespace {

// Raised in the base constructor and lowered in the base destructor, so it covers the renderer
// types together and shows a test whether one is still alive.
QAtomicInt g_live;

// Throws just for a missing key. A value that is no number reads as 0, which Init then rejects as
// too small.
int ReadSide(const QVariantMap& props, const char* key, const char* function)
{
    if (!props.contains(QString::fromLatin1(key)))
        throw InvalidParameterException(
            QString::fromLatin1(function), QStringLiteral("props"),
            QStringLiteral("The '%1' property is missed").arg(QLatin1String(key)));
    return props.value(QString::fromLatin1(key)).toInt();
}

} // namespace

FakeRendererBase::FakeRendererBase()
{
    g_live.ref();
}

FakeRendererBase::~FakeRendererBase()
{
    g_live.deref();
}

int FakeRendererBase::LiveCount()
{
    return g_live.loadRelaxed();
}

void FakeRendererBase::Init(IApplicationContext* ctx, IScene* s, ILogger* log, const QVariantMap& props)
{
    const QString function = QString::fromLatin1(name_) + QStringLiteral("::Init()");
    const int w = ReadSide(props, "width", function.toLatin1().constData());
    const int h = ReadSide(props, "height", function.toLatin1().constData());
    // Sides from 1 to 8192 pass. The check comes before the members are set, so a failed Init
    // leaves the earlier state in place.
    if (w < 1 || w > 8192 || h < 1 || h > 8192)
        throw InvalidParameterException(function, QStringLiteral("props"),
                                        QStringLiteral("Unsupported resolution %1x%2").arg(w).arg(h));
    context = ctx;
    scene = s;
    logger = log;
    properties = props;
    width = w;
    height = h;
    draft = props.value(QStringLiteral("draft")).toBool();
    pixels_.assign(size_t(w) * size_t(h), 0xFFFFFFFFu);
    // After a second Init, GetResult gives null again until the next Fill.
    rendered_ = false;
}

void FakeRendererBase::GetPreview(PreviewImage& image)
{
    // Points into the renderer's own buffer, so it must not be used after another Init or after
    // the renderer is destroyed.
    image.pixels = pixels_.empty() ? nullptr : pixels_.data();
    image.pixelWidth = width;
    image.pixelHeight = height;
    // Rows have no padding: a width of 100 gives 400 bytes per line.
    image.bytesPerLine = qint64(width) * 4;
    image.pixelFormat = 0;
}

void FakeRendererBase::Fill()
{
    std::fill(pixels_.begin(), pixels_.end(), fillColour);
    rendered_ = true;
}

IImage* FakeRendererBase::GetResult(int dpi)
{
    if (!rendered_ || !context)
        return nullptr;
    return context->ImageManager()->CreateImage(
        QSize(width, height), reinterpret_cast<const uchar*>(pixels_.data()), IMAGE_FORMAT_OPAQUE, dpi, dpi);
}

void SyncFakeRenderer::Start(bool)
{
    ++startCount;
    emit progress(0);
    emit log(QStringLiteral("Rendering %1x%2").arg(width).arg(height));
    emit progress(50);
    // Filled before the last signals, so a receiver of done can already call GetResult.
    Fill();
    emit progress(100);
    emit done(RENDER_EXIT_FINISHED);
}

AsyncFakeRenderer::AsyncFakeRenderer()
{
    name_ = "AsyncFakeRenderer";
    connect(&timer_, &QTimer::timeout, this, &AsyncFakeRenderer::Step);
}

void AsyncFakeRenderer::Start(bool)
{
    ++startCount;
    percent_ = 0;
    emit progress(0);
    timer_.start(stepMs);
}

void AsyncFakeRenderer::Step()
{
    // The ticks report 25, 50 and 75; the fourth reaches 100 and finishes.
    percent_ += 25;
    if (percent_ >= 100) {
        // Stopped before the signals go out, so a Stop() called from a receiver finds no active
        // timer and sends no second done.
        timer_.stop();
        Fill();
        emit progress(100);
        emit done(RENDER_EXIT_FINISHED);
        return;
    }
    emit progress(percent_);
}

void AsyncFakeRenderer::Stop()
{
    ++stopCount;
    // Before Start or after the end, the call is counted but nothing is emitted.
    if (!timer_.isActive())
        return;
    timer_.stop();
    emit done(RENDER_EXIT_CANCELLED);
}

void ThrowingFakeRenderer::Init(IApplicationContext*, IScene*, ILogger*, const QVariantMap&)
{
    throw InvalidParameterException(QStringLiteral("ThrowingFakeRenderer::Init()"), QStringLiteral("props"),
                                    QStringLiteral("The 'width' property is missed"));
}

void RegisterFakeRenderers(IRenderersRegistry* registry)
{
    RegisterTestClass<SyncFakeRenderer>();
    RegisterTestClass<AsyncFakeRenderer>();
    RegisterTestClass<ThrowingFakeRenderer>();
    registry->RegisterRenderer(QString::fromLatin1(SyncFakeRenderer::staticClassName()),
                               QStringLiteral("Fake sync"), RENDERER_KIND_RAYTRACER);
    registry->RegisterRenderer(QString::fromLatin1(AsyncFakeRenderer::staticClassName()),
                               QStringLiteral("Fake async"), RENDERER_KIND_RAYTRACER);
    registry->RegisterRenderer(QString::fromLatin1(ThrowingFakeRenderer::staticClassName()),
                               QStringLiteral("Fake throwing"), RENDERER_KIND_RAYTRACER);
}
