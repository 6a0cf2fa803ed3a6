// Frustum planes from a view-projection matrix, and the point, box and sphere tests.
#include <foundation/Frustum.h>

// A point is inside a plane when n . p >= planes[i][3]. Even planes encode clip coordinate <= w,
// odd ones clip coordinate >= -w. The identity matrix gives plane 0 as (-1, 0, 0) with -1, that is
// x <= 1.
Frustum& Frustum::FromMatrix(Frustum& F, const Matrix& M)
{
    const float* m = M.m;
    for (int j = 0; j < 3; ++j) {
        float* outside = F.planes[2 * j];
        float* inside = F.planes[2 * j + 1];
        for (int r = 0; r < 3; ++r) {
            outside[r] = m[4 * r + 3] - m[4 * r + j];
            inside[r] = m[4 * r + 3] + m[4 * r + j];
        }
        // Negated because the tests compare the constant with n . p instead of adding it.
        outside[3] = -(m[15] - m[12 + j]);
        inside[3] = -(m[15] + m[12 + j]);
    }
    F.count = 6;
    return F;
}

bool Frustum::ContainsPoint(const Frustum& F, const TVec3<float>& p)
{
    for (int i = 0; i < F.count && i < 6; ++i) {
        const float* n = F.planes[i];
        if (n[3] > n[0] * p.x + n[1] * p.y + n[2] * p.z)
            return false;
    }
    return true;
}

// If even the furthest corner is not beyond a plane, the whole box is out; merely touching counts
// as out. True is conservative: a box outside near a frustum edge may pass every plane.
bool Frustum::IntersectsBox(const Frustum& F, const TBBox<float>& box)
{
    for (int i = 0; i < F.count && i < 6; ++i) {
        const float* n = F.planes[i];
        // The corner furthest along the plane's normal.
        const float px = n[0] > 0.0f ? box.max.x : box.min.x;
        const float py = n[1] > 0.0f ? box.max.y : box.min.y;
        const float pz = n[2] > 0.0f ? box.max.z : box.min.z;
        if (n[0] * px + n[1] * py + n[2] * pz <= n[3])
            return false;
    }
    return true;
}

// With radius 0 this is the same test as ContainsPoint.
bool Frustum::IntersectsSphere(const Frustum& F, const TVec3<float>& centre, float radius)
{
    for (int i = 0; i < F.count && i < 6; ++i) {
        const float* n = F.planes[i];
        if (n[3] - radius > n[0] * centre.x + n[1] * centre.y + n[2] * centre.z)
            return false;
    }
    return true;
}
