// "Box: Simple": a rectangular box whose twelve edges are rounded with one radius, one picture
// material per side and one for the inner surface.
#pragma once

#include "box_mesh.h"

#include <vorta/Common.h>
#include <vorta/Generators.h>
#include <vorta/Serialization.h>

#include <QVariantMap>
#include <array>

class GeneratorBoxes : public IGenerator,
                       public ISerializable,
                       public IScriptable,
                       public IUserInterfaceProperties
{
    Q_OBJECT
    Q_INTERFACES(ISerializable IScriptable IUserInterfaceProperties)
    Q_PROPERTY(float width READ GetWidth WRITE SetWidth)
    Q_PROPERTY(float height READ GetHeight WRITE SetHeight)
    Q_PROPERTY(float length READ GetLength WRITE SetLength)
    Q_PROPERTY(float radius READ GetRadius WRITE SetRadius)

public:
    static const char* staticClassName() { return "generator.Boxes.Box"; }

    Q_INVOKABLE GeneratorBoxes();
    ~GeneratorBoxes() override;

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

    // IScriptable
    QObject* CreateScriptObject() override;

    float GetWidth() const { return width; }
    float GetHeight() const { return height; }
    float GetLength() const { return length; }
    float GetRadius() const { return radius; }

    // Undoable; width, height and length at least 0.1, radius at least 0.
    void SetWidth(float value);
    void SetHeight(float value);
    void SetLength(float value);
    void SetRadius(float value);

    // Sizes the box to the pictures of its side materials; true when the size changed.
    bool DoFitToImages(bool undoable);

public slots:
    void fitShapeToImages();

private:
    IGeneratorHost* host = nullptr;
    float width = 15.0f;
    float height = 20.0f;
    float length = 3.0f;
    float radius = 0.2f;
    std::array<QVariantMap, BOX_PART_COUNT> materials;
};
