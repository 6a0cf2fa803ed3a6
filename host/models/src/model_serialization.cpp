/*
 * Turns a ModelData into one flat byte array and back, as a fixed sequence without field tags:
 * magic number, nodes, parts, animation, materials, textures, one flag, and the magic number
 * again. SerializeModel and DeserializeModel walk that sequence in step through paired << and >>
 * operators, so a change to one side needs the same change on the other. Reading compares counts
 * with the bytes left before it allocates, and the finished model must then pass Consistent.
 * Failed input gives a null pointer, not a partly filled model.
 */
#include "model_data.h"

#include <QDataStream>
#include <QIODevice>

#include <cmath>

namespace {

constexpr quint32 kMagic = 0x4D4F444C; // "MODL"

QDataStream& operator<<(QDataStream& s, const aiVector3D& v)
{
    return s << v.x << v.y << v.z;
}
QDataStream& operator>>(QDataStream& s, aiVector3D& v)
{
    return s >> v.x >> v.y >> v.z;
}

// Sixteen elements, row by row; the reader below relies on the same order.
QDataStream& operator<<(QDataStream& s, const aiMatrix4x4& m)
{
    for (unsigned i = 0; i < 4; ++i)
        for (unsigned j = 0; j < 4; ++j)
            s << m[i][j];
    return s;
}

QDataStream& operator>>(QDataStream& s, aiMatrix4x4& m)
{
    for (unsigned i = 0; i < 4; ++i)
        for (unsigned j = 0; j < 4; ++j)
            s >> m[i][j];
    return s;
}

QDataStream& operator<<(QDataStream& s, const aiVectorKey& k)
{
    return s << k.mTime << k.mValue;
}
QDataStream& operator>>(QDataStream& s, aiVectorKey& k)
{
    return s >> k.mTime >> k.mValue;
}
// The quaternion goes out with w first, and the matching >> must keep that order.
QDataStream& operator<<(QDataStream& s, const aiQuatKey& k)
{
    return s << k.mTime << k.mValue.w << k.mValue.x << k.mValue.y << k.mValue.z;
}
QDataStream& operator>>(QDataStream& s, aiQuatKey& k)
{
    return s >> k.mTime >> k.mValue.w >> k.mValue.x >> k.mValue.y >> k.mValue.z;
}
QDataStream& operator<<(QDataStream& s, const ModelBone& b)
{
    return s << qint32(b.node) << b.offset;
}
QDataStream& operator>>(QDataStream& s, ModelBone& b)
{
    // The index passes through a qint32 so that its width in the stream stays four bytes whatever
    // integer type the member has.
    qint32 node;
    s >> node >> b.offset;
    b.node = node;
    return s;
}
QDataStream& operator<<(QDataStream& s, const ModelInfluence& i)
{
    return s << i.bone << i.weight;
}
QDataStream& operator>>(QDataStream& s, ModelInfluence& i)
{
    return s >> i.bone >> i.weight;
}

// Declared ahead of the templates on purpose: these operators sit in the unnamed namespace, where
// argument-dependent lookup does not search, so Write and Read find only those declared before
// them.
QDataStream& operator<<(QDataStream& s, const ModelMaterial& m);
QDataStream& operator>>(QDataStream& s, ModelMaterial& m);

// The count goes first as 32 bits, then the items; Read expects exactly this layout.
template <typename T> void Write(QDataStream& s, const std::vector<T>& v)
{
    s << quint32(v.size());
    for (const T& item : v)
        s << item;
}

// Reads at most what the stream holds: a count larger than the remaining bytes (at least
// `minItemSize` a item) fails the stream instead of allocating.
template <typename T> bool Read(QDataStream& s, std::vector<T>& v, qint64 minItemSize)
{
    quint32 n = 0;
    s >> n;
    // The product is taken in 64 bits so a huge count cannot wrap. With minItemSize 12 and 120
    // bytes left, a count of 11 asks for 132 and is refused before the resize. The sizes passed in
    // are lower bounds: they reckon 4 bytes a float, while the stream's double precision spends 8.
    if (s.status() != QDataStream::Ok || qint64(n) * minItemSize > s.device()->bytesAvailable())
        return false;
    v.resize(n);
    for (T& item : v)
        s >> item;
    // Stream errors stick, so one test after the loop catches a failure at any item.
    return s.status() == QDataStream::Ok;
}

void WriteColour(QDataStream& s, const float c[3])
{
    s << c[0] << c[1] << c[2];
}

void ReadColour(QDataStream& s, float c[3])
{
    s >> c[0] >> c[1] >> c[2];
}

QDataStream& operator<<(QDataStream& s, const ModelMaterial& m)
{
    s << m.name << m.hasDiffuse;
    WriteColour(s, m.diffuse);
    s << m.hasOpacity << m.opacity << m.hasSpecular;
    WriteColour(s, m.specular);
    return s << m.hasShininess << m.shininess << m.hasShininessStrength << m.shininessStrength
             << m.texturePath << qint32(m.texture);
}

QDataStream& operator>>(QDataStream& s, ModelMaterial& m)
{
    s >> m.name >> m.hasDiffuse;
    ReadColour(s, m.diffuse);
    s >> m.hasOpacity >> m.opacity >> m.hasSpecular;
    ReadColour(s, m.specular);
    qint32 texture = -1;
    s >> m.hasShininess >> m.shininess >> m.hasShininessStrength >> m.shininessStrength >> m.texturePath >>
        texture;
    m.texture = texture;
    return s;
}

// The picture's bytes are read only when their count is within the limit and the stream.
bool ReadTexture(QDataStream& s, ModelTexture& t)
{
    quint32 size = 0;
    s >> t.width >> t.height >> size;
    // The size is tested as a 64-bit number before it is narrowed to int for the resize, so it
    // cannot turn negative there.
    if (s.status() != QDataStream::Ok || qint64(size) > kMaxTextureBytes ||
        qint64(size) > s.device()->bytesAvailable())
        return false;
    t.bytes.resize(int(size));
    return s.readRawData(t.bytes.data(), int(size)) == int(size);
}

bool UnitColour(const float c[3])
{
    // Written as a negated range test so that NaN, for which both comparisons are false, is
    // refused as well.
    for (int i = 0; i < 3; ++i)
        if (!(c[i] >= 0.0f && c[i] <= 1.0f))
            return false;
    return true;
}

// Opacity must lie in 0 to 1, and both shininess values must be finite and not negative. A texture
// index of -1 passes without a texture; otherwise it must be below the number of textures, so with
// none only -1 is accepted.
bool Consistent(const ModelMaterial& m, size_t textures)
{
    return UnitColour(m.diffuse) && UnitColour(m.specular) && m.opacity >= 0.0f && m.opacity <= 1.0f &&
           std::isfinite(m.shininess) && m.shininess >= 0.0f && std::isfinite(m.shininessStrength) &&
           m.shininessStrength >= 0.0f && m.texture >= -1 && m.texture < qint64(textures);
}

bool Consistent(const ModelTexture& t)
{
    if (t.bytes.isEmpty() || t.bytes.size() > kMaxTextureBytes)
        return false;
    if (t.IsCompressed())
        return t.width == 0;
    // Uncompressed pictures need exactly four bytes a pixel: 2 x 3 takes 24. A height of 0 fails
    // too, as it would need 0 bytes and empty data was refused above. The product is formed in 64
    // bits.
    return t.width > 0 && t.width <= kMaxTextureSide && t.height <= kMaxTextureSide &&
           qint64(t.width) * t.height * 4 == t.bytes.size();
}

// Checks the links between the arrays, so that code using the model can index with them directly:
// node, bone, material, texture and vertex numbers must all be in range.
bool Consistent(const ModelData& m)
{
    const int nodes = int(m.nodes.size());
    // A parent must have a smaller index than its child, which allows one forward pass over the
    // nodes and rules out cycles. Node 0 can therefore only have -1, while node 2 may have -1, 0
    // or 1.
    for (size_t i = 0; i < m.nodes.size(); ++i)
        if (m.nodes[i].parent >= int(i) || m.nodes[i].parent < -1)
            return false;
    for (const ModelPart& p : m.parts) {
        const size_t n = p.positions.size();
        if (p.node < 0 || p.node >= nodes || p.normals.size() != n || p.tangents.size() != n ||
            p.binormals.size() != n || p.u.size() != n || p.v.size() != n || p.indices.size() % 3)
            return false;
        for (quint32 i : p.indices)
            if (i >= n)
                return false;
        for (const ModelBone& b : p.bones)
            if (b.node < 0 || b.node >= nodes)
                return false;
        if (p.IsSkinned()) {
            // Vertex i owns the influences from influenceStart[i] up to, not including,
            // influenceStart[i + 1], hence the n + 1 entries. Two vertices with two and one
            // influences give {0, 2, 3}, and the last entry equals the number of influences.
            if (p.influenceStart.size() != n + 1 || p.influenceStart.back() != p.influences.size())
                return false;
            // Starts may not decrease; equal neighbours are a vertex without influences.
            for (size_t i = 0; i < n; ++i)
                if (p.influenceStart[i] > p.influenceStart[i + 1])
                    return false;
            for (const ModelInfluence& inf : p.influences)
                if (inf.bone >= p.bones.size())
                    return false;
        }
    }
    for (const ModelTrack& t : m.animation.tracks)
        if (t.node < 0 || t.node >= nodes)
            return false;
    for (const ModelPart& p : m.parts)
        if (p.materialIndex < -1 || p.materialIndex >= qint64(m.materials.size()))
            return false;
    for (const ModelMaterial& material : m.materials)
        if (!Consistent(material, m.textures.size()))
            return false;
    for (const ModelTexture& t : m.textures)
        if (!Consistent(t))
            return false;
    return true;
}

} // namespace

// Writes the model as it is, without running Consistent; a model that breaks those rules is
// refused only when it is read back.
QByteArray SerializeModel(const ModelData& model)
{
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    // Default (double) precision: floats come back exactly, key times keep their precision.
    s.setVersion(QDataStream::Qt_5_15);
    s << kMagic << quint32(model.nodes.size());
    for (const ModelTreeNode& n : model.nodes)
        s << n.name << qint32(n.parent) << n.rest;
    s << quint32(model.parts.size());
    for (const ModelPart& p : model.parts) {
        s << p.name << p.material << qint32(p.materialIndex) << qint32(p.node);
        Write(s, p.positions);
        Write(s, p.normals);
        Write(s, p.tangents);
        Write(s, p.binormals);
        Write(s, p.u);
        Write(s, p.v);
        Write(s, p.indices);
        Write(s, p.bones);
        Write(s, p.influenceStart);
        Write(s, p.influences);
    }
    s << model.animated << model.animation.duration << quint32(model.animation.tracks.size());
    for (const ModelTrack& t : model.animation.tracks) {
        s << qint32(t.node);
        Write(s, t.positions);
        Write(s, t.rotations);
        Write(s, t.scalings);
    }
    Write(s, model.materials);
    s << quint32(model.textures.size());
    for (const ModelTexture& t : model.textures) {
        s << t.width << t.height << quint32(t.bytes.size());
        s.writeRawData(t.bytes.constData(), t.bytes.size());
    }
    // The closing magic number lets the reader notice that it has lost step with the data
    // somewhere before.
    s << model.wantedOtherFiles << kMagic;
    return bytes;
}

std::shared_ptr<const ModelData> DeserializeModel(const QByteArray& bytes)
{
    QDataStream s(bytes);
    s.setVersion(QDataStream::Qt_5_15);
    auto model = std::make_shared<ModelData>();
    quint32 magic = 0, count = 0;
    s >> magic >> count;
    // No status test is needed yet: input too short for the magic number leaves it 0, which does
    // not match. A node takes at least 72 bytes: 4 for the name's length, 4 for the parent, 64 for
    // the matrix.
    if (magic != kMagic || qint64(count) * 72 > s.device()->bytesAvailable())
        return nullptr;
    model->nodes.resize(count);
    for (ModelTreeNode& n : model->nodes) {
        qint32 parent;
        s >> n.name >> parent >> n.rest;
        n.parent = parent;
    }
    s >> count;
    // This status test also covers the node loop above, which does not look for errors itself.
    if (s.status() != QDataStream::Ok || qint64(count) * 40 > s.device()->bytesAvailable())
        return nullptr;
    model->parts.resize(count);
    for (ModelPart& p : model->parts) {
        qint32 materialIndex, node;
        s >> p.name >> p.material >> materialIndex >> node;
        p.materialIndex = materialIndex;
        p.node = node;
        if (!Read(s, p.positions, 12) || !Read(s, p.normals, 12) || !Read(s, p.tangents, 12) ||
            !Read(s, p.binormals, 12) || !Read(s, p.u, 4) || !Read(s, p.v, 4) || !Read(s, p.indices, 4) ||
            !Read(s, p.bones, 68) || !Read(s, p.influenceStart, 4) || !Read(s, p.influences, 8))
            return nullptr;
    }
    s >> model->animated >> model->animation.duration >> count;
    // A track is at least its node number and three counts, 16 bytes.
    if (s.status() != QDataStream::Ok || qint64(count) * 16 > s.device()->bytesAvailable())
        return nullptr;
    model->animation.tracks.resize(count);
    for (ModelTrack& t : model->animation.tracks) {
        qint32 node;
        s >> node;
        t.node = node;
        if (!Read(s, t.positions, 20) || !Read(s, t.rotations, 24) || !Read(s, t.scalings, 20))
            return nullptr;
    }
    // A material is at least its flags, numbers and two empty strings' lengths.
    if (!Read(s, model->materials, 5 + 11 * 4 + 8))
        return nullptr;
    s >> count;
    if (s.status() != QDataStream::Ok || qint64(count) * 12 > s.device()->bytesAvailable())
        return nullptr;
    model->textures.resize(count);
    for (ModelTexture& t : model->textures)
        if (!ReadTexture(s, t))
            return nullptr;
    s >> model->wantedOtherFiles >> magic;
    // Bytes left over after the second magic number are refused too. Consistent runs last because
    // it compares arrays that are complete only now.
    if (s.status() != QDataStream::Ok || magic != kMagic || !s.atEnd() || !Consistent(*model))
        return nullptr;
    return model;
}
