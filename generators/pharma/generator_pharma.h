// Pharma generators built from a fixed template model stretched to a diameter, a height and a
// label height: the label band grows or shrinks on its own, and the rest of the body keeps its
// shape and moves out of the label's way. The template's parts are read once and kept in model
// space; every build emits scaled copies.
#pragma once

#include <generatorframe/mesh_part.h>

#include <vorta/Generators.h>
#include <vorta/Mesh.h>
#include <vorta/Serialization.h>

#include <QVariantMap>
#include <memory>
#include <vector>

class GeneratorPharma : public IGenerator,
                        public ISerializable,
                        public IScriptable,
                        public IUserInterfaceProperties,
                        public IMeshNodeBuilder
{
    Q_OBJECT
    Q_INTERFACES(ISerializable IScriptable IUserInterfaceProperties)
    Q_PROPERTY(float diameter READ GetDiameter WRITE SetDiameter)
    Q_PROPERTY(float height READ GetHeight WRITE SetHeight)
    Q_PROPERTY(float labelHeight READ GetLabelHeight WRITE SetLabelHeight)

public:
    // The kind names the label's material file, ":/pharma/material_label_<kind>.mtl".
    explicit GeneratorPharma(const QString& kind);
    ~GeneratorPharma() override;

    // IGenerator
    void SetHost(IGeneratorHost* host) override;
    bool FitToImages() override;
    QStringList MaterialNames() const override;
    QStringList MaterialOrder() const override;
    void BuildMesh(IMeshNodeBuilder* builder) override;

    // The kind's title (the properties list's heading) and template resource.
    virtual QString Title() const = 0;
    virtual QString ModelPath() const = 0;

    // ISerializable
    void Save(ISaver* saver) override;
    void Load(ILoader* loader) override;

    // IUserInterfaceProperties
    QList<QVariantMap> GetProperties() override;

    // IMeshNodeBuilder: the template model emits its parts into the generator while it is read.
    void Begin() override {}
    void AddMesh(const QString& name, const std::vector<Vertex>& vertices,
                 const std::vector<quint32>& indices, const QString& material,
                 const QVariantMap& parameters) override;
    void End() override {}

    // IScriptable
    QObject* CreateScriptObject() override;

    float GetDiameter() const { return diameter; }
    float GetHeight() const { return height; }
    float GetLabelHeight() const { return labelHeight; }
    const QVariantMap& Materials() const { return materials; }

    // Undoable; a value not greater than 0 becomes 0.0001.
    void SetDiameter(float value);
    void SetHeight(float value);
    void SetLabelHeight(float value);

    // The label picture's width becomes the label's circumference and its height the label
    // height; the total height keeps its proportion to the label.
    bool DoFitToImages(bool undoable);

public slots:
    void fitShapeToImages();

protected:
    // The dimensions of a generator copied from this one (a kind's Clone).
    void CopyDimensionsTo(GeneratorPharma* copy) const;

private:
    void ReadTemplate();

    std::vector<std::unique_ptr<MeshPart>> parts;
    int labelPart = -1;
    int labelBackPart = -1;
    TBBox<float> bounds = TBBox<float>::Empty();
    bool modelLoaded = false;
    IGeneratorHost* host = nullptr;
    QVariantMap materials;
    // 0 until loaded, copied or taken from the template's own size by the first build.
    float diameter = 0.0f;
    float height = 0.0f;
    float labelHeight = 0.0f;
};
