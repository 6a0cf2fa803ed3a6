// The value types of the math library: vectors, 4x4 and 2D-affine matrices, boxes.
// The host passes these across its interfaces and OpenGL loads Matrix unchanged,
// so the layouts below are binding.
#pragma once

template <typename T>
struct TVec2
{
    T x, y;
};

template <typename T>
struct TVec3
{
    T x, y, z;
};

struct TVec4
{
    float x, y, z, w;
};

// Minimum corner, then maximum corner.
template <typename T>
struct TBBox
{
    TVec3<T> min;
    TVec3<T> max;
};

// Sixteen floats; element m[4 * r + c] is row r, column c. Points are row vectors
// multiplied from the left; the translation is row 3 (m[12], m[13], m[14]).
struct Matrix
{
    float m[16];
};

// Nine floats; element k[3 * r + c]. Rows (a, b, 0), (c, d, 0), (e, f, 1).
struct Matrix2
{
    float k[9];
};
