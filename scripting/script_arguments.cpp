/*
 * Converts script values to host types and reports bad ones as script errors. The parse functions
 * return false after raising an error, and also, silently, when no script call is running, because
 * there is then no call to throw into. Callers must stop on false and not use the output.
 * WrapScriptObject() goes the other way and gives a C++ object to the engine.
 */
#include "script_arguments.h"

#include "js_node.h"

#include <QVariantList>

namespace {

// The node behind a node object, or null when the value is none (or its node is gone).
INode* NodeOf(QObject* object)
{
    const JSNode* node = qobject_cast<JSNode*>(object);
    return node ? node->GetNode() : nullptr;
}

// The engine hands whole numbers over as integers; script numbers are doubles to the host.
QVariant NumbersAsDoubles(const QVariant& value)
{
    // Maps and lists are converted at every depth: {a: 1, b: [2, "x"]} becomes {a: 1.0, b: [2.0,
    // "x"]}. Booleans, strings and other types pass unchanged.
    switch (value.userType()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return QVariant(value.toDouble());
    case QMetaType::QVariantMap: {
        QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            it.value() = NumbersAsDoubles(it.value());
        return map;
    }
    case QMetaType::QVariantList: {
        QVariantList list = value.toList();
        for (QVariant& item : list)
            item = NumbersAsDoubles(item);
        return list;
    }
    default:
        return value;
    }
}

} // namespace

bool InScriptCall(const QScriptEngine* engine)
{
    // Outside every call the engine's current context is its global one, which has no parent.
    return engine && engine->currentContext() && engine->currentContext()->parentContext();
}

void RaiseScriptError(QScriptEngine* engine, const QString& message)
{
    // throwError() only records the error for the script; the C++ code carries on, so each caller
    // must return by itself.
    if (InScriptCall(engine))
        engine->currentContext()->throwError(message);
}

QScriptValue WrapScriptObject(QScriptEngine* engine, QObject* object)
{
    // The object is taken over in every case, so without an engine it is deleted here and the
    // caller must not use it afterwards.
    if (!engine) {
        delete object;
        return QScriptValue();
    }
    // The engine's garbage collector frees the object, and deleteLater() is hidden so that a
    // script can't destroy it early.
    return engine->newQObject(object, QScriptEngine::ScriptOwnership, QScriptEngine::ExcludeDeleteLater);
}

bool parseScriptValueToNodes(const QScriptValue& value, const QString& functionName, QScriptEngine* engine,
                             std::vector<INode*>& nodes)
{
    if (!InScriptCall(engine))
        return false;
    nodes.clear();
    // An array is an object too, so it has to be told apart first.
    if (!value.isArray()) {
        if (!value.isObject()) {
            RaiseScriptError(engine,
                             QStringLiteral("%1: invalid parameter, node or array of nodes is expected")
                                 .arg(functionName));
            return false;
        }
        INode* node = NodeOf(value.toQObject());
        if (!node) {
            RaiseScriptError(engine,
                             QStringLiteral("%1: invalid parameter, node expected").arg(functionName));
            return false;
        }
        nodes.push_back(node);
        return true;
    }
    // An empty array succeeds with no nodes, and duplicates are kept. On failure the nodes before
    // the bad item stay in the output: [node, 5] returns false with one node in it.
    const QVariantList items = value.toVariant().toList();
    for (const QVariant& item : items) {
        INode* node = item.canConvert<QObject*>() ? NodeOf(item.value<QObject*>()) : nullptr;
        if (!node) {
            RaiseScriptError(
                engine,
                QStringLiteral("%1: invalid parameter, array of nodes is expected").arg(functionName));
            return false;
        }
        nodes.push_back(node);
    }
    return true;
}

bool parseScriptValueToMap(const QScriptValue& value, const QString& functionName, QScriptEngine* engine,
                           QVariantMap& map)
{
    if (!InScriptCall(engine))
        return false;
    const QVariant converted = value.toVariant();
    // An array converts to a list and is refused here. The caller's map is left untouched on
    // failure.
    if (converted.type() != QVariant::Map) {
        RaiseScriptError(engine,
                         QStringLiteral("%1: invalid parameter, dictionary is expected").arg(functionName));
        return false;
    }
    map = NumbersAsDoubles(converted).toMap();
    return true;
}
