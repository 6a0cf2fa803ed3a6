// The kd-tree object of the engine: it owns the triangle store, flattens the built tree into
// arrays and answers the nearest-hit and any-hit queries of the tracers.
#pragma once

#include "hit_record.h"
#include "kdtree_build.h"
#include "triangle_store.h"

#include <cstdint>
#include <cstring>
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
//
// An entry is one word, (ray id << 1) | result: half the memory of a separate id and flag,
// which matters because the traversal touches one entry per triangle it meets. Ray ids count up
// from 0 per thread and stay far below 2^63; the all-ones word marks an entry no ray has tested.
class RayMailbox
{
public:
    static constexpr int kStackSize = 128;
    static constexpr uint64_t kUntested = ~uint64_t(0);

    explicit RayMailbox(size_t triangles);

    // 0 tested with this ray and hit, 1 tested and missed, 2 not tested with this ray.
    int Query(size_t triangle, uint64_t rayId) const
    {
        const uint64_t e = entries_[triangle];
        if ((e | 1u) != (Tag(rayId) | 1u))
            return 2;
        return (e & 1u) ? 0 : 1;
    }
    void Store(size_t triangle, uint64_t rayId, bool result)
    {
        entries_[triangle] = Tag(rayId) | (result ? 1u : 0u);
    }
    size_t Size() const { return entries_.size(); }

    static uint64_t Tag(uint64_t rayId) { return rayId << 1; }
    // The raw entries, for the traversal loops.
    uint64_t* Entries() { return entries_.data(); }

    void Reset() { top_ = -1; }
    void Push(int32_t node) { stack_[++top_] = node; }
    int32_t Pop() { return stack_[top_--]; }
    bool IsEmpty() const { return top_ < 0; }
    // The stack's memory, for a traversal that keeps its own top index.
    int32_t* Stack() { return stack_; }

private:
    std::vector<uint64_t> entries_;
    int32_t stack_[kStackSize];
    int top_ = -1;
};

// The flattened tree once more, for the vectorised traversal. Inner nodes only, one cache
// line each, holding the boxes of both children: the traversal tests a child's box from its
// parent, so a child whose box the ray misses is never fetched. Pre-order: an inner first child
// follows its parent. The two boxes lie in the halves of two eight-float rows (minima, then
// maxima) so that both are tested with the same in-lane operations; the fourth float of each
// half carries the node's split, axis and child references. A child reference is an inner
// node's index, or kLeaf | the place of a leaf's KdLeafInfo among the leaf boxes (kEmptyLeaf
// for a leaf without triangles).
struct alignas(64) KdPackedNode
{
    // minimum x, y, z of the first child (lower side), split; minimum x, y, z of the second, axis
    float lo[8];
    // maximum x, y, z of the first child, its reference; maximum x, y, z of the second, its
    // reference
    float hi[8];

    static constexpr uint32_t kLeaf = 0x80000000u;
    static constexpr uint32_t kEmptyLeaf = 0xffffffffu;

    float Split() const { return lo[3]; }
    uint32_t Axis() const { return Bits(lo[7]); }
    uint32_t Child(uint32_t i) const { return Bits(hi[4 * i + 3]); }
    static uint32_t Bits(float f)
    {
        uint32_t u;
        std::memcpy(&u, &f, sizeof u);
        return u;
    }
    static float FromBits(uint32_t u)
    {
        float f;
        std::memcpy(&f, &u, sizeof f);
        return f;
    }
};
static_assert(sizeof(KdPackedNode) == 64, "one packed node a cache line");

// Eight compact triangles side by side (structure of arrays); lanes past a leaf's end have a
// zero normal, which no test ever hits. A leaf's triangles are packed in an order that keeps
// each block small in space; order gives each lane's position among the leaf's references,
// by which the tests that depend on order are put back in order.
struct alignas(64) KdTriangleBlock
{
    uint32_t triangle[8]; // store indices (first, so that their mailbox entries can be asked for)
    uint32_t order[8];    // positions among the leaf's references
    float nx[8], ny[8], nz[8];
    float bx[8], by[8], bz[8];
    float c0[8], c1[8], c2[8], c3[8]; // the four coefficients
    uint8_t axis[8];                  // dominant axis k: u = (k + 1) mod 3, v = (k + 2) mod 3
};

// A box of the vectorised traversal's leaves: minima and maxima, four floats each (the fourth
// unused). A block's box holds every point at which a test of its triangles could report a
// hit, rounding included (the union of their boxes, widened by a bound on the rounding of the
// tests; not a number, which no test misses, when a value is not finite); a group box is the
// union of up to eight block boxes. A ray whose half-line misses one (widened once more for
// the ray's own rounding) cannot hit a triangle under it.
struct alignas(32) KdLeafBox
{
    float lo[4];
    float hi[4];
};
static_assert(sizeof(KdLeafBox) == 32, "two leaf boxes a cache line");

// A leaf of the vectorised traversal, in the same array as its boxes: this record, then one
// group box for every eight blocks (none for a leaf of eight blocks or fewer), then one box for
// every block.
struct alignas(32) KdLeafInfo
{
    uint32_t firstBlock;
    uint32_t blocks;
    uint32_t firstReference; // the leaf's references in the plain arrays
    uint32_t references;
    uint32_t groups;
    uint32_t unused[3];

    static constexpr uint32_t kBlocksPerGroup = 8;
};
static_assert(sizeof(KdLeafInfo) == sizeof(KdLeafBox), "a leaf record takes the place of one box");

namespace KdTraversal {
// The relative rounding bound by which block boxes are widened (about 500 float epsilons of
// the coordinates' magnitude: many times what the tests can lose).
constexpr float kBlockMargin = 6.0e-5f;
} // namespace KdTraversal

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
    const std::vector<KdPackedNode>& PackedNodes() const { return packedNodes_; }
    // The root's box (minima, then maxima, four floats each) and reference (as a child
    // reference), for the vectorised traversal.
    const float* PackedRootBox() const { return packedRootBox_; }
    uint32_t PackedRoot() const { return packedRoot_; }
    const std::vector<KdTriangleBlock>& Blocks() const { return blocks_; }
    // Per leaf: its KdLeafInfo, then its group boxes, then its block boxes.
    const std::vector<KdLeafBox>& LeafBoxes() const { return leafBoxes_; }

private:
    void Flatten(const KdNode& node);
    void Pack();
    uint32_t PackChild(uint32_t flat);

    std::vector<KdFlatNode> nodes_;
    std::vector<uint32_t> references_;
    TriangleStore store_;
    std::vector<CompactTriangle> compact_;
    std::vector<KdPackedNode> packedNodes_;
    std::vector<KdTriangleBlock> blocks_;
    std::vector<KdLeafBox> leafBoxes_;
    alignas(32) float packedRootBox_[8] = {};
    uint32_t packedRoot_ = KdPackedNode::kEmptyLeaf;
};

// Whether the half-line from the ray's origin along its direction meets the box (the
// Plücker-coordinate test of Mahovsky and Wyvill); defined below, inline for the traversal.
inline bool BoxTest(const RaySlopes& slopes, const TBBox<float>& box);

// Every traced ray needs an id its thread has not used for another ray. Both take the
// vectorised path where the processor has it and the plain one elsewhere; the two visit the
// same nodes and test the same triangles in the same order, so they report the same hit.
bool FindNearestHit(const kdTreeTrace& tree, const RayRecord& ray, HitRecord& hit, RayMailbox& mailbox);
const SceneTriangle* FindAnyHit(const kdTreeTrace& tree, const RayRecord& ray, RayMailbox& mailbox);

namespace KdTraversal {

// The two paths by name, for tests that hold them against each other.
bool FindNearestHitPlain(const kdTreeTrace& tree, const RayRecord& ray, HitRecord& hit, RayMailbox& mailbox);
const SceneTriangle* FindAnyHitPlain(const kdTreeTrace& tree, const RayRecord& ray, RayMailbox& mailbox);
// Whether this processor runs the vectorised path (AVX2).
bool VectorAvailable();
bool FindNearestHitVector(const kdTreeTrace& tree, const RayRecord& ray, HitRecord& hit, RayMailbox& mailbox);
const SceneTriangle* FindAnyHitVector(const kdTreeTrace& tree, const RayRecord& ray, RayMailbox& mailbox);

// Finishes a nearest hit: its position and the interpolated normal, tangent, binormal and uv.
void CompleteHit(const RayRecord& ray, HitRecord& hit);

} // namespace KdTraversal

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
