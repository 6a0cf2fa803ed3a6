// Checks of built meshes that hold for every shape: indices in range, unit normals, outside
// triangles clockwise seen from the side the normals point to, and closed surfaces.
#pragma once

#include <vortatest/recording_mesh_builder.h>

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <tuple>
#include <vector>

inline void PrintTo(const TVec3<float>& v, std::ostream* os)
{
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

// Every index below the vertex count, a whole number of triangles, mark -1 everywhere.
inline void ExpectWellFormed(const RecordingMeshBuilder::Part& part)
{
    SCOPED_TRACE(part.name.toStdString());
    EXPECT_EQ(part.indices.size() % 3, 0u);
    for (quint32 i : part.indices)
        ASSERT_LT(i, part.vertices.size());
    for (const Vertex& v : part.vertices)
        ASSERT_EQ(v.mark, -1);
}

inline void ExpectUnitNormals(const RecordingMeshBuilder::Part& part, float tolerance = 1e-5f)
{
    SCOPED_TRACE(part.name.toStdString());
    int bad = 0;
    for (const Vertex& v : part.vertices) {
        if (std::fabs(Length(v.normal) - 1.0f) > tolerance)
            ++bad;
    }
    EXPECT_EQ(bad, 0) << "vertices whose normal is not of unit length";
}

// Seen from the side its vertex normals point to, a clockwise triangle has its right-handed
// face normal (b - a) x (c - a) pointing away from the viewer.
inline void ExpectClockwiseFromNormalSide(const RecordingMeshBuilder::Part& part)
{
    SCOPED_TRACE(part.name.toStdString());
    int bad = 0;
    for (size_t t = 0; t + 2 < part.indices.size(); t += 3) {
        const Vertex& a = part.vertices[part.indices[t]];
        const Vertex& b = part.vertices[part.indices[t + 1]];
        const Vertex& c = part.vertices[part.indices[t + 2]];
        const TVec3<float> face = Cross(b.pos - a.pos, c.pos - a.pos);
        if (!(Dot(face, a.normal + b.normal + c.normal) < 0.0f))
            ++bad;
    }
    EXPECT_EQ(bad, 0) << "triangles that are not clockwise seen from their normals' side";
}

// Positions closer than the tolerance share one id, whatever grid cells they fall in.
class PositionWelder
{
public:
    explicit PositionWelder(float tolerance) : tolerance_(tolerance) {}

    int Id(const TVec3<float>& p)
    {
        const long cx = std::lround(std::floor(p.x / tolerance_)),
                   cy = std::lround(std::floor(p.y / tolerance_)),
                   cz = std::lround(std::floor(p.z / tolerance_));
        for (long dx = -1; dx <= 1; ++dx)
            for (long dy = -1; dy <= 1; ++dy)
                for (long dz = -1; dz <= 1; ++dz) {
                    auto it = cells_.find(std::make_tuple(cx + dx, cy + dy, cz + dz));
                    if (it == cells_.end())
                        continue;
                    for (const auto& entry : it->second) {
                        if (Length(entry.first - p) <= tolerance_)
                            return entry.second;
                    }
                }
        cells_[std::make_tuple(cx, cy, cz)].push_back({p, count_});
        return count_++;
    }

private:
    float tolerance_;
    int count_ = 0;
    std::map<std::tuple<long, long, long>, std::vector<std::pair<TVec3<float>, int>>> cells_;
};

// Directed edges over all parts, with positions welded: a closed, consistently wound surface
// has each directed edge once and its opposite once.
inline int CountUnpairedEdges(const std::vector<const RecordingMeshBuilder::Part*>& parts,
                              float tolerance = 1e-4f)
{
    PositionWelder welder(tolerance);
    std::map<std::pair<int, int>, int> edges;
    for (const RecordingMeshBuilder::Part* part : parts) {
        for (size_t t = 0; t + 2 < part->indices.size(); t += 3) {
            const int v[3] = {welder.Id(part->vertices[part->indices[t]].pos),
                              welder.Id(part->vertices[part->indices[t + 1]].pos),
                              welder.Id(part->vertices[part->indices[t + 2]].pos)};
            for (int e = 0; e < 3; ++e)
                ++edges[{v[e], v[(e + 1) % 3]}];
        }
    }
    int unpaired = 0;
    for (const auto& edge : edges) {
        auto opposite = edges.find({edge.first.second, edge.first.first});
        if (edge.second != 1 || opposite == edges.end() || opposite->second != 1)
            ++unpaired;
    }
    return unpaired;
}
