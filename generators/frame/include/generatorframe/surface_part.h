// One mesh part while a procedural generator builds it from its own geometry: vertices with
// their texture directions, and triangles under the rule that a triangle without area is left
// out. Also the inner surface that repeats parts facing inwards.
#pragma once

#include <vorta/Mesh.h>

#include <vector>

// The direction made tangent to the surface at the unit normal: its part along the normal
// removed, then normalised; a direction along the normal gives zero.
TVec3<float> TangentAlong(const TVec3<float>& direction, const TVec3<float>& normal);

// Appends the triangle (a, b, c) unless its positions span no area, that is unless the squared
// length of (pb - pa) x (pc - pa) is greater than 0; a skipped triangle leaves its vertices unused.
void AddTriangleWithArea(const std::vector<Vertex>& vertices, std::vector<quint32>& indices, quint32 a,
                         quint32 b, quint32 c);

struct SurfacePart
{
    std::vector<Vertex> vertices;
    std::vector<quint32> indices;
    // Directions in which u and v grow on the part; each vertex gets them made tangent to its
    // normal as its tangent and binormal.
    TVec3<float> uDirection{1.0f, 0.0f, 0.0f};
    TVec3<float> vDirection{0.0f, 1.0f, 0.0f};

    // The index the next vertex gets.
    quint32 Next() const { return quint32(vertices.size()); }
    // Appends a vertex (mark -1) and returns its index.
    quint32 Add(const TVec3<float>& position, const TVec3<float>& normal, const TVec2<float>& uv);
    void Triangle(quint32 a, quint32 b, quint32 c) { AddTriangleWithArea(vertices, indices, a, b, c); }
};

// Appends a part facing inwards to an inner surface: its vertices with negated normals (all else
// kept), and each of its triangles (a, b, c) as (c, b, a), offset by the vertices already there.
void AppendFacingInwards(const std::vector<Vertex>& vertices, const std::vector<quint32>& indices,
                         std::vector<Vertex>& insideVertices, std::vector<quint32>& insideIndices);
