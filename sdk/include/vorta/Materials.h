// Materials: the host's material objects, ".mtl" files and material drags.
#pragma once

#include <vorta/Common.h>

#include <QByteArray>
#include <QMimeData>
#include <QObject>
#include <QRectF>
#include <QString>
#include <QVariantMap>

class IImage;

// Picture slots of a material.
enum eMaterialSlot
{
    MATERIAL_SLOT_DIFFUSE = 0,
    MATERIAL_SLOT_REFLECTION = 1,
    MATERIAL_SLOT_REFLECTION_MASK = 2,
    MATERIAL_SLOT_BUMP = 3,
    MATERIAL_SLOT_REFLECTION_BLUR_MASK = 4
};

// How a picture is turned before use; rotations clockwise. All views agree on these codes.
enum eMaterialTextureTransformation
{
    TEXTURE_TRANSFORM_NONE = 0,
    TEXTURE_TRANSFORM_ROTATE_90 = 1,
    TEXTURE_TRANSFORM_ROTATE_180 = 2,
    TEXTURE_TRANSFORM_ROTATE_270 = 3,
    TEXTURE_TRANSFORM_MIRROR_U = 4,
    TEXTURE_TRANSFORM_MIRROR_V = 5
};

// Every setter is undoable and emits changed(); picture setters load the picture at once and
// emit imageUnload(slot, old) then imageLoad(slot, new).
class VORTA_EXPORT IMaterial : public QObject
{
    Q_OBJECT
public:
    explicit IMaterial(QObject* parent = nullptr) : QObject(parent) {}
    ~IMaterial() override = default;

    virtual QString GetName() const = 0;
    // One reference for the caller, or null.
    virtual IImage* GetImage(eMaterialSlot slot) const = 0;
    virtual QString GetDiffuseTexture() const = 0;
    virtual void SetDiffuseTexture(const QString& path) = 0;
    virtual QString GetReflectionTexture() const = 0;
    virtual void SetReflectionTexture(const QString& path) = 0;
    virtual QString GetReflectionMask() const = 0;
    virtual void SetReflectionMask(const QString& path) = 0;
    virtual QString GetBumpTexture() const = 0;
    virtual void SetBumpTexture(const QString& path) = 0;
    virtual QString GetReflectionBlurMask() const = 0;
    virtual void SetReflectionBlurMask(const QString& path) = 0;
    // Relative crop rectangle, (0, 0, 1, 1) = whole picture.
    virtual QRectF GetCrop() const = 0;
    virtual void SetCrop(const QRectF& crop) = 0;
    // An eMaterialTextureTransformation.
    virtual int GetTextureTransformation() const = 0;
    virtual void SetTextureTransformation(int transformation) = 0;
    virtual bool GetWrapUV() const = 0;
    virtual void SetWrapUV(bool wrap) = 0;
    virtual float GetRepeatU() const = 0;
    virtual void SetRepeatU(float repeat) = 0;
    virtual float GetRepeatV() const = 0;
    virtual void SetRepeatV(float repeat) = 0;
    virtual float GetOffsetU() const = 0;
    virtual void SetOffsetU(float offset) = 0;
    virtual float GetOffsetV() const = 0;
    virtual void SetOffsetV(float offset) = 0;
    // Colour getters return references held by the material, valid while it lives.
    virtual const ColorF& GetDiffuseTint() const = 0;
    virtual void SetDiffuseTint(const ColorF& colour) = 0;
    virtual float GetOpacity() const = 0;
    virtual void SetOpacity(float opacity) = 0;
    virtual bool GetDiffuseLighting() const = 0;
    virtual void SetDiffuseLighting(bool enabled) = 0;
    virtual const ColorF& GetSpecularColor() const = 0;
    virtual void SetSpecularColor(const ColorF& colour) = 0;
    virtual float GetSpecularLevel() const = 0;
    virtual void SetSpecularLevel(float level) = 0;
    virtual float GetGlossiness() const = 0;
    virtual void SetGlossiness(float glossiness) = 0;
    virtual float GetReflectionLevel() const = 0;
    virtual void SetReflectionLevel(float level) = 0;
    virtual bool GetFresnelReflection() const = 0;
    virtual void SetFresnelReflection(bool enabled) = 0;
    virtual bool GetPhysicalReflection() const = 0;
    virtual void SetPhysicalReflection(bool enabled) = 0;
    virtual float GetReflectionBlur() const = 0;
    virtual void SetReflectionBlur(float blur) = 0;
    virtual int GetReflectionSamples() const = 0;
    virtual void SetReflectionSamples(int samples) = 0;
    virtual const ColorF& GetReflectionTint() const = 0;
    virtual void SetReflectionTint(const ColorF& colour) = 0;
    virtual float GetRefractionIndex() const = 0;
    virtual void SetRefractionIndex(float index) = 0;
    virtual float GetRefractionBlur() const = 0;
    virtual void SetRefractionBlur(float blur) = 0;
    virtual int GetRefractionSamples() const = 0;
    virtual void SetRefractionSamples(int samples) = 0;
    virtual float GetRefractionAttenuation() const = 0;
    virtual void SetRefractionAttenuation(float attenuation) = 0;
    virtual const ColorF& GetRefractionTransmittance() const = 0;
    virtual void SetRefractionTransmittance(const ColorF& colour) = 0;
    virtual bool GetThinObject() const = 0;
    virtual void SetThinObject(bool thin) = 0;
    virtual float GetBumpLevel() const = 0;
    virtual void SetBumpLevel(float level) = 0;
    // The material as a parameter map with the keys of ".mtl" files.
    virtual QVariantMap GetParameters() const = 0;
    // Replaces the values named in the map as one undo step; relative picture names are
    // resolved against baseFolder; throws Exception for a value that does not convert.
    virtual void SetParameters(const QVariantMap& parameters, const QString& baseFolder) = 0;

signals:
    void changed();
    void imageLoad(eMaterialSlot slot, IImage* image);
    void imageUnload(eMaterialSlot slot, IImage* image);
    void startCropUI();
};

// Reads a ".mtl" file or resource into its parameter map. Relative picture names are resolved
// against the file's folder and backslashes become "/". Throws LoadingException for an
// unreadable or malformed file.
VORTA_EXPORT QVariantMap GetDefaultMaterial(const QString& mtlPath);

// Parses ".mtl" bytes; picture names stay as written. Throws
// InvalidParameterException("ReadMaterial", "data", ...) for a bad document.
VORTA_EXPORT void ReadMaterial(const QByteArray& data, QString& name, QVariantMap& parameters);

// Drag data of a material, format "text/cartana-material". Also carries the parameters as a
// temporary ".mtl" file, its file: URL the one URL of the drag.
class VORTA_EXPORT MaterialMimeData : public QMimeData
{
    Q_OBJECT
public:
    MaterialMimeData(const QVariantMap& parameters, const QString& text);
    ~MaterialMimeData() override;

    QVariantMap GetParameters() const;
    // The second constructor value, unchanged.
    QString GetBaseFolder() const;
    // Removes the temporary file.
    void Cleanup();

private:
    QVariantMap m_parameters;
    QString m_baseFolder;
    QString m_tempFile;
};

Q_DECLARE_METATYPE(eMaterialSlot)
