/*
 * Holds the simple box's three dimensions and radius and passes them to BuildBoxMesh on request.
 * Edits go through the setters, which raise the value to its minimum and apply it as a command
 * with the host; Load and Clone write the fields directly, without a command. Both ways of fitting
 * to pictures end in DoFitToImages and differ only in the undoable flag.
 */
#include "generator_boxes.h"

#include "box_fitting.h"
#include "box_materials.h"
#include "js_generator_boxes.h"

#include <generatorframe/generator_values.h>
#include <generatorframe/parameter_command.h>

#include <vortaui/PropertiesList.h>

GeneratorBoxes::GeneratorBoxes() : materials(BoxPartMaterials()) {}

GeneratorBoxes::~GeneratorBoxes() = default;

// Keeps the pointer without owning it; the destructor does not release the host.
void GeneratorBoxes::SetHost(IGeneratorHost* newHost)
{
    host = newHost;
}

bool GeneratorBoxes::FitToImages()
{
    return DoFitToImages(false);
}

QStringList GeneratorBoxes::MaterialNames() const
{
    return SplitNames("Front,Left,Top,Right,Back,Bottom,Inside");
}

// The same seven names as MaterialNames, with "Inside" moved from last to first.
QStringList GeneratorBoxes::MaterialOrder() const
{
    return SplitNames("Inside,Front,Left,Top,Right,Back,Bottom");
}

void GeneratorBoxes::BuildMesh(IMeshNodeBuilder* builder)
{
    BuildBoxMesh(width, height, length, radius, materials, builder);
}

// The host is not copied, so the copy has none until SetHost is called. Its materials are the
// defaults its own constructor loads.
IGenerator* GeneratorBoxes::Clone() const
{
    GeneratorBoxes* copy = new GeneratorBoxes;
    copy->width = width;
    copy->height = height;
    copy->length = length;
    copy->radius = radius;
    return copy;
}

void GeneratorBoxes::Save(ISaver* saver)
{
    SaveFloat(saver, "width", width);
    SaveFloat(saver, "height", height);
    SaveFloat(saver, "length", length);
    SaveFloat(saver, "radius", radius);
}

// The keys must match those in Save. A missing one resets its field to the value a new box starts
// with, whatever the field holds now.
void GeneratorBoxes::Load(ILoader* loader)
{
    width = LoadFloat(loader, "width", 15.0f);
    height = LoadFloat(loader, "height", 20.0f);
    length = LoadFloat(loader, "length", 3.0f);
    radius = LoadFloat(loader, "radius", 0.2f);
}

// The second argument of each slider is the name of a Q_PROPERTY and that of the button is the
// name of a slot, so renaming one means changing it here too.
QList<QVariantMap> GeneratorBoxes::GetProperties()
{
    PropertiesListBuilder list("Software Box");
    list.AddSlider("Width", "width", 0.1f, 1000.0f, 66, 1);
    list.AddSlider("Height", "height", 0.1f, 1000.0f, 66, 1);
    list.AddSlider("Length", "length", 0.1f, 1000.0f, 2114, 1);
    list.AddSlider("Radius", "radius", 0.0f, 1000.0f, 2114, 1);
    list.AddButton("Fit to images", "fitShapeToImages");
    return list;
}

QObject* GeneratorBoxes::CreateScriptObject()
{
    return new JSGeneratorBoxes(this);
}

void GeneratorBoxes::SetWidth(float value)
{
    // A struct local to the setter gives each parameter a command type of its own.
    struct Cmd : ParameterCommand<GeneratorBoxes, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &GeneratorBoxes::width, AtLeast(0.1f, value));
}

void GeneratorBoxes::SetHeight(float value)
{
    struct Cmd : ParameterCommand<GeneratorBoxes, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &GeneratorBoxes::height, AtLeast(0.1f, value));
}

void GeneratorBoxes::SetLength(float value)
{
    struct Cmd : ParameterCommand<GeneratorBoxes, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &GeneratorBoxes::length, AtLeast(0.1f, value));
}

void GeneratorBoxes::SetRadius(float value)
{
    struct Cmd : ParameterCommand<GeneratorBoxes, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &GeneratorBoxes::radius, AtLeast(0.0f, value));
}

bool GeneratorBoxes::DoFitToImages(bool undoable)
{
    // Starting from the current size keeps what the pictures leave open: with only a front picture
    // of 300x400, the length stays as it is.
    double w = width, h = height, l = length;
    if (!BoxSizeFromPictures(PictureSizes(host), w, h, l))
        return false;

    struct Cmd : FitCommand<GeneratorBoxes, 3>
    {
        using FitCommand::FitCommand;
    };
    return ApplyFit<Cmd>(this, host, undoable,
                         {&GeneratorBoxes::width, &GeneratorBoxes::height, &GeneratorBoxes::length},
                         {float(w), float(h), float(l)});
}

void GeneratorBoxes::fitShapeToImages()
{
    DoFitToImages(true);
}
