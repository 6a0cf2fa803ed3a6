// The tiles of the shapes panel: every registered generator, sorted by name, with the imported
// models after them and the light last, narrowed by a search text.
#pragma once

#include <vorta/Generators.h>

#include <QList>
#include <QString>

namespace shapes {

extern const char* const kExternalModelId;
extern const char* const kLightId;
extern const char* const kGroupId;

// The generators of the registry (in registry order) as the panel lists them: all but the
// imported-model entries sorted by display name (QString's less-than: case-sensitive, upper
// case first), then the imported-model entries, then the light; with a text, only the entries
// whose name contains it, ignoring case.
QList<GeneratorInfo> BuildShapeList(const QList<GeneratorInfo>& registry, const QString& text);

// The light's tile.
GeneratorInfo LightShape();

} // namespace shapes
