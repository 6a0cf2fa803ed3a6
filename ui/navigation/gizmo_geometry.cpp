/*
 * Turns a pixel into a pick ray and finds where it meets the axes, planes and squares around a
 * gizmo origin. Matrices hold their axes in rows 0 to 2 and their position in row 3, and Row and
 * Translation read them that way. The plane test underlies the square test, and the axis test
 * gives the axis parameter. No state is kept between calls; what carries over is the ray that a
 * square hit shortens.
 */
#include "gizmo_geometry.h"

#include <algorithm>
#include <cmath>

namespace gizmo {

TVec3<float> Row(const Matrix& m, int row)
{
    return {m.m[4 * row], m.m[4 * row + 1], m.m[4 * row + 2]};
}

void SetRow(Matrix& m, int row, const TVec3<float>& v)
{
    m.m[4 * row] = v.x;
    m.m[4 * row + 1] = v.y;
    m.m[4 * row + 2] = v.z;
}

TVec3<float> Translation(const Matrix& m)
{
    return Row(m, 3);
}

Matrix NormalizedRows(const Matrix& m)
{
    Matrix out = m;
    for (int row = 0; row < 3; ++row)
        SetRow(out, row, Normalized(Row(m, row)));
    return out;
}

Matrix InverseOrIdentity(const Matrix& m)
{
    Matrix out;
    if (!Matrix::Inverse(out, m))
        Matrix::Identity(out);
    return out;
}

Ray PickRay(const QPoint& pixel, float inverseWidth, float inverseHeight, const Matrix& camera,
            const Matrix& projection)
{
    const float nx = 2.0f * float(pixel.x()) * inverseWidth - 1.0f;
    const float ny = 2.0f * float(pixel.y()) * inverseHeight - 1.0f;
    // The camera looks along +x with +y to the left and +z up, hence both minus signs: pixel x = 0
    // gives nx = -1 and a positive y part.
    TVec3<float> d{1.0f, -nx / projection(0, 0), -ny / projection(1, 1)};
    Matrix::RotateVector(d, camera);
    d = Normalized(d);
    const TVec3<float> eye = Translation(camera);
    return Ray(eye, eye + d * kRayLength);
}

bool AxisTest(const Ray& ray, const TVec3<float>& origin, const TVec3<float>& axis, float length,
              float tolerance, bool clamped, TVec3<float>& result)
{
    const TVec3<float> a = Normalized(axis);
    const TVec3<float> d = Normalized(ray.end - ray.origin);
    const TVec3<float> cross = Cross(d, a);
    if (LengthSquared(cross) == 0.0f)
        return false;
    const TVec3<float> n = Normalized(cross);
    const TVec3<float> toEye = ray.origin - origin;
    // The dot product is the distance between the two lines. Written as a negated test, it also
    // rejects a NaN.
    if (clamped && !(std::fabs(Dot(n, toEye)) <= tolerance))
        return false;
    // m is the normal of the plane that holds the ray and the common perpendicular.
    const TVec3<float> m = Cross(d, n);
    // For a ray from (2, -5, 0) along +y and the x axis, n is (0, 0, -1), m is (-1, 0, 0) and s =
    // -2 / -1 = 2.
    const float s = Dot(m, toEye) / Dot(m, a);
    if (clamped) {
        const float k = s / length;
        if (!(k >= 0.0f && k <= 1.0f))
            return false;
    }
    result = a * s;
    return true;
}

bool PlaneTest(const Ray& ray, const TVec3<float>& origin, const TVec3<float>& normal, TVec3<float>& result)
{
    const TVec3<float> n = Normalized(normal);
    const float sA = Dot(ray.origin - origin, n);
    const float sB = Dot(ray.end - origin, n);
    // An end on the plane counts as the positive side. A ray lying in the plane has both distances
    // 0 and fails here, before the division by Dot(n, d).
    if (!((sA < 0.0f && 0.0f <= sB) || (sB < 0.0f && 0.0f <= sA)))
        return false;
    const TVec3<float> d = Normalized(ray.end - ray.origin);
    result = ray.origin + d * (Dot(origin - ray.origin, n) / Dot(n, d)) - origin;
    return true;
}

bool SquareTest(Ray& ray, const TVec3<float>& origin, const TVec3<float>& normal, const TVec3<float>& u,
                const TVec3<float>& v, float size, TVec3<float>& result)
{
    TVec3<float> p;
    if (!PlaneTest(ray, origin, normal, p))
        return false;
    const float pu = Dot(Normalized(u), p);
    const float pv = Dot(Normalized(v), p);
    if (!(pu >= 0.0f && pu <= size && pv >= 0.0f && pv <= size))
        return false;
    ray.end = origin + p;
    result = p;
    return true;
}

float AxisParameter(const Ray& ray, const TVec3<float>& origin, const TVec3<float>& axis)
{
    TVec3<float> nearest;
    // Unclamped, so the zero length and tolerance are not used.
    if (!AxisTest(ray, origin, axis, 0.0f, 0.0f, false, nearest))
        return 0.0f;
    return Dot(nearest, Normalized(axis));
}

float SignedAngle(const TVec3<float>& from, const TVec3<float>& to, const TVec3<float>& axis)
{
    const float cosine = std::min(1.0f, std::max(-1.0f, Dot(from, to)));
    const float angle = std::acos(cosine);
    // Cross(axis, from) points the way a counter-clockwise turn starts. With axis z, from x and to
    // -y the dot product is -1, so the angle is -pi / 2; opposite vectors give +pi.
    return Dot(Cross(axis, from), to) < 0.0f ? -angle : angle;
}

} // namespace gizmo
