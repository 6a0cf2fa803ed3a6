// The geometry behind the gizmo's handles: the pick ray through a pixel and the tests of a ray
// against an axis, a plane and a square around the gizmo origin. Results are relative to the
// origin; a vector of length 0 normalises to the zero vector.
#pragma once

#include <foundation/Math.h>
#include <vorta/Functions.h>

namespace gizmo {

// Length of the pick ray, from the eye.
constexpr float kRayLength = 10000.0f;

TVec3<float> Row(const Matrix& m, int row);
void SetRow(Matrix& m, int row, const TVec3<float>& v);
TVec3<float> Translation(const Matrix& m);
// The matrix with its rows 0 to 2 normalised (row 3 kept).
Matrix NormalizedRows(const Matrix& m);
// The inverse, or the identity for a matrix that has none.
Matrix InverseOrIdentity(const Matrix& m);

// The ray through pixel (x, y), origin top-left: from the eye (row 3 of the camera matrix)
// kRayLength along the direction (1, -nx / P00, -ny / P11) of the camera's frame.
Ray PickRay(const QPoint& pixel, float inverseWidth, float inverseHeight, const Matrix& camera,
            const Matrix& projection);

// The point of the axis through origin nearest to the ray's line, relative to origin. Clamped:
// the lines must pass within tolerance and the point must lie within length of origin on the
// positive side. False when the ray is parallel to the axis.
bool AxisTest(const Ray& ray, const TVec3<float>& origin, const TVec3<float>& axis, float length,
              float tolerance, bool clamped, TVec3<float>& result);
// Where the segment crosses the plane through origin with that normal, relative to origin;
// false when both ends lie on the same side.
bool PlaneTest(const Ray& ray, const TVec3<float>& origin, const TVec3<float>& normal, TVec3<float>& result);
// The plane test inside the square spanned by size along u and v from origin; a hit shortens
// the ray to end there, so that a later square must be nearer to win.
bool SquareTest(Ray& ray, const TVec3<float>& origin, const TVec3<float>& normal, const TVec3<float>& u,
                const TVec3<float>& v, float size, TVec3<float>& result);
// The signed distance from origin along the axis of the point of the axis nearest to the ray's
// line; 0 when the ray is parallel to the axis.
float AxisParameter(const Ray& ray, const TVec3<float>& origin, const TVec3<float>& axis);
// The angle in radians from unit vector from to unit vector to, negative when to lies clockwise
// of from about axis. Rounding can take the dot product of two unit vectors past 1, where the
// arc cosine has no value: it is kept within [-1, 1].
float SignedAngle(const TVec3<float>& from, const TVec3<float>& to, const TVec3<float>& axis);

} // namespace gizmo
