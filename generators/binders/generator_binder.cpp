/*
 * Turns one template holding the parts of all three binder kinds into a finished mesh. The
 * generator is itself a mesh builder: LoadTemplate lets the model emit into it, and AddMesh
 * gathers the parts in templateGroup. Each BuildMesh then assembles a fresh output group from
 * those kept parts, the kind's part names and the current size, sets materials and emits it to the
 * caller's builder. Setters and fits only change the fields, so the template is read once per
 * generator.
 */
#include "generator_binder.h"

#include "binder_assembly.h"
#include "js_generator_binder.h"

#include <generatorframe/generator_values.h>
#include <generatorframe/parameter_command.h>
#include <generatorframe/plugin_context.h>

#include <vorta/Exceptions.h>
#include <vorta/Functions.h>
#include <vorta/IApplicationContext.h>
#include <vorta/Materials.h>
#include <vorta/Models.h>
#include <vortaui/PropertiesList.h>

#include <memory>

namespace {

const char* const kTemplate = ":/binders/binders.fbx";

} // namespace

QVariantMap BinderMaterials()
{
    const std::pair<const char*, const char*> files[] = {
        {"Front", "material_binder_front"},
        {"Back", "material_binder_back"},
        {"Inside", "material_binder_inside"},
        {"Paper", "material_page"},
        {"Leaves", "material_leaves"},
        {"Coil", "material_metal"},
        {"Comb", "material_comb"},
    };
    QVariantMap materials;
    // The keys are the material names that MaterialNames and MaterialOrder list, and BuildMesh
    // looks some of them up again by the same names.
    for (const auto& file : files)
        materials.insert(file.first, GetDefaultMaterial(QStringLiteral(":/binders/%1.mtl").arg(file.second)));
    return materials;
}

// The type id is kept as a byte array because ClassName returns a pointer into it. For each
// subclass it must equal staticClassName: "Wire" gives "generator.Binders.Wire".
GeneratorBinder::GeneratorBinder(int kind, const QString& kindName)
    : kind(kind), kindName(kindName), typeId(("generator.Binders." + kindName).toLatin1()),
      materials(BinderMaterials())
{
}

GeneratorBinder::~GeneratorBinder() = default;

void GeneratorBinder::SetHost(IGeneratorHost* newHost)
{
    host = newHost;
}

bool GeneratorBinder::FitToImages()
{
    return DoFitToImages(false);
}

QStringList GeneratorBinder::MaterialNames() const
{
    return SplitNames("Front,Paper,Inside,Back,Coil,Comb,Leaves");
}

QStringList GeneratorBinder::MaterialOrder() const
{
    return SplitNames("Inside,Leaves,Paper,Front,Back,Coil,Comb");
}

void GeneratorBinder::MakeBindingPartNames(std::array<QString, 7>& names) const
{
    // The order matters, since AssembleBinder receives the names as a plain array. The last three,
    // from index 4 on, get the "_High" suffix: for "Comb", entry 0 is "CombHole" and entry 4 is
    // "CombBinderTop_High".
    const char* const bases[] = {"Hole",      "InsideHole", "PaperHole",   "LeavesHole",
                                 "BinderTop", "BinderMid",  "BinderBottom"};
    for (int i = 0; i < 7; ++i)
        names[i] = kindName + bases[i] + (i >= 4 ? "_High" : "");
}

void GeneratorBinder::LoadTemplate()
{
    IApplicationContext* context = PluginContext();
    // Thrown before the flag is set, so a call that comes too early leaves the generator ready for
    // another try.
    if (!context || !context->ModelNodes())
        throw LogicException(
            QStringLiteral("The binder template cannot be loaded before the plug-in is initialised"));
    templateLoaded = true;
    try {
        const QByteArray bytes = ReadAllFile(kTemplate);
        std::unique_ptr<ModelNode> model(context->ModelNodes()->CreateModelNode(bytes));
        if (!model)
            throw LoadingException(QStringLiteral("The binder template %1 is not a model").arg(kTemplate));
        model->Load(bytes, materials, nullptr);
        // Calls back into this object's AddMesh once for each mesh the model emits, which fills
        // templateGroup.
        model->EmitMeshes(this);
    } catch (...) {
        // A failed read is not kept: the next build reads the template again.
        templateLoaded = false;
        // Drops parts collected before the failure; otherwise a second read would add them again
        // and the group would hold duplicates.
        templateGroup.Clear();
        throw;
    }
}

// The template group is only read here, so builds at different sizes and angles do not affect each
// other. An exception from loading leaves before the caller's builder has been started.
void GeneratorBinder::BuildMesh(IMeshNodeBuilder* builder)
{
    if (!templateLoaded)
        LoadTemplate();
    std::array<QString, 7> names;
    MakeBindingPartNames(names);
    MeshPartGroup output;
    AssembleBinder(templateGroup, names, {kind, width, height, coverAngle}, output);
    // The first part of each of these names takes the generator's material; the others keep
    // what their template parts carried.
    for (const char* name : {"Front", "Back", "Inside", "Paper"})
        output.SetParameters(name, materials.value(name).toMap());
    // The assembly names the binding "Coil" for every kind. For a comb the part's name, material
    // and parameters are switched together, and this has to happen before Emit.
    if (kind == 0) {
        if (MeshPart* comb = output.Find("Coil")) {
            comb->name = "Comb";
            comb->material = "Comb";
            comb->parameters = materials.value("Comb").toMap();
        }
    }
    builder->Begin();
    output.Emit(builder);
    builder->End();
}

// Only the angle and the size are copied. The new object has no host, makes its own materials and
// reads the template on its first build. The concrete subclass is created so that the copy has the
// right kind, names and type id.
IGenerator* GeneratorBinder::Clone() const
{
    GeneratorBinder* copy = nullptr;
    switch (kind) {
    case 1:
        copy = new GeneratorBinderWire;
        break;
    case 2:
        copy = new GeneratorBinderCoil;
        break;
    default:
        copy = new GeneratorBinderComb;
        break;
    }
    copy->coverAngle = coverAngle;
    copy->width = width;
    copy->height = height;
    return copy;
}

QList<QVariantMap> GeneratorBinder::GetProperties()
{
    PropertiesListBuilder list("Binder: " + kindName);
    // The second strings are the names of the Q_PROPERTY entries and of the slot in the class;
    // rename them together.
    list.AddPercentSlider("Cover angle", "coverAngle", true);
    list.AddSlider("Width", "width", 0.1f, 2000.0f, 2114, 1);
    list.AddSlider("Height", "height", 0.1f, 2000.0f, 2114, 1);
    list.AddButton("Fit to images", "fitShapeToImages");
    return list;
}

QObject* GeneratorBinder::CreateScriptObject()
{
    return new JSGeneratorBinder(this);
}

// Copies the emitted data into a part owned by the template group, so nothing refers to the model
// after LoadTemplate has destroyed it.
void GeneratorBinder::AddMesh(const QString& name, const std::vector<Vertex>& vertices,
                              const std::vector<quint32>& indices, const QString& material,
                              const QVariantMap& parameters)
{
    std::unique_ptr<MeshPart> part(new MeshPart);
    part->name = name;
    part->material = material;
    part->parameters = parameters;
    part->vertices = vertices;
    part->indices = indices;
    // The box is worked out from the vertices, so it must come after they are assigned.
    part->UpdateBox();
    templateGroup.Add(std::move(part));
}

void GeneratorBinder::Save(ISaver* saver)
{
    SaveFloat(saver, "cover-angle", coverAngle);
    SaveFloat(saver, "width", width);
    SaveFloat(saver, "height", height);
}

void GeneratorBinder::Load(ILoader* loader)
{
    // The keys must match those in Save. Values are not limited here as they are in the setters.
    coverAngle = LoadFloat(loader, "cover-angle", coverAngle);
    width = LoadFloat(loader, "width", width);
    height = LoadFloat(loader, "height", height);
}

void GeneratorBinder::SetCoverAngle(float value)
{
    struct Cmd : ParameterCommand<GeneratorBinder, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &GeneratorBinder::coverAngle, ClampUnit(value));
}

void GeneratorBinder::SetWidth(float value)
{
    struct Cmd : ParameterCommand<GeneratorBinder, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    // A NaN fails the comparison and becomes 0.1, like anything at or below that limit.
    SetParameter<Cmd>(this, host, &GeneratorBinder::width, value > 0.1f ? value : 0.1f);
}

void GeneratorBinder::SetHeight(float value)
{
    struct Cmd : ParameterCommand<GeneratorBinder, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &GeneratorBinder::height, value > 0.1f ? value : 0.1f);
}

bool GeneratorBinder::DoFitToImages(bool undoable)
{
    const QMap<QString, QSizeF> sizes = PictureSizes(host);
    // A present "Front" entry is taken even when it holds no usable size.
    const char* name = sizes.contains("Front") ? "Front" : (sizes.contains("Back") ? "Back" : nullptr);
    // If "Front" is present but empty, the fit fails even when "Back" has a good size. A usable 20
    // by 30 picture gives width 20 and height 30.
    if (!name || !IsUsable(sizes.value(name)))
        return false;
    const QSizeF size = sizes.value(name);
    struct Cmd : FitCommand<GeneratorBinder, 2>
    {
        using FitCommand::FitCommand;
    };
    // Both fields go into one command and change together; the undoable flag is true from the slot
    // and false from FitToImages.
    return ApplyFit<Cmd>(this, host, undoable, {&GeneratorBinder::width, &GeneratorBinder::height},
                         {float(size.width()), float(size.height())});
}

void GeneratorBinder::fitShapeToImages()
{
    DoFitToImages(true);
}
