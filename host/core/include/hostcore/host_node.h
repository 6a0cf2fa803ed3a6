// Common part of every scene node: name, visibility, tree links, local transformation
// and the record keys they are saved under.
#pragma once

#include <vorta/Scene.h>
#include <vorta/Serialization.h>

#include <vector>

class HostScene;

enum eTransformComponent
{
    TRANSFORM_TRANSLATION = 0,
    TRANSFORM_ROTATION = 1,
    TRANSFORM_SCALE = 2
};

class HostNode : public INode, public ITransformations, public ISerializable
{
    Q_OBJECT
    Q_INTERFACES(ITransformations ISerializable)
public:
    ~HostNode() override;

    // INode
    QString GetName() const override { return name_; }
    void SetName(const QString& name) override;
    INode* GetParent() const override;
    NodeList GetChildren() const override;
    IScene* GetScene() const override;
    bool IsVisible() const override { return visible_; }
    void SetVisible(bool visible) override;
    bool IsDeleted() const override;
    const Matrix& GetMatrix() const override { return matrix_; }
    INode* AddGroup(const QString& name) override;
    INode* AddLight(const QString& name) override;
    INode* AddMesh(const QString& name, const QString& generatorId) override;

    // ITransformations
    TVec3<float> GetTranslation() const override { return transform_[TRANSFORM_TRANSLATION]; }
    TVec3<float> GetRotation() const override { return transform_[TRANSFORM_ROTATION]; }
    TVec3<float> GetScale() const override { return transform_[TRANSFORM_SCALE]; }
    void SetTranslation(const TVec3<float>& value, bool merge) override;
    void SetRotation(const TVec3<float>& value, bool merge) override;
    void SetScale(const TVec3<float>& value, bool merge) override;

    // ISerializable: the keys every node has, then SaveContent / LoadContent, then the children.
    void Save(ISaver* saver) override;
    void Load(ILoader* loader) override;

    // Host side: the tree as the scene and its commands see it.
    HostScene* Scene() const { return scene_; }
    HostNode* Parent() const { return parent_; }
    const std::vector<HostNode*>& Children() const { return children_; }
    // The root of its scene, which owns it.
    bool IsSceneRoot() const;
    int IndexOfChild(const HostNode* child) const;
    bool IsAncestorOf(const HostNode* node) const;
    // Links without signals or undo; the scene emits around them.
    void InsertChildDirect(int position, HostNode* child);
    void RemoveChildDirect(HostNode* child);
    std::vector<HostNode*> TakeChildrenDirect();
    virtual void SetSceneRecursive(HostScene* scene);

    void SetNameDirect(const QString& name);
    void SetVisibleDirect(bool visible);
    TVec3<float> GetTransform(int component) const { return transform_[component]; }
    void SetTransformDirect(int component, const TVec3<float>& value);

    // Links the children named by the loaded records, through the whole subtree.
    void AdoptLoadedChildren();

    // A copy of this node's own values (not its children) for IScene::Clone.
    virtual HostNode* CloneNode() const = 0;

protected:
    explicit HostNode(HostScene* scene);
    // What a kind of node adds to its record.
    virtual void SaveContent(ISaver*) {}
    virtual void LoadContent(ILoader*) {}
    void CopyNodeValuesTo(HostNode* copy) const;
    void SetTransform(int component, const TVec3<float>& value, bool merge);
    void UpdateMatrix();

    HostScene* scene_;
    HostNode* parent_ = nullptr;
    std::vector<HostNode*> children_;
    QString name_;
    bool visible_ = true;
    TVec3<float> transform_[3];
    Matrix matrix_;
    QObjectList loadedChildren_;
};

// A node of kind "group": the scene's root, and user groups.
class GroupNode : public HostNode
{
    Q_OBJECT
public:
    static const char* staticClassName() { return "node.group"; }

    Q_INVOKABLE GroupNode();
    explicit GroupNode(HostScene* scene, const QString& name = QString());

    int GetType() const override { return NODE_TYPE_GROUP; }
    const char* ClassName() const override { return staticClassName(); }
    HostNode* CloneNode() const override;
};
