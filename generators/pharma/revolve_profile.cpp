/*
 * Sweeps a profile around the z axis into rings of vertices joined by triangles. Each pair of
 * distinct neighbouring points becomes a curve, flattened to a list of points, and each of these
 * yields a ring. A strip is indexed just before its upper ring is appended, so the order of the
 * two calls matters. Normals come last, when the positions of all the call's rings are known.
 * Existing vertices and indices are left alone, so calls can be chained on the same vectors.
 */
#include "revolve_profile.h"

#include <pharmageometry/profile_curve.h>

#include <algorithm>
#include <cmath>

namespace {

TVec2<float> LimitTangent(const TVec2<float>& tangent, float limit)
{
    // A zero tangent passes unchanged, and the division is reached only with a length above zero.
    const float length = Length(tangent);
    if (length > limit)
        return tangent * (limit / length);
    return tangent;
}

void AppendRing(std::vector<Vertex>& vertices, const TVec2<float>& q, float v)
{
    for (int k = 0; k < kRevolveRing; ++k) {
        Vertex vertex{};
        // The step is 1/32, so the seam vertex gets u = 1 exactly while vertex 0 has 0.
        vertex.u = float(k) * 0.03125f;
        const float angle = vertex.u * 6.2831855f + 1.5707964f;
        vertex.pos = {std::cos(angle) * q.x, std::sin(angle) * q.x, q.y};
        vertex.v = v;
        vertex.mark = -1;
        vertices.push_back(vertex);
    }
}

// Joins the last ring to the one about to be appended, whose vertex 0 gets index b.
void AppendStrip(std::vector<quint32>& indices, quint32 b)
{
    // The repeated seam vertex closes the tube, so k + 1 needs no wrap. With b = 33 the first quad
    // gives 33, 34, 0 and 34, 1, 0.
    for (quint32 k = 0; k < quint32(kRevolveRing - 1); ++k) {
        indices.insert(indices.end(), {b + k, b + k + 1, b + k - kRevolveRing});
        indices.insert(indices.end(), {b + k + 1, b + k - (kRevolveRing - 1), b + k - kRevolveRing});
    }
}

} // namespace

void RevolveProfile(std::vector<Vertex>& vertices, std::vector<quint32>& indices, size_t count,
                    const ProfilePoint* points, bool reverse, float& v)
{
    const size_t firstVertex = vertices.size();
    const size_t firstIndex = indices.size();
    bool ringEmitted = false;

    for (size_t i = 1; i < count; ++i) {
        const TVec2<float> p0{points[i - 1].x, points[i - 1].y}, p1{points[i].x, points[i].y};
        if (p0 == p1)
            continue;
        const float limit = 3.0f * Length(p1 - p0);
        const TVec2<float> t0 = LimitTangent({points[i - 1].tx, points[i - 1].ty}, limit);
        const TVec2<float> t1 = LimitTangent({points[i].tx, points[i].ty}, limit);
        std::vector<TVec2<float>> q;
        pharma::ProfileCurve(p0, t0, p1, t1, pharma::kBottleProfileTolerance).Tessellate(q);

        // A zero tangent is a crease: the ring repeats the previous segment's last one and no
        // triangles join the two, so the normals do not blend across the corner.
        const bool crease = t0.x == 0.0f && t0.y == 0.0f;
        // Without a crease the segment's first point is the ring already there, so it is skipped.
        const size_t first = (!ringEmitted || crease) ? 0 : 1;
        for (size_t j = first; j < q.size(); ++j) {
            if (j > 0) {
                AppendStrip(indices, quint32(vertices.size()));
                v += Length(q[j] - q[j - 1]);
            }
            AppendRing(vertices, q[j], v);
            ringEmitted = true;
        }
    }

    const size_t rings = (vertices.size() - firstVertex) / kRevolveRing;
    for (size_t r = 0; r < rings; ++r) {
        const size_t ring = firstVertex + r * kRevolveRing;
        // The end rings have a neighbour on one side only and use themselves for the other. At a
        // crease the neighbouring ring coincides, so each side takes its slope from its own
        // segment.
        const size_t prev = r > 0 ? ring - kRevolveRing : ring;
        const size_t next = r + 1 < rings ? ring + kRevolveRing : ring;
        for (int k = 0; k < kRevolveRing; ++k) {
            // Steps over the seam's double: vertex 0 looks back to 31 and vertex 32 on to 1, which
            // gives both the same normal.
            const size_t left = ring + size_t(k == 0 ? kRevolveRing - 2 : k - 1);
            const size_t right = ring + size_t(k == kRevolveRing - 1 ? 1 : k + 1);
            const TVec3<float> n = Cross(vertices[left].pos - vertices[right].pos,
                                         vertices[prev + size_t(k)].pos - vertices[next + size_t(k)].pos);
            const float length = Length(n);
            // A ring on the axis has no width, so its normals stay zero.
            vertices[ring + size_t(k)].normal = length != 0.0f ? n / length : TVec3<float>{0.0f, 0.0f, 0.0f};
        }
    }

    if (reverse && indices.size() - firstIndex > 3) {
        const size_t triangles = (indices.size() - firstIndex) / 3;
        // Swaps whole triangles, so their winding is kept.
        for (size_t lo = 0, hi = triangles - 1; lo < hi; ++lo, --hi)
            std::swap_ranges(indices.begin() + std::ptrdiff_t(firstIndex + lo * 3),
                             indices.begin() + std::ptrdiff_t(firstIndex + lo * 3 + 3),
                             indices.begin() + std::ptrdiff_t(firstIndex + hi * 3));
    }
}
