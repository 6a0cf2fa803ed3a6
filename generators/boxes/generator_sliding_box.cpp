/*
 * Builds a sliding box by posing a template model with the stored settings and emitting its parts
 * into the caller's builder. The setters limit a value and hand it to SetParameter with a command
 * type, while DoFitToImages derives the sizes from pictures and hands them to ApplyFit. Both
 * routes go through host, so SetHost belongs before them. The loaded template stays in model from
 * one build to the next and is dropped when roundCorner is set to pick the other one.
 */
#include "generator_sliding_box.h"

#include "js_generator_sliding_box.h"

#include <generatorframe/generator_values.h>
#include <generatorframe/parameter_command.h>
#include <generatorframe/template_model.h>

#include <vorta/Materials.h>
#include <vorta/Mesh.h>
#include <vortaui/PropertiesList.h>

GeneratorSlidingBox::GeneratorSlidingBox()
{
    // Each row pairs a material name with the base name of its resource, so "Front" loads
    // :/boxes/material_front.mtl. The first column holds the same nine names as MaterialNames and
    // MaterialOrder; a name added here belongs in those two as well.
    const char* const files[][2] = {
        {"Front", "material_front"},   {"Left", "material_left"},     {"Top", "material_top"},
        {"Right", "material_right"},   {"Back", "material_back"},     {"Bottom", "material_bottom"},
        {"Inside", "material_inside"}, {"Insert", "material_insert"}, {"Plastic", "material_plastic"},
    };
    for (const auto& file : files)
        materials.insert(file[0], GetDefaultMaterial(QStringLiteral(":/boxes/%1.mtl").arg(file[1])));
}

GeneratorSlidingBox::~GeneratorSlidingBox() = default;

void GeneratorSlidingBox::SetHost(IGeneratorHost* newHost)
{
    host = newHost;
}

bool GeneratorSlidingBox::FitToImages()
{
    return DoFitToImages(false);
}

QStringList GeneratorSlidingBox::MaterialNames() const
{
    return SplitNames("Front,Left,Top,Right,Back,Bottom,Inside,Plastic,Insert");
}

QStringList GeneratorSlidingBox::MaterialOrder() const
{
    return SplitNames("Inside,Insert,Plastic,Front,Left,Top,Right,Back,Bottom");
}

QString GeneratorSlidingBox::TemplatePath() const
{
    return roundCorner ? QStringLiteral(":/boxes/sliding-round.fbx")
                       : QStringLiteral(":/boxes/sliding-square.fbx");
}

void GeneratorSlidingBox::BuildMesh(IMeshNodeBuilder* builder)
{
    // This must come before the parts are emitted, because on a box that was never sized it is the
    // step that brings in the template's own size. The node is only borrowed and is not deleted
    // here.
    ModelNode* posed =
        PrepareTemplateModel(model, TemplatePath(), materials, innerBox, width, height, length);
    builder->Begin();
    posed->EmitMeshes(builder);
    builder->End();
}

// Copies the five settings only. The copy has no host and no loaded model, so it needs its own
// SetHost and loads the template in its own first build.
IGenerator* GeneratorSlidingBox::Clone() const
{
    GeneratorSlidingBox* copy = new GeneratorSlidingBox;
    copy->width = width;
    copy->height = height;
    copy->length = length;
    copy->roundCorner = roundCorner;
    copy->innerBox = innerBox;
    return copy;
}

void GeneratorSlidingBox::Save(ISaver* saver)
{
    SaveFloat(saver, "width", width);
    SaveFloat(saver, "height", height);
    SaveFloat(saver, "length", length);
    SaveBool(saver, "round-corner", roundCorner);
    SaveFloat(saver, "inner-box", innerBox);
}

void GeneratorSlidingBox::Load(ILoader* loader)
{
    // The fields are assigned directly, not through the setters, so loading makes no command, and
    // a stored size of 0 can keep its meaning of "never sized" where a setter would raise it to
    // 0.1.
    width = LoadFloat(loader, "width", width);
    height = LoadFloat(loader, "height", height);
    length = LoadFloat(loader, "length", length);
    roundCorner = LoadBool(loader, "round-corner", roundCorner);
    innerBox = LoadFloat(loader, "inner-box", innerBox);
}

QList<QVariantMap> GeneratorSlidingBox::GetProperties()
{
    // The second argument names a Q_PROPERTY, or for the button a slot, of this class, so a rename
    // has to be made in both places.
    PropertiesListBuilder list("Sliding Box");
    list.AddSlider("Width", "width", 0.1f, 2000.0f, 2114, 1);
    list.AddSlider("Height", "height", 0.1f, 2000.0f, 2114, 1);
    list.AddSlider("Length", "length", 0.1f, 2000.0f, 2114, 1);
    list.AddCheckBox("Round Corner", "roundCorner", ORDER_DEFAULT);
    list.AddPercentSlider("Inner Box", "innerBox", true);
    list.AddButton("Fit to images", "fitShapeToImages");
    return list;
}

QObject* GeneratorSlidingBox::CreateScriptObject()
{
    return new JSGeneratorSlidingBox(this);
}

void GeneratorSlidingBox::SetWidth(float value)
{
    struct Cmd : ParameterCommand<GeneratorSlidingBox, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &GeneratorSlidingBox::width, AtLeast(0.1f, value));
}

void GeneratorSlidingBox::SetHeight(float value)
{
    struct Cmd : ParameterCommand<GeneratorSlidingBox, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &GeneratorSlidingBox::height, AtLeast(0.1f, value));
}

void GeneratorSlidingBox::SetLength(float value)
{
    struct Cmd : ParameterCommand<GeneratorSlidingBox, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &GeneratorSlidingBox::length, AtLeast(0.1f, value));
}

void GeneratorSlidingBox::SetRoundCorner(bool value)
{
    // roundCorner is the one setting TemplatePath reads, so this command has to drop the model;
    // the other settings only pose it.
    struct Cmd : ParameterCommand<GeneratorSlidingBox, bool>
    {
        using ParameterCommand::ParameterCommand;
        // The other template is loaded by the next build.
        void FieldChanged() override { generator_->model.reset(); }
    };
    SetParameter<Cmd>(this, host, &GeneratorSlidingBox::roundCorner, value);
}

void GeneratorSlidingBox::SetInnerBox(float value)
{
    struct Cmd : ParameterCommand<GeneratorSlidingBox, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &GeneratorSlidingBox::innerBox, ClampUnit(value));
}

// Needs a Front picture with both sides nonzero, and otherwise returns false before anything
// changes. Front 300 x 200 with Left 50 x 100 gives width 300, height 200 and length 200 * 50 /
// 100 = 100. Without a usable side picture the present length stays.
bool GeneratorSlidingBox::DoFitToImages(bool undoable)
{
    const QMap<QString, QSizeF> sizes = PictureSizes(host);
    if (!sizes.contains("Front"))
        return false;
    const QSizeF F = sizes.value("Front");
    if (F.width() == 0 || F.height() == 0)
        return false;

    const double w = F.width(), h = F.height();
    double l = length;
    // The side picture gives the ratio of length to height; one without height gives none.
    const char* side = sizes.contains("Left") ? "Left" : (sizes.contains("Right") ? "Right" : nullptr);
    if (side && sizes.value(side).height() != 0)
        l = h * sizes.value(side).width() / sizes.value(side).height();

    struct Cmd : FitCommand<GeneratorSlidingBox, 3>
    {
        using FitCommand::FitCommand;
    };
    // Members and values pair up by position, and the 3 in FitCommand is their count.
    return ApplyFit<Cmd>(
        this, host, undoable,
        {&GeneratorSlidingBox::width, &GeneratorSlidingBox::height, &GeneratorSlidingBox::length},
        {float(w), float(h), float(l)});
}

void GeneratorSlidingBox::fitShapeToImages()
{
    DoFitToImages(true);
}
