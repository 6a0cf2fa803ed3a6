// Reading the arguments of native script functions and slots. Every reader raises its own
// script error in the engine's current call and reports failure; callers then stop.
#pragma once

#include <vorta/Exceptions.h>
#include <vorta/Scripting.h>

#include <QScriptContext>
#include <QScriptEngine>
#include <QScriptValue>
#include <QString>
#include <QVariantMap>
#include <vector>

class INode;

// True while a script is calling into native code (a function, slot or property accessor):
// only then can an error be raised in the caller's context.
bool InScriptCall(const QScriptEngine* engine);

// Raises a script error with the text in the engine's current call; nothing outside a call.
void RaiseScriptError(QScriptEngine* engine, const QString& message);

// A node object or an array of node objects -> their nodes, in order.
bool parseScriptValueToNodes(const QScriptValue& value, const QString& functionName, QScriptEngine* engine,
                             std::vector<INode*>& nodes);

// A plain script object -> its map; map is left untouched on failure.
bool parseScriptValueToMap(const QScriptValue& value, const QString& functionName, QScriptEngine* engine,
                           QVariantMap& map);

// The script object of class T (or a subclass) behind value, or null after raising
// "%1: invalid parameter '%2', %3 expected".
template <typename T>
T* parseScriptValueToObject(const QScriptValue& value, const QString& functionName, const QString& typeName,
                            QScriptEngine* engine)
{
    if (!engine || !engine->currentContext())
        return nullptr;
    if (value.isObject()) {
        if (T* object = qobject_cast<T*>(value.toQObject()))
            return object;
    }
    RaiseScriptError(engine, QStringLiteral("%1: invalid parameter '%2', %3 expected")
                                 .arg(functionName, value.toString(), typeName));
    return nullptr;
}

// Runs body; a host exception thrown inside becomes a script error carrying its message.
// Script engines cannot pass C++ exceptions through their frames (the process would end), so
// every native entry that calls the host goes through this.
template <typename Body> bool GuardHostCall(QScriptEngine* engine, Body body)
{
    try {
        body();
        return true;
    } catch (const Exception& e) {
        RaiseScriptError(engine, e.GetMessage());
    } catch (const std::exception& e) {
        RaiseScriptError(engine, QString::fromLocal8Bit(e.what()));
    }
    return false;
}

// Property writers: the SDK's parser checks the value (raising its own error), then the setter
// runs under GuardHostCall. A refused value changes nothing.
template <typename Setter>
void WriteFloatValue(QScriptEngine* engine, const QScriptValue& value, const char* name, float min, float max,
                     Setter setter)
{
    float parsed = 0.0f;
    if (parseScriptValueToFloat(value, QString::fromLatin1(name), engine, min, max, parsed))
        GuardHostCall(engine, [&] { setter(parsed); });
}

template <typename Setter>
void WriteIntValue(QScriptEngine* engine, const QScriptValue& value, const char* name, int min, int max,
                   Setter setter)
{
    int parsed = 0;
    if (parseScriptValueToInt(value, QString::fromLatin1(name), engine, min, max, parsed))
        GuardHostCall(engine, [&] { setter(parsed); });
}

template <typename Setter>
void WriteBoolValue(QScriptEngine* engine, const QScriptValue& value, const char* name, Setter setter)
{
    bool parsed = false;
    if (parseScriptValueToBool(value, QString::fromLatin1(name), engine, parsed))
        GuardHostCall(engine, [&] { setter(parsed); });
}

template <typename Setter>
void WriteStringValue(QScriptEngine* engine, const QScriptValue& value, const char* name, Setter setter)
{
    QString parsed;
    if (parseScriptValueToString(value, QString::fromLatin1(name), engine, parsed))
        GuardHostCall(engine, [&] { setter(parsed); });
}

// Hands a new wrapper to the engine, which deletes it when scripts no longer reach it.
// deleteLater is hidden: scripts must not destroy objects the engine still refers to.
QScriptValue WrapScriptObject(QScriptEngine* engine, QObject* object);
