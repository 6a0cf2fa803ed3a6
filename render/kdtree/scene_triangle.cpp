/*
 * Builds a triangle from three corners and prepares what the inline intersection tests read. The
 * constructor snaps the corners, then derives box, plane and projection from them. The setters
 * store attributes relative to corner 1, so the interpolation methods can apply the beta and gamma
 * of a hit directly.
 */
#include "scene_triangle.h"

#include <cmath>

float SceneTriangle::Round(float x)
{
    // Floor also moves negatives down: -0.000015 becomes -0.00002. In double the scaled product is
    // exact, which float could not ensure.
    return float(std::floor(double(x) * 100000.0) / 100000.0);
}

namespace {

TVec3f RoundCorner(const TVec3f& c)
{
    return {SceneTriangle::Round(c.x), SceneTriangle::Round(c.y), SceneTriangle::Round(c.z)};
}

} // namespace

SceneTriangle::SceneTriangle(int64_t mesh, int64_t part, const TVec3f& c0, const TVec3f& c1, const TVec3f& c2)
    : meshIndex(mesh), partIndex(part)
{
    const TVec3f r0 = RoundCorner(c0);
    const TVec3f r1 = RoundCorner(c1);
    const TVec3f r2 = RoundCorner(c2);
    // The box grows from the snapped corners, so it encloses the same triangle that the tests use.
    box = TBBox<float>::Empty();
    box.Grow(r0);
    box.Grow(r1);
    box.Grow(r2);
    compact.base = r1;
    e1 = r0 - r1;
    e2 = r2 - r1;
    compact.normal = Normalized(Cross(e1, e2));

    const TVec3f& n = compact.normal;
    const float ax = std::fabs(n.x);
    const float ay = std::fabs(n.y);
    const float az = std::fabs(n.z);
    int k;
    // Dropping the axis where the normal is largest keeps the projected area, and so det, as far
    // from zero as possible.
    if (ax > ay)
        k = ax > az ? 0 : 2;
    else
        k = ay > az ? 1 : 2;
    const int u = (k + 1) % 3;
    const int v = (k + 2) % 3;
    compact.u = uint32_t(u);
    compact.v = uint32_t(v);
    // A degenerate triangle gives det 0 and unusable coefficients, but its zero normal makes both
    // intersection tests return before reading them. For corners (1,0,0), (0,0,0), (0,1,0), det is
    // -1, and the point (0.25, 0.5) yields beta 0.25 and gamma 0.5.
    const float det = e2[u] * e1[v] - e2[v] * e1[u];
    compact.coefficients[0] = e2[u] / det;
    compact.coefficients[1] = e2[v] / det;
    compact.coefficients[2] = e1[u] / det;
    compact.coefficients[3] = e1[v] / det;
    compact.baseU = compact.base[u];
    compact.baseV = compact.base[v];
    // Copies of the compact part lead back here through this pointer, so the triangle must stay at
    // its address while they are in use.
    compact.identity = this;

    const TVec3f zero{0.0f, 0.0f, 0.0f};
    uvBase = {0.0f, 0.0f};
    uvDeltas[0] = uvDeltas[1] = {0.0f, 0.0f};
    normalBase = tangentBase = binormalBase = zero;
    normalDeltas[0] = normalDeltas[1] = zero;
    tangentDeltas[0] = tangentDeltas[1] = zero;
    binormalDeltas[0] = binormalDeltas[1] = zero;
}

void SceneTriangle::SetUVs(const TVec2f& uv0, const TVec2f& uv1, const TVec2f& uv2)
{
    uvBase = uv1;
    // Delta 0 goes with beta and delta 1 with gamma; swapping them would exchange corners 0 and 2.
    uvDeltas[0] = uv0 - uv1;
    uvDeltas[1] = uv2 - uv1;
}

void SceneTriangle::SetNormals(const TVec3f& n0, const TVec3f& n1, const TVec3f& n2)
{
    normalBase = n1;
    normalDeltas[0] = n0 - n1;
    normalDeltas[1] = n2 - n1;
}

void SceneTriangle::SetTangents(const TVec3f& t0, const TVec3f& t1, const TVec3f& t2)
{
    tangentBase = t1;
    tangentDeltas[0] = t0 - t1;
    tangentDeltas[1] = t2 - t1;
}

void SceneTriangle::SetBinormals(const TVec3f& b0, const TVec3f& b1, const TVec3f& b2)
{
    binormalBase = b1;
    binormalDeltas[0] = b0 - b1;
    binormalDeltas[1] = b2 - b1;
}

TVec3f SceneTriangle::InterpolateNormal(float beta, float gamma) const
{
    // Blending shortens unit vectors: halfway between two perpendicular normals the length is
    // about 0.71, hence the normalisation.
    return Normalized(normalBase + normalDeltas[0] * beta + normalDeltas[1] * gamma);
}

TVec3f SceneTriangle::InterpolateTangent(float beta, float gamma) const
{
    return Normalized(tangentBase + tangentDeltas[0] * beta + tangentDeltas[1] * gamma);
}

TVec3f SceneTriangle::InterpolateBinormal(float beta, float gamma) const
{
    return Normalized(binormalBase + binormalDeltas[0] * beta + binormalDeltas[1] * gamma);
}

TVec2f SceneTriangle::InterpolateUV(float beta, float gamma) const
{
    return uvBase + uvDeltas[0] * beta + uvDeltas[1] * gamma;
}
