// The comb, wire and coil ring binders: one generator class for the three, built by cutting the
// shared template model into sections and putting them back together at the binder's size and
// cover opening. The kinds differ only in the template parts of their binding.
#pragma once

#include "mesh_part_group.h"

#include <vorta/Common.h>
#include <vorta/Generators.h>
#include <vorta/Mesh.h>
#include <vorta/Serialization.h>

#include <QVariantMap>
#include <array>

class GeneratorBinder : public IGenerator,
                        public ISerializable,
                        public IScriptable,
                        public IUserInterfaceProperties,
                        public IMeshNodeBuilder
{
    Q_OBJECT
    Q_INTERFACES(ISerializable IScriptable IUserInterfaceProperties)
    Q_PROPERTY(float coverAngle READ GetCoverAngle WRITE SetCoverAngle)
    Q_PROPERTY(float width READ GetWidth WRITE SetWidth)
    Q_PROPERTY(float height READ GetHeight WRITE SetHeight)

public:
    // kind 0, 1, 2 with the kind names "Comb", "Wire", "Coil".
    GeneratorBinder(int kind, const QString& kindName);
    ~GeneratorBinder() override;

    // IGenerator
    void SetHost(IGeneratorHost* host) override;
    bool FitToImages() override;
    QStringList MaterialNames() const override;
    QStringList MaterialOrder() const override;
    // Reads the template on the first build; throws LogicException before the plug-in was
    // initialised and LoadingException when the template cannot be read (the next build tries
    // again).
    void BuildMesh(IMeshNodeBuilder* builder) override;
    IGenerator* Clone() const override;

    // IUserInterfaceProperties
    QList<QVariantMap> GetProperties() override;
    // IScriptable
    QObject* CreateScriptObject() override;

    // IMeshNodeBuilder: collects the template's parts into the template group.
    void Begin() override {}
    void AddMesh(const QString& name, const std::vector<Vertex>& vertices,
                 const std::vector<quint32>& indices, const QString& material,
                 const QVariantMap& parameters) override;
    void End() override {}

    // ISerializable
    const char* ClassName() const override { return typeId.constData(); }
    void Save(ISaver* saver) override;
    // Takes the stored values as they are; a missing key keeps the field.
    void Load(ILoader* loader) override;

    int Kind() const { return kind; }
    const QString& KindName() const { return kindName; }
    float GetCoverAngle() const { return coverAngle; }
    float GetWidth() const { return width; }
    float GetHeight() const { return height; }
    const QVariantMap& Materials() const { return materials; }
    const MeshPartGroup& TemplateGroup() const { return templateGroup; }

    // Undoable. The cover angle 0 .. 1; width and height at least 0.1, no upper limit.
    void SetCoverAngle(float value);
    void SetWidth(float value);
    void SetHeight(float value);

    // Takes the size of the "Front" picture (else the "Back" picture) one to one.
    bool DoFitToImages(bool undoable);

    // The seven template part names of this kind's binding, in entry order.
    void MakeBindingPartNames(std::array<QString, 7>& names) const;

public slots:
    void fitShapeToImages();

private:
    void LoadTemplate();

    IGeneratorHost* host = nullptr;
    int kind;
    QString kindName;
    QByteArray typeId;
    float coverAngle = 0.0f;
    float width = 8.4f;
    float height = 12.0f;
    bool templateLoaded = false;
    MeshPartGroup templateGroup;
    QVariantMap materials;
};

class GeneratorBinderComb : public GeneratorBinder
{
public:
    static const char* staticClassName() { return "generator.Binders.Comb"; }
    GeneratorBinderComb() : GeneratorBinder(0, "Comb") {}
};

class GeneratorBinderWire : public GeneratorBinder
{
public:
    static const char* staticClassName() { return "generator.Binders.Wire"; }
    GeneratorBinderWire() : GeneratorBinder(1, "Wire") {}
};

class GeneratorBinderCoil : public GeneratorBinder
{
public:
    static const char* staticClassName() { return "generator.Binders.Coil"; }
    GeneratorBinderCoil() : GeneratorBinder(2, "Coil") {}
};

// The default materials of the comb, wire and coil binders, by material name.
QVariantMap BinderMaterials();
