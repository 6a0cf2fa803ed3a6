// Euler, quaternion and axis rotations, and the transform-node matrix.
#include <foundation/Matrix.h>

#include <cmath>

namespace {

// The 3x3 part of the roll a, pitch b, yaw c (radians): right-handed elementary rotations in
// row-vector form about x by -a, then about y by -b, then about z by +c.
void WriteEulerRotation(Matrix& M, float a, float b, float c)
{
    const float sa = std::sin(a), ca = std::cos(a);
    const float sb = std::sin(b), cb = std::cos(b);
    const float sc = std::sin(c), cc = std::cos(c);
    float* m = M.m;
    m[0] = cb * cc;
    m[1] = cb * sc;
    m[2] = sb;
    m[4] = sa * sb * cc - ca * sc;
    m[5] = ca * cc + sa * sb * sc;
    m[6] = -sa * cb;
    m[8] = -sa * sc - ca * sb * cc;
    m[9] = sa * cc - ca * sb * sc;
    m[10] = ca * cb;
}

// Fills the seven elements that the 3x3 writers leave alone, so that a matrix built from scratch
// is fully defined.
void ClearTranslationAndProjection(Matrix& M)
{
    M.m[3] = M.m[7] = M.m[11] = 0.0f;
    M.m[12] = M.m[13] = M.m[14] = 0.0f;
    M.m[15] = 1.0f;
}

// Clears rounding noise from reported angles, and turns -0 into +0.
float SnapToZero(float v)
{
    return std::fabs(v) < 1e-5f ? 0.0f : v;
}

} // namespace

// Writes the nine rotation elements only; translation and last column keep what M held, unlike
// FromEulerRadians, which resets them.
Matrix& Matrix::SetRotationDegrees(Matrix& M, const TVec3<float>& e)
{
    WriteEulerRotation(M, e.x * kDegreesToRadians, e.y * kDegreesToRadians, e.z * kDegreesToRadians);
    return M;
}

Matrix& Matrix::FromEulerRadians(Matrix& M, float yaw, float pitch, float roll)
{
    // The arguments arrive as yaw, pitch, roll but are passed on in the opposite order, roll about
    // x first.
    WriteEulerRotation(M, roll, pitch, yaw);
    ClearTranslationAndProjection(M);
    return M;
}

// Inverse of SetRotationDegrees. Row 0 is (cos b cos c, cos b sin c, sin b), which gives yaw and
// pitch; roll comes from m[6] and m[10], which share the factor cos b. Rows are brought to unit
// length first, so a positive scale per row does not change the angles.
TVec3<float> Matrix::ToEulerDegrees(const Matrix& M)
{
    const float* m = M.m;
    TVec3<float> row0 = {m[0], m[1], m[2]};
    Normalize(row0);

    TVec3<float> e;
    // The limit 0.9999 is a pitch of about 89.19 degrees; anything steeper is reported as exactly
    // 90 or -90.
    if (row0.z > 0.9999f || row0.z < -0.9999f) {
        // Looking straight up or down: roll and yaw cannot be told apart; all of it goes to yaw.
        e.x = 0.0f;
        e.y = row0.z > 0.9999f ? 90.0f : -90.0f;
        // At pitch 90, m[4] and m[5] are the sine and cosine of roll - yaw, so the result is yaw -
        // roll: roll 30 and yaw 50 give 20. At -90 it is their sum, 80.
        e.z = SnapToZero(-std::atan2(m[4], m[5]) * kRadiansToDegrees);
        return e;
    }

    e.z = std::atan2(row0.y, row0.x) * kRadiansToDegrees;
    e.y = std::asin(row0.z) * kRadiansToDegrees;
    // A row of length 0 (an axis scaled to nothing) reads as zero, like row 0 above, rather
    // than giving 0/0.
    const float len1 = Length(TVec3<float>{m[4], m[5], m[6]});
    const float len2 = Length(TVec3<float>{m[8], m[9], m[10]});
    // Sine and cosine come from different rows, so each is divided by its own row's length;
    // otherwise unequal scales of y and z would skew the roll.
    const float sinRoll = len1 > 0.0f ? -m[6] / len1 : 0.0f;
    const float cosRoll = len2 > 0.0f ? m[10] / len2 : 0.0f;
    e.x = std::atan2(sinRoll, cosRoll) * kRadiansToDegrees;

    e.x = SnapToZero(e.x);
    e.y = SnapToZero(e.y);
    e.z = SnapToZero(e.z);
    return e;
}

// Expects a unit quaternion and does not normalize it; another length gives a matrix that is no
// pure rotation. With z = w = 0.7071, a quarter turn about z, row 0 becomes (0, 1, 0), so +x maps
// to +y.
Matrix& Matrix::FromQuaternion(Matrix& M, const TVec4& q)
{
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    float* m = M.m;
    m[0] = 1.0f - 2.0f * y * y - 2.0f * z * z;
    m[1] = 2.0f * x * y + 2.0f * w * z;
    m[2] = 2.0f * x * z - 2.0f * w * y;
    m[4] = 2.0f * x * y - 2.0f * w * z;
    m[5] = 1.0f - 2.0f * x * x - 2.0f * z * z;
    m[6] = 2.0f * y * z + 2.0f * w * x;
    m[8] = 2.0f * x * z + 2.0f * w * y;
    m[9] = 2.0f * y * z - 2.0f * w * x;
    m[10] = 1.0f - 2.0f * x * x - 2.0f * y * y;
    ClearTranslationAndProjection(M);
    return M;
}

// Right-handed rotation by angle radians. The axis may have any length except zero.
Matrix& Matrix::RotationAroundAxisAtPoint(Matrix& M, const TVec3<float>& axis, const TVec3<float>& pivot,
                                          float angle)
{
    TVec3<float> k = axis;
    const float len2 = LengthSquared(k);
    if (len2 != 1.0f)
        k /= std::sqrt(len2);

    const float x = k.x, y = k.y, z = k.z;
    const float s = std::sin(angle), c = std::cos(angle), t = 1.0f - c;
    float* m = M.m;
    m[0] = x * x * t + c;
    m[1] = x * y * t + z * s;
    m[2] = x * z * t - y * s;
    m[3] = 0.0f;
    m[4] = x * y * t - z * s;
    m[5] = y * y * t + c;
    m[6] = y * z * t + x * s;
    m[7] = 0.0f;
    m[8] = x * z * t + y * s;
    m[9] = y * z * t - x * s;
    m[10] = z * z * t + c;
    m[11] = 0.0f;
    // The pivot maps onto itself.
    const TVec3<float> col0 = {m[0], m[4], m[8]};
    const TVec3<float> col1 = {m[1], m[5], m[9]};
    const TVec3<float> col2 = {m[2], m[6], m[10]};
    // Each dot product is one coordinate of the rotated pivot, and the translation makes up the
    // difference. For pivot (1, 0, 0) and a quarter turn about z, the rotated pivot is (0, 1, 0)
    // and the translation (1, -1, 0).
    m[12] = pivot.x - Dot(pivot, col0);
    m[13] = pivot.y - Dot(pivot, col1);
    m[14] = pivot.z - Dot(pivot, col2);
    m[15] = 1.0f;
    return M;
}

Matrix& Matrix::ComposeTransform(Matrix& M, const TVec3<float>& scalePivot, const TVec4& scaleOrientation,
                                 const TVec3<float>& scale, const TVec3<float>& rotationPivot,
                                 const TVec4& rotation, const TVec3<float>& translation)
{
    Matrix step;
    Matrix orientation;
    FromQuaternion(orientation, scaleOrientation);
    Matrix orientationInverse;
    // The transpose is the inverse only for a pure rotation, so scaleOrientation has to be a unit
    // quaternion.
    Transposed(orientationInverse, orientation);

    // Points are row vectors, so the factors apply in the order written: scale about scalePivot
    // along the axes set by scaleOrientation, rotate about rotationPivot, then translate. Swapping
    // two steps changes the result. M is both output and left factor throughout, so Multiply has
    // to allow that aliasing.
    Translation(M, -scalePivot);
    Multiply(M, M, orientationInverse);
    Multiply(M, M, Scaling(step, scale));
    Multiply(M, M, orientation);
    Multiply(M, M, Translation(step, scalePivot));
    Multiply(M, M, Translation(step, -rotationPivot));
    Multiply(M, M, FromQuaternion(step, rotation));
    Multiply(M, M, Translation(step, rotationPivot));
    Multiply(M, M, Translation(step, translation));
    return M;
}
