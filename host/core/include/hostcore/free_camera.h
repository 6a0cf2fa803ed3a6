// The scene's orbit camera: centre, distance and angles, optics, and the camera matrix.
#pragma once

#include <vorta/Common.h>
#include <vorta/Scene.h>
#include <vorta/Serialization.h>

// IFreeCamera has to stay the first base, because moc expects the QObject-derived class there.
// Q_INTERFACES lets qobject_cast find the other two. The properties reach the same setters as
// direct calls, so an edit by property name follows the same path; the aspect is not among them.
class FreeCamera : public IFreeCamera, public ISerializable, public IUserInterfaceProperties
{
    Q_OBJECT
    Q_INTERFACES(ISerializable IUserInterfaceProperties)
    Q_PROPERTY(float centerX READ GetCenterX WRITE SetCenterX)
    Q_PROPERTY(float centerY READ GetCenterY WRITE SetCenterY)
    Q_PROPERTY(float centerZ READ GetCenterZ WRITE SetCenterZ)
    Q_PROPERTY(float distance READ GetDistance WRITE SetDistance)
    Q_PROPERTY(float hAngle READ GetHAngle WRITE SetHAngle)
    Q_PROPERTY(float vAngle READ GetVAngle WRITE SetVAngle)
    Q_PROPERTY(float fov READ GetFov WRITE SetFov)
    Q_PROPERTY(bool depthOfField READ GetDepthOfField WRITE SetDepthOfField)
    Q_PROPERTY(float focalDistance READ GetFocalDistance WRITE SetFocalDistance)
    Q_PROPERTY(float apertureSize READ GetApertureSize WRITE SetApertureSize)
public:
    static const char* staticClassName() { return "camera.free"; }

    // The limits the camera holds its values to.
    static constexpr float kMinDistance = 1.0f, kMaxDistance = 1000.0f;
    // Stays clear of 0 and 180 degrees, where the tangent of the half angle becomes zero or
    // unbounded.
    static constexpr float kMinFov = 1.0f, kMaxFov = 179.0f;
    // The lower limit is above zero, so dividing by the aspect is defined.
    static constexpr float kMinAspect = 0.01f, kMaxAspect = 100.0f;
    static constexpr float kMinFocal = 0.0f, kMaxFocal = 10000.0f;
    static constexpr float kMinAperture = 0.0f, kMaxAperture = 5.0f;

    // Invokable without arguments, so the meta-object can create a camera.
    Q_INVOKABLE FreeCamera();

    // Refers to the member itself: it shows later changes and dies with the camera, so copy it to
    // keep a value.
    const TVec3<float>& GetCenter() const override { return center_; }
    void SetCenter(const TVec3<float>& center) override;
    float GetDistance() const override { return distance_; }
    void SetDistance(float distance) override;
    float GetHAngle() const override { return hAngle_; }
    float GetVAngle() const override { return vAngle_; }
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
    // The aperture size comes before the focal distance here and in SetAll, the reverse of the
    // property order. All are floats, so swapped arguments compile without a warning.
    void MoveTo(const TVec3<float>& center, bool depthOfField, float distance, float hAngle, float vAngle,
                float fov, float aspect, float apertureSize, float focalDistance) override;
    // Constant, as is PrepareFrame: this camera never reports an animation in progress.
    bool IsAnimating() const override { return false; }
    bool PrepareFrame() override { return false; }
    void SetAll(const TVec3<float>& center, bool depthOfField, float distance, float hAngle, float vAngle,
                float fov, float aspect, float apertureSize, float focalDistance) override;
    QVariantMap SaveState() const override;
    void RestoreState(const QVariantMap& state, bool emitChanged) override;
    const Matrix& GetMatrix() const override { return matrix_; }

    QList<QVariantMap> GetProperties() override;

    const char* ClassName() const override { return staticClassName(); }
    void Save(ISaver* saver) override;
    void Load(ILoader* loader) override;

    // Property accessors for the camera pane.
    float GetCenterX() const { return center_.x; }
    float GetCenterY() const { return center_.y; }
    float GetCenterZ() const { return center_.z; }
    // Replaces one coordinate and passes on the other two: from (0, 0, 5), SetCenterX(2) asks for
    // (2, 0, 5). Writing all three properties therefore makes three SetCenter calls with
    // intermediate centres; use SetCenter to move in one step.
    void SetCenterX(float v) { SetCenter(TVec3<float>{v, center_.y, center_.z}); }
    void SetCenterY(float v) { SetCenter(TVec3<float>{center_.x, v, center_.z}); }
    void SetCenterZ(float v) { SetCenter(TVec3<float>{center_.x, center_.y, v}); }
    // Hands the current other angle back to SetAngles, so both angles go through one function.
    void SetHAngle(float h) { SetAngles(h, vAngle_); }
    void SetVAngle(float v) { SetAngles(hAngle_, v); }

    // The horizontal angle folded into (-180, 180].
    static float FoldAngle(float degrees);

private:
    // Applies one value without signalling; true when it changed anything.
    bool ApplyCenter(const TVec3<float>& center);
    // When combining the results of several of these calls, do not chain them with ||: it stops at
    // the first true and would leave the remaining values unapplied.
    bool ApplyDistance(float distance);
    bool ApplyAngles(float h, float v);
    bool ApplyFov(float fov);
    bool ApplyAspect(float aspect);
    bool ApplyDepthOfField(bool enabled);
    bool ApplyFocalDistance(float distance);
    bool ApplyApertureSize(float size);
    void Changed();
    void UpdateMatrix();

    TVec3<float> center_{0.0f, 0.0f, 5.0f};
    float distance_ = 60.0f;
    float hAngle_ = 60.0f;
    float vAngle_ = 20.0f;
    float fov_ = 35.0f;
    float aspect_ = 4.0f / 3.0f;
    bool depthOfField_ = false;
    // Starts equal to distance_, but is a separate value with its own limits.
    float focalDistance_ = 60.0f;
    float apertureSize_ = 0.5f;
    // Kept as a member so that GetMatrix can return a reference without computing anything; code
    // that changes a value the matrix depends on has to bring it up to date.
    Matrix matrix_;
};
