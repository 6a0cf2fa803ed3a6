/*
 * Builds the vertices and triangles of procedural parts. Add derives each vertex's tangent and
 * binormal from the part's directions, and the triangle filter reads positions by index, so
 * vertices must be added before their triangles.
 */
#include <generatorframe/surface_part.h>

TVec3<float> TangentAlong(const TVec3<float>& direction, const TVec3<float>& normal)
{
    return Normalized(direction - normal * Dot(direction, normal));
}

void AddTriangleWithArea(const std::vector<Vertex>& vertices, std::vector<quint32>& indices, quint32 a,
                         quint32 b, quint32 c)
{
    const TVec3<float>& p = vertices[a].pos;
    const TVec3<float> n = Cross(vertices[b].pos - p, vertices[c].pos - p);
    // Written as a negation so that NaN positions are skipped too.
    if (!(Dot(n, n) > 0.0f))
        return;
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
}

quint32 SurfacePart::Add(const TVec3<float>& position, const TVec3<float>& normal, const TVec2<float>& uv)
{
    Vertex v;
    v.pos = position;
    v.normal = normal;
    v.tangent = TangentAlong(uDirection, normal);
    v.binormal = TangentAlong(vDirection, normal);
    v.u = uv.x;
    v.v = uv.y;
    v.mark = -1;
    vertices.push_back(v);
    return quint32(vertices.size() - 1);
}

void AppendFacingInwards(const std::vector<Vertex>& vertices, const std::vector<quint32>& indices,
                         std::vector<Vertex>& insideVertices, std::vector<quint32>& insideIndices)
{
    // Taken before anything is appended, as the copied triangles must point at the copies. With 10
    // vertices already there, (0, 1, 2) becomes (12, 11, 10).
    const quint32 base = quint32(insideVertices.size());
    for (Vertex v : vertices) {
        v.normal = -v.normal;
        insideVertices.push_back(v);
    }
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        insideIndices.push_back(indices[t + 2] + base);
        insideIndices.push_back(indices[t + 1] + base);
        insideIndices.push_back(indices[t] + base);
    }
}
