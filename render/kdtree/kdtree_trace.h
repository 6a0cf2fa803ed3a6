// The kd-tree object of the engine: it owns the triangle store, flattens the built tree into
// arrays and answers the nearest-hit and any-hit queries of the tracers.
#pragma once

#include "hit_record.h"
#include "kdtree_build.h"
#include "triangle_store.h"

#include <cstdint>
#include <memory>
#include <vector>

class IKDTreeInternals
{
public:
    virtual TriangleStore& GetTriangleStore() = 0;
    virtual const TriangleStore& GetTriangleStore() const = 0;
    // Takes the build tree, flattens it and destroys it.
    virtual void SetTree(std::unique_ptr<KdNode> root) = 0;

protected:
    ~IKDTreeInternals() = default;
};

struct KdFlatNode
{
    TBBox<float> box;
    float position;
    // Inner node: the two children's indices (first = lower side). Leaf: the reference range
    // [first, second).
    uint32_t first;
    uint32_t second;
    uint32_t axis;
    bool leaf;
};

// One per render thread: for every triangle the last ray that tested it and the result, so a
// triangle referenced by several leaves is tested once per ray; and the traversal stack.
class RayMailbox
{
public:
    static constexpr int kStackSize = 128;

    explicit RayMailbox(size_t triangles);

    // 0 tested with this ray and hit, 1 tested and missed, 2 not tested with this ray.
    int Query(size_t triangle, uint64_t rayId) const
    {
        const Entry& e = entries_[triangle];
        if (e.rayId != rayId)
            return 2;
        return e.result ? 0 : 1;
    }
    void Store(size_t triangle, uint64_t rayId, bool result)
    {
        entries_[triangle].rayId = rayId;
        entries_[triangle].result = result;
    }
    size_t Size() const { return entries_.size(); }

    void Reset() { top_ = -1; }
    void Push(int32_t node) { stack_[++top_] = node; }
    int32_t Pop() { return stack_[top_--]; }
    bool IsEmpty() const { return top_ < 0; }

private:
    struct Entry
    {
        uint64_t rayId;
        bool result;
    };
    std::vector<Entry> entries_;
    int32_t stack_[kStackSize];
    int top_ = -1;
};

class kdTreeTrace final : public IKDTreeInternals
{
public:
    kdTreeTrace() = default;
    kdTreeTrace(const kdTreeTrace&) = delete;
    kdTreeTrace& operator=(const kdTreeTrace&) = delete;

    TriangleStore& GetTriangleStore() override { return store_; }
    const TriangleStore& GetTriangleStore() const override { return store_; }
    void SetTree(std::unique_ptr<KdNode> root) override;

    const std::vector<KdFlatNode>& Nodes() const { return nodes_; }
    const std::vector<uint32_t>& References() const { return references_; }
    const std::vector<CompactTriangle>& Compact() const { return compact_; }

private:
    void Flatten(const KdNode& node);

    std::vector<KdFlatNode> nodes_;
    std::vector<uint32_t> references_;
    TriangleStore store_;
    std::vector<CompactTriangle> compact_;
};

// Whether the half-line from the ray's origin along its direction meets the box (the
// Plücker-coordinate test of Mahovsky and Wyvill); defined below, inline for the traversal.
inline bool BoxTest(const RaySlopes& slopes, const TBBox<float>& box);

// Every traced ray needs an id its thread has not used for another ray.
bool FindNearestHit(const kdTreeTrace& tree, const RayRecord& ray, HitRecord& hit, RayMailbox& mailbox);
const SceneTriangle* FindAnyHit(const kdTreeTrace& tree, const RayRecord& ray, RayMailbox& mailbox);

namespace KdTraversal {

// The fixed tests of one direction class: bit 2 x, bit 1 y, bit 0 z non-negative.
template <int C> inline bool BoxTestClass(const RaySlopes& s, const TBBox<float>& b)
{
    constexpr bool px = (C & 4) != 0;
    constexpr bool py = (C & 2) != 0;
    constexpr bool pz = (C & 1) != 0;
    const TVec3f& o = s.ray->origin;
    const TVec3f& d = s.ray->direction;
    if (px ? o.x > b.max.x : o.x < b.min.x)
        return false;
    if (py ? o.y > b.max.y : o.y < b.min.y)
        return false;
    if (pz ? o.z > b.max.z : o.z < b.min.z)
        return false;
    // Pair (x, y).
    {
        const float B = px ? b.max.y : b.min.y;
        const float A = py ? b.min.x : b.max.x;
        const float B2 = px ? b.min.y : b.max.y;
        const float A2 = py ? b.max.x : b.min.x;
        if (d.x * B - d.y * A + s.c_xy < 0.0f || d.x * B2 - d.y * A2 + s.c_xy > 0.0f)
            return false;
    }
    // Pair (x, z).
    {
        const float B = px ? b.max.z : b.min.z;
        const float A = pz ? b.min.x : b.max.x;
        const float B2 = px ? b.min.z : b.max.z;
        const float A2 = pz ? b.max.x : b.min.x;
        if (d.x * B - d.z * A + s.c_xz < 0.0f || d.x * B2 - d.z * A2 + s.c_xz > 0.0f)
            return false;
    }
    // Pair (y, z).
    {
        const float B = py ? b.max.z : b.min.z;
        const float A = pz ? b.min.y : b.max.y;
        const float B2 = py ? b.min.z : b.max.z;
        const float A2 = pz ? b.max.y : b.min.y;
        if (d.y * B - d.z * A + s.c_yz < 0.0f || d.y * B2 - d.z * A2 + s.c_yz > 0.0f)
            return false;
    }
    return true;
}

} // namespace KdTraversal

inline bool BoxTest(const RaySlopes& slopes, const TBBox<float>& box)
{
    switch (slopes.cls) {
    case 0:
        return KdTraversal::BoxTestClass<0>(slopes, box);
    case 1:
        return KdTraversal::BoxTestClass<1>(slopes, box);
    case 2:
        return KdTraversal::BoxTestClass<2>(slopes, box);
    case 3:
        return KdTraversal::BoxTestClass<3>(slopes, box);
    case 4:
        return KdTraversal::BoxTestClass<4>(slopes, box);
    case 5:
        return KdTraversal::BoxTestClass<5>(slopes, box);
    case 6:
        return KdTraversal::BoxTestClass<6>(slopes, box);
    default:
        return KdTraversal::BoxTestClass<7>(slopes, box);
    }
}
