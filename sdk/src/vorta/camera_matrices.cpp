/*
 * Places an orbiting camera from two angles and a distance and derives the view matrix from that;
 * the projection is built separately. Points are row vectors, so translation sits in the last row
 * and a product applies its left factor first. Writer and readers share the row order forward,
 * left, up, eye, so it must change in all of them together.
 */
#include <vorta/Functions.h>
#include <vorta/Scene.h>

#include <cmath>

void CalculateCameraMatrix(Matrix& out, const TVec3<float>& center, float distance, float hAngle,
                           float vAngle)
{
    const float h = hAngle * kDegreesToRadians;
    const float v = vAngle * kDegreesToRadians;
    // A positive vAngle looks down. With both angles 0, d is (1, 0, 0) and l is (0, 1, 0), and a
    // distance of 10 puts the eye at center.x - 10.
    const TVec3<float> d{std::cos(v) * std::cos(h), std::cos(v) * std::sin(h), -std::sin(v)};
    const TVec3<float> l{-std::sin(h), std::cos(h), 0.0f};
    const TVec3<float> u = Normalized(Cross(d, l));
    const TVec3<float> eye = center - d * distance;
    const TVec3<float> rows[4] = {d, l, u, eye};
    for (int r = 0; r < 4; ++r) {
        out.m[4 * r + 0] = rows[r].x;
        out.m[4 * r + 1] = rows[r].y;
        out.m[4 * r + 2] = rows[r].z;
        out.m[4 * r + 3] = r == 3 ? 1.0f : 0.0f;
    }
}

TVec3<float> GetCameraPosition(const IFreeCamera* camera)
{
    if (!camera)
        return {0.0f, 0.0f, 0.0f};
    const Matrix& m = camera->GetMatrix();
    return {m.m[12], m.m[13], m.m[14]};
}

TVec3<float> GetCameraDirection(const IFreeCamera* camera)
{
    if (!camera)
        return {0.0f, 0.0f, 0.0f};
    const Matrix& m = camera->GetMatrix();
    return Normalized(TVec3<float>{m.m[0], m.m[1], m.m[2]});
}

void CalculateViewMatrix(Matrix& out, const Matrix& camera)
{
    // Camera rows are (forward, left, up, eye); eye space is x right (= -left), y up,
    // z forward, which Matrix::Perspective expects.
    static const Matrix toEye = {{0.0f, 0.0f, 1.0f, 0.0f,  //
                                  -1.0f, 0.0f, 0.0f, 0.0f, //
                                  0.0f, 1.0f, 0.0f, 0.0f,  //
                                  0.0f, 0.0f, 0.0f, 1.0f}};
    Matrix inverse;
    // A matrix without an inverse is replaced by the identity, leaving only the axis swap in out.
    if (!Matrix::Inverse(inverse, camera))
        Matrix::Identity(inverse);
    Matrix::Multiply(out, inverse, toEye);
}

void CalculateProjectionMatrix(Matrix& out, float fovDegrees, float frameAspect, float viewportAspect,
                               float zNear, float zFar)
{
    // At 90 degrees t is 1; a frame aspect of 1 in a viewport of 2 then gives sy = 1 and sx = 0.5.
    const float t = std::tan(fovDegrees * kDegreesToRadians * 0.5f);
    float sx;
    float sy;
    if (frameAspect <= viewportAspect) {
        // The frame's height fills the view.
        sy = 1.0f / t;
        sx = sy / viewportAspect;
    } else {
        // The frame's width fills the view.
        sx = 1.0f / (t * frameAspect);
        sy = sx * viewportAspect;
    }
    for (float& e : out.m)
        e = 0.0f;
    out.m[0] = sx;
    out.m[5] = sy;
    // After the division by w, which is the eye-space z, depth is -1 at zNear and 1 at zFar; the
    // two must differ.
    out.m[10] = (zNear + zFar) / (zFar - zNear);
    out.m[11] = 1.0f;
    out.m[14] = 2.0f * zFar * zNear / (zNear - zFar);
}
