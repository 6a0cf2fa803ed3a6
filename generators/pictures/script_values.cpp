/*
 * Turns a script value into a checked float or int, or raises an error in the running script and
 * returns false. Both readers refuse non-numbers first and test the range on the converted value.
 * The output is written only on success, so callers must look at the result before using it.
 */
#include "script_values.h"

#include <QScriptContext>
#include <cmath>

void RaiseScriptError(QScriptable* script, const QString& message)
{
    if (QScriptContext* context = script->context())
        context->throwError(message);
}

bool ReadScriptFloat(QScriptable* script, const QScriptValue& value,
                     const std::function<bool(float)>& inRange, const char* notNumber, const char* outOfRange,
                     float& out)
{
    // NaN and the infinities would be stored, saved and meshed; they count as no number.
    if (!value.isNumber() || !std::isfinite(value.toNumber())) {
        RaiseScriptError(script, QString::fromLatin1(notNumber));
        return false;
    }
    // The range sees the float that will be stored: 1e-50 becomes 0 and fails Positive, while 1e39
    // becomes infinite and counts as out of range.
    const float number = float(value.toNumber());
    if (!std::isfinite(number) || !inRange(number)) {
        RaiseScriptError(script, QString::fromLatin1(outOfRange));
        return false;
    }
    out = number;
    return true;
}

bool ReadScriptInt(QScriptable* script, const QScriptValue& value, int min, int max, const char* notNumber,
                   const char* outOfRange, int& out)
{
    if (!value.isNumber() || !std::isfinite(value.toNumber())) {
        RaiseScriptError(script, QString::fromLatin1(notNumber));
        return false;
    }
    // Truncating before the range test means that for 1 to 100, 100.9 gives 100 and 0.9 is
    // refused.
    const double truncated = std::trunc(value.toNumber());
    if (truncated < double(min) || truncated > double(max)) {
        RaiseScriptError(script, QString::fromLatin1(outOfRange));
        return false;
    }
    out = int(truncated);
    return true;
}

void RaiseGeneratorGone(QScriptable* script)
{
    RaiseScriptError(script, QStringLiteral("The shape of this script object no longer exists"));
}
