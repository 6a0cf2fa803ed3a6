/*
 * Renders one project file to a picture from the command line, without a window. The command
 * checks the request in steps, project first, then size, picture format and renderer, and loads
 * the document once these pass. It then starts the render, waits for the render's result in a
 * local event loop when needed, encodes the image and writes it in one go at the end. Whatever
 * goes wrong on the way is turned into one message on the error stream and a failure code.
 * Progress, log lines and failures share the last percentage shown, so that they don't write into
 * each other's terminal line.
 */
#include <hostapp/render_command.h>

#include <hostcore/host_application.h>

#include <vorta/Exceptions.h>
#include <vorta/Functions.h>
#include <vorta/Images.h>
#include <vorta/Logging.h>
#include <vorta/Render.h>
#include <vorta/Scene.h>
#include <vorta/UserInterface.h>

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QOpenGLContext>
#include <QPointer>
#include <QTextStream>
#include <exception>
#include <memory>
#include <unistd.h>

// Used when the request names no renderer. It is looked up like any other id, so the command fails
// as "Unknown renderer" when nothing has registered it.
const char* const RenderCommand::kDefaultRenderer = "renderer.builtin.raytracer";

namespace {

// The OpenGL renderers' ids; their plug-in registers them only when its hardware check passes.
const char kOpenGLRendererPrefix[] = "renderer.gl.";

// Creates a throwaway OpenGL context to tell two causes apart: creation fails where there is no
// usable display, and succeeds where the renderer is absent for another reason.
QString WhyNoOpenGLRenderer()
{
    QOpenGLContext context;
    if (!context.create()) {
        return QStringLiteral("the OpenGL renderer needs a display with OpenGL, and none is available here "
                              "(run with a display, for example under xvfb-run)");
    }
    return QStringLiteral("the OpenGL renderer is not loaded, or this display's OpenGL failed its check "
                          "(the log says which)");
}

} // namespace
// Stands in for both sides together when the scene gives no usable size.
const QSize RenderCommand::kDefaultSize(800, 600);

namespace {

// The host's own exceptions carry their text as GetMessage(); other standard exceptions fall back
// to what(), read as UTF-8.
QString Text(const std::exception& e)
{
    if (const auto* host = dynamic_cast<const Exception*>(&e)) {
        return host->GetMessage();
    }
    return QString::fromUtf8(e.what());
}

// Takes the plain int that Run keeps, so a value outside the named codes still gets a text. A
// finished render has no entry, as Run asks for a name only after another result.
QString ExitCodeName(int code)
{
    switch (code) {
    case RENDER_EXIT_CANCELLED:
        return QStringLiteral("cancelled");
    case RENDER_EXIT_ERROR:
        return QStringLiteral("error");
    case RENDER_EXIT_CRASHED:
        return QStringLiteral("crashed");
    default:
        return QStringLiteral("unknown result");
    }
}

// Empty or non-numeric text sets *ok to false and returns 0, so callers must test ok before they
// use the number. Spaces around it are accepted: " 40 " gives 40.
int MetadataInt(const IScene* scene, const char* key, bool* ok)
{
    const QVariant value = scene->GetMetadata(QString::fromLatin1(key));
    // Values read from a project come back as text.
    return value.toString().trimmed().toInt(ok);
}

// Ends a document opened for the command however the command ends.
struct DocumentRelease
{
    // Stays null until loading succeeds, and the destructor then has nothing to release.
    IDocumentContext* document;
    ~DocumentRelease()
    {
        if (document) {
            document->Release();
        }
    }
};

// Does the same for the rendered picture, since Run can still return early after it has one, when
// encoding or writing fails.
struct ImageRelease
{
    IImage* image;
    ~ImageRelease()
    {
        if (image) {
            image->Release();
        }
    }
};

} // namespace

// The terminal test looks at the process's standard output, not at the stream passed in, so out
// has to write there for the progress style to fit. The host and both streams must outlive the
// command if they are kept as references.
RenderCommand::RenderCommand(HostApplication& host, QTextStream& out, QTextStream& err)
    : host_(host), out_(out), err_(err), terminal_(isatty(STDOUT_FILENO) != 0)
{
}

// Takes the size from the scene only if both sides parse and lie in 1..8192. One bad side drops
// both: a width of 40 without a height gives 800x600, not 40x600.
QSize RenderCommand::SceneSize(const IScene* scene)
{
    if (!scene) {
        return kDefaultSize;
    }
    bool okWidth = false;
    bool okHeight = false;
    const int width = MetadataInt(scene, "render.width", &okWidth);
    const int height = MetadataInt(scene, "render.height", &okHeight);
    if (okWidth && okHeight && width >= 1 && height >= 1 && width <= 8192 && height <= 8192) {
        return QSize(width, height);
    }
    return kDefaultSize;
}

// Falls back to 72 when the scene is null or its value is missing, not a number, or outside
// 1..100000.
int RenderCommand::SceneDpi(const IScene* scene)
{
    bool ok = false;
    const int dpi = scene ? MetadataInt(scene, "render.dpi", &ok) : 0;
    return ok && dpi > 0 && dpi <= 100000 ? dpi : 72;
}

// Returns the failure code so that callers can report and leave in one statement. On a terminal
// the progress line may still be open, so it is ended first; otherwise the message would continue
// behind the percentage.
int RenderCommand::Fail(const QString& message)
{
    if (lastPercent_ >= 0 && terminal_) {
        out_ << '\n';
        out_.flush();
    }
    err_ << "cartana render: " << message << '\n';
    err_.flush();
    return RENDER_FAILED;
}

// A terminal gets one line rewritten in place through the carriage return. Elsewhere a line is
// written for the first value, for each change of the tens digit and for 100: after 9, a 10 is
// printed (1 against 0), while 11 to 19 are not.
void RenderCommand::ShowProgress(int percent)
{
    percent = qBound(0, percent, 100);
    if (percent == lastPercent_) {
        return;
    }
    if (terminal_) {
        out_ << "\rRendering: " << percent << "%";
        if (percent == 100) {
            out_ << '\n';
        }
    } else if (lastPercent_ < 0 || percent / 10 != lastPercent_ / 10 || percent == 100) {
        out_ << "Rendering: " << percent << "%\n";
    }
    out_.flush();
    lastPercent_ = percent;
}

int RenderCommand::Run(const RenderRequest& request)
{
    const QFileInfo project(request.project);
    if (!project.exists()) {
        return Fail(
            QStringLiteral("Project file not found: %1").arg(QDir::toNativeSeparators(request.project)));
    }
    if (!project.isFile() || !project.isReadable()) {
        return Fail(
            QStringLiteral("Project file cannot be read: %1").arg(QDir::toNativeSeparators(request.project)));
    }
    // An invalid QSize, such as a default-made one, means that no size was requested. isValid()
    // accepts a side of 0, so the lower bound has to be tested here as well.
    if (request.size.isValid() && (request.size.width() < 1 || request.size.height() < 1 ||
                                   request.size.width() > 8192 || request.size.height() > 8192)) {
        return Fail(QStringLiteral("Bad size %1x%2: each side must be 1..8192")
                        .arg(request.size.width())
                        .arg(request.size.height()));
    }
    const QString output = QFileInfo(request.output).absoluteFilePath();
    // The file name picks the format, and this is settled before the render so that a long run
    // can't end with a picture nobody can encode.
    std::unique_ptr<IImageSaver> saver(CreateImageSaverByFilename(host_.ImageManager(), output));
    if (!saver) {
        QStringList known;
        for (const ImageSavingFormat& format : host_.ImageManager()->GetSavingFormats()) {
            known.append(format.ext);
        }
        return Fail(QStringLiteral("No picture format for \"%1\" (known: %2)")
                        .arg(QDir::toNativeSeparators(request.output), known.join(QStringLiteral(", "))));
    }

    const QString rendererId =
        request.renderer.isEmpty() ? QString::fromLatin1(kDefaultRenderer) : request.renderer;
    IRenderersRegistry* renderers = host_.Renderers();
    bool known = false;
    for (const QString& id : renderers->RendererIds()) {
        known = known || id.compare(rendererId, Qt::CaseInsensitive) == 0;
    }
    if (!known) {
        const QStringList ids = renderers->RendererIds();
        const QString available = ids.isEmpty() ? QStringLiteral("none") : ids.join(QStringLiteral(", "));
        if (rendererId.startsWith(QLatin1String(kOpenGLRendererPrefix), Qt::CaseInsensitive)) {
            return Fail(QStringLiteral("Renderer \"%1\" is not available: %2 (available: %3)")
                            .arg(rendererId, WhyNoOpenGLRenderer(), available));
        }
        return Fail(QStringLiteral("Unknown renderer \"%1\" (available: %2)").arg(rendererId, available));
    }

    // Declared before the render, so that it is destroyed after it: the scene and logger handed to
    // the renderer stay available for as long as the render exists.
    DocumentRelease document{nullptr};
    try {
        document.document = host_.LoadDocument(project.absoluteFilePath());
    } catch (const std::exception& e) {
        return Fail(QStringLiteral("Cannot open project \"%1\": %2")
                        .arg(QDir::toNativeSeparators(request.project), Text(e)));
    }
    if (!document.document || !document.document->Scene()) {
        return Fail(
            QStringLiteral("Cannot open project \"%1\"").arg(QDir::toNativeSeparators(request.project)));
    }
    IScene* scene = document.document->Scene();
    // A requested size wins over the project's own.
    const QSize size = request.size.isValid() ? request.size : SceneSize(scene);

    QVariantMap params;
    params.insert(QStringLiteral("width"), size.width());
    params.insert(QStringLiteral("height"), size.height());
    params.insert(QStringLiteral("draft"), request.draft);

    std::unique_ptr<IRender> render;
    try {
        render.reset(renderers->CreateRendering(rendererId, scene, document.document->Logger(), params));
    } catch (const std::exception& e) {
        return Fail(QStringLiteral("Renderer \"%1\" cannot render this: %2").arg(rendererId, Text(e)));
    }
    if (!render) {
        return Fail(QStringLiteral("Renderer \"%1\" could not be created").arg(rendererId));
    }

    out_ << "Rendering " << QDir::toNativeSeparators(project.absoluteFilePath()) << " at " << size.width()
         << 'x' << size.height() << " with " << rendererId << (request.draft ? " (draft)" : "") << '\n';
    out_.flush();

    bool finished = false;
    int code = RENDER_EXIT_FINISHED;
    QEventLoop loop;
    // Context object of the three connections. It lives in this thread, so signals emitted from a
    // renderer's thread are queued and their handlers run here, inside the event loop.
    QObject receiver;
    QObject::connect(render.get(), &IRender::progress, &receiver,
                     [this](int percent) { ShowProgress(percent); });
    QObject::connect(render.get(), &IRender::log, &receiver, [this](const QString& line) {
        if (lastPercent_ >= 0 && terminal_) {
            out_ << '\n';
            // Forgetting the percentage makes the next progress signal draw its line again below
            // the log text, even if the value is unchanged.
            lastPercent_ = -1;
        }
        out_ << "  " << line << '\n';
        out_.flush();
    });
    // The first done of a run is its result.
    QObject::connect(render.get(), &IRender::done, &receiver, [&](eRenderExitCode result) {
        if (!finished) {
            finished = true;
            code = int(result);
            loop.quit();
        }
    });
    try {
        // The render may emit done before this call returns. The finished flag records that,
        // because a quit() sent before exec() has no effect and the loop would then wait forever.
        render->Start(false);
    } catch (const std::exception& e) {
        return Fail(QStringLiteral("Renderer \"%1\" failed: %2").arg(rendererId, Text(e)));
    }
    // A renderer that finishes through the event loop (or signals from its threads) is waited for.
    if (!finished) {
        loop.exec();
    }
    if (code != RENDER_EXIT_FINISHED) {
        return Fail(QStringLiteral("Rendering ended with code %1 (%2)").arg(code).arg(ExitCodeName(code)));
    }

    // Declared after the render, so the picture is released first and the render and document
    // follow.
    ImageRelease image{nullptr};
    try {
        image.image = render->GetResult(SceneDpi(scene));
    } catch (const std::exception& e) {
        return Fail(QStringLiteral("The rendered picture is not available: %1").arg(Text(e)));
    }
    if (!image.image) {
        return Fail(QStringLiteral("Renderer \"%1\" returned no picture").arg(rendererId));
    }
    const QByteArray bytes = saver->Save(image.image);
    // Empty data counts as an encoding failure, and stops here before the output file is touched.
    if (bytes.isEmpty()) {
        return Fail(QStringLiteral("The picture could not be encoded for \"%1\"")
                        .arg(QDir::toNativeSeparators(output)));
    }
    try {
        SaveDataToFile(output, bytes);
    } catch (const std::exception& e) {
        return Fail(QStringLiteral("Cannot write \"%1\": %2").arg(QDir::toNativeSeparators(output), Text(e)));
    }
    out_ << "Saved " << QDir::toNativeSeparators(output) << " (" << image.image->GetWidth() << 'x'
         << image.image->GetHeight() << ")\n";
    out_.flush();
    return RENDER_OK;
}
