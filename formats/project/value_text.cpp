#include "value_text.h"

#include <QColor>
#include <QLocale>
#include <cmath>

namespace {

bool ReadsBackAs(const QString& text, float value)
{
    bool ok = false;
    const float back = QVariant(text).toFloat(&ok);
    return ok && back == value && std::signbit(back) == std::signbit(value);
}

bool ReadsBackAs(const QString& text, double value)
{
    bool ok = false;
    const double back = QVariant(text).toDouble(&ok);
    return ok && back == value && std::signbit(back) == std::signbit(value);
}

// Qt's number formatting drops the sign of zero.
QString NonFiniteOrZeroText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    return std::signbit(value) ? QStringLiteral("-0") : QStringLiteral("0");
}

} // namespace

QString FloatText(float value)
{
    if (!std::isfinite(value) || value == 0.0f)
        return NonFiniteOrZeroText(double(value));
    // Nine digits identify every float, but Qt's reader refuses decimal texts just above the
    // largest float instead of rounding them down, so the search may need the exact double.
    for (int digits = 1; digits <= 17; ++digits) {
        const QString text = QString::number(double(value), 'g', digits);
        if (!ReadsBackAs(text, value))
            continue;
        // The same digits in Qt's shortest layout, which writes 100 rather than 1e+02.
        const QString laidOut = QString::number(text.toDouble(), 'g', QLocale::FloatingPointShortest);
        return ReadsBackAs(laidOut, value) ? laidOut : text;
    }
    return QString::number(double(value), 'g', 17);
}

QString DoubleText(double value)
{
    if (!std::isfinite(value) || value == 0.0)
        return NonFiniteOrZeroText(value);
    const QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (ReadsBackAs(text, value))
        return text;
    return QString::number(value, 'g', 17);
}

QString ValueText(const QVariant& value)
{
    switch (value.userType()) {
    case QMetaType::Float:
        return FloatText(value.toFloat());
    case QMetaType::Double:
        return DoubleText(value.toDouble());
    case QMetaType::QColor: {
        const QColor colour = value.value<QColor>();
        // An invalid colour would otherwise come back as black.
        if (!colour.isValid())
            return QString();
        return colour.name(colour.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb);
    }
    default:
        return value.toString();
    }
}
