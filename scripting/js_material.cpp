/*
 * Connects script property access to the host's material calls. Each getter and setter starts with
 * Alive, which raises a script error once the host has destroyed the material. A getter then wraps
 * the host's value for the script, and a setter of a plain number, flag or text gives the value,
 * the property name and a lambda to a Write helper. Colours, crop and parameters have conversions
 * of their own. The two refractionFog properties print a deprecation line and work on the
 * attenuation and transmittance.
 */
#include "js_material.h"

#include "js_color.h"
#include "script_arguments.h"

#include <vorta/Materials.h>

#include <QVariantList>
#include <algorithm>

namespace {

// Upper limit of refractionAttenuation and also the attenuation that fog level 0 maps to. Both fog
// level formulas use it together with 9999, so changing it alone would shift what level 1 means.
const float kMaxAttenuation = 10000.0f;

// Per axis: the low and high ends of [s, s + e], kept inside [0, 1].
void ClampSpan(float start, float extent, float& outStart, float& outExtent)
{
    // Sorting the two ends makes a negative extent work: start 0.5 with extent -0.2 becomes the
    // span 0.3 to 0.5.
    float low = std::min(start, start + extent);
    float high = std::max(start, start + extent);
    // A span wholly outside must be collapsed before the clamps below. Otherwise 1.5 to 2 would
    // end as low 1.5 and high 1, a negative extent.
    if (high < 0.0f) {
        low = high = 0.0f;
    } else if (low > 1.0f) {
        low = high = 1.0f;
    }
    // Cuts a span that crosses an edge: start -0.25 with extent 0.5 runs to 0.25 and comes out as
    // start 0, extent 0.25.
    low = std::max(low, 0.0f);
    high = std::min(high, 1.0f);
    outStart = low;
    outExtent = high - low;
}

} // namespace

QRectF clampCropToUnitSquare(float x, float y, float width, float height)
{
    float sx = 0.0f, ex = 0.0f, sy = 0.0f, ey = 0.0f;
    ClampSpan(x, width, sx, ex);
    ClampSpan(y, height, sy, ey);
    return QRectF(double(sx), double(sy), double(ex), double(ey));
}

// The engine is tested first because even the script null is made by it; without one the result is
// an invalid QScriptValue. Each call makes a new wrapper, so two script values may stand for the
// same host material.
QScriptValue materialToScriptValue(IMaterial* material, QScriptEngine* engine)
{
    if (!engine)
        return QScriptValue();
    if (!material)
        return engine->nullValue();
    return WrapScriptObject(engine, new JSMaterial(material));
}

JSMaterial::JSMaterial(IMaterial* material) : material(material) {}

// Scripts hold numbers as doubles, so the widened float keeps its rounding: 0.1f is read as about
// 0.100000001, not as 0.1.
QScriptValue JSMaterial::Number(float value) const
{
    return QScriptValue(double(value));
}

// Returns a new script colour holding its own copy of the components. Changing r on a colour that
// a script has read leaves the material alone until the colour is assigned back.
QScriptValue JSMaterial::Colour(const ColorF& value) const
{
    return colorToScriptValue(value, engine());
}

// Colour counterpart of the Write helpers: it unwraps the script's colour object and passes a copy
// of its components to the setter lambda. When the parser gives no colour, the host call is
// skipped and the material keeps its old one.
template <typename Setter>
void JSMaterial::WriteColour(const QScriptValue& value, const char* name, Setter setter)
{
    const JSColorF* colour =
        parseScriptValueToObject<JSColorF>(value, QString::fromLatin1(name), "color", engine());
    if (colour) {
        const ColorF c = colour->Value();
        GuardHostCall(engine(), [&] { setter(c); });
    }
}

// The QPointer turns null when the host destroys the material, and this test is what makes the
// dereferences in the properties valid. On false the error is already raised, so a caller just
// returns.
bool JSMaterial::Alive() const
{
    if (material)
        return true;
    RaiseScriptError(engine(), QStringLiteral("the material no longer exists"));
    return false;
}

// The output is found by casting the engine itself. With no engine, or one that does not offer
// IScriptRunnerOutput, the cast gives null and the line is dropped; the property access goes on.
void JSMaterial::WarnDeprecated(const QString& text)
{
    if (IScriptRunnerOutput* output = qobject_cast<IScriptRunnerOutput*>(engine()))
        output->Print(text);
}

QScriptValue JSMaterial::name() const
{
    if (!Alive())
        return QScriptValue();
    return QScriptValue(material->GetName());
}

void JSMaterial::setName(const QScriptValue&)
{
    if (!Alive())
        return;
    RaiseScriptError(engine(), QStringLiteral("can't change material's name"));
}

QScriptValue JSMaterial::diffuseTint() const
{
    if (!Alive())
        return QScriptValue();
    return Colour(material->GetDiffuseTint());
}

void JSMaterial::setDiffuseTint(const QScriptValue& value)
{
    if (!Alive())
        return;
    WriteColour(value, "diffuseTint", [this](const ColorF& c) { material->SetDiffuseTint(c); });
}

QScriptValue JSMaterial::textureTransformation() const
{
    if (!Alive())
        return QScriptValue();
    return QScriptValue(material->GetTextureTransformation());
}

void JSMaterial::setTextureTransformation(const QScriptValue& value)
{
    if (!Alive())
        return;
    WriteIntValue(engine(), value, "textureTransformation", 0, 5,
                  [this](int v) { material->SetTextureTransformation(v); });
}

QScriptValue JSMaterial::opacity() const
{
    if (!Alive())
        return QScriptValue();
    return Number(material->GetOpacity());
}

void JSMaterial::setOpacity(const QScriptValue& value)
{
    if (!Alive())
        return;
    // The host is changed only inside the lambda, so a value the helper does not pass on leaves
    // the old opacity in place. The other setters built on Write helpers work the same way.
    WriteFloatValue(engine(), value, "opacity", 0.0f, 1.0f, [this](float v) { material->SetOpacity(v); });
}

QScriptValue JSMaterial::physicalReflection() const
{
    if (!Alive())
        return QScriptValue();
    return QScriptValue(material->GetPhysicalReflection());
}

void JSMaterial::setPhysicalReflection(const QScriptValue& value)
{
    if (!Alive())
        return;
    WriteBoolValue(engine(), value, "physicalReflection",
                   [this](bool v) { material->SetPhysicalReflection(v); });
}

QScriptValue JSMaterial::fresnelReflection() const
{
    if (!Alive())
        return QScriptValue();
    return QScriptValue(material->GetFresnelReflection());
}

void JSMaterial::setFresnelReflection(const QScriptValue& value)
{
    if (!Alive())
        return;
    WriteBoolValue(engine(), value, "fresnelReflection",
                   [this](bool v) { material->SetFresnelReflection(v); });
}

QScriptValue JSMaterial::reflectionLevel() const
{
    if (!Alive())
        return QScriptValue();
    return Number(material->GetReflectionLevel());
}

void JSMaterial::setReflectionLevel(const QScriptValue& value)
{
    if (!Alive())
        return;
    WriteFloatValue(engine(), value, "reflectionLevel", 0.0f, 1.0f,
                    [this](float v) { material->SetReflectionLevel(v); });
}

QScriptValue JSMaterial::reflectionBlur() const
{
    if (!Alive())
        return QScriptValue();
    return Number(material->GetReflectionBlur());
}

void JSMaterial::setReflectionBlur(const QScriptValue& value)
{
    if (!Alive())
        return;
    WriteFloatValue(engine(), value, "reflectionBlur", 0.0f, 1.0f,
                    [this](float v) { material->SetReflectionBlur(v); });
}

QScriptValue JSMaterial::refractionBlur() const
{
    if (!Alive())
        return QScriptValue();
    return Number(material->GetRefractionBlur());
}

void JSMaterial::setRefractionBlur(const QScriptValue& value)
{
    if (!Alive())
        return;
    WriteFloatValue(engine(), value, "refractionBlur", 0.0f, 1.0f,
                    [this](float v) { material->SetRefractionBlur(v); });
}

QScriptValue JSMaterial::reflectionSamples() const
{
    if (!Alive())
        return QScriptValue();
    return QScriptValue(material->GetReflectionSamples());
}

void JSMaterial::setReflectionSamples(const QScriptValue& value)
{
    if (!Alive())
        return;
    WriteIntValue(engine(), value, "reflectionSamples", 1, 8,
                  [this](int v) { material->SetReflectionSamples(v); });
}

QScriptValue JSMaterial::refractionSamples() const
{
    if (!Alive())
        return QScriptValue();
    return QScriptValue(material->GetRefractionSamples());
}

void JSMaterial::setRefractionSamples(const QScriptValue& value)
{
    if (!Alive())
        return;
    WriteIntValue(engine(), value, "refractionSamples", 1, 8,
                  [this](int v) { material->SetRefractionSamples(v); });
}

QScriptValue JSMaterial::refractionIndex() const
{
    if (!Alive())
        return QScriptValue();
    return Number(material->GetRefractionIndex());
}

void JSMaterial::setRefractionIndex(const QScriptValue& value)
{
    if (!Alive())
        return;
    WriteFloatValue(engine(), value, "refractionIndex", 1.0f, 4.0f,
                    [this](float v) { material->SetRefractionIndex(v); });
}

// There is no stored fog level: each read works it out from the attenuation, so it also reflects a
// value written through refractionAttenuation. The warning comes after Alive, so a lost material
// raises its error without a deprecation line.
QScriptValue JSMaterial::refractionFogLevel()
{
    if (!Alive())
        return QScriptValue();
    WarnDeprecated(QStringLiteral("refractionFogLevel is deprecated, use refractionAttenuation instead"));
    // The inverse of the writer's mapping, attenuation = 10000 - 9999 * level.
    const float attenuation = material->GetRefractionAttenuation();
    // Attenuation 10000 gives level 0, 5000.5 gives 4999.5 / 9999 = 0.5, and 1 gives level 1.
    const float level = (kMaxAttenuation - attenuation) / 9999.0f;
    // The attenuation range goes down to 0, where the formula gives 10000 / 9999, a little over 1;
    // the clamp keeps the level within the range its setter uses.
    return Number(std::clamp(level, 0.0f, 1.0f));
}

void JSMaterial::setRefractionFogLevel(const QScriptValue& value)
{
    if (!Alive())
        return;
    WarnDeprecated(QStringLiteral("refractionFogLevel is deprecated, use refractionAttenuation instead"));
    WriteFloatValue(engine(), value, "refractionFogLevel", 0.0f, 1.0f, [this](float level) {
        // Level 0 writes 10000, 0.25 writes 7500.25 and 1 writes 1. Attenuations below 1 can't be
        // reached through the fog level.
        material->SetRefractionAttenuation(kMaxAttenuation - 9999.0f * level);
    });
}

QScriptValue JSMaterial::refractionFogColor()
{
    if (!Alive())
        return QScriptValue();
    WarnDeprecated(QStringLiteral("refractionFogColor is deprecated, use refractionTransmittance instead"));
    // Reads the same host colour as refractionTransmittance, so the two properties can't disagree.
    return Colour(material->GetRefractionTransmittance());
}

void JSMaterial::setRefractionFogColor(const QScriptValue& value)
{
    if (!Alive())
        return;
    WarnDeprecated(QStringLiteral("refractionFogColor is deprecated, use refractionTransmittance instead"));
    // Goes on through the newer setter, which tests Alive again and gives the parser the name
    // refractionTransmittance, not the old one.
    setRefractionTransmittance(value);
}

QScriptValue JSMaterial::reflectionTint() const
{
    if (!Alive())
        return QScriptValue();
    return Colour(material->GetReflectionTint());
}

void JSMaterial::setReflectionTint(const QScriptValue& value)
{
    if (!Alive())
        return;
    WriteColour(value, "reflectionTint", [this](const ColorF& c) { material->SetReflectionTint(c); });
}

QScriptValue JSMaterial::bumpLevel() const
{
    if (!Alive())
        return QScriptValue();
    return Number(material->GetBumpLevel());
}

void JSMaterial::setBumpLevel(const QScriptValue& value)
{
    if (!Alive())
        return;
    WriteFloatValue(engine(), value, "bumpLevel", 0.0f, 1.0f, [this](float v) { material->SetBumpLevel(v); });
}

QScriptValue JSMaterial::crop() const
{
    if (!Alive())
        return QScriptValue();
    QScriptEngine* e = engine();
    if (!e)
        return QScriptValue();
    const QRectF rect = material->GetCrop();
    QScriptValue array = e->newArray(4);
    array.setProperty(0, rect.left());
    array.setProperty(1, rect.top());
    array.setProperty(2, rect.width());
    array.setProperty(3, rect.height());
    return array;
}

// Works in three steps: turn the value into a list, refuse it unless it holds four numbers, then
// fit the rectangle into the unit square. The host is called only after these, so a refused value
// leaves the old crop.
void JSMaterial::setCrop(const QScriptValue& value)
{
    if (!Alive())
        return;
    if (!InScriptCall(engine()))
        return;
    // A value that is not an array becomes an empty list and so fails the size test, with the same
    // error as an array of the wrong length.
    const QVariantList list = value.isArray() ? value.toVariant().toList() : QVariantList();
    bool numbers = list.size() == 4;
    // The type is tested rather than converted: toFloat would turn the text "0.5" into a number,
    // but here it is refused. One wrong element is enough to refuse the whole array.
    for (const QVariant& item : list) {
        const int type = item.userType();
        numbers = numbers && (type == QMetaType::Double || type == QMetaType::Int || type == QMetaType::UInt);
    }
    if (!numbers) {
        RaiseScriptError(engine(),
                         QStringLiteral("crop: invalid parameter, array of 4 elements is expected"));
        return;
    }
    // [0.25, 0.5, 1, 0.25] reaches the host as 0.25, 0.5, 0.75, 0.25: the width is cut at the
    // edge, with no error.
    const QRectF crop =
        clampCropToUnitSquare(list[0].toFloat(), list[1].toFloat(), list[2].toFloat(), list[3].toFloat());
    GuardHostCall(engine(), [&] { material->SetCrop(crop); });
}

QScriptValue JSMaterial::parameters() const
{
    if (!Alive())
        return QScriptValue();
    QScriptEngine* e = engine();
    if (!e)
        return QScriptValue();
    QScriptValue object = e->newObject();
    const QVariantMap map = material->GetParameters();
    // newVariant keeps each value as a QVariant inside a script object, so its C++ type isn't lost
    // on the way through the script.
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        object.setProperty(it.key(), e->newVariant(it.value()));
    return object;
}

void JSMaterial::setParameters(const QScriptValue& value)
{
    if (!Alive())
        return;
    if (!InScriptCall(engine()))
        return;
    // isObject is false for numbers, text, null and undefined, so these are refused before the
    // conversion to a map.
    if (!value.isObject()) {
        RaiseScriptError(engine(), QStringLiteral("Error setting parameters: a dictionary is expected"));
        return;
    }
    // Caught here so that the host's message goes into the script error with a prefix that names
    // the parameters. Only Exception and types derived from it are handled.
    try {
        material->SetParameters(value.toVariant().toMap(), QString());
    } catch (const Exception& e) {
        RaiseScriptError(engine(), QStringLiteral("Error setting parameters: %1").arg(e.GetMessage()));
    }
}

QScriptValue JSMaterial::refractionTransmittance() const
{
    if (!Alive())
        return QScriptValue();
    return Colour(material->GetRefractionTransmittance());
}

void JSMaterial::setRefractionTransmittance(const QScriptValue& value)
{
    if (!Alive())
        return;
    WriteColour(value, "refractionTransmittance",
                [this](const ColorF& c) { material->SetRefractionTransmittance(c); });
}

QScriptValue JSMaterial::refractionAttenuation() const
{
    if (!Alive())
        return QScriptValue();
    return Number(material->GetRefractionAttenuation());
}

void JSMaterial::setRefractionAttenuation(const QScriptValue& value)
{
    if (!Alive())
        return;
    WriteFloatValue(engine(), value, "refractionAttenuation", 0.0f, kMaxAttenuation,
                    [this](float v) { material->SetRefractionAttenuation(v); });
}

QScriptValue JSMaterial::wrapUV() const
{
    if (!Alive())
        return QScriptValue();
    return QScriptValue(material->GetWrapUV());
}

void JSMaterial::setWrapUV(const QScriptValue& value)
{
    if (!Alive())
        return;
    WriteBoolValue(engine(), value, "wrapUV", [this](bool v) { material->SetWrapUV(v); });
}

QScriptValue JSMaterial::diffuseLighting() const
{
    if (!Alive())
        return QScriptValue();
    return QScriptValue(material->GetDiffuseLighting());
}

void JSMaterial::setDiffuseLighting(const QScriptValue& value)
{
    if (!Alive())
        return;
    WriteBoolValue(engine(), value, "diffuseLighting", [this](bool v) { material->SetDiffuseLighting(v); });
}

QScriptValue JSMaterial::thinObject() const
{
    if (!Alive())
        return QScriptValue();
    return QScriptValue(material->GetThinObject());
}

void JSMaterial::setThinObject(const QScriptValue& value)
{
    if (!Alive())
        return;
    WriteBoolValue(engine(), value, "thinObject", [this](bool v) { material->SetThinObject(v); });
}

QScriptValue JSMaterial::repeatU() const
{
    if (!Alive())
        return QScriptValue();
    return Number(material->GetRepeatU());
}

void JSMaterial::setRepeatU(const QScriptValue& value)
{
    if (!Alive())
        return;
    WriteFloatValue(engine(), value, "repeatU", 0.001f, 1000.0f,
                    [this](float v) { material->SetRepeatU(v); });
}

QScriptValue JSMaterial::repeatV() const
{
    if (!Alive())
        return QScriptValue();
    return Number(material->GetRepeatV());
}

void JSMaterial::setRepeatV(const QScriptValue& value)
{
    if (!Alive())
        return;
    WriteFloatValue(engine(), value, "repeatV", 0.001f, 1000.0f,
                    [this](float v) { material->SetRepeatV(v); });
}

QScriptValue JSMaterial::offsetU() const
{
    if (!Alive())
        return QScriptValue();
    return Number(material->GetOffsetU());
}

void JSMaterial::setOffsetU(const QScriptValue& value)
{
    if (!Alive())
        return;
    WriteFloatValue(engine(), value, "offsetU", -1000.0f, 1000.0f,
                    [this](float v) { material->SetOffsetU(v); });
}

QScriptValue JSMaterial::offsetV() const
{
    if (!Alive())
        return QScriptValue();
    return Number(material->GetOffsetV());
}

void JSMaterial::setOffsetV(const QScriptValue& value)
{
    if (!Alive())
        return;
    WriteFloatValue(engine(), value, "offsetV", -1000.0f, 1000.0f,
                    [this](float v) { material->SetOffsetV(v); });
}

QScriptValue JSMaterial::diffuseTexture() const
{
    if (!Alive())
        return QScriptValue();
    return QScriptValue(material->GetDiffuseTexture());
}

// Like the other texture and mask setters, this gives the helper no limits and does not look at
// what the text names.
void JSMaterial::setDiffuseTexture(const QScriptValue& value)
{
    if (!Alive())
        return;
    WriteStringValue(engine(), value, "diffuseTexture",
                     [this](const QString& v) { material->SetDiffuseTexture(v); });
}

QScriptValue JSMaterial::reflectionTexture() const
{
    if (!Alive())
        return QScriptValue();
    return QScriptValue(material->GetReflectionTexture());
}

void JSMaterial::setReflectionTexture(const QScriptValue& value)
{
    if (!Alive())
        return;
    WriteStringValue(engine(), value, "reflectionTexture",
                     [this](const QString& v) { material->SetReflectionTexture(v); });
}

QScriptValue JSMaterial::reflectionMask() const
{
    if (!Alive())
        return QScriptValue();
    return QScriptValue(material->GetReflectionMask());
}

void JSMaterial::setReflectionMask(const QScriptValue& value)
{
    if (!Alive())
        return;
    WriteStringValue(engine(), value, "reflectionMask",
                     [this](const QString& v) { material->SetReflectionMask(v); });
}

QScriptValue JSMaterial::bumpTexture() const
{
    if (!Alive())
        return QScriptValue();
    return QScriptValue(material->GetBumpTexture());
}

void JSMaterial::setBumpTexture(const QScriptValue& value)
{
    if (!Alive())
        return;
    WriteStringValue(engine(), value, "bumpTexture",
                     [this](const QString& v) { material->SetBumpTexture(v); });
}

QScriptValue JSMaterial::reflectionBlurMask() const
{
    if (!Alive())
        return QScriptValue();
    return QScriptValue(material->GetReflectionBlurMask());
}

// Writes a host value separate from both reflectionMask and the numeric reflectionBlur, so setting
// one leaves the other two calls unmade.
void JSMaterial::setReflectionBlurMask(const QScriptValue& value)
{
    if (!Alive())
        return;
    WriteStringValue(engine(), value, "reflectionBlurMask",
                     [this](const QString& v) { material->SetReflectionBlurMask(v); });
}
