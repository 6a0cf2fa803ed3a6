#include "model_data.h"

#include <QDataStream>
#include <QIODevice>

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
    if (s.status() != QDataStream::Ok || qint64(n) * minItemSize > s.device()->bytesAvailable())
        return false;
    v.resize(n);
    for (T& item : v)
        s >> item;
    return s.status() == QDataStream::Ok;
}

bool Consistent(const ModelData& m)
{
    const int nodes = int(m.nodes.size());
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
            if (p.influenceStart.size() != n + 1 || p.influenceStart.back() != p.influences.size())
                return false;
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
    return true;
}

} // namespace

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
        s << p.name << p.material << qint32(p.node);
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
    s << kMagic;
    return bytes;
}

std::shared_ptr<const ModelData> DeserializeModel(const QByteArray& bytes)
{
    QDataStream s(bytes);
    s.setVersion(QDataStream::Qt_5_15);
    auto model = std::make_shared<ModelData>();
    quint32 magic = 0, count = 0;
    s >> magic >> count;
    if (magic != kMagic || qint64(count) * 72 > s.device()->bytesAvailable())
        return nullptr;
    model->nodes.resize(count);
    for (ModelTreeNode& n : model->nodes) {
        qint32 parent;
        s >> n.name >> parent >> n.rest;
        n.parent = parent;
    }
    s >> count;
    if (s.status() != QDataStream::Ok || qint64(count) * 40 > s.device()->bytesAvailable())
        return nullptr;
    model->parts.resize(count);
    for (ModelPart& p : model->parts) {
        qint32 node;
        s >> p.name >> p.material >> node;
        p.node = node;
        if (!Read(s, p.positions, 12) || !Read(s, p.normals, 12) || !Read(s, p.tangents, 12) ||
            !Read(s, p.binormals, 12) || !Read(s, p.u, 4) || !Read(s, p.v, 4) || !Read(s, p.indices, 4) ||
            !Read(s, p.bones, 68) || !Read(s, p.influenceStart, 4) || !Read(s, p.influences, 8))
            return nullptr;
    }
    s >> model->animated >> model->animation.duration >> count;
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
    s >> magic;
    if (s.status() != QDataStream::Ok || magic != kMagic || !s.atEnd() || !Consistent(*model))
        return nullptr;
    return model;
}
