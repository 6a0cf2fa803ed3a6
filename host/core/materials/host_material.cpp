/*
 * Holds a material's values and pictures and turns edits into undoable changes. A setter checks or
 * clamps its argument, alters a copy of the current values and passes it to Change. That drops a
 * copy with no difference, applies it directly when no undo pusher is set, and otherwise pushes a
 * command holding the old and new values. Apply puts values in place and emits the signals. Paths
 * and decoded images travel together in MaterialValues, so LoadPictures must run before Change
 * whenever a path is altered. Construction and Load write the values directly, without signals or
 * undo.
 */
#include "host_material.h"

#include "material_change_command.h"
#include "material_parameters.h"

#include <images/image_manager.h>
#include <vorta/Exceptions.h>
#include <vortaui/PropertiesList.h>

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>

namespace {

const char kClassName[] = "material";

// Pictures of materials made without an image manager (the project loader's default objects)
// are decoded by the host's own manager, which keeps no state.
ImageManager& HostDecoder()
{
    // Built on first use and kept until the program ends, so the pointer a material takes to it
    // stays valid.
    static ImageManager decoder;
    return decoder;
}

// Returns an empty string when the user cancels, which ChoosePicture takes as no change.
QString DefaultPictureChooser(const QString& title, const QString& current)
{
    // Turns the decoder's suffixes into a dialog filter; png and jpg give "Pictures (*.png
    // *.jpg)".
    QStringList patterns;
    for (const QString& suffix : HostDecoder().GetLoadingSuffixes())
        patterns.append(QStringLiteral("*.") + suffix);
    // A path starting with ':' is a Qt resource with no folder on disk, so the dialog then gets no
    // starting folder, just as for an empty slot.
    QString folder =
        current.isEmpty() || current.startsWith(':') ? QString() : QFileInfo(current).absolutePath();
    return QFileDialog::getOpenFileName(nullptr, title, folder,
                                        QStringLiteral("Pictures (%1)").arg(patterns.join(' ')));
}

// Returns false on cancel and leaves chosen untouched.
bool DefaultColourChooser(const QString& title, const ColorF& current, ColorF& chosen)
{
    // QColor accepts components from 0 to 1 here, while a material colour may lie outside that
    // range; a red of 1.5 is shown as 1.
    QColor initial = QColor::fromRgbF(qBound(0.0f, current.r, 1.0f), qBound(0.0f, current.g, 1.0f),
                                      qBound(0.0f, current.b, 1.0f));
    QColor colour = QColorDialog::getColor(initial, nullptr, title);
    // QColorDialog reports a cancelled dialog by an invalid colour.
    if (!colour.isValid())
        return false;
    // The dialog is opened without an alpha channel, so the current alpha is carried over instead
    // of being reset to 1.
    chosen = ColorF{float(colour.redF()), float(colour.greenF()), float(colour.blueF()), current.a};
    return true;
}

// Returns a reference so that SetPictureChooser can replace the function. There is one chooser for
// the whole process, not one for each material.
HostMaterial::PictureChooser& PictureChooserHook()
{
    static HostMaterial::PictureChooser chooser = DefaultPictureChooser;
    return chooser;
}

HostMaterial::ColourChooser& ColourChooserHook()
{
    static HostMaterial::ColourChooser chooser = DefaultColourChooser;
    return chooser;
}

// Compares exactly, without a tolerance, so even the smallest difference counts as an edit.
bool SameColour(const ColorF& a, const ColorF& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Indexed by eMaterialSlot, so the order must follow that enumeration. The titles head the picture
// dialogs and, in lower case, name the undo step.
const char* kSlotTitles[MaterialValues::kSlots] = {"Diffuse Texture", "Reflection Texture", "Reflection Mask",
                                                   "Bump Texture", "Reflection Blur Mask"};

} // namespace

// A null manager is replaced by the host's decoder, so LoadPictures can use images_ without a
// check. A manager passed in is not owned and must outlive the material.
HostMaterial::HostMaterial(IImageManager* images, QObject* parent)
    : IMaterial(parent), images_(images ? images : &HostDecoder())
{
}

HostMaterial::HostMaterial(const QString& name, const QVariantMap& parameters, const QString& baseFolder,
                           IImageManager* images, QObject* parent)
    : HostMaterial(images, parent)
{
    name_ = name;
    MaterialParameters::Read(parameters, baseFolder, values_);
    // Every slot must be forced. values_ is passed to LoadPictures, which would compare its paths
    // with themselves, find them equal and load nothing.
    std::array<bool, MaterialValues::kSlots> all;
    all.fill(true);
    LoadPictures(values_, all);
}

HostMaterial::~HostMaterial() = default;

const char* HostMaterial::staticClassName()
{
    return kClassName;
}

void HostMaterial::SetUndoPusher(UndoPusher pusher)
{
    // An empty pusher is valid and makes Change apply edits directly, with no history.
    pusher_ = std::move(pusher);
}

void HostMaterial::SetPictureChooser(PictureChooser chooser)
{
    // An empty function brings back the standard dialog. The default is wrapped in PictureChooser
    // so that both branches of the conditional have the same type.
    PictureChooserHook() = chooser ? std::move(chooser) : PictureChooser(DefaultPictureChooser);
}

void HostMaterial::SetColourChooser(ColourChooser chooser)
{
    ColourChooserHook() = chooser ? std::move(chooser) : ColourChooser(DefaultColourChooser);
}

IImage* HostMaterial::GetImage(eMaterialSlot slot) const
{
    // An enum can hold a number outside its named values, so the slot is checked before it indexes
    // the array.
    if (int(slot) < 0 || int(slot) >= MaterialValues::kSlots)
        return nullptr;
    // The caller receives its own reference and must release it. The image therefore survives even
    // if the slot is given another picture meanwhile.
    IImage* image = values_.images[slot].get();
    if (image)
        image->AddRef();
    return image;
}

// Fills the images of values for each slot that is flagged in reload or whose path differs from
// the current one. It writes only to the argument, so the material itself stays unchanged until
// Apply.
void HostMaterial::LoadPictures(MaterialValues& values,
                                const std::array<bool, MaterialValues::kSlots>& reload) const
{
    for (int slot = 0; slot < MaterialValues::kSlots; ++slot) {
        // A skipped slot keeps the image that came with the copy, so editing one path does not
        // decode the other pictures again.
        if (!reload[slot] && values.pictures[slot] == values_.pictures[slot])
            continue;
        const QString& path = values.pictures[slot];
        // A picture that cannot be read leaves the slot empty but keeps its name, so that the
        // material still names it when saved and finds it once the file is back.
        values.images[slot] = path.isEmpty() ? ImageRef() : ImageRef::Adopt(images_->LoadImage(path));
    }
}

void HostMaterial::Apply(const MaterialValues& values)
{
    // The copy keeps the replaced images referenced until the function returns, so the pointers
    // sent with imageUnload are still valid while listeners handle them.
    MaterialValues old = values_;
    values_ = values;
    for (int slot = 0; slot < MaterialValues::kSlots; ++slot) {
        // Compares image objects, not paths: a file decoded again under the same name still
        // reaches the listeners.
        if (old.images[slot].get() == values_.images[slot].get())
            continue;
        // Either pointer is null when the slot was empty or becomes empty. values_ already holds
        // the new state here, so a listener that calls GetImage during the unload gets the new
        // picture.
        emit imageUnload(eMaterialSlot(slot), old.images[slot].get());
        emit imageLoad(eMaterialSlot(slot), values_.images[slot].get());
    }
    // Emitted once, after the picture signals, and also when no picture differs.
    emit changed();
}

void HostMaterial::Change(const MaterialValues& next, const QString& what)
{
    // Without this, setting a value to what it already is would leave an undo step that does
    // nothing.
    if (next == values_)
        return;
    if (!pusher_) {
        Apply(next);
        return;
    }
    // values_ is not touched on this path; applying next is left to the command. For an opacity
    // edit of a material named Oak the text reads "Change opacity of material 'Oak'".
    pusher_(new MaterialChangeCommand(this, values_, next,
                                      QStringLiteral("Change %1 of material '%2'").arg(what, name_)));
}

void HostMaterial::SetPicture(eMaterialSlot slot, const QString& path)
{
    MaterialValues next = values_;
    next.pictures[slot] = ResolvePicturePath(path, QString());
    std::array<bool, MaterialValues::kSlots> reload{};
    // Forces this slot, so that choosing the same path again reads the file anew; the path
    // comparison alone would skip it.
    reload[slot] = true;
    LoadPictures(next, reload);
    Change(next, QString::fromLatin1(kSlotTitles[slot]).toLower());
}

// Does no checking of its own: callers pass a value that is already clamped or validated. The
// pointer to member lets one body serve floats, integers, flags, colours and the crop.
template <typename T> void HostMaterial::SetField(T MaterialValues::*member, T value, const QString& what)
{
    MaterialValues next = values_;
    next.*member = value;
    Change(next, what);
}

void HostMaterial::SetColour(ColorF MaterialValues::*member, const ColorF& colour, const QString& what)
{
    // Alpha is checked too. A NaN is unequal even to itself, so once stored it would make each
    // later comparison report a change. Finite components outside 0 to 1 are accepted.
    for (float c : {colour.r, colour.g, colour.b, colour.a}) {
        if (!std::isfinite(c))
            throw InvalidParameterException(
                QStringLiteral("IMaterial"), what,
                QStringLiteral("The material's %1 must be a finite colour").arg(what));
    }
    // Returns before the whole set of values is copied for nothing.
    if (SameColour(values_.*member, colour))
        return;
    SetField(member, colour, what);
}

void HostMaterial::SetCrop(const QRectF& crop)
{
    // Tested before the clamping, because comparisons with NaN are false and would not bring it
    // into range.
    if (!std::isfinite(crop.x()) || !std::isfinite(crop.y()) || !std::isfinite(crop.width()) ||
        !std::isfinite(crop.height()))
        throw InvalidParameterException(QStringLiteral("SetCrop"), QStringLiteral("crop"),
                                        QStringLiteral("The crop rectangle must be finite"));
    SetField(&MaterialValues::crop, ClampCropToUnitSquare(crop), QStringLiteral("crop"));
}

void HostMaterial::SetTextureTransformation(int transformation)
{
    // Thrown rather than clamped, since these are separate choices with no nearest valid one. The
    // range matches the six names in GetTextureTransformationValues, so 2 means "Rotate 180°".
    if (transformation < 0 || transformation > 5)
        throw InvalidParameterException(
            QStringLiteral("SetTextureTransformation"), QStringLiteral("transformation"),
            QStringLiteral("Invalid texture transformation %1").arg(transformation));
    SetField(&MaterialValues::textureTransformation, transformation,
             QStringLiteral("texture transformation"));
}

void HostMaterial::SetWrapUV(bool wrap)
{
    SetField(&MaterialValues::wrapUV, wrap, QStringLiteral("wrap"));
}

void HostMaterial::SetRepeatU(float repeat)
{
    // The limits are looked up by parameter key, so the string must be one that MaterialParameters
    // knows. The undo text is the same for U and V.
    SetField(&MaterialValues::repeatU, MaterialParameters::Clamp("repeat-u", repeat),
             QStringLiteral("repeat"));
}

void HostMaterial::SetRepeatV(float repeat)
{
    SetField(&MaterialValues::repeatV, MaterialParameters::Clamp("repeat-v", repeat),
             QStringLiteral("repeat"));
}

void HostMaterial::SetOffsetU(float offset)
{
    SetField(&MaterialValues::offsetU, MaterialParameters::Clamp("offset-u", offset),
             QStringLiteral("offset"));
}

void HostMaterial::SetOffsetV(float offset)
{
    SetField(&MaterialValues::offsetV, MaterialParameters::Clamp("offset-v", offset),
             QStringLiteral("offset"));
}

void HostMaterial::SetDiffuseTint(const ColorF& colour)
{
    SetColour(&MaterialValues::diffuseTint, colour, QStringLiteral("diffuse tint"));
}

void HostMaterial::SetOpacity(float opacity)
{
    // Clamp runs before the comparison in Change, so a value beyond the limit adds no undo step
    // when the opacity already stands at that limit.
    SetField(&MaterialValues::opacity, MaterialParameters::Clamp("opacity", opacity),
             QStringLiteral("opacity"));
}

void HostMaterial::SetDiffuseLighting(bool enabled)
{
    SetField(&MaterialValues::diffuseLighting, enabled, QStringLiteral("diffuse lighting"));
}

void HostMaterial::SetSpecularColor(const ColorF& colour)
{
    SetColour(&MaterialValues::specularColor, colour, QStringLiteral("specular colour"));
}

void HostMaterial::SetSpecularLevel(float level)
{
    SetField(&MaterialValues::specularLevel, MaterialParameters::Clamp("specular-level", level),
             QStringLiteral("specular level"));
}

void HostMaterial::SetGlossiness(float glossiness)
{
    SetField(&MaterialValues::glossiness, MaterialParameters::Clamp("glossiness", glossiness),
             QStringLiteral("glossiness"));
}

void HostMaterial::SetReflectionLevel(float level)
{
    SetField(&MaterialValues::reflectionLevel, MaterialParameters::Clamp("reflection-level", level),
             QStringLiteral("reflection level"));
}

void HostMaterial::SetFresnelReflection(bool enabled)
{
    SetField(&MaterialValues::fresnelReflection, enabled, QStringLiteral("Fresnel reflection"));
}

void HostMaterial::SetPhysicalReflection(bool enabled)
{
    SetField(&MaterialValues::physicalReflection, enabled, QStringLiteral("physical reflection"));
}

void HostMaterial::SetReflectionBlur(float blur)
{
    SetField(&MaterialValues::reflectionBlur, MaterialParameters::Clamp("reflection-blur", blur),
             QStringLiteral("reflection blur"));
}

void HostMaterial::SetReflectionSamples(int samples)
{
    // Sample counts are whole numbers and use the integer form of the clamp.
    SetField(&MaterialValues::reflectionSamples, MaterialParameters::ClampInt("reflection-samples", samples),
             QStringLiteral("reflection samples"));
}

void HostMaterial::SetReflectionTint(const ColorF& colour)
{
    SetColour(&MaterialValues::reflectionTint, colour, QStringLiteral("reflection tint"));
}

void HostMaterial::SetRefractionIndex(float index)
{
    SetField(&MaterialValues::refractionIndex, MaterialParameters::Clamp("refraction-index", index),
             QStringLiteral("refraction index"));
}

void HostMaterial::SetRefractionBlur(float blur)
{
    SetField(&MaterialValues::refractionBlur, MaterialParameters::Clamp("refraction-blur", blur),
             QStringLiteral("refraction blur"));
}

void HostMaterial::SetRefractionSamples(int samples)
{
    SetField(&MaterialValues::refractionSamples, MaterialParameters::ClampInt("refraction-samples", samples),
             QStringLiteral("refraction samples"));
}

void HostMaterial::SetRefractionAttenuation(float attenuation)
{
    SetField(&MaterialValues::refractionAttenuation,
             MaterialParameters::Clamp("refraction-attenuation", attenuation),
             QStringLiteral("refraction attenuation"));
}

void HostMaterial::SetRefractionTransmittance(const ColorF& colour)
{
    SetColour(&MaterialValues::refractionTransmittance, colour, QStringLiteral("refraction transmittance"));
}

void HostMaterial::SetThinObject(bool thin)
{
    SetField(&MaterialValues::thinObject, thin, QStringLiteral("thin object"));
}

void HostMaterial::SetBumpLevel(float level)
{
    SetField(&MaterialValues::bumpLevel, MaterialParameters::Clamp("bump-level", level),
             QStringLiteral("bump level"));
}

QVariantMap HostMaterial::GetParameters() const
{
    // Calls Write without a context, whereas Save passes the saver's.
    return MaterialParameters::Write(values_);
}

// Applies a whole map as a single undo step. An exception from Read passes to the caller before
// anything has changed, because only the copy has been written.
void HostMaterial::SetParameters(const QVariantMap& parameters, const QString& baseFolder)
{
    MaterialValues next = values_;
    MaterialParameters::Read(parameters, baseFolder, next);
    // No slot is forced, so only pictures whose path changed are decoded.
    LoadPictures(next, std::array<bool, MaterialValues::kSlots>{});
    Change(next, QStringLiteral("parameters"));
}

void HostMaterial::Save(ISaver* saver)
{
    saver->SaveValue(QStringLiteral("name"), name_);
    // Only the parameters are handed over, not the decoded images; Load decodes the pictures again
    // from their paths.
    saver->SaveVariantMap(QStringLiteral("parameters"), MaterialParameters::Write(values_, saver->Context()));
}

void HostMaterial::Load(ILoader* loader)
{
    // Read first because the error message below names the material.
    name_ = loader->Value(QStringLiteral("name"), QString()).toString();
    // Starts from default values rather than the current ones, so nothing from before the load
    // carries over.
    MaterialValues values;
    try {
        MaterialParameters::Read(loader->VariantMap(QStringLiteral("parameters")), loader->Context(), values);
    } catch (const InvalidParameterException& e) {
        // Rethrown as a LoadingException, the type for a failed load, with the material's name
        // added so that the bad entry can be found.
        throw LoadingException(QStringLiteral("Material '%1': %2").arg(name_, e.GetMessage()));
    }
    std::array<bool, MaterialValues::kSlots> all;
    // The fresh values hold no images yet. Without the force, a slot whose path equals the current
    // one would be skipped and end up empty.
    all.fill(true);
    LoadPictures(values, all);
    // Assigned last, so a parameter error leaves the previous values in place. No signal is
    // emitted and no undo step is made.
    values_ = values;
}

QStringList HostMaterial::GetTextureTransformationValues() const
{
    // The position in this list is the stored number, 0 for "None" up to 5 for "Mirror V";
    // reordering the names would change the meaning of saved materials.
    return {QStringLiteral("None"),        QStringLiteral("Rotate 90°"), QStringLiteral("Rotate 180°"),
            QStringLiteral("Rotate 270°"), QStringLiteral("Mirror U"),   QStringLiteral("Mirror V")};
}

QString HostMaterial::PictureLabel(eMaterialSlot slot) const
{
    const QString& path = values_.pictures[slot];
    if (path.isEmpty())
        return QStringLiteral("None");
    QString label = QFileInfo(path).fileName();
    // A path without an image means that the picture could not be read. A readable oak.png is
    // shown as "oak.png", otherwise as "oak.png (not found)".
    return values_.images[slot] ? label : label + QStringLiteral(" (not found)");
}

// Describes the editing panel, with controls tied to this class by the name of a property or slot.
// The names are plain strings, so the compiler does not notice when a member is renamed and its
// string is not.
QList<QVariantMap> HostMaterial::GetProperties()
{
    PropertiesListBuilder list(name_);

    list.AddPanel(QStringLiteral("Diffuse"));
    list.AddButton(QStringLiteral("Tint…"), QStringLiteral("chooseDiffuseTint"));
    list.AddPercentSlider(QStringLiteral("Opacity"), QStringLiteral("opacity"), true);
    list.AddCheckBox(QStringLiteral("Diffuse Lighting"), QStringLiteral("diffuseLighting"));
    // The caption is empty because the text comes from the named property, which allows it to
    // follow the current picture.
    list.AddLabel(QString(), 0, ORDER_DEFAULT, SIDE_DEFAULT, QStringLiteral("diffuseTextureLabel"));
    list.AddButton(QStringLiteral("Choose Texture…"), QStringLiteral("chooseDiffuseTexture"));
    list.AddButton(QStringLiteral("Remove Texture"), QStringLiteral("removeDiffuseTexture"));

    list.AddPanel(QStringLiteral("Texture Placement"));
    list.AddButton(QStringLiteral("Crop…"), QStringLiteral("startCrop"));
    list.AddComboBox(QStringLiteral("Transformation"), QStringLiteral("textureTransformation"), false, false);
    list.AddCheckBox(QStringLiteral("Wrap UV"), QStringLiteral("wrapUV"));
    // This range bounds only the slider. SetRepeatU clamps by itself, so the two limits should be
    // kept in step.
    list.AddSlider(QStringLiteral("Repeat U"), QStringLiteral("repeatU"), 0.001f, 1000.0f, 0, 2);
    list.AddSlider(QStringLiteral("Repeat V"), QStringLiteral("repeatV"), 0.001f, 1000.0f, 0, 2);
    list.AddSlider(QStringLiteral("Offset U"), QStringLiteral("offsetU"), -1000.0f, 1000.0f, 0, 2);
    list.AddSlider(QStringLiteral("Offset V"), QStringLiteral("offsetV"), -1000.0f, 1000.0f, 0, 2);

    list.AddPanel(QStringLiteral("Highlight"));
    list.AddButton(QStringLiteral("Specular Colour…"), QStringLiteral("chooseSpecularColor"));
    list.AddPercentSlider(QStringLiteral("Specular Level"), QStringLiteral("specularLevel"), true);
    list.AddSlider(QStringLiteral("Glossiness"), QStringLiteral("glossiness"), 0.0f, 100.0f, 0, 2);

    list.AddPanel(QStringLiteral("Reflection"));
    list.AddPercentSlider(QStringLiteral("Level"), QStringLiteral("reflectionLevel"), true);
    list.AddCheckBox(QStringLiteral("Fresnel"), QStringLiteral("fresnelReflection"));
    list.AddCheckBox(QStringLiteral("Physical"), QStringLiteral("physicalReflection"));
    list.AddPercentSlider(QStringLiteral("Blur"), QStringLiteral("reflectionBlur"), true);
    list.AddSlider(QStringLiteral("Samples"), QStringLiteral("reflectionSamples"), 1.0f, 8.0f, 0, 0);
    list.AddButton(QStringLiteral("Tint…"), QStringLiteral("chooseReflectionTint"));
    list.AddLabel(QString(), 0, ORDER_DEFAULT, SIDE_DEFAULT, QStringLiteral("reflectionTextureLabel"));
    list.AddButton(QStringLiteral("Choose Reflection Texture…"), QStringLiteral("chooseReflectionTexture"));
    list.AddButton(QStringLiteral("Remove Reflection Texture"), QStringLiteral("removeReflectionTexture"));
    list.AddLabel(QString(), 0, ORDER_DEFAULT, SIDE_DEFAULT, QStringLiteral("reflectionMaskLabel"));
    list.AddButton(QStringLiteral("Choose Reflection Mask…"), QStringLiteral("chooseReflectionMask"));
    list.AddButton(QStringLiteral("Remove Reflection Mask"), QStringLiteral("removeReflectionMask"));
    list.AddLabel(QString(), 0, ORDER_DEFAULT, SIDE_DEFAULT, QStringLiteral("reflectionBlurMaskLabel"));
    list.AddButton(QStringLiteral("Choose Blur Mask…"), QStringLiteral("chooseReflectionBlurMask"));
    list.AddButton(QStringLiteral("Remove Blur Mask"), QStringLiteral("removeReflectionBlurMask"));

    list.AddPanel(QStringLiteral("Refraction"));
    list.AddSlider(QStringLiteral("Index"), QStringLiteral("refractionIndex"), 1.0f, 4.0f, 0, 2);
    list.AddPercentSlider(QStringLiteral("Blur"), QStringLiteral("refractionBlur"), true);
    list.AddSlider(QStringLiteral("Samples"), QStringLiteral("refractionSamples"), 1.0f, 8.0f, 0, 0);
    list.AddSlider(QStringLiteral("Attenuation"), QStringLiteral("refractionAttenuation"), 0.0f, 10000.0f, 0,
                   0);
    list.AddButton(QStringLiteral("Transmittance…"), QStringLiteral("chooseRefractionTransmittance"));
    list.AddCheckBox(QStringLiteral("Thin Object"), QStringLiteral("thinObject"));

    list.AddPanel(QStringLiteral("Bump"));
    list.AddPercentSlider(QStringLiteral("Level"), QStringLiteral("bumpLevel"), true);
    list.AddLabel(QString(), 0, ORDER_DEFAULT, SIDE_DEFAULT, QStringLiteral("bumpTextureLabel"));
    list.AddButton(QStringLiteral("Choose Bump Texture…"), QStringLiteral("chooseBumpTexture"));
    list.AddButton(QStringLiteral("Remove Bump Texture"), QStringLiteral("removeBumpTexture"));
    return list.GetProperties();
}

void HostMaterial::startCrop()
{
    // Only asks the interface to begin cropping; the material changes when SetCrop is called.
    emit startCropUI();
}

void HostMaterial::ChoosePicture(eMaterialSlot slot)
{
    QString path = PictureChooserHook()(QString::fromLatin1(kSlotTitles[slot]), values_.pictures[slot]);
    // An empty path means cancelled, not cleared; taking a picture away has its own buttons.
    if (!path.isEmpty())
        SetPicture(slot, path);
}

void HostMaterial::ChooseColour(ColorF MaterialValues::*member, const QString& title)
{
    // Starts as the current colour, so a chooser that accepts without writing a result changes
    // nothing.
    ColorF chosen = values_.*member;
    // The title also names the undo step in lower case: "Diffuse Tint" becomes "diffuse tint", the
    // wording SetDiffuseTint uses.
    if (ColourChooserHook()(title, values_.*member, chosen))
        SetColour(member, chosen, title.toLower());
}

// Takes no arguments because the panel button refers to it by name; the same holds for the three
// choosers that follow.
void HostMaterial::chooseDiffuseTint()
{
    ChooseColour(&MaterialValues::diffuseTint, QStringLiteral("Diffuse Tint"));
}

void HostMaterial::chooseSpecularColor()
{
    ChooseColour(&MaterialValues::specularColor, QStringLiteral("Specular Colour"));
}

void HostMaterial::chooseReflectionTint()
{
    ChooseColour(&MaterialValues::reflectionTint, QStringLiteral("Reflection Tint"));
}

void HostMaterial::chooseRefractionTransmittance()
{
    ChooseColour(&MaterialValues::refractionTransmittance, QStringLiteral("Refraction Transmittance"));
}
