// "Pharma: Bottle": a glass bottle of revolution with a paper label, an optional liquid and a
// cap chosen from the cap models. Also made for the records of old vial projects.
#pragma once

#include <vorta/Generators.h>
#include <vorta/Models.h>
#include <vorta/Serialization.h>

#include <QStringList>
#include <QVariantMap>
#include <memory>

class GeneratorBottle : public IGenerator,
                        public ISerializable,
                        public IScriptable,
                        public IUserInterfaceProperties
{
    Q_OBJECT
    Q_INTERFACES(ISerializable IScriptable IUserInterfaceProperties)
    Q_PROPERTY(float diameter READ GetDiameter WRITE SetDiameter)
    Q_PROPERTY(float height READ GetHeight WRITE SetHeight)
    Q_PROPERTY(float labelHeight READ GetLabelHeight WRITE SetLabelHeight)
    Q_PROPERTY(bool labelHeightEnabled READ GetShowLabel)
    Q_PROPERTY(float topHeight READ GetTopHeight WRITE SetTopHeight)
    Q_PROPERTY(float neckDiameter READ GetNeckDiameter WRITE SetNeckDiameter)
    Q_PROPERTY(float neckCurve READ GetNeckCurve WRITE SetNeckCurve)
    Q_PROPERTY(float topCurve READ GetTopCurve WRITE SetTopCurve)
    Q_PROPERTY(float bottomCurve READ GetBottomCurve WRITE SetBottomCurve)
    Q_PROPERTY(QString capType READ GetCapType WRITE SetCapType)
    Q_PROPERTY(int capTypeIdx READ GetCapTypeIdx WRITE SetCapTypeIdx)
    Q_PROPERTY(QStringList capTypeIdxValues READ GetCapTypes)
    Q_PROPERTY(float capHeight READ GetCapHeight WRITE SetCapHeight)
    Q_PROPERTY(bool showLabel READ GetShowLabel WRITE SetShowLabel)
    Q_PROPERTY(bool showLiquid READ GetShowLiquid WRITE SetShowLiquid)
    Q_PROPERTY(float liquidLevel READ GetLiquidLevel WRITE SetLiquidLevel)
    Q_PROPERTY(bool liquidLevelEnabled READ GetShowLiquid)
    Q_PROPERTY(bool replaceGlassWithLabel READ GetReplaceGlassWithLabel WRITE SetReplaceGlassWithLabel)
    Q_PROPERTY(bool replaceGlassWithLabelEnabled READ GetShowLabel)

public:
    static const char* staticClassName() { return "generator.pharma.Bottle"; }

    Q_INVOKABLE GeneratorBottle();
    ~GeneratorBottle() override;

    // IGenerator
    void SetHost(IGeneratorHost* host) override;
    bool FitToImages() override;
    QStringList MaterialNames() const override;
    QStringList MaterialOrder() const override;
    void BuildMesh(IMeshNodeBuilder* builder) override;
    IGenerator* Clone() const override;

    // ISerializable; a bottle loaded from a vial record saves itself as a bottle.
    const char* ClassName() const override { return staticClassName(); }
    void Save(ISaver* saver) override;
    void Load(ILoader* loader) override;

    // IUserInterfaceProperties
    QList<QVariantMap> GetProperties() override;

    // IScriptable
    QObject* CreateScriptObject() override;

    float GetDiameter() const { return diameter; }
    float GetHeight() const { return height; }
    float GetLabelHeight() const { return labelHeight; }
    float GetLiquidLevel() const { return liquidLevel; }
    float GetNeckDiameter() const { return neckDiameter; }
    float GetNeckHeight() const { return neckHeight; }
    float GetTopHeight() const { return topHeight; }
    float GetNeckCurve() const { return neckCurve; }
    float GetTopCurve() const { return topCurve; }
    float GetBottomCurve() const { return bottomCurve; }
    // The name of the chosen cap; "" for no cap.
    QString GetCapType() const { return capTypes.value(capTypeIdx); }
    int GetCapTypeIdx() const { return capTypeIdx; }
    // The cap choices: "" (no cap), then the cap models.
    QStringList GetCapTypes() const { return capTypes; }
    float GetCapHeight() const { return capHeight; }
    bool GetShowLabel() const { return showLabel; }
    bool GetShowLiquid() const { return showLiquid; }
    bool GetReplaceGlassWithLabel() const { return replaceGlassWithLabel; }
    // The material parameters of each part.
    const QVariantMap& Materials() const { return materials; }
    // The loaded cap model (null before the build that needs it, and after the cap changed).
    const ModelNode* CapModel() const { return capModel.get(); }

    // Undoable. Diameter and the heights: not above 0 becomes 0.0001; neck diameter: not above 0
    // becomes 0.4; the curves 0 … 1; cap height at least 0.1; the cap index 0 … last. A cap name
    // that is not in the list changes nothing.
    void SetDiameter(float value);
    void SetHeight(float value);
    void SetLabelHeight(float value);
    void SetLiquidLevel(float value);
    void SetNeckDiameter(float value);
    void SetTopHeight(float value);
    void SetNeckCurve(float value);
    void SetTopCurve(float value);
    void SetBottomCurve(float value);
    void SetCapTypeIdx(int value);
    void SetCapType(const QString& name);
    void SetCapHeight(float value);
    void SetShowLabel(bool value);
    void SetShowLiquid(bool value);
    void SetReplaceGlassWithLabel(bool value);

    // Sizes the bottle to the label picture: its width becomes the circumference and its height
    // the label height; the height and the shoulder grow in proportion.
    bool DoFitToImages(bool undoable);

public slots:
    void fitShapeToImages();

private:
    IGeneratorHost* host = nullptr;
    QVariantMap materials;
    QStringList capTypes;
    std::unique_ptr<ModelNode> capModel;
    float diameter = 4.0f;
    float height = 7.6f;
    float labelHeight = 5.0f;
    float liquidLevel = 8.0f;
    float neckDiameter = 2.6f;
    // Set only by loading an old bottle record: no property, not saved.
    float neckHeight = 0.5f;
    float topHeight = 0.7f;
    float neckCurve = 0.5f;
    float topCurve = 0.5f;
    float bottomCurve = 0.5f;
    int capTypeIdx = 0;
    float capHeight = 0.7f;
    bool showLabel = true;
    bool showLiquid = false;
    bool replaceGlassWithLabel = false;
};
