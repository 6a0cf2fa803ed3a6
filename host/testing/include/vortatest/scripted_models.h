// Model nodes whose parts are given in code, for generators built from template models.
// Every call a generator makes is recorded, also after the node was deleted.
#pragma once

#include <vorta/Mesh.h>
#include <vorta/Models.h>

#include <QByteArray>
#include <QMap>
#include <functional>
#include <memory>
#include <vector>

struct ScriptedPart
{
    QString name;
    std::vector<Vertex> vertices;
    std::vector<quint32> indices;
    QString material;
};

struct ScriptedModel
{
    std::vector<ScriptedPart> parts;
    // Moves the parts for an animation position 0..1 (before scale and translation); none:
    // the model does not move.
    std::function<void(float fraction, std::vector<ScriptedPart>& parts)> pose;

    // A model of one axis-aligned box part (12 triangles, outside clockwise).
    static ScriptedModel Box(const QString& part, const QString& material, const TBBox<float>& box);
    // Adds a box part.
    ScriptedModel& AddBox(const QString& part, const QString& material, const TBBox<float>& box);
};

// What a generator did with one model node.
struct ScriptedModelRecord
{
    QByteArray createdFrom;
    int loadCount = 0;
    QVariantMap materials; // as given to the last Load
    std::vector<float> animationPositions;
    std::vector<TVec3<float>> scales;
    std::vector<TVec3<float>> translations;
    std::vector<std::pair<QString, bool>> visibility;
    int emitCount = 0;
    bool deleted = false;
};

class ScriptedModelNode : public ModelNode
{
public:
    ScriptedModelNode(const ScriptedModel& model, std::shared_ptr<ScriptedModelRecord> record);
    ~ScriptedModelNode() override;

    void Load(const QByteArray& modelBytes, const QVariantMap& materials, void* reserved = nullptr) override;
    // The posed parts, without the scale and the translation.
    TBBox<float> BoundingBox() const override;
    void SetAnimationPosition(float fraction) override;
    void Scale(const TVec3<float>& factors) override;
    void Translate(const TVec3<float>& offset) override;
    void SetPartVisible(const QString& partName, bool visible) override;
    // One AddMesh per visible part: positions scaled then translated, mark -1, the material's
    // parameters from the map given to Load.
    void EmitMeshes(IMeshNodeBuilder* builder) override;

private:
    std::vector<ScriptedPart> Posed() const;

    ScriptedModel model_;
    std::shared_ptr<ScriptedModelRecord> record_;
    float fraction_ = 0.0f;
    TVec3<float> scale_{1.0f, 1.0f, 1.0f};
    TVec3<float> offset_{0.0f, 0.0f, 0.0f};
    QMap<QString, bool> hidden_;
    QVariantMap materials_;
};

class ScriptedModelFactory : public ModelNodeFactory
{
public:
    // The model made for exactly these bytes.
    void SetModel(const QByteArray& bytes, const ScriptedModel& model) { models_.insert(bytes, model); }
    // The model made for any other non-empty bytes; without one those bytes are no model.
    void SetDefaultModel(const ScriptedModel& model);

    // Null for bytes that have no model.
    ModelNode* CreateModelNode(const QByteArray& modelBytes) override;

    // One record per node created, in order.
    const std::vector<std::shared_ptr<ScriptedModelRecord>>& Created() const { return created_; }

private:
    QMap<QByteArray, ScriptedModel> models_;
    std::unique_ptr<ScriptedModel> default_;
    std::vector<std::shared_ptr<ScriptedModelRecord>> created_;
};
