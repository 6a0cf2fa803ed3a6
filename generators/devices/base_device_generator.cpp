/*
 * Keeps a device's model path and part materials, loads the model once and emits it on each build.
 * Constructors of the concrete devices call LoadModel, which loads at once if the plug-in context
 * can make model nodes and otherwise leaves the work to the first BuildMesh. Derived classes steer
 * the result through PrepareModel, which runs just before the parts are emitted.
 */
#include "base_device_generator.h"

#include "js_generator_devices.h"

#include <generatorframe/generator_values.h>
#include <generatorframe/plugin_context.h>

#include <vorta/Exceptions.h>
#include <vorta/Functions.h>
#include <vorta/IApplicationContext.h>
#include <vorta/Materials.h>
#include <vorta/Mesh.h>
#include <vortaui/PropertiesList.h>

BaseDeviceGenerator::BaseDeviceGenerator() = default;

BaseDeviceGenerator::~BaseDeviceGenerator() = default;

void BaseDeviceGenerator::LoadModel(const QString& path, const QMap<QString, QString>& materials)
{
    modelPath = path;
    partMaterials = materials;
    IApplicationContext* context = PluginContext();
    if (context && context->ModelNodes())
        LoadNow();
}

// Throws when there is still no context, which a build can run into but LoadModel avoids by
// checking first. The model stays null if the factory makes none.
void BaseDeviceGenerator::LoadNow()
{
    IApplicationContext* context = PluginContext();
    if (!context || !context->ModelNodes())
        throw LogicException(
            QStringLiteral("The device model %1 cannot be loaded before the plug-in is initialised")
                .arg(modelPath));
    QVariantMap materials;
    for (auto it = partMaterials.begin(); it != partMaterials.end(); ++it)
        materials.insert(it.key(), GetDefaultMaterial(QStringLiteral(":/devices/%1.mtl").arg(it.value())));
    const QByteArray bytes = ReadAllFile(modelPath);
    model.reset(context->ModelNodes()->CreateModelNode(bytes));
    if (model)
        model->Load(bytes, materials, nullptr);
}

void BaseDeviceGenerator::SetHost(IGeneratorHost* newHost)
{
    host = newHost;
}

bool BaseDeviceGenerator::FitToImages()
{
    return false;
}

QStringList BaseDeviceGenerator::MaterialOrder() const
{
    return QStringList();
}

void BaseDeviceGenerator::BuildMesh(IMeshNodeBuilder* builder)
{
    // A model that could not be made stays null, so each further build tries again. Both failures
    // throw before Begin, so they leave no build half open.
    if (!model)
        LoadNow();
    if (!model)
        throw LoadingException(QStringLiteral("The device model %1 is not a model").arg(modelPath));
    builder->Begin();
    PrepareModel(model.get());
    model->EmitMeshes(builder);
    builder->End();
}

IGenerator* BaseDeviceGenerator::Clone() const
{
    return CreateCopy();
}

void BaseDeviceGenerator::Save(ISaver*) {}

void BaseDeviceGenerator::Load(ILoader*) {}

void BaseDeviceGenerator::PrepareModel(ModelNode*) {}

QObject* BaseDeviceGenerator::CreateScriptObject()
{
    return new JSBaseDeviceGenerator(this);
}

QList<QVariantMap> BaseDeviceGenerator::GetProperties()
{
    return PropertiesListBuilder(GetTitle());
}
