// World-space triangles of the ray tracer, with a precomputed plane and 2D projection for a
// fast intersection test, and the per-corner attributes interpolated at a hit.
#pragma once

#include "hit_record.h"

#include <foundation/BBox.h>

#include <cstdint>

// The leading fields of a triangle: everything the intersection loops read. The kd-tree keeps
// copies of these in one contiguous array.
struct CompactTriangle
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
