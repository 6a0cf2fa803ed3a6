// 2D-affine matrix builders and product.
#include <foundation/Matrix2.h>

#include <cmath>

// Fills 3x3 matrices that act on row vectors, with the translation in the last row, and multiplies
// them; each call returns the matrix it wrote, so calls can be nested.
Matrix2& Matrix2::Identity(Matrix2& M)
{
    M = Matrix2(1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f);
    return M;
}

Matrix2& Matrix2::Rotation(Matrix2& M, float angle)
{
    const float s = std::sin(angle), c = std::cos(angle);
    // A positive angle turns (1, 0) towards -y: at pi/2 it lands on (0, -1).
    M = Matrix2(c, -s, s, c, 0.0f, 0.0f);
    return M;
}

Matrix2& Matrix2::Translation(Matrix2& M, float tx, float ty)
{
    M = Matrix2(1.0f, 0.0f, 0.0f, 1.0f, tx, ty);
    return M;
}

Matrix2& Matrix2::Scaling(Matrix2& M, float sx, float sy)
{
    M = Matrix2(sx, 0.0f, 0.0f, sy, 0.0f, 0.0f);
    return M;
}

Matrix2& Matrix2::Multiply(Matrix2& out, const Matrix2& a, const Matrix2& b)
{
    // The product is built in a local so that out may be the same object as a or b.
    Matrix2 r;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            r.k[3 * row + col] = a.k[3 * row + 0] * b.k[col] + a.k[3 * row + 1] * b.k[3 + col] +
                                 a.k[3 * row + 2] * b.k[6 + col];
    out = r;
    return out;
}
