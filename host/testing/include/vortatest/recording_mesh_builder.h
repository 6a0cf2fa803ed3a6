// An IMeshNodeBuilder that records every call of a build.
#pragma once

#include <vorta/Mesh.h>

#include <QStringList>
#include <vector>

class RecordingMeshBuilder : public IMeshNodeBuilder
{
public:
    struct Part
    {
        QString name;
        std::vector<Vertex> vertices;
        std::vector<quint32> indices;
        QString material;
        QVariantMap parameters;
    };

    void Begin() override;
    void Reserved1() override { calls.append(QStringLiteral("Reserved1")); }
    void AddMesh(const QString& name, const std::vector<Vertex>& vertices,
                 const std::vector<quint32>& indices, const QString& material,
                 const QVariantMap& parameters) override;
    void End() override;

    // "Begin", "AddMesh:<name>", "End" in call order, over every build.
    QStringList calls;
    // The parts added since the last Begin.
    std::vector<Part> parts;
    int beginCount = 0;
    int endCount = 0;

    QStringList PartNames() const;
    // The first part of that name, or null.
    const Part* Find(const QString& name) const;
    size_t VertexCount() const;
    size_t TriangleCount() const;
    void Clear();
};
