// "Box: Tagged": a box whose upper front carries a tag that moves along the front, built from a
// template model and scaled to its size. The front picture is split in two materials, "Tag"
// above and "Front" below; the generator passes the template's parts through itself to lay
// each picture exactly over its part.
#pragma once

#include <vorta/Common.h>
#include <vorta/Generators.h>
#include <vorta/Mesh.h>
#include <vorta/Models.h>
#include <vorta/Serialization.h>

#include <QVariantMap>
#include <memory>

class GeneratorTaggedBox : public IGenerator,
                           public ISerializable,
                           public IScriptable,
                           public IUserInterfaceProperties,
                           public IMeshNodeBuilder
{
    Q_OBJECT
    Q_INTERFACES(ISerializable IScriptable IUserInterfaceProperties)
    Q_PROPERTY(float width READ GetWidth WRITE SetWidth)
    Q_PROPERTY(float height READ GetHeight WRITE SetHeight)
    Q_PROPERTY(float length READ GetLength WRITE SetLength)
    Q_PROPERTY(float tagPosition READ GetTagPosition WRITE SetTagPosition)

public:
    static const char* staticClassName() { return "generator.Boxes.TaggedBox"; }

    Q_INVOKABLE GeneratorTaggedBox();
    ~GeneratorTaggedBox() override;

    // IGenerator
    void SetHost(IGeneratorHost* host) override;
    bool FitToImages() override;
    QStringList MaterialNames() const override;
    QStringList MaterialOrder() const override;
    void BuildMesh(IMeshNodeBuilder* builder) override;
    IGenerator* Clone() const override;

    // ISerializable
    const char* ClassName() const override { return staticClassName(); }
    void Save(ISaver* saver) override;
    void Load(ILoader* loader) override;

    // IUserInterfaceProperties
    QList<QVariantMap> GetProperties() override;

    // IMeshNodeBuilder: the template's parts on their way to the host's builder.
    void Begin() override {}
    void Reserved1() override {}
    void AddMesh(const QString& name, const std::vector<Vertex>& vertices,
                 const std::vector<quint32>& indices, const QString& material,
                 const QVariantMap& parameters) override;
    void End() override {}

    // IScriptable
    QObject* CreateScriptObject() override;

    float GetWidth() const { return width; }
    float GetHeight() const { return height; }
    float GetLength() const { return length; }
    float GetTagPosition() const { return tagPosition; }

    // Undoable; width, height and length at least 0.1, tagPosition 0 … 1.
    void SetWidth(float value);
    void SetHeight(float value);
    void SetLength(float value);
    void SetTagPosition(float value);

    bool DoFitToImages(bool undoable);

public slots:
    void fitShapeToImages();

private:
    // 0 for width, height and length means the box was never sized: the first build takes the
    // template's own size.
    float width = 0.0f;
    float height = 0.0f;
    float length = 0.0f;
    float tagPosition = 0.5f;
    IGeneratorHost* host = nullptr;
    std::unique_ptr<ModelNode> model;
    QVariantMap materials;
    // The host's builder while a build runs.
    IMeshNodeBuilder* targetBuilder = nullptr;
};
