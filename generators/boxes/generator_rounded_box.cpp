/*
 * Holds the rounded box's three dimensions and an array of six radii, and passes them to
 * BuildRoundedBoxMesh on request. The position in that array ties the code together: the named
 * radius setters, the undo command and the saved keys all use the same index. Setters work through
 * commands with the host, while Load and Clone write the fields directly. The radii are stored as
 * entered, so a radius too large for a small box comes back into effect when the box grows.
 */
#include "generator_rounded_box.h"

#include "box_fitting.h"
#include "box_materials.h"
#include "js_generator_rounded_box.h"

#include <generatorframe/generator_values.h>
#include <generatorframe/parameter_command.h>

#include <vortaui/PropertiesList.h>

// Every new generator, a clone included, starts with the default materials read from the
// resources.
GeneratorRoundedBox::GeneratorRoundedBox() : materials(BoxPartMaterials()) {}

GeneratorRoundedBox::~GeneratorRoundedBox() = default;

void GeneratorRoundedBox::SetHost(IGeneratorHost* newHost)
{
    host = newHost;
}

// The call from the host passes undoable as false; the slot fitShapeToImages passes true.
bool GeneratorRoundedBox::FitToImages()
{
    return DoFitToImages(false);
}

QStringList GeneratorRoundedBox::MaterialNames() const
{
    return SplitNames("Front,Left,Top,Right,Back,Bottom,Inside");
}

QStringList GeneratorRoundedBox::MaterialOrder() const
{
    return SplitNames("Inside,Front,Left,Top,Right,Back,Bottom");
}

void GeneratorRoundedBox::BuildMesh(IMeshNodeBuilder* builder)
{
    BuildRoundedBoxMesh(width, height, length, radii, materials, builder);
}

// Copies the size and all six radii, but not the host, which the copy must be given through
// SetHost.
IGenerator* GeneratorRoundedBox::Clone() const
{
    GeneratorRoundedBox* copy = new GeneratorRoundedBox;
    copy->width = width;
    copy->height = height;
    copy->length = length;
    copy->radii = radii;
    return copy;
}

void GeneratorRoundedBox::Save(ISaver* saver)
{
    SaveFloat(saver, "width", width);
    SaveFloat(saver, "height", height);
    SaveFloat(saver, "length", length);
    // The keys are "radius0" to "radius5", with 4 for the top and 5 for the bottom. Reordering the
    // indices would make existing records load into the wrong edges.
    for (int i = 0; i < RADIUS_COUNT; ++i)
        SaveFloat(saver, QStringLiteral("radius%1").arg(i), radii[i]);
}

// Missing dimensions fall back to fixed values, unlike the radii. Values are taken as stored,
// without the minimums that the setters apply.
void GeneratorRoundedBox::Load(ILoader* loader)
{
    width = LoadFloat(loader, "width", 15.0f);
    height = LoadFloat(loader, "height", 20.0f);
    length = LoadFloat(loader, "length", 3.0f);
    // A record without a radius keeps the radius the generator has.
    for (int i = 0; i < RADIUS_COUNT; ++i)
        radii[i] = LoadFloat(loader, QStringLiteral("radius%1").arg(i), radii[i]);
}

// Sliders refer to the radii by property name, not by index: "radiusV1" is radii[0], while
// "radiusTop" is radii[4].
QList<QVariantMap> GeneratorRoundedBox::GetProperties()
{
    PropertiesListBuilder list("Rounded Box");
    list.AddSlider("Width", "width", 0.1f, 1000.0f, 66, 1);
    list.AddSlider("Height", "height", 0.1f, 1000.0f, 66, 1);
    list.AddSlider("Length", "length", 0.1f, 1000.0f, 2114, 1);
    list.AddButton("Fit to images", "fitShapeToImages");
    list.AddPanel("Edge Radiuses");
    list.AddSlider("Vertical 1", "radiusV1", 0.0f, 1000.0f, 2114, 1);
    list.AddSlider("Vertical 2", "radiusV2", 0.0f, 1000.0f, 2114, 1);
    list.AddSlider("Vertical 3", "radiusV3", 0.0f, 1000.0f, 2114, 1);
    list.AddSlider("Vertical 4", "radiusV4", 0.0f, 1000.0f, 2114, 1);
    // Separates the vertical radii from the top and bottom ones inside the panel.
    list.AddLabel("", 0, ORDER_DEFAULT, SIDE_DEFAULT, "");
    list.AddSlider("Top Edges", "radiusTop", 0.0f, 1000.0f, 2114, 1);
    list.AddSlider("Bottom Edges", "radiusBottom", 0.0f, 1000.0f, 2114, 1);
    return list;
}

// Each call makes a new script object around this generator.
QObject* GeneratorRoundedBox::CreateScriptObject()
{
    return new JSGeneratorRoundedBox(this);
}

void GeneratorRoundedBox::SetWidth(float value)
{
    struct Cmd : ParameterCommand<GeneratorRoundedBox, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &GeneratorRoundedBox::width, AtLeast(0.1f, value));
}

void GeneratorRoundedBox::SetHeight(float value)
{
    struct Cmd : ParameterCommand<GeneratorRoundedBox, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &GeneratorRoundedBox::height, AtLeast(0.1f, value));
}

void GeneratorRoundedBox::SetLength(float value)
{
    struct Cmd : ParameterCommand<GeneratorRoundedBox, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &GeneratorRoundedBox::length, AtLeast(0.1f, value));
}

void GeneratorRoundedBox::SetRadius(unsigned long index, float value)
{
    // One radius of the six: the command keeps which one.
    struct Cmd : ElementCommand<GeneratorRoundedBox, float, RADIUS_COUNT>
    {
        using ElementCommand::ElementCommand;
    };
    // SetRadiusTop(-1) arrives here as index 4 and value -1, and AtLeast raises the value to 0, a
    // sharp edge.
    SetElement<Cmd>(this, host, &GeneratorRoundedBox::radii, index, AtLeast(0.0f, value));
}

bool GeneratorRoundedBox::DoFitToImages(bool undoable)
{
    // The doubles start from the current size. With only a top picture of 300x60, the width
    // becomes 300 and the length 60, while the height keeps its value.
    double w = width, h = height, l = length;
    if (!BoxSizeFromPictures(PictureSizes(host), w, h, l))
        return false;

    struct Cmd : FitCommand<GeneratorRoundedBox, 3>
    {
        using FitCommand::FitCommand;
    };
    // The fields and the new values are paired by position, so both lists must stay in the order
    // width, height, length. The radii are not touched by a fit.
    return ApplyFit<Cmd>(
        this, host, undoable,
        {&GeneratorRoundedBox::width, &GeneratorRoundedBox::height, &GeneratorRoundedBox::length},
        {float(w), float(h), float(l)});
}

void GeneratorRoundedBox::fitShapeToImages()
{
    DoFitToImages(true);
}
