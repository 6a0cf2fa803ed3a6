// One part of a mesh node: vertices, a checked triangle list and the node's material.
#pragma once

#include <vorta/Materials.h>
#include <vorta/Mesh.h>
#include <vorta/Serialization.h>

#include <QObject>
#include <vector>

// Also the stored form of an imported model's part (class "mesh.static"): generated parts are
// rebuilt by their generator and never saved.
class HostMesh : public QObject, public IMesh, public ISerializable
{
    Q_OBJECT
    Q_INTERFACES(ISerializable)
public:
    static const char* staticClassName() { return "mesh.static"; }

    Q_INVOKABLE HostMesh();
    HostMesh(const QString& name, const std::vector<Vertex>& vertices, const std::vector<quint32>& indices,
             const QString& materialName);

    const std::vector<Vertex>& GetVertices() const override { return vertices_; }
    const std::vector<quint32>& GetIndices() const override { return indices_; }
    IMaterial* GetMaterial() const override { return material_; }
    TBBox<float> GetBBox() const override { return box_; }
    QString GetName() const override { return name_; }

    QString MaterialName() const { return materialName_; }
    void SetMaterial(IMaterial* material) { material_ = material; }

    const char* ClassName() const override { return staticClassName(); }
    void Save(ISaver* saver) override;
    void Load(ILoader* loader) override;

    // Keeps the whole triangles whose three indices are below vertexCount; a trailing
    // partial triangle is dropped too.
    static std::vector<quint32> ValidTriangles(const std::vector<quint32>& indices, size_t vertexCount);

private:
    void SetGeometry(const std::vector<Vertex>& vertices, const std::vector<quint32>& indices);

    QString name_;
    QString materialName_;
    std::vector<Vertex> vertices_;
    std::vector<quint32> indices_;
    TBBox<float> box_;
    IMaterial* material_ = nullptr;
};
