// Script writes of the picture generators' script objects, with the texts these generators
// raise: one when the value is not a usable number, one when it lies outside the property's
// range.
#pragma once

#include <QScriptValue>
#include <QScriptable>
#include <QString>
#include <functional>

// Raises the error in the script that is running; nothing when no script is running.
void RaiseScriptError(QScriptable* script, const QString& message);

// The value as a float when it is a finite number whose float the range accepts. Otherwise
// raises notNumber (not a number, not finite) or outOfRange and returns false.
bool ReadScriptFloat(QScriptable* script, const QScriptValue& value,
                     const std::function<bool(float)>& inRange, const char* notNumber, const char* outOfRange,
                     float& out);

// The value truncated toward zero, when it is a finite number from min to max after truncation.
bool ReadScriptInt(QScriptable* script, const QScriptValue& value, int min, int max, const char* notNumber,
                   const char* outOfRange, int& out);

// Raised by a script object whose generator was deleted (the node removed, or its creation
// undone) while the script kept the object.
void RaiseGeneratorGone(QScriptable* script);

// Range tests, ends included.
inline bool Positive(float v)
{
    return v > 0.0f;
}
inline std::function<bool(float)> Within(float min, float max)
{
    return [min, max](float v) { return v >= min && v <= max; };
}
