// View-frustum tests against unnormalised planes.
#pragma once

#include <foundation/BBox.h>
#include <foundation/Matrix.h>
#include <foundation/Vector.h>

#include <cstdint>

// A point p lies inside a plane (a, b, c, d) when a p.x + b p.y + c p.z >= d. A frustum
// built from a matrix has six planes in this order: right (w - x), left (w + x), top (w - y),
// bottom (w + y), far (w - z), near (w + z). Only the first count planes are tested; a count
// below 1 makes every test true (a default frustum has none).
struct Frustum
{
    enum Plane
    {
        Right = 0,
        Left = 1,
        Top = 2,
        Bottom = 3,
        Far = 4,
        Near = 5
    };

    int32_t count = 0;
    float planes[6][4] = {};

    // The six planes of a view-projection matrix (row-vector convention).
    static Frustum& FromMatrix(Frustum& F, const Matrix& M);
    // True unless p is outside some plane; a point on a plane is inside.
    static bool ContainsPoint(const Frustum& F, const TVec3<float>& p);
    // False as soon as the box is wholly outside one plane; a box that only touches a plane
    // from outside is outside.
    static bool IntersectsBox(const Frustum& F, const TBBox<float>& box);
    // False as soon as the sphere is wholly outside one plane (plane values as they are).
    static bool IntersectsSphere(const Frustum& F, const TVec3<float>& centre, float radius);
};
