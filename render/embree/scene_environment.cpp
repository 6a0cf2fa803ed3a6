/*
 * Gives the colour for a ray that hits nothing. Setup copies the scene's background and
 * environment values and works out how the background picture is fitted to the frame; Lookup then
 * only reads them. The camera is borrowed and used by both, for its extents in Setup and to
 * project directions in Lookup.
 */
#include "scene_environment.h"

#include "image_wrapper.h"
#include "ray_camera.h"

#include <vorta/Images.h>
#include <vorta/Scene.h>

namespace rayfleet {

SceneEnvironment::SceneEnvironment(const RayCamera* camera) : camera_(camera)
{
    Matrix::Identity(environmentRotation_);
}

SceneEnvironment::~SceneEnvironment()
{
    ReleasePictures();
}

void SceneEnvironment::ReleasePictures()
{
    delete environmentPicture_;
    delete backgroundPicture_;
    environmentPicture_ = backgroundPicture_ = nullptr;
}

void SceneEnvironment::Setup(float aspect, const IScene* scene)
{
    // Setup may run again for a changed scene, so the samplers of the previous run go first.
    ReleasePictures();
    const ColorF bg = scene->GetBackgroundColor();
    backgroundColour_ = {bg.r, bg.g, bg.b, bg.a};
    transparentBackground_ = scene->GetTransparentBackground();
    environmentIntensity_ = scene->GetEnvironmentIntensity();
    environmentPicture_ = ImageWrapper::Create(scene->GetEnvironmentImageObject(), true);

    float pictureAspect = 1.0f;
    if (IImage* picture = scene->GetBackgroundImageObject()) {
        const QSizeF size = picture->GetSizeF();
        backgroundPicture_ = ImageWrapper::Create(picture, false);
        if (size.width() > 0.0 && size.height() > 0.0)
            pictureAspect = float(size.width() / size.height());
    }
    const auto extents = camera_->GetExtents();
    // The picture covers the frame and keeps its proportions, with the excess cut off. A frame of
    // aspect 2 with a square picture gives ky = 0.5, so the middle half of the picture's height is
    // seen.
    float kx = 1.0f, ky = 1.0f;
    if (aspect < pictureAspect)
        kx = aspect / pictureAspect;
    else
        ky = pictureAspect / aspect;
    backgroundScaleX_ = float(0.5 / extents.first) * kx;
    backgroundScaleY_ = float(0.5 / extents.second) * ky;

    Matrix::FromEulerRadians(environmentRotation_, scene->GetEnvironmentOffsetH() * 0.017453292f,
                             scene->GetEnvironmentOffsetV() * 0.017453292f, 0.0f);
}

Color4 SceneEnvironment::Lookup(const TVec3<float>& d, bool environmentMode) const
{
    if (environmentMode) {
        if (!environmentPicture_)
            return {1.0f, 1.0f, 1.0f, 1.0f};
        TVec3<float> q = d;
        Matrix::RotateVector(q, environmentRotation_);
        // The direction is negated here just as the callers of LookupReflectionMap do, so both
        // kinds of panorama are oriented alike.
        const Color4 c = environmentPicture_->SampleLatLong(-q);
        const float i = environmentIntensity_;
        return {c.r * i, c.g * i, c.b * i, 1.0f};
    }
    if (transparentBackground_)
        return {0.0f, 0.0f, 0.0f, 0.0f};
    if (!backgroundPicture_)
        return backgroundColour_;
    const TVec2<float> p = camera_->ProjectDirection(d);
    Color4 c = backgroundPicture_->Sample({0.5f - p.x * backgroundScaleX_, 0.5f - p.y * backgroundScaleY_});
    // Colour is weighted by alpha before the tint: a red of 0.8 at alpha 0.5 becomes 0.4.
    if (c.a < 1.0f) {
        c.r *= c.a;
        c.g *= c.a;
        c.b *= c.a;
    }
    return backgroundColour_ * c;
}

} // namespace rayfleet
