// The working form in which the picture generators build their meshes: named parts with
// positions, normals, texture coordinates and triangle indices in separate arrays, the
// operations that shape them, and the conversion into the host's mesh builder calls.
//
// Winding: the face normal of a triangle (p0, p1, p2) is (p2 - p0) x (p1 - p0), normalised;
// every builder of the picture generators keeps it. Inside a part v runs upwards (0 at the
// lower edge of the card); the host receives 1 - v.
#pragma once

#include <foundation/Math.h>

#include <QList>
#include <QString>
#include <QVariantMap>
#include <vector>

class IMeshNodeBuilder;

struct ImageMeshPart
{
    std::vector<TVec3<float>> positions;
    std::vector<TVec3<float>> normals;
    std::vector<TVec2<float>> uvs;
    std::vector<quint64> indices;
    QString name;
};

// In emission order; the list owns its parts.
typedef QList<ImageMeshPart> ImageMeshPartList;

// The two triangles (a, c, b) and (b, c, d): a, b the upper and lower vertex of one column,
// c, d those of the next column to the right.
void AddQuad(ImageMeshPart& part, quint64 a, quint64 b, quint64 c, quint64 d);
// One quad per pair of neighbouring columns of a part whose vertices come in pairs, upper
// first, column by column.
void TriangulateStrip(ImageMeshPart& part);
// Seen from the other side: normals negated, u mirrored, winding reversed.
void MirrorPart(ImageMeshPart& part);
bool PartHasVertices(const ImageMeshPart& part);
// Appends a copy of the part under the name, moved by the offset.
void AppendPartCopy(ImageMeshPartList& list, const ImageMeshPart& part, const QString& name,
                    const TVec3<float>& offset);
void AppendPartCopy(ImageMeshPartList& list, const ImageMeshPart& part, const char* name,
                    const TVec3<float>& offset);
// Erases the entries [first, last) of the positions and the texture coordinates (used before
// the part has normals and triangles).
void EraseColumns(ImageMeshPart& part, int first, int last);
// One copy of the normal per position.
void FillNormals(ImageMeshPart& part, const TVec3<float>& normal);
// Box over every position of every part; the empty box when there are none.
TBBox<float> PartListBounds(const ImageMeshPartList& list);
// Positions by TransformPoint, normals by RotateVector (not renormalised).
void TransformPartList(ImageMeshPartList& list, const Matrix& M);
void AppendPartList(ImageMeshPartList& list, const ImageMeshPartList& other);
// One unit face normal per triangle, in index order; (0, 0, 0) for a triangle without area.
std::vector<TVec3<float>> ComputeFaceNormals(const ImageMeshPart& part);
// Three vertices of its own for every triangle, each with the triangle's face normal.
void UnweldPart(ImageMeshPart& part, const std::vector<TVec3<float>>& faceNormals);
// Flat shading: ComputeFaceNormals, then UnweldPart.
void FlattenPart(ImageMeshPart& part);
// One AddMesh per part in list order: the part's name as part and material name, the material
// parameters the map holds under that name (none when it holds none), v turned into 1 - v,
// tangents and binormals zero, mark -1. No Begin or End.
void EmitPartList(const ImageMeshPartList& list, IMeshNodeBuilder* builder, const QVariantMap& materials);
