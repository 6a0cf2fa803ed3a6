/*
 * Logs the calls made on a mesh builder and keeps copies of the parts for tests to query. Begin
 * drops the parts of the previous build, while the log and the counters run on until Clear.
 */
#include <vortatest/recording_mesh_builder.h>

void RecordingMeshBuilder::Begin()
{
    calls.append(QStringLiteral("Begin"));
    ++beginCount;
    parts.clear();
}

void RecordingMeshBuilder::AddMesh(const QString& name, const std::vector<Vertex>& vertices,
                                   const std::vector<quint32>& indices, const QString& material,
                                   const QVariantMap& parameters)
{
    calls.append(QStringLiteral("AddMesh:") + name);
    parts.push_back(Part{name, vertices, indices, material, parameters});
}

void RecordingMeshBuilder::End()
{
    calls.append(QStringLiteral("End"));
    ++endCount;
}

QStringList RecordingMeshBuilder::PartNames() const
{
    QStringList names;
    for (const Part& p : parts)
        names << p.name;
    return names;
}

// The first part with the name wins. The pointer refers into the parts vector, so a later AddMesh,
// Begin or Clear may invalidate it.
const RecordingMeshBuilder::Part* RecordingMeshBuilder::Find(const QString& name) const
{
    for (const Part& p : parts) {
        if (p.name == name)
            return &p;
    }
    return nullptr;
}

size_t RecordingMeshBuilder::VertexCount() const
{
    size_t n = 0;
    for (const Part& p : parts)
        n += p.vertices.size();
    return n;
}

size_t RecordingMeshBuilder::TriangleCount() const
{
    size_t n = 0;
    // Division is done per part and drops leftovers: 7 indices count as 2 triangles.
    for (const Part& p : parts)
        n += p.indices.size() / 3;
    return n;
}

void RecordingMeshBuilder::Clear()
{
    calls.clear();
    parts.clear();
    beginCount = endCount = 0;
}
