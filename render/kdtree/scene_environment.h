// The background behind camera rays and the environment around reflection rays.
#pragma once

#include "render_color.h"

#include <foundation/Matrix.h>

class IScene;
class IRenderCamera;
class ImageWrapper;

class ISceneEnvironment
{
public:
    virtual ~ISceneEnvironment() = default;
    // secondary: reflection rays and what they see through transparent surfaces.
    virtual void Lookup(const TVec3<float>& direction, bool secondary, ColorRGBA& out) const = 0;
};

class SceneEnvironment final : public ISceneEnvironment
{
public:
    SceneEnvironment(const IScene* scene, const IRenderCamera* camera);
    ~SceneEnvironment() override;
    SceneEnvironment(const SceneEnvironment&) = delete;
    SceneEnvironment& operator=(const SceneEnvironment&) = delete;

    void Lookup(const TVec3<float>& direction, bool secondary, ColorRGBA& out) const override;

private:
    ImageWrapper* environment_ = nullptr;
    float environmentIntensity_;
    Matrix environmentRotation_;
    const IRenderCamera* camera_;
    ImageWrapper* background_ = nullptr;
    ColorRGBA backgroundColor_;
    bool transparentBackground_;
};
