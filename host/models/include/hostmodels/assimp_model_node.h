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

    // With `reserved` null the parts take `materials` by their material names, as templates
    // want. A user's import passes a QVariantMap* there instead: its kModelFolderKey names
    // the model file's folder, from which files beside the model are read; the parts then
    // emit the file's own materials, one distinct name for each material of the file, with
    // these parameters where the file has them: "diffuse-tint", "opacity", "specular-color",
    // "specular-level", "glossiness", and for the diffuse picture kTexturePathKey (the name as
    // the file writes it), kTextureDataKey (a carried picture as the bytes of a picture file)
    // or kTextureRefusedKey (a carried picture too large or malformed to be taken). The
    // picture keys are for the importing host to resolve, not for materials. Triangles are
    // then turned to run clockwise seen from where their normals point, as the system's do.
    void Load(const QByteArray& modelBytes, const QVariantMap& materials, void* reserved = nullptr) override;
    static constexpr const char* kModelFolderKey = "model-folder";
    static constexpr const char* kTexturePathKey = "imported-texture-path";
    static constexpr const char* kTextureDataKey = "imported-texture-data";
    static constexpr const char* kTextureRefusedKey = "imported-texture-refused";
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
    // A user's import (Load with a request): the file's own materials, a name for each
    // material index (empty when not used), and triangles turned to the system's outside.
    bool ownLook = false;
    std::vector<QString> ownNames;
    std::vector<PosedPart> posed;
    QSet<QString> hidden;
    TVec3<float> factors{1, 1, 1};
    TVec3<float> offset{0, 0, 0};
};
