// Writing script properties of generator script objects. The SDK's parsers check the value's
// kind and range and raise the script error themselves; the generator's setter runs only for a
// value they accept, so a refused value changes nothing.
#pragma once

#include <vorta/Scripting.h>

#include <QScriptValue>
#include <QScriptable>
#include <QString>

template <typename Setter>
void WriteScriptFloat(QScriptable* script, const QScriptValue& value, const char* name, float min, float max,
                      Setter setter)
{
    float parsed = 0.0f;
    if (parseScriptValueToFloat(value, QString::fromLatin1(name), script->engine(), min, max, parsed))
        setter(parsed);
}

template <typename Setter>
void WriteScriptBool(QScriptable* script, const QScriptValue& value, const char* name, Setter setter)
{
    bool parsed = false;
    if (parseScriptValueToBool(value, QString::fromLatin1(name), script->engine(), parsed))
        setter(parsed);
}

template <typename Setter>
void WriteScriptInt(QScriptable* script, const QScriptValue& value, const char* name, int min, int max,
                    Setter setter)
{
    int parsed = 0;
    if (parseScriptValueToInt(value, QString::fromLatin1(name), script->engine(), min, max, parsed))
        setter(parsed);
}

template <typename Setter>
void WriteScriptString(QScriptable* script, const QScriptValue& value, const char* name, Setter setter)
{
    QString parsed;
    if (parseScriptValueToString(value, QString::fromLatin1(name), script->engine(), parsed))
        setter(parsed);
}
