// Perspective, look-at and cube-map face view matrices.
#include <foundation/Matrix.h>

#include <cmath>

namespace {

// Columns 0, 1, 2 of the 3x3 part are the view's right, up and forward axes; row 3 moves the
// eye to the origin.
void WriteView(Matrix& M, const TVec3<float>& right, const TVec3<float>& up, const TVec3<float>& forward,
               const TVec3<float>& eye)
{
    float* m = M.m;
    m[0] = right.x, m[4] = right.y, m[8] = right.z;
    m[1] = up.x, m[5] = up.y, m[9] = up.z;
    m[2] = forward.x, m[6] = forward.y, m[10] = forward.z;
    m[3] = m[7] = m[11] = 0.0f;
    m[12] = -Dot(right, eye);
    m[13] = -Dot(up, eye);
    m[14] = -Dot(forward, eye);
    m[15] = 1.0f;
}

} // namespace

Matrix& Matrix::Perspective(Matrix& M, float fovY, float aspect, float near, float far)
{
    const float f = 1.0f / std::tan(fovY * kDegreesToRadians * 0.5f);
    for (float& e : M.m)
        e = 0.0f;
    M.m[0] = f / aspect;
    M.m[5] = f;
    M.m[10] = (near + far) / (far - near);
    M.m[11] = 1.0f;
    M.m[14] = 2.0f * far * near / (near - far);
    return M;
}

Matrix& Matrix::LookAt(Matrix& M, const TVec3<float>& eye, const TVec3<float>& target, const TVec3<float>& up)
{
    const TVec3<float> f = Normalized(target - eye);
    const TVec3<float> s = Normalized(Cross(f, up));
    const TVec3<float> u = Cross(s, f);
    WriteView(M, s, u, f, eye);
    return M;
}

Matrix& Matrix::CubeFaceView(Matrix& M, const TVec3<float>& position, int face)
{
    struct Axes
    {
        TVec3<float> right, up, forward;
    };
    static const Axes faces[6] = {
        {{0, 0, -1}, {0, -1, 0}, {1, 0, 0}},  // +X
        {{0, 0, 1}, {0, -1, 0}, {-1, 0, 0}},  // -X
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},    // +Y
        {{1, 0, 0}, {0, 0, -1}, {0, -1, 0}},  // -Y
        {{1, 0, 0}, {0, -1, 0}, {0, 0, 1}},   // +Z
        {{-1, 0, 0}, {0, -1, 0}, {0, 0, -1}}, // -Z
    };
    // Callers pass 0..5 only; anything else would read past the table.
    const Axes& a = faces[face < 0 ? 0 : (face > 5 ? 5 : face)];
    WriteView(M, a.right, a.up, a.forward, position);
    return M;
}
