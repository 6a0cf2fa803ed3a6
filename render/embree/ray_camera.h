// The host's orbit camera as primary rays: the field of view fitted to the image's aspect, an
// image-plane basis and, with depth of field, a table of lens points rays start from.
#pragma once

#include <foundation/Random.h>
#include <foundation/Vector.h>

#include <utility>
#include <vector>

class IFreeCamera;

namespace rayfleet {

class RayCamera
{
public:
    RayCamera() = default;

    void Setup(const IFreeCamera* camera, float viewportAspect);
    // u and v 0..1 across the image, (0, 0) its top left corner.
    void GenerateRay(TVec3<float>& origin, TVec3<float>& direction, Random& random, float u, float v) const;
    std::pair<double, double> GetExtents() const { return {halfWidth_, halfHeight_}; }
    // Image-plane coordinates of a direction, in the units of the extents.
    TVec2<float> ProjectDirection(const TVec3<float>& d) const;

    const TVec3<float>& Position() const { return position_; }
    const TVec3<float>& Direction() const { return direction_; }
    const TVec3<float>& AxisU() const { return axisU_; }
    const TVec3<float>& AxisV() const { return axisV_; }
    const TVec3<float>& Forward() const { return forward_; }
    float Aperture() const { return aperture_; }
    float FocalDistance() const { return focalDistance_; }

    static constexpr int kLensPoints = 32767;

private:
    TVec3<float> position_{0.0f, 0.0f, 0.0f};
    TVec3<float> direction_{1.0f, 0.0f, 0.0f};
    float aperture_ = 0.0f;
    float focalDistance_ = 1.0f;
    float halfWidth_ = 1.0f;
    float halfHeight_ = 1.0f;
    TVec3<float> axisU_{0.0f, 1.0f, 0.0f};
    TVec3<float> axisV_{0.0f, 0.0f, 1.0f};
    TVec3<float> forward_{1.0f, 0.0f, 0.0f};
    std::vector<TVec3<float>> lensPoints_;
};

} // namespace rayfleet
