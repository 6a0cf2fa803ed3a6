#pragma once

#include "material_values.h"

#include <vorta/Materials.h>
#include <vorta/Serialization.h>

#include <QStringList>
#include <functional>

class IImageManager;
class QUndoCommand;

// The host's material: the values behind IMaterial's getters, filled from a parameter map
// (the keys of ".mtl" files), with its pictures decoded through the image manager.
//
// Every setter is one undo step handed to the undo pusher its owner gives (the pusher must run
// the command's redo before it returns, as QUndoStack::push does); without a pusher the change
// is made directly. Each applied change emits changed(); when a slot's picture is replaced,
// imageUnload(slot, old) and imageLoad(slot, new) come first, in that order, for each slot.
// Setting a value equal to the current one changes nothing and emits nothing, except the
// picture setters, which read the file again.
//
// Getters are plain reads of stored values, so renderer threads may call them while the GUI
// thread leaves the material alone. Saved with the class id "material".
class HostMaterial : public IMaterial, public ISerializable, public IUserInterfaceProperties
{
    Q_OBJECT
    Q_INTERFACES(ISerializable IUserInterfaceProperties)

    Q_PROPERTY(QString name READ GetName)
    Q_PROPERTY(float opacity READ GetOpacity WRITE SetOpacity)
    Q_PROPERTY(bool diffuseLighting READ GetDiffuseLighting WRITE SetDiffuseLighting)
    Q_PROPERTY(float specularLevel READ GetSpecularLevel WRITE SetSpecularLevel)
    Q_PROPERTY(float glossiness READ GetGlossiness WRITE SetGlossiness)
    Q_PROPERTY(float reflectionLevel READ GetReflectionLevel WRITE SetReflectionLevel)
    Q_PROPERTY(bool fresnelReflection READ GetFresnelReflection WRITE SetFresnelReflection)
    Q_PROPERTY(bool physicalReflection READ GetPhysicalReflection WRITE SetPhysicalReflection)
    Q_PROPERTY(float reflectionBlur READ GetReflectionBlur WRITE SetReflectionBlur)
    Q_PROPERTY(int reflectionSamples READ GetReflectionSamples WRITE SetReflectionSamples)
    Q_PROPERTY(float refractionIndex READ GetRefractionIndex WRITE SetRefractionIndex)
    Q_PROPERTY(float refractionBlur READ GetRefractionBlur WRITE SetRefractionBlur)
    Q_PROPERTY(int refractionSamples READ GetRefractionSamples WRITE SetRefractionSamples)
    Q_PROPERTY(float refractionAttenuation READ GetRefractionAttenuation WRITE SetRefractionAttenuation)
    Q_PROPERTY(bool thinObject READ GetThinObject WRITE SetThinObject)
    Q_PROPERTY(float bumpLevel READ GetBumpLevel WRITE SetBumpLevel)
    Q_PROPERTY(bool wrapUV READ GetWrapUV WRITE SetWrapUV)
    Q_PROPERTY(float repeatU READ GetRepeatU WRITE SetRepeatU)
    Q_PROPERTY(float repeatV READ GetRepeatV WRITE SetRepeatV)
    Q_PROPERTY(float offsetU READ GetOffsetU WRITE SetOffsetU)
    Q_PROPERTY(float offsetV READ GetOffsetV WRITE SetOffsetV)
    Q_PROPERTY(int textureTransformation READ GetTextureTransformation WRITE SetTextureTransformation)
    Q_PROPERTY(QStringList textureTransformationValues READ GetTextureTransformationValues)
    Q_PROPERTY(QString diffuseTexture READ GetDiffuseTexture WRITE SetDiffuseTexture)
    Q_PROPERTY(QString reflectionTexture READ GetReflectionTexture WRITE SetReflectionTexture)
    Q_PROPERTY(QString reflectionMask READ GetReflectionMask WRITE SetReflectionMask)
    Q_PROPERTY(QString bumpTexture READ GetBumpTexture WRITE SetBumpTexture)
    Q_PROPERTY(QString reflectionBlurMask READ GetReflectionBlurMask WRITE SetReflectionBlurMask)
    // File names shown by the properties list ("None" for an empty slot).
    Q_PROPERTY(QString diffuseTextureLabel READ GetDiffuseTextureLabel)
    Q_PROPERTY(QString reflectionTextureLabel READ GetReflectionTextureLabel)
    Q_PROPERTY(QString reflectionMaskLabel READ GetReflectionMaskLabel)
    Q_PROPERTY(QString bumpTextureLabel READ GetBumpTextureLabel)
    Q_PROPERTY(QString reflectionBlurMaskLabel READ GetReflectionBlurMaskLabel)

public:
    using UndoPusher = std::function<void(QUndoCommand*)>;
    // Asks the user for a picture file; returns "" when cancelled.
    using PictureChooser = std::function<QString(const QString& title, const QString& current)>;
    // Asks the user for a colour; returns false when cancelled.
    using ColourChooser = std::function<bool(const QString& title, const ColorF& current, ColorF& chosen)>;

    // A material with the default values (the object the project loader creates by class id).
    // Pictures are decoded by `images`, or by the host's own decoder when it is null.
    explicit HostMaterial(IImageManager* images = nullptr, QObject* parent = nullptr);
    // A named material from a parameter map (as AddMesh and ".mtl" files give it), relative
    // picture names resolved against `baseFolder`; missing keys take the default values.
    // Throws InvalidParameterException for a value that does not convert.
    HostMaterial(const QString& name, const QVariantMap& parameters, const QString& baseFolder,
                 IImageManager* images = nullptr, QObject* parent = nullptr);
    ~HostMaterial() override;

    static const char* staticClassName();

    void SetUndoPusher(UndoPusher pusher);

    // Process-wide dialogs behind the properties list's buttons; QFileDialog and QColorDialog
    // unless the host or a test installs others. An empty function restores the default.
    static void SetPictureChooser(PictureChooser chooser);
    static void SetColourChooser(ColourChooser chooser);

    // All values at once (for the host's own use, tests and the undo steps).
    const MaterialValues& Values() const { return values_; }

    // IMaterial
    QString GetName() const override { return name_; }
    IImage* GetImage(eMaterialSlot slot) const override;
    QString GetDiffuseTexture() const override { return values_.pictures[MATERIAL_SLOT_DIFFUSE]; }
    void SetDiffuseTexture(const QString& path) override { SetPicture(MATERIAL_SLOT_DIFFUSE, path); }
    QString GetReflectionTexture() const override { return values_.pictures[MATERIAL_SLOT_REFLECTION]; }
    void SetReflectionTexture(const QString& path) override { SetPicture(MATERIAL_SLOT_REFLECTION, path); }
    QString GetReflectionMask() const override { return values_.pictures[MATERIAL_SLOT_REFLECTION_MASK]; }
    void SetReflectionMask(const QString& path) override { SetPicture(MATERIAL_SLOT_REFLECTION_MASK, path); }
    QString GetBumpTexture() const override { return values_.pictures[MATERIAL_SLOT_BUMP]; }
    void SetBumpTexture(const QString& path) override { SetPicture(MATERIAL_SLOT_BUMP, path); }
    QString GetReflectionBlurMask() const override
    {
        return values_.pictures[MATERIAL_SLOT_REFLECTION_BLUR_MASK];
    }
    void SetReflectionBlurMask(const QString& path) override
    {
        SetPicture(MATERIAL_SLOT_REFLECTION_BLUR_MASK, path);
    }
    QRectF GetCrop() const override { return values_.crop; }
    void SetCrop(const QRectF& crop) override;
    int GetTextureTransformation() const override { return values_.textureTransformation; }
    void SetTextureTransformation(int transformation) override;
    bool GetWrapUV() const override { return values_.wrapUV; }
    void SetWrapUV(bool wrap) override;
    float GetRepeatU() const override { return values_.repeatU; }
    void SetRepeatU(float repeat) override;
    float GetRepeatV() const override { return values_.repeatV; }
    void SetRepeatV(float repeat) override;
    float GetOffsetU() const override { return values_.offsetU; }
    void SetOffsetU(float offset) override;
    float GetOffsetV() const override { return values_.offsetV; }
    void SetOffsetV(float offset) override;
    const ColorF& GetDiffuseTint() const override { return values_.diffuseTint; }
    void SetDiffuseTint(const ColorF& colour) override;
    float GetOpacity() const override { return values_.opacity; }
    void SetOpacity(float opacity) override;
    bool GetDiffuseLighting() const override { return values_.diffuseLighting; }
    void SetDiffuseLighting(bool enabled) override;
    const ColorF& GetSpecularColor() const override { return values_.specularColor; }
    void SetSpecularColor(const ColorF& colour) override;
    float GetSpecularLevel() const override { return values_.specularLevel; }
    void SetSpecularLevel(float level) override;
    float GetGlossiness() const override { return values_.glossiness; }
    void SetGlossiness(float glossiness) override;
    float GetReflectionLevel() const override { return values_.reflectionLevel; }
    void SetReflectionLevel(float level) override;
    bool GetFresnelReflection() const override { return values_.fresnelReflection; }
    void SetFresnelReflection(bool enabled) override;
    bool GetPhysicalReflection() const override { return values_.physicalReflection; }
    void SetPhysicalReflection(bool enabled) override;
    float GetReflectionBlur() const override { return values_.reflectionBlur; }
    void SetReflectionBlur(float blur) override;
    int GetReflectionSamples() const override { return values_.reflectionSamples; }
    void SetReflectionSamples(int samples) override;
    const ColorF& GetReflectionTint() const override { return values_.reflectionTint; }
    void SetReflectionTint(const ColorF& colour) override;
    float GetRefractionIndex() const override { return values_.refractionIndex; }
    void SetRefractionIndex(float index) override;
    float GetRefractionBlur() const override { return values_.refractionBlur; }
    void SetRefractionBlur(float blur) override;
    int GetRefractionSamples() const override { return values_.refractionSamples; }
    void SetRefractionSamples(int samples) override;
    float GetRefractionAttenuation() const override { return values_.refractionAttenuation; }
    void SetRefractionAttenuation(float attenuation) override;
    const ColorF& GetRefractionTransmittance() const override { return values_.refractionTransmittance; }
    void SetRefractionTransmittance(const ColorF& colour) override;
    bool GetThinObject() const override { return values_.thinObject; }
    void SetThinObject(bool thin) override;
    float GetBumpLevel() const override { return values_.bumpLevel; }
    void SetBumpLevel(float level) override;
    QVariantMap GetParameters() const override;
    void SetParameters(const QVariantMap& parameters, const QString& baseFolder) override;

    // ISerializable
    const char* ClassName() const override { return staticClassName(); }
    void Save(ISaver* saver) override;
    void Load(ILoader* loader) override;

    // IUserInterfaceProperties
    QList<QVariantMap> GetProperties() override;

    QStringList GetTextureTransformationValues() const;
    QString GetDiffuseTextureLabel() const { return PictureLabel(MATERIAL_SLOT_DIFFUSE); }
    QString GetReflectionTextureLabel() const { return PictureLabel(MATERIAL_SLOT_REFLECTION); }
    QString GetReflectionMaskLabel() const { return PictureLabel(MATERIAL_SLOT_REFLECTION_MASK); }
    QString GetBumpTextureLabel() const { return PictureLabel(MATERIAL_SLOT_BUMP); }
    QString GetReflectionBlurMaskLabel() const { return PictureLabel(MATERIAL_SLOT_REFLECTION_BLUR_MASK); }

    // Makes `values` the material's values and emits the signals of the change. Used by the undo
    // steps; bypasses the undo stack.
    void Apply(const MaterialValues& values);

public slots:
    // Buttons of the properties list.
    void startCrop();
    void chooseDiffuseTexture() { ChoosePicture(MATERIAL_SLOT_DIFFUSE); }
    void chooseReflectionTexture() { ChoosePicture(MATERIAL_SLOT_REFLECTION); }
    void chooseReflectionMask() { ChoosePicture(MATERIAL_SLOT_REFLECTION_MASK); }
    void chooseBumpTexture() { ChoosePicture(MATERIAL_SLOT_BUMP); }
    void chooseReflectionBlurMask() { ChoosePicture(MATERIAL_SLOT_REFLECTION_BLUR_MASK); }
    void removeDiffuseTexture() { SetDiffuseTexture(QString()); }
    void removeReflectionTexture() { SetReflectionTexture(QString()); }
    void removeReflectionMask() { SetReflectionMask(QString()); }
    void removeBumpTexture() { SetBumpTexture(QString()); }
    void removeReflectionBlurMask() { SetReflectionBlurMask(QString()); }
    void chooseDiffuseTint();
    void chooseSpecularColor();
    void chooseReflectionTint();
    void chooseRefractionTransmittance();

private:
    // Loads the pictures of the slots whose path differs from the current values (every slot
    // named in `reload` is loaded again).
    void LoadPictures(MaterialValues& values, const std::array<bool, MaterialValues::kSlots>& reload) const;
    void Change(const MaterialValues& next, const QString& what);
    void SetPicture(eMaterialSlot slot, const QString& path);
    template <typename T> void SetField(T MaterialValues::*member, T value, const QString& what);
    void SetColour(ColorF MaterialValues::*member, const ColorF& colour, const QString& what);
    QString PictureLabel(eMaterialSlot slot) const;
    void ChoosePicture(eMaterialSlot slot);
    void ChooseColour(ColorF MaterialValues::*member, const QString& title);

    QString name_;
    IImageManager* images_;
    UndoPusher pusher_;
    MaterialValues values_;
};
