// The text a plain value is written as in the project file.
#pragma once

#include <QString>
#include <QVariant>

// QVariant::toString, except that floating-point numbers are written as the shortest text
// that reads back (through QVariant's conversion) to the very same number, and colours keep
// their alpha ("#aarrggbb" unless opaque). A value without a text form gives empty text.
QString ValueText(const QVariant& value);

QString FloatText(float value);
QString DoubleText(double value);
