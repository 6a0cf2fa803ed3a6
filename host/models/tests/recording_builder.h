// Records what a model node emits.
#pragma once

#include <vorta/Mesh.h>

#include <QString>
#include <QVariantMap>
#include <vector>

struct RecordedPart
{
    QString name;
    std::vector<Vertex> vertices;
    std::vector<quint32> indices;
    QString material;
    QVariantMap parameters;
};

class PartRecorder : public IMeshNodeBuilder
{
public:
    void Begin() override { ++begins; }
    void AddMesh(const QString& name, const std::vector<Vertex>& vertices,
                 const std::vector<quint32>& indices, const QString& material,
                 const QVariantMap& parameters) override
    {
        // Copies the vertices and indices, so a recording stays as it was when the node is posed
        // again. Parts keep the order of the calls, which tests index by.
        parts.push_back({name, vertices, indices, material, parameters});
    }
    void End() override { ++ends; }

    std::vector<RecordedPart> parts;
    // Counts only: they don't show when a call came between parts.
    int begins = 0;
    int ends = 0;
};
