// One model read through Assimp: its parts (one per mesh, named after the mesh's node, with
// the mesh's material name), posed from its animation, scaled and moved on emission.
#pragma once

#include <vorta/Models.h>

#include <QSet>
#include <memory>
#include <vector>

struct ModelData;

class AssimpModelNode : public ModelNode
{
public:
    // An empty node; Load reads the model.
    AssimpModelNode();
    // An empty node that already holds the model read from `bytes`; Load with the same bytes
    // uses it instead of reading them again.
    AssimpModelNode(const QByteArray& bytes, std::shared_ptr<const ModelData> model);
    ~AssimpModelNode() override;

    void Load(const QByteArray& modelBytes, const QVariantMap& materials, void* reserved = nullptr) override;
    // Over every part, hidden ones included, in the current pose.
    TBBox<float> BoundingBox() const override;
    // Clamped to 0..1; the first animation of the model is evaluated at that share of its
    // duration. Without an animation nothing changes.
    void SetAnimationPosition(float fraction) override;
    void Scale(const TVec3<float>& factors) override;
    void Translate(const TVec3<float>& offset) override;
    void SetPartVisible(const QString& partName, bool visible) override;
    void EmitMeshes(IMeshNodeBuilder* builder) override;

    // Parts loaded so far (0 before Load).
    int PartCount() const;

private:
    struct PosedPart;
    void PoseAt(double tick, bool rest);

    QByteArray pendingBytes;
    std::shared_ptr<const ModelData> pending;
    std::shared_ptr<const ModelData> model;
    QVariantMap materials;
    std::vector<PosedPart> posed;
    QSet<QString> hidden;
    TVec3<float> factors{1, 1, 1};
    TVec3<float> offset{0, 0, 0};
};
