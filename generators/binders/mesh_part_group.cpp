/*
 * Shapes lists of owned mesh parts by changing their vertices in place, while each part's box and
 * the group's common box are carried along. Scaling and moving apply the same change to the boxes
 * without visiting the vertices again; only Transform measures them anew. The box decides where
 * MoveMinTo and MirrorY put things, so a stale or widened box shifts their result. Parts enter as
 * copies or by handing over ownership, and leave through Emit in list order.
 */
#include "mesh_part_group.h"

#include <cmath>

namespace {

// A box times per-axis factors. An empty box stays empty; a negative factor swaps that axis's
// ends, so the box stays a box of the scaled positions.
TBBox<float> ScaledBox(const TBBox<float>& box, const TVec3<float>& s)
{
    // Scaling the ends that mark a box as empty could make it look like a real one.
    if (!box.IsValid())
        return box;
    // Growing by both scaled corners sorts the ends: 1 to 3 times -2 gives -2 and -6, so the box
    // runs from -6 to -2.
    TBBox<float> out = TBBox<float>::Empty();
    out.Grow(TVec3<float>{box.min.x * s.x, box.min.y * s.y, box.min.z * s.z});
    out.Grow(TVec3<float>{box.max.x * s.x, box.max.y * s.y, box.max.z * s.z});
    return out;
}

TBBox<float> MovedBox(const TBBox<float>& box, const TVec3<float>& t)
{
    if (!box.IsValid())
        return box;
    return {box.min + t, box.max + t};
}

// Renormalised unless its length is exactly 0.
void Renormalise(TVec3<float>& n)
{
    const float length = Length(n);
    if (length != 0.0f)
        n = n / length;
}

bool IsFinite(const TVec3<float>& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

void MeshPartGroup::AddCopy(const MeshPart* part, const QString& name)
{
    if (!part)
        return;
    std::unique_ptr<MeshPart> copy(new MeshPart(*part));
    // Tests for null, not for empty: the default argument keeps the part's own name and material,
    // while an empty but non-null string replaces both.
    if (!name.isNull()) {
        copy->name = name;
        copy->material = name;
    }
    Add(std::move(copy));
}

void MeshPartGroup::Add(std::unique_ptr<MeshPart> part)
{
    // The box is read before the move, which leaves the pointer null. The part must not be null.
    box.Grow(part->box);
    parts.push_back(std::move(part));
}

// The group keeps ownership. The pointer stays good while parts are added, since the list moves
// only the owning pointers, but not after Clear or Assign.
MeshPart* MeshPartGroup::Find(const QString& name) const
{
    for (const std::unique_ptr<MeshPart>& part : parts)
        if (part->name == name)
            return part.get();
    return nullptr;
}

TBBox<float> MeshPartGroup::BoxOf(const QString& name) const
{
    const MeshPart* part = Find(name);
    return part ? part->box : box;
}

TVec3<float> MeshPartGroup::Extent() const
{
    return box.Size();
}

void MeshPartGroup::Scale(const TVec3<float>& s)
{
    // Normals take the reciprocal factors to stay perpendicular to the stretched surface. With x
    // doubled, a normal (0.707, 0.707, 0) becomes (0.354, 0.707, 0), then (0.447, 0.894, 0) at
    // length 1.
    const TVec3<float> inverse{1.0f / s.x, 1.0f / s.y, 1.0f / s.z};
    for (const std::unique_ptr<MeshPart>& part : parts) {
        for (Vertex& v : part->vertices) {
            v.pos = TVec3<float>{v.pos.x * s.x, v.pos.y * s.y, v.pos.z * s.z};
            // A zero factor flattens the part: its normals have no sound value and stay.
            const TVec3<float> n{v.normal.x * inverse.x, v.normal.y * inverse.y, v.normal.z * inverse.z};
            if (IsFinite(n)) {
                v.normal = n;
                Renormalise(v.normal);
            }
        }
        part->box = ScaledBox(part->box, s);
    }
    box = ScaledBox(box, s);
}

void MeshPartGroup::Translate(const TVec3<float>& t)
{
    for (const std::unique_ptr<MeshPart>& part : parts) {
        for (Vertex& v : part->vertices)
            v.pos = v.pos + t;
        part->box = MovedBox(part->box, t);
    }
    box = MovedBox(box, t);
}

void MeshPartGroup::MoveMinTo(const TVec3<float>& point)
{
    // An empty group has no minimum to move.
    if (box.IsValid())
        Translate(point - box.min);
}

// A part appended here can be joined by later source parts, so two source parts of one new name
// end up as one. A joined part keeps the material and parameters of the part already in the group.
void MeshPartGroup::Merge(const MeshPartGroup& source)
{
    for (const std::unique_ptr<MeshPart>& from : source.parts) {
        MeshPart* into = nullptr;
        for (const std::unique_ptr<MeshPart>& part : parts) {
            if (part->name.compare(from->name, Qt::CaseInsensitive) == 0) {
                into = part.get();
                break;
            }
        }
        if (into) {
            // Taken before the insertion, as the offset of the new vertices: with 8 vertices
            // already there, a source index 3 becomes 11.
            const quint32 n = quint32(into->vertices.size());
            into->vertices.insert(into->vertices.end(), from->vertices.begin(), from->vertices.end());
            for (quint32 index : from->indices)
                into->indices.push_back(index + n);
            into->box.Grow(from->box);
            box.Grow(from->box);
        } else {
            AddCopy(from.get());
        }
    }
}

void MeshPartGroup::Append(const MeshPartGroup& source)
{
    for (const std::unique_ptr<MeshPart>& part : source.parts)
        AddCopy(part.get());
    // The source's box can be wider than its parts, for instance after Assign, so it is added
    // besides the boxes of the copies.
    box.Grow(source.box);
}

void MeshPartGroup::Assign(const MeshPartGroup& source)
{
    parts.clear();
    for (const std::unique_ptr<MeshPart>& part : source.parts)
        AddCopy(part.get());
}

void MeshPartGroup::MapPlanarUV(const QString& name, const TBBox<float>& bounds, bool flip)
{
    MeshPart* part = Find(name);
    if (!part)
        return;
    const float width = bounds.max.x - bounds.min.x;
    const float height = bounds.max.z - bounds.min.z;
    for (Vertex& v : part->vertices) {
        // A box without width or height spreads no picture: that coordinate is 0.
        const float u = width != 0.0f ? (v.pos.x - bounds.min.x) / width : 0.0f;
        // With bounds from 2 to 10 across x, a vertex at x = 4 gets u = 0.25, or 0.75 when
        // flipped. Vertices outside the bounds get values outside 0 to 1.
        v.u = flip ? 1.0f - u : u;
        v.v = height != 0.0f ? (bounds.max.z - v.pos.z) / height : 0.0f;
    }
}

void MeshPartGroup::MirrorY()
{
    for (const std::unique_ptr<MeshPart>& part : parts) {
        for (Vertex& v : part->vertices) {
            // The group's box is used for every part, so the parts keep their places relative to
            // each other. In a box from -0.25 to 0.25, y = -0.22 goes to 0.22.
            v.pos.y = box.max.y - (v.pos.y - box.min.y);
            v.normal.y = -v.normal.y;
            v.u = 1.0f - v.u;
        }
        // A reflection reverses the winding, so swapping the first and third corner turns each
        // triangle outward again.
        for (size_t t = 0; t + 2 < part->indices.size(); t += 3)
            std::swap(part->indices[t], part->indices[t + 2]);
    }
}

void MeshPartGroup::Transform(const Matrix& M)
{
    Matrix I;
    Matrix::Identity(I);
    // Transposing the inverse keeps normals perpendicular even when M scales unevenly; the matrix
    // itself would tilt them.
    Matrix::Inverse(I, M);
    box = TBBox<float>::Empty();
    for (const std::unique_ptr<MeshPart>& part : parts) {
        part->box = TBBox<float>::Empty();
        for (Vertex& v : part->vertices) {
            Matrix::TransformPoint(v.pos, M);
            Matrix::RotateVectorTransposedInPlace(v.normal, I);
            Renormalise(v.normal);
            // Measured from the moved vertices, because turning a box's two corners does not give
            // the box of the turned shape.
            part->box.Grow(v.pos);
        }
        box.Grow(part->box);
    }
}

void MeshPartGroup::SetParameters(const QString& name, const QVariantMap& parameters)
{
    if (MeshPart* part = Find(name))
        part->parameters = parameters;
}

void MeshPartGroup::Emit(IMeshNodeBuilder* builder) const
{
    for (const std::unique_ptr<MeshPart>& part : parts)
        builder->AddMesh(part->name, part->vertices, part->indices, part->material, part->parameters);
}
