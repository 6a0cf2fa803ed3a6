// "Binder: Angle-D": a ring binder with a metal ring mechanism whose cover carries one
// wrap-around picture. Its template model is kept loaded; every build poses the model's take to
// open the cover, scales the whole model to the binder's size and lets it emit its meshes.
#pragma once

#include <vorta/Common.h>
#include <vorta/Generators.h>
#include <vorta/Serialization.h>

#include <QVariantMap>
#include <memory>

class ModelNode;

class GeneratorAngleDBinder : public IGenerator,
                              public ISerializable,
                              public IScriptable,
                              public IUserInterfaceProperties
{
    Q_OBJECT
    Q_INTERFACES(ISerializable IScriptable IUserInterfaceProperties)
    Q_PROPERTY(float coverAngle READ GetCoverAngle WRITE SetCoverAngle)
    Q_PROPERTY(float width READ GetWidth WRITE SetWidth)
    Q_PROPERTY(float height READ GetHeight WRITE SetHeight)

public:
    static const char* staticClassName() { return "generator.Binders.AngleD"; }

    Q_INVOKABLE GeneratorAngleDBinder();
    ~GeneratorAngleDBinder() override;

    // IGenerator
    void SetHost(IGeneratorHost* host) override;
    bool FitToImages() override;
    QStringList MaterialNames() const override;
    QStringList MaterialOrder() const override;
    // Loads the template on the first build (a binder not sized yet takes the template's size);
    // throws LogicException before the plug-in was initialised and LoadingException when the
    // template cannot be read (the next build tries again).
    void BuildMesh(IMeshNodeBuilder* builder) override;
    IGenerator* Clone() const override;

    QList<QVariantMap> GetProperties() override;
    QObject* CreateScriptObject() override;

    const char* ClassName() const override { return staticClassName(); }
    void Save(ISaver* saver) override;
    void Load(ILoader* loader) override;

    float GetCoverAngle() const { return coverAngle; }
    float GetWidth() const { return width; }
    float GetHeight() const { return height; }
    float GetThickness() const { return thickness; }
    const QVariantMap& Materials() const { return materials; }
    bool HasTemplate() const { return model != nullptr; }

    // Undoable, limited as the comb, wire and coil binders' setters.
    void SetCoverAngle(float value);
    void SetWidth(float value);
    void SetHeight(float value);

    // The "Cover" picture is the whole wrap-around cover: its width is shared between the two
    // boards and the spine in the template's proportion, its height is the binder's.
    bool DoFitToImages(bool undoable);

public slots:
    void fitShapeToImages();

private:
    IGeneratorHost* host = nullptr;
    float width = 0.0f;
    float height = 0.0f;
    float coverAngle = 0.0f;
    float thickness = 0.0f;
    std::unique_ptr<ModelNode> model;
    QVariantMap materials;
};
