// World-space triangles of the ray tracer, with a precomputed plane and 2D projection for a
// fast intersection test, and the per-corner attributes interpolated at a hit.
#pragma once

#include "hit_record.h"

#include <foundation/BBox.h>

#include <cstdint>

// The leading fields of a triangle: everything the intersection loops read. The kd-tree keeps
// copies of these in one contiguous array, one cache line each.
struct alignas(64) CompactTriangle
{
    TVec3f base;   // corner 1, rounded
    TVec3f normal; // e1 x e2 normalised; zero for a degenerate triangle
    // e2[u] / det, e2[v] / det, e1[u] / det, e1[v] / det
    float coefficients[4];
    float baseU;
    float baseV;
    uint32_t u;
    uint32_t v;
    const SceneTriangle* identity;
};
static_assert(sizeof(CompactTriangle) == 64, "one compact triangle a cache line");

// A point of the triangle is base + beta e1 + gamma e2: beta weights corner 0, gamma corner 2.
struct SceneTriangle
{
    CompactTriangle compact;
    int64_t meshIndex;
    int64_t partIndex;
    TBBox<float> box;
    TVec3f e1; // corner 0 - corner 1
    TVec3f e2; // corner 2 - corner 1
    TVec2f uvBase;
    TVec2f uvDeltas[2];
    TVec3f normalDeltas[2];
    TVec3f normalBase;
    TVec3f tangentDeltas[2];
    TVec3f tangentBase;
    TVec3f binormalDeltas[2];
    TVec3f binormalBase;

    SceneTriangle(int64_t mesh, int64_t part, const TVec3f& c0, const TVec3f& c1, const TVec3f& c2);
    SceneTriangle(const SceneTriangle&) = delete;
    SceneTriangle& operator=(const SceneTriangle&) = delete;

    // Positions snap downwards to a grid of 0.00001 (computed in double).
    static float Round(float x);

    void SetUVs(const TVec2f& uv0, const TVec2f& uv1, const TVec2f& uv2);
    void SetNormals(const TVec3f& n0, const TVec3f& n1, const TVec3f& n2);
    void SetTangents(const TVec3f& t0, const TVec3f& t1, const TVec3f& t2);
    void SetBinormals(const TVec3f& b0, const TVec3f& b1, const TVec3f& b2);

    const TVec3f& Normal() const { return compact.normal; }
    const SceneTriangle* Identity() const { return compact.identity; }
    // The rounded corners in corner order.
    TVec3f Corner(int i) const
    {
        return i == 0 ? compact.base + e1 : (i == 1 ? compact.base : compact.base + e2);
    }

    TVec3f InterpolateNormal(float beta, float gamma) const;
    TVec3f InterpolateTangent(float beta, float gamma) const;
    TVec3f InterpolateBinormal(float beta, float gamma) const;
    TVec2f InterpolateUV(float beta, float gamma) const;

    // Two-sided; hit holds the best t so far and whether it is an exit. Front faces win
    // near-ties against back faces by 0.00001 of the segment.
    static bool IntersectNearest(const CompactTriangle& tri, const TVec3f& origin, const TVec3f& segment,
                                 bool sameSidePlain, HitRecord& hit);
    // One-sided, strictly inside the segment (0 < t < 1): only faces whose normal opposes the
    // segment block.
    static bool IntersectAny(const CompactTriangle& tri, const TVec3f& origin, const TVec3f& segment);
};

// The hot tests live here so that the traversal loops inline them.

// beta and gamma of a point of the triangle's plane from its two projected coordinates.
inline bool SceneTriangleBarycentric(const CompactTriangle& tri, float qu, float qv, float& beta,
                                     float& gamma)
{
    const float du = qu - tri.baseU;
    const float dv = qv - tri.baseV;
    beta = dv * tri.coefficients[0] - du * tri.coefficients[1];
    gamma = du * tri.coefficients[3] - dv * tri.coefficients[2];
    return !(beta < 0.0f || beta > 1.0f || gamma < 0.0f || beta + gamma > 1.0f);
}

// Whether a hit at t on the front (or back) side replaces the best hit so far. Hits on the same
// side compare plainly while the ray is outside every object; otherwise front faces win
// near-ties against back faces by 0.00001 of the segment.
inline bool SceneTriangleBeatsBest(float t, bool front, bool sameSidePlain, const HitRecord& hit)
{
    if (sameSidePlain && front && !hit.exit)
        return !(t > hit.t);
    if (sameSidePlain && !front && hit.exit)
        return !(t >= hit.t);
    if (front)
        return !(t - 0.00001f > hit.t);
    return !(t + 0.00001f >= hit.t);
}

inline bool SceneTriangle::IntersectNearest(const CompactTriangle& tri, const TVec3f& origin,
                                            const TVec3f& segment, bool sameSidePlain, HitRecord& hit)
{
    const float d = Dot(tri.normal, segment);
    if (d == 0.0f)
        return false;
    const float t = Dot(tri.normal, tri.base - origin) / d;
    if (t < 0.0f)
        return false;
    const bool front = d < 0.0f;
    if (!SceneTriangleBeatsBest(t, front, sameSidePlain, hit))
        return false;
    const float qu = (&origin.x)[tri.u] + t * (&segment.x)[tri.u];
    const float qv = (&origin.x)[tri.v] + t * (&segment.x)[tri.v];
    float beta;
    float gamma;
    if (!SceneTriangleBarycentric(tri, qu, qv, beta, gamma))
        return false;
    hit.t = t;
    hit.triangle = tri.identity;
    hit.beta = beta;
    hit.gamma = gamma;
    hit.exit = !front;
    return true;
}

inline bool SceneTriangle::IntersectAny(const CompactTriangle& tri, const TVec3f& origin,
                                        const TVec3f& segment)
{
    const float d = Dot(tri.normal, segment);
    if (!(d < 0.0f))
        return false;
    const float n = Dot(tri.normal, tri.base - origin);
    if (n >= 0.0f || d >= n)
        return false;
    const float t = n / d;
    const float qu = (&origin.x)[tri.u] + t * (&segment.x)[tri.u];
    const float qv = (&origin.x)[tri.v] + t * (&segment.x)[tri.v];
    float beta;
    float gamma;
    return SceneTriangleBarycentric(tri, qu, qv, beta, gamma);
}
