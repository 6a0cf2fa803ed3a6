// Independent geometric measures used by the tool's tests.
#pragma once

#include "mesh_kit.h"

#include <vector>

namespace modelgen::checks {

// Volume enclosed by triangles that run clockwise seen from outside, measured from `origin`.
// For a closed surface the result does not depend on the origin.
inline double SignedVolume(const std::vector<const Mesh*>& meshes, Vec3 origin = {})
{
    double v = 0;
    for (const Mesh* m : meshes)
        for (size_t i = 0; i + 2 < m->indices.size(); i += 3) {
            const Vec3 a = m->positions[m->indices[i]] - origin;
            const Vec3 b = m->positions[m->indices[i + 1]] - origin;
            const Vec3 c = m->positions[m->indices[i + 2]] - origin;
            v -= Dot(a, Cross(b, c)) / 6;
        }
    return v;
}

inline double Area(const Mesh& m)
{
    double s = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vec3 a = m.positions[m.indices[i]];
        s += Length(Cross(m.positions[m.indices[i + 1]] - a, m.positions[m.indices[i + 2]] - a)) / 2;
    }
    return s;
}

// Number of triangles whose winding is not clockwise seen from the side their vertex normals
// point to.
inline int WrongWindings(const Mesh& m)
{
    int wrong = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
        const Vec3 n = m.normals[a] + m.normals[b] + m.normals[c];
        const Vec3 cross = Cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
        if (!(Dot(cross, n) < 0))
            ++wrong;
    }
    return wrong;
}

} // namespace modelgen::checks
