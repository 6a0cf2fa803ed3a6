// The 2D-affine matrix of texture coordinates.
//
// Nine floats; element k[3 * r + c]. Rows (a, b, 0), (c, d, 0), (e, f, 1), applied to row
// vectors: (x, y, 1) * M, so x' = x k0 + y k3 + k6 and y' = x k1 + y k4 + k7.
#pragma once

#include <foundation/Vector.h>

struct Matrix2
{
    float k[9];

    // Leaves the nine elements uninitialised.
    Matrix2() = default;
    // Rows (a, b, 0), (c, d, 0), (e, f, 1).
    Matrix2(float a, float b, float c, float d, float e, float f) : k{a, b, 0.0f, c, d, 0.0f, e, f, 1.0f} {}

    static Matrix2& Identity(Matrix2& M);
    // Rows (cos, -sin, 0), (sin, cos, 0), (0, 0, 1).
    static Matrix2& Rotation(Matrix2& M, float angle);
    static Matrix2& Translation(Matrix2& M, float tx, float ty);
    static Matrix2& Scaling(Matrix2& M, float sx, float sy);
    // out = a x b, the full 3x3 product; out may be a or b.
    static Matrix2& Multiply(Matrix2& out, const Matrix2& a, const Matrix2& b);

    // (m0 x + m3 y) + m6, (m1 x + m4 y) + m7; m2, m5 and m8 are not read. Inline so that every
    // deliverable computes it the same way, products rounded to float before the sums.
    static TVec2<float> TransformPoint(const TVec2<float>& p, const Matrix2& M)
    {
        const float* m = M.k;
        TVec2<float> r;
        float px = m[0] * p.x;
        float py = m[3] * p.y;
        r.x = (px + py) + m[6];
        px = m[1] * p.x;
        py = m[4] * p.y;
        r.y = (px + py) + m[7];
        return r;
    }

    // The same, written to out (out may be p). Returns out.
    static TVec2<float>& TransformPoint(TVec2<float>& out, const TVec2<float>& p, const Matrix2& M)
    {
        out = TransformPoint(p, M);
        return out;
    }
};
