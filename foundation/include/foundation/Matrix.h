// The 4x4 matrix of the math library.
//
// Sixteen floats; element m[4 * r + c] is row r, column c. Points are row vectors multiplied
// from the left: (x, y, z, 1) * M, so rows 0..2 are the images of the axes and row 3
// (m[12], m[13], m[14]) is the translation. In a product a x b, a acts first. The sixteen
// floats in this order are what glLoadMatrixf takes unchanged, so the layout is binding.
//
// Every builder takes the matrix it fills as its first argument and returns it. Nothing here
// allocates, throws or keeps state; all arithmetic is single precision.
#pragma once

#include <foundation/BBox.h>
#include <foundation/Vector.h>

struct Matrix
{
    float m[16];

    float& operator()(int row, int column) { return m[4 * row + column]; }
    float operator()(int row, int column) const { return m[4 * row + column]; }

    // --- builders ---
    static Matrix& Identity(Matrix& M);
    static Matrix& Translation(Matrix& M, const TVec3<float>& t);
    // diag(s.x, s.y, s.z, 1), everything else 0.
    static Matrix& Scaling(Matrix& M, const TVec3<float>& s);
    // Writes only m[12], m[13], m[14].
    static Matrix& SetTranslation(Matrix& M, const TVec3<float>& t);
    // Scales rows 0, 1, 2 by s.x, s.y, s.z: the scale acts before M. Row 3 is left alone.
    static Matrix& ScaleAxes(Matrix& M, const TVec3<float>& s);
    // out may be in.
    static Matrix& Transposed(Matrix& out, const Matrix& in);
    static Matrix& Transpose(Matrix& M);
    // out = a x b; out may be a or b.
    static Matrix& Multiply(Matrix& out, const Matrix& a, const Matrix& b);
    // out = inverse of in (cofactors over the determinant); out may be in. When the
    // determinant is exactly 0 nothing is written and the result is false.
    static bool Inverse(Matrix& out, const Matrix& in);
    // Makes the columns of the 3x3 part orthonormal (Gram-Schmidt on columns 0 and 1, column 2
    // their cross product). Row 3 and m[3], m[7], m[11] are left alone.
    static Matrix& Orthonormalize(Matrix& M);

    // --- vector transforms (in place unless an output is named) ---
    // v * the 3x3 part.
    static TVec3<float>& RotateVector(TVec3<float>& v, const Matrix& M);
    // v * the 3x3 part + row 3.
    static TVec3<float>& TransformPoint(TVec3<float>& v, const Matrix& M);
    // The 3x3 part times v as a column: v * the transposed 3x3 part. Given the inverse of a
    // matrix, this turns normals by that matrix's inverse transpose.
    static TVec3<float>& RotateVectorTransposedInPlace(TVec3<float>& v, const Matrix& M);
    static TVec3<float>& RotateVectorTransposed(TVec3<float>& out, const Matrix& M, const TVec3<float>& v);
    // v * M with all four rows.
    static TVec4& TransformVec4(TVec4& v, const Matrix& M);
    // M * v as a column.
    static TVec4& TransformVec4Transposed(TVec4& v, const Matrix& M);

    // --- rotations ---
    // Euler angles in degrees: x the roll about x, y the pitch about y, z the yaw about z
    // (x is forward; a positive pitch raises it towards +z, a positive yaw turns it towards
    // +y). Writes only the 3x3 part.
    static Matrix& SetRotationDegrees(Matrix& M, const TVec3<float>& e);
    // The same rotation from radians; the rest becomes identity.
    static Matrix& FromEulerRadians(Matrix& M, float yaw, float pitch, float roll);
    // Euler angles in degrees of the 3x3 part; the inverse of SetRotationDegrees for pitches
    // below about 89.19 degrees, roll and yaw in (-180, 180].
    static TVec3<float> ToEulerDegrees(const Matrix& M);
    // q = (x, y, z, w), w the scalar part, of unit length; the rest becomes identity.
    static Matrix& FromQuaternion(Matrix& M, const TVec4& q);
    // Right-handed rotation by angle (radians) about the line through pivot along axis. The
    // axis is normalised unless its squared length is exactly 1; it must not be zero.
    static Matrix& RotationAroundAxisAtPoint(Matrix& M, const TVec3<float>& axis, const TVec3<float>& pivot,
                                             float angle);
    // A transform node's matrix, in application order: T(-scalePivot) R(scaleOrientation)^-1
    // S(scale) R(scaleOrientation) T(scalePivot) T(-rotationPivot) R(rotation) T(rotationPivot)
    // T(translation).
    static Matrix& ComposeTransform(Matrix& M, const TVec3<float>& scalePivot, const TVec4& scaleOrientation,
                                    const TVec3<float>& scale, const TVec3<float>& rotationPivot,
                                    const TVec4& rotation, const TVec3<float>& translation);

    // --- view and projection ---
    // fovY in degrees. Looks along +z, x right, y up; z = near maps to -1, z = far to +1.
    static Matrix& Perspective(Matrix& M, float fovY, float aspect, float near, float far);
    static Matrix& LookAt(Matrix& M, const TVec3<float>& eye, const TVec3<float>& target,
                          const TVec3<float>& up);
    // The view of one cube-map face at position, faces 0..5 in OpenGL's order
    // (+X, -X, +Y, -Y, +Z, -Z).
    static Matrix& CubeFaceView(Matrix& M, const TVec3<float>& position, int face);
};

// The first twelve elements read as three rows of a column-vector transform:
// x' = m0 x + m1 y + m2 z + m3, and so on. Returns v.
TVec3<float>& TransformPoint3x4(TVec3<float>& v, const Matrix& M);
