// The sink a mesh node's generator builds into, and the undo target it is given.
#pragma once

#include <hostcore/mesh_node.h>

#include <vorta/Generators.h>
#include <vorta/Mesh.h>

// Collects the parts between Begin and End, then hands them to the node at End.
class MeshNodeBuilder : public IMeshNodeBuilder
{
public:
    explicit MeshNodeBuilder(MeshNode* node) : node_(node) {}

    void Begin() override;
    void AddMesh(const QString& name, const std::vector<Vertex>& vertices,
                 const std::vector<quint32>& indices, const QString& material,
                 const QVariantMap& parameters) override;
    void End() override;

private:
    MeshNode* node_;
    std::vector<MeshPartData> pending_;
    bool open_ = false;
};

// Collects parts without a node (an imported model's parts before its node exists).
class PartsCollector : public IMeshNodeBuilder
{
public:
    void Begin() override { parts.clear(); }
    void AddMesh(const QString& name, const std::vector<Vertex>& vertices,
                 const std::vector<quint32>& indices, const QString& material,
                 const QVariantMap& parameters) override
    {
        parts.push_back(MeshPartData{name, vertices, indices, material, parameters});
    }
    void End() override {}

    std::vector<MeshPartData> parts;
};

class GeneratorHostImpl : public IGeneratorHost
{
public:
    explicit GeneratorHostImpl(MeshNode* node) : node_(node) {}

    void Push(QUndoCommand* command) override { node_->PushCommand(command); }
    QMap<QString, QSizeF> MaterialImageSizes() const override { return node_->MaterialImageSizes(); }

private:
    MeshNode* node_;
};
