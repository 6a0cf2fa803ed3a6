// Mesh vertices, the host's mesh parts and the sink of a generator's build.
#pragma once

#include <vorta/Common.h>

#include <QString>
#include <QVariantMap>
#include <cstddef>
#include <vector>

class IMaterial;

// The 60-byte mesh vertex: fifteen 4-byte fields. Views upload it as it is (stride 60).
struct Vertex
{
    TVec3<float> pos;
    TVec3<float> normal;
    TVec3<float> tangent;
    TVec3<float> binormal;
    float u;
    float v;
    qint32 mark; // generators set -1
};
static_assert(sizeof(Vertex) == 60, "Vertex is uploaded as 60-byte records");

// One part of a mesh node, owned by the node.
class VORTA_EXPORT IMesh
{
public:
    virtual ~IMesh() = default;
    // In the node's frame.
    virtual const std::vector<Vertex>& GetVertices() const = 0;
    // Triangle list; every index is below the vertex count.
    virtual const std::vector<quint32>& GetIndices() const = 0;
    // Never null.
    virtual IMaterial* GetMaterial() const = 0;
    virtual TBBox<float> GetBBox() const = 0;
    virtual QString GetName() const = 0;
};

// The sink of one build (answered by class name, no interface id).
class VORTA_EXPORT IMeshNodeBuilder
{
public:
    virtual ~IMeshNodeBuilder() = default;

    virtual void Begin() = 0;
    // Unused slot kept between Begin and AddMesh.
    virtual void Reserved1() {}
    // One named part; the receiver copies what it keeps.
    virtual void AddMesh(const QString& name, const std::vector<Vertex>& vertices,
                         const std::vector<quint32>& indices, const QString& material,
                         const QVariantMap& parameters) = 0;
    virtual void End() = 0;
};
