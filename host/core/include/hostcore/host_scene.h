// The document's scene: the node tree, camera, snapshots, settings, selection, metadata,
// and the signals every view follows.
#pragma once

#include <hostcore/document_undo.h>
#include <hostcore/host_node.h>

#include <vorta/Common.h>
#include <vorta/Images.h>
#include <vorta/Scene.h>
#include <vorta/Serialization.h>

#include <QMap>
#include <QPointer>
#include <functional>

class HostNode;
class GroupNode;
class MeshNode;
class LightNode;
class FreeCamera;
class SnapshotManager;
class IApplicationContext;
struct MeshPartData;

class HostScene : public IScene, public ISerializable, public IUserInterfaceProperties
{
    Q_OBJECT
    Q_INTERFACES(ISerializable IUserInterfaceProperties)
    Q_PROPERTY(float ambientLevel READ GetAmbientLevel WRITE SetAmbientLevel)
    Q_PROPERTY(bool showFloor READ GetShowFloor WRITE SetShowFloor)
    Q_PROPERTY(bool diffuseFloorLighting READ GetDiffuseFloorLighting WRITE SetDiffuseFloorLighting)
    Q_PROPERTY(bool transparentBackground READ GetTransparentBackground WRITE SetTransparentBackground)
    Q_PROPERTY(QString backgroundImage READ GetBackgroundImage WRITE SetBackgroundImage)
    Q_PROPERTY(bool showSkylight READ GetShowSkylight WRITE SetShowSkylight)
    Q_PROPERTY(float skylightLevel READ GetSkylightLevel WRITE SetSkylightLevel)
    Q_PROPERTY(QString environmentImage READ GetEnvironmentImage WRITE SetEnvironmentImage)
    Q_PROPERTY(float environmentIntensity READ GetEnvironmentIntensity WRITE SetEnvironmentIntensity)
    Q_PROPERTY(float environmentOffsetH READ GetEnvironmentOffsetH WRITE SetEnvironmentOffsetH)
    Q_PROPERTY(float environmentOffsetV READ GetEnvironmentOffsetV WRITE SetEnvironmentOffsetV)
    Q_PROPERTY(bool floorReflectionEnabled READ GetFloorReflectionEnabled WRITE SetFloorReflectionEnabled)
    Q_PROPERTY(float floorReflectionLevel READ GetFloorReflectionLevel WRITE SetFloorReflectionLevel)
    Q_PROPERTY(float floorReflectionDecay READ GetFloorReflectionDecay WRITE SetFloorReflectionDecay)
    Q_PROPERTY(float floorReflectionBlur READ GetFloorReflectionBlur WRITE SetFloorReflectionBlur)
public:
    static const char* staticClassName() { return "scene"; }
    // The metadata key of a script document's script; never written into a project.
    static const char* const kScriptToRunKey;
    // The MIME type of copied nodes on the clipboard.
    static const char* const kNodesMimeType;

    // A new scene with a root named "Root", the default camera and settings. The
    // application context defaults to the running HostApplication.
    Q_INVOKABLE HostScene();
    explicit HostScene(IApplicationContext* context);
    ~HostScene() override;

    // IScene
    INode* GetRoot() const override;
    IFreeCamera* GetCamera() override;
    const IFreeCamera* GetCamera() const override;
    NodeList GetSelection() const override;
    void SetSelection(const NodeList& nodes, int mode) override;
    void SetVisibility(const NodeList& nodes, bool visible) override;
    void Delete(const NodeList& nodes) override;
    void Drag(INode* target, qint64 position, const NodeList& nodes) override;
    INode* Clone(INode* node, bool withChildren) override;
    bool CanCopy() const override;
    bool CanPaste() const override;
    void Copy() override;
    void Cut() override;
    void Paste() override;
    void BeginModification() override;
    void EndModification() override;
    void CancelModification() override;
    ISnapshotManager* GetSnapshotManager() const override;
    QStringList GetMetadataKeys() const override;
    QVariant GetMetadata(const QString& key, const QVariant& defaultValue = QVariant()) const override;
    void SetMetadata(const QString& key, const QVariant& value) override;

    float GetAmbientLevel() const override { return settings_.ambientLevel; }
    void SetAmbientLevel(float value) override;
    bool GetShowFloor() const override { return settings_.showFloor; }
    void SetShowFloor(bool value) override;
    bool GetDiffuseFloorLighting() const override { return settings_.diffuseFloorLighting; }
    void SetDiffuseFloorLighting(bool value) override;
    bool GetTransparentBackground() const override { return settings_.transparentBackground; }
    void SetTransparentBackground(bool value) override;
    ColorF GetBackgroundColor() const override { return settings_.backgroundColor; }
    void SetBackgroundColor(const ColorF& value) override;
    QString GetBackgroundImage() const override { return settings_.backgroundImage; }
    void SetBackgroundImage(const QString& path) override;
    IImage* GetBackgroundImageObject() const override;
    bool GetShowSkylight() const override { return settings_.showSkylight; }
    void SetShowSkylight(bool value) override;
    float GetSkylightLevel() const override { return settings_.skylightLevel; }
    void SetSkylightLevel(float value) override;
    QString GetEnvironmentImage() const override { return settings_.environmentImage; }
    void SetEnvironmentImage(const QString& path) override;
    IImage* GetEnvironmentImageObject() const override;
    float GetEnvironmentIntensity() const override { return settings_.environmentIntensity; }
    void SetEnvironmentIntensity(float value) override;
    float GetEnvironmentOffsetH() const override { return settings_.environmentOffsetH; }
    void SetEnvironmentOffsetH(float value) override;
    float GetEnvironmentOffsetV() const override { return settings_.environmentOffsetV; }
    void SetEnvironmentOffsetV(float value) override;
    bool GetFloorReflectionEnabled() const override { return settings_.floorReflectionEnabled; }
    void SetFloorReflectionEnabled(bool value) override;
    float GetFloorReflectionLevel() const override { return settings_.floorReflectionLevel; }
    void SetFloorReflectionLevel(float value) override;
    float GetFloorReflectionDecay() const override { return settings_.floorReflectionDecay; }
    void SetFloorReflectionDecay(float value) override;
    float GetFloorReflectionBlur() const override { return settings_.floorReflectionBlur; }
    void SetFloorReflectionBlur(float value) override;

    QList<QVariantMap> GetProperties() override;

    // ISerializable
    const char* ClassName() const override { return staticClassName(); }
    void Save(ISaver* saver) override;
    void Load(ILoader* loader) override;
    void OnLoaded() override;

    // ---- host side
    IApplicationContext* Context() const { return context_; }
    DocumentUndo* Undo() const { return undo_; }
    // Runs the command and keeps it in the history (inside an open modification if any).
    void Push(QUndoCommand* command);

    GroupNode* Root() const { return root_; }
    FreeCamera* Camera() const { return camera_; }
    SnapshotManager* Snapshots() const { return snapshots_; }

    // New nodes; Create* builds a detached node, Add* inserts it under parent as one undo step.
    GroupNode* CreateGroup(const QString& name);
    LightNode* CreateLight(const QString& name);
    // Creates the generator by id (any case), attaches and builds it; throws Exception for an
    // id that does not give a generator.
    MeshNode* CreateMesh(const QString& name, const QString& generatorId);
    MeshNode* CreateStaticMesh(const QString& name, std::vector<MeshPartData> parts);
    void AddNode(HostNode* node, HostNode* parent, int position = -1);
    // Imports a model file through the application's ModelNodeFactory and adds it under the
    // root, selected. Throws LoadingException when the file is no model.
    MeshNode* ImportModel(const QString& path);

    // Tree changes with their signals; the undo commands call these.
    void AttachSubtree(HostNode* node, HostNode* parent, int position);
    void DetachSubtree(HostNode* node);
    void MoveNode(HostNode* node, HostNode* parent, int position);

    void EmitNodeChanged(const INode* node, quint32 flags);
    void EmitSceneChanged(quint32 flags);

    // Counters used for the names of new nodes ("Light 1", "Group 1", ...).
    QString NextNodeName(const QString& base);

signals:
    // SetMetadata changed something (the document counts it as a modification).
    void metadataChanged();

private:
    struct Settings
    {
        float ambientLevel = 0.2f;
        bool showFloor = true;
        bool diffuseFloorLighting = true;
        bool transparentBackground = false;
        ColorF backgroundColor{1.0f, 1.0f, 1.0f, 1.0f};
        QString backgroundImage;
        bool showSkylight = true;
        float skylightLevel = 0.5f;
        QString environmentImage;
        float environmentIntensity = 1.0f;
        float environmentOffsetH = 0.0f;
        float environmentOffsetV = 0.0f;
        bool floorReflectionEnabled = false;
        float floorReflectionLevel = 0.3f;
        float floorReflectionDecay = 0.5f;
        float floorReflectionBlur = 0.0f;
    };

    void Initialise();
    template <typename T> void SetSetting(T Settings::*field, T value, quint32 flags);
    void SetPicture(QString Settings::*field, IImage** cache, const QString& path, quint32 flags);
    void ReloadPicture(IImage** cache, const QString& path);
    void SetRoot(GroupNode* root);
    void SetCamera(FreeCamera* camera);
    void SetSnapshotManager(SnapshotManager* manager);
    void DropFromSelection(const HostNode* subtree);
    HostNode* AsOwnNode(INode* node) const;
    // The nodes of the list that belong to this scene, without duplicates and without nodes
    // whose ancestor is in the list too.
    std::vector<HostNode*> TopLevelNodes(const NodeList& nodes) const;

    IApplicationContext* context_;
    DocumentUndo* undo_;
    // Guarded: when a damaged project fails to load, its records may delete the root first.
    QPointer<GroupNode> root_;
    FreeCamera* camera_ = nullptr;
    SnapshotManager* snapshots_ = nullptr;
    Settings settings_;
    IImage* backgroundPicture_ = nullptr;
    IImage* environmentPicture_ = nullptr;
    NodeList selection_;
    QMap<QString, QVariant> metadata_;
    QMap<QString, int> nameCounters_;
};
