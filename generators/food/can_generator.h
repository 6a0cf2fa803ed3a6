// Beverage cans: a can model of the deliverable's resources, scaled to the user's diameter
// ("size", measured on the model's y axis) and height (its z axis), dressed with a label and a
// metal material defined here.
#pragma once

#include <vorta/Common.h>
#include <vorta/Generators.h>
#include <vorta/Models.h>
#include <vorta/Serialization.h>

#include <QVariantMap>
#include <memory>

class CanGenerator : public IGenerator,
                     public ISerializable,
                     public IScriptable,
                     public IUserInterfaceProperties
{
    Q_OBJECT
    Q_INTERFACES(ISerializable IScriptable IUserInterfaceProperties)
    Q_PROPERTY(float size READ GetSize WRITE SetSize)
    Q_PROPERTY(float height READ GetHeight WRITE SetHeight)

public:
    ~CanGenerator() override;

    // IGenerator
    void SetHost(IGeneratorHost* host) override;
    bool FitToImages() override;
    QStringList MaterialNames() const override;
    QStringList MaterialOrder() const override;
    void BuildMesh(IMeshNodeBuilder* builder) override;

    // The title of the properties list and the resource path of the can model.
    virtual const char* GetTitle() const = 0;
    virtual const char* GetModelPath() const = 0;

    // ISerializable
    void Save(ISaver* saver) override;
    void Load(ILoader* loader) override;

    // IUserInterfaceProperties
    QList<QVariantMap> GetProperties() override;

    // IScriptable
    QObject* CreateScriptObject() override;

    float GetSize() const { return size; }
    float GetHeight() const { return height; }
    const QVariantMap& Materials() const { return materials; }

    // Undoable; a value not above 0 becomes 0.0001.
    void SetSize(float value);
    void SetHeight(float value);

    // The "Label" picture wraps once around the can: its width is the circumference and its
    // height the can's height.
    bool DoFitToImages(bool undoable);

public slots:
    void fitShapeToImages();

protected:
    // The label picture of the concrete can.
    explicit CanGenerator(const QString& labelTexture);
    // The sizes of this can given to a new one of the same class.
    IGenerator* CopySizesTo(CanGenerator* copy) const;

private:
    IGeneratorHost* host = nullptr;
    std::unique_ptr<ModelNode> model;
    QVariantMap materials;
    // 0 until a project gives them or the first build takes them from the model.
    float size = 0.0f;
    float height = 0.0f;
};

class BeverageCanStandard330mlGenerator : public CanGenerator
{
    Q_OBJECT

public:
    static const char* staticClassName() { return "generator.cans.BeverageCanStandard330ml"; }

    Q_INVOKABLE BeverageCanStandard330mlGenerator();

    IGenerator* Clone() const override;
    const char* GetTitle() const override { return "Can 330ml"; }
    const char* GetModelPath() const override { return ":/BeverageCanStandard330ml.fbx"; }
    const char* ClassName() const override { return staticClassName(); }
};

class BeverageCanSlim250mlGenerator : public CanGenerator
{
    Q_OBJECT

public:
    static const char* staticClassName() { return "generator.cans.BeverageCanSlim250ml"; }

    Q_INVOKABLE BeverageCanSlim250mlGenerator();

    IGenerator* Clone() const override;
    const char* GetTitle() const override { return "Can 250ml"; }
    const char* GetModelPath() const override { return ":/BeverageCanSlim250ml.fbx"; }
    const char* ClassName() const override { return staticClassName(); }
};
