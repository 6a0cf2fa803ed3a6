// The render camera: pinhole or thin-lens primary rays, and the mapping of a view direction
// onto the background picture.
#pragma once

#include "ray.h"

#include <foundation/Random.h>

#include <atomic>
#include <vector>

class IRenderCamera
{
public:
    virtual ~IRenderCamera() = default;
    // px, py in pixels; pixel (i, j) covers [i, i + 1) x [j, j + 1), py growing downwards.
    virtual void GenerateRay(RayRecord& ray, uint64_t id, float px, float py) const = 0;
    // False for a direction behind the camera; else the position on the background picture,
    // in [0, 1]^2 inside the frame.
    virtual bool ProjectDirection(const TVec3f& v, TVec2f& out) const = 0;
};

class Camera final : public IRenderCamera
{
public:
    static constexpr int kLensPoints = 32767;

    // fov: vertical field of view in radians; ratio: aspect of the background picture.
    Camera(int width, int height, const TVec3f& eye, const TVec3f& direction, const TVec3f& up, float fov,
           float backgroundRatio, float aperture, float focalDistance);

    void GenerateRay(RayRecord& ray, uint64_t id, float px, float py) const override;
    bool ProjectDirection(const TVec3f& v, TVec2f& out) const override;

    float TanX() const { return tanX_; }
    float TanY() const { return tanY_; }
    const TVec3f& Left() const { return left_; }
    const TVec3f& TrueUp() const { return trueUp_; }
    const TVec3f& UnitDirection() const { return unitDirection_; }
    float BackgroundScaleX() const { return backgroundScaleX_; }
    float BackgroundScaleY() const { return backgroundScaleY_; }
    const std::vector<TVec3f>& LensPoints() const { return lensPoints_; }

private:
    // One step of the generator's recurrence as a single atomic update, so that all render
    // threads may draw lens points from the one camera.
    unsigned int NextLensIndex() const;

    float tanX_;
    float tanY_;
    float inverseWidth_;
    float inverseHeight_;
    TVec3f eye_;
    TVec3f direction_;
    TVec3f up_;
    TVec3f left_;
    TVec3f trueUp_;
    TVec3f unitDirection_;
    Random random_;
    float aperture_;
    float focalDistance_;
    float backgroundScaleX_;
    float backgroundScaleY_;
    std::vector<TVec3f> lensPoints_;
    mutable std::atomic<uint32_t> lensState_;
};
