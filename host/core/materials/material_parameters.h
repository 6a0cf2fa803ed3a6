#pragma once

#include "material_values.h"

#include <QString>
#include <QVariantMap>

// The mapping between a material parameter map (the keys of ".mtl" files) and the values
// behind the getters of IMaterial:
// - keys named for a getter set it ("opacity", "diffuse-tint", "wrap-uv", ...), with
//   "refraction-fog-color" the transmittance and "refraction-fog-level" the attenuation
//   10000 - 9999 × level;
// - picture keys ("diffuse-texture-name", ...) name files or resources resolved against the
//   base folder;
// - "crop", "texture-transformation", "repeat-u", "repeat-v", "offset-u", "offset-v",
//   "diffuse-lighting", "thin-object" and "reflection-blur-mask-name" are read when present;
// - any other key is kept as given and written back unchanged.
// Numbers outside a getter's range are brought to its nearest end.
namespace MaterialParameters {

// Reads the keys present in `parameters` into `values`; other values stay. Picture keys set the
// paths only (the caller loads the pictures). Throws InvalidParameterException for a value that
// does not convert; `values` is then unchanged.
void Read(const QVariantMap& parameters, const QString& baseFolder, MaterialValues& values);

// The full map of the values, every value as the text a ".mtl" file holds. Picture paths inside
// `relativeTo` (when given) are written relative to it.
QVariantMap Write(const MaterialValues& values, const QString& relativeTo = QString());

// The range of a number key, for the setters: the value brought into range. Throws
// InvalidParameterException for a value that is not finite.
float Clamp(const char* key, float value);
int ClampInt(const char* key, int value);

} // namespace MaterialParameters
