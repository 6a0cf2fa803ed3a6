// A mesh node: parts built by its generator (or stored, for an imported model) and the
// materials of those parts.
#pragma once

#include <hostcore/host_node.h>

#include <vorta/Generators.h>
#include <vorta/Materials.h>
#include <vorta/Mesh.h>

#include <QMap>
#include <QPointer>
#include <QVariantMap>
#include <memory>

class HostMesh;
class HostMaterial;
class MeshNodeBuilder;
class GeneratorHostImpl;

// One part as a build hands it over.
struct MeshPartData
{
    QString name;
    std::vector<Vertex> vertices;
    std::vector<quint32> indices;
    QString material;
    QVariantMap parameters;
};

class MeshNode : public HostNode, public IMeshNode
{
    Q_OBJECT
    Q_INTERFACES(IMeshNode)
public:
    static const char* staticClassName() { return "node.mesh"; }

    Q_INVOKABLE MeshNode();
    explicit MeshNode(HostScene* scene, const QString& name = QString());
    ~MeshNode() override;

    int GetType() const override { return NODE_TYPE_MESH; }

    // IMeshNode
    std::vector<IMesh*> GetMeshes() const override;
    std::vector<IMaterial*> GetMaterials() const override;
    TBBox<float> GetBBox() const override;
    IGenerator* GetGenerator() const override { return generator_.data(); }
    void PutToTheFloor() override;
    void NormalizeScaleAndPosition() override;

    // ISerializable
    const char* ClassName() const override { return staticClassName(); }
    void OnLoaded() override;

    HostNode* CloneNode() const override;

    // Takes the generator, hands it this node's IGeneratorHost and follows its changed().
    // Does not build; call Rebuild.
    void AttachGenerator(IGenerator* generator);
    // Asks the generator for its mesh; exceptions of the generator pass through and leave
    // the previous parts in place.
    void Rebuild();
    // Replaces the parts (what the builder's End does) and emits nodeChanged(1).
    void ApplyParts(std::vector<MeshPartData> parts);
    // Parts of an imported model: stored with the project, no generator.
    void SetStaticParts(std::vector<MeshPartData> parts);
    bool HasStaticParts() const { return !generator_ && !parts_.empty(); }

    // Picture sizes of the diffuse pictures, for the generator's fitting.
    QMap<QString, QSizeF> MaterialImageSizes() const;
    // Runs the generator's FitToImages and rebuilds when it changed the shape.
    bool FitToImages();

    HostMaterial* MaterialByName(const QString& name) const;
    // Every material the node keeps, used by parts or not (user edits survive rebuilds).
    const std::vector<HostMaterial*>& AllMaterials() const { return materials_; }

    // Routes an undo command to the scene's history (or runs it when there is no scene).
    void PushCommand(QUndoCommand* command);

protected:
    void SaveContent(ISaver* saver) override;
    void LoadContent(ILoader* loader) override;

private:
    HostMaterial* EnsureMaterial(const QString& name, const QVariantMap& parameters);
    void AdoptMaterial(HostMaterial* material);
    void NotifyMeshesChanged();

    // The generator, the parts and the materials are QObject children of the node.
    QPointer<IGenerator> generator_;
    std::unique_ptr<GeneratorHostImpl> generatorHost_;
    std::unique_ptr<MeshNodeBuilder> builder_;
    std::vector<HostMesh*> parts_;
    std::vector<HostMaterial*> materials_;
    bool building_ = false;
};
