/*
 * Turns a finished build tree into flat arrays and walks them to answer ray queries. SetTree
 * drives the preparation in a fixed order: Flatten writes nodes and leaf references, the compact
 * triangles are copied from the store, and Pack derives the cache-line nodes, triangle blocks and
 * leaf boxes from all of these. The plain searches read only the flat nodes, references and
 * compact triangles, and take both their stack and their record of tested triangles from the
 * caller's mailbox. FindNearestHit and FindAnyHit choose between the plain and the vectorised
 * search at run time.
 */
#include "kdtree_trace.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// The fill value matters for ray id 0: its tag is 0, so zeroed entries would read as "tested and
// missed" and that ray would skip every triangle.
RayMailbox::RayMailbox(size_t triangles) : entries_(triangles, kUntested) {}

// Replaces all derived arrays; the build tree is destroyed when root goes out of scope on return.
// A null root leaves nodes_ empty, which the plain searches report as no hit.
void kdTreeTrace::SetTree(std::unique_ptr<KdNode> root)
{
    nodes_.clear();
    references_.clear();
    if (root) {
        size_t nodeCount = 0;
        size_t referenceCount = 0;
        // Counts first, so that both arrays are allocated once at their final size. An inner node
        // must have both children, since each is dereferenced here and in Flatten.
        std::vector<const KdNode*> pending{root.get()};
        while (!pending.empty()) {
            const KdNode* n = pending.back();
            pending.pop_back();
            ++nodeCount;
            if (n->leaf) {
                referenceCount += n->ids.size();
            } else {
                pending.push_back(n->left.get());
                pending.push_back(n->right.get());
            }
        }
        nodes_.reserve(nodeCount);
        references_.reserve(referenceCount);
        Flatten(*root);
    }

    if (store_.Count() == 0) {
        // Keeps the triangle arrays non-empty; no leaf refers to it and the scene box stays.
        auto placeholder = std::make_unique<SceneTriangle>(
            -1, -1, TVec3f{1.0f, 0.0f, 0.0f}, TVec3f{0.0f, 1.0f, 0.0f}, TVec3f{0.0f, 0.0f, 1.0f});
        store_.AddPlaceholder(std::move(placeholder));
    }

    // Copies, indexed like the store: a triangle changed in the store afterwards is not seen until
    // SetTree runs again. This must come before Pack, which reads compact_ by store index.
    compact_.clear();
    compact_.reserve(store_.Count());
    for (size_t i = 0; i < store_.Count(); ++i)
        compact_.push_back(store_.Triangle(i).compact);
    Pack();
}

// Writes the subtree in pre-order, so a first child sits right after its parent, and the second
// child's index is known only once the whole left subtree is written. A root with two leaves
// becomes node 0 with first = 1 and second = 2. The node is reached by index each time, because a
// reference would not survive a reallocation during the recursion.
void kdTreeTrace::Flatten(const KdNode& node)
{
    const size_t index = nodes_.size();
    nodes_.push_back(KdFlatNode{node.box, 0.0f, 0, 0, 0, node.leaf});
    if (node.leaf) {
        // Reference ranges follow one another in leaf order; an empty leaf gets first == second.
        // Ids are narrowed to 32 bits here, so store indices must fit in that.
        KdFlatNode& flat = nodes_[index];
        flat.first = uint32_t(references_.size());
        for (const uint64_t id : node.ids)
            references_.push_back(uint32_t(id));
        flat.second = uint32_t(references_.size());
        return;
    }
    nodes_[index].axis = uint32_t(node.axis);
    nodes_[index].position = node.position;
    nodes_[index].first = uint32_t(nodes_.size());
    Flatten(*node.left);
    nodes_[index].second = uint32_t(nodes_.size());
    Flatten(*node.right);
}

namespace {

bool Finite(const TVec3f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

double MaxAbs(const TBBox<float>& b)
{
    double m = 0.0;
    for (int j = 0; j < 3; ++j)
        m = std::max({m, std::fabs(double(b.min[j])), std::fabs(double(b.max[j]))});
    return m;
}

// The header box of the triangles of one block: their union, widened by kBlockMargin of the
// coordinates' magnitude and by what the barycentric test can lose on each triangle (a bound
// that grows for slivers, whose coefficients are large). Triangles with a zero normal never
// hit and add nothing; a value that is not finite makes the box not a number (never missed).
void HeaderBox(const TriangleStore& store, const uint32_t* triangles, uint32_t count, float lo[4],
               float hi[4])
{
    TBBox<float> box = TBBox<float>::Empty();
    bool finite = true;
    for (uint32_t lane = 0; lane < count; ++lane) {
        const SceneTriangle& tri = store.Triangle(triangles[lane]);
        const CompactTriangle& c = tri.compact;
        // A normal that is not a number fails these comparisons, so it is not skipped and clears
        // the finite flag below.
        if (c.normal.x == 0.0f && c.normal.y == 0.0f && c.normal.z == 0.0f)
            continue;
        finite = finite && Finite(c.normal) && Finite(c.base) && Finite(tri.e1) && Finite(tri.e2) &&
                 std::isfinite(c.coefficients[0]) && std::isfinite(c.coefficients[1]) &&
                 std::isfinite(c.coefficients[2]) && std::isfinite(c.coefficients[3]);
        box.Grow(tri.box);
    }
    // The bounds are checked only for a valid box: a block of nothing but zero normals must stay
    // inverted, not become a box that is never missed.
    if (!finite || (box.IsValid() && !(Finite(box.min) && Finite(box.max)))) {
        // Not a number: every comparison of the box test is false, so it never misses.
        for (int j = 0; j < 3; ++j)
            lo[j] = hi[j] = NAN;
        return;
    }
    double margin = 0.0;
    if (box.IsValid()) {
        // The added 1 keeps the margin above zero for triangles near the origin. With a largest
        // coordinate of 99 the magnitude is 100 and the first part of the margin is 100 * 6.0e-5 =
        // 0.006.
        const double magnitude = 1.0 + MaxAbs(box);
        const TVec3f size = box.max - box.min;
        const double extent =
            double(std::max({size.x, size.y, size.z})) + magnitude * KdTraversal::kBlockMargin;
        double sliver = 0.0;
        // The block takes the largest bound of its lanes, not their sum. Zero-normal triangles are
        // not skipped here; they can only widen the box.
        for (uint32_t lane = 0; lane < count; ++lane) {
            const SceneTriangle& tri = store.Triangle(triangles[lane]);
            const float* k = tri.compact.coefficients;
            const double coefficients = std::fabs(double(k[0])) + std::fabs(double(k[1])) +
                                        std::fabs(double(k[2])) + std::fabs(double(k[3]));
            const double edges = double(Length(tri.e1)) + double(Length(tri.e2));
            // Each barycentric coordinate loses a few float epsilons of |du c| + |dv c|;
            // moving it that far moves the point as far times the edge lengths.
            sliver = std::max(sliver, 80.0 * 1.1920929e-7 * extent * coefficients * edges);
        }
        margin = magnitude * KdTraversal::kBlockMargin + sliver;
    }
    // An empty union stays inverted: no half-line meets it.
    for (int j = 0; j < 3; ++j) {
        lo[j] = float(double(box.min[j]) - margin);
        hi[j] = float(double(box.max[j]) + margin);
    }
}

} // namespace

// Rebuilds the packed arrays from the flat ones. The root reference starts as the empty leaf, so a
// tree without nodes leaves a root under which there is nothing to test.
void kdTreeTrace::Pack()
{
    packedNodes_.clear();
    blocks_.clear();
    leafBoxes_.clear();
    packedRoot_ = KdPackedNode::kEmptyLeaf;
    std::fill(std::begin(packedRootBox_), std::end(packedRootBox_), 0.0f);
    if (nodes_.empty())
        return;
    size_t inner = 0;
    size_t blockCount = 0;
    size_t boxCount = 0;
    for (const KdFlatNode& n : nodes_) {
        if (!n.leaf) {
            ++inner;
            continue;
        }
        // Blocks are rounded up to eight lanes. 20 references give 3 blocks and 4 records (info
        // and 3 boxes); 100 give 13 blocks, 2 groups and 16 records. An empty leaf is counted with
        // one record although PackChild writes none, so boxCount is an upper bound.
        const size_t blocks = (size_t(n.second - n.first) + 7) / 8;
        blockCount += blocks;
        boxCount += 1 + blocks + (blocks > KdLeafInfo::kBlocksPerGroup ? (blocks + 7) / 8 : 0);
    }
    packedNodes_.reserve(inner);
    blocks_.reserve(blockCount);
    leafBoxes_.reserve(boxCount);
    // A packed node holds only its children's boxes, so the root's own box has to be kept apart.
    const TBBox<float>& box = nodes_[0].box;
    const float rootBox[8] = {box.min.x, box.min.y, box.min.z, 0.0f, box.max.x, box.max.y, box.max.z, 0.0f};
    std::copy(rootBox, rootBox + 8, packedRootBox_);
    packedRoot_ = PackChild(0);
}

namespace {

// Spreads the low 10 bits of v to every third bit.
uint32_t Spread3(uint32_t v)
{
    v &= 0x3ffu;
    // Each step moves the upper half of every bit group up and masks off the duplicates, with
    // shifts halving from 16 to 2. For example 5 (binary 101) ends as 65: bits 0 and 2 land on
    // bits 0 and 6.
    v = (v | (v << 16)) & 0x030000ffu;
    v = (v | (v << 8)) & 0x0300f00fu;
    v = (v | (v << 4)) & 0x030c30c3u;
    v = (v | (v << 2)) & 0x09249249u;
    return v;
}

// The order in which a leaf's references are packed: along a Morton curve through the centres
// of their boxes within the leaf's box, so that the eight triangles of a block lie close
// together and the block's box stays small.
std::vector<uint32_t> SpatialOrder(const TriangleStore& store, const uint32_t* references, uint32_t count,
                                   const TBBox<float>& leafBox)
{
    // The result is a permutation of positions in the leaf's reference range, not of store
    // indices. Up to eight triangles share one block, so their order is left alone.
    std::vector<uint32_t> order(count);
    for (uint32_t i = 0; i < count; ++i)
        order[i] = i;
    if (count <= 8)
        return order;
    std::vector<uint32_t> code(count, 0);
    for (uint32_t i = 0; i < count; ++i) {
        const TBBox<float>& b = store.Triangle(references[i]).box;
        uint32_t c = 0;
        for (int j = 0; j < 3; ++j) {
            const double lo = leafBox.min[j];
            const double extent = double(leafBox.max[j]) - lo;
            const double centre = 0.5 * (double(b.min[j]) + double(b.max[j]));
            // A straddling triangle's centre can lie outside the leaf, hence the clamp: in a leaf
            // from 0 to 2, a box from 1 to 5 has centre 3, and q = 1.5 becomes 1. A flat axis or a
            // value that is not finite gives 0, which also keeps the conversion to an integer
            // below defined.
            double q = extent > 0.0 ? (centre - lo) / extent : 0.0;
            q = std::isfinite(q) ? std::min(std::max(q, 0.0), 1.0) : 0.0;
            c |= Spread3(uint32_t(q * 1023.0)) << j;
        }
        code[i] = c;
    }
    // Stable, so triangles with equal codes keep their reference order and the packing is the same
    // on each build.
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return code[a] < code[b]; });
    return order;
}

} // namespace

// Packs the subtree under a flat node and returns the reference its parent stores: an inner index,
// kLeaf with the place of the leaf's record, or kEmptyLeaf. The reference n stays valid through
// the recursion because packing never changes nodes_.
uint32_t kdTreeTrace::PackChild(uint32_t flat)
{
    const KdFlatNode& n = nodes_[flat];
    if (n.leaf) {
        const uint32_t count = n.second - n.first;
        if (count == 0)
            return KdPackedNode::kEmptyLeaf;
        const uint32_t* references = references_.data() + n.first;
        const std::vector<uint32_t> order = SpatialOrder(store_, references, count, n.box);
        const uint32_t blocks = (count + 7) / 8;
        KdLeafInfo info{};
        info.firstBlock = uint32_t(blocks_.size());
        info.blocks = blocks;
        info.firstReference = n.first;
        info.references = count;
        info.groups = blocks > KdLeafInfo::kBlocksPerGroup ? (blocks + 7) / 8 : 0;
        // The info record goes in bytewise as if it were a box, then the group slots are reserved
        // before any block box is appended. For 13 blocks at place 0, the info is at 0, the groups
        // at 1 and 2 and the block boxes at 3 to 15.
        const uint32_t place = uint32_t(leafBoxes_.size());
        KdLeafBox record;
        std::memcpy(&record, &info, sizeof record);
        leafBoxes_.push_back(record);
        const size_t firstGroup = leafBoxes_.size();
        leafBoxes_.resize(leafBoxes_.size() + info.groups);
        for (uint32_t block = 0; block < blocks; ++block) {
            KdTriangleBlock b;
            // Clearing the whole block is what gives the unused lanes their zero normal.
            std::memset(&b, 0, sizeof b);
            const uint32_t first = block * 8;
            const uint32_t lanes = std::min<uint32_t>(8u, count - first);
            for (uint32_t lane = 0; lane < lanes; ++lane) {
                // Two lookups: the lane's position among the leaf's references, then the store
                // index found there. Both are kept in the block.
                const uint32_t position = order[first + lane];
                const uint32_t k = references[position];
                const CompactTriangle& c = compact_[k];
                b.nx[lane] = c.normal.x;
                b.ny[lane] = c.normal.y;
                b.nz[lane] = c.normal.z;
                b.bx[lane] = c.base.x;
                b.by[lane] = c.base.y;
                b.bz[lane] = c.base.z;
                b.c0[lane] = c.coefficients[0];
                b.c1[lane] = c.coefficients[1];
                b.c2[lane] = c.coefficients[2];
                b.c3[lane] = c.coefficients[3];
                // Inverts u = (k + 1) mod 3: u = 0 gives k = 2.
                b.axis[lane] = uint8_t((c.u + 2) % 3);
                b.triangle[lane] = k;
                b.order[lane] = position;
            }
            KdLeafBox h{};
            HeaderBox(store_, b.triangle, lanes, h.lo, h.hi);
            blocks_.push_back(b);
            leafBoxes_.push_back(h);
        }
        // Each group box holds its eight block boxes.
        const KdLeafBox* blockBoxes = leafBoxes_.data() + firstGroup + info.groups;
        for (uint32_t g = 0; g < info.groups; ++g) {
            KdLeafBox& box = leafBoxes_[firstGroup + g];
            for (int j = 0; j < 3; ++j) {
                box.lo[j] = INFINITY;
                box.hi[j] = -INFINITY;
            }
            bool unbounded = false;
            // The last group may be short: with 13 blocks, group 1 covers blocks 8 to 12.
            for (uint32_t i = g * 8; i < std::min(blocks, g * 8 + 8); ++i) {
                const KdLeafBox& b = blockBoxes[i];
                // A block that is never missed must make its group never missed as well. The flag
                // is applied after the loop, as a box of this kind also fails the ordering test
                // below and would otherwise be dropped from the union.
                if (std::isnan(b.lo[0]))
                    unbounded = true;
                // An inverted block box (no triangle that can hit) adds nothing.
                if (!(b.lo[0] <= b.hi[0] && b.lo[1] <= b.hi[1] && b.lo[2] <= b.hi[2]))
                    continue;
                for (int j = 0; j < 3; ++j) {
                    box.lo[j] = std::min(box.lo[j], b.lo[j]);
                    box.hi[j] = std::max(box.hi[j], b.hi[j]);
                }
            }
            if (unbounded) {
                for (int j = 0; j < 3; ++j)
                    box.lo[j] = box.hi[j] = NAN;
            }
        }
        // The place shares the word with the leaf bit, so it must stay below 2^31; place 5 becomes
        // 0x80000005.
        return KdPackedNode::kLeaf | place;
    }
    // The slot is claimed before the children are packed, which gives the pre-order layout. Later
    // writes go through the index because packing a child can grow packedNodes_.
    const uint32_t index = uint32_t(packedNodes_.size());
    packedNodes_.emplace_back();
    const uint32_t children[2] = {n.first, n.second};
    for (uint32_t i = 0; i < 2; ++i) {
        KdPackedNode& p = packedNodes_[index];
        const TBBox<float>& b = nodes_[children[i]].box;
        p.lo[4 * i] = b.min.x;
        p.lo[4 * i + 1] = b.min.y;
        p.lo[4 * i + 2] = b.min.z;
        p.hi[4 * i] = b.max.x;
        p.hi[4 * i + 1] = b.max.y;
        p.hi[4 * i + 2] = b.max.z;
    }
    packedNodes_[index].lo[3] = n.position;
    // The axis and the child references are raw bits in float slots; they must be read back with
    // Bits, never used as numbers.
    packedNodes_[index].lo[7] = KdPackedNode::FromBits(n.axis);
    for (uint32_t i = 0; i < 2; ++i) {
        const uint32_t ref = PackChild(children[i]);
        packedNodes_[index].hi[4 * i + 3] = KdPackedNode::FromBits(ref);
    }
    return index;
}

namespace {

// Bounds are inclusive, so a point on a split plane counts as inside the boxes on both sides that
// reach it. A coordinate that is not a number is never inside.
inline bool InsideBox(const TVec3f& p, const TBBox<float>& b)
{
    return p.x >= b.min.x && p.x <= b.max.x && p.y >= b.min.y && p.y <= b.max.y && p.z >= b.min.z &&
           p.z <= b.max.z;
}

} // namespace

namespace KdTraversal {

// Needs triangle, t, beta and gamma already set, with triangle not null. t is a fraction of the
// segment, not a distance.
void CompleteHit(const RayRecord& ray, HitRecord& hit)
{
    const SceneTriangle* tri = hit.triangle;
    hit.position = ray.origin + ray.segment * hit.t;
    hit.normal = tri->InterpolateNormal(hit.beta, hit.gamma);
    hit.tangent = tri->InterpolateTangent(hit.beta, hit.gamma);
    hit.binormal = tri->InterpolateBinormal(hit.beta, hit.gamma);
    hit.uv = tri->InterpolateUV(hit.beta, hit.gamma);
}

// Walks the tree depth first, near child before far child, keeping the best hit so far in hit. The
// record is overwritten even when the result is false.
bool FindNearestHitPlain(const kdTreeTrace& tree, const RayRecord& ray, HitRecord& hit, RayMailbox& mailbox)
{
    // 1 is the end of the segment: only a hit with t below 1 is reported at the end.
    hit.t = 1.0f;
    hit.triangle = nullptr;
    hit.exit = false;
    const std::vector<KdFlatNode>& nodes = tree.Nodes();
    if (nodes.empty())
        return false;
    const uint32_t* references = tree.References().data();
    const CompactTriangle* compact = tree.Compact().data();
    const TVec3f& o = ray.origin;
    const TVec3f& s = ray.segment;
    const float inv[3] = {1.0f / s.x, 1.0f / s.y, 1.0f / s.z};
    const bool neg[3] = {s.x < 0.0f, s.y < 0.0f, s.z < 0.0f};
    const bool sameSidePlain = ray.insideCount == 0;
    const uint64_t id = ray.id;
    RaySlopes slopes = ray.slopes;
    // The box test reads origin and direction through this pointer, so the local copy is tied to
    // the ray passed in, whatever its stored slopes pointed to.
    slopes.ray = &ray;

    // Empties only the stack. Entries of earlier rays stay and are told apart by their ids, which
    // avoids clearing one word per triangle for each ray.
    mailbox.Reset();
    mailbox.Push(0);
    while (!mailbox.IsEmpty()) {
        const KdFlatNode& node = nodes[size_t(mailbox.Pop())];
        if (!BoxTest(slopes, node.box))
            continue;
        if (node.leaf) {
            bool accepted = false;
            for (uint32_t r = node.first; r < node.second; ++r) {
                const uint32_t k = references[r];
                // A triangle this ray has tested in another leaf is skipped whatever the result
                // was; if it was accepted, its effect is already in hit.
                if (mailbox.Query(k, id) != 2)
                    continue;
                const bool result = SceneTriangle::IntersectNearest(compact[k], o, s, sameSidePlain, hit);
                mailbox.Store(k, id, result);
                accepted = accepted || result;
            }
            if (accepted) {
                // A triangle can reach beyond the leaf, so its hit may lie in a later leaf with
                // something nearer in front of it. In a leaf ending at x = 1, a hit at x = 1.5
                // does not stop the walk; one inside the box does, because the leaves still
                // pending lie farther along the ray.
                hit.position = o + s * hit.t;
                if (InsideBox(hit.position, node.box))
                    break;
            }
            continue;
        }
        const uint32_t a = node.axis;
        // Near and far follow from the direction's sign alone. If the origin is already past the
        // plane, the "near" child lies behind the ray and is dropped by its box test when popped.
        const uint32_t nearChild = neg[a] ? node.second : node.first;
        const uint32_t farChild = neg[a] ? node.first : node.second;
        // A ray lying in the split plane (0 x infinity) visits both sides.
        if (!((node.position - o[int(a)]) * inv[a] >= 1.0f))
            mailbox.Push(int32_t(farChild));
        // Pushed last so that it is popped first. Each inner node takes one entry off and adds at
        // most two, so the stack needs one entry more than the tree has inner levels, and that
        // must fit in kStackSize.
        mailbox.Push(int32_t(nearChild));
    }
    if (hit.t >= 1.0f || !hit.triangle)
        return false;
    CompleteHit(ray, hit);
    return true;
}

// Returns the identity of the first triangle found to hit, not necessarily the nearest, or null.
// No hit data is produced.
const SceneTriangle* FindAnyHitPlain(const kdTreeTrace& tree, const RayRecord& ray, RayMailbox& mailbox)
{
    const std::vector<KdFlatNode>& nodes = tree.Nodes();
    if (nodes.empty())
        return nullptr;
    const uint32_t* references = tree.References().data();
    const CompactTriangle* compact = tree.Compact().data();
    const TVec3f& o = ray.origin;
    const TVec3f& s = ray.segment;
    const bool neg[3] = {s.x < 0.0f, s.y < 0.0f, s.z < 0.0f};
    const uint64_t id = ray.id;
    RaySlopes slopes = ray.slopes;
    slopes.ray = &ray;

    mailbox.Reset();
    mailbox.Push(0);
    while (!mailbox.IsEmpty()) {
        const KdFlatNode& node = nodes[size_t(mailbox.Pop())];
        if (!BoxTest(slopes, node.box))
            continue;
        if (node.leaf) {
            for (uint32_t r = node.first; r < node.second; ++r) {
                const uint32_t k = references[r];
                // Only known misses are skipped; a triangle recorded as hit under this id is put
                // to IntersectAny again.
                if (mailbox.Query(k, id) == 1)
                    continue;
                if (SceneTriangle::IntersectAny(compact[k], o, s))
                    return compact[k].identity;
                mailbox.Store(k, id, false);
            }
            continue;
        }
        const uint32_t a = node.axis;
        // Both children are pushed without comparing the plane to the segment's end, so the walk
        // may enter nodes beyond it. The order affects only which hit is found first.
        mailbox.Push(int32_t(neg[a] ? node.first : node.second));
        mailbox.Push(int32_t(neg[a] ? node.second : node.first));
    }
    return nullptr;
}

bool VectorAvailable()
{
#if defined(KDCASTER_HAVE_AVX2)
    // The processor is asked once, on the first call; later calls read the stored answer.
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
#else
    return false;
#endif
}

#if !defined(KDCASTER_HAVE_AVX2)
// Without the vectorised build both names lead to the plain path.
bool FindNearestHitVector(const kdTreeTrace& tree, const RayRecord& ray, HitRecord& hit, RayMailbox& mailbox)
{
    return FindNearestHitPlain(tree, ray, hit, mailbox);
}

const SceneTriangle* FindAnyHitVector(const kdTreeTrace& tree, const RayRecord& ray, RayMailbox& mailbox)
{
    return FindAnyHitPlain(tree, ray, mailbox);
}
#endif

} // namespace KdTraversal

// The mailbox is indexed by store index without a bounds check, so it must have been made for at
// least as many triangles as the tree holds; a rebuild with more triangles needs a new one.
bool FindNearestHit(const kdTreeTrace& tree, const RayRecord& ray, HitRecord& hit, RayMailbox& mailbox)
{
    if (KdTraversal::VectorAvailable())
        return KdTraversal::FindNearestHitVector(tree, ray, hit, mailbox);
    return KdTraversal::FindNearestHitPlain(tree, ray, hit, mailbox);
}

// Shares mailbox entries with FindNearestHit, so a query needs a fresh id even for the same ray:
// misses recorded here would make a nearest search with that id skip those triangles.
const SceneTriangle* FindAnyHit(const kdTreeTrace& tree, const RayRecord& ray, RayMailbox& mailbox)
{
    if (KdTraversal::VectorAvailable())
        return KdTraversal::FindAnyHitVector(tree, ray, mailbox);
    return KdTraversal::FindAnyHitPlain(tree, ray, mailbox);
}
