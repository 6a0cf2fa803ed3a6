/*
 * Holds the parameters of a single picture card and turns them into a mesh on request. Interactive
 * changes pass through the setters, which clamp the value and hand it with the host to an undo
 * command, while Load and Clone write the fields directly. BuildMesh reads the current fields,
 * lets MeshCreator_Image produce named parts and emits them with the material map made in the
 * constructor. Fitting takes width and height from the host's pictures, so the host must be set
 * before a setter or a fit is used.
 */
#include "image_generator.h"

#include "image_card_mesh.h"
#include "js_image_generator.h"

#include <generatorframe/generator_values.h>
#include <generatorframe/parameter_command.h>

#include <vorta/Materials.h>
#include <vorta/Mesh.h>
#include <vortaui/PropertiesList.h>

// The keys must equal the names of the mesh parts, because EmitPartList looks up each part's
// material by its name. The key also completes the resource path, so "Back" loads
// ":/images/ImageBack.mtl".
QVariantMap ImageMaterials()
{
    QVariantMap materials;
    for (const char* part : {"Image", "Back", "Side", "Border"})
        materials.insert(part, GetDefaultMaterial(QStringLiteral(":/images/Image%1.mtl").arg(part)));
    return materials;
}

bool PictureCardSize(IGeneratorHost* host, float& width, float& height)
{
    const QMap<QString, QSizeF> sizes = PictureSizes(host);
    // A present "Image" entry is taken even when it holds no usable size.
    const char* name = sizes.contains("Image") ? "Image" : (sizes.contains("Back") ? "Back" : nullptr);
    // On either false return width and height keep the caller's values, so they may be read only
    // after true.
    if (!name)
        return false;
    const QSizeF size = sizes.value(name);
    if (!IsUsable(size))
        return false;
    width = float(size.width());
    height = float(size.height());
    return true;
}

float PositiveLength(float value)
{
    return value > 0.0f ? value : 0.0001f;
}

float ClampTo(float min, float max, float value)
{
    // The negated comparison is what catches NaN: every comparison with NaN is false, so !(NaN >
    // min) holds and min is returned. Written as value < min, NaN would pass through both tests.
    // With -100 and 100, a value of 130 gives 100.
    if (!(value > min))
        return min;
    return value > max ? max : value;
}

ImageGenerator::ImageGenerator() : materials(ImageMaterials()) {}

ImageGenerator::~ImageGenerator() = default;

void ImageGenerator::SetHost(IGeneratorHost* newHost)
{
    // The host is only kept, never deleted here; the setters and the fit pass it on to their
    // commands.
    host = newHost;
}

bool ImageGenerator::FitToImages()
{
    return DoFitToImages(false);
}

QStringList ImageGenerator::MaterialNames() const
{
    return SplitNames("Image,Back,Border,Side");
}

QStringList ImageGenerator::MaterialOrder() const
{
    return {};
}

void ImageGenerator::BuildMesh(IMeshNodeBuilder* builder)
{
    // Bend is stored in per cent and the mesh creator takes a fraction, so 25 arrives as 0.25 of a
    // turn. The arguments are six numbers in a row, with thickness before corner and border, so a
    // swapped pair would still compile.
    MeshCreator_Image card(BuildLength(width), BuildLength(height), BuildValue(thickness), BuildValue(corner),
                           BuildValue(border), BuildValue(bend) / 100.0f);
    ImageMeshPartList list;
    card.Build(list);
    builder->Begin();
    EmitPartList(list, builder, materials);
    builder->End();
}

IGenerator* ImageGenerator::Clone() const
{
    // The copy starts without a host, and its constructor loads the default materials again. A new
    // parameter has to be added here as well as in Save, Load and GetProperties.
    ImageGenerator* copy = new ImageGenerator;
    copy->width = width;
    copy->height = height;
    copy->corner = corner;
    copy->border = border;
    copy->bend = bend;
    copy->thickness = thickness;
    return copy;
}

void ImageGenerator::Save(ISaver* saver)
{
    SaveFloat(saver, "width", width);
    SaveFloat(saver, "height", height);
    SaveFloat(saver, "corner", corner);
    SaveFloat(saver, "border", border);
    SaveFloat(saver, "bend", bend);
    SaveFloat(saver, "thickness", thickness);
}

void ImageGenerator::Load(ILoader* loader)
{
    // The last argument repeats the field's initial value from the class; keep the two equal when
    // a default changes. The keys must match those written by Save.
    width = LoadFloat(loader, "width", 25.0f);
    height = LoadFloat(loader, "height", 18.0f);
    corner = LoadFloat(loader, "corner", 0.02f);
    border = LoadFloat(loader, "border", 0.0f);
    bend = LoadFloat(loader, "bend", 0.0f);
    thickness = LoadFloat(loader, "thickness", 0.03f);
}

QList<QVariantMap> ImageGenerator::GetProperties()
{
    // The second argument of a slider is the name of a Q_PROPERTY and that of the button is the
    // name of a slot, so renaming either in the class means renaming it here. The width and height
    // sliders stop at 2000, though their setters accept more.
    PropertiesListBuilder list("Image");
    list.AddSlider("Width", "width", 0.1f, 2000.0f, 2114, 1);
    list.AddSlider("Height", "height", 0.1f, 2000.0f, 2114, 1);
    list.AddSlider("Thickness", "thickness", 0.0f, 1.0f, 2114, 2);
    list.AddButton("Fit to images", "fitShapeToImages");
    list.AddLabel("", 0, 0, 0, "");
    list.AddPercentSlider("Corner", "corner", true);
    list.AddPercentSlider("Border", "border", true);
    list.AddSlider("Bend", "bend", -100.0f, 100.0f, 680, 3);
    return list;
}

QObject* ImageGenerator::CreateScriptObject()
{
    return new JSImageGenerator(this);
}

void ImageGenerator::SetWidth(float value)
{
    // A struct local to a function is a distinct type, so each setter has a command type of its
    // own even though they all change one float of the same class.
    struct Cmd : ParameterCommand<ImageGenerator, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &ImageGenerator::width, PositiveLength(value));
}

void ImageGenerator::SetHeight(float value)
{
    struct Cmd : ParameterCommand<ImageGenerator, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &ImageGenerator::height, PositiveLength(value));
}

void ImageGenerator::SetCorner(float value)
{
    struct Cmd : ParameterCommand<ImageGenerator, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &ImageGenerator::corner, ClampUnit(value));
}

void ImageGenerator::SetBorder(float value)
{
    struct Cmd : ParameterCommand<ImageGenerator, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &ImageGenerator::border, ClampUnit(value));
}

void ImageGenerator::SetBend(float value)
{
    struct Cmd : ParameterCommand<ImageGenerator, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &ImageGenerator::bend, ClampTo(-100.0f, 100.0f, value));
}

void ImageGenerator::SetThickness(float value)
{
    struct Cmd : ParameterCommand<ImageGenerator, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &ImageGenerator::thickness, ClampUnit(value));
}

bool ImageGenerator::DoFitToImages(bool undoable)
{
    // FitToImages comes here with undoable false, the slot and the script object with true. Both
    // fields go into one command, so width and height change together. The sizes skip
    // PositiveLength because PictureCardSize has already rejected unusable ones.
    float w = 0.0f, h = 0.0f;
    if (!PictureCardSize(host, w, h))
        return false;
    struct Cmd : FitCommand<ImageGenerator, 2>
    {
        using FitCommand::FitCommand;
    };
    return ApplyFit<Cmd>(this, host, undoable, {&ImageGenerator::width, &ImageGenerator::height}, {w, h});
}

void ImageGenerator::fitShapeToImages()
{
    DoFitToImages(true);
}
