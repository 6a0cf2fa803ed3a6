// An ordered list of mesh parts with one common box, and the operations the ring binders shape
// their sections with: measure, stretch, move, merge, mirror, turn, texture and emit.
//
// The common box is kept by each operation as its comment says; it is not recomputed from the
// parts unless the operation says so.
#pragma once

#include <generatorframe/mesh_part.h>

#include <foundation/Math.h>

#include <memory>
#include <vector>

class MeshPartGroup
{
public:
    MeshPartGroup() = default;
    MeshPartGroup(const MeshPartGroup&) = delete;
    MeshPartGroup& operator=(const MeshPartGroup&) = delete;

    // Appends a copy of the part (nothing for null); with a name, the copy's name and material
    // both become it. Widens the box by the part's box.
    void AddCopy(const MeshPart* part, const QString& name = QString());
    // Takes the part as it is (its box already computed) and widens the box by it.
    void Add(std::unique_ptr<MeshPart> part);

    // The first part of exactly that name, or null.
    MeshPart* Find(const QString& name) const;
    // The box of that part, or the group's box when there is none.
    TBBox<float> BoxOf(const QString& name) const;

    const TBBox<float>& Box() const { return box; }
    // Maximum minus minimum of the box; zero when the box is empty.
    TVec3<float> Extent() const;
    const std::vector<std::unique_ptr<MeshPart>>& Parts() const { return parts; }
    bool IsEmpty() const { return parts.empty(); }
    // Drops every part; the box becomes empty.
    void Clear()
    {
        parts.clear();
        box = TBBox<float>::Empty();
    }

    // Positions times the factors; normals times their reciprocals, renormalised; boxes scaled.
    void Scale(const TVec3<float>& factors);
    void Translate(const TVec3<float>& offset);
    // Translates so that the box's minimum lands on the point.
    void MoveMinTo(const TVec3<float>& point);
    // Each source part joins the first part of the same name (ignoring case), its indices raised
    // by that part's vertex count; one without a namesake is appended. Widens the boxes.
    void Merge(const MeshPartGroup& source);
    // Copies of every source part, then the box widened by the source's box.
    void Append(const MeshPartGroup& source);
    // Drops every part, then copies the source's parts; the box is only widened.
    void Assign(const MeshPartGroup& source);
    // On that part only: u across the box's x, v down the box's z (0 at its top); flip mirrors u.
    void MapPlanarUV(const QString& name, const TBBox<float>& bounds, bool flip);
    // Mirrors through the box's middle across y, keeping the triangles facing outward; no box
    // changes.
    void MirrorY();
    // Positions by M, normals by its inverse transpose; every box recomputed.
    void Transform(const Matrix& M);
    void SetParameters(const QString& name, const QVariantMap& parameters);
    // One AddMesh per part, in order; Begin and End are the caller's.
    void Emit(IMeshNodeBuilder* builder) const;

private:
    std::vector<std::unique_ptr<MeshPart>> parts;
    TBBox<float> box = TBBox<float>::Empty();
};
