/*
 * Builds a surface span by span: each pair of neighbouring keys becomes a cubic profile, the
 * profile is sampled, and each sample places one ring of blended outline points. Rings are
 * stitched to the one before as they are added. Texture v first holds the distance travelled,
 * because the full length is known only after the last span. Later passes then normalise v, derive
 * normals from neighbouring positions and, if asked, reverse the triangle order. All passes touch
 * only what this call appended.
 */
#include "swept_surface.h"

#include <pharmageometry/profile_curve.h>
#include <pharmageometry/shapes.h>

#include <algorithm>
#include <cmath>

namespace food {

namespace {

float Length(const TVec2<float>& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// Shortens a tangent to the limit and keeps its direction: (0, 20) with limit 15 becomes (0, 15).
TVec2<float> Clamped(TVec2<float> tangent, float limit)
{
    const float length = Length(tangent);
    if (length > limit && length > 0.0f)
        tangent = {tangent.x * limit / length, tangent.y * limit / length};
    return tangent;
}

TVec3<float> Minus(const TVec3<float>& a, const TVec3<float>& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

} // namespace

void BuildSweptSurface(std::vector<Vertex>& vertices, std::vector<uint32_t>& indices, int count,
                       const SweepKey* keys, bool reverseTriangles, bool flipV)
{
    // The vectors may already hold other surfaces; these offsets mark where this one starts.
    const size_t first = vertices.size();
    const size_t firstIndex = indices.size();
    float total = 0.0f;
    for (int k = 1; k < count; ++k) {
        const SweepKey& A = keys[k - 1];
        const SweepKey& B = keys[k];
        // Keys at the same place span no length and add no rings.
        if (A.x == B.x && A.y == B.y)
            continue;
        const TVec2<float> p0{A.x, A.y}, p1{B.x, B.y};
        // Tangents are held to three times the chord, which restrains overshoot and loops between
        // close keys. From (0, 0) to (3, 4) the chord is 5 and the limit 15.
        const float limit = 3.0f * Length({p1.x - p0.x, p1.y - p0.y});
        const TVec2<float> t0 = Clamped({A.tangentX, A.tangentY}, limit);
        const TVec2<float> t1 = Clamped({B.tangentX, B.tangentY}, limit);
        pharma::ProfileCurve curve(p0, t0, p1, t1, pharma::kLoftProfileTolerance);
        std::vector<TVec2<float>> samples;
        curve.Tessellate(samples);
        const size_t m = samples.size();
        // The span's length is summed before its rings are built, since the outline blend needs it
        // as divisor.
        float lk = 0.0f;
        for (size_t j = 1; j < m; ++j)
            lk += Length({samples[j].x - samples[j - 1].x, samples[j].y - samples[j - 1].y});
        vertices.reserve(vertices.size() + kSweepRing * m);
        indices.reserve(indices.size() + 768 * m);

        // A non-zero start tangent after the first pair skips sample 0, so the first triangles
        // reach back to the previous span's last ring. A zero tangent is a crease: the ring is
        // repeated with no triangles between the copies, and each side keeps its own normals.
        const size_t j0 = (k == 1 || (t0.x == 0.0f && t0.y == 0.0f)) ? 0 : 1;
        // Points are paired by index, so both outlines need 129 of them in matching order.
        const std::vector<pharma::ShapePoint>& a = A.outline->Points();
        const std::vector<pharma::ShapePoint>& c = B.outline->Points();
        float local = 0.0f;
        for (size_t j = j0; j < m; ++j) {
            if (j > 0) {
                // The index the coming ring's first vertex will get. With b = 129 and q = 0 the
                // triangles are (129, 130, 0) and (130, 1, 0).
                const uint32_t b = uint32_t(vertices.size());
                for (uint32_t q = 0; q < kSweepSegments; ++q) {
                    indices.insert(indices.end(), {b + q, b + q + 1, b + q - kSweepRing});
                    indices.insert(indices.end(), {b + q + 1, b + q - kSweepSegments, b + q - kSweepRing});
                }
                const float step = Length({samples[j].x - samples[j - 1].x, samples[j].y - samples[j - 1].y});
                total += step;
                local += step;
            }
            // Blends by distance and not by sample number, so unevenly spaced samples still morph
            // evenly.
            const float f = lk > 0.0f ? local / lk : 0.0f;
            for (int q = 0; q < kSweepRing; ++q) {
                Vertex v{};
                v.pos = {(a[q].x + (c[q].x - a[q].x) * f) * samples[j].x,
                         (a[q].y + (c[q].y - a[q].y) * f) * samples[j].x, samples[j].y};
                v.u = a[q].u + (c[q].u - a[q].u) * f;
                v.v = total;
                v.mark = -1;
                vertices.push_back(v);
            }
        }
    }

    for (size_t i = first; i < vertices.size(); ++i) {
        const float v = total > 0.0f ? vertices[i].v / total : 0.0f;
        vertices[i].v = flipV ? 1.0f - v : v;
    }

    // Normals from the differences across each ring and along the profile; the rings at the
    // ends and at creases take one-sided differences.
    const size_t end = vertices.size();
    for (size_t r = first; r < end; r += kSweepRing) {
        // End rings use themselves as the missing neighbour. At a crease the neighbour is the
        // coincident copy, which gives a one-sided difference without a special case.
        const size_t previous = r == first ? r : r - kSweepRing;
        const size_t next = r + kSweepRing >= end ? r : r + kSweepRing;
        for (size_t q = 0; q < size_t(kSweepRing); ++q) {
            const size_t i = r + q;
            // Vertices 0 and 128 close the ring at the same place, so both use 127 and 1 as
            // neighbours and no shading seam appears.
            const size_t left = q == 0 ? i + 127 : i - 1;
            const size_t right = q == 128 ? r + 1 : i + 1;
            const TVec3<float> d1 = Minus(vertices[left].pos, vertices[right].pos);
            const TVec3<float> d2 = Minus(vertices[previous + q].pos, vertices[next + q].pos);
            TVec3<float> n{d1.y * d2.z - d1.z * d2.y, d1.z * d2.x - d1.x * d2.z, d1.x * d2.y - d1.y * d2.x};
            const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
            // A ring shrunk to a point has a zero cross product; it stays zero instead of dividing
            // by zero.
            if (length > 0.0f)
                n = {n.x / length, n.y / length, n.z / length};
            vertices[i].normal = n;
        }
    }

    if (reverseTriangles) {
        // Swaps whole triangles corner by corner, so 0 1 2 3 becomes 3 2 1 0 and the winding is
        // unchanged.
        const size_t triangles = (indices.size() - firstIndex) / 3;
        for (size_t t = 0; t < triangles / 2; ++t)
            for (int corner = 0; corner < 3; ++corner)
                std::swap(indices[firstIndex + 3 * t + corner],
                          indices[firstIndex + 3 * (triangles - 1 - t) + corner]);
    }
}

} // namespace food
