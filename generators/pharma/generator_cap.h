// "Cap": one of the bottle's cap models on its own, brought to a neck diameter and a cap height.
#pragma once

#include <vorta/Generators.h>
#include <vorta/Models.h>
#include <vorta/Serialization.h>

#include <QStringList>
#include <QVariantMap>
#include <memory>

class GeneratorCap : public IGenerator,
                     public ISerializable,
                     public IScriptable,
                     public IUserInterfaceProperties
{
    Q_OBJECT
    Q_INTERFACES(ISerializable IScriptable IUserInterfaceProperties)
    Q_PROPERTY(float neckDiameter READ GetNeckDiameter WRITE SetNeckDiameter)
    Q_PROPERTY(QString capType READ GetCapType WRITE SetCapType)
    Q_PROPERTY(int capTypeIdx READ GetCapTypeIdx WRITE SetCapTypeIdx)
    Q_PROPERTY(QStringList capTypeIdxValues READ GetCapTypes)
    Q_PROPERTY(float capHeight READ GetCapHeight WRITE SetCapHeight)

public:
    static const char* staticClassName() { return "generator.pharma.Cap"; }

    Q_INVOKABLE GeneratorCap();
    ~GeneratorCap() override;

    // IGenerator; a cap has no pictures to fit and lists no materials of its own.
    void SetHost(IGeneratorHost* host) override;
    bool FitToImages() override { return false; }
    QStringList MaterialNames() const override { return {}; }
    QStringList MaterialOrder() const override { return {}; }
    void BuildMesh(IMeshNodeBuilder* builder) override;
    IGenerator* Clone() const override;

    // ISerializable
    const char* ClassName() const override { return staticClassName(); }
    void Save(ISaver* saver) override;
    void Load(ILoader* loader) override;

    // IUserInterfaceProperties
    QList<QVariantMap> GetProperties() override;

    // IScriptable
    QObject* CreateScriptObject() override;

    float GetNeckDiameter() const { return neckDiameter; }
    QString GetCapType() const { return capTypes.value(capTypeIdx); }
    int GetCapTypeIdx() const { return capTypeIdx; }
    // The cap models, without an empty choice.
    QStringList GetCapTypes() const { return capTypes; }
    float GetCapHeight() const { return capHeight; }
    const QVariantMap& Materials() const { return materials; }
    const ModelNode* CapModel() const { return capModel.get(); }

    // Undoable. Neck diameter: not above 0 becomes 0.4 (a smaller positive value is kept); cap
    // height at least 0.1; the index 0 … last; a name not in the list changes nothing.
    void SetNeckDiameter(float value);
    void SetCapTypeIdx(int value);
    void SetCapType(const QString& name);
    void SetCapHeight(float value);

private:
    IGeneratorHost* host = nullptr;
    QVariantMap materials;
    QStringList capTypes;
    std::unique_ptr<ModelNode> capModel;
    float neckDiameter = 2.6f;
    int capTypeIdx = 0;
    float capHeight = 0.7f;
};
