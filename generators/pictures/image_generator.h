// "Image": one picture card, standing, with rounded corners, an optional frame, a thickness and
// a bend. The pictures are the diffuse textures of the materials "Image" (front) and "Back".
#pragma once

#include <vorta/Common.h>
#include <vorta/Generators.h>
#include <vorta/Serialization.h>

#include <QVariantMap>

class ImageGenerator : public IGenerator,
                       public ISerializable,
                       public IScriptable,
                       public IUserInterfaceProperties
{
    Q_OBJECT
    Q_INTERFACES(ISerializable IScriptable IUserInterfaceProperties)
    Q_PROPERTY(float width READ GetWidth WRITE SetWidth)
    Q_PROPERTY(float height READ GetHeight WRITE SetHeight)
    Q_PROPERTY(float corner READ GetCorner WRITE SetCorner)
    Q_PROPERTY(float border READ GetBorder WRITE SetBorder)
    Q_PROPERTY(float bend READ GetBend WRITE SetBend)
    Q_PROPERTY(float thickness READ GetThickness WRITE SetThickness)

public:
    static const char* staticClassName() { return "generator.Images.Image"; }

    Q_INVOKABLE ImageGenerator();
    ~ImageGenerator() override;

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
    float GetCorner() const { return corner; }
    float GetBorder() const { return border; }
    float GetBend() const { return bend; }
    float GetThickness() const { return thickness; }
    const QVariantMap& Materials() const { return materials; }

    // Undoable. Width and height: 0 or less (NaN too) becomes 0.0001, no upper limit; corner,
    // border and thickness 0 .. 1; bend -100 .. 100 (per cent of a full turn).
    void SetWidth(float value);
    void SetHeight(float value);
    void SetCorner(float value);
    void SetBorder(float value);
    void SetBend(float value);
    void SetThickness(float value);

    // Takes the size of the "Image" picture (else the "Back" picture) one to one.
    bool DoFitToImages(bool undoable);

public slots:
    void fitShapeToImages();

private:
    IGeneratorHost* host = nullptr;
    float width = 25.0f;
    float height = 18.0f;
    float corner = 0.02f;
    float border = 0.0f;
    float bend = 0.0f;
    float thickness = 0.03f;
    QVariantMap materials;
};

// What the picture generators share: the default materials of the parts "Image", "Back",
// "Side" and "Border", the size a card takes from its pictures, and the clamps of the setters.
QVariantMap ImageMaterials();
// The "Image" picture's size, else the "Back" picture's; false without a usable one.
bool PictureCardSize(IGeneratorHost* host, float& width, float& height);
// 0 or less (NaN too) becomes 0.0001.
float PositiveLength(float value);
// min .. max, NaN becomes min.
float ClampTo(float min, float max, float value);
