/*
 * Derives a tangent and a binormal per vertex by summing, over the triangles that share it, the
 * directions in which u and v grow. A second pass removes the part along the normal and scales to
 * unit length. Sums are not normalised in between, so triangles weigh in by the size of their
 * gradients.
 */
#include "tangent_frame.h"

#include <cmath>

namespace {

aiVector3D UnitOr(const aiVector3D& v, const aiVector3D& fallback)
{
    const float l = v.Length();
    // Zero, NaN and infinite lengths all end in the fallback.
    return l > 1e-20f && std::isfinite(l) ? v / l : fallback;
}

// Any unit vector perpendicular to the unit vector n.
aiVector3D Perpendicular(const aiVector3D& n)
{
    // The x axis serves unless n lies close to it; then y does, so the subtraction below cannot
    // cancel out.
    const aiVector3D axis = std::fabs(n.x) < 0.9f ? aiVector3D(1, 0, 0) : aiVector3D(0, 1, 0);
    return UnitOr(axis - n * (n * axis), aiVector3D(0, 0, 1));
}

} // namespace

void ComputeTangentFrame(const std::vector<aiVector3D>& positions, const std::vector<aiVector3D>& normals,
                         const std::vector<float>& u, const std::vector<float>& v,
                         const std::vector<quint32>& indices, std::vector<aiVector3D>& tangents,
                         std::vector<aiVector3D>& binormals)
{
    const size_t count = positions.size();
    std::vector<aiVector3D> t(count, aiVector3D(0, 0, 0)), b(count, aiVector3D(0, 0, 0));
    const bool haveUv = u.size() == count && v.size() == count;
    for (size_t i = 0; haveUv && i + 2 < indices.size(); i += 3) {
        const quint32 i0 = indices[i], i1 = indices[i + 1], i2 = indices[i + 2];
        if (i0 >= count || i1 >= count || i2 >= count)
            continue;
        const aiVector3D e1 = positions[i1] - positions[i0], e2 = positions[i2] - positions[i0];
        const float du1 = u[i1] - u[i0], dv1 = v[i1] - v[i0];
        const float du2 = u[i2] - u[i0], dv2 = v[i2] - v[i0];
        const float r = du1 * dv2 - du2 * dv1;
        // The determinant is zero when the triangle has no area in uv space; the negated test also
        // skips NaN.
        if (!(std::fabs(r) > 1e-20f))
            continue;
        // Solve e1 = du1 T + dv1 B, e2 = du2 T + dv2 B.
        const aiVector3D dt = (e1 * dv2 - e2 * dv1) / r;
        const aiVector3D db = (e2 * du1 - e1 * du2) / r;
        if (!std::isfinite(dt.SquareLength()) || !std::isfinite(db.SquareLength()))
            continue;
        for (quint32 k : {i0, i1, i2}) {
            t[k] += dt;
            b[k] += db;
        }
    }
    tangents.resize(count);
    binormals.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const aiVector3D n =
            UnitOr(i < normals.size() ? normals[i] : aiVector3D(0, 0, 1), aiVector3D(0, 0, 1));
        tangents[i] = UnitOr(t[i] - n * (n * t[i]), Perpendicular(n));
        // With n = (0, 0, 1) and no uv, the tangent is (1, 0, 0) and the binormal (0, -1, 0).
        binormals[i] = UnitOr(b[i] - n * (n * b[i]), UnitOr(tangents[i] ^ n, Perpendicular(n)));
    }
}
