// Vectors of the math library. The host passes TVec2<float> and TVec3<float> across its
// interfaces, so these stay plain aggregates with exactly these members, in this order.
#pragma once

#include <cmath>

template <typename T> struct TVec2
{
    using value_type = T;

    T x, y;

    T& operator[](int i) { return i == 0 ? x : y; }
    const T& operator[](int i) const { return i == 0 ? x : y; }
};

template <typename T> struct TVec3
{
    using value_type = T;

    T x, y, z;

    T& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    const T& operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
};

// Four floats with no alignment requirement; also the (x, y, z, w) quaternion, w the scalar part.
struct TVec4
{
    float x, y, z, w;
};

// Degrees and radians, as single-precision constants, so every deliverable converts alike.
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.29578f;

// --- TVec2 ---------------------------------------------------------------------------------

template <typename T> inline TVec2<T> operator+(const TVec2<T>& a, const TVec2<T>& b)
{
    return {a.x + b.x, a.y + b.y};
}
template <typename T> inline TVec2<T> operator-(const TVec2<T>& a, const TVec2<T>& b)
{
    return {a.x - b.x, a.y - b.y};
}
template <typename T> inline TVec2<T> operator-(const TVec2<T>& a)
{
    return {-a.x, -a.y};
}
template <typename T> inline TVec2<T> operator*(const TVec2<T>& a, typename TVec2<T>::value_type s)
{
    return {a.x * s, a.y * s};
}
template <typename T> inline TVec2<T> operator*(typename TVec2<T>::value_type s, const TVec2<T>& a)
{
    return {a.x * s, a.y * s};
}
template <typename T> inline TVec2<T> operator/(const TVec2<T>& a, typename TVec2<T>::value_type s)
{
    return {a.x / s, a.y / s};
}
template <typename T> inline TVec2<T>& operator+=(TVec2<T>& a, const TVec2<T>& b)
{
    a.x += b.x;
    a.y += b.y;
    return a;
}
template <typename T> inline TVec2<T>& operator-=(TVec2<T>& a, const TVec2<T>& b)
{
    a.x -= b.x;
    a.y -= b.y;
    return a;
}
template <typename T> inline TVec2<T>& operator*=(TVec2<T>& a, typename TVec2<T>::value_type s)
{
    a.x *= s;
    a.y *= s;
    return a;
}
template <typename T> inline TVec2<T>& operator/=(TVec2<T>& a, typename TVec2<T>::value_type s)
{
    a.x /= s;
    a.y /= s;
    return a;
}
template <typename T> inline bool operator==(const TVec2<T>& a, const TVec2<T>& b)
{
    return a.x == b.x && a.y == b.y;
}
template <typename T> inline bool operator!=(const TVec2<T>& a, const TVec2<T>& b)
{
    return !(a == b);
}
template <typename T> inline T Dot(const TVec2<T>& a, const TVec2<T>& b)
{
    return a.x * b.x + a.y * b.y;
}
// The z component of the 3D cross product: positive when b lies counter-clockwise of a.
template <typename T> inline T Cross(const TVec2<T>& a, const TVec2<T>& b)
{
    return a.x * b.y - a.y * b.x;
}
template <typename T> inline T LengthSquared(const TVec2<T>& a)
{
    return Dot(a, a);
}
template <typename T> inline T Length(const TVec2<T>& a)
{
    return std::sqrt(LengthSquared(a));
}
// A zero vector stays zero rather than turning into NaN.
template <typename T> inline TVec2<T> Normalized(const TVec2<T>& a)
{
    T len = Length(a);
    return len > T(0) ? a / len : a;
}
template <typename T> inline T Normalize(TVec2<T>& a)
{
    T len = Length(a);
    if (len > T(0))
        a /= len;
    return len;
}

// --- TVec3 ---------------------------------------------------------------------------------

template <typename T> inline TVec3<T> operator+(const TVec3<T>& a, const TVec3<T>& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
template <typename T> inline TVec3<T> operator-(const TVec3<T>& a, const TVec3<T>& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
template <typename T> inline TVec3<T> operator-(const TVec3<T>& a)
{
    return {-a.x, -a.y, -a.z};
}
template <typename T> inline TVec3<T> operator*(const TVec3<T>& a, typename TVec3<T>::value_type s)
{
    return {a.x * s, a.y * s, a.z * s};
}
template <typename T> inline TVec3<T> operator*(typename TVec3<T>::value_type s, const TVec3<T>& a)
{
    return {a.x * s, a.y * s, a.z * s};
}
template <typename T> inline TVec3<T> operator/(const TVec3<T>& a, typename TVec3<T>::value_type s)
{
    return {a.x / s, a.y / s, a.z / s};
}
template <typename T> inline TVec3<T>& operator+=(TVec3<T>& a, const TVec3<T>& b)
{
    a.x += b.x;
    a.y += b.y;
    a.z += b.z;
    return a;
}
template <typename T> inline TVec3<T>& operator-=(TVec3<T>& a, const TVec3<T>& b)
{
    a.x -= b.x;
    a.y -= b.y;
    a.z -= b.z;
    return a;
}
template <typename T> inline TVec3<T>& operator*=(TVec3<T>& a, typename TVec3<T>::value_type s)
{
    a.x *= s;
    a.y *= s;
    a.z *= s;
    return a;
}
template <typename T> inline TVec3<T>& operator/=(TVec3<T>& a, typename TVec3<T>::value_type s)
{
    a.x /= s;
    a.y /= s;
    a.z /= s;
    return a;
}
template <typename T> inline bool operator==(const TVec3<T>& a, const TVec3<T>& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
template <typename T> inline bool operator!=(const TVec3<T>& a, const TVec3<T>& b)
{
    return !(a == b);
}
// Component-wise product (scaling by a per-axis factor).
template <typename T> inline TVec3<T> Scale(const TVec3<T>& a, const TVec3<T>& b)
{
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
template <typename T> inline T Dot(const TVec3<T>& a, const TVec3<T>& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
template <typename T> inline TVec3<T> Cross(const TVec3<T>& a, const TVec3<T>& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
template <typename T> inline T LengthSquared(const TVec3<T>& a)
{
    return Dot(a, a);
}
template <typename T> inline T Length(const TVec3<T>& a)
{
    return std::sqrt(LengthSquared(a));
}
template <typename T> inline T Distance(const TVec3<T>& a, const TVec3<T>& b)
{
    return Length(a - b);
}
// A zero vector stays zero rather than turning into NaN.
template <typename T> inline TVec3<T> Normalized(const TVec3<T>& a)
{
    T len = Length(a);
    return len > T(0) ? a / len : a;
}
// Normalises in place and returns the length it had.
template <typename T> inline T Normalize(TVec3<T>& a)
{
    T len = Length(a);
    if (len > T(0))
        a /= len;
    return len;
}
template <typename T>
inline TVec3<T> Lerp(const TVec3<T>& a, const TVec3<T>& b, typename TVec3<T>::value_type t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}
template <typename T> inline TVec3<T> ComponentMin(const TVec3<T>& a, const TVec3<T>& b)
{
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
}
template <typename T> inline TVec3<T> ComponentMax(const TVec3<T>& a, const TVec3<T>& b)
{
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
}

// Replaces v by a unit vector perpendicular to it, built from the axis of v's smallest
// absolute component (ties go to x, then y). A zero vector stays zero. Returns v.
TVec3<float>& AnyPerpendicular(TVec3<float>& v);

// --- TVec4 ---------------------------------------------------------------------------------

inline bool operator==(const TVec4& a, const TVec4& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
inline bool operator!=(const TVec4& a, const TVec4& b)
{
    return !(a == b);
}
