// One material of a mesh as scripts see it. Every property forwards to the host's material
// after checking the value; the wrapper keeps no copy of any value.
#pragma once

#include <vorta/Common.h>
#include <vorta/Materials.h>

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QScriptValue>
#include <QScriptable>
#include <QString>

class IMaterial;
class QScriptEngine;

// Made by materialToScriptValue as a script-owned object, while the material it points to stays
// the host's. The properties are QScriptValue both ways, so a setter receives whatever the script
// assigned and can refuse it with an error of its own, and a getter can return an invalid value
// when the material is gone. Colours, crop and parameters are read as new objects, so a script
// must assign the whole value back to change the material.
class JSMaterial : public QObject, public QScriptable
{
    Q_OBJECT
    Q_PROPERTY(QScriptValue name READ name WRITE setName)
    Q_PROPERTY(QScriptValue diffuseTint READ diffuseTint WRITE setDiffuseTint)
    Q_PROPERTY(QScriptValue textureTransformation READ textureTransformation WRITE setTextureTransformation)
    Q_PROPERTY(QScriptValue opacity READ opacity WRITE setOpacity)
    Q_PROPERTY(QScriptValue physicalReflection READ physicalReflection WRITE setPhysicalReflection)
    Q_PROPERTY(QScriptValue fresnelReflection READ fresnelReflection WRITE setFresnelReflection)
    Q_PROPERTY(QScriptValue reflectionLevel READ reflectionLevel WRITE setReflectionLevel)
    Q_PROPERTY(QScriptValue reflectionBlur READ reflectionBlur WRITE setReflectionBlur)
    Q_PROPERTY(QScriptValue refractionBlur READ refractionBlur WRITE setRefractionBlur)
    Q_PROPERTY(QScriptValue reflectionSamples READ reflectionSamples WRITE setReflectionSamples)
    Q_PROPERTY(QScriptValue refractionSamples READ refractionSamples WRITE setRefractionSamples)
    Q_PROPERTY(QScriptValue refractionIndex READ refractionIndex WRITE setRefractionIndex)
    Q_PROPERTY(QScriptValue refractionFogLevel READ refractionFogLevel WRITE setRefractionFogLevel)
    Q_PROPERTY(QScriptValue refractionFogColor READ refractionFogColor WRITE setRefractionFogColor)
    Q_PROPERTY(QScriptValue reflectionTint READ reflectionTint WRITE setReflectionTint)
    Q_PROPERTY(QScriptValue bumpLevel READ bumpLevel WRITE setBumpLevel)
    Q_PROPERTY(QScriptValue crop READ crop WRITE setCrop)
    Q_PROPERTY(QScriptValue parameters READ parameters WRITE setParameters)
    Q_PROPERTY(
        QScriptValue refractionTransmittance READ refractionTransmittance WRITE setRefractionTransmittance)
    Q_PROPERTY(QScriptValue refractionAttenuation READ refractionAttenuation WRITE setRefractionAttenuation)
    Q_PROPERTY(QScriptValue wrapUV READ wrapUV WRITE setWrapUV)
    Q_PROPERTY(QScriptValue diffuseLighting READ diffuseLighting WRITE setDiffuseLighting)
    Q_PROPERTY(QScriptValue thinObject READ thinObject WRITE setThinObject)
    Q_PROPERTY(QScriptValue repeatU READ repeatU WRITE setRepeatU)
    Q_PROPERTY(QScriptValue repeatV READ repeatV WRITE setRepeatV)
    Q_PROPERTY(QScriptValue offsetU READ offsetU WRITE setOffsetU)
    Q_PROPERTY(QScriptValue offsetV READ offsetV WRITE setOffsetV)
    Q_PROPERTY(QScriptValue diffuseTexture READ diffuseTexture WRITE setDiffuseTexture)
    Q_PROPERTY(QScriptValue reflectionTexture READ reflectionTexture WRITE setReflectionTexture)
    Q_PROPERTY(QScriptValue reflectionMask READ reflectionMask WRITE setReflectionMask)
    Q_PROPERTY(QScriptValue bumpTexture READ bumpTexture WRITE setBumpTexture)
    Q_PROPERTY(QScriptValue reflectionBlurMask READ reflectionBlurMask WRITE setReflectionBlurMask)

public:
    // Not owned.
    explicit JSMaterial(IMaterial* material);

    // Null once the host has destroyed the material.
    IMaterial* GetMaterial() const { return material.data(); }

    QScriptValue name() const;
    // The assigned value is not looked at, so even writing the current name back raises an error.
    void setName(const QScriptValue& value);
    QScriptValue diffuseTint() const;
    void setDiffuseTint(const QScriptValue& value);
    QScriptValue textureTransformation() const;
    // Whole numbers, with 0 and 5 as the limits.
    void setTextureTransformation(const QScriptValue& value);
    QScriptValue opacity() const;
    // The limits are 0 and 1, which reflectionLevel, both blurs and bumpLevel use too.
    void setOpacity(const QScriptValue& value);
    QScriptValue physicalReflection() const;
    void setPhysicalReflection(const QScriptValue& value);
    QScriptValue fresnelReflection() const;
    void setFresnelReflection(const QScriptValue& value);
    QScriptValue reflectionLevel() const;
    void setReflectionLevel(const QScriptValue& value);
    QScriptValue reflectionBlur() const;
    void setReflectionBlur(const QScriptValue& value);
    QScriptValue refractionBlur() const;
    void setRefractionBlur(const QScriptValue& value);
    QScriptValue reflectionSamples() const;
    // Whole numbers from 1 to 8, as for refractionSamples, so zero samples lies outside the range.
    void setReflectionSamples(const QScriptValue& value);
    QScriptValue refractionSamples() const;
    void setRefractionSamples(const QScriptValue& value);
    QScriptValue refractionIndex() const;
    // The limits are 1 and 4, so 0 is out of range here, unlike for the levels.
    void setRefractionIndex(const QScriptValue& value);
    // Not const, like refractionFogColor, because reading it prints a line through WarnDeprecated.
    QScriptValue refractionFogLevel();
    // Takes 0 to 1, turned into an attenuation that falls from 10000 to 1 as the level rises.
    void setRefractionFogLevel(const QScriptValue& value);
    QScriptValue refractionFogColor();
    void setRefractionFogColor(const QScriptValue& value);
    QScriptValue reflectionTint() const;
    void setReflectionTint(const QScriptValue& value);
    QScriptValue bumpLevel() const;
    void setBumpLevel(const QScriptValue& value);
    // A new array of x, y, width and height on each read, or an invalid value when there is no
    // engine to make it.
    QScriptValue crop() const;
    // Takes exactly four numbers. A wrong length or type raises an error, while a rectangle
    // reaching outside the unit square is trimmed without one.
    void setCrop(const QScriptValue& value);
    QScriptValue parameters() const;
    // Passes the whole object to the host in one call; an Exception from the host becomes a script
    // error that carries its message.
    void setParameters(const QScriptValue& value);
    QScriptValue refractionTransmittance() const;
    // setRefractionFogColor writes through this method, so a change here affects both properties.
    void setRefractionTransmittance(const QScriptValue& value);
    QScriptValue refractionAttenuation() const;
    // The limits are 0 and 10000. Writing it also changes what refractionFogLevel reads, as both
    // rest on the same host value.
    void setRefractionAttenuation(const QScriptValue& value);
    QScriptValue wrapUV() const;
    void setWrapUV(const QScriptValue& value);
    QScriptValue diffuseLighting() const;
    void setDiffuseLighting(const QScriptValue& value);
    QScriptValue thinObject() const;
    void setThinObject(const QScriptValue& value);
    QScriptValue repeatU() const;
    // The limits are 0.001 and 1000, as for repeatV, which leaves zero and negative repeats out.
    void setRepeatU(const QScriptValue& value);
    QScriptValue repeatV() const;
    void setRepeatV(const QScriptValue& value);
    QScriptValue offsetU() const;
    // The limits are -1000 and 1000, as for offsetV, so an offset may go either way.
    void setOffsetU(const QScriptValue& value);
    QScriptValue offsetV() const;
    void setOffsetV(const QScriptValue& value);
    QScriptValue diffuseTexture() const;
    void setDiffuseTexture(const QScriptValue& value);
    QScriptValue reflectionTexture() const;
    void setReflectionTexture(const QScriptValue& value);
    QScriptValue reflectionMask() const;
    void setReflectionMask(const QScriptValue& value);
    QScriptValue bumpTexture() const;
    void setBumpTexture(const QScriptValue& value);
    QScriptValue reflectionBlurMask() const;
    void setReflectionBlurMask(const QScriptValue& value);

public slots:
    // A fixed text, whatever the material. It never touches the pointer, so it works even after
    // the host material is gone.
    QString toString() const { return QStringLiteral("Material"); }

private:
    // Prints the deprecation line to the script output of the calling engine.
    void WarnDeprecated(const QString& text);
    QScriptValue Number(float value) const;
    QScriptValue Colour(const ColorF& value) const;
    // Defined in the source file, not here, so only code in that file can use it; a call from
    // another source file would compile but not link.
    template <typename Setter> void WriteColour(const QScriptValue& value, const char* name, Setter setter);
    // False after raising "the material no longer exists".
    bool Alive() const;

    // Guarded: a script may keep a material object after its mesh node was destroyed.
    QPointer<IMaterial> material;
};

// A rectangle (x, y, width, height) made a subset of the unit square; a negative extent flips to
// the other side of its start, and a rectangle outside the square collapses onto its edge.
QRectF clampCropToUnitSquare(float x, float y, float width, float height);

// A new script-owned material object; null for a null material.
QScriptValue materialToScriptValue(IMaterial* material, QScriptEngine* engine);
