// Devices: fixed template models of the deliverable's resources, dressed per part from material
// files and emitted at the model's own size.
#pragma once

#include <vorta/Common.h>
#include <vorta/Generators.h>
#include <vorta/Models.h>
#include <vorta/Serialization.h>

#include <QMap>
#include <QVariantMap>
#include <memory>

class BaseDeviceGenerator : public IGenerator,
                            public ISerializable,
                            public IScriptable,
                            public IUserInterfaceProperties
{
    Q_OBJECT
    Q_INTERFACES(ISerializable IScriptable IUserInterfaceProperties)

public:
    ~BaseDeviceGenerator() override;

    // IGenerator
    void SetHost(IGeneratorHost* host) override;
    bool FitToImages() override;
    QStringList MaterialOrder() const override;
    void BuildMesh(IMeshNodeBuilder* builder) override;
    IGenerator* Clone() const override;

    // ISerializable: devices have no values of their own.
    void Save(ISaver* saver) override;
    void Load(ILoader* loader) override;

    // A new device of the concrete class with its own model.
    virtual BaseDeviceGenerator* CreateCopy() const = 0;
    virtual QString GetTitle() const = 0;
    // Shows or hides model parts just before the model is emitted.
    virtual void PrepareModel(ModelNode* model);

    // IScriptable
    QObject* CreateScriptObject() override;
    // IUserInterfaceProperties: the title and nothing else.
    QList<QVariantMap> GetProperties() override;

    // The model node, null when the host could make none.
    ModelNode* Model() const { return model.get(); }

protected:
    BaseDeviceGenerator();
    // Reads every part's material from ":/devices/<material>.mtl" (parts in key order) and loads
    // the model with them. Before the plug-in is initialised the model is loaded by the first
    // build instead.
    void LoadModel(const QString& modelPath, const QMap<QString, QString>& partMaterials);

    IGeneratorHost* host = nullptr;

private:
    void LoadNow();

    std::unique_ptr<ModelNode> model;
    QString modelPath;
    QMap<QString, QString> partMaterials;
};
