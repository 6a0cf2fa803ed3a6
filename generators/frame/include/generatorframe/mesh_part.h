// One named mesh part held by a generator between receiving it (from a template model or its
// own geometry code) and handing it to the host's builder.
#pragma once

#include <vorta/Mesh.h>

#include <QString>
#include <QVariantMap>
#include <memory>
#include <vector>

struct MeshPart
{
    QString name;
    QString material;
    // The material's parameters, as AddMesh passes them.
    QVariantMap parameters;
    std::vector<Vertex> vertices;
    // Three per triangle, indices into this part's own vertices.
    std::vector<quint32> indices;
    // Box of the vertex positions; empty (minimum at the largest float, maximum at its
    // negative) for a part without vertices.
    TBBox<float> box = TBBox<float>::Empty();

    // Recomputes box from the vertices.
    void UpdateBox();
    // The part to a builder's AddMesh.
    void AddTo(IMeshNodeBuilder* builder) const;
};

// A builder that keeps what it is given: the parts of one build, each with its box.
class MeshPartCollector : public IMeshNodeBuilder
{
public:
    // Drops the parts of an earlier build.
    void Begin() override;
    void AddMesh(const QString& name, const std::vector<Vertex>& vertices,
                 const std::vector<quint32>& indices, const QString& material,
                 const QVariantMap& parameters) override;
    void End() override {}

    // The first part of that name, or null.
    MeshPart* Find(const QString& name) const;

    std::vector<std::unique_ptr<MeshPart>> parts;
};
