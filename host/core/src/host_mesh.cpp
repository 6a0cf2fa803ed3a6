/*
 * Holds one mesh as vertices, triangle indices and a bounding box, and stores it in a project as
 * base64 text. Geometry from a caller and from a file both pass through SetGeometry(), which drops
 * broken triangles and recomputes the box, so the box itself is never saved.
 */
#include <hostcore/host_mesh.h>

#include <foundation/BBox.h>

#include <QByteArray>
#include <cstring>

namespace {

template <typename T> QByteArray ToBytes(const std::vector<T>& values)
{
    return QByteArray(reinterpret_cast<const char*>(values.data()), int(values.size() * sizeof(T)));
}

// Whole records only; a stored part comes from a file, so a damaged length is cut off.
template <typename T> std::vector<T> FromBytes(const QByteArray& bytes)
{
    // The division rounds down: 10 bytes of quint32 give 2 values and the last 2 bytes are
    // ignored.
    std::vector<T> values(size_t(bytes.size()) / sizeof(T));
    // data() of an empty vector may be null, which memcpy must not be given even for zero bytes.
    if (!values.empty())
        std::memcpy(values.data(), bytes.constData(), values.size() * sizeof(T));
    return values;
}

} // namespace

HostMesh::HostMesh()
{
    box_ = TBBox<float>::Empty();
}

HostMesh::HostMesh(const QString& name, const std::vector<Vertex>& vertices,
                   const std::vector<quint32>& indices, const QString& materialName)
    : name_(name), materialName_(materialName)
{
    SetGeometry(vertices, indices);
}

std::vector<quint32> HostMesh::ValidTriangles(const std::vector<quint32>& indices, size_t vertexCount)
{
    std::vector<quint32> kept;
    kept.reserve(indices.size() - indices.size() % 3);
    // Writing i + 2 on the left avoids the unsigned wrap that size() - 2 would have for short
    // lists. With 3 vertices, {0,1,2, 0,1,9, 2} keeps only 0,1,2: the second triple names a
    // missing vertex and the last index is incomplete.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        if (indices[i] < vertexCount && indices[i + 1] < vertexCount && indices[i + 2] < vertexCount) {
            kept.push_back(indices[i]);
            kept.push_back(indices[i + 1]);
            kept.push_back(indices[i + 2]);
        }
    }
    return kept;
}

void HostMesh::SetGeometry(const std::vector<Vertex>& vertices, const std::vector<quint32>& indices)
{
    vertices_ = vertices;
    indices_ = ValidTriangles(indices, vertices.size());
    // The box starts empty and covers all vertices, including those that no triangle uses.
    box_ = TBBox<float>::Empty();
    for (const Vertex& v : vertices_)
        box_.Grow(v.pos);
}

void HostMesh::Save(ISaver* saver)
{
    // Raw little-endian records, as the machine holds them.
    saver->SaveValue(QStringLiteral("name"), name_);
    saver->SaveValue(QStringLiteral("material"), materialName_);
    saver->SaveValue(QStringLiteral("vertices"), QString::fromLatin1(ToBytes(vertices_).toBase64()));
    saver->SaveValue(QStringLiteral("indices"), QString::fromLatin1(ToBytes(indices_).toBase64()));
}

void HostMesh::Load(ILoader* loader)
{
    name_ = loader->Value(QStringLiteral("name"), name_).toString();
    materialName_ = loader->Value(QStringLiteral("material"), materialName_).toString();
    const QByteArray vertexBytes =
        QByteArray::fromBase64(loader->Value(QStringLiteral("vertices"), QString()).toString().toLatin1());
    const QByteArray indexBytes =
        QByteArray::fromBase64(loader->Value(QStringLiteral("indices"), QString()).toString().toLatin1());
    // Missing geometry decodes to nothing and leaves an empty mesh, whereas a missing name or
    // material keeps its current value.
    SetGeometry(FromBytes<Vertex>(vertexBytes), FromBytes<quint32>(indexBytes));
}
