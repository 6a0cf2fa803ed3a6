// What the picture stack, the stack plus one and the picture fan share: the card's size, corner
// and thickness, the number of cards, the gap between them and the disorder; their undoable
// setters, the fit to the "Image" (else "Back") picture, saving and loading, and the default
// materials of the parts "Image", "Back", "Side" and "Border".
#pragma once

#include "image_mesh_part.h"

#include <vorta/Common.h>
#include <vorta/Generators.h>
#include <vorta/Serialization.h>

#include <QVariantMap>
#include <functional>

class BaseStackGenerator : public IGenerator,
                           public ISerializable,
                           public IScriptable,
                           public IUserInterfaceProperties
{
    Q_OBJECT
    Q_INTERFACES(ISerializable IScriptable IUserInterfaceProperties)
    Q_PROPERTY(float width READ GetWidth WRITE SetWidth)
    Q_PROPERTY(float height READ GetHeight WRITE SetHeight)
    Q_PROPERTY(float corner READ GetCorner WRITE SetCorner)
    Q_PROPERTY(float thickness READ GetThickness WRITE SetThickness)
    Q_PROPERTY(float space READ GetSpace WRITE SetSpace)
    Q_PROPERTY(float disorder READ GetDisorder WRITE SetDisorder)
    Q_PROPERTY(int numberImages READ GetNumberImages WRITE SetNumberImages)

public:
    ~BaseStackGenerator() override;

    // IGenerator (MaterialNames, BuildMesh and Clone are the kinds')
    void SetHost(IGeneratorHost* host) override;
    bool FitToImages() override;
    QStringList MaterialNames() const override;
    QStringList MaterialOrder() const override;

    // ISerializable: the common values; each kind appends its own.
    void Save(ISaver* saver) override;
    // Throws InvalidParameterException for a stored count outside 1 .. 100, leaving every value
    // as it was.
    void Load(ILoader* loader) override;

    float GetWidth() const { return width; }
    float GetHeight() const { return height; }
    float GetCorner() const { return corner; }
    float GetThickness() const { return thickness; }
    float GetSpace() const { return space; }
    float GetDisorder() const { return disorder; }
    int GetNumberImages() const { return numberImages; }
    const QVariantMap& Materials() const { return materials; }

    // Undoable. Width and height: 0 or less becomes 0.0001; corner, thickness and disorder
    // 0 .. 1; space 0 .. 100. The count must lie in 1 .. 100: another throws
    // InvalidParameterException and changes nothing.
    void SetWidth(float value);
    void SetHeight(float value);
    void SetCorner(float value);
    void SetThickness(float value);
    void SetSpace(float value);
    void SetNumberImages(int value);
    void SetDisorder(float value);

    bool DoFitToImages(bool undoable);

public slots:
    void fitShapeToImages();

protected:
    BaseStackGenerator();

    // The kinds' BuildMesh: the card built from the current values, arranged by the layout into
    // an empty list, handed to the builder between Begin and End.
    typedef std::function<void(ImageMeshPartList& result, const ImageMeshPartList& card, int count,
                               float disorder, float space)>
        Layout;
    void BuildCards(IMeshNodeBuilder* builder, const Layout& layout) const;
    // The seven common values into a clone.
    void CopyValuesTo(BaseStackGenerator* copy) const;

    IGeneratorHost* host = nullptr;
    float width = 25.0f;
    float height = 18.0f;
    float corner = 0.02f;
    float thickness = 0.03f;
    float space = 0.01f;
    float disorder = 0.0f;
    qint32 numberImages = 20;
    QVariantMap materials;
};
