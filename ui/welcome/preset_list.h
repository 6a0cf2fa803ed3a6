// The sample projects that the gallery lists, and its tabs.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

struct PresetInfo
{
    QString project;
    QString thumbnail;
    QString group;
};

// Every child node of the document element is an entry (attributes "project", "thumbnail" and
// "group", any case); a file that cannot be read or is not well-formed XML gives none.
QVector<PresetInfo> ReadPresets(const QString& path);

// The tab titles in order, and each tab's group key ("" for "All").
QStringList PresetTabTitles();
QMap<QString, QString> PresetGroupTitles();

// The group key of a tab title (exact text), or "" when no tab has it.
QString PresetGroupKey(const QString& tabTitle);
// The entries of a group key in file order; "" gives all, "other" also takes "flexibles".
QVector<PresetInfo> PresetsOfGroup(const QVector<PresetInfo>& presets, const QString& key);
