/*
 * Passes parameters to and from the project record as QVariants, and answers small questions about
 * names and picture sizes.
 */
#include <generatorframe/generator_values.h>

#include <vorta/Generators.h>
#include <vorta/Serialization.h>

#include <QVariant>

void SaveFloat(ISaver* saver, const QString& key, float value)
{
    saver->SaveValue(key, QVariant(value));
}

void SaveBool(ISaver* saver, const QString& key, bool value)
{
    saver->SaveValue(key, QVariant(value));
}

float LoadFloat(ILoader* loader, const QString& key, float defaultValue)
{
    // Stored text that is no number gives 0, not the default, which stands in only for an absent
    // key.
    return loader->Value(key, QVariant(defaultValue)).toFloat();
}

bool LoadBool(ILoader* loader, const QString& key, bool defaultValue)
{
    return loader->Value(key, QVariant(defaultValue)).toBool();
}

QStringList SplitNames(const char* names)
{
    return QString::fromLatin1(names).split(QLatin1Char(','), Qt::KeepEmptyParts, Qt::CaseSensitive);
}

QMap<QString, QSizeF> PictureSizes(IGeneratorHost* host)
{
    if (!host)
        return {};
    return host->MaterialImageSizes();
}

// Also rejects the (-1, -1) of an absent picture.
bool IsUsable(const QSizeF& size)
{
    return size.width() > 0 && size.height() > 0;
}
