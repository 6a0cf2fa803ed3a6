#include "hostmodels/assimp_model_node.h"

#include "model_data.h"
#include "model_pose.h"

#include <vorta/Exceptions.h>
#include <vorta/Mesh.h>

#include <algorithm>
#include <cfloat>

struct AssimpModelNode::PosedPart : PosedGeometry
{
};

AssimpModelNode::AssimpModelNode() = default;

AssimpModelNode::AssimpModelNode(const QByteArray& bytes, std::shared_ptr<const ModelData> read)
    : pendingBytes(bytes), pending(std::move(read))
{
}

AssimpModelNode::~AssimpModelNode() = default;

void AssimpModelNode::Load(const QByteArray& modelBytes, const QVariantMap& materialMap, void*)
{
    std::shared_ptr<const ModelData> read;
    if (pending && modelBytes == pendingBytes) {
        read = pending;
    } else {
        QString error;
        read = ImportModel(modelBytes, &error);
        if (!read)
            throw LoadingException(QString("Cannot load the model: %1.").arg(error));
    }
    pending.reset();
    pendingBytes.clear();
    model = std::move(read);
    materials = materialMap;
    posed.assign(model->parts.size(), PosedPart());
    PoseAt(0, true);
}

void AssimpModelNode::PoseAt(double tick, bool rest)
{
    const std::vector<aiMatrix4x4> global = GlobalTransforms(*model, LocalTransforms(*model, tick, rest));
    for (size_t i = 0; i < model->parts.size(); ++i)
        PosePart(model->parts[i], global, posed[i]);
}

TBBox<float> AssimpModelNode::BoundingBox() const
{
    TBBox<float> box{{FLT_MAX, FLT_MAX, FLT_MAX}, {-FLT_MAX, -FLT_MAX, -FLT_MAX}};
    for (const PosedPart& part : posed)
        for (const aiVector3D& p : part.positions) {
            box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y), std::min(box.min.z, p.z)};
            box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y), std::max(box.max.z, p.z)};
        }
    return box;
}

void AssimpModelNode::SetAnimationPosition(float fraction)
{
    if (!model || !model->animated)
        return;
    const double f = fraction > 0 ? std::min(1.0, static_cast<double>(fraction)) : 0.0; // NaN reads as 0
    PoseAt(f * model->animation.duration, false);
}

void AssimpModelNode::Scale(const TVec3<float>& f)
{
    factors = f;
}

void AssimpModelNode::Translate(const TVec3<float>& o)
{
    offset = o;
}

void AssimpModelNode::SetPartVisible(const QString& partName, bool visible)
{
    if (visible)
        hidden.remove(partName);
    else
        hidden.insert(partName);
}

int AssimpModelNode::PartCount() const
{
    return model ? static_cast<int>(model->parts.size()) : 0;
}

void AssimpModelNode::EmitMeshes(IMeshNodeBuilder* builder)
{
    if (!model || !builder)
        return;
    // Scaling is diagonal: normals go by its cofactor, surface directions by the factors.
    const aiMatrix3x3 scale(factors.x, 0, 0, 0, factors.y, 0, 0, 0, factors.z);
    std::vector<Vertex> vertices;
    for (size_t i = 0; i < model->parts.size(); ++i) {
        const ModelPart& part = model->parts[i];
        if (hidden.contains(part.name))
            continue;
        const PosedPart& p = posed[i];
        vertices.resize(part.positions.size());
        for (size_t k = 0; k < vertices.size(); ++k) {
            Vertex& out = vertices[k];
            const aiVector3D pos = p.positions[k];
            out.pos = {pos.x * factors.x + offset.x, pos.y * factors.y + offset.y,
                       pos.z * factors.z + offset.z};
            const aiVector3D n = TransformNormal(scale, p.normals[k], p.normals[k]);
            const aiVector3D t = TransformDirection(scale, p.tangents[k], p.tangents[k]);
            const aiVector3D b = TransformDirection(scale, p.binormals[k], p.binormals[k]);
            out.normal = {n.x, n.y, n.z};
            out.tangent = {t.x, t.y, t.z};
            out.binormal = {b.x, b.y, b.z};
            out.u = part.u[k];
            out.v = part.v[k];
            out.mark = -1;
        }
        builder->AddMesh(part.name, vertices, part.indices, part.material,
                         materials.value(part.material).toMap());
    }
}
