// "Pharma: Tube": a squeeze tube whose body runs from a round shoulder into a flat crimped seal,
// with a head (shoulder, neck, orifice) and an optional cap from the cap models.
#pragma once

#include <vorta/Generators.h>
#include <vorta/Mesh.h>
#include <vorta/Models.h>
#include <vorta/Serialization.h>

#include <QStringList>
#include <QVariantMap>
#include <memory>
#include <vector>

class GeneratorTube : public IGenerator,
                      public ISerializable,
                      public IScriptable,
                      public IUserInterfaceProperties
{
    Q_OBJECT
    Q_INTERFACES(ISerializable IScriptable IUserInterfaceProperties)
    Q_PROPERTY(float length READ GetLength WRITE SetLength)
    Q_PROPERTY(float diameter READ GetDiameter WRITE SetDiameter)
    Q_PROPERTY(float volume READ GetVolume WRITE SetVolume)
    Q_PROPERTY(float bottomLength READ GetBottomLength WRITE SetBottomLength)
    Q_PROPERTY(float headHeight READ GetHeadHeight WRITE SetHeadHeight)
    Q_PROPERTY(float neckDiameter READ GetNeckDiameter WRITE SetNeckDiameter)
    Q_PROPERTY(float neckLength READ GetNeckLength WRITE SetNeckLength)
    Q_PROPERTY(QString capType READ GetCapType WRITE SetCapType)
    Q_PROPERTY(int capTypeIdx READ GetCapTypeIdx WRITE SetCapTypeIdx)
    Q_PROPERTY(QStringList capTypeIdxValues READ GetCapTypes)
    Q_PROPERTY(float capHeight READ GetCapHeight WRITE SetCapHeight)

public:
    static const char* staticClassName() { return "generator.pharma.Tube"; }

    Q_INVOKABLE GeneratorTube();
    ~GeneratorTube() override;

    // IGenerator
    void SetHost(IGeneratorHost* host) override;
    bool FitToImages() override { return DoFitToImages(false); }
    QStringList MaterialNames() const override;
    QStringList MaterialOrder() const override;
    // Begin, the cap model's parts (with a cap), "Label" (the body), "Head", End.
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

    // The label picture wraps once around the body (its height the circumference) and runs from
    // the shoulder to the end of the seal (its width). With undo: one command for both values.
    // True when the shape changed.
    bool DoFitToImages(bool undoable);

    float GetLength() const { return length; }
    float GetDiameter() const { return diameter; }
    float GetVolume() const { return volume; }
    float GetBottomLength() const { return bottomLength; }
    float GetHeadHeight() const { return headHeight; }
    float GetNeckDiameter() const { return neckDiameter; }
    float GetNeckLength() const { return neckLength; }
    // The name of the chosen cap; "" for no cap.
    QString GetCapType() const { return capNames.value(capTypeIdx); }
    int GetCapTypeIdx() const { return capTypeIdx; }
    // The cap choices: "" (no cap), then the cap models.
    QStringList GetCapTypes() const { return capNames; }
    float GetCapHeight() const { return capHeight; }
    const QVariantMap& Materials() const { return materials; }
    const ModelNode* CapModel() const { return capModel.get(); }

    // Undoable. Lengths at least 0.1, no upper bound; volume 0 … 1; the cap index 0 … last; a
    // cap name not in the list changes nothing.
    void SetLength(float value);
    void SetDiameter(float value);
    void SetVolume(float value);
    void SetBottomLength(float value);
    void SetHeadHeight(float value);
    void SetNeckDiameter(float value);
    void SetNeckLength(float value);
    void SetCapTypeIdx(int value);
    void SetCapType(const QString& name);
    void SetCapHeight(float value);

    // Turns the head, built along +z from z = length, into tube space: a half turn about y that
    // brings its first ring onto the shoulder at z = -length / 2; u and v become (v, 1 - u).
    void PlaceHead(std::vector<Vertex>& vertices) const;

public slots:
    void fitShapeToImages() { DoFitToImages(true); }

private:
    IGeneratorHost* host = nullptr;
    QVariantMap materials;
    QStringList capNames;
    std::unique_ptr<ModelNode> capModel;
    float length = 15.0f;
    float diameter = 3.0f;
    float volume = 0.5f;
    float bottomLength = 0.5f;
    float headHeight = 0.3f;
    float neckDiameter = 0.8f;
    float neckLength = 0.6f;
    int capTypeIdx = 0;
    float capHeight = 1.0f;
};
