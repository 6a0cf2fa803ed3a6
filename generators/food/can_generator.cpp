/*
 * Shows a can by loading its model once, scaling it to the stored diameter and height, and
 * emitting the meshes. BuildMesh loads lazily, so sizes still at 0 are taken from the model's own
 * box at that moment. The setters and the label fit change the sizes through commands that are
 * given the host, while Load and CopySizesTo write the fields directly. The concrete cans add only
 * a label texture, a model path, a title and a class name.
 */
#include "can_generator.h"

#include "js_can_generator.h"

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
    // A NaN fails the comparison too, so it also becomes 0.0001.
    return value > 0.0f ? value : 0.0001f;
}

} // namespace

CanGenerator::CanGenerator(const QString& labelTexture)
{
    QVariantMap parameters;
    parameters.insert("diffuse-texture-name", labelTexture);
    parameters.insert("reflection-level", 0.1f);
    parameters.insert("reflection-physical", true);
    parameters.insert("diffuse-tint", QStringLiteral("#FFFFFF"));
    // The key has to match a name in MaterialNames; BuildMesh hands the whole map to the model's
    // Load.
    materials.insert("Label", parameters);

    // The map stored above is a copy, so clearing only keeps the label texture out of the metal.
    parameters.clear();
    parameters.insert("reflection-level", 0.5f);
    parameters.insert("reflection-physical", true);
    parameters.insert("diffuse-tint", QStringLiteral("#C8C8C8"));
    materials.insert("Metal", parameters);
}

CanGenerator::~CanGenerator() = default;

void CanGenerator::SetHost(IGeneratorHost* newHost)
{
    host = newHost;
}

bool CanGenerator::FitToImages()
{
    return DoFitToImages(false);
}

QStringList CanGenerator::MaterialNames() const
{
    return SplitNames("Label,Metal");
}

QStringList CanGenerator::MaterialOrder() const
{
    return QStringList();
}

void CanGenerator::BuildMesh(IMeshNodeBuilder* builder)
{
    // Later builds reuse the loaded model and only rescale it. If no node could be created the
    // pointer stays empty, and the next build tries again.
    if (!model) {
        IApplicationContext* context = PluginContext();
        if (!context || !context->ModelNodes())
            throw LogicException(
                QStringLiteral("The can model %1 cannot be loaded before the plug-in is initialised")
                    .arg(GetModelPath()));
        const QByteArray bytes = ReadAllFile(GetModelPath());
        model.reset(context->ModelNodes()->CreateModelNode(bytes));
        if (!model)
            throw LoadingException(QStringLiteral("The can model %1 is not a model").arg(GetModelPath()));
        model->Load(bytes, materials, nullptr);
        // The setter stores only positive values, so exactly 0 marks a size that still has to come
        // from the model.
        if (size == 0.0f) {
            const TVec3<float> extents = BoxExtents(model->BoundingBox());
            size = extents.y;
            height = extents.z;
        }
    }
    builder->Begin();
    // The diameter is measured on y; x follows it. A model without extent keeps its own size.
    const TVec3<float> extents = BoxExtents(model->BoundingBox());
    // Giving x the same extent and target as y yields one factor for both, so the cross-section is
    // not distorted. With an extent of 60 and a size of 30, both halve.
    model->Scale(ScaleFactors({extents.y, extents.y, extents.z}, {size, size, height}));
    model->EmitMeshes(builder);
    builder->End();
}

IGenerator* CanGenerator::CopySizesTo(CanGenerator* copy) const
{
    // Host and model are not passed on: the copy needs its own SetHost and loads its own model on
    // its first build. Its materials come from its constructor.
    copy->size = size;
    copy->height = height;
    return copy;
}

void CanGenerator::Save(ISaver* saver)
{
    SaveFloat(saver, "size", size);
    SaveFloat(saver, "height", height);
}

void CanGenerator::Load(ILoader* loader)
{
    size = LoadFloat(loader, "size", size);
    height = LoadFloat(loader, "height", height);
}

QList<QVariantMap> CanGenerator::GetProperties()
{
    PropertiesListBuilder list(GetTitle());
    list.AddSlider("Size", "size", 0.1f, 2000.0f, 2114, 1);
    list.AddSlider("Height", "height", 0.1f, 2000.0f, 2114, 1);
    // The string is the name of the slot, which runs the fit as an undoable change.
    list.AddButton("Fit to images", "fitShapeToImages");
    return list;
}

QObject* CanGenerator::CreateScriptObject()
{
    return new JSCanGenerator(this);
}

void CanGenerator::SetSize(float value)
{
    // The local struct gives this setter a command type of its own, distinct from the one in
    // SetHeight although both change a float.
    struct Cmd : ParameterCommand<CanGenerator, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &CanGenerator::size, Positive(value));
}

void CanGenerator::SetHeight(float value)
{
    struct Cmd : ParameterCommand<CanGenerator, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &CanGenerator::height, Positive(value));
}

bool CanGenerator::DoFitToImages(bool undoable)
{
    const QMap<QString, QSizeF> sizes = PictureSizes(host);
    if (!sizes.contains("Label"))
        return false;
    // A picture without area (not loaded) gives no size: the can would collapse.
    const QSizeF label = sizes.value("Label");
    if (!IsUsable(label))
        return false;
    struct Cmd : FitCommand<CanGenerator, 2>
    {
        using FitCommand::FitCommand;
    };
    // The circumference divided by pi is the diameter: a label 314.16 wide and 120 high gives size
    // 100 and height 120. Fields and values are paired by position.
    return ApplyFit<Cmd>(this, host, undoable, {&CanGenerator::size, &CanGenerator::height},
                         {float(label.width()) / 3.1415927f, float(label.height())});
}

void CanGenerator::fitShapeToImages()
{
    DoFitToImages(true);
}

BeverageCanStandard330mlGenerator::BeverageCanStandard330mlGenerator()
    : CanGenerator(QStringLiteral(":/BeverageCan330Texture.png"))
{
}

IGenerator* BeverageCanStandard330mlGenerator::Clone() const
{
    return CopySizesTo(new BeverageCanStandard330mlGenerator);
}

BeverageCanSlim250mlGenerator::BeverageCanSlim250mlGenerator()
    : CanGenerator(QStringLiteral(":/BeverageCan250Texture.png"))
{
}

IGenerator* BeverageCanSlim250mlGenerator::Clone() const
{
    return CopySizesTo(new BeverageCanSlim250mlGenerator);
}
