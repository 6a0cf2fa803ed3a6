// "Box: Rounded": a closed box whose twelve edges are rounded, with one radius for each of the
// four vertical edges, one for the four top edges and one for the four bottom edges.
#pragma once

#include "box_mesh.h"
#include "rounded_box_mesh.h"

#include <vorta/Common.h>
#include <vorta/Generators.h>
#include <vorta/Serialization.h>

#include <QVariantMap>
#include <array>

class GeneratorRoundedBox : public IGenerator,
                            public ISerializable,
                            public IScriptable,
                            public IUserInterfaceProperties
{
    Q_OBJECT
    Q_INTERFACES(ISerializable IScriptable IUserInterfaceProperties)
    Q_PROPERTY(float width READ GetWidth WRITE SetWidth)
    Q_PROPERTY(float height READ GetHeight WRITE SetHeight)
    Q_PROPERTY(float length READ GetLength WRITE SetLength)
    Q_PROPERTY(float radiusV1 READ GetRadiusV1 WRITE SetRadiusV1)
    Q_PROPERTY(float radiusV2 READ GetRadiusV2 WRITE SetRadiusV2)
    Q_PROPERTY(float radiusV3 READ GetRadiusV3 WRITE SetRadiusV3)
    Q_PROPERTY(float radiusV4 READ GetRadiusV4 WRITE SetRadiusV4)
    Q_PROPERTY(float radiusTop READ GetRadiusTop WRITE SetRadiusTop)
    Q_PROPERTY(float radiusBottom READ GetRadiusBottom WRITE SetRadiusBottom)

public:
    // Indices of SetRadius and GetRadius: the vertical edges at (-x, -y), (-x, +y), (+x, +y),
    // (+x, -y), then the top edges and the bottom edges.
    enum
    {
        RADIUS_TOP = 4,
        RADIUS_BOTTOM = 5,
        RADIUS_COUNT = 6
    };

    static const char* staticClassName() { return "generator.Boxes.RoundedBox"; }

    Q_INVOKABLE GeneratorRoundedBox();
    ~GeneratorRoundedBox() override;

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
    // 0 for an index of 6 or more.
    float GetRadius(unsigned long index) const { return index < RADIUS_COUNT ? radii[index] : 0.0f; }
    float GetRadiusV1() const { return radii[0]; }
    float GetRadiusV2() const { return radii[1]; }
    float GetRadiusV3() const { return radii[2]; }
    float GetRadiusV4() const { return radii[3]; }
    float GetRadiusTop() const { return radii[RADIUS_TOP]; }
    float GetRadiusBottom() const { return radii[RADIUS_BOTTOM]; }

    // Undoable; width, height and length at least 0.1.
    void SetWidth(float value);
    void SetHeight(float value);
    void SetLength(float value);
    // Undoable, at least 0; an index of 6 or more is ignored. No upper bound: the mesh limits the
    // radii to what the box allows each time it is built.
    void SetRadius(unsigned long index, float value);
    void SetRadiusV1(float value) { SetRadius(0, value); }
    void SetRadiusV2(float value) { SetRadius(1, value); }
    void SetRadiusV3(float value) { SetRadius(2, value); }
    void SetRadiusV4(float value) { SetRadius(3, value); }
    void SetRadiusTop(float value) { SetRadius(RADIUS_TOP, value); }
    void SetRadiusBottom(float value) { SetRadius(RADIUS_BOTTOM, value); }

    // Sizes the box to the pictures of its side materials, as the simple box does; true when the
    // size changed.
    bool DoFitToImages(bool undoable);

public slots:
    void fitShapeToImages();

private:
    IGeneratorHost* host = nullptr;
    float width = 15.0f;
    float height = 20.0f;
    float length = 3.0f;
    RoundedBoxRadii radii = {0.9f, 0.9f, 0.9f, 0.9f, 0.2f, 0.2f};
    std::array<QVariantMap, BOX_PART_COUNT> materials;
};
