/*
 * Reads the gallery's entries from XML and sorts them under the tabs. PresetGroupKey turns a tab
 * title into a group key, and PresetsOfGroup picks the entries with that key. The empty key means
 * no filter, and it results both from the "All" title and from a title that no tab has.
 */
#include "preset_list.h"

#include <QDomDocument>
#include <QFile>

QVector<PresetInfo> ReadPresets(const QString& path)
{
    QVector<PresetInfo> presets;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return presets;
    QDomDocument document;
    if (!document.setContent(&file))
        return presets;
    // A node without these attributes still gives an entry, with empty fields.
    for (QDomNode node = document.documentElement().firstChild(); !node.isNull(); node = node.nextSibling()) {
        PresetInfo entry;
        const QDomNamedNodeMap attributes = node.attributes();
        for (int i = 0; i < attributes.count(); ++i) {
            const QDomAttr attribute = attributes.item(i).toAttr();
            const QString name = attribute.name();
            if (name.compare(QLatin1String("project"), Qt::CaseInsensitive) == 0)
                entry.project = attribute.value();
            else if (name.compare(QLatin1String("thumbnail"), Qt::CaseInsensitive) == 0)
                entry.thumbnail = attribute.value();
            else if (name.compare(QLatin1String("group"), Qt::CaseInsensitive) == 0)
                entry.group = attribute.value();
        }
        presets.append(entry);
    }
    return presets;
}

QStringList PresetTabTitles()
{
    // The order is kept here because the map below sorts by key, which would put Books before
    // Boxes.
    return {QStringLiteral("All"),   QStringLiteral("Boxes"),      QStringLiteral("Books"),
            QStringLiteral("Discs"), QStringLiteral("Stationery"), QStringLiteral("Devices"),
            QStringLiteral("Other")};
}

QMap<QString, QString> PresetGroupTitles()
{
    // These titles must match the tab titles letter for letter: a title not found here yields the
    // empty key, which selects all entries.
    return {{QString(), QStringLiteral("All")},
            {QStringLiteral("boxes"), QStringLiteral("Boxes")},
            {QStringLiteral("books"), QStringLiteral("Books")},
            {QStringLiteral("discs"), QStringLiteral("Discs")},
            {QStringLiteral("stationery"), QStringLiteral("Stationery")},
            {QStringLiteral("devices"), QStringLiteral("Devices")},
            {QStringLiteral("other"), QStringLiteral("Other")}};
}

QString PresetGroupKey(const QString& tabTitle)
{
    const QMap<QString, QString> titles = PresetGroupTitles();
    for (auto it = titles.begin(); it != titles.end(); ++it) {
        if (it.value() == tabTitle)
            return it.key();
    }
    return QString();
}

QVector<PresetInfo> PresetsOfGroup(const QVector<PresetInfo>& presets, const QString& key)
{
    if (key.isEmpty())
        return presets;
    // No tab has the key "flexibles", so those entries appear under Other as well as under All.
    const bool other = key.compare(QLatin1String("other"), Qt::CaseInsensitive) == 0;
    QVector<PresetInfo> result;
    for (const PresetInfo& entry : presets) {
        if (entry.group.compare(key, Qt::CaseInsensitive) == 0 ||
            (other && entry.group.compare(QLatin1String("flexibles"), Qt::CaseInsensitive) == 0))
            result.append(entry);
    }
    return result;
}
