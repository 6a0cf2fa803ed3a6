/*
 * Stores one camera state, forcing the distance, angles, field of view, aspect, focal distance and
 * aperture into their ranges on the way in. The matrix is computed from centre, distance and the
 * two angles alone, so the remaining setters leave it untouched. The constructor computes it once
 * from the defaults, so GetMatrix has a result before any setter runs.
 */
#include "fake_camera.h"

#include <vorta/Functions.h>

#include <algorithm>
#include <cmath>

namespace {

// A NaN compares false in std::max and so comes out as low.
float Clamp(float value, float low, float high)
{
    return std::min(high, std::max(low, value));
}

} // namespace

FakeCamera::FakeCamera()
{
    UpdateMatrix();
}

// The matrix follows every setter, as the camera interface promises its users.
void FakeCamera::UpdateMatrix()
{
    CalculateCameraMatrix(matrix_, center_, distance_, hAngle_, vAngle_);
}

void FakeCamera::SetCenter(const TVec3<float>& center)
{
    center_ = center;
    UpdateMatrix();
}

void FakeCamera::SetDistance(float distance)
{
    distance_ = Clamp(distance, kMinDistance, kMaxDistance);
    UpdateMatrix();
}

// fmod keeps the sign of h and leaves less than one full turn, so a single correction is enough:
// 270 becomes -90, and -540 becomes -180, which stays.
void FakeCamera::SetAngles(float h, float v)
{
    float folded = std::fmod(h, 360.0f);
    if (folded < -180.0f)
        folded += 360.0f;
    else if (folded > 180.0f)
        folded -= 360.0f;
    hAngle_ = folded;
    vAngle_ = Clamp(v, -90.0f, 90.0f);
    UpdateMatrix();
}

void FakeCamera::SetFov(float fov)
{
    fov_ = Clamp(fov, kMinFov, kMaxFov);
}

void FakeCamera::SetAspect(float aspect)
{
    aspect_ = Clamp(aspect, kMinAspect, kMaxAspect);
}

void FakeCamera::SetDepthOfField(bool enabled)
{
    depthOfField_ = enabled;
}

void FakeCamera::SetFocalDistance(float distance)
{
    focalDistance_ = Clamp(distance, kMinFocal, kMaxFocal);
}

void FakeCamera::SetApertureSize(float size)
{
    apertureSize_ = Clamp(size, kMinAperture, kMaxAperture);
}

void FakeCamera::SetAll(const TVec3<float>& center, bool depthOfField, float distance, float hAngle,
                        float vAngle, float fov, float aspect, float apertureSize, float focalDistance)
{
    SetCenter(center);
    SetDistance(distance);
    SetAngles(hAngle, vAngle);
    SetFov(fov);
    SetAspect(aspect);
    SetDepthOfField(depthOfField);
    SetApertureSize(apertureSize);
    SetFocalDistance(focalDistance);
    UpdateMatrix();
}
