/*
 * Answers what a ray sees when it leaves the scene. The constructor copies the scene's settings
 * and creates the images, and Lookup then picks between two paths: camera rays get the backdrop,
 * secondary rays the rotated, intensity-scaled environment.
 */
#include "scene_environment.h"

#include "camera.h"
#include "image_wrapper.h"

#include <vorta/Scene.h>

SceneEnvironment::SceneEnvironment(const IScene* scene, const IRenderCamera* camera) : camera_(camera)
{
    environment_ = ImageWrapper::Create(scene->GetEnvironmentImageData());
    environmentIntensity_ = scene->GetEnvironmentIntensity();
    // Offsets come in degrees: 90 * 0.017453292 gives about 1.5708 radians.
    Matrix::FromEulerRadians(environmentRotation_, scene->GetEnvironmentOffsetH() * 0.017453292f,
                             scene->GetEnvironmentOffsetV() * 0.017453292f, 0.0f);
    background_ = ImageWrapper::Create(scene->GetBackgroundImageData());
    const ColorF c = scene->GetBackgroundColor();
    backgroundColor_ = {c.r, c.g, c.b, c.a};
    transparentBackground_ = scene->GetTransparentBackground();
}

SceneEnvironment::~SceneEnvironment()
{
    delete environment_;
    delete background_;
}

void SceneEnvironment::Lookup(const TVec3<float>& d, bool secondary, ColorRGBA& out) const
{
    if (!secondary) {
        // Transparency wins over both the background image and the colour.
        if (transparentBackground_) {
            out = {0.0f, 0.0f, 0.0f, 0.0f};
            return;
        }
        TVec2<float> p;
        if (background_ && camera_ && camera_->ProjectDirection(d, p)) {
            ColorRGBA c;
            background_->Sample(p, false, c);
            // Colour is premultiplied by alpha before tinting: red 0.8 at alpha 0.5 becomes 0.4.
            if (c.a < 1.0f) {
                c.r *= c.a;
                c.g *= c.a;
                c.b *= c.a;
            }
            out = c * backgroundColor_;
            return;
        }
        out = backgroundColor_;
        return;
    }
    if (!environment_) {
        // Without an environment image, reflections see plain white, and the intensity is not
        // applied.
        out = {1.0f, 1.0f, 1.0f, 1.0f};
        return;
    }
    TVec3<float> e = d;
    Matrix::RotateVector(e, environmentRotation_);
    ColorRGBA c;
    environment_->SampleDirection(-e, c);
    out = {c.r * environmentIntensity_, c.g * environmentIntensity_, c.b * environmentIntensity_, 1.0f};
}
