// A camera that keeps its values and records how they were set ("MoveTo 90 20", "SetAll 90 20",
// "RestoreState"), and a scene that answers like the host's scene it wraps but with that camera.
#pragma once

#include <vorta/Scene.h>

#include <QStringList>

// Holds a camera as plain fields that a test can read or set directly, and puts it in front of a
// scene. MoveTo, SetAll and RestoreState pass their values through Store and then append a line to
// calls, while the single-value setters change their fields without a record. CameraSwappedScene
// keeps bare pointers to a scene and a camera, answers GetCamera with that camera and forwards its
// other methods to the scene. Edits made through the wrapper therefore land in the wrapped scene,
// but view changes stay in the camera. Whoever creates the wrapper has to keep both objects alive
// while it is in use.
class RecordingCamera : public IFreeCamera
{
    Q_OBJECT
public:
    const TVec3<float>& GetCenter() const override { return center; }
    void SetCenter(const TVec3<float>& c) override { center = c; }
    float GetDistance() const override { return distance; }
    void SetDistance(float d) override { distance = d; }
    float GetHAngle() const override { return hAngle; }
    float GetVAngle() const override { return vAngle; }
    // Leaves calls untouched, so a test that expects an unrecorded change of angle has to compare
    // hAngle and vAngle.
    void SetAngles(float h, float v) override
    {
        hAngle = h;
        vAngle = v;
    }
    float GetFov() const override { return fov; }
    float GetAspect() const override { return aspect; }
    void SetFov(float f) override { fov = f; }
    void SetAspect(float a) override { aspect = a; }
    bool GetDepthOfField() const override { return depthOfField; }
    void SetDepthOfField(bool on) override { depthOfField = on; }
    float GetFocalDistance() const override { return focalDistance; }
    void SetFocalDistance(float d) override { focalDistance = d; }
    float GetApertureSize() const override { return apertureSize; }
    void SetApertureSize(float s) override { apertureSize = s; }
    // The target values are in the fields as soon as this returns. Of the nine arguments, only the
    // two angles reach the record: h = 22.5 and v = 20 give "MoveTo 22.5 20". A test that cares
    // about the centre, distance or lens values must check the fields.
    void MoveTo(const TVec3<float>& c, bool dof, float d, float h, float v, float f, float a, float aperture,
                float focal) override
    {
        Store(c, dof, d, h, v, f, a, aperture, focal);
        calls << QStringLiteral("MoveTo %1 %2").arg(h).arg(v);
    }
    // MoveTo stores its end values at once, so there is no movement in progress to report.
    bool IsAnimating() const override { return false; }
    bool PrepareFrame() override { return false; }
    // Ends in the same field values as MoveTo. Only the word in the record tells a test which of
    // the two was called.
    void SetAll(const TVec3<float>& c, bool dof, float d, float h, float v, float f, float a, float aperture,
                float focal) override
    {
        Store(c, dof, d, h, v, f, a, aperture, focal);
        calls << QStringLiteral("SetAll %1 %2").arg(h).arg(v);
    }
    // The host camera's keys, so that host snapshots can be taken of this camera.
    QVariantMap SaveState() const override
    {
        // These key names are spelled a second time in RestoreState, so a change to one has to be
        // made in both. The values go in as floats and one bool, which RestoreState converts back
        // with toFloat and toBool.
        return QVariantMap{{"center-x", center.x},
                           {"center-y", center.y},
                           {"center-z", center.z},
                           {"distance", distance},
                           {"h-angle", hAngle},
                           {"v-angle", vAngle},
                           {"fov", fov},
                           {"aspect", aspect},
                           {"dof", depthOfField},
                           {"aperture", apertureSize},
                           {"focal", focalDistance}};
    }
    // The map is const, so looking up a key it lacks yields an invalid QVariant, which converts to
    // 0 or false. A partial map thus overwrites the other fields with zeros instead of keeping
    // them. The bool argument is ignored.
    void RestoreState(const QVariantMap& s, bool) override
    {
        // Store takes its arguments in its own order: depth of field comes second, before the
        // distance, and aperture comes before focal distance. Most are floats, so the compiler
        // accepts two that are swapped.
        Store(TVec3<float>{s["center-x"].toFloat(), s["center-y"].toFloat(), s["center-z"].toFloat()},
              s["dof"].toBool(), s["distance"].toFloat(), s["h-angle"].toFloat(), s["v-angle"].toFloat(),
              s["fov"].toFloat(), s["aspect"].toFloat(), s["aperture"].toFloat(), s["focal"].toFloat());
        calls << QStringLiteral("RestoreState");
    }
    // Returns whatever the matrix field holds. Nothing in this class derives it from the centre,
    // distance or angles, so moving the camera leaves it as it was.
    const Matrix& GetMatrix() const override { return matrix; }

    // The starting numbers from here to apertureSize all differ from one another and from zero, so
    // a value copied into the wrong field, or not copied at all, shows up in a comparison.
    TVec3<float> center{1.0f, 2.0f, 3.0f};
    float distance = 40.0f;
    float hAngle = 30.0f;
    float vAngle = 20.0f;
    float fov = 35.0f;
    float aspect = 1.5f;
    bool depthOfField = true;
    float focalDistance = 55.0f;
    float apertureSize = 0.25f;
    Matrix matrix{};
    // Grows in call order and is not cleared by the camera. A test interested in a later step
    // clears it first or looks at the end.
    QStringList calls;

private:
    // Writes no record itself, so that each caller can add a line under its own name.
    void Store(const TVec3<float>& c, bool dof, float d, float h, float v, float f, float a, float aperture,
               float focal)
    {
        center = c;
        depthOfField = dof;
        distance = d;
        hAngle = h;
        vAngle = v;
        fov = f;
        aspect = a;
        apertureSize = aperture;
        focalDistance = focal;
    }
};

// Everything but the camera goes to the wrapped scene.
class CameraSwappedScene : public IScene
{
    Q_OBJECT
public:
    // Takes no ownership of either pointer and makes no connection to the wrapped scene's signals.
    CameraSwappedScene(IScene* scene, IFreeCamera* camera) : scene_(scene), camera_(camera) {}

    INode* GetRoot() const override { return scene_->GetRoot(); }
    // Both overloads have to return the same camera; otherwise code holding a const scene would
    // see the host's camera.
    IFreeCamera* GetCamera() override { return camera_; }
    const IFreeCamera* GetCamera() const override { return camera_; }
    NodeList GetSelection() const override { return scene_->GetSelection(); }
    void SetSelection(const NodeList& nodes, int mode) override { scene_->SetSelection(nodes, mode); }
    void SetVisibility(const NodeList& nodes, bool visible) override
    {
        scene_->SetVisibility(nodes, visible);
    }
    void Delete(const NodeList& nodes) override { scene_->Delete(nodes); }
    void Drag(INode* target, qint64 position, const NodeList& nodes) override
    {
        scene_->Drag(target, position, nodes);
    }
    INode* Clone(INode* node, bool withChildren) override { return scene_->Clone(node, withChildren); }
    bool CanCopy() const override { return scene_->CanCopy(); }
    bool CanPaste() const override { return scene_->CanPaste(); }
    void Copy() override { scene_->Copy(); }
    void Cut() override { scene_->Cut(); }
    void Paste() override { scene_->Paste(); }
    // The camera is not handed to the wrapped scene here, so cancelling a modification does not
    // put back values stored in a RecordingCamera.
    void BeginModification() override { scene_->BeginModification(); }
    void EndModification() override { scene_->EndModification(); }
    void CancelModification() override { scene_->CancelModification(); }
    ISnapshotManager* GetSnapshotManager() const override { return scene_->GetSnapshotManager(); }
    QStringList GetMetadataKeys() const override { return scene_->GetMetadataKeys(); }
    // C++ takes a default argument from the static type used in the call, so it is repeated here
    // for callers that hold a CameraSwappedScene.
    QVariant GetMetadata(const QString& key, const QVariant& defaultValue = QVariant()) const override
    {
        return scene_->GetMetadata(key, defaultValue);
    }
    void SetMetadata(const QString& key, const QVariant& value) override { scene_->SetMetadata(key, value); }
    float GetAmbientLevel() const override { return scene_->GetAmbientLevel(); }
    void SetAmbientLevel(float v) override { scene_->SetAmbientLevel(v); }
    bool GetShowFloor() const override { return scene_->GetShowFloor(); }
    void SetShowFloor(bool v) override { scene_->SetShowFloor(v); }
    bool GetDiffuseFloorLighting() const override { return scene_->GetDiffuseFloorLighting(); }
    void SetDiffuseFloorLighting(bool v) override { scene_->SetDiffuseFloorLighting(v); }
    bool GetTransparentBackground() const override { return scene_->GetTransparentBackground(); }
    void SetTransparentBackground(bool v) override { scene_->SetTransparentBackground(v); }
    ColorF GetBackgroundColor() const override { return scene_->GetBackgroundColor(); }
    void SetBackgroundColor(const ColorF& v) override { scene_->SetBackgroundColor(v); }
    QString GetBackgroundImage() const override { return scene_->GetBackgroundImage(); }
    void SetBackgroundImage(const QString& v) override { scene_->SetBackgroundImage(v); }
    IImage* GetBackgroundImageObject() const override { return scene_->GetBackgroundImageObject(); }
    bool GetShowSkylight() const override { return scene_->GetShowSkylight(); }
    void SetShowSkylight(bool v) override { scene_->SetShowSkylight(v); }
    float GetSkylightLevel() const override { return scene_->GetSkylightLevel(); }
    void SetSkylightLevel(float v) override { scene_->SetSkylightLevel(v); }
    QString GetEnvironmentImage() const override { return scene_->GetEnvironmentImage(); }
    void SetEnvironmentImage(const QString& v) override { scene_->SetEnvironmentImage(v); }
    IImage* GetEnvironmentImageObject() const override { return scene_->GetEnvironmentImageObject(); }
    float GetEnvironmentIntensity() const override { return scene_->GetEnvironmentIntensity(); }
    void SetEnvironmentIntensity(float v) override { scene_->SetEnvironmentIntensity(v); }
    float GetEnvironmentOffsetH() const override { return scene_->GetEnvironmentOffsetH(); }
    void SetEnvironmentOffsetH(float v) override { scene_->SetEnvironmentOffsetH(v); }
    float GetEnvironmentOffsetV() const override { return scene_->GetEnvironmentOffsetV(); }
    void SetEnvironmentOffsetV(float v) override { scene_->SetEnvironmentOffsetV(v); }
    bool GetFloorReflectionEnabled() const override { return scene_->GetFloorReflectionEnabled(); }
    void SetFloorReflectionEnabled(bool v) override { scene_->SetFloorReflectionEnabled(v); }
    float GetFloorReflectionLevel() const override { return scene_->GetFloorReflectionLevel(); }
    void SetFloorReflectionLevel(float v) override { scene_->SetFloorReflectionLevel(v); }
    float GetFloorReflectionDecay() const override { return scene_->GetFloorReflectionDecay(); }
    void SetFloorReflectionDecay(float v) override { scene_->SetFloorReflectionDecay(v); }
    float GetFloorReflectionBlur() const override { return scene_->GetFloorReflectionBlur(); }
    void SetFloorReflectionBlur(float v) override { scene_->SetFloorReflectionBlur(v); }

private:
    IScene* scene_;
    IFreeCamera* camera_;
};
