// Axis rotation of vectors, and conversions between directions and angles.
#include <foundation/Rotation.h>

#include <cmath>

// Turns vectors about an axis and converts between directions and angles. The Euler functions work
// in degrees with yaw in z and pitch in y, while SignedAngle2D and ElevationAngle return radians.
// The axis k must have unit length, since it is used as given.
TVec3<float>& RotateAroundAxis(TVec3<float>& v, const TVec3<float>& k, float angle)
{
    return RotateAroundAxisSinCos(v, k, std::sin(angle), std::cos(angle));
}

TVec3<float>& RotateAroundAxisSinCos(TVec3<float>& v, const TVec3<float>& k, float s, float c)
{
    const float t = 1.0f - c;
    // The old components are kept because v is overwritten one coordinate at a time. A quarter
    // turn about +z takes (1, 0, 0) to (0, -1, 0), the opposite sense to
    // Matrix::RotationAroundAxisAtPoint.
    const float x = v.x, y = v.y, z = v.z;
    v.x = (k.x * k.x * t + c) * x + (k.x * k.y * t + k.z * s) * y + (k.x * k.z * t - k.y * s) * z;
    v.y = (k.x * k.y * t - k.z * s) * x + (k.y * k.y * t + c) * y + (k.y * k.z * t + k.x * s) * z;
    v.z = (k.x * k.z * t + k.y * s) * x + (k.y * k.z * t - k.x * s) * y + (k.z * k.z * t + c) * z;
    return v;
}

// Roll, e.x, has no effect on the direction; (0, 0, 90) gives (0, 1, 0).
TVec3<float> EulerToDirection(const TVec3<float>& e)
{
    const float b = e.y * kDegreesToRadians;
    const float c = e.z * kDegreesToRadians;
    return {std::cos(c) * std::cos(b), std::sin(c) * std::cos(b), std::sin(b)};
}

TVec3<float> DirectionToEuler(const TVec3<float>& d)
{
    // Squares of large floats would overflow in float but fit in double. The input needs no
    // normalizing, as atan2 depends only on ratios.
    const double x = d.x, y = d.y, z = d.z;
    const double degrees = double(kRadiansToDegrees);
    return {0.0f, float(std::atan2(z, std::sqrt(x * x + y * y)) * degrees),
            float(std::atan2(y, x) * degrees)};
}

float AngleDegrees2D(const TVec2<float>& v)
{
    return std::atan2(v.y, v.x) * kRadiansToDegrees;
}

float ElevationDegrees(const TVec3<float>& v)
{
    return DirectionToEuler(v).y;
}

float SignedAngle2D(const TVec2<float>& v)
{
    const float len2 = v.x * v.x + v.y * v.y;
    if (len2 == 0.0f)
        return 0.0f;
    // Rounding can put x / |v| a hair outside [-1, 1], where acos gives NaN.
    float cosine = v.x / std::sqrt(len2);
    cosine = cosine > 1.0f ? 1.0f : (cosine < -1.0f ? -1.0f : cosine);
    const float angle = std::acos(cosine);
    // The result lies in -pi to pi; a vector along -x with y = 0 gives +pi.
    return v.y >= 0.0f ? angle : -angle;
}

float ElevationAngle(const TVec3<float>& v)
{
    const float len2 = LengthSquared(v);
    if (len2 == 0.0f)
        return 0.0f;
    float sine = v.z / std::sqrt(len2);
    sine = sine > 1.0f ? 1.0f : (sine < -1.0f ? -1.0f : sine);
    // The sign is opposite to ElevationDegrees: straight up gives -pi/2 here and +90 there.
    return -std::asin(sine);
}
