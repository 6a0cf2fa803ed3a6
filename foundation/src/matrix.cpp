// Basic 4x4 matrix builders, products, inverse and vector transforms.
#include <foundation/Matrix.h>

#include <cstring>

Matrix& Matrix::Identity(Matrix& M)
{
    for (float& e : M.m)
        e = 0.0f;
    M.m[0] = M.m[5] = M.m[10] = M.m[15] = 1.0f;
    return M;
}

Matrix& Matrix::Translation(Matrix& M, const TVec3<float>& t)
{
    Identity(M);
    M.m[12] = t.x;
    M.m[13] = t.y;
    M.m[14] = t.z;
    return M;
}

Matrix& Matrix::Scaling(Matrix& M, const TVec3<float>& s)
{
    for (float& e : M.m)
        e = 0.0f;
    M.m[0] = s.x;
    M.m[5] = s.y;
    M.m[10] = s.z;
    M.m[15] = 1.0f;
    return M;
}

Matrix& Matrix::SetTranslation(Matrix& M, const TVec3<float>& t)
{
    M.m[12] = t.x;
    M.m[13] = t.y;
    M.m[14] = t.z;
    return M;
}

// m[3], m[7] and m[11] are not scaled, so the result equals the product Scaling(s) x M only where
// those three are 0, as in an affine matrix.
Matrix& Matrix::ScaleAxes(Matrix& M, const TVec3<float>& s)
{
    M.m[0] *= s.x;
    M.m[1] *= s.x;
    M.m[2] *= s.x;
    M.m[4] *= s.y;
    M.m[5] *= s.y;
    M.m[6] *= s.y;
    M.m[8] *= s.z;
    M.m[9] *= s.z;
    M.m[10] *= s.z;
    return M;
}

Matrix& Matrix::Transpose(Matrix& M)
{
    // Index pairs mirrored across the diagonal: 7 is row 1, column 3 and 13 is row 3, column 1.
    // Each pair is listed once, since a second swap would undo the first.
    static const int pairs[6][2] = {{1, 4}, {2, 8}, {3, 12}, {6, 9}, {7, 13}, {11, 14}};
    for (const auto& p : pairs) {
        const float t = M.m[p[0]];
        M.m[p[0]] = M.m[p[1]];
        M.m[p[1]] = t;
    }
    return M;
}

Matrix& Matrix::Transposed(Matrix& out, const Matrix& in)
{
    // Copying onto itself would overwrite elements that are still to be read, so this case swaps
    // in place.
    if (&out == &in)
        return Transpose(out);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out.m[4 * r + c] = in.m[4 * c + r];
    return out;
}

Matrix& Matrix::Multiply(Matrix& out, const Matrix& a, const Matrix& b)
{
    // Through a temporary when out is one of the factors, so the result is the same.
    Matrix tmp;
    Matrix& dst = (&out == &a || &out == &b) ? tmp : out;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // Row r of a times column c of b. With a = Translation(1, 0, 0) and b = Scaling(2, 2,
            // 2), m[12] is 1 * 2 + 1 * 0 = 2: the point is moved, then scaled. With the factors
            // exchanged it is 1.
            dst.m[4 * r + c] = a.m[4 * r + 0] * b.m[0 + c] + a.m[4 * r + 1] * b.m[4 + c] +
                               a.m[4 * r + 2] * b.m[8 + c] + a.m[4 * r + 3] * b.m[12 + c];
        }
    }
    if (&dst != &out)
        out = tmp;
    return out;
}

// The caller must check the result before using out. There is no tolerance: a nearly singular
// matrix still returns true with very large elements, while a uniform scale of 1e-16 returns
// false, because its determinant of about 1e-48 underflows to 0 in a float.
bool Matrix::Inverse(Matrix& out, const Matrix& in)
{
    const float* m = in.m;
    // adj[4 * c + r] is the cofactor of element (r, c): the adjugate, laid out transposed.
    float adj[16];

    // The four cofactors of row 0 come first because they are all the determinant needs; a
    // singular matrix stops before the other twelve are computed.
    adj[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    adj[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    adj[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    adj[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];

    // Expansion along row 0. For Scaling(2, 4, 5), adj[0] is 4 * 5 * 1 = 20 and det is 2 * 20 =
    // 40, so out.m[0] becomes 20 / 40 = 0.5.
    const float det = m[0] * adj[0] + m[1] * adj[4] + m[2] * adj[8] + m[3] * adj[12];
    // Only an exact zero stops here; a NaN determinant goes on.
    if (det == 0.0f)
        return false;

    adj[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    adj[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    adj[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    adj[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    adj[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    adj[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    adj[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    adj[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    adj[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    adj[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    adj[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    adj[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];

    // Every input element has been read: out may be in.
    const float inv = 1.0f / det;
    for (int i = 0; i < 16; ++i)
        out.m[i] = adj[i] * inv;
    return true;
}

// Column 0 keeps its direction, column 1 gives up its part along column 0, and the old column 2 is
// never read, so a mirrored matrix comes out right-handed. Columns (2, 0, 0) and (1, 3, 0) become
// (1, 0, 0) and (0, 1, 0), with (0, 0, 1) as the third.
Matrix& Matrix::Orthonormalize(Matrix& M)
{
    float* m = M.m;
    TVec3<float> c0 = {m[0], m[4], m[8]};
    TVec3<float> c1 = {m[1], m[5], m[9]};

    float len2 = LengthSquared(c0);
    // A zero column stays zero instead of turning into NaN; column 2 is then zero as well.
    if (len2 > 0.0f)
        c0 /= std::sqrt(len2);

    // Removes the projection on c0. This relies on c0 already having unit length, so the
    // normalising above must come first.
    c1 -= c0 * Dot(c0, c1);
    len2 = LengthSquared(c1);
    if (len2 > 0.0f)
        c1 /= std::sqrt(len2);

    // The cross product of two perpendicular unit vectors already has unit length, so no third
    // normalising is needed.
    const TVec3<float> c2 = Cross(c0, c1);
    m[0] = c0.x, m[4] = c0.y, m[8] = c0.z;
    m[1] = c1.x, m[5] = c1.y, m[9] = c1.z;
    m[2] = c2.x, m[6] = c2.y, m[10] = c2.z;
    return M;
}

// Row 3 is not read, so this suits directions. The result is built in r because every component
// needs all three original values of v.
TVec3<float>& Matrix::RotateVector(TVec3<float>& v, const Matrix& M)
{
    const float* m = M.m;
    const TVec3<float> r = {v.x * m[0] + v.y * m[4] + v.z * m[8], v.x * m[1] + v.y * m[5] + v.z * m[9],
                            v.x * m[2] + v.y * m[6] + v.z * m[10]};
    v = r;
    return v;
}

// The last column is not read and nothing is divided by w, so a projection matrix needs
// TransformVec4 instead.
TVec3<float>& Matrix::TransformPoint(TVec3<float>& v, const Matrix& M)
{
    const float* m = M.m;
    const TVec3<float> r = {v.x * m[0] + v.y * m[4] + v.z * m[8] + m[12],
                            v.x * m[1] + v.y * m[5] + v.z * m[9] + m[13],
                            v.x * m[2] + v.y * m[6] + v.z * m[10] + m[14]};
    v = r;
    return v;
}

TVec3<float>& Matrix::RotateVectorTransposedInPlace(TVec3<float>& v, const Matrix& M)
{
    const TVec3<float> copy = v;
    return RotateVectorTransposed(v, M, copy);
}

// When the 3x3 part is orthonormal its transpose is its inverse, so this undoes RotateVector. out
// may be v, since r is complete before out is written.
TVec3<float>& Matrix::RotateVectorTransposed(TVec3<float>& out, const Matrix& M, const TVec3<float>& v)
{
    const float* m = M.m;
    const TVec3<float> r = {m[0] * v.x + m[1] * v.y + m[2] * v.z, m[4] * v.x + m[5] * v.y + m[6] * v.z,
                            m[8] * v.x + m[9] * v.y + m[10] * v.z};
    out = r;
    return out;
}

// w = 1 makes v a point that takes the translation, w = 0 a direction that ignores it. The result
// is not divided by w.
TVec4& Matrix::TransformVec4(TVec4& v, const Matrix& M)
{
    const float* m = M.m;
    const TVec4 r = {v.x * m[0] + v.y * m[4] + v.z * m[8] + v.w * m[12],
                     v.x * m[1] + v.y * m[5] + v.z * m[9] + v.w * m[13],
                     v.x * m[2] + v.y * m[6] + v.z * m[10] + v.w * m[14],
                     v.x * m[3] + v.y * m[7] + v.z * m[11] + v.w * m[15]};
    v = r;
    return v;
}

// Dot(x * M, v) equals Dot(x, M * v) over four components, so a plane a x + b y + c z + d = 0
// given after M is carried back to the space before M.
TVec4& Matrix::TransformVec4Transposed(TVec4& v, const Matrix& M)
{
    const float* m = M.m;
    const TVec4 r = {m[0] * v.x + m[1] * v.y + m[2] * v.z + m[3] * v.w,
                     m[4] * v.x + m[5] * v.y + m[6] * v.z + m[7] * v.w,
                     m[8] * v.x + m[9] * v.y + m[10] * v.z + m[11] * v.w,
                     m[12] * v.x + m[13] * v.y + m[14] * v.z + m[15] * v.w};
    v = r;
    return v;
}

// Gives what TransformPoint gives with the transposed matrix. The translation is taken from m[3],
// m[7] and m[11]; one stored in row 3, as Matrix::Translation does, has no effect here.
TVec3<float>& TransformPoint3x4(TVec3<float>& v, const Matrix& M)
{
    const float* m = M.m;
    const TVec3<float> r = {m[0] * v.x + m[1] * v.y + m[2] * v.z + m[3],
                            m[4] * v.x + m[5] * v.y + m[6] * v.z + m[7],
                            m[8] * v.x + m[9] * v.y + m[10] * v.z + m[11]};
    v = r;
    return v;
}
