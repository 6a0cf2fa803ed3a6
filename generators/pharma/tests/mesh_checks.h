// Checks that hold for every part the pharma generators build.
#pragma once

#include <vortatest/recording_mesh_builder.h>

#include <cmath>
#include <gtest/gtest.h>

inline float Radius(const Vertex& v)
{
    return std::hypot(v.pos.x, v.pos.y);
}

// Indices in range, whole triangles, mark -1.
inline void ExpectWellFormed(const RecordingMeshBuilder::Part& part)
{
    SCOPED_TRACE(part.name.toStdString());
    EXPECT_EQ(part.indices.size() % 3, 0u);
    for (quint32 i : part.indices)
        ASSERT_LT(i, part.vertices.size());
    for (const Vertex& v : part.vertices)
        ASSERT_EQ(v.mark, -1);
}

// Seen from the side its vertex normals point to, a clockwise triangle has its right-handed
// face normal (b - a) x (c - a) pointing away from the viewer. Triangles without area (at the
// axis, between coincident rings) and corners without normals have no side to be seen from.
inline int CountNotClockwise(const RecordingMeshBuilder::Part& part)
{
    int bad = 0;
    for (size_t t = 0; t + 2 < part.indices.size(); t += 3) {
        const Vertex& a = part.vertices[part.indices[t]];
        const Vertex& b = part.vertices[part.indices[t + 1]];
        const Vertex& c = part.vertices[part.indices[t + 2]];
        const TVec3<float> face = Cross(b.pos - a.pos, c.pos - a.pos);
        if (Length(face) < 1e-7f)
            continue;
        const TVec3<float> n = a.normal + b.normal + c.normal;
        if (Length(n) < 1e-6f)
            continue;
        if (!(Dot(face, n) < 0.0f))
            ++bad;
    }
    return bad;
}
