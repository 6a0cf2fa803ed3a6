// What every generator does alike with its values: saving and loading parameters, its lists
// of material names, and the picture sizes it fits itself to.
#pragma once

#include <QMap>
#include <QSizeF>
#include <QString>
#include <QStringList>

class ISaver;
class ILoader;
class IGeneratorHost;

// Parameters are saved as single-precision floats and as booleans.
void SaveFloat(ISaver* saver, const QString& key, float value);
void SaveBool(ISaver* saver, const QString& key, bool value);
// The stored value converted (project files hand values back as text), or the default when
// the record has no such key. No clamping: the record is taken as it is.
float LoadFloat(ILoader* loader, const QString& key, float defaultValue);
bool LoadBool(ILoader* loader, const QString& key, bool defaultValue);

// A comma-separated literal split into names, empty parts kept.
QStringList SplitNames(const char* names);

// The materials' picture sizes the host reports; none without a host. A lookup of an absent
// name gives (-1, -1).
QMap<QString, QSizeF> PictureSizes(IGeneratorHost* host);
// Whether a picture size can give lengths and ratios: both sides greater than 0.
bool IsUsable(const QSizeF& size);
