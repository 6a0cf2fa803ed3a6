// Mugs: a template model of the deliverable's resources dressed with materials from material
// files and scaled so that its cross-section (measured on y; x follows, handle included)
// matches the diameter and its z extent the height.
#pragma once

#include <vorta/Common.h>
#include <vorta/Generators.h>
#include <vorta/Models.h>
#include <vorta/Serialization.h>

#include <QVariantMap>
#include <memory>

class PropertiesListBuilder;

class GeneratorMug : public IGenerator,
                     public ISerializable,
                     public IScriptable,
                     public IUserInterfaceProperties
{
    Q_OBJECT
    Q_INTERFACES(ISerializable IScriptable IUserInterfaceProperties)
    Q_PROPERTY(float diameter READ GetDiameter WRITE SetDiameter)
    Q_PROPERTY(float height READ GetHeight WRITE SetHeight)

public:
    ~GeneratorMug() override;

    // IGenerator
    void SetHost(IGeneratorHost* host) override;
    bool FitToImages() override;
    QStringList MaterialOrder() const override;
    void BuildMesh(IMeshNodeBuilder* builder) override;

    virtual const char* GetTitle() const = 0;
    virtual const char* GetModelPath() const = 0;

    // ISerializable
    void Save(ISaver* saver) override;
    void Load(ILoader* loader) override;

    // Rows of the concrete mug between the sliders and the fit button.
    virtual void AddCustomProperties(PropertiesListBuilder& list);
    // Shows or hides model parts just before the model is emitted.
    virtual void PrepareModel();

    // IUserInterfaceProperties
    QList<QVariantMap> GetProperties() override;

    // IScriptable
    QObject* CreateScriptObject() override;

    float GetDiameter() const { return diameter; }
    float GetHeight() const { return height; }
    const QVariantMap& Materials() const { return materials; }

    // Undoable; a value not above 0 becomes 0.0001.
    void SetDiameter(float value);
    void SetHeight(float value);

    // The "Body" picture wraps once around the mug: its width is the circumference.
    bool DoFitToImages(bool undoable);

public slots:
    void fitShapeToImages();

protected:
    GeneratorMug();
    // The sizes of this mug given to a new one of the same class.
    void CopySizesTo(GeneratorMug* copy) const;

    IGeneratorHost* host = nullptr;
    std::unique_ptr<ModelNode> model;
    QVariantMap materials;

private:
    // 0 until a project gives them or the first build takes them from the model.
    float diameter = 0.0f;
    float height = 0.0f;
};
