// scene.render(): renders the document's scene with a registered renderer and writes the
// picture, all within the call.
#include "js_scene.h"

#include "script_arguments.h"
#include "script_engine.h"
#include "scripting_context.h"

#include <vorta/Functions.h>
#include <vorta/IApplicationContext.h>
#include <vorta/Images.h>
#include <vorta/Render.h>
#include <vorta/Scene.h>
#include <vorta/Settings.h>
#include <vorta/UserInterface.h>

#include <QFileInfo>
#include <algorithm>
#include <memory>

namespace {

const int kMinDpi = 72;
const int kMaxDpi = 600;

// The logger the renderer reports to: the document's, through the engine.
ILogger* RenderLogger(QScriptEngine* engine, IApplicationContext* context)
{
    // The cast gives null for a plain QScriptEngine. That case, and a ScriptEngine without a
    // logger, go on to the document's logger and last to the application's.
    if (ScriptEngine* own = qobject_cast<ScriptEngine*>(engine)) {
        if (own->GetLogger())
            return own->GetLogger();
    }
    if (IDocumentContext* document = documentContextFromScriptEngine(engine))
        return document->Logger();
    return context->Logger();
}

// Holds one reference to the picture and releases it at the end of the scope, so a throw while
// encoding can't leak it. It must not be copied, or the same reference would be released twice.
struct ImageReference
{
    IImage* image = nullptr;
    ~ImageReference()
    {
        if (image)
            image->Release();
    }
};

} // namespace

void JSScene::render(const QString& strRender, const QString& strFile, const QScriptValue& options)
{
    if (strFile.isEmpty()) {
        RaiseScriptError(engine(), QStringLiteral("The file name parameter can't be empty"));
        return;
    }
    const QVariant optionsVariant = options.toVariant();
    // A plain script object converts to a map, while an omitted argument, a number or an array
    // does not. An empty object is accepted and leaves all values to the defaults.
    if (optionsVariant.type() != QVariant::Map) {
        RaiseScriptError(engine(), QStringLiteral("The third parameter should be a map."));
        return;
    }
    IApplicationContext* context = ScriptingContext();
    if (!context) {
        RaiseScriptError(engine(), QStringLiteral("The scripting plug-in is not initialised"));
        return;
    }

    // This is a copy, so the sizes inserted below don't show up in the script's own object.
    QVariantMap parameters = optionsVariant.toMap();
    GuardHostCall(engine(), [&] {
        // A missing key or text that is no number reads as 0, which counts as not given.
        int width = parameters.value(QStringLiteral("width")).toInt();
        int height = parameters.value(QStringLiteral("height")).toInt();
        // Each side falls back on the scene's stored render size on its own.
        if (width == 0)
            width = scene->GetMetadata(QStringLiteral("render.width"), 0).toInt();
        if (height == 0)
            height = scene->GetMetadata(QStringLiteral("render.height"), 0).toInt();
        // The pair can mix sources: with {width: 800} and a stored size of 1920 by 1080, 800 by
        // 1080 goes in together with the camera's aspect.
        const QSize size = AdjustResolution(QSize(width, height), scene->GetCamera()->GetAspect(), false);
        // The renderer receives its size through this map, so the adjusted values must replace the
        // script's before it is created.
        parameters.insert(QStringLiteral("width"), size.width());
        parameters.insert(QStringLiteral("height"), size.height());

        int dpi = 0;
        // The script's option comes first, then the scene's stored value, then the application
        // setting, then 72. Unlike a width of 0, a given dpi of 0 is not taken as missing: it is
        // clamped to 72, just as 1200 becomes 600.
        if (parameters.contains(QStringLiteral("dpi"))) {
            dpi = parameters.value(QStringLiteral("dpi")).toInt();
        } else {
            const QVariant setting = context->Settings()->Value(QStringLiteral("Render/DPI"), kMinDpi);
            dpi = scene->GetMetadata(QStringLiteral("render.dpi"), setting).toInt();
        }
        dpi = std::clamp(dpi, kMinDpi, kMaxDpi);

        // The saver is found before the renderer is created, so an unknown file type fails before
        // any rendering.
        std::unique_ptr<IImageSaver> saver(CreateImageSaverByFilename(context->ImageManager(), strFile));
        if (!saver) {
            throw Exception(
                QStringLiteral("Can't find saving plugin for format '%1'").arg(QFileInfo(strFile).suffix()));
        }
        std::unique_ptr<IRender> renderer(context->Renderers()->CreateRendering(
            strRender, scene, RenderLogger(engine(), context), parameters));
        if (!renderer)
            throw Exception(QStringLiteral("Can't create the renderer '%1'").arg(strRender));
        // The result is read right after Start() returns, with no wait in between.
        renderer->Start(false);
        // Declared after the renderer and so destroyed before it: the picture is released while
        // its renderer still exists.
        ImageReference result;
        result.image = renderer->GetResult(dpi);
        if (!result.image)
            throw Exception(QStringLiteral("The renderer '%1' gave no picture").arg(strRender));
        const QByteArray bytes = saver->Save(result.image);
        // Checked before writing, so a failed encoding leaves an existing file as it was.
        if (bytes.isEmpty())
            throw Exception(QStringLiteral("Can't encode the picture for '%1'").arg(strFile));
        SaveDataToFile(strFile, bytes);
    });
}
