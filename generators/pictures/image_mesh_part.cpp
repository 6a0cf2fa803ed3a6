/*
 * Edits and converts mesh parts whose positions, normals and texture coordinates are parallel
 * arrays, so entry i of each describes the same vertex. A flat part is typically given positions
 * and coordinates first, then loses unwanted columns, and only then gets normals and triangles,
 * since erasing does not adjust the latter two. Finished parts are copied into a list, moved or
 * measured there, and finally handed to the host's builder by EmitPartList, which needs all three
 * arrays at equal length.
 */
#include "image_mesh_part.h"

#include <vorta/Mesh.h>

#include <cmath>
#include <utility>

void AddQuad(ImageMeshPart& part, quint64 a, quint64 b, quint64 c, quint64 d)
{
    // For vertices 0, 1, 2, 3 this adds 0, 2, 1 and 1, 2, 3. Both triangles share the diagonal
    // from b to c and run the same way round, so their face normals agree.
    part.indices.insert(part.indices.end(), {a, c, b, b, c, d});
}

void TriangulateStrip(ImageMeshPart& part)
{
    // The count is signed so that an empty part gives (0 - 2) / 2 = -1 and no pass; unsigned
    // arithmetic would wrap to a huge count. Six vertices are three columns and give two quads, 0
    // 1 2 3 and 2 3 4 5.
    const qint64 n = qint64(part.positions.size());
    for (qint64 k = 0; k < (n - 2) / 2; ++k)
        AddQuad(part, 2 * k, 2 * k + 1, 2 * k + 2, 2 * k + 3);
}

void MirrorPart(ImageMeshPart& part)
{
    for (TVec3<float>& n : part.normals)
        n = -n;
    for (TVec2<float>& uv : part.uvs)
        uv.x = 1.0f - uv.x;
    // Exchanging the first and third index reverses a triangle, so 0, 2, 1 becomes 1, 2, 0. It has
    // to go with the negated normals, or the winding and the stored normals would point to
    // opposite sides. The positions stay where they are.
    for (size_t t = 0; t + 2 < part.indices.size(); t += 3)
        std::swap(part.indices[t], part.indices[t + 2]);
}

bool PartHasVertices(const ImageMeshPart& part)
{
    return !part.positions.empty();
}

void AppendPartCopy(ImageMeshPartList& list, const ImageMeshPart& part, const QString& name,
                    const TVec3<float>& offset)
{
    // Working on a copy leaves the source untouched, so one part can be appended several times
    // with different names and offsets.
    ImageMeshPart copy = part;
    copy.name = name;
    Matrix M;
    Matrix::Translation(M, offset);
    for (size_t i = 0; i < copy.positions.size(); ++i) {
        Matrix::TransformPoint(copy.positions[i], M);
        // The part may still be without normals, or have fewer than positions, hence the check.
        if (i < copy.normals.size())
            Matrix::RotateVector(copy.normals[i], M);
    }
    list.append(copy);
}

void AppendPartCopy(ImageMeshPartList& list, const ImageMeshPart& part, const char* name,
                    const TVec3<float>& offset)
{
    AppendPartCopy(list, part, QString::fromLatin1(name), offset);
}

void EraseColumns(ImageMeshPart& part, int first, int last)
{
    // The bounds count vertices, not columns: with vertices in pairs, 2 and 6 remove the second
    // and third column. Both bounds must be even to keep the upper and lower order that
    // TriangulateStrip relies on.
    part.positions.erase(part.positions.begin() + first, part.positions.begin() + last);
    part.uvs.erase(part.uvs.begin() + first, part.uvs.begin() + last);
}

void FillNormals(ImageMeshPart& part, const TVec3<float>& normal)
{
    // This appends, so the normals must be empty beforehand to end up with one per position.
    part.normals.insert(part.normals.end(), part.positions.size(), normal);
}

TBBox<float> PartListBounds(const ImageMeshPartList& list)
{
    TBBox<float> box = TBBox<float>::Empty();
    for (const ImageMeshPart& part : list)
        for (const TVec3<float>& p : part.positions)
            box.Grow(p);
    return box;
}

void TransformPartList(ImageMeshPartList& list, const Matrix& M)
{
    for (ImageMeshPart& part : list) {
        for (size_t i = 0; i < part.positions.size(); ++i) {
            Matrix::TransformPoint(part.positions[i], M);
            // Unlike AppendPartCopy, this expects a normal for every position.
            Matrix::RotateVector(part.normals[i], M);
        }
    }
}

void AppendPartList(ImageMeshPartList& list, const ImageMeshPartList& other)
{
    for (const ImageMeshPart& part : other)
        list.append(part);
}

std::vector<TVec3<float>> ComputeFaceNormals(const ImageMeshPart& part)
{
    std::vector<TVec3<float>> normals;
    normals.reserve(part.indices.size() / 3);
    // Testing t + 2 against the size, instead of subtracting from the size, keeps an empty index
    // list from wrapping and ignores an incomplete last triangle.
    for (size_t t = 0; t + 2 < part.indices.size(); t += 3) {
        const TVec3<float>& p0 = part.positions[part.indices[t]];
        const TVec3<float> e1 = part.positions[part.indices[t + 1]] - p0;
        const TVec3<float> e2 = part.positions[part.indices[t + 2]] - p0;
        // This is e2 x e1, the winding rule of the parts. For (0, 0, 0), (0, 1, 0), (1, 0, 0) it
        // gives e1 = (0, 1, 0), e2 = (1, 0, 0) and the normal (0, 0, 1).
        TVec3<float> n{e2.y * e1.z - e2.z * e1.y, e2.z * e1.x - e2.x * e1.z, e2.x * e1.y - e2.y * e1.x};
        const float len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        // A triangle without area has length 0; skipping the division leaves a zero normal instead
        // of NaN.
        if (len != 0.0f)
            n = n * (1.0f / len);
        normals.push_back(n);
    }
    return normals;
}

void UnweldPart(ImageMeshPart& part, const std::vector<TVec3<float>>& faceNormals)
{
    // The result is built aside because the old indices and vertices are read until the last
    // triangle. A quad with 4 vertices and 6 indices becomes 6 vertices with the indices 0 to 5.
    // The part's name is not touched, and faceNormals must hold an entry for every triangle.
    ImageMeshPart flat;
    const size_t triangles = part.indices.size() / 3;
    flat.positions.reserve(3 * triangles);
    flat.normals.reserve(3 * triangles);
    flat.uvs.reserve(3 * triangles);
    flat.indices.reserve(3 * triangles);
    for (size_t t = 0; t < triangles; ++t) {
        for (size_t corner = 0; corner < 3; ++corner) {
            const quint64 i = part.indices[3 * t + corner];
            flat.positions.push_back(part.positions[i]);
            flat.uvs.push_back(part.uvs[i]);
            flat.normals.push_back(faceNormals[t]);
            flat.indices.push_back(3 * t + corner);
        }
    }
    part.positions = std::move(flat.positions);
    part.normals = std::move(flat.normals);
    part.uvs = std::move(flat.uvs);
    part.indices = std::move(flat.indices);
}

void FlattenPart(ImageMeshPart& part)
{
    UnweldPart(part, ComputeFaceNormals(part));
}

void EmitPartList(const ImageMeshPartList& list, IMeshNodeBuilder* builder, const QVariantMap& materials)
{
    for (const ImageMeshPart& part : list) {
        std::vector<Vertex> vertices(part.positions.size());
        for (size_t i = 0; i < vertices.size(); ++i) {
            Vertex& v = vertices[i];
            v.pos = part.positions[i];
            v.normal = part.normals[i];
            v.tangent = {0.0f, 0.0f, 0.0f};
            v.binormal = {0.0f, 0.0f, 0.0f};
            v.u = part.uvs[i].x;
            v.v = 1.0f - part.uvs[i].y;
            v.mark = -1;
        }
        // The host takes 32-bit indices, so only the low half of each 64-bit index is kept; a part
        // must stay below 2^32 vertices for its triangles to survive.
        std::vector<quint32> indices(part.indices.size());
        for (size_t i = 0; i < indices.size(); ++i)
            indices[i] = quint32(part.indices[i] & 0xffffffffu);
        builder->AddMesh(part.name, vertices, indices, part.name, materials.value(part.name).toMap());
    }
}
