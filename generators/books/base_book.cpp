/*
 * Keeps what books have in common: a size, a material map and the parts of a template model.
 * Loading a template makes the book its own mesh receiver: LoadTemplateModel lets the model node
 * call AddMesh, which stores each part and grows the shared model box. Setters go through undo
 * commands, while loading and cloning write the size directly. Fitting to pictures is left to
 * DoFitToImages in the derived class.
 */
#include "base_book.h"

#include <generatorframe/parameter_command.h>
#include <generatorframe/plugin_context.h>

#include <vorta/Exceptions.h>
#include <vorta/Functions.h>
#include <vorta/IApplicationContext.h>
#include <vorta/Materials.h>
#include <vorta/Models.h>
#include <vortaui/PropertiesList.h>

#include <cmath>
#include <memory>

BaseBook::BaseBook()
{
    AddMaterial("Spread", ":/book/material_spread.mtl");
    AddMaterial("Leaves", ":/book/material_leaves.mtl");
    AddMaterial("Endsheet", ":/book/material_endsheet.mtl");
    AddMaterial("Headband", ":/book/material_headband.mtl");
}

BaseBook::~BaseBook() = default;

// The pointer is only borrowed: the book never deletes its host.
void BaseBook::SetHost(IGeneratorHost* newHost)
{
    host = newHost;
}

// The path without an undo step, for callers such as SetOpenedAtCommand that restore the size
// themselves.
bool BaseBook::FitToImages()
{
    return DoFitToImages(false);
}

void BaseBook::fitShapeToImages()
{
    DoFitToImages(true);
}

QStringList BaseBook::MaterialNames() const
{
    return QStringList();
}

QStringList BaseBook::MaterialOrder() const
{
    return QStringList();
}

void BaseBook::Save(ISaver* saver)
{
    saver->SaveValue("width", QVariant(width));
    saver->SaveValue("height", QVariant(height));
}

void BaseBook::Load(ILoader* loader)
{
    width = LoadedSize(loader, "width", width, true);
    height = LoadedSize(loader, "height", height, false);
}

float BaseBook::LoadedSize(ILoader* loader, const QString& key, float current, bool zeroMeansUnsized)
{
    // The current value doubles as the default and is compared before any clamping, so a height
    // still at 0 stays 0 when its key is missing. With a current value of 5, a stored -3 becomes
    // 0.0001, and a stored 0 stays 0 only for the width.
    const float value = loader->Value(key, QVariant(current)).toFloat();
    // A missing key gives the current value back, which is kept as it is.
    if (value == current || !std::isfinite(value))
        return current;
    if (zeroMeansUnsized && value == 0.0f)
        return 0.0f;
    return PositiveSize(value);
}

void BaseBook::CopyParametersTo(BaseBook* target) const
{
    target->width = width;
    target->height = height;
}

float BaseBook::PositiveSize(float value)
{
    return value > 0.0f ? value : 0.0001f;
}

void BaseBook::SetWidth(float value)
{
    struct Cmd : ParameterCommand<BaseBook, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    // The value is clamped before the command is made, so setting 0 gives 0.0001 and cannot turn a
    // sized book back into an unsized one.
    SetParameter<Cmd>(this, host, &BaseBook::width, PositiveSize(value));
}

void BaseBook::SetHeight(float value)
{
    struct Cmd : ParameterCommand<BaseBook, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &BaseBook::height, PositiveSize(value));
}

void BaseBook::AddPropertiesBeforeFit(PropertiesListBuilder&) {}

void BaseBook::AddPropertiesAfterFit(PropertiesListBuilder&) {}

void BaseBook::SelectParts()
{
    for (BookPart& part : parts)
        part.enabled = true;
}

void BaseBook::AddMesh(const QString& name, const std::vector<Vertex>& vertices,
                       const std::vector<quint32>& indices, const QString& material,
                       const QVariantMap& parameters)
{
    BookPart part;
    part.name = name;
    part.material = material;
    part.parameters = parameters;
    part.source = vertices;
    part.working = vertices;
    part.indices = indices;
    part.box = PositionsBox(vertices);
    // A part without a valid box is still stored but leaves the model box untouched.
    if (part.box.IsValid())
        modelBox.Grow(part.box);
    parts.push_back(std::move(part));
}

void BaseBook::ClearParts()
{
    parts.clear();
    modelBox = TBBox<float>::Empty();
}

void BaseBook::Recentre()
{
    RecentreParts(parts, modelBox);
}

// The leading :: picks the free function; without it the call would find this method again and
// recurse without end.
void BaseBook::RemapU(std::vector<Vertex>& vertices, const ArcLengthTable& table) const
{
    ::RemapU(vertices, table);
}

void BaseBook::LoadTemplateModel(const QString& resourcePath)
{
    modelLoaded = true;
    // Parts are appended by AddMesh, so those of an earlier template must go first.
    ClearParts();
    try {
        IApplicationContext* context = PluginContext();
        if (!context || !context->ModelNodes())
            throw LogicException(
                QStringLiteral("The book model %1 cannot be loaded before the plug-in is initialised")
                    .arg(resourcePath));
        const QByteArray bytes = ReadAllFile(resourcePath);
        std::unique_ptr<ModelNode> model(context->ModelNodes()->CreateModelNode(bytes));
        if (!model)
            throw LoadingException(QStringLiteral("The book model %1 is not a model").arg(resourcePath));
        model->Load(bytes, materials, nullptr);
        model->EmitMeshes(this);
    } catch (...) {
        // A failure while meshes are being emitted can leave some parts behind; they are dropped
        // before the exception goes on to the caller.
        ClearParts();
        modelLoaded = false;
        throw;
    }
}

void BaseBook::AddMaterial(const QString& name, const QString& materialFile)
{
    materials.insert(name, GetDefaultMaterial(materialFile));
}
