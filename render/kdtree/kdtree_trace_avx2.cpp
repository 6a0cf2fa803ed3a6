// The traversal of kdtree_trace.cpp with eight-wide box and triangle tests (AVX2). Compiled for
// AVX2 alone and without contraction into fused multiply-adds: every lane computes its values
// with the very operations, in the very order, of the plain tests, so that both paths agree bit
// for bit. Only what may be done in any order is done side by side or early (the geometry of
// eight triangles, the box tests of both children of a node); what depends on order (the tie
// rules against the best hit so far, the mailbox) runs lane by lane in reference order, and the
// nodes are entered in the order of the plain traversal.
#include "kdtree_trace.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace KdTraversal {

namespace {

// The box test of one direction class C (bit 2: x, bit 1: y, bit 0: z counts as positive),
// for one box in four lanes or two boxes in the two halves of eight. Lanes 0 to 2 of a half
// stand for the pairs (x, y), (x, z) and (y, z). With L and H the box's minima and maxima,
// each pair gives two values d_i p_j - d_j p_i + c_ij whose corners the class picks (the first
// misses below 0, the second above 0), and each axis an origin test against the face the
// class picks. Every pick is fixed for the class: in-lane shuffles and blends by constants.
template <int C> struct BoxClass
{
    static constexpr bool px = (C & 4) != 0;
    static constexpr bool py = (C & 2) != 0;
    static constexpr bool pz = (C & 1) != 0;
    // The first term's corner takes the maximum on (x, y): px, (x, z): px, (y, z): py.
    static constexpr int maskB = (px ? 1 : 0) | (px ? 2 : 0) | (py ? 4 : 0);
    // The second term's corner takes the minimum on (x, y): py, (x, z): pz, (y, z): pz.
    static constexpr int maskA = (py ? 1 : 0) | (pz ? 2 : 0) | (pz ? 4 : 0);
    // The origin is held against the maximum where the direction is positive.
    static constexpr int positive = (px ? 1 : 0) | (py ? 2 : 0) | (pz ? 4 : 0);
};

// The ray's part, in both halves: (dx, dx, dy, 0), (dy, dz, dz, 0), (c_xy, c_xz, c_yz, 0) and
// the origin (ox, oy, oz, 0).
struct BoxRay
{
    __m256 di;
    __m256 dj;
    __m256 c;
    __m256 o;
};

inline BoxRay MakeBoxRay(const RayRecord& ray)
{
    const TVec3f& d = ray.direction;
    const RaySlopes& s = ray.slopes;
    const TVec3f& o = ray.origin;
    return {_mm256_setr_ps(d.x, d.x, d.y, 0.0f, d.x, d.x, d.y, 0.0f),
            _mm256_setr_ps(d.y, d.z, d.z, 0.0f, d.y, d.z, d.z, 0.0f),
            _mm256_setr_ps(s.c_xy, s.c_xz, s.c_yz, 0.0f, s.c_xy, s.c_xz, s.c_yz, 0.0f),
            _mm256_setr_ps(o.x, o.y, o.z, 0.0f, o.x, o.y, o.z, 0.0f)};
}

// Which lanes miss, for boxes given as minima L and maxima H: one box in four lanes, or two
// in the two halves of eight, with the same operations.
template <int C> inline __m128 Missing4(__m128 L, __m128 H, __m128 di, __m128 dj, __m128 c, __m128 o)
{
    using K = BoxClass<C>;
    const __m128 zero = _mm_setzero_ps();
    const __m128 lB = _mm_shuffle_ps(L, L, _MM_SHUFFLE(0, 2, 2, 1));
    const __m128 hB = _mm_shuffle_ps(H, H, _MM_SHUFFLE(0, 2, 2, 1));
    const __m128 lA = _mm_shuffle_ps(L, L, _MM_SHUFFLE(0, 1, 0, 0));
    const __m128 hA = _mm_shuffle_ps(H, H, _MM_SHUFFLE(0, 1, 0, 0));
    const __m128 B1 = _mm_blend_ps(lB, hB, K::maskB);
    const __m128 B2 = _mm_blend_ps(hB, lB, K::maskB);
    const __m128 A1 = _mm_blend_ps(hA, lA, K::maskA);
    const __m128 A2 = _mm_blend_ps(lA, hA, K::maskA);
    const __m128 e1 = _mm_add_ps(_mm_sub_ps(_mm_mul_ps(di, B1), _mm_mul_ps(dj, A1)), c);
    const __m128 e2 = _mm_add_ps(_mm_sub_ps(_mm_mul_ps(di, B2), _mm_mul_ps(dj, A2)), c);
    const __m128 F = _mm_blend_ps(L, H, K::positive);
    const __m128 away = _mm_blend_ps(_mm_cmp_ps(o, F, _CMP_LT_OQ), _mm_cmp_ps(F, o, _CMP_LT_OQ), K::positive);
    return _mm_or_ps(_mm_or_ps(_mm_cmp_ps(e1, zero, _CMP_LT_OQ), _mm_cmp_ps(e2, zero, _CMP_GT_OQ)), away);
}

template <int C> inline __m256 Missing8(__m256 L, __m256 H, __m256 di, __m256 dj, __m256 c, __m256 o)
{
    using K = BoxClass<C>;
    const __m256 zero = _mm256_setzero_ps();
    const __m256 lB = _mm256_shuffle_ps(L, L, _MM_SHUFFLE(0, 2, 2, 1));
    const __m256 hB = _mm256_shuffle_ps(H, H, _MM_SHUFFLE(0, 2, 2, 1));
    const __m256 lA = _mm256_shuffle_ps(L, L, _MM_SHUFFLE(0, 1, 0, 0));
    const __m256 hA = _mm256_shuffle_ps(H, H, _MM_SHUFFLE(0, 1, 0, 0));
    const __m256 B1 = _mm256_blend_ps(lB, hB, K::maskB | K::maskB << 4);
    const __m256 B2 = _mm256_blend_ps(hB, lB, K::maskB | K::maskB << 4);
    const __m256 A1 = _mm256_blend_ps(hA, lA, K::maskA | K::maskA << 4);
    const __m256 A2 = _mm256_blend_ps(lA, hA, K::maskA | K::maskA << 4);
    const __m256 e1 = _mm256_add_ps(_mm256_sub_ps(_mm256_mul_ps(di, B1), _mm256_mul_ps(dj, A1)), c);
    const __m256 e2 = _mm256_add_ps(_mm256_sub_ps(_mm256_mul_ps(di, B2), _mm256_mul_ps(dj, A2)), c);
    const __m256 F = _mm256_blend_ps(L, H, K::positive | K::positive << 4);
    const __m256 away = _mm256_blend_ps(_mm256_cmp_ps(o, F, _CMP_LT_OQ), _mm256_cmp_ps(F, o, _CMP_LT_OQ),
                                        K::positive | K::positive << 4);
    return _mm256_or_ps(
        _mm256_or_ps(_mm256_cmp_ps(e1, zero, _CMP_LT_OQ), _mm256_cmp_ps(e2, zero, _CMP_GT_OQ)), away);
}

// One box (minima and maxima in four floats each): whether the half-line meets it.
template <int C> inline bool BoxHit1(const BoxRay& r, __m128 L, __m128 H)
{
    const __m128 miss = Missing4<C>(L, H, _mm256_castps256_ps128(r.di), _mm256_castps256_ps128(r.dj),
                                    _mm256_castps256_ps128(r.c), _mm256_castps256_ps128(r.o));
    return (_mm_movemask_ps(miss) & 7) == 0;
}

// From the eight miss lanes of two boxes (lanes 0 to 2 and 4 to 6) to which boxes are met.
struct MetTable
{
    uint8_t met[256];
    constexpr MetTable() : met()
    {
        for (int m = 0; m < 256; ++m)
            met[m] = uint8_t(((m & 0x07) ? 0 : 1) | ((m & 0x70) ? 0 : 2));
    }
};
constexpr MetTable kMet;

// The two child boxes of a packed node: bit i set when the half-line meets child i's box.
template <int C> inline int BoxHit2(const BoxRay& r, const KdPackedNode& node)
{
    const __m256 miss = Missing8<C>(_mm256_load_ps(node.lo), _mm256_load_ps(node.hi), r.di, r.dj, r.c, r.o);
    return kMet.met[_mm256_movemask_ps(miss)];
}

// Whether p lies in the box of minima lo and maxima hi (faces included).
inline bool InsideBox(const TVec3f& p, const float* lo, const float* hi)
{
    return p.x >= lo[0] && p.x <= hi[0] && p.y >= lo[1] && p.y <= hi[1] && p.z >= lo[2] && p.z <= hi[2];
}

// What the triangle tests need of the ray, made when the first leaf is reached: the values
// broadcast to eight lanes, and m, a rounding bound of the ray's origin by which block boxes
// are widened.
struct LaneRay
{
    __m256 ox, oy, oz;
    __m256 sx, sy, sz;
    __m128 widen;
};

inline void MakeLaneRay(const RayRecord& ray, LaneRay& r)
{
    const TVec3f& o = ray.origin;
    const TVec3f& s = ray.segment;
    r.ox = _mm256_set1_ps(o.x);
    r.oy = _mm256_set1_ps(o.y);
    r.oz = _mm256_set1_ps(o.z);
    r.sx = _mm256_set1_ps(s.x);
    r.sy = _mm256_set1_ps(s.y);
    r.sz = _mm256_set1_ps(s.z);
    r.widen = _mm_set1_ps(kBlockMargin * std::max({std::fabs(o.x), std::fabs(o.y), std::fabs(o.z)}));
}

// A leaf box widened for the ray's own rounding.
template <int C> inline bool LeafBoxHit(const BoxRay& boxRay, const LaneRay& r, const KdLeafBox& b)
{
    return BoxHit1<C>(boxRay, _mm_sub_ps(_mm_load_ps(b.lo), r.widen), _mm_add_ps(_mm_load_ps(b.hi), r.widen));
}

// Bit i set for each of boxes[0 .. count) the ray meets, two boxes to a test.
template <int C>
inline uint64_t BoxesHit(const BoxRay& box, const LaneRay& r, const KdLeafBox* boxes, uint32_t count)
{
    const __m256 widen = _mm256_set_m128(r.widen, r.widen);
    uint64_t mask = 0;
    uint32_t i = 0;
    for (; i + 1 < count; i += 2) {
        const __m256 L = _mm256_sub_ps(_mm256_loadu2_m128(boxes[i + 1].lo, boxes[i].lo), widen);
        const __m256 H = _mm256_add_ps(_mm256_loadu2_m128(boxes[i + 1].hi, boxes[i].hi), widen);
        const int m = _mm256_movemask_ps(Missing8<C>(L, H, box.di, box.dj, box.c, box.o));
        mask |= uint64_t(kMet.met[m]) << i;
    }
    if (i < count)
        mask |= uint64_t(LeafBoxHit<C>(box, r, boxes[i]) ? 1 : 0) << i;
    return mask;
}

inline int LaneMask(uint32_t remaining)
{
    return remaining >= 8 ? 0xff : int((1u << remaining) - 1u);
}

// The plane and barycentric part shared by both tests, as SceneTriangle computes it: d, the
// numerator, t, and the coordinates beta and gamma of the point at t.
struct BlockGeometry
{
    __m256 d;
    __m256 num;
    __m256 t;
    __m256 beta;
    __m256 gamma;
    __m256 outside; // beta or gamma out of the triangle
};

inline BlockGeometry Geometry(const LaneRay& r, const KdTriangleBlock& b)
{
    const __m256 nx = _mm256_load_ps(b.nx);
    const __m256 ny = _mm256_load_ps(b.ny);
    const __m256 nz = _mm256_load_ps(b.nz);
    const __m256 bx = _mm256_load_ps(b.bx);
    const __m256 by = _mm256_load_ps(b.by);
    const __m256 bz = _mm256_load_ps(b.bz);
    BlockGeometry g;
    g.d = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(nx, r.sx), _mm256_mul_ps(ny, r.sy)),
                        _mm256_mul_ps(nz, r.sz));
    const __m256 ex = _mm256_sub_ps(bx, r.ox);
    const __m256 ey = _mm256_sub_ps(by, r.oy);
    const __m256 ez = _mm256_sub_ps(bz, r.oz);
    g.num = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(nx, ex), _mm256_mul_ps(ny, ey)), _mm256_mul_ps(nz, ez));
    g.t = _mm256_div_ps(g.num, g.d);
    // The point at t on every axis, less the base; then each lane picks its u and v axes.
    const __m256 qx = _mm256_sub_ps(_mm256_add_ps(r.ox, _mm256_mul_ps(g.t, r.sx)), bx);
    const __m256 qy = _mm256_sub_ps(_mm256_add_ps(r.oy, _mm256_mul_ps(g.t, r.sy)), by);
    const __m256 qz = _mm256_sub_ps(_mm256_add_ps(r.oz, _mm256_mul_ps(g.t, r.sz)), bz);
    uint64_t axes;
    std::memcpy(&axes, b.axis, sizeof axes);
    const __m256i k = _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(int64_t(axes)));
    const __m256 k0 = _mm256_castsi256_ps(_mm256_cmpeq_epi32(k, _mm256_setzero_si256()));
    const __m256 k1 = _mm256_castsi256_ps(_mm256_cmpeq_epi32(k, _mm256_set1_epi32(1)));
    // k = 0: u = y, v = z; k = 1: u = z, v = x; k = 2: u = x, v = y.
    const __m256 du = _mm256_blendv_ps(_mm256_blendv_ps(qx, qz, k1), qy, k0);
    const __m256 dv = _mm256_blendv_ps(_mm256_blendv_ps(qy, qx, k1), qz, k0);
    g.beta = _mm256_sub_ps(_mm256_mul_ps(dv, _mm256_load_ps(b.c0)), _mm256_mul_ps(du, _mm256_load_ps(b.c1)));
    g.gamma = _mm256_sub_ps(_mm256_mul_ps(du, _mm256_load_ps(b.c3)), _mm256_mul_ps(dv, _mm256_load_ps(b.c2)));
    const __m256 zero = _mm256_setzero_ps();
    const __m256 one = _mm256_set1_ps(1.0f);
    g.outside = _mm256_or_ps(
        _mm256_or_ps(_mm256_cmp_ps(g.beta, zero, _CMP_LT_OQ), _mm256_cmp_ps(g.beta, one, _CMP_GT_OQ)),
        _mm256_or_ps(_mm256_cmp_ps(g.gamma, zero, _CMP_LT_OQ),
                     _mm256_cmp_ps(_mm256_add_ps(g.beta, g.gamma), one, _CMP_GT_OQ)));
    return g;
}

// What one search carries through the leaves it enters.
struct LeafSearch
{
    // The lanes are left unset until a leaf needs them (setting them costs more than most rays
    // spend in the tree).
    LeafSearch(const RayRecord& r, const kdTreeTrace& tree, const BoxRay& box, RayMailbox& mailbox)
        : tree(&tree), ray(&r), blocks(tree.Blocks().data()), leafBoxes(tree.LeafBoxes().data()),
          boxRay(&box), lanesReady(false), tag(RayMailbox::Tag(r.id)), entries(mailbox.Entries())
    {
    }

    const kdTreeTrace* tree;
    const RayRecord* ray;
    const KdTriangleBlock* blocks;
    const KdLeafBox* leafBoxes;
    const BoxRay* boxRay;
    LaneRay lanes;
    bool lanesReady;
    uint64_t tag;
    uint64_t* entries;

    const LaneRay& Lanes()
    {
        if (!lanesReady) {
            MakeLaneRay(*ray, lanes);
            lanesReady = true;
        }
        return lanes;
    }
};

// One leaf's record and boxes.
struct Leaf
{
    KdLeafInfo info;
    const KdLeafBox* groups;
    const KdLeafBox* boxes;
    const KdTriangleBlock* blocks;

    Leaf(const LeafSearch& s, uint32_t place)
    {
        std::memcpy(&info, s.leafBoxes + place, sizeof info);
        groups = s.leafBoxes + place + 1;
        boxes = groups + info.groups;
        blocks = s.blocks + info.firstBlock;
    }

    uint32_t Lanes(uint32_t block) const { return std::min<uint32_t>(8u, info.references - 8 * block); }
};

// Which of the blocks first .. first + 63 of a leaf the ray may hit (bit i for block
// first + i), through the group boxes when the leaf has them.
template <int C>
inline uint64_t OpenBlocks(const LeafSearch& s, const LaneRay& r, const Leaf& leaf, uint32_t first)
{
    const uint32_t count = std::min<uint32_t>(64u, leaf.info.blocks - first);
    uint64_t open = 0;
    if (leaf.info.groups == 0) {
        open = BoxesHit<C>(*s.boxRay, r, leaf.boxes + first, count);
    } else {
        const uint32_t firstGroup = first / 8;
        const uint32_t groups = (count + 7) / 8;
        for (uint64_t g = BoxesHit<C>(*s.boxRay, r, leaf.groups + firstGroup, groups); g; g &= g - 1) {
            const uint32_t group = uint32_t(__builtin_ctzll(g));
            const uint32_t from = group * 8;
            const uint32_t n = std::min<uint32_t>(8u, count - from);
            open |= BoxesHit<C>(*s.boxRay, r, leaf.boxes + first + from, n) << from;
        }
    }
    // The bodies of the open blocks after the first are asked for now, so that their misses
    // overlap (the first is read at once anyway).
    for (uint64_t o = open & (open - 1); o; o &= o - 1) {
        const char* body = reinterpret_cast<const char*>(leaf.blocks + first + unsigned(__builtin_ctzll(o)));
        for (size_t line = 0; line < sizeof(KdTriangleBlock); line += 64)
            _mm_prefetch(body + line, _MM_HINT_T0);
    }
    return open;
}

// A lane that may beat the best hit, kept until the leaf's candidates are judged in reference
// order.
struct Candidate
{
    uint32_t order;
    uint32_t triangle;
    float t;
    float beta;
    float gamma;
    bool front;
};

constexpr int kCandidates = 48;

// One leaf of the nearest-hit search; true when a test of this leaf was accepted. The best
// triangle is kept as its store index (best); the caller looks its record up once at the end.
//
// The blocks are tested in their packed order, which is not the leaf's reference order; what
// depends on order is done afterwards: the lanes that may beat the best so far (the
// candidates) are judged against it in reference order, and only then noted in the mailbox. A
// leaf with more candidates than fit is searched again by the plain loop, in reference order,
// over every triangle not yet noted (all notes so far are misses it would make as well).
template <int C>
bool NearestInLeaf(LeafSearch& s, uint32_t place, bool sameSidePlain, HitRecord& hit, uint32_t& best)
{
    const Leaf leaf(s, place);
    const LaneRay& r = s.Lanes();
    const uint64_t tag = s.tag;
    uint64_t* entries = s.entries;
    const __m256 zero = _mm256_setzero_ps();
    // Nothing is accepted while the leaf is gathered, so the best t stays as it is.
    const __m256 bestT = _mm256_set1_ps(hit.t);
    Candidate candidates[kCandidates];
    int count = 0;
    bool overflow = false;
    for (uint32_t first = 0; first < leaf.info.blocks; first += 64) {
        for (uint64_t open = OpenBlocks<C>(s, r, leaf, first); open; open &= open - 1) {
            const uint32_t block = first + unsigned(__builtin_ctzll(open));
            const KdTriangleBlock& b = leaf.blocks[block];
            const uint32_t lanes = leaf.Lanes(block);
            // The mailbox is read once the geometry is known; ask for its entries now.
            for (uint32_t lane = 0; lane < lanes; ++lane)
                _mm_prefetch(reinterpret_cast<const char*>(entries + b.triangle[lane]), _MM_HINT_T0);
            const BlockGeometry g = Geometry(r, b);
            // d = 0 and t < 0 never hit; nor does a t that even a front face's 0.00001 of grace
            // cannot bring back to the best so far (the best only comes closer).
            const __m256 planeOk =
                _mm256_and_ps(_mm256_cmp_ps(g.d, zero, _CMP_NEQ_UQ), _mm256_cmp_ps(g.t, zero, _CMP_NLT_UQ));
            const __m256 beyond =
                _mm256_cmp_ps(_mm256_sub_ps(g.t, _mm256_set1_ps(0.00001f)), bestT, _CMP_GT_OQ);
            const int maybe = _mm256_movemask_ps(_mm256_andnot_ps(_mm256_or_ps(g.outside, beyond), planeOk)) &
                              LaneMask(lanes);
            alignas(32) float t[8];
            alignas(32) float beta[8];
            alignas(32) float gamma[8];
            int front = 0;
            if (maybe) {
                _mm256_store_ps(t, g.t);
                _mm256_store_ps(beta, g.beta);
                _mm256_store_ps(gamma, g.gamma);
                front = _mm256_movemask_ps(_mm256_cmp_ps(g.d, zero, _CMP_LT_OQ));
            }
            for (uint32_t lane = 0; lane < lanes; ++lane) {
                const uint32_t k = b.triangle[lane];
                uint64_t& entry = entries[k];
                if ((entry | 1u) == (tag | 1u))
                    continue; // tested with this ray already
                if (!((maybe >> lane) & 1)) {
                    entry = tag;
                    continue;
                }
                if (count == kCandidates) {
                    overflow = true;
                    continue;
                }
                candidates[count++] = {b.order[lane], k,           t[lane],
                                       beta[lane],    gamma[lane], ((front >> lane) & 1) != 0};
            }
        }
    }
    bool accepted = false;
    if (overflow) {
        const uint32_t* references = s.tree->References().data() + leaf.info.firstReference;
        const CompactTriangle* compact = s.tree->Compact().data();
        for (uint32_t i = 0; i < leaf.info.references; ++i) {
            const uint32_t k = references[i];
            uint64_t& entry = entries[k];
            if ((entry | 1u) == (tag | 1u))
                continue;
            const bool result = SceneTriangle::IntersectNearest(compact[k], s.ray->origin, s.ray->segment,
                                                                sameSidePlain, hit);
            entry = tag | (result ? 1u : 0u);
            if (result) {
                best = k;
                accepted = true;
            }
        }
        return accepted;
    }
    // Reference order.
    for (int i = 1; i < count; ++i) {
        const Candidate c = candidates[i];
        int j = i - 1;
        for (; j >= 0 && candidates[j].order > c.order; --j)
            candidates[j + 1] = candidates[j];
        candidates[j + 1] = c;
    }
    for (int i = 0; i < count; ++i) {
        const Candidate& c = candidates[i];
        uint64_t result = 0;
        if (SceneTriangleBeatsBest(c.t, c.front, sameSidePlain, hit)) {
            hit.t = c.t;
            hit.beta = c.beta;
            hit.gamma = c.gamma;
            hit.exit = !c.front;
            best = c.triangle;
            result = 1;
            accepted = true;
        }
        entries[c.triangle] = tag | result;
    }
    return accepted;
}

// One leaf of the any-hit search: the blocking triangle's store index, or ~0. The plain loop
// returns the first blocker in reference order; the blocks come in their packed order, so the
// whole leaf is looked at and the blocker of least reference position is returned.
template <int C> uint32_t AnyInLeaf(LeafSearch& s, uint32_t place)
{
    const Leaf leaf(s, place);
    const LaneRay& r = s.Lanes();
    const uint64_t tag = s.tag;
    uint64_t* entries = s.entries;
    const __m256 zero = _mm256_setzero_ps();
    uint32_t firstOrder = ~0u;
    uint32_t blocker = ~0u;
    for (uint32_t first = 0; first < leaf.info.blocks; first += 64) {
        for (uint64_t open = OpenBlocks<C>(s, r, leaf, first); open; open &= open - 1) {
            const uint32_t block = first + unsigned(__builtin_ctzll(open));
            const KdTriangleBlock& b = leaf.blocks[block];
            const uint32_t lanes = leaf.Lanes(block);
            const BlockGeometry g = Geometry(r, b);
            // One-sided and strictly inside the segment: d < 0, not (n >= 0), not (d >= n).
            const __m256 facing = _mm256_and_ps(_mm256_cmp_ps(g.d, zero, _CMP_LT_OQ),
                                                _mm256_and_ps(_mm256_cmp_ps(g.num, zero, _CMP_NGE_UQ),
                                                              _mm256_cmp_ps(g.d, g.num, _CMP_NGE_UQ)));
            const int hits = _mm256_movemask_ps(_mm256_andnot_ps(g.outside, facing)) & LaneMask(lanes);
            for (uint32_t lane = 0; lane < lanes; ++lane) {
                const uint32_t k = b.triangle[lane];
                if ((hits >> lane) & 1) {
                    // A triangle known as a miss for this id is passed over, as the plain loop
                    // does.
                    if (entries[k] != tag && b.order[lane] < firstOrder) {
                        firstOrder = b.order[lane];
                        blocker = k;
                    }
                } else {
                    // Tested and missed; one known as a hit (from an earlier ray with this id)
                    // is tested again and missed.
                    entries[k] = tag;
                }
            }
        }
    }
    return blocker;
}

inline bool IsLeaf(uint32_t ref)
{
    return (ref & KdPackedNode::kLeaf) != 0;
}

// Asks for what entering a child will read first: its node, or its leaf's record (an empty
// leaf's reference points nowhere useful; a prefetch cannot fault).
inline void PrefetchChild(const KdPackedNode* nodes, const KdLeafBox* leafBoxes, uint32_t ref)
{
    const char* p = IsLeaf(ref) ? reinterpret_cast<const char*>(leafBoxes + (ref & ~KdPackedNode::kLeaf))
                                : reinterpret_cast<const char*>(nodes + ref);
    _mm_prefetch(p, _MM_HINT_T0);
}

// The stack holds child slots: (inner node << 1) | which child, over an end marker.
constexpr uint32_t kEndSlot = 0xffffffffu;

inline uint32_t Slot(uint32_t node, uint32_t child)
{
    return node << 1 | child;
}

// One inner node whose box the ray meets. Both children's boxes are tested here, in place of
// when each child is entered (the test has no side effects), so that a child the ray misses
// is neither pushed nor fetched. The far child is pushed when it is to be visited later
// (pushFar), the near child entered at once; without it the next slot is popped. Branch-free:
// the slot is written either way and the top moves by the condition.
inline uint32_t NextSlot(uint32_t index, uint32_t nearSide, int met, bool farWanted, uint32_t* stack,
                         int& top)
{
    const uint32_t farSide = 1 - nearSide;
    const int pushFar = ((met >> farSide) & 1) & int(farWanted);
    stack[top + 1] = Slot(index, farSide);
    top += pushFar;
    const bool nearHit = (met >> nearSide) & 1;
    const uint32_t popped = stack[top];
    top -= nearHit ? 0 : 1;
    return nearHit ? Slot(index, nearSide) : popped;
}

template <int C>
bool NearestHit(const kdTreeTrace& tree, const RayRecord& ray, HitRecord& hit, RayMailbox& mailbox)
{
    hit.t = 1.0f;
    hit.triangle = nullptr;
    hit.exit = false;
    const uint32_t root = tree.PackedRoot();
    const BoxRay boxRay = MakeBoxRay(ray);
    const float* rootBox = tree.PackedRootBox();
    if (root == KdPackedNode::kEmptyLeaf ||
        !BoxHit1<C>(boxRay, _mm_load_ps(rootBox), _mm_load_ps(rootBox + 4)))
        return false;
    const KdPackedNode* nodes = tree.PackedNodes().data();
    LeafSearch search(ray, tree, boxRay, mailbox);
    const bool sameSidePlain = ray.insideCount == 0;
    uint32_t best = ~0u;
    const TVec3f& o = ray.origin;
    const TVec3f& s = ray.segment;
    alignas(16) float inv[4];
    _mm_store_ps(inv, _mm_div_ps(_mm_set1_ps(1.0f), _mm_setr_ps(s.x, s.y, s.z, 1.0f)));
    const uint32_t neg[3] = {s.x < 0.0f, s.y < 0.0f, s.z < 0.0f};
    const float origin[3] = {o.x, o.y, o.z};

    // A leaf entered with its box: stop when the best hit lies inside it.
    auto leaf = [&](uint32_t ref, const float* lo, const float* hi) {
        if (!NearestInLeaf<C>(search, ref & ~KdPackedNode::kLeaf, sameSidePlain, hit, best))
            return false;
        hit.position = o + s * hit.t;
        return InsideBox(hit.position, lo, hi);
    };

    mailbox.Reset();
    if (IsLeaf(root)) {
        leaf(root, rootBox, rootBox + 4);
    } else {
        uint32_t* stack = reinterpret_cast<uint32_t*>(mailbox.Stack());
        stack[0] = kEndSlot;
        int top = 0;
        uint32_t index = root;
        for (;;) {
            const KdPackedNode& node = nodes[index];
            const uint32_t axis = node.Axis();
            const uint32_t nearSide = neg[axis];
            const uint32_t nearRef = node.Child(nearSide);
            // The far child is asked for before its box is known (the near one is usually next
            // to its parent).
            PrefetchChild(nodes, search.leafBoxes, node.Child(1 - nearSide));
            const int met = BoxHit2<C>(boxRay, node);
            // The far side only when the split plane is crossed before the segment ends (or
            // behind the origin); a ray lying in the plane (0 x infinity) visits both sides.
            const bool farWanted = !((node.Split() - origin[axis]) * inv[axis] >= 1.0f);
            uint32_t slot = NextSlot(index, nearSide, met, farWanted, stack, top);
            // Enter the slot's child; leaves are searched at once, then the next slot is popped.
            uint32_t ref = (met >> nearSide) & 1 ? nearRef : ~0u;
            for (;;) {
                if (ref == ~0u) {
                    if (slot == kEndSlot)
                        goto done;
                    ref = nodes[slot >> 1].Child(slot & 1);
                }
                if (!IsLeaf(ref)) {
                    index = ref;
                    break;
                }
                const KdPackedNode& parent = nodes[slot >> 1];
                const uint32_t side = slot & 1;
                if (ref != KdPackedNode::kEmptyLeaf && leaf(ref, parent.lo + 4 * side, parent.hi + 4 * side))
                    goto done;
                slot = stack[top--];
                ref = ~0u;
            }
        }
    }
done:
    if (best == ~0u || hit.t >= 1.0f)
        return false;
    hit.triangle = &tree.GetTriangleStore().Triangle(best);
    CompleteHit(ray, hit);
    return true;
}

template <int C>
const SceneTriangle* AnyHit(const kdTreeTrace& tree, const RayRecord& ray, RayMailbox& mailbox)
{
    const uint32_t root = tree.PackedRoot();
    const BoxRay boxRay = MakeBoxRay(ray);
    const float* rootBox = tree.PackedRootBox();
    if (root == KdPackedNode::kEmptyLeaf ||
        !BoxHit1<C>(boxRay, _mm_load_ps(rootBox), _mm_load_ps(rootBox + 4)))
        return nullptr;
    const KdPackedNode* nodes = tree.PackedNodes().data();
    LeafSearch search(ray, tree, boxRay, mailbox);
    const TVec3f& s = ray.segment;
    const uint32_t neg[3] = {s.x < 0.0f, s.y < 0.0f, s.z < 0.0f};
    const TriangleStore& store = tree.GetTriangleStore();

    mailbox.Reset();
    if (IsLeaf(root)) {
        const uint32_t k = AnyInLeaf<C>(search, root & ~KdPackedNode::kLeaf);
        return k == ~0u ? nullptr : &store.Triangle(k);
    }
    uint32_t* stack = reinterpret_cast<uint32_t*>(mailbox.Stack());
    stack[0] = kEndSlot;
    int top = 0;
    uint32_t index = root;
    for (;;) {
        // Far side then near side, both always; the near side is entered first.
        const KdPackedNode& node = nodes[index];
        const uint32_t nearSide = neg[node.Axis()];
        const uint32_t nearRef = node.Child(nearSide);
        PrefetchChild(nodes, search.leafBoxes, node.Child(1 - nearSide));
        const int met = BoxHit2<C>(boxRay, node);
        uint32_t slot = NextSlot(index, nearSide, met, true, stack, top);
        uint32_t ref = (met >> nearSide) & 1 ? nearRef : ~0u;
        for (;;) {
            if (ref == ~0u) {
                if (slot == kEndSlot)
                    return nullptr;
                ref = nodes[slot >> 1].Child(slot & 1);
            }
            if (!IsLeaf(ref)) {
                index = ref;
                break;
            }
            if (ref != KdPackedNode::kEmptyLeaf) {
                const uint32_t k = AnyInLeaf<C>(search, ref & ~KdPackedNode::kLeaf);
                if (k != ~0u)
                    return &store.Triangle(k);
            }
            slot = stack[top--];
            ref = ~0u;
        }
    }
}

} // namespace

// The box test is fixed per direction class, so each class has its own traversal.
bool FindNearestHitVector(const kdTreeTrace& tree, const RayRecord& ray, HitRecord& hit, RayMailbox& mailbox)
{
    switch (ray.slopes.cls & 7) {
    case 0:
        return NearestHit<0>(tree, ray, hit, mailbox);
    case 1:
        return NearestHit<1>(tree, ray, hit, mailbox);
    case 2:
        return NearestHit<2>(tree, ray, hit, mailbox);
    case 3:
        return NearestHit<3>(tree, ray, hit, mailbox);
    case 4:
        return NearestHit<4>(tree, ray, hit, mailbox);
    case 5:
        return NearestHit<5>(tree, ray, hit, mailbox);
    case 6:
        return NearestHit<6>(tree, ray, hit, mailbox);
    default:
        return NearestHit<7>(tree, ray, hit, mailbox);
    }
}

const SceneTriangle* FindAnyHitVector(const kdTreeTrace& tree, const RayRecord& ray, RayMailbox& mailbox)
{
    switch (ray.slopes.cls & 7) {
    case 0:
        return AnyHit<0>(tree, ray, mailbox);
    case 1:
        return AnyHit<1>(tree, ray, mailbox);
    case 2:
        return AnyHit<2>(tree, ray, mailbox);
    case 3:
        return AnyHit<3>(tree, ray, mailbox);
    case 4:
        return AnyHit<4>(tree, ray, mailbox);
    case 5:
        return AnyHit<5>(tree, ray, mailbox);
    case 6:
        return AnyHit<6>(tree, ray, mailbox);
    default:
        return AnyHit<7>(tree, ray, mailbox);
    }
}

} // namespace KdTraversal
