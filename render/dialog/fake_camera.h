// A camera that only holds values: the target into which the host's snapshot interpolation
// writes one frame of a transition, without moving the user's camera. It never emits changed().
#pragma once

#include <vorta/Scene.h>

class FakeCamera : public IFreeCamera
{
    Q_OBJECT
public:
    // The host camera's limits, so that a job renders the frames the preview showed.
    static constexpr float kMinDistance = 1.0f, kMaxDistance = 1000.0f;
    static constexpr float kMinFov = 1.0f, kMaxFov = 179.0f;
    static constexpr float kMinAspect = 0.01f, kMaxAspect = 100.0f;
    static constexpr float kMinFocal = 0.0f, kMaxFocal = 10000.0f;
    static constexpr float kMinAperture = 0.0f, kMaxAperture = 5.0f;

    FakeCamera();

    const TVec3<float>& GetCenter() const override { return center_; }
    void SetCenter(const TVec3<float>& center) override;
    float GetDistance() const override { return distance_; }
    void SetDistance(float distance) override;
    float GetHAngle() const override { return hAngle_; }
    float GetVAngle() const override { return vAngle_; }
    // h folded into -180 .. 180, v clamped to -90 .. 90.
    void SetAngles(float h, float v) override;
    float GetFov() const override { return fov_; }
    float GetAspect() const override { return aspect_; }
    void SetFov(float fov) override;
    void SetAspect(float aspect) override;
    bool GetDepthOfField() const override { return depthOfField_; }
    void SetDepthOfField(bool enabled) override;
    float GetFocalDistance() const override { return focalDistance_; }
    void SetFocalDistance(float distance) override;
    float GetApertureSize() const override { return apertureSize_; }
    void SetApertureSize(float size) override;
    // Passive: nothing moves and nothing is animated.
    void MoveTo(const TVec3<float>&, bool, float, float, float, float, float, float, float) override {}
    bool IsAnimating() const override { return true; }
    bool PrepareFrame() override { return true; }
    void SetAll(const TVec3<float>& center, bool depthOfField, float distance, float hAngle, float vAngle,
                float fov, float aspect, float apertureSize, float focalDistance) override;
    QVariantMap SaveState() const override { return QVariantMap(); }
    void RestoreState(const QVariantMap&, bool) override {}
    const Matrix& GetMatrix() const override { return matrix_; }

private:
    void UpdateMatrix();

    Matrix matrix_;
    TVec3<float> center_{0.0f, 0.0f, 0.0f};
    float distance_ = kMinDistance;
    float hAngle_ = 0.0f;
    float vAngle_ = 0.0f;
    float fov_ = 45.0f;
    float aspect_ = 1.0f;
    float apertureSize_ = 0.0f;
    float focalDistance_ = 0.0f;
    bool depthOfField_ = false;
};
