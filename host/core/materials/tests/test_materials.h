/*
 * Gives the material tests their expected parameter maps and a recorder of what a material emits.
 * PlasticParameters starts from SideMaterialParameters and edits the result, so a change to the
 * shared map reaches both. MaterialSignals turns signals into strings, so that a test can compare
 * the whole order of events in one go.
 */
#pragma once

#include <materials/host_material.h>

#include <vorta/Images.h>

#include <QObject>
#include <QStringList>
#include <QVariantMap>

// The parameter set of the box generators' side materials, as their ".mtl" files hold it.
inline QVariantMap SideMaterialParameters(const QString& picture)
{
    // Every value is a string, numbers and booleans included; the picture goes into the diffuse
    // texture alone.
    return {
        {"bump-level", "1"},
        {"bump-texture-name", ""},
        {"diffuse-texture-name", picture},
        {"diffuse-tint", "#ffffff"},
        {"glossiness", "0"},
        {"opacity", "1"},
        {"reflection-blur", "0.5"},
        {"reflection-depth", "4"},
        {"reflection-exit-color", "#000000"},
        {"reflection-fresnel", "false"},
        {"reflection-level", "0.05"},
        {"reflection-mask-name", ""},
        {"reflection-physical", "true"},
        {"reflection-samples", "1"},
        {"reflection-texture-name", ""},
        {"reflection-tint", "#ffffff"},
        {"refraction-blur", "0"},
        {"refraction-depth", "4"},
        {"refraction-exit-color", "#000000"},
        {"refraction-exit-color-enabled", "false"},
        {"refraction-fog-color", "#ffffff"},
        {"refraction-fog-level", "0"},
        {"refraction-index", "1"},
        {"refraction-samples", "1"},
        {"refraction-tint", "#ffffff"},
        {"specular-color", "#e6e6e6"},
        {"specular-level", "0.5"},
        {"wrap-uv", "false"},
    };
}

// The sliding box's plastic: no glossiness, specular colour, specular level or wrap entry.
inline QVariantMap PlasticParameters()
{
    // The empty picture keeps "diffuse-texture-name" in the map with an empty value, while the
    // keys removed below are absent altogether.
    QVariantMap map = SideMaterialParameters("");
    map.remove("glossiness");
    map.remove("specular-color");
    map.remove("specular-level");
    map.remove("wrap-uv");
    map["diffuse-tint"] = "#FFFFFF";
    map["opacity"] = "0.9";
    map["reflection-fresnel"] = "true";
    map["reflection-level"] = "0.12";
    map["refraction-index"] = "1.48";
    map["bump-level"] = "0.5";
    return map;
}

// Records a material's signals in order, as "changed", "unload <slot> <picture>" and
// "load <slot> <picture>", a picture named by its width x height or "none".
class MaterialSignals : public QObject
{
public:
    explicit MaterialSignals(IMaterial* material)
    {
        connect(material, &IMaterial::changed, this, [this] { events << "changed"; });
        connect(material, &IMaterial::imageUnload, this, [this](eMaterialSlot slot, IImage* image) {
            // The slot is written as its integer, so unloading a 64 x 32 picture from slot 0 gives
            // "unload 0 64x32".
            events << QStringLiteral("unload %1 %2").arg(int(slot)).arg(Name(image));
            images << image;
        });
        connect(material, &IMaterial::imageLoad, this, [this](eMaterialSlot slot, IImage* image) {
            events << QStringLiteral("load %1 %2").arg(int(slot)).arg(Name(image));
            images << image;
        });
        connect(material, &IMaterial::startCropUI, this, [this] { events << "crop"; });
    }

    static QString Name(const IImage* image)
    {
        return image ? QStringLiteral("%1x%2").arg(image->GetWidth()).arg(image->GetHeight())
                     : QStringLiteral("none");
    }

    QStringList events;
    // Gets one entry per load or unload, null included, but none for "changed" or "crop", so its
    // indexes don't line up with those of events. The pointers are borrowed: no reference is
    // taken.
    QList<IImage*> images;
};
