/*
 * Builds small meshes for tests. A box is expanded into vertices and indices appended to the
 * caller's vectors, which are then wrapped as the single part of a static mesh node and added to a
 * scene. The box helper goes through the general mesh helper, so both attach nodes in the same
 * way.
 */
#include <vortatest/mesh_fixtures.h>

#include <hostcore/host_scene.h>
#include <hostcore/mesh_node.h>

Vertex MakeVertex(float x, float y, float z, float nx, float ny, float nz, float u, float v)
{
    Vertex vertex;
    vertex.pos = TVec3<float>{x, y, z};
    vertex.normal = TVec3<float>{nx, ny, nz};
    // Tangent and binormal stay zero; only position, normal and texture coordinates come from the
    // caller.
    vertex.tangent = TVec3<float>{0.0f, 0.0f, 0.0f};
    vertex.binormal = TVec3<float>{0.0f, 0.0f, 0.0f};
    vertex.u = u;
    vertex.v = v;
    vertex.mark = -1;
    return vertex;
}

// Appends 24 vertices and 36 indices and leaves existing content alone, so several boxes can share
// one pair of vectors. Corners are not shared between faces, since each face needs its own normal.
void AppendBox(const TBBox<float>& box, std::vector<Vertex>& vertices, std::vector<quint32>& indices)
{
    const TVec3<float> a = box.min, b = box.max;
    // Each face: outward normal, then its corners counter-clockwise seen from outside; the
    // triangles take them in reverse so that they run clockwise from outside.
    struct Face
    {
        TVec3<float> n;
        TVec3<float> c[4];
    };
    const Face faces[6] = {
        {{1, 0, 0}, {{b.x, a.y, a.z}, {b.x, b.y, a.z}, {b.x, b.y, b.z}, {b.x, a.y, b.z}}},
        {{-1, 0, 0}, {{a.x, b.y, a.z}, {a.x, a.y, a.z}, {a.x, a.y, b.z}, {a.x, b.y, b.z}}},
        {{0, 1, 0}, {{b.x, b.y, a.z}, {a.x, b.y, a.z}, {a.x, b.y, b.z}, {b.x, b.y, b.z}}},
        {{0, -1, 0}, {{a.x, a.y, a.z}, {b.x, a.y, a.z}, {b.x, a.y, b.z}, {a.x, a.y, b.z}}},
        {{0, 0, 1}, {{a.x, a.y, b.z}, {b.x, a.y, b.z}, {b.x, b.y, b.z}, {a.x, b.y, b.z}}},
        {{0, 0, -1}, {{a.x, b.y, a.z}, {b.x, b.y, a.z}, {b.x, a.y, a.z}, {a.x, a.y, a.z}}},
    };
    // Matches the corner order of the faces: on the four side faces the first two corners lie at
    // box.min.z, so v is 1 at the bottom edge and 0 at the top.
    const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (const Face& f : faces) {
        // Indices are relative to the vertices already present. For a second box base starts at
        // 24, so its first triangle is 24, 26, 25.
        const quint32 base = static_cast<quint32>(vertices.size());
        for (int i = 0; i < 4; ++i)
            vertices.push_back(
                MakeVertex(f.c[i].x, f.c[i].y, f.c[i].z, f.n.x, f.n.y, f.n.z, uv[i][0], uv[i][1]));
        const quint32 tri[6] = {0, 2, 1, 0, 3, 2};
        for (quint32 t : tri)
            indices.push_back(base + t);
    }
}

MeshNode* AddStaticMeshNode(HostScene* scene, const QString& name, const std::vector<Vertex>& vertices,
                            const std::vector<quint32>& indices, const QString& material,
                            const QVariantMap& materialParameters, HostNode* parent)
{
    std::vector<MeshPartData> parts;
    parts.push_back(MeshPartData{name, vertices, indices, material, materialParameters});
    MeshNode* node = scene->CreateStaticMesh(name, std::move(parts));
    // Creating the mesh does not pass the parent; the node gets its place in the scene here.
    scene->AddNode(node, parent);
    return node;
}

MeshNode* AddBoxNode(HostScene* scene, const QString& name, const TBBox<float>& box, const QString& material,
                     const QVariantMap& materialParameters, HostNode* parent)
{
    std::vector<Vertex> vertices;
    std::vector<quint32> indices;
    AppendBox(box, vertices, indices);
    return AddStaticMeshNode(scene, name, vertices, indices, material, materialParameters, parent);
}
