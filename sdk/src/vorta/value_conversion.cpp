/*
 * Two independent conversions: a loose reading of a variant as a truth value, and a count of
 * milliseconds as a time of day.
 */
#include <vorta/Functions.h>

bool QVariantToBool(const QVariant& value)
{
    switch (int(value.type())) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return value.toLongLong() != 0 || value.toULongLong() != 0;
    case QMetaType::Float:
    case QMetaType::Double:
        return value.toDouble() != 0.0;
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        // Only the listed words count as true, in any case; the text "2" and an empty string are
        // false.
        const QString text = value.toString();
        for (const char* word : {"true", "yes", "on", "1"}) {
            if (text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    }
    default:
        return false;
    }
}

QTime millisecondsToQTime(qint64 ms)
{
    // Wraps at 24 hours, which also keeps the remainder within an int: 90000000 ms, or 25 hours,
    // becomes 01:00.
    return QTime(0, 0).addMSecs(int(ms % (24 * 3600 * 1000)));
}
