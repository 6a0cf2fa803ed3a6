// Render engines: renderings, their set-up and preview, and the renderers registry.
#pragma once

#include <vorta/Export.h>

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class IApplicationContext;
class IScene;
class ILogger;
class IImage;

enum eRenderExitCode
{
    RENDER_EXIT_FINISHED = 0,
    RENDER_EXIT_CANCELLED = 1,
    RENDER_EXIT_ERROR = 2,
    RENDER_EXIT_CRASHED = 3
};

// Kinds of IRenderersRegistry::RegisterRenderer.
enum eRendererKind
{
    RENDERER_KIND_RAYTRACER = 0,
    RENDERER_KIND_OPENGL = 2
};

// The renderer's live buffer (not a copy, valid for the renderer's life).
struct PreviewImage
{
    const void* pixels;
    qint64 pixelWidth;
    qint64 pixelHeight;
    qint64 bytesPerLine;
    qint32 pixelFormat; // 0 = one 32-bit ARGB32 word per pixel
};

class VORTA_EXPORT IRender : public QObject
{
    Q_OBJECT
public:
    explicit IRender(QObject* parent = nullptr) : QObject(parent) {}
    ~IRender() override = default;

    // With preview false it returns only when finished; may throw.
    virtual void Start(bool preview) = 0;
    virtual void Stop() = 0;
    // One reference for the caller, or null before a rendering.
    virtual IImage* GetResult(int dpi) = 0;

signals:
    void progress(int percent);
    void done(eRenderExitCode code);
    void log(const QString& line);
};

class VORTA_EXPORT IRenderInit
{
public:
    virtual ~IRenderInit() = default;
    // Reads "width", "height" (1..8192) and "draft"; throws InvalidParameterException for a
    // missing or bad size and OutOfMemoryException when the buffer cannot be allocated.
    virtual void Init(IApplicationContext* context, IScene* scene, ILogger* logger,
                      const QVariantMap& properties) = 0;
};

class VORTA_EXPORT IRenderPreview
{
public:
    virtual ~IRenderPreview() = default;
    virtual void GetPreview(PreviewImage& image) = 0;
};

class VORTA_EXPORT IRenderersRegistry
{
public:
    virtual ~IRenderersRegistry() = default;
    // kind an eRendererKind.
    virtual void RegisterRenderer(const QString& id, const QString& title, int kind) = 0;
    virtual QStringList RendererIds() const = 0;
    virtual QStringList RendererTitles() const = 0;
    // Created by id and initialised, owned by the caller; never null (throws instead).
    virtual IRender* CreateRendering(const QString& id, IScene* scene, ILogger* logger,
                                     const QVariantMap& params) = 0;
};

Q_DECLARE_INTERFACE(IRenderInit, "com.quorvex.cartana.IRenderInit")
Q_DECLARE_INTERFACE(IRenderPreview, "com.quorvex.cartana.IRenderPreview")
Q_DECLARE_METATYPE(eRenderExitCode)
