/*
 * Builds a box with a movable tag, passing the template's parts through this object on their way
 * to the host. BuildMesh poses the template, remembers the host's builder in targetBuilder and
 * emits into itself; AddMesh then recomputes the vertices of some materials and forwards each
 * part. DoFitToImages works the other way round, turning picture sizes into box sizes and a tag
 * position. It relies on a linear relation between tagPosition and the share of the front's height
 * that the Front picture covers.
 */
#include "generator_tagged_box.h"

#include "js_generator_tagged_box.h"
#include "tagged_box_texture.h"

#include <generatorframe/generator_values.h>
#include <generatorframe/parameter_command.h>
#include <generatorframe/template_model.h>

#include <vorta/Materials.h>
#include <vortaui/PropertiesList.h>

namespace {

// Front's share of the height is slope * tagPosition + start, and Tag has the rest. It runs from
// about 0.203 at position 0 through 0.568 at 0.5 to 0.932 at 1.
const float kShareSlope = 0.72932327f;
const float kShareStart = 0.20300752f;

} // namespace

GeneratorTaggedBox::GeneratorTaggedBox()
{
    // Tag and Front load the top and bottom halves of the front, so the file names don't follow
    // from the material names.
    const char* const files[][2] = {
        {"Tag", "material_tagged_front_top"}, {"Front", "material_tagged_front_bottom"},
        {"Left", "material_tagged_left"},     {"Top", "material_tagged_top"},
        {"Right", "material_tagged_right"},   {"Back", "material_tagged_back"},
        {"Bottom", "material_tagged_bottom"}, {"Inside", "material_inside"},
    };
    for (const auto& file : files)
        materials.insert(file[0], GetDefaultMaterial(QStringLiteral(":/boxes/%1.mtl").arg(file[1])));
}

GeneratorTaggedBox::~GeneratorTaggedBox() = default;

void GeneratorTaggedBox::SetHost(IGeneratorHost* newHost)
{
    host = newHost;
}

bool GeneratorTaggedBox::FitToImages()
{
    return DoFitToImages(false);
}

QStringList GeneratorTaggedBox::MaterialNames() const
{
    return SplitNames("Tag,Front,Left,Top,Right,Back,Bottom,Inside");
}

QStringList GeneratorTaggedBox::MaterialOrder() const
{
    return QStringList();
}

void GeneratorTaggedBox::BuildMesh(IMeshNodeBuilder* builder)
{
    // Must run before the parts are emitted: AddMesh reads height, which on a box that was never
    // sized is still 0 until this call.
    ModelNode* posed = PrepareTemplateModel(model, QStringLiteral(":/boxes/tagged-box.fbx"), materials,
                                            tagPosition, width, height, length);
    // Begin and End are called on the host's builder here because this object's own versions are
    // empty and forward nothing.
    builder->Begin();
    targetBuilder = builder;
    try {
        posed->EmitMeshes(this);
    } catch (...) {
        // Cleared on the failing path too, so that no pointer to the caller's builder outlives the
        // build. End is not called in that case.
        targetBuilder = nullptr;
        throw;
    }
    targetBuilder = nullptr;
    builder->End();
}

void GeneratorTaggedBox::AddMesh(const QString& name, const std::vector<Vertex>& vertices,
                                 const std::vector<quint32>& indices, const QString& material,
                                 const QVariantMap& parameters)
{
    // Parts reach the host only during a build.
    if (!targetBuilder)
        return;
    if (!IsReprojectedMaterial(material)) {
        targetBuilder->AddMesh(name, vertices, indices, material, parameters);
        return;
    }
    // The indices are forwarded unchanged, so the new list must keep the number and order of the
    // vertices.
    const std::vector<Vertex> textured = ReprojectTaggedPart(material, vertices, tagPosition, height);
    targetBuilder->AddMesh(name, textured, indices, material, parameters);
}

// The copy gets the four settings only; host, model and targetBuilder start out null.
IGenerator* GeneratorTaggedBox::Clone() const
{
    GeneratorTaggedBox* copy = new GeneratorTaggedBox;
    copy->width = width;
    copy->height = height;
    copy->length = length;
    copy->tagPosition = tagPosition;
    return copy;
}

void GeneratorTaggedBox::Save(ISaver* saver)
{
    SaveFloat(saver, "width", width);
    SaveFloat(saver, "height", height);
    SaveFloat(saver, "length", length);
    SaveFloat(saver, "tag-position", tagPosition);
}

void GeneratorTaggedBox::Load(ILoader* loader)
{
    width = LoadFloat(loader, "width", width);
    height = LoadFloat(loader, "height", height);
    length = LoadFloat(loader, "length", length);
    tagPosition = LoadFloat(loader, "tag-position", tagPosition);
}

QList<QVariantMap> GeneratorTaggedBox::GetProperties()
{
    PropertiesListBuilder list("Tagged Box");
    list.AddSlider("Width", "width", 0.1f, 2000.0f, 2114, 1);
    list.AddSlider("Height", "height", 0.1f, 2000.0f, 2114, 1);
    list.AddSlider("Length", "length", 0.1f, 2000.0f, 2114, 1);
    list.AddPercentSlider("Tag Position", "tagPosition", true);
    list.AddButton("Fit to images", "fitShapeToImages");
    return list;
}

QObject* GeneratorTaggedBox::CreateScriptObject()
{
    return new JSGeneratorTaggedBox(this);
}

void GeneratorTaggedBox::SetWidth(float value)
{
    struct Cmd : ParameterCommand<GeneratorTaggedBox, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &GeneratorTaggedBox::width, AtLeast(0.1f, value));
}

void GeneratorTaggedBox::SetHeight(float value)
{
    struct Cmd : ParameterCommand<GeneratorTaggedBox, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &GeneratorTaggedBox::height, AtLeast(0.1f, value));
}

void GeneratorTaggedBox::SetLength(float value)
{
    struct Cmd : ParameterCommand<GeneratorTaggedBox, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &GeneratorTaggedBox::length, AtLeast(0.1f, value));
}

void GeneratorTaggedBox::SetTagPosition(float value)
{
    struct Cmd : ParameterCommand<GeneratorTaggedBox, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &GeneratorTaggedBox::tagPosition, ClampUnit(value));
}

// No single picture is required: whatever the pictures don't decide keeps its present value. The
// first chain settles width, height and tag position, the second settles length on its own.
bool GeneratorTaggedBox::DoFitToImages(bool undoable)
{
    const QMap<QString, QSizeF> S = PictureSizes(host);
    double w = width, h = height, l = length, t = tagPosition;
    // Every division below is skipped when its divisor is 0, leaving that value as it was.
    const double share = kShareSlope * tagPosition + kShareStart;

    if (S.contains("Front")) {
        const QSizeF F = S.value("Front");
        w = F.width();
        if (S.contains("Tag")) {
            // With both pictures the heights add up and the share is solved for the position.
            // Front 300 high and Tag 100 high give h 400 and share 0.75, so t = (0.75 - 0.203) /
            // 0.729, about 0.75.
            h = F.height() + S.value("Tag").height();
            if (h != 0) {
                t = ((F.height() / h) - kShareStart) / kShareSlope;
                // Heights of 95 and 5 would give about 1.02, which becomes 1. Writing the test as
                // !(t > 0) sends a NaN to 0 as well.
                t = !(t > 0) ? 0 : (t > 1 ? 1 : t);
            }
        } else if (share != 0) {
            // With Front alone the tag stays where it is and the height follows from it: at
            // position 0.5 a Front 227 high gives about 400.
            h = F.height() / share;
        }
    } else if (S.contains("Tag")) {
        const QSizeF G = S.value("Tag");
        w = G.width();
        // Tag covers the remaining share, so at position 0.5 a Tag 173 high also gives about 400.
        if (1 - share != 0)
            h = G.height() / (1 - share);
    } else if (S.contains("Back")) {
        // Back spans the full height, so no share is involved.
        w = S.value("Back").width();
        h = S.value("Back").height();
    } else if (S.contains("Top")) {
        // A top picture shows width by length, so it says nothing about height, which stays.
        w = S.value("Top").width();
    } else if (S.contains("Bottom")) {
        w = S.value("Bottom").width();
    }

    // Side pictures show length across, while in Top and Bottom it runs along the picture's
    // height. The value is taken as it is, not scaled to h.
    if (S.contains("Left"))
        l = S.value("Left").width();
    else if (S.contains("Right"))
        l = S.value("Right").width();
    else if (S.contains("Top"))
        l = S.value("Top").height();
    else if (S.contains("Bottom"))
        l = S.value("Bottom").height();

    struct Cmd : FitCommand<GeneratorTaggedBox, 4>
    {
        using FitCommand::FitCommand;
    };
    return ApplyFit<Cmd>(this, host, undoable,
                         {&GeneratorTaggedBox::width, &GeneratorTaggedBox::height,
                          &GeneratorTaggedBox::length, &GeneratorTaggedBox::tagPosition},
                         {float(w), float(h), float(l), float(t)});
}

void GeneratorTaggedBox::fitShapeToImages()
{
    DoFitToImages(true);
}
