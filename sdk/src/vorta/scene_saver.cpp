/*
 * Chooses a saver by the path's suffix, ignoring case and trying formats in registry order. It
 * throws when nothing fits, so the returned pointer is not null.
 */
#include <vorta/Exceptions.h>
#include <vorta/Serialization.h>

#include <QFileInfo>

QSharedPointer<ISceneSaver> CreateSceneSaver(ISerializersRegistry* registry, const QString& path)
{
    if (!registry)
        throw Exception("No serializers to save the scene with");
    const QString suffix = QFileInfo(path).suffix();
    for (const SerializerFormat& format : registry->GetSaverFormats()) {
        if (suffix.isEmpty() || format.ext.compare(suffix, Qt::CaseInsensitive) != 0)
            continue;
        QObject* object = registry->CreateSaver(format.mime);
        if (ISceneSaver* saver = qobject_cast<ISceneSaver*>(object))
            return QSharedPointer<ISceneSaver>(saver);
        // An object of another type is discarded here, and the search goes on with the next
        // format.
        delete object;
    }
    throw Exception(QString("No scene saver for the file '%1'").arg(path));
}
