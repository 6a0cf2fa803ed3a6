// "Box: Sliding": a paper sleeve with a plastic window and an insert that can be drawn out,
// built from a template model (round or square corners) and scaled to its size.
#pragma once

#include <vorta/Common.h>
#include <vorta/Generators.h>
#include <vorta/Models.h>
#include <vorta/Serialization.h>

#include <QVariantMap>
#include <memory>

class GeneratorSlidingBox : public IGenerator,
                            public ISerializable,
                            public IScriptable,
                            public IUserInterfaceProperties
{
    Q_OBJECT
    Q_INTERFACES(ISerializable IScriptable IUserInterfaceProperties)
    Q_PROPERTY(float width READ GetWidth WRITE SetWidth)
    Q_PROPERTY(float height READ GetHeight WRITE SetHeight)
    Q_PROPERTY(float length READ GetLength WRITE SetLength)
    Q_PROPERTY(bool roundCorner READ GetRoundCorner WRITE SetRoundCorner)
    Q_PROPERTY(float innerBox READ GetInnerBox WRITE SetInnerBox)

public:
    static const char* staticClassName() { return "generator.Boxes.SlidingBox"; }

    Q_INVOKABLE GeneratorSlidingBox();
    ~GeneratorSlidingBox() override;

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
    bool GetRoundCorner() const { return roundCorner; }
    float GetInnerBox() const { return innerBox; }

    // Undoable; width, height and length at least 0.1, innerBox 0 … 1. Changing roundCorner
    // drops the loaded template, so that the next build loads the other one.
    void SetWidth(float value);
    void SetHeight(float value);
    void SetLength(float value);
    void SetRoundCorner(bool value);
    void SetInnerBox(float value);

    bool DoFitToImages(bool undoable);

    // The template resource the next build uses.
    QString TemplatePath() const;

public slots:
    void fitShapeToImages();

private:
    // 0 for width, height and length means the box was never sized: the first build takes the
    // template's own size.
    float width = 0.0f;
    float height = 0.0f;
    float length = 0.0f;
    bool roundCorner = true;
    float innerBox = 0.0f;
    IGeneratorHost* host = nullptr;
    std::unique_ptr<ModelNode> model;
    QVariantMap materials;
};
