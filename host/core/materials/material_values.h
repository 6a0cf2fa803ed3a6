#pragma once

#include <vorta/Common.h>
#include <vorta/Images.h>

#include <QRectF>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <array>

// One reference to a picture, copied along with the values that hold it.
class ImageRef
{
public:
    ImageRef() = default;
    // Takes over the reference the caller holds.
    static ImageRef Adopt(IImage* image);
    ImageRef(const ImageRef& other);
    ImageRef& operator=(const ImageRef& other);
    ~ImageRef();

    IImage* get() const { return image_; }
    explicit operator bool() const { return image_ != nullptr; }

private:
    IImage* image_ = nullptr;
};

// Every value of a host material, as a copyable record. Undo steps hold two of them (before and
// after), so a change and its undo swap whole records.
struct MaterialValues
{
    static constexpr int kSlots = 5;

    // Picture paths as resolved (absolute or ":/" resource paths), "" for none, by eMaterialSlot.
    std::array<QString, kSlots> pictures;
    std::array<ImageRef, kSlots> images;

    QRectF crop{0, 0, 1, 1};
    int textureTransformation = 0;
    bool wrapUV = false;
    float repeatU = 1.0f;
    float repeatV = 1.0f;
    float offsetU = 0.0f;
    float offsetV = 0.0f;

    // The side-material set of the box generators is the default of every missing key.
    ColorF diffuseTint{1, 1, 1, 1};
    float opacity = 1.0f;
    bool diffuseLighting = true;
    ColorF specularColor{float(230 / 255.0), float(230 / 255.0), float(230 / 255.0), 1};
    float specularLevel = 0.5f;
    float glossiness = 0.0f;

    float reflectionLevel = 0.05f;
    bool fresnelReflection = false;
    bool physicalReflection = true;
    float reflectionBlur = 0.5f;
    int reflectionSamples = 1;
    ColorF reflectionTint{1, 1, 1, 1};

    float refractionIndex = 1.0f;
    float refractionBlur = 0.0f;
    int refractionSamples = 1;
    float refractionAttenuation = 10000.0f; // "refraction-fog-level" 0
    ColorF refractionTransmittance{1, 1, 1, 1};
    bool thinObject = false;

    float bumpLevel = 1.0f;

    // Keys without a getter ("reflection-depth", the exit colours, "refraction-tint", and any
    // key this host does not know), kept as given so that they travel with the material.
    QVariantMap kept;

    MaterialValues();

    // Same values and the same picture objects.
    bool operator==(const MaterialValues& other) const;
    bool operator!=(const MaterialValues& other) const { return !(*this == other); }
};

// The ".mtl" keys of the picture slots, by eMaterialSlot.
extern const std::array<const char*, MaterialValues::kSlots> kPictureKeys;

// Text forms of the parameter maps. Values from files are strings ("0.5", "true", "#ffffff");
// numbers, bools and colours given as variants of those types are read as well.
namespace MaterialText {

// Throw InvalidParameterException naming `key` when the value does not convert.
float ToFloat(const QString& key, const QVariant& value);
double ToDouble(const QString& key, const QVariant& value);
int ToInt(const QString& key, const QVariant& value);
bool ToBool(const QString& key, const QVariant& value);
// "#rgb", "#rrggbb", "#aarrggbb", colour names, or "r,g,b" / "r,g,b,a" with components 0..1.
ColorF ToColor(const QString& key, const QVariant& value);
// "x,y,w,h" (commas or blanks), a list of four numbers, or a QRectF.
QRectF ToRect(const QString& key, const QVariant& value);
QString ToText(const QString& key, const QVariant& value);

// The shortest text that reads back as the same float.
QString FromFloat(float value);
QString FromDouble(double value);
QString FromBool(bool value);
// "#rrggbb" ("#aarrggbb" when alpha is not 1) when every component is a whole number of
// 1/255 steps, else the exact "r,g,b,a" form.
QString FromColor(const ColorF& colour);
QString FromRect(const QRectF& rect);

} // namespace MaterialText

// The rectangle made a part of the unit square: per axis the ends are ordered (a negative
// extent flips to the other side), a span wholly outside collapses onto the nearest edge, and
// the ends are clamped to 0..1.
QRectF ClampCropToUnitSquare(const QRectF& crop);

// A picture name from a map or a setter made into a path: backslashes become "/", a relative
// name is joined to `baseFolder` (the current folder when none is given) and cleaned; "" stays "".
QString ResolvePicturePath(const QString& name, const QString& baseFolder);

// A picture path inside `folder` named relative to it, so that a project and its pictures can
// move together; any other path, a resource path and "" stay as they are.
QString PicturePathRelativeTo(const QString& path, const QString& folder);
