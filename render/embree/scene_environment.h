// What a ray sees when it leaves the scene: the background (a colour or a picture fitted to
// the frame, or nothing when transparent) for camera rays and rays through glass, the
// environment (a latitude-longitude picture, or white) for rays descending from a reflection.
#pragma once

#include "color4.h"

#include <foundation/Matrix.h>
#include <foundation/Vector.h>

class IScene;

namespace rayfleet {

class ImageWrapper;
class RayCamera;

class SceneEnvironment
{
public:
    explicit SceneEnvironment(const RayCamera* camera);
    ~SceneEnvironment();
    SceneEnvironment(const SceneEnvironment&) = delete;
    SceneEnvironment& operator=(const SceneEnvironment&) = delete;

    // After the camera was set up for the same aspect.
    void Setup(float aspect, const IScene* scene);
    Color4 Lookup(const TVec3<float>& direction, bool environmentMode) const;

    float BackgroundScaleX() const { return backgroundScaleX_; }
    float BackgroundScaleY() const { return backgroundScaleY_; }

private:
    void ReleasePictures();

    ImageWrapper* environmentPicture_ = nullptr;
    float environmentIntensity_ = 1.0f;
    Matrix environmentRotation_;
    ImageWrapper* backgroundPicture_ = nullptr;
    Color4 backgroundColour_{1.0f, 1.0f, 1.0f, 1.0f};
    bool transparentBackground_ = false;
    const RayCamera* camera_;
    float backgroundScaleX_ = 1.0f;
    float backgroundScaleY_ = 1.0f;
};

} // namespace rayfleet
