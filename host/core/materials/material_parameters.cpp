/*
 * Converts between the string-keyed parameter map of a material and the typed record
 * MaterialValues, and holds the limits of its numeric values. Tables pair a key with a pointer to
 * a member, so the same rows drive Read, Write and, for numbers, Clamp and ClampInt. Read overlays
 * a map on an existing record, and Write builds the map back from one. Keys that match nothing
 * travel along in the record's kept map, so they survive a round trip.
 */
#include "material_parameters.h"

#include <vorta/Exceptions.h>

#include <QDir>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace {

// A row is enough for a float to be read, limited and written. min must not exceed max, as
// std::clamp requires.
struct FloatKey
{
    const char* key;
    float MaterialValues::*member;
    float min;
    float max;
};

// Bounds are inclusive; a range of -FLT_MAX to FLT_MAX leaves every finite value as it is.
const FloatKey kFloats[] = {
    {"bump-level", &MaterialValues::bumpLevel, 0.0f, 1.0f},
    {"glossiness", &MaterialValues::glossiness, -FLT_MAX, FLT_MAX},
    {"opacity", &MaterialValues::opacity, 0.0f, 1.0f},
    {"reflection-blur", &MaterialValues::reflectionBlur, 0.0f, 1.0f},
    {"reflection-level", &MaterialValues::reflectionLevel, 0.0f, 1.0f},
    {"refraction-blur", &MaterialValues::refractionBlur, 0.0f, 1.0f},
    {"refraction-index", &MaterialValues::refractionIndex, 1.0f, 4.0f},
    {"specular-level", &MaterialValues::specularLevel, -FLT_MAX, FLT_MAX},
    {"repeat-u", &MaterialValues::repeatU, 0.001f, 1000.0f},
    {"repeat-v", &MaterialValues::repeatV, 0.001f, 1000.0f},
    {"offset-u", &MaterialValues::offsetU, -1000.0f, 1000.0f},
    {"offset-v", &MaterialValues::offsetV, -1000.0f, 1000.0f},
    // Not a key of the files: the range of the attenuation that "refraction-fog-level" sets.
    {"refraction-attenuation", &MaterialValues::refractionAttenuation, 0.0f, 10000.0f},
};

struct IntKey
{
    const char* key;
    int MaterialValues::*member;
    int min;
    int max;
};

const IntKey kInts[] = {
    {"reflection-samples", &MaterialValues::reflectionSamples, 1, 8},
    {"refraction-samples", &MaterialValues::refractionSamples, 1, 8},
};

struct BoolKey
{
    const char* key;
    bool MaterialValues::*member;
};

const BoolKey kBools[] = {
    {"reflection-fresnel", &MaterialValues::fresnelReflection},
    {"reflection-physical", &MaterialValues::physicalReflection},
    {"wrap-uv", &MaterialValues::wrapUV},
    {"diffuse-lighting", &MaterialValues::diffuseLighting},
    {"thin-object", &MaterialValues::thinObject},
};

struct ColorKey
{
    const char* key;
    ColorF MaterialValues::*member;
};

const ColorKey kColors[] = {
    {"diffuse-tint", &MaterialValues::diffuseTint},
    {"reflection-tint", &MaterialValues::reflectionTint},
    {"specular-color", &MaterialValues::specularColor},
    {"refraction-fog-color", &MaterialValues::refractionTransmittance},
};

const char kFogLevel[] = "refraction-fog-level";
const char kCrop[] = "crop";
const char kTransformation[] = "texture-transformation";

// Returns a pointer into the static table, so it stays valid, or null when no row has the key.
const FloatKey* FindFloat(const char* key)
{
    for (const FloatKey& f : kFloats)
        if (std::strcmp(f.key, key) == 0)
            return &f;
    return nullptr;
}

const IntKey* FindInt(const char* key)
{
    for (const IntKey& i : kInts)
        if (std::strcmp(i.key, key) == 0)
            return &i;
    return nullptr;
}

// std::clamp returns a NaN unchanged, so this alone does not guarantee a value within the range.
float Range(const FloatKey& f, float value)
{
    return std::clamp(value, f.min, f.max);
}

} // namespace

namespace MaterialParameters {

void Read(const QVariantMap& parameters, const QString& baseFolder, MaterialValues& values)
{
    // Work goes on in a copy because a conversion may throw halfway through the map; the caller's
    // record then keeps its old values. Starting from the current values also means that keys
    // absent from the map change nothing.
    MaterialValues next = values;
    for (auto it = parameters.constBegin(); it != parameters.constEnd(); ++it) {
        const QString& key = it.key();
        const QVariant& value = it.value();
        const QByteArray k = key.toUtf8();
        bool known = true;
        if (const FloatKey* f = FindFloat(k.constData())) {
            next.*(f->member) = Range(*f, MaterialText::ToFloat(key, value));
        } else if (const IntKey* i = FindInt(k.constData())) {
            next.*(i->member) = std::clamp(MaterialText::ToInt(key, value), i->min, i->max);
        } else if (k == kFogLevel) {
            double level = MaterialText::ToDouble(key, value);
            // Maps level 0 to attenuation 10000 and level 1 to 1; 0.5 gives 5000.5. Levels
            // slightly above 1 reach 0, and negative ones stop at 10000.
            next.refractionAttenuation = float(std::clamp(10000.0 - 9999.0 * level, 0.0, 10000.0));
        } else if (k == kCrop) {
            next.crop = ClampCropToUnitSquare(MaterialText::ToRect(key, value));
        } else if (k == kTransformation) {
            int code = MaterialText::ToInt(key, value);
            // A code outside 0 to 5 is rejected rather than clamped, since the nearest code would
            // be a different transformation, not a close value.
            if (code < 0 || code > 5)
                throw InvalidParameterException(
                    QStringLiteral("SetParameters"), key,
                    QStringLiteral("Invalid texture transformation %1").arg(code));
            next.textureTransformation = code;
        } else {
            // Only now are the remaining tables searched; each loop below tests known, so a key is
            // consumed once.
            known = false;
        }
        for (const BoolKey& b : kBools) {
            if (!known && k == b.key) {
                next.*(b.member) = MaterialText::ToBool(key, value);
                known = true;
            }
        }
        for (const ColorKey& c : kColors) {
            if (!known && k == c.key) {
                next.*(c.member) = MaterialText::ToColor(key, value);
                known = true;
            }
        }
        for (int slot = 0; slot < MaterialValues::kSlots; ++slot) {
            if (!known && k == kPictureKeys[slot]) {
                next.pictures[slot] = ResolvePicturePath(MaterialText::ToText(key, value), baseFolder);
                known = true;
            }
        }
        // Insertion replaces an earlier kept value of the same key, while other kept keys stay.
        if (!known)
            next.kept.insert(key, value);
    }
    values = next;
}

QVariantMap Write(const MaterialValues& values, const QString& relativeTo)
{
    // Starting with the kept keys lets the typed values inserted below win if a key occurs in
    // both.
    QVariantMap map = values.kept;
    for (const FloatKey& f : kFloats) {
        // The attenuation is left out here because it is written as the fog level further down.
        if (f.member != &MaterialValues::refractionAttenuation)
            map.insert(QString::fromLatin1(f.key), MaterialText::FromFloat(values.*(f.member)));
    }
    for (const IntKey& i : kInts)
        map.insert(QString::fromLatin1(i.key), QString::number(values.*(i.member)));
    for (const BoolKey& b : kBools)
        map.insert(QString::fromLatin1(b.key), MaterialText::FromBool(values.*(b.member)));
    for (const ColorKey& c : kColors)
        map.insert(QString::fromLatin1(c.key), MaterialText::FromColor(values.*(c.member)));
    for (int slot = 0; slot < MaterialValues::kSlots; ++slot)
        map.insert(QString::fromLatin1(kPictureKeys[slot]),
                   PicturePathRelativeTo(values.pictures[slot], relativeTo));
    // Inverse of the formula in Read: 10000 gives 0, 1 gives 1, and 5000.5 gives 0.5. The
    // arithmetic is done in double to limit rounding.
    map.insert(QString::fromLatin1(kFogLevel),
               MaterialText::FromDouble((10000.0 - double(values.refractionAttenuation)) / 9999.0));
    map.insert(QString::fromLatin1(kCrop), MaterialText::FromRect(values.crop));
    map.insert(QString::fromLatin1(kTransformation), QString::number(values.textureTransformation));
    return map;
}

// Limits a single value by the same table as Read. NaN and infinities throw before the range is
// applied; a key without a row returns the value unchanged.
float Clamp(const char* key, float value)
{
    if (!std::isfinite(value))
        throw InvalidParameterException(QStringLiteral("IMaterial"), QString::fromLatin1(key),
                                        QStringLiteral("The material parameter '%1' must be a finite number")
                                            .arg(QString::fromLatin1(key)));
    const FloatKey* f = FindFloat(key);
    return f ? Range(*f, value) : value;
}

// With the rows above, 12 samples become 8 and 0 become 1; an unknown key imposes no limit.
int ClampInt(const char* key, int value)
{
    const IntKey* i = FindInt(key);
    return i ? std::clamp(value, i->min, i->max) : value;
}

} // namespace MaterialParameters
