/*
 * Turns a model read through Assimp into meshes for a builder. Load takes over or reads the
 * shared, constant model data, chooses the materials and computes the rest pose;
 * SetAnimationPosition replaces that pose from the same data. Scale, offset and hidden parts are
 * only remembered and take effect in EmitMeshes, so they can be set in any order before it. The
 * posed parts run parallel to the model's parts, and pose and emission rely on equal indices.
 */
#include "hostmodels/assimp_model_node.h"

#include "model_data.h"
#include "model_pose.h"

#include <vorta/Exceptions.h>
#include <vorta/Mesh.h>

#include <QBuffer>
#include <QImage>
#include <QSet>
#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// Nine significant digits are enough to get the same float back from the text.
QString ColourText(const float c[3])
{
    return QStringLiteral("%1,%2,%3")
        .arg(double(c[0]), 0, 'g', 9)
        .arg(double(c[1]), 0, 'g', 9)
        .arg(double(c[2]), 0, 'g', 9);
}

// Texels as the bytes of a PNG file, the form every picture of a material takes.
QByteArray EncodeTexels(const ModelTexture& texture)
{
    // A zero dimension or failed allocation gives a null image; the empty result then makes the
    // caller mark the picture as refused.
    QImage image(int(texture.width), int(texture.height), QImage::Format_ARGB32);
    if (image.isNull())
        return QByteArray();
    const uchar* in = reinterpret_cast<const uchar*>(texture.bytes.constData());
    for (int y = 0; y < image.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // The source bytes run blue, green, red, alpha, without padding between rows, so one
        // pointer passes through the whole picture.
        for (int x = 0; x < image.width(); ++x, in += 4)
            line[x] = qRgba(in[2], in[1], in[0], in[3]);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return image.save(&buffer, "PNG") ? bytes : QByteArray();
}

// Each triangle made to run clockwise seen from the side its vertex normals point to.
void OrientByNormals(const std::vector<Vertex>& vertices, std::vector<quint32>& indices)
{
    // Indices left over after the last full triple are not touched.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Vertex &a = vertices[indices[i]], &b = vertices[indices[i + 1]], &c = vertices[indices[i + 2]];
        const TVec3<float> e1{b.pos.x - a.pos.x, b.pos.y - a.pos.y, b.pos.z - a.pos.z};
        const TVec3<float> e2{c.pos.x - a.pos.x, c.pos.y - a.pos.y, c.pos.z - a.pos.z};
        const float nx = a.normal.x + b.normal.x + c.normal.x, ny = a.normal.y + b.normal.y + c.normal.y,
                    nz = a.normal.z + b.normal.z + c.normal.z;
        // The cross product of two edges, dotted with the summed normals. For (0,0,0), (1,0,0),
        // (0,1,0) with normals along +z it is 3: counter-clockwise from the normals' side, so two
        // corners are swapped. At 0, as for a triangle without area, the order stays.
        const float side = (e1.y * e2.z - e1.z * e2.y) * nx + (e1.z * e2.x - e1.x * e2.z) * ny +
                           (e1.x * e2.y - e1.y * e2.x) * nz;
        if (side > 0)
            std::swap(indices[i + 1], indices[i + 2]);
    }
}

// Writes only what the file gives, so absent keys leave the choice to the receiver. A shininess of
// 64 becomes log2(64) / 4 - 1 = 0.5, and 2^(4 * 0.5 + 4) is 64 again; a shininess of 0 gives minus
// infinity, which the clamp turns into -1.
QVariantMap OwnParameters(const ModelMaterial& m, const ModelData& model)
{
    QVariantMap p;
    if (m.hasDiffuse)
        p.insert(QStringLiteral("diffuse-tint"), ColourText(m.diffuse));
    if (m.hasOpacity)
        p.insert(QStringLiteral("opacity"), QString::number(double(m.opacity), 'g', 9));
    if (m.hasSpecular)
        p.insert(QStringLiteral("specular-color"), ColourText(m.specular));
    // The file's specular colour is its highlight as it stands, unless it gives a strength.
    if (m.hasShininessStrength)
        p.insert(QStringLiteral("specular-level"), QString::number(double(m.shininessStrength), 'g', 9));
    else if (m.hasSpecular)
        p.insert(QStringLiteral("specular-level"), QStringLiteral("1"));
    // The renderers' highlight exponent is 2^(4 glossiness + 4).
    if (m.hasShininess)
        p.insert(QStringLiteral("glossiness"),
                 QString::number(std::clamp(std::log2(double(m.shininess)) / 4.0 - 1.0, -1.0, 4.0), 'g', 9));
    if (m.texture >= 0) {
        const ModelTexture& t = model.textures[size_t(m.texture)];
        // A carried picture that is already a picture file passes unchanged; raw texels are
        // encoded first.
        const QByteArray bytes = t.IsCompressed() ? t.bytes : EncodeTexels(t);
        if (bytes.isEmpty())
            p.insert(QString::fromLatin1(AssimpModelNode::kTextureRefusedKey), true);
        else
            p.insert(QString::fromLatin1(AssimpModelNode::kTextureDataKey), bytes);
    } else if (!m.texturePath.isEmpty()) {
        // Assimp writes a leading '*' for a picture carried inside the model. Without a picture
        // index there is nothing to take it from, and it must not be looked for as a file name.
        p.insert(QString::fromLatin1(m.texture < 0 && m.texturePath.startsWith(QLatin1Char('*'))
                                         ? AssimpModelNode::kTextureRefusedKey
                                         : AssimpModelNode::kTexturePathKey),
                 m.texturePath);
    }
    return p;
}

} // namespace

// Defined here so that the public header needs no pose or Assimp types.
struct AssimpModelNode::PosedPart : PosedGeometry
{
};

AssimpModelNode::AssimpModelNode() = default;

AssimpModelNode::AssimpModelNode(const QByteArray& bytes, std::shared_ptr<const ModelData> read)
    : pendingBytes(bytes), pending(std::move(read))
{
}

// Must stay in this file: destroying the vector of posed parts needs their complete type.
AssimpModelNode::~AssimpModelNode() = default;

void AssimpModelNode::Load(const QByteArray& modelBytes, const QVariantMap& materialMap, void* reserved)
{
    // The cast is unchecked, so a caller may pass only null or a pointer to a QVariantMap.
    const QVariantMap* request = static_cast<const QVariantMap*>(reserved);
    const QString folder =
        request ? request->value(QString::fromLatin1(kModelFolderKey)).toString() : QString();
    std::shared_ptr<const ModelData> read;
    // What was read without the model's folder serves unless the importer wanted files from it.
    if (pending && modelBytes == pendingBytes && (folder.isEmpty() || !pending->wantedOtherFiles)) {
        read = pending;
    } else {
        QString error;
        read = ImportModel(modelBytes, &error, folder);
        // Thrown before any member changes, so a failed load leaves the earlier model and pose as
        // they were.
        if (!read)
            throw LoadingException(QString("Cannot load the model: %1.").arg(error));
    }
    // The model read in advance serves one Load; a later call with the same bytes reads them
    // again.
    pending.reset();
    pendingBytes.clear();
    model = std::move(read);
    materials = materialMap;
    ownNames.clear();
    ownLook = request != nullptr;
    if (request) {
        // One name for each material a part uses; a name the file repeats, or leaves empty,
        // gets a number, so that distinct materials stay distinct.
        materials.clear();
        // Indexed like the file's materials; a name still empty marks a material no part has used
        // so far.
        ownNames.assign(model->materials.size(), QString());
        QSet<QString> taken;
        for (const ModelPart& part : model->parts) {
            // Parts without a material are passed over, and parts sharing one get a single name.
            if (part.materialIndex < 0 || !ownNames[size_t(part.materialIndex)].isEmpty())
                continue;
            const ModelMaterial& m = model->materials[size_t(part.materialIndex)];
            // A name of blanks counts as empty, but a real name keeps its outer blanks.
            const QString base = m.name.trimmed().isEmpty() ? QStringLiteral("Material") : m.name;
            QString name = base;
            // Three different materials called "Wood" become "Wood", "Wood 2" and "Wood 3", in the
            // order parts first use them.
            for (int n = 2; taken.contains(name); ++n)
                name = QStringLiteral("%1 %2").arg(base).arg(n);
            taken.insert(name);
            ownNames[size_t(part.materialIndex)] = name;
            materials.insert(name, OwnParameters(m, *model));
        }
    }
    // Must come before PoseAt, which writes into one existing entry for each part.
    posed.assign(model->parts.size(), PosedPart());
    PoseAt(0, true);
}

// Local transforms are joined into global ones, then applied to each part. The start is always the
// unchanged model data, so repeated poses do not add up.
void AssimpModelNode::PoseAt(double tick, bool rest)
{
    const std::vector<aiMatrix4x4> global = GlobalTransforms(*model, LocalTransforms(*model, tick, rest));
    for (size_t i = 0; i < model->parts.size(); ++i)
        PosePart(model->parts[i], global, posed[i]);
}

TBBox<float> AssimpModelNode::BoundingBox() const
{
    // Starts inside out so that the first point sets both corners; with no points it is returned
    // that way, min above max. Scale and offset are not included.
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
    // A fraction of 0.25 in an animation lasting 100 ticks poses the model at tick 25.
    PoseAt(f * model->animation.duration, false);
}

void AssimpModelNode::Scale(const TVec3<float>& f)
{
    // Replaces the earlier factors: calling this twice with 2 leaves 2, not 4.
    factors = f;
}

void AssimpModelNode::Translate(const TVec3<float>& o)
{
    // Added after scaling, so the offset is in final units and is not scaled itself.
    offset = o;
}

void AssimpModelNode::SetPartVisible(const QString& partName, bool visible)
{
    // Works by name, so parts sharing a name are hidden together. Names may be given before Load,
    // and Load does not clear them.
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
    // One buffer serves all parts in turn, resized to each part's vertex count.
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
            // Scale first, then move: x = 2 with factor 3 and offset 1 ends at 7.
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
        // For templates the name list is empty, so the part's own material name is used; the same
        // holds for an imported part without a material.
        const QString& material = part.materialIndex >= 0 && size_t(part.materialIndex) < ownNames.size()
                                      ? ownNames[size_t(part.materialIndex)]
                                      : part.material;
        if (ownLook) {
            // A user's file winds its outside the other way round (glTF, OBJ and Collada run
            // counter-clockwise), while the system's outside runs clockwise seen from where the
            // normals point; templates are made that way already.
            std::vector<quint32> indices = part.indices;
            // Runs on the scaled vertices, so edges and normals are compared as they are emitted,
            // and on a copy of the indices, because the model data is shared and constant.
            OrientByNormals(vertices, indices);
            builder->AddMesh(part.name, vertices, indices, material, materials.value(material).toMap());
            continue;
        }
        // A material name missing from the map gives empty parameters; the part is still emitted.
        builder->AddMesh(part.name, vertices, part.indices, material, materials.value(material).toMap());
    }
}
