/*
 * Turns the host camera into rays. Setup has to run first: it derives the image-plane axes, the
 * half extents and, with an open aperture, the lens points that GenerateRay picks from.
 * ProjectDirection maps a direction back onto the same plane.
 */
#include "ray_camera.h"

#include <foundation/Rotation.h>
#include <vorta/Functions.h>
#include <vorta/Scene.h>

#include <cmath>

namespace rayfleet {

void RayCamera::Setup(const IFreeCamera* camera, float viewportAspect)
{
    position_ = GetCameraPosition(camera);
    direction_ = GetCameraDirection(camera);
    aperture_ = camera->GetDepthOfField() ? camera->GetApertureSize() : 0.0f;
    focalDistance_ = camera->GetFocalDistance();

    // Built from the horizontal angle alone, so the side vector does not depend on pitch. The
    // cross products below give its negative with any part along the view direction removed.
    const TVec3<float> s = EulerToDirection(TVec3<float>{0.0f, 0.0f, camera->GetHAngle() - 90.0f});
    const TVec3<float> r = Normalized(Cross(s, direction_));
    axisU_ = Normalized(Cross(r, direction_));
    axisV_ = Normalized(Cross(direction_, axisU_));
    forward_ = Normalized(direction_);

    halfHeight_ = std::tan(camera->GetFov() * 0.017453292f * 0.5f);
    halfWidth_ = camera->GetAspect() * halfHeight_;
    // A collapsed view has no aspect to fit to: keep the camera's own frame.
    if (viewportAspect > 0.0f && std::isfinite(viewportAspect)) {
        // The camera's frame stays inside the view. With aspect 1.5 in a view of 2, k is 0.75 and
        // the width grows by a third; in a view of 1, k is 1.5 and the height grows instead.
        const float k = camera->GetAspect() / viewportAspect;
        if (k <= 1.0f)
            halfWidth_ = halfWidth_ / k;
        else
            halfHeight_ = halfHeight_ * k;
    }

    if (aperture_ > 0.0f) {
        Random random;
        lensPoints_.clear();
        lensPoints_.reserve(kLensPoints);
        for (int i = 0; i < kLensPoints; ++i) {
            float a, b;
            // Draws outside the unit circle are repeated, which spreads the points evenly over the
            // lens disc.
            do {
                a = 2.0f * random.NextFloat() - 1.0f;
                b = 2.0f * random.NextFloat() - 1.0f;
            } while (a * a + b * b > 1.0f);
            lensPoints_.push_back(position_ + (axisU_ * a + axisV_ * b) * (aperture_ * 0.5f));
        }
    }
}

void RayCamera::GenerateRay(TVec3<float>& origin, TVec3<float>& direction, Random& random, float u,
                            float v) const
{
    const float x = halfWidth_ * (1.0f - 2.0f * u);
    const float y = halfHeight_ * (1.0f - 2.0f * v);
    origin = position_;
    direction = direction_ + axisU_ * x + axisV_ * y;
    if (aperture_ <= 0.0f || lensPoints_.empty())
        return;
    Normalize(direction);
    // Rays for the same u and v meet at this point whichever lens point they start from, so what
    // lies there stays sharp.
    const TVec3<float> focus = origin + direction * focalDistance_;
    const TVec3<float>& lens = lensPoints_[random.Next() % kLensPoints];
    direction = Normalized(focus - lens);
    origin = lens;
}

TVec2<float> RayCamera::ProjectDirection(const TVec3<float>& d) const
{
    // Directions beside or behind the eye have no place on the image plane; they are
    // projected as if just in front so that the result stays finite.
    const float f = std::max(Dot(forward_, d), 1.0e-6f);
    return {Dot(axisU_, d) / f, Dot(axisV_, d) / f};
}

} // namespace rayfleet
