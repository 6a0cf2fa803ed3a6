/*
 * Picks a host plug-in for the wanted format and has the scene written with it. Save() tries the
 * scene savers first and turns to the exporters only when that attempt returns false. False means
 * that this kind of plug-in doesn't apply and the search may go on; an exception means that the
 * chosen one failed and ends the search. Both attempts choose with MatchFormat(), create the
 * plug-in by the MIME type of the format found, and keep it only for the call.
 */
#include "scene_save_helper.h"

#include <vorta/Exceptions.h>
#include <vorta/Functions.h>
#include <vorta/IApplicationContext.h>
#include <vorta/Scene.h>
#include <vorta/Serialization.h>

#include <QDir>
#include <QFileInfo>
#include <memory>

namespace {

const char kMime[] = "mime";

// The first format that matches, and only that one: by MIME type when one is given, else by
// the file's extension.
const SerializerFormat* MatchFormat(const QList<SerializerFormat>& formats, const QString& mime,
                                    const QString& suffix)
{
    // The result points into the caller's list, which must outlive it. A given MIME type decides
    // alone: the extension is not consulted, even when no MIME type matches.
    for (const SerializerFormat& format : formats) {
        const bool matches = mime.isEmpty() ? format.ext.compare(suffix, Qt::CaseInsensitive) == 0
                                            : format.mime.compare(mime, Qt::CaseInsensitive) == 0;
        if (matches)
            return &format;
    }
    return nullptr;
}

ISerializersRegistry* Registry(IApplicationContext* context)
{
    if (!context)
        throw ExporterException(QStringLiteral("The scripting plug-in is not initialised"));
    return context->Serializers();
}

} // namespace

SceneSaveHelper::SceneSaveHelper(IApplicationContext* context, IScene* scene) : context(context), scene(scene)
{
}

void SceneSaveHelper::Save(const QString& path, const QVariantMap& options)
{
    const QString suffix = QFileInfo(path).suffix();
    const QString mime = options.value(QLatin1String(kMime)).toString();
    // One of the two is enough: "scene" with a MIME type passes, and so does "scene.obj" without
    // one.
    if (suffix.isEmpty() && mime.isEmpty())
        throw ExporterException(QStringLiteral(
            "Both file extension and MIME type are empty, can't figure out the saving format"));
    // A format offered by both kinds goes to the scene saver. If that saver can't be created, the
    // exporters still get their turn.
    if (SaveWithSceneSaver(path, mime))
        return;
    if (SaveWithExporter(path, options))
        return;
    throw ExporterException(QStringLiteral("Can't find plugin to save to that format"));
}

bool SceneSaveHelper::SaveWithSceneSaver(const QString& path, const QString& mime)
{
    ISerializersRegistry* registry = Registry(context);
    const QList<SerializerFormat> formats = registry->GetSaverFormats();
    const SerializerFormat* format = MatchFormat(formats, mime, QFileInfo(path).suffix());
    if (!format)
        return false;
    // Created by MIME type even when the extension made the match. The cast of a null object is
    // null, so the one test below covers both a plug-in that wasn't created and one with another
    // interface.
    std::unique_ptr<QObject> object(registry->CreateSaver(format->mime));
    ISceneSaver* saver = qobject_cast<ISceneSaver*>(object.get());
    if (!saver)
        return false;
    // This local hides the member of the same name: from here on "context" is the absolute path
    // with the platform's separators, not the application context.
    const QString context = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    const QByteArray bytes = saver->Save(scene, context);
    // Checked before the file is opened for writing, so a failed save doesn't replace an earlier
    // file with an empty one.
    if (bytes.isEmpty())
        throw ExporterException(
            QStringLiteral("Saving plugin for format '%1' returned empty data block").arg(format->name));
    SaveDataToFile(path, bytes);
    return true;
}

bool SceneSaveHelper::SaveWithExporter(const QString& path, const QVariantMap& options)
{
    ISerializersRegistry* registry = Registry(context);
    const QString mime = options.value(QLatin1String(kMime)).toString();
    const QList<SerializerFormat> formats = registry->GetExporterFormats();
    const SerializerFormat* format = MatchFormat(formats, mime, QFileInfo(path).suffix());
    if (!format)
        return false;
    std::unique_ptr<QObject> object(registry->CreateExporter(format->mime));
    // Only a plug-in that wasn't created gives false. One that exists but offers neither export
    // interface throws at the end, unlike in SaveWithSceneSaver().
    if (!object)
        return false;
    // An exporter offering both interfaces is used through this one, and it writes the file
    // itself.
    if (IExporterToFile* toFile = qobject_cast<IExporterToFile*>(object.get())) {
        // The exporter says whether it wrote the file; a failed export must not pass for a
        // saved one.
        if (!toFile->Export(path, scene, options))
            throw ExporterException(
                QStringLiteral("Export plugin for format '%1' failed to write the file").arg(format->name));
        return true;
    }
    if (IExporterToData* toData = qobject_cast<IExporterToData*>(object.get())) {
        // This kind only returns the bytes; writing them is left to this method.
        const QByteArray bytes = toData->Export(scene, options);
        if (bytes.isEmpty())
            throw ExporterException(
                QStringLiteral("Export plugin for format '%1' returned empty data block").arg(format->name));
        SaveDataToFile(path, bytes);
        return true;
    }
    throw ExporterException(
        QStringLiteral("Export plugin for format '%1' can't save both to data or to file").arg(format->name));
}
