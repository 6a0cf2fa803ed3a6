/*
 * Builds a ring binder by posing and scaling one whole template model instead of assembling parts.
 * The first BuildMesh loads the model and keeps it; later builds reuse it, and DoFitToImages needs
 * it for the proportion of board to spine. Setters and fits change the size fields through command
 * templates that are handed the host, while Load writes the fields directly. That is why BuildMesh
 * checks the fields again before using them.
 */
#include "generator_angle_d_binder.h"

#include "js_generator_angle_d_binder.h"

#include <generatorframe/generator_values.h>
#include <generatorframe/parameter_command.h>
#include <generatorframe/plugin_context.h>
#include <generatorframe/template_model.h>

#include <vorta/Exceptions.h>
#include <vorta/Functions.h>
#include <vorta/IApplicationContext.h>
#include <vorta/Materials.h>
#include <vorta/Mesh.h>
#include <vorta/Models.h>
#include <vortaui/PropertiesList.h>

#include <cmath>

namespace {

const char* const kTemplate = ":/binders/angle-d.fbx";

// False for NaN, infinity, zero and negative values, so a field that was never set, which starts
// at 0, counts as having no size.
bool IsLength(float value)
{
    return std::isfinite(value) && value > 0.0f;
}

} // namespace

GeneratorAngleDBinder::GeneratorAngleDBinder()
{
    const std::pair<const char*, const char*> files[] = {
        {"Cover", "material_angle_d_binder_cover"},
        {"Inside", "material_angle_d_binder_inside"},
        {"Leaves", "material_leaves"},
        {"Page", "material_page"},
        {"Metal", "material_metal"},
    };
    // The keys are the names listed by MaterialNames and MaterialOrder; a new material needs an
    // entry in all three places. "Page" for instance reads ":/binders/material_page.mtl".
    for (const auto& file : files)
        materials.insert(file.first, GetDefaultMaterial(QStringLiteral(":/binders/%1.mtl").arg(file.second)));
}

GeneratorAngleDBinder::~GeneratorAngleDBinder() = default;

void GeneratorAngleDBinder::SetHost(IGeneratorHost* newHost)
{
    host = newHost;
}

bool GeneratorAngleDBinder::FitToImages()
{
    return DoFitToImages(false);
}

QStringList GeneratorAngleDBinder::MaterialNames() const
{
    return SplitNames("Cover,Inside,Page,Leaves,Metal");
}

QStringList GeneratorAngleDBinder::MaterialOrder() const
{
    return SplitNames("Inside,Page,Leaves,Metal,Cover");
}

void GeneratorAngleDBinder::BuildMesh(IMeshNodeBuilder* builder)
{
    // The loaded model stays in a local pointer until its box has been checked, so an exception on
    // the way leaves the member null and the next build starts over.
    if (!model) {
        IApplicationContext* context = PluginContext();
        if (!context || !context->ModelNodes())
            throw LogicException(QStringLiteral(
                "The Angle-D binder template cannot be loaded before the plug-in is initialised"));
        const QByteArray bytes = ReadAllFile(kTemplate);
        std::unique_ptr<ModelNode> loaded(context->ModelNodes()->CreateModelNode(bytes));
        if (!loaded)
            throw LoadingException(
                QStringLiteral("The Angle-D binder template %1 is not a model").arg(kTemplate));
        loaded->Load(bytes, materials, nullptr);
        const TVec3<float> e = BoxExtents(loaded->BoundingBox());
        // Written as a negated test so that a NaN extent is rejected too.
        if (!(e.x > 0.0f && e.y > 0.0f && e.z > 0.0f))
            throw LoadingException(
                QStringLiteral("The Angle-D binder template %1 has no extent").arg(kTemplate));
        model = std::move(loaded);
        // A binder never sized (and one whose record held no usable width) takes the template's size.
        if (!IsLength(width)) {
            // The template's box has the width along x, the thickness along y and the height along
            // z. An unusable width replaces all three fields, even a height that was usable by
            // itself.
            width = e.x;
            height = e.z;
            thickness = e.y;
        }
    }
    // Load stores the angle unchecked, so a NaN or infinite value is posed as 0 here.
    model->SetAnimationPosition(std::isfinite(coverAngle) ? coverAngle : 0.0f);
    // Measured after posing, because turning the cover can change the box that the scale factors
    // are worked out from.
    const TVec3<float> e = BoxExtents(model->BoundingBox());
    // Each size falls back by itself to the posed box, which covers a bad value that arrives after
    // the template was loaded.
    const float w = IsLength(width) ? width : e.x, h = IsLength(height) ? height : e.z;
    // The posed model keeps its proportions across the boards and the spine.
    if (e.x > 0.0f)
        thickness = e.y * w / e.x;
    // Thickness follows the width, so x and y get the same factor: a box 4 wide and 1 thick at
    // width 8 gives thickness 2. The height is scaled independently.
    model->Scale(ScaleFactors(e, {w, thickness, h}));
    builder->Begin();
    model->EmitMeshes(builder);
    builder->End();
}

IGenerator* GeneratorAngleDBinder::Clone() const
{
    // The copy gets neither the host nor the loaded model; it reads the template itself on its
    // first build.
    GeneratorAngleDBinder* copy = new GeneratorAngleDBinder;
    copy->width = width;
    copy->height = height;
    copy->coverAngle = coverAngle;
    copy->thickness = thickness;
    return copy;
}

QList<QVariantMap> GeneratorAngleDBinder::GetProperties()
{
    PropertiesListBuilder list("Angle-D Binder");
    // The second strings are the names of the class's Q_PROPERTY entries and of its slot; rename
    // them together.
    list.AddPercentSlider("Cover angle", "coverAngle", true);
    list.AddSlider("Width", "width", 0.1f, 2000.0f, 2114, 1);
    list.AddSlider("Height", "height", 0.1f, 2000.0f, 2114, 1);
    list.AddButton("Fit to images", "fitShapeToImages");
    return list;
}

QObject* GeneratorAngleDBinder::CreateScriptObject()
{
    return new JSGeneratorAngleDBinder(this);
}

void GeneratorAngleDBinder::Save(ISaver* saver)
{
    SaveFloat(saver, "width", width);
    SaveFloat(saver, "height", height);
    SaveFloat(saver, "thickness", thickness);
    SaveFloat(saver, "cover-angle", coverAngle);
}

void GeneratorAngleDBinder::Load(ILoader* loader)
{
    // The current value is passed as the default, and the keys must stay the same as those in
    // Save.
    width = LoadFloat(loader, "width", width);
    height = LoadFloat(loader, "height", height);
    thickness = LoadFloat(loader, "thickness", thickness);
    coverAngle = LoadFloat(loader, "cover-angle", coverAngle);
}

void GeneratorAngleDBinder::SetCoverAngle(float value)
{
    struct Cmd : ParameterCommand<GeneratorAngleDBinder, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &GeneratorAngleDBinder::coverAngle, ClampUnit(value));
}

void GeneratorAngleDBinder::SetWidth(float value)
{
    struct Cmd : ParameterCommand<GeneratorAngleDBinder, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    // The comparison also turns NaN into 0.1, since it is false for NaN.
    SetParameter<Cmd>(this, host, &GeneratorAngleDBinder::width, value > 0.1f ? value : 0.1f);
}

void GeneratorAngleDBinder::SetHeight(float value)
{
    struct Cmd : ParameterCommand<GeneratorAngleDBinder, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &GeneratorAngleDBinder::height, value > 0.1f ? value : 0.1f);
}

// Returns false and changes nothing without a usable "Cover" picture, and also before the first
// build, when there is no model to take the proportion from.
bool GeneratorAngleDBinder::DoFitToImages(bool undoable)
{
    const QMap<QString, QSizeF> sizes = PictureSizes(host);
    if (!sizes.contains("Cover"))
        return false;
    const QSizeF size = sizes.value("Cover");
    // A picture without a positive size would turn the binder inside out.
    if (!IsUsable(size) || !model)
        return false;
    const TVec3<float> e = BoxExtents(model->BoundingBox());
    // The unfolded cover spans two boards and one spine. With a box 4 wide and 1 thick, d is 9; a
    // picture 18 wide then gives width 8 and thickness 2, and 2 * 8 + 2 is 18 again.
    const float d = 2.0f * e.x + e.y;
    if (!(d > 0.0f))
        return false;
    const double W = size.width(), H = size.height();
    const float newWidth = float(double(e.x) * W / double(d));
    const float newThickness = float(double(e.y) * W / double(d));
    struct Cmd : FitCommand<GeneratorAngleDBinder, 3>
    {
        using FitCommand::FitCommand;
    };
    // Width, height and thickness go into one command, so they change together; the values must be
    // listed in the order of the fields.
    return ApplyFit<Cmd>(
        this, host, undoable,
        {&GeneratorAngleDBinder::width, &GeneratorAngleDBinder::height, &GeneratorAngleDBinder::thickness},
        {newWidth, float(H), newThickness});
}

void GeneratorAngleDBinder::fitShapeToImages()
{
    DoFitToImages(true);
}
