/*
 * Gives scripts two lists of formats, built anew on each read, so changing a returned array does
 * not alter the next one. The getters ask the host context and return an empty array when there is
 * none, while the setters only raise a script error.
 */
#include "js_app.h"

#include "script_arguments.h"

#include <vorta/IApplicationContext.h>
#include <vorta/Images.h>
#include <vorta/Serialization.h>

namespace {

// A length-3 array whose named entries hold the format's three texts.
QScriptValue FormatEntry(QScriptEngine* engine, const QString& type, const QString& mime, const QString& ext)
{
    // The texts are named properties beside the three indexed slots, which stay unset: entry.ext
    // has a value, but entry[0] is undefined.
    QScriptValue entry = engine->newArray(3);
    entry.setProperty(QStringLiteral("type"), QScriptValue(type));
    entry.setProperty(QStringLiteral("mime"), QScriptValue(mime));
    entry.setProperty(QStringLiteral("ext"), QScriptValue(ext));
    return entry;
}

} // namespace

JSApp::JSApp(IApplicationContext* context) : context(context) {}

QScriptValue JSApp::exportFormats() const
{
    QScriptEngine* e = engine();
    // QScriptable has an engine only during a call from a script; otherwise the result is an
    // invalid value.
    if (!e)
        return QScriptValue();
    const QList<SerializerFormat> formats =
        context ? context->Serializers()->GetExporterFormats() : QList<SerializerFormat>();
    QScriptValue array = e->newArray(uint(formats.size()));
    for (int i = 0; i < formats.size(); ++i)
        array.setProperty(quint32(i), FormatEntry(e, formats[i].name, formats[i].mime, formats[i].ext));
    return array;
}

void JSApp::setExportFormats(const QScriptValue&)
{
    // The property has a setter so that an assignment ends in this message.
    RaiseScriptError(engine(), QStringLiteral("Can't assign exportFormats, it is read-only"));
}

QScriptValue JSApp::imageSavingFormats() const
{
    QScriptEngine* e = engine();
    if (!e)
        return QScriptValue();
    const QList<ImageSavingFormat> formats =
        context ? context->ImageManager()->GetSavingFormats() : QList<ImageSavingFormat>();
    QScriptValue array = e->newArray(uint(formats.size()));
    for (int i = 0; i < formats.size(); ++i)
        array.setProperty(quint32(i), FormatEntry(e, formats[i].name, formats[i].mime, formats[i].ext));
    return array;
}

void JSApp::setImageSavingFormats(const QScriptValue&)
{
    RaiseScriptError(engine(), QStringLiteral("Can't assign imageSavingFormats, it is read-only"));
}
