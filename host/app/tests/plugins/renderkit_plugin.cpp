// Renderers and a scene loader for tests of "cartana render".
//   ".rkscene" files: one "key=value" scene metadata entry a line; a line "damaged" makes the
//   loader refuse the file.
//   renderer.test.solid    done inside Start(false); every pixel blue, or green for a draft
//   renderer.test.timed    Start returns at once; finishes from the event loop
//   renderer.test.failing  ends with done(2)
//   renderer.test.refusing Init throws as a renderer does for missing parameters
#include "plugin_log.h"

#include <foundation/CreatableType.h>

#include <vorta/Exceptions.h>
#include <vorta/Functions.h>
#include <vorta/IApplicationContext.h>
#include <vorta/IPlugin.h>
#include <vorta/Images.h>
#include <vorta/Render.h>
#include <vorta/Scene.h>
#include <vorta/Serialization.h>

#include <QTimer>
#include <vector>

// Three of the renderers walk through a different course of a render, and a fourth is turned away
// at Init; a small loader fills a scene with metadata from text. Init checks and stores the size,
// a subclass's Start sends progress, log and done signals, and GetResult then paints one flat
// colour at that size. The shared flag rendered_ ties these together: GetResult gives null until a
// Start has set it. Init must therefore come first, then Start, then GetResult after done. The
// plug-in class at the end makes the types creatable and enters them in the application's
// registries.
class RenderkitBase : public IRender, public IRenderInit
{
    Q_OBJECT
    Q_INTERFACES(IRenderInit)
public:
    void Init(IApplicationContext* context, IScene*, ILogger*, const QVariantMap& properties) override
    {
        // Each key is tested by itself so that the exception text tells which one is absent; both
        // tests run before any member is written.
        if (!properties.contains(QStringLiteral("width"))) {
            throw InvalidParameterException(QStringLiteral("Renderkit::Init()"), QStringLiteral("props"),
                                            QStringLiteral("The 'width' property is missed"));
        }
        if (!properties.contains(QStringLiteral("height"))) {
            throw InvalidParameterException(QStringLiteral("Renderkit::Init()"), QStringLiteral("props"),
                                            QStringLiteral("The 'height' property is missed"));
        }
        context_ = context;
        width_ = properties.value(QStringLiteral("width")).toInt();
        height_ = properties.value(QStringLiteral("height")).toInt();
        draft_ = QVariantToBool(properties.value(QStringLiteral("draft")));
        // toInt gives 0 for a value that is no number, so the lower bound refuses such text as
        // well. The upper bound keeps GetResult's buffer to at most 8192 × 8192 × 4 = 268435456
        // bytes.
        if (width_ < 1 || height_ < 1 || width_ > 8192 || height_ > 8192) {
            throw InvalidParameterException(
                QStringLiteral("Renderkit::Init()"), QStringLiteral("props"),
                QStringLiteral("Unsupported resolution %1x%2").arg(width_).arg(height_));
        }
    }
    void Stop() override {}
    IImage* GetResult(int dpi) override
    {
        // A renderer that failed, or has not finished yet, has no picture to give.
        if (!rendered_) {
            return nullptr;
        }
        // Blue for print quality, green for a draft (B, G, R, A bytes).
        const uchar pixel[4] = {uchar(draft_ ? 0 : 255), uchar(draft_ ? 255 : 0), 0, 255};
        // The factors are widened to size_t before they are multiplied, so the product is not
        // worked out in int. A 2 × 3 picture takes 24 bytes, which the loop fills in steps of
        // four, one pixel a step.
        std::vector<uchar> bytes(size_t(width_) * size_t(height_) * 4);
        for (size_t i = 0; i < bytes.size(); i += 4) {
            std::copy(pixel, pixel + 4, bytes.begin() + long(i));
        }
        return context_->ImageManager()->CreateImage(QSize(width_, height_), bytes.data(), 3, dpi, dpi);
    }

protected:
    IApplicationContext* context_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    bool draft_ = false;
    // Set by a subclass when its render succeeds, and before it emits done, so that a slot called
    // directly by done can already fetch the picture.
    bool rendered_ = false;
};

// Runs the whole render inside Start, so a listener has to be connected before Start is called or
// it misses every signal, done included.
class SolidRenderer : public RenderkitBase
{
    Q_OBJECT
public:
    static const char* staticClassName() { return "renderer.test.solid"; }
    Q_INVOKABLE SolidRenderer() = default;
    void Start(bool) override
    {
        emit progress(0);
        emit log(QStringLiteral("solid render %1x%2").arg(width_).arg(height_));
        emit progress(50);
        rendered_ = true;
        emit progress(100);
        emit done(RENDER_EXIT_FINISHED);
    }
};

// Spreads the render over four timer ticks (25, 50, 75, 100), about 20 ms in all at the 5 ms
// interval. The ticks come only while the thread's event loop runs; a caller that blocks that
// thread never sees done.
class TimedRenderer : public RenderkitBase
{
    Q_OBJECT
public:
    static const char* staticClassName() { return "renderer.test.timed"; }
    Q_INVOKABLE TimedRenderer()
    {
        timer_.setInterval(5);
        connect(&timer_, &QTimer::timeout, this, [this] {
            percent_ += 25;
            emit progress(percent_);
            if (percent_ >= 100) {
                // The timer stops before done goes out; otherwise the next tick would report 125
                // and emit done a second time.
                timer_.stop();
                rendered_ = true;
                emit done(RENDER_EXIT_FINISHED);
            }
        });
    }
    void Start(bool) override { timer_.start(); }

private:
    QTimer timer_;
    int percent_ = 0;
};

// Gets to 10 percent, logs one line and ends with the error code, all inside Start. It leaves
// rendered_ false, so GetResult stays null after done.
class FailingRenderer : public RenderkitBase
{
    Q_OBJECT
public:
    static const char* staticClassName() { return "renderer.test.failing"; }
    Q_INVOKABLE FailingRenderer() = default;
    void Start(bool) override
    {
        emit progress(10);
        emit log(QStringLiteral("out of luck"));
        emit done(RENDER_EXIT_ERROR);
    }
};

class RefusingRenderer : public RenderkitBase
{
    Q_OBJECT
public:
    static const char* staticClassName() { return "renderer.test.refusing"; }
    Q_INVOKABLE RefusingRenderer() = default;
    void Init(IApplicationContext* context, IScene* scene, ILogger* logger,
              const QVariantMap& properties) override
    {
        // The key is taken out of a copy, so the caller's map keeps it. The base Init then throws
        // its own missing-width exception whatever was passed in, which keeps the refusal the same
        // as a real missing parameter.
        QVariantMap withoutWidth = properties;
        withoutWidth.remove(QStringLiteral("width"));
        RenderkitBase::Init(context, scene, logger, withoutWidth);
    }
    void Start(bool) override {}
};

class RenderkitLoader : public ISceneLoader
{
    Q_OBJECT
public:
    static const char* staticClassName() { return "loader.test.renderkit"; }
    Q_INVOKABLE RenderkitLoader() = default;
    // Reads all lines before it asks the factory for a scene, so a damaged file throws while there
    // is no object yet to free.
    QObject* Load(const QByteArray& data, IObjectFactory* factory, const QString&) override
    {
        QStringList entries;
        for (const QByteArray& raw : data.split('\n')) {
            // Trimming also drops the carriage return left by Windows line ends, so "damaged" is
            // still recognised in such a file.
            const QString line = QString::fromUtf8(raw).trimmed();
            if (line == QLatin1String("damaged")) {
                throw LoadingException(QStringLiteral("damaged scene"));
            }
            if (!line.isEmpty()) {
                entries.append(line);
            }
        }
        QObject* root = factory->Create(QStringLiteral("scene"));
        // The factory may return null or an object that is no scene. Both end up here as a null
        // cast, and deleting a null root does nothing.
        auto* scene = qobject_cast<IScene*>(root);
        if (!scene) {
            delete root;
            throw LoadingException(QStringLiteral("no scene class"));
        }
        for (const QString& entry : entries) {
            const int equals = entry.indexOf(QLatin1Char('='));
            // Skips lines without an equals sign (-1) and lines with an empty key (0). Only the
            // first sign splits: "a=b=c" sets key "a" to "b=c".
            if (equals > 0) {
                // As from a project file: values are text.
                scene->SetMetadata(entry.left(equals), entry.mid(equals + 1));
            }
        }
        return root;
    }
    QObjectList LoadList(const QByteArray&, IObjectFactory*, const QMap<QString, QObject*>&) override
    {
        return {};
    }
};

class RenderkitPlugin : public QObject, public IPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.quorvex.cartana.IPlugin" FILE "renderkit.json")
    Q_INTERFACES(IPlugin)
public:
    ~RenderkitPlugin() override { NotePluginEvent(QStringLiteral("renderkit deleted")); }

    void Initialize(IApplicationContext* context) override
    {
        RegisterCreatableType<SolidRenderer>();
        RegisterCreatableType<TimedRenderer>();
        RegisterCreatableType<FailingRenderer>();
        RegisterCreatableType<RefusingRenderer>();
        RegisterCreatableType<RenderkitLoader>();
        // The first argument of each registration equals the staticClassName() of a type made
        // creatable above; change the two together.
        IRenderersRegistry* renderers = context->Renderers();
        renderers->RegisterRenderer(QStringLiteral("renderer.test.solid"), QStringLiteral("Solid"), 0);
        renderers->RegisterRenderer(QStringLiteral("renderer.test.timed"), QStringLiteral("Timed"), 0);
        renderers->RegisterRenderer(QStringLiteral("renderer.test.failing"), QStringLiteral("Failing"), 0);
        renderers->RegisterRenderer(QStringLiteral("renderer.test.refusing"), QStringLiteral("Refusing"), 0);
        context->Serializers()->RegisterLoader(
            QStringLiteral("loader.test.renderkit"),
            SerializerFormat{QStringLiteral("Renderkit Scene"),
                             QStringLiteral("application/x-cartana-renderkit"), QStringLiteral("rkscene")});
    }
    void InitializeDocument(IDocumentContext*) override {}
};

#include "renderkit_plugin.moc"
