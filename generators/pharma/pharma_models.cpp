/*
 * Lists the cap models in the resource folder and turns a model resource into a loaded node. A
 * name from the list becomes a path again before it reaches the loader, so cutting the extension
 * and adding it back must stay in step.
 */
#include "pharma_models.h"

#include <generatorframe/plugin_context.h>

#include <vorta/Exceptions.h>
#include <vorta/Functions.h>
#include <vorta/IApplicationContext.h>
#include <vorta/Models.h>

#include <QDir>
#include <algorithm>

QStringList CapModelNames()
{
    QStringList files = QDir(QStringLiteral(":/pharma/caps/"))
                            .entryList({QStringLiteral("*.fbx")}, QDir::Files, QDir::NoSort);
    std::sort(files.begin(), files.end(),
              [](const QString& a, const QString& b) { return a.toLower() < b.toLower(); });
    QStringList names;
    // The cut of 4 is the length of ".fbx": "fez-cap.fbx" gives "fez-cap".
    for (const QString& file : files)
        names << file.left(file.size() - 4);
    return names;
}

QString CapModelPath(const QString& name)
{
    return QStringLiteral(":/pharma/caps/") + name + QStringLiteral(".fbx");
}

std::unique_ptr<ModelNode> LoadPharmaModel(const QString& resourcePath, const QVariantMap& materials)
{
    IApplicationContext* context = PluginContext();
    if (!context || !context->ModelNodes())
        throw LogicException(QStringLiteral("The model %1 cannot be loaded before the plug-in is initialised")
                                 .arg(resourcePath));
    const QByteArray bytes = ReadAllFile(resourcePath);
    std::unique_ptr<ModelNode> model(context->ModelNodes()->CreateModelNode(bytes));
    // The bytes serve twice: the factory makes the node from them, then the node loads its content
    // from them.
    if (model)
        model->Load(bytes, materials, nullptr);
    return model;
}

float HeightFactor(float wanted, float modelHeight)
{
    return modelHeight > 0.0f ? wanted / modelHeight : 1.0f;
}
