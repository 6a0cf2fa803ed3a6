/*
 * Checks values handed over by a script and converts them to C++ types. Each parser writes its
 * output only on success; otherwise it raises a script error through Fail and returns false. A
 * native function can therefore stop at the first false. The last function fetches the document
 * context stored on the engine.
 */
#include <vorta/Scripting.h>
#include <vorta/UserInterface.h>

#include <QScriptContext>
#include <cmath>
#include <limits>

namespace {

// Returns false in every case, so that parsers can return its result directly. Without an engine
// the message is dropped.
bool Fail(QScriptEngine* engine, const QString& message)
{
    if (engine)
        engine->currentContext()->throwError(message);
    return false;
}

QString RangeMessage(const QString& name, const QString& min, const QString& max)
{
    return QString("The '%1' property should be in range [%2:%3]").arg(name, min, max);
}

} // namespace

bool parseScriptValueToFloat(const QScriptValue& value, const QString& name, QScriptEngine* engine, float min,
                             float max, float& out)
{
    // Nothing is coerced: the string "5" is refused, as are NaN and the infinities.
    if (!value.isNumber() || !std::isfinite(value.toNumber()))
        return Fail(engine, QString("The '%1' property expected to be a float number").arg(name));
    // Stays a double until its magnitude is known to fit, because converting one beyond the float
    // range is undefined.
    const double number = value.toNumber();
    // Compared as the float it is kept as: the script's 0.1 lies just below 0.1f, yet is the
    // bound of a range [0.1:1000].
    const bool inRange = std::fabs(number) <= double(std::numeric_limits<float>::max()) &&
                         float(number) >= min && float(number) <= max;
    if (!inRange)
        return Fail(engine, RangeMessage(name, QString::number(min), QString::number(max)));
    out = float(number);
    return true;
}

bool parseScriptValueToInt(const QScriptValue& value, const QString& name, QScriptEngine* engine, int min,
                           int max, int& out)
{
    // Script numbers are doubles, so wholeness is tested by value: 3.0 passes and 3.5 does not.
    const double number = value.isNumber() ? value.toNumber() : 0.0;
    if (!value.isNumber() || !std::isfinite(number) || std::floor(number) != number)
        return Fail(engine, QString("The '%1' property expected to be an int number").arg(name));
    // Compared before the cast, so 3e9 is reported as out of range instead of overflowing the int.
    if (number < double(min) || number > double(max))
        return Fail(engine, RangeMessage(name, QString::number(min), QString::number(max)));
    out = int(number);
    return true;
}

bool parseScriptValueToBool(const QScriptValue& value, const QString& name, QScriptEngine* engine, bool& out)
{
    // Numbers and strings such as "true" are refused, unlike in QVariantToBool.
    if (!value.isBool())
        return Fail(engine, QString("The '%1' property expected to be a boolean").arg(name));
    out = value.toBool();
    return true;
}

bool parseScriptValueToString(const QScriptValue& value, const QString& name, QScriptEngine* engine,
                              QString& out)
{
    if (!value.isString())
        return Fail(engine, QString("The '%1' property expected to be a string").arg(name));
    out = value.toString();
    return true;
}

// Null when there is no engine, the property is unset or it holds an object of another type.
IDocumentContext* documentContextFromScriptEngine(QScriptEngine* engine)
{
    if (!engine)
        return nullptr;
    QObject* document = qvariant_cast<QObject*>(engine->property("doc-context"));
    return qobject_cast<IDocumentContext*>(document);
}
