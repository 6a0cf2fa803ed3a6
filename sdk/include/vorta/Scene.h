// The scene graph: scene, nodes, camera, transformations and snapshots.
#pragma once

#include <vorta/Common.h>

#include <QList>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

class IMesh;
class IMaterial;
class IImage;
class IGenerator;
class IFreeCamera;
class ISnapshot;
class ISnapshotManager;
class IScene;

// Values returned by INode::GetType.
enum eNodeType
{
    NODE_TYPE_GROUP = 0,
    NODE_TYPE_MESH = 1,
    NODE_TYPE_LIGHT = 2
};

// Bits of IScene::nodeChanged; combinations are or-ed and cast.
enum eNodeChangedFlags : quint32
{
    NODE_CHANGED_MESHES = 1, // meshes, generator parameters or materials
    NODE_CHANGED_TRANSFORM = 2,
    NODE_CHANGED_NAME = 4,
    NODE_CHANGED_VISIBILITY = 8,
    NODE_CHANGED_LIGHT = 16 // light parameters, shadow casting included
};

// Bits of IScene::sceneChanged.
enum eSceneChangedFlags : quint32
{
    SCENE_CHANGED_BACKGROUND = 1,
    SCENE_CHANGED_ENVIRONMENT = 2,
    SCENE_CHANGED_SETTINGS = 4
};

// One insert (kind 0), remove (1) or move (2). For insert and move, parent is the new parent
// and position the node's index among its children after the change.
struct sSceneModifications
{
    int kind;
    INode* node;
    INode* parent;
    int position;
};

// Modes of IScene::SetSelection.
enum eSelectionMode
{
    SELECTION_TOGGLE = 0,
    SELECTION_REMOVE = 1,
    SELECTION_REPLACE = 2
};

class VORTA_EXPORT IScene : public QObject
{
    Q_OBJECT
public:
    explicit IScene(QObject* parent = nullptr) : QObject(parent) {}
    ~IScene() override = default;

    // The root group node; never null.
    virtual INode* GetRoot() const = 0;
    virtual IFreeCamera* GetCamera() = 0;
    virtual const IFreeCamera* GetCamera() const = 0;
    // Selected nodes in selection order.
    virtual NodeList GetSelection() const = 0;
    // mode is an eSelectionMode; emits selectionChanged() once when the selection changed.
    virtual void SetSelection(const NodeList& nodes, int mode) = 0;
    virtual void SetVisibility(const NodeList& nodes, bool visible) = 0;
    // Removes the nodes with their subtrees as one undo step; the root is refused.
    virtual void Delete(const NodeList& nodes) = 0;
    // Makes the nodes children of target at position, in list order, as one undo step.
    virtual void Drag(INode* target, qint64 position, const NodeList& nodes) = 0;
    // A copy under the same parent, right after the source; undoable.
    virtual INode* Clone(INode* node, bool withChildren) = 0;
    virtual bool CanCopy() const = 0;
    virtual bool CanPaste() const = 0;
    virtual void Copy() = 0;
    virtual void Cut() = 0;
    virtual void Paste() = 0;
    // One undo step gathering every following change (nested calls counted).
    virtual void BeginModification() = 0;
    virtual void EndModification() = 0;
    // Closes the step and undoes its changes.
    virtual void CancelModification() = 0;
    // Never null.
    virtual ISnapshotManager* GetSnapshotManager() const = 0;
    // Sorted.
    virtual QStringList GetMetadataKeys() const = 0;
    virtual QVariant GetMetadata(const QString& key, const QVariant& defaultValue = QVariant()) const = 0;
    // An invalid value removes the key.
    virtual void SetMetadata(const QString& key, const QVariant& value) = 0;

    virtual float GetAmbientLevel() const = 0;
    virtual void SetAmbientLevel(float level) = 0;
    virtual bool GetShowFloor() const = 0;
    virtual void SetShowFloor(bool show) = 0;
    virtual bool GetDiffuseFloorLighting() const = 0;
    virtual void SetDiffuseFloorLighting(bool enabled) = 0;
    virtual bool GetTransparentBackground() const = 0;
    virtual void SetTransparentBackground(bool transparent) = 0;
    virtual ColorF GetBackgroundColor() const = 0;
    virtual void SetBackgroundColor(const ColorF& colour) = 0;
    // Picture file or resource path, "" for none.
    virtual QString GetBackgroundImage() const = 0;
    virtual void SetBackgroundImage(const QString& path) = 0;
    // The decoded picture with one reference for the caller, or null.
    virtual IImage* GetBackgroundImageObject() const = 0;
    virtual bool GetShowSkylight() const = 0;
    virtual void SetShowSkylight(bool show) = 0;
    virtual float GetSkylightLevel() const = 0;
    virtual void SetSkylightLevel(float level) = 0;
    // Latitude-longitude picture path.
    virtual QString GetEnvironmentImage() const = 0;
    virtual void SetEnvironmentImage(const QString& path) = 0;
    // Decoded picture (float for HDR files), one reference, or null.
    virtual IImage* GetEnvironmentImageObject() const = 0;
    virtual float GetEnvironmentIntensity() const = 0;
    virtual void SetEnvironmentIntensity(float intensity) = 0;
    virtual float GetEnvironmentOffsetH() const = 0;
    virtual void SetEnvironmentOffsetH(float degrees) = 0;
    virtual float GetEnvironmentOffsetV() const = 0;
    virtual void SetEnvironmentOffsetV(float degrees) = 0;
    virtual bool GetFloorReflectionEnabled() const = 0;
    virtual void SetFloorReflectionEnabled(bool enabled) = 0;
    virtual float GetFloorReflectionLevel() const = 0;
    virtual void SetFloorReflectionLevel(float level) = 0;
    virtual float GetFloorReflectionDecay() const = 0;
    virtual void SetFloorReflectionDecay(float decay) = 0;
    virtual float GetFloorReflectionBlur() const = 0;
    virtual void SetFloorReflectionBlur(float blur) = 0;

    IImage* GetBackgroundImageData() const { return GetBackgroundImageObject(); }
    IImage* GetEnvironmentImageData() const { return GetEnvironmentImageObject(); }

signals:
    void nodeChanged(const INode* node, eNodeChangedFlags flags);
    void selectionChanged();
    void sceneChanged(eSceneChangedFlags flags);
    void beforeSceneUpdate(const sSceneModifications& change);
    void afterSceneUpdate(const sSceneModifications& change);
};

class VORTA_EXPORT INode : public QObject
{
    Q_OBJECT
public:
    explicit INode(QObject* parent = nullptr) : QObject(parent) {}
    ~INode() override = default;

    // An eNodeType.
    virtual int GetType() const = 0;
    virtual QString GetName() const = 0;
    virtual void SetName(const QString& name) = 0;
    // Null for the root.
    virtual INode* GetParent() const = 0;
    virtual NodeList GetChildren() const = 0;
    virtual IScene* GetScene() const = 0;
    // The node's own flag; a hidden group does not hide its children.
    virtual bool IsVisible() const = 0;
    virtual void SetVisible(bool visible) = 0;
    // True while the node is removed from the scene.
    virtual bool IsDeleted() const = 0;
    // Local matrix: scale, then rotation, then translation; world = local x parent world.
    virtual const Matrix& GetMatrix() const = 0;
    virtual INode* AddGroup(const QString& name) = 0;
    virtual INode* AddLight(const QString& name) = 0;
    // Throws Exception for an id that does not give an IGenerator.
    virtual INode* AddMesh(const QString& name, const QString& generatorId) = 0;
};

class VORTA_EXPORT IMeshNode
{
public:
    virtual ~IMeshNode() = default;

    // The parts in the order the last build emitted them.
    virtual std::vector<IMesh*> GetMeshes() const = 0;
    // One per material name, in the generator's MaterialNames order.
    virtual std::vector<IMaterial*> GetMaterials() const = 0;
    // Box of all parts in the node's own frame; empty (min > max) without parts.
    virtual TBBox<float> GetBBox() const = 0;
    // Null for an imported model.
    virtual IGenerator* GetGenerator() const = 0;
    virtual void PutToTheFloor() = 0;
    virtual void NormalizeScaleAndPosition() = 0;

    // Minimum corner, then maximum corner.
    void GetBoundingBox(float out[6]) const
    {
        const TBBox<float> box = GetBBox();
        out[0] = box.min.x;
        out[1] = box.min.y;
        out[2] = box.min.z;
        out[3] = box.max.x;
        out[4] = box.max.y;
        out[5] = box.max.z;
    }
};

// Setters are undoable, emit nodeChanged(16) and ignore non-finite arguments.
class VORTA_EXPORT ILightNode
{
public:
    virtual ~ILightNode() = default;

    virtual float GetRadius() const = 0;
    virtual void SetRadius(float radius) = 0;
    virtual float GetIntensity() const = 0;
    virtual void SetIntensity(float intensity) = 0;
    virtual ColorF GetColor() const = 0;
    virtual void SetColor(const ColorF& colour) = 0;
    virtual bool GetAttenuationEnabled() const = 0;
    virtual void SetAttenuationEnabled(bool enabled) = 0;
    virtual float GetAttenuationStart() const = 0;
    virtual void SetAttenuationStart(float distance) = 0;
    virtual float GetAttenuationEnd() const = 0;
    virtual void SetAttenuationEnd(float distance) = 0;
    virtual float GetAttenuationPower() const = 0;
    virtual void SetAttenuationPower(float power) = 0;
    virtual bool GetCastShadows() const = 0;
    virtual void SetCastShadows(bool cast) = 0;
};

// The local transform of a node. merge lets the host merge the command with the previous one
// of the same node and component (drag frames); false makes a step of its own.
class VORTA_EXPORT ITransformations
{
public:
    virtual ~ITransformations() = default;

    virtual TVec3<float> GetTranslation() const = 0;
    // Euler angles in degrees, in the convention of Matrix::SetRotationDegrees.
    virtual TVec3<float> GetRotation() const = 0;
    virtual TVec3<float> GetScale() const = 0;
    virtual void SetTranslation(const TVec3<float>& value, bool merge) = 0;
    virtual void SetRotation(const TVec3<float>& value, bool merge) = 0;
    virtual void SetScale(const TVec3<float>& value, bool merge) = 0;
};

// The orbit camera of a scene. Setters emit changed(); the matrix follows every setter at once.
class VORTA_EXPORT IFreeCamera : public QObject
{
    Q_OBJECT
public:
    explicit IFreeCamera(QObject* parent = nullptr) : QObject(parent) {}
    ~IFreeCamera() override = default;

    virtual const TVec3<float>& GetCenter() const = 0;
    virtual void SetCenter(const TVec3<float>& center) = 0;
    virtual float GetDistance() const = 0;
    virtual void SetDistance(float distance) = 0;
    // Orbit angles in degrees; v > 0 looks down from above.
    virtual float GetHAngle() const = 0;
    virtual float GetVAngle() const = 0;
    virtual void SetAngles(float h, float v) = 0;
    // Vertical field of view in degrees; frame aspect width / height.
    virtual float GetFov() const = 0;
    virtual float GetAspect() const = 0;
    virtual void SetFov(float fov) = 0;
    virtual void SetAspect(float aspect) = 0;
    virtual bool GetDepthOfField() const = 0;
    virtual void SetDepthOfField(bool enabled) = 0;
    virtual float GetFocalDistance() const = 0;
    virtual void SetFocalDistance(float distance) = 0;
    virtual float GetApertureSize() const = 0;
    virtual void SetApertureSize(float size) = 0;
    // Goes to these values, possibly animated.
    virtual void MoveTo(const TVec3<float>& center, bool depthOfField, float distance, float hAngle,
                        float vAngle, float fov, float aspect, float apertureSize, float focalDistance) = 0;
    virtual bool IsAnimating() const = 0;
    // Called by a view before each frame; advances an animation; true while animating.
    virtual bool PrepareFrame() = 0;
    // Sets all nine at once, one changed().
    virtual void SetAll(const TVec3<float>& center, bool depthOfField, float distance, float hAngle,
                        float vAngle, float fov, float aspect, float apertureSize, float focalDistance) = 0;
    virtual QVariantMap SaveState() const = 0;
    virtual void RestoreState(const QVariantMap& state, bool emitChanged) = 0;
    // Rows: viewing direction, screen left, screen up, eye position (see CalculateCameraMatrix).
    virtual const Matrix& GetMatrix() const = 0;

    void SetParameters(const TVec3<float>& center, bool depthOfField, float distance, float hAngle,
                       float vAngle, float fov, float aspect, float apertureSize, float focalDistance)
    {
        SetAll(center, depthOfField, distance, hAngle, vAngle, fov, aspect, apertureSize, focalDistance);
    }

signals:
    void changed();
};

// A saved camera view.
class VORTA_EXPORT ISnapshot
{
public:
    virtual ~ISnapshot() = default;
    virtual QString GetName() const = 0;
    virtual QPixmap GetThumbnail() const = 0;
};

class VORTA_EXPORT ISnapshotManager : public QObject
{
    Q_OBJECT
public:
    explicit ISnapshotManager(QObject* parent = nullptr) : QObject(parent) {}
    ~ISnapshotManager() override = default;

    virtual QList<ISnapshot*> GetSnapshots() const = 0;
    // Appends a snapshot of the camera; the manager takes its own reference to the thumbnail.
    virtual ISnapshot* Take(IImage* thumbnail, IFreeCamera* camera, const QString& name) = 0;
    virtual void Rename(ISnapshot* snapshot, const QString& name) = 0;
    virtual void Remove(ISnapshot* snapshot) = 0;
    virtual void Activate(ISnapshot* snapshot, IFreeCamera* camera, bool animate) = 0;
    // Writes into target every camera value at t between the two snapshots.
    virtual void Interpolate(const ISnapshot* from, const ISnapshot* to, IFreeCamera* target, float t,
                             float startCurve, float endCurve) = 0;

signals:
    void insertSnapshot(const ISnapshot* snapshot, int index);
    void renameSnapshot(const ISnapshot* snapshot, const QString& name);
    void removeSnapshot(const ISnapshot* snapshot);
};

Q_DECLARE_INTERFACE(IMeshNode, "com.quorvex.cartana.IMeshNode")
Q_DECLARE_INTERFACE(ILightNode, "com.quorvex.cartana.ILightNode")
Q_DECLARE_INTERFACE(ITransformations, "com.quorvex.cartana.ITransformations")
Q_DECLARE_METATYPE(eNodeChangedFlags)
Q_DECLARE_METATYPE(eSceneChangedFlags)
Q_DECLARE_METATYPE(sSceneModifications)
