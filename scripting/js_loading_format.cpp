/*
 * Asks the factory for a "scene" object and stores the script's bytes in its metadata, without
 * parsing or running them.
 */
#include "js_loading_format.h"

#include <vorta/Exceptions.h>
#include <vorta/Scene.h>

#include <memory>

const char* const JSLoadingFormat::kScriptToRunKey = "script-to-run";

JSLoadingFormat::JSLoadingFormat() = default;

JSLoadingFormat::~JSLoadingFormat() = default;

QObject* JSLoadingFormat::Load(const QByteArray& data, IObjectFactory* factory, const QString&)
{
    // Owned here until the release below, so an exception on the way destroys the object. A null
    // factory ends in the same LoadingException, since qobject_cast of null gives null.
    std::unique_ptr<QObject> object(factory ? factory->Create(QStringLiteral("scene")) : nullptr);
    IScene* scene = qobject_cast<IScene*>(object.get());
    if (!scene)
        throw LoadingException(QStringLiteral("A scene for the script document cannot be made"));
    // The bytes as they are: the runner decodes them when it runs the script.
    scene->SetMetadata(QString::fromLatin1(kScriptToRunKey), QVariant(data));
    return object.release();
}

QObjectList JSLoadingFormat::LoadList(const QByteArray&, IObjectFactory*, const QMap<QString, QObject*>&)
{
    throw LogicException(QStringLiteral("Not implemented"));
}
