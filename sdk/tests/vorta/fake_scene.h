// Small in-memory doubles of the host's scene interfaces, for the scene graph and picking
// helpers: nodes with explicit local matrices, mesh parts given by hand, a camera whose matrix
// the test writes.
#pragma once

#include <vorta/Vorta.h>

#include <QSet>
#include <memory>

class FakeScene;

// Keeps its own vertices and indices, and GetVertices and GetIndices return references into them,
// so a reference must not outlive the mesh.
class FakeMesh : public IMesh
{
public:
    FakeMesh(IMaterial* material, std::vector<Vertex> vertices, std::vector<quint32> indices);

    const std::vector<Vertex>& GetVertices() const override { return m_vertices; }
    const std::vector<quint32>& GetIndices() const override { return m_indices; }
    IMaterial* GetMaterial() const override { return m_material; }
    TBBox<float> GetBBox() const override;
    QString GetName() const override { return QString(); }

private:
    // Not owned, and may be null; AddPart passes null.
    IMaterial* m_material;
    std::vector<Vertex> m_vertices;
    std::vector<quint32> m_indices;
};

// INode is the QObject side and comes first among the bases, as moc needs. Naming IMeshNode in
// Q_INTERFACES lets qobject_cast get from an INode pointer to the mesh side.
class FakeNode : public INode, public IMeshNode
{
    Q_OBJECT
    Q_INTERFACES(IMeshNode)
public:
    // Leaves the parent null and the matrix at identity. Nodes below the root should come from
    // AddChild, which also sets the parent and takes ownership.
    FakeNode(FakeScene* scene, int type, const QString& name);
    ~FakeNode() override;

    // Test set-up.
    FakeNode* AddChild(int type, const QString& name);
    // Stores the matrix relative to the parent. Nothing is passed on to the children, so code
    // under test has to multiply along the parent chain itself.
    void SetMatrix(const Matrix& matrix) { m_matrix = matrix; }
    // A part made of triangles given as corner triples.
    FakeMesh* AddTriangles(const std::vector<TVec3<float>>& corners);
    // The vectors are taken by value and moved into the mesh. Indices are not checked against the
    // vertices, so the caller must keep each below the vertex count.
    FakeMesh* AddPart(std::vector<Vertex> vertices, std::vector<quint32> indices);

    int GetType() const override { return m_type; }
    QString GetName() const override { return m_name; }
    void SetName(const QString& name) override { m_name = name; }
    // Null for the root, which is how a walk up the tree ends.
    INode* GetParent() const override { return m_parent; }
    NodeList GetChildren() const override;
    IScene* GetScene() const override;
    // Only this node's own flag: a child of a hidden node still reports true, and code that needs
    // the effective state must ask the ancestors as well.
    bool IsVisible() const override { return m_visible; }
    void SetVisible(bool visible) override { m_visible = visible; }
    bool IsDeleted() const override { return false; }
    const Matrix& GetMatrix() const override { return m_matrix; }
    // Goes through AddChild like the other ways of adding a node, so a group made through the
    // interface is owned and linked just as one made in test set-up.
    INode* AddGroup(const QString& name) override { return AddChild(NODE_TYPE_GROUP, name); }
    INode* AddLight(const QString& name) override { return AddChild(NODE_TYPE_LIGHT, name); }
    // Only ids beginning "generator.test." make shapes, as the host accepts only registered ids.
    INode* AddMesh(const QString& name, const QString& generatorId) override;

    // Builds a new list at each call, but the meshes in it belong to the node.
    std::vector<IMesh*> GetMeshes() const override;
    // Empty even when a part was given a material; ask the part itself for that.
    std::vector<IMaterial*> GetMaterials() const override { return {}; }
    TBBox<float> GetBBox() const override;
    IGenerator* GetGenerator() const override { return nullptr; }
    void PutToTheFloor() override {}
    void NormalizeScaleAndPosition() override {}

    // Set only by AddMesh and empty for other nodes, so a test can see which generator was asked
    // for. GetGenerator stays null either way.
    QString generatorId;

private:
    // Not owned: the scene owns the root and, through it, the tree, so it outlives its nodes.
    FakeScene* m_scene;
    int m_type;
    QString m_name;
    // A plain back pointer; ownership runs downwards only, through m_children.
    FakeNode* m_parent = nullptr;
    // Unique pointers keep a node's address fixed when the vector reallocates, and destroying a
    // node destroys everything below it.
    std::vector<std::unique_ptr<FakeNode>> m_children;
    std::vector<std::unique_ptr<FakeMesh>> m_meshes;
    Matrix m_matrix;
    bool m_visible = true;
};

// Only the centre, field of view, aspect and matrix hold state. Setting one of them does not
// change another: a test that calls SetCenter still has to write the matrix through SetRows.
class FakeCamera : public IFreeCamera
{
    Q_OBJECT
public:
    // Starts with an identity matrix, so before SetRows forward is x, left is y, up is z and the
    // eye is at the origin.
    FakeCamera();

    // Rows: forward, screen left, screen up, eye.
    void SetRows(const TVec3<float>& forward, const TVec3<float>& left, const TVec3<float>& up,
                 const TVec3<float>& eye);

    const TVec3<float>& GetCenter() const override { return m_center; }
    void SetCenter(const TVec3<float>& center) override { m_center = center; }
    // Fixed, since SetDistance does nothing. The distance is not derived from the eye and the
    // centre.
    float GetDistance() const override { return 1.0f; }
    void SetDistance(float) override {}
    float GetHAngle() const override { return 0.0f; }
    float GetVAngle() const override { return 0.0f; }
    void SetAngles(float, float) override {}
    float GetFov() const override { return fov; }
    float GetAspect() const override { return aspect; }
    void SetFov(float value) override { fov = value; }
    void SetAspect(float value) override { aspect = value; }
    bool GetDepthOfField() const override { return false; }
    void SetDepthOfField(bool) override {}
    float GetFocalDistance() const override { return 0.0f; }
    void SetFocalDistance(float) override {}
    float GetApertureSize() const override { return 0.0f; }
    void SetApertureSize(float) override {}
    // Moves nothing, so no animation ever starts and IsAnimating can stay false.
    void MoveTo(const TVec3<float>&, bool, float, float, float, float, float, float, float) override {}
    bool IsAnimating() const override { return false; }
    bool PrepareFrame() override { return false; }
    void SetAll(const TVec3<float>&, bool, float, float, float, float, float, float, float) override {}
    QVariantMap SaveState() const override { return {}; }
    void RestoreState(const QVariantMap&, bool) override {}
    // Returns the matrix as SetRows wrote it, with no check that the rows are unit length or at
    // right angles.
    const Matrix& GetMatrix() const override { return m_matrix; }

    // Public, so a test can set it directly. If taken as degrees, 90 with an aspect of 1 gives a
    // half-width equal to the depth, as the tangent of 45 degrees is 1, which keeps picking sums
    // simple.
    float fov = 90.0f;
    float aspect = 1.0f;

private:
    TVec3<float> m_center{0, 0, 0};
    Matrix m_matrix;
};

// The tree, the camera and the selection are real; the rest of the host's interface is answered
// with fixed values and empty bodies. Code that relies on deleting, cloning or undo will see no
// effect here.
class FakeScene : public IScene
{
    Q_OBJECT
public:
    FakeScene();
    ~FakeScene() override;

    // Same node as GetRoot, but with its own type, so that set-up can reach AddChild, SetMatrix
    // and AddTriangles without a cast.
    FakeNode* Root() const { return m_root.get(); }
    // Held by value, so the pointers from GetCamera are not null and last as long as the scene.
    FakeCamera camera;

    INode* GetRoot() const override { return m_root.get(); }
    IFreeCamera* GetCamera() override { return &camera; }
    const IFreeCamera* GetCamera() const override { return &camera; }
    NodeList GetSelection() const override { return m_selection; }
    // Takes over the list only for SELECTION_REPLACE; with another mode the old selection stays,
    // yet selectionCalls still grows.
    void SetSelection(const NodeList& nodes, int mode) override;
    void SetVisibility(const NodeList&, bool) override {}
    // Leaves the nodes in the tree, and IsDeleted goes on returning false for them.
    void Delete(const NodeList&) override {}
    void Drag(INode*, qint64, const NodeList&) override {}
    // Gives null for any node, so a caller that uses the clone must check it.
    INode* Clone(INode*, bool) override { return nullptr; }
    bool CanCopy() const override { return false; }
    bool CanPaste() const override { return false; }
    void Copy() override {}
    void Cut() override {}
    void Paste() override {}
    void BeginModification() override {}
    void EndModification() override {}
    void CancelModification() override {}
    ISnapshotManager* GetSnapshotManager() const override { return nullptr; }
    QStringList GetMetadataKeys() const override { return {}; }
    // Hands back the caller's default, as if no key had ever been set; SetMetadata keeps nothing.
    QVariant GetMetadata(const QString&, const QVariant& defaultValue) const override { return defaultValue; }
    void SetMetadata(const QString&, const QVariant&) override {}
    float GetAmbientLevel() const override { return 0; }
    void SetAmbientLevel(float) override {}
    bool GetShowFloor() const override { return false; }
    void SetShowFloor(bool) override {}
    bool GetDiffuseFloorLighting() const override { return false; }
    void SetDiffuseFloorLighting(bool) override {}
    bool GetTransparentBackground() const override { return false; }
    void SetTransparentBackground(bool) override {}
    ColorF GetBackgroundColor() const override { return {0, 0, 0, 1}; }
    void SetBackgroundColor(const ColorF&) override {}
    QString GetBackgroundImage() const override { return {}; }
    void SetBackgroundImage(const QString&) override {}
    IImage* GetBackgroundImageObject() const override { return nullptr; }
    bool GetShowSkylight() const override { return false; }
    void SetShowSkylight(bool) override {}
    float GetSkylightLevel() const override { return 0; }
    void SetSkylightLevel(float) override {}
    QString GetEnvironmentImage() const override { return {}; }
    void SetEnvironmentImage(const QString&) override {}
    IImage* GetEnvironmentImageObject() const override { return nullptr; }
    float GetEnvironmentIntensity() const override { return 0; }
    void SetEnvironmentIntensity(float) override {}
    float GetEnvironmentOffsetH() const override { return 0; }
    void SetEnvironmentOffsetH(float) override {}
    float GetEnvironmentOffsetV() const override { return 0; }
    void SetEnvironmentOffsetV(float) override {}
    bool GetFloorReflectionEnabled() const override { return false; }
    void SetFloorReflectionEnabled(bool) override {}
    float GetFloorReflectionLevel() const override { return 0; }
    void SetFloorReflectionLevel(float) override {}
    float GetFloorReflectionDecay() const override { return 0; }
    void SetFloorReflectionDecay(float) override {}
    float GetFloorReflectionBlur() const override { return 0; }
    void SetFloorReflectionBlur(float) override {}

    // Lets a test tell a call that set the same selection again from no call at all.
    int selectionCalls = 0;

private:
    // Made in the constructor and not replaced afterwards, so Root() is not null while the scene
    // lives.
    std::unique_ptr<FakeNode> m_root;
    NodeList m_selection;
};

// Matrix helpers for set-ups written by hand.
Matrix TranslationMatrix(float x, float y, float z);
// Scales about the origin, one factor per axis on the diagonal, with no translation.
Matrix ScaleMatrix(float x, float y, float z);
