// A small generator for host tests: a box of width x length x height made of two parts,
// "Front" (the -y face) and "Body" (the other five), with a Qt property per dimension.
#pragma once

#include <vorta/Generators.h>
#include <vorta/Serialization.h>

#include <QUndoCommand>

class TestBoxGenerator : public IGenerator, public ISerializable
{
    Q_OBJECT
    Q_INTERFACES(ISerializable)
    Q_PROPERTY(float width READ GetWidth WRITE SetWidth)
public:
    static const char* staticClassName() { return "generator.Test.Box"; }

    Q_INVOKABLE TestBoxGenerator();

    void SetHost(IGeneratorHost* host) override { host_ = host; }
    bool FitToImages() override;
    QStringList MaterialNames() const override { return {QStringLiteral("Front"), QStringLiteral("Body")}; }
    QStringList MaterialOrder() const override { return {}; }
    void BuildMesh(IMeshNodeBuilder* builder) override;
    IGenerator* Clone() const override;

    const char* ClassName() const override { return staticClassName(); }
    void Save(ISaver* saver) override;
    void Load(ILoader* loader) override;

    float GetWidth() const { return width_; }
    // Undoable through the host; without a host the value is set directly.
    void SetWidth(float width);

    IGeneratorHost* Host() const { return host_; }
    int buildCount = 0;
    int changedCount = 0;

private:
    friend class SetWidthCommand;
    IGeneratorHost* host_ = nullptr;
    float width_ = 10.0f;
    float length_ = 4.0f;
    float height_ = 6.0f;
};

// A cube of side 8 centred on its origin, as the shapes of the palette are built: half of it
// lies below z = 0.
class TestCentredCubeGenerator : public IGenerator
{
    Q_OBJECT
public:
    static const char* staticClassName() { return "generator.Test.CentredCube"; }

    Q_INVOKABLE TestCentredCubeGenerator() = default;

    void SetHost(IGeneratorHost*) override {}
    bool FitToImages() override { return false; }
    QStringList MaterialNames() const override { return {QStringLiteral("Body")}; }
    QStringList MaterialOrder() const override { return {}; }
    void BuildMesh(IMeshNodeBuilder* builder) override;
    IGenerator* Clone() const override { return new TestCentredCubeGenerator; }
};

// A creatable class that is not serialisable (stands for a view, a renderer, an uploader).
class TestNotSerializable : public QObject
{
    Q_OBJECT
public:
    static const char* staticClassName() { return "test.NotSerializable"; }
    Q_INVOKABLE TestNotSerializable() = default;
};
