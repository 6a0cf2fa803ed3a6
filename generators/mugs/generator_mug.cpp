/*
 * Loads a template model once, keeps it, and on each build rescales it to the stored diameter and
 * height before emitting its meshes. Those two floats are the shared state: loading a project, the
 * undoable setters and the fit to the "Body" picture write them, and BuildMesh reads them. While
 * the diameter is still 0, the first build takes both sizes from the model's bounding box instead.
 * The plug-in context has to be set before that first build, which otherwise throws.
 */
#include "generator_mug.h"

#include "js_generator_mugs.h"

#include <generatorframe/generator_values.h>
#include <generatorframe/parameter_command.h>
#include <generatorframe/plugin_context.h>
#include <generatorframe/template_model.h>

#include <vorta/Exceptions.h>
#include <vorta/Functions.h>
#include <vorta/IApplicationContext.h>
#include <vorta/Mesh.h>
#include <vortaui/PropertiesList.h>

namespace {

// Lengths stay positive: the model is scaled by them.
float Positive(float value)
{
    return value > 0.0f ? value : 0.0001f;
}

} // namespace

GeneratorMug::GeneratorMug() = default;

GeneratorMug::~GeneratorMug() = default;

void GeneratorMug::SetHost(IGeneratorHost* newHost)
{
    host = newHost;
}

bool GeneratorMug::FitToImages()
{
    // No undo step is left on this path; the slot and the script object call DoFitToImages with
    // true instead.
    return DoFitToImages(false);
}

QStringList GeneratorMug::MaterialOrder() const
{
    return QStringList();
}

void GeneratorMug::BuildMesh(IMeshNodeBuilder* builder)
{
    // The node is kept between builds, so the file is read and the materials are handed over only
    // once.
    if (!model) {
        IApplicationContext* context = PluginContext();
        if (!context || !context->ModelNodes())
            throw LogicException(
                QStringLiteral("The mug model %1 cannot be loaded before the plug-in is initialised")
                    .arg(GetModelPath()));
        const QByteArray bytes = ReadAllFile(GetModelPath());
        model.reset(context->ModelNodes()->CreateModelNode(bytes));
        if (!model)
            throw LoadingException(QStringLiteral("The mug model %1 is not a model").arg(GetModelPath()));
        model->Load(bytes, materials, nullptr);
        // Exactly 0 marks a mug without sizes. The setters cannot store it, since Positive turns 0
        // into 0.0001. The sizes are assigned directly, so taking them from the model is not an
        // undoable change.
        if (diameter == 0.0f) {
            const TVec3<float> extents = BoxExtents(model->BoundingBox());
            diameter = extents.y;
            height = extents.z;
        }
    }
    // The same factor on x and y: the handle follows the diameter. A model without extent keeps
    // its own size along that axis.
    const TVec3<float> extents = BoxExtents(model->BoundingBox());
    // A box 8 along y and 10 along z with diameter 4 and height 15 gives the factors 0.5, 0.5 and
    // 1.5.
    model->Scale(ScaleFactors({extents.y, extents.y, extents.z}, {diameter, diameter, height}));
    // Runs on each build once the model exists, so an override may use it without a null check.
    PrepareModel();
    builder->Begin();
    model->EmitMeshes(builder);
    builder->End();
}

void GeneratorMug::CopySizesTo(GeneratorMug* copy) const
{
    copy->diameter = diameter;
    copy->height = height;
}

void GeneratorMug::Save(ISaver* saver)
{
    SaveFloat(saver, "diameter", diameter);
    SaveFloat(saver, "height", height);
}

void GeneratorMug::Load(ILoader* loader)
{
    // The current value is the default, so a record without the key leaves the size as it is.
    diameter = LoadFloat(loader, "diameter", diameter);
    height = LoadFloat(loader, "height", height);
}

void GeneratorMug::AddCustomProperties(PropertiesListBuilder&) {}

void GeneratorMug::PrepareModel() {}

QList<QVariantMap> GeneratorMug::GetProperties()
{
    PropertiesListBuilder list(GetTitle());
    list.AddSlider("Diameter", "diameter", 0.1f, 2000.0f, 2114, 1);
    list.AddSlider("Height", "height", 0.1f, 2000.0f, 2114, 1);
    AddCustomProperties(list);
    list.AddButton("Fit to images", "fitShapeToImages");
    return list;
}

QObject* GeneratorMug::CreateScriptObject()
{
    return new JSGeneratorMug(this);
}

void GeneratorMug::SetDiameter(float value)
{
    struct Cmd : ParameterCommand<GeneratorMug, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    // Clamped before the command is made, so a call with -7 records 0.0001.
    SetParameter<Cmd>(this, host, &GeneratorMug::diameter, Positive(value));
}

void GeneratorMug::SetHeight(float value)
{
    struct Cmd : ParameterCommand<GeneratorMug, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &GeneratorMug::height, Positive(value));
}

bool GeneratorMug::DoFitToImages(bool undoable)
{
    const QMap<QString, QSizeF> sizes = PictureSizes(host);
    if (!sizes.contains("Body"))
        return false;
    // A picture without area (not loaded) gives no size: the mug would collapse.
    const QSizeF body = sizes.value("Body");
    if (!IsUsable(body))
        return false;
    struct Cmd : FitCommand<GeneratorMug, 2>
    {
        using FitCommand::FitCommand;
    };
    // A picture 31.4159 wide and 10 high gives a diameter of about 10 and a height of 10. Both go
    // into one command, so a single undo brings both back.
    return ApplyFit<Cmd>(this, host, undoable, {&GeneratorMug::diameter, &GeneratorMug::height},
                         {float(body.width() / 3.1415927410125732), float(body.height())});
}

void GeneratorMug::fitShapeToImages()
{
    DoFitToImages(true);
}
