/*
 * Builds a kd-tree over the scene's triangles from the root down, weighing each split by child box
 * area times triangle count. For a node, every axis offers candidate planes, a sweep prices them,
 * and the cheapest plane is used only if it beats leaving the node whole. The chosen plane is then
 * classified again, this time keeping the triangle lists, and the children are split in turn.
 * Pricing and classification share the same clipping and placement helpers, so a change to one of
 * those rules must reach both. Big nodes use extra threads, which read the shared store and write
 * only to their own slots or subtrees.
 */
#include "kdtree_build.h"

#include "kdtree_trace.h"
#include "triangle_store.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <thread>

namespace KdBuild {

namespace {
// Nodes this large build their two subtrees on two threads.
constexpr size_t kParallelTriangles = 20000;
} // namespace

// Half the surface area. The factor of two is left out because areas are used only as ratios to
// each other. An invalid box counts as 0, so a side without content adds nothing to a cost.
float Area(const TBBox<float>& box)
{
    if (!box.IsValid())
        return 0.0f;
    const TVec3<float> d = box.max - box.min;
    return d.x * d.y + d.x * d.z + d.y * d.z;
}

float Volume(const TBBox<float>& box)
{
    if (!box.IsValid())
        return 0.0f;
    const TVec3<float> d = box.max - box.min;
    return d.x * d.y * d.z;
}

int MaxDepth(size_t triangles)
{
    if (triangles == 0)
        return 0;
    // Natural logarithm plus two, rounded down: 1000 triangles give int(6.9 + 2) = 8 levels and a
    // single triangle gives 2.
    return int(std::log(double(triangles)) + 2.0);
}

std::vector<float> Candidates(const TBBox<float>& box, int axis, size_t count, const TriangleStore& store)
{
    std::vector<float> result;
    const float lo = box.min[axis];
    const float hi = box.max[axis];
    // Written as a negated comparison so that a NaN extent is turned away as well.
    if (!(hi - lo >= kMinimumExtent))
        return result;
    const std::vector<float>& planes = store.Planes(axis);
    // The store's planes must be sorted for these searches. Planes equal to lo or hi are left out,
    // because a split there would give one child no thickness.
    auto first = std::upper_bound(planes.begin(), planes.end(), lo);
    auto last = std::lower_bound(first, planes.end(), hi);
    result.assign(first, last);
    if (result.size() >= 2)
        return result;
    // With fewer than two planes inside the box, evenly spaced ones are added after the one that
    // may already be there. Outside fast mode 1000 triangles give k = 7 and 8 bins, so 7 planes;
    // the bins stay between 4 and 33.
    int bins = kFastBins;
    if (!store.Fast()) {
        const int k = int(std::log(double(count)) + 0.5);
        bins = k < 4 ? 4 : (k < 32 ? k + 1 : 33);
    }
    for (int i = 1; i < bins; ++i)
        result.push_back(lo + (float(i) / float(bins)) * (hi - lo));
    return result;
}

// Cuts the triangle against the six faces of the region in turn, feeding each result into the next
// cut, and returns the number of points written, or 0 when nothing is left.
int ClipTriangle(const TVec3<float> corners[3], const TBBox<float>& region, TVec3<float> out[6])
{
    TVec3<float> bufferA[16];
    TVec3<float> bufferB[16];
    TVec3<float>* poly = bufferA;
    TVec3<float>* next = bufferB;
    int n = 3;
    poly[0] = corners[0];
    poly[1] = corners[1];
    poly[2] = corners[2];
    float f[16];
    for (int h = 0; h < 6; ++h) {
        const int a = h / 2;
        const bool lower = (h % 2) == 0;
        const float bound = lower ? region.min[a] : region.max[a];
        int inside = 0;
        for (int i = 0; i < n; ++i) {
            // Signed distance to the face, zero or positive inside, so points exactly on a face
            // are kept.
            f[i] = lower ? poly[i][a] - bound : bound - poly[i][a];
            inside += f[i] >= 0.0f ? 1 : 0;
        }
        if (inside == 0)
            return 0;
        int m = 0;
        if (inside == n) {
            // Nothing is cut: the walk below would output the polygon turned by one vertex.
            next[m++] = poly[n - 1];
            for (int i = 0; i + 1 < n; ++i)
                next[m++] = poly[i];
        } else {
            TVec3<float> prev = poly[n - 1];
            float fprev = f[n - 1];
            for (int i = 0; i < n && m < 15; ++i) {
                const TVec3<float> cur = poly[i];
                const float fcur = f[i];
                // The two signs differ wherever a crossing is computed, so the divisor is never
                // zero. Distances 2 and -1 put the new point 2/3 of the way from prev to cur. A
                // corner lying on the face before an outside one is written twice, which does not
                // alter the bounds.
                if (fprev >= 0.0f) {
                    next[m++] = prev;
                    if (fcur < 0.0f)
                        next[m++] = prev + ((cur - prev) * fprev) / (fprev - fcur);
                } else if (fcur >= 0.0f) {
                    next[m++] = prev + ((cur - prev) * fprev) / (fprev - fcur);
                }
                prev = cur;
                fprev = fcur;
            }
        }
        // A triangle that only touches the face with one corner still gets here with three points,
        // all at that corner, and is kept.
        if (m < 3)
            return 0;
        std::swap(poly, next);
        n = m;
    }
    const int kept = std::min(n, 6);
    for (int i = 0; i < kept; ++i)
        out[i] = poly[i];
    return kept;
}

namespace {

bool OnPlane(const TVec3<float>* poly, int n, int axis, float position)
{
    // An empty polygon is not on the plane; the caller has to tell "clipped away" from "flat
    // against the plane".
    if (n == 0)
        return false;
    for (int i = 0; i < n; ++i) {
        if (poly[i][axis] != position)
            return false;
    }
    return true;
}

void GrowBy(TBBox<float>& box, const TVec3<float>* poly, int n)
{
    for (int i = 0; i < n; ++i)
        box.Grow(poly[i]);
}

// Shrinks a split box to its content, snapping faces that come within 0.02 back onto it.
TBBox<float> Shrink(const TBBox<float>& box, const TBBox<float>& content)
{
    TBBox<float> result;
    for (int j = 0; j < 3; ++j) {
        float lo = content.min[j];
        const float dlo = content.min[j] - box.min[j];
        // With the box starting at 0, content from 0.01 keeps the face at 0, content from 0.5
        // moves it to 0.5, and content from -1 stays at 0 because the result never leaves the box.
        if (dlo > 0.0f && dlo <= kSnapDistance)
            lo = box.min[j];
        result.min[j] = std::max(box.min[j], lo);
        float hi = content.max[j];
        const float dhi = box.max[j] - content.max[j];
        if (dhi > 0.0f && dhi <= kSnapDistance)
            hi = box.max[j];
        result.max[j] = std::min(box.max[j], hi);
    }
    return result;
}

// Where a triangle that touches the plane goes (step 4.3 of the classification).
enum Side
{
    SIDE_NONE = 0,
    SIDE_LEFT = 1,
    SIDE_RIGHT = 2,
    SIDE_BOTH = 3,
    SIDE_IN_PLANE = 4
};

// Clips the triangle to both halves and grows TL and TR by the clipped parts alone, which keeps
// the child boxes tight. In-plane triangles leave both boxes untouched, since Finish has yet to
// choose their side.
int ClassifyStraddler(const SceneTriangle& tri, int axis, float position, const TBBox<float>& L,
                      const TBBox<float>& R, TBBox<float>& TL, TBBox<float>& TR)
{
    const TVec3<float> corners[3] = {tri.Corner(0), tri.Corner(1), tri.Corner(2)};
    TVec3<float> PL[6];
    TVec3<float> PR[6];
    const int nl = ClipTriangle(corners, L, PL);
    const int nr = ClipTriangle(corners, R, PR);
    const bool plOn = OnPlane(PL, nl, axis, position);
    const bool prOn = OnPlane(PR, nr, axis, position);
    if (plOn && prOn)
        return SIDE_IN_PLANE;
    // The left part is only a contact with the plane. For a plane at 5, a triangle spanning 5 to 8
    // goes right alone instead of being listed twice.
    if (plOn) {
        if (nr > 0) {
            GrowBy(TR, PR, nr);
            return SIDE_RIGHT;
        }
        GrowBy(TL, PL, nl);
        return SIDE_LEFT;
    }
    int side = SIDE_NONE;
    if (nl > 0) {
        GrowBy(TL, PL, nl);
        side |= SIDE_LEFT;
    }
    // The mirrored case: a triangle spanning 3 to 5 has its right part flat on the plane and stays
    // left only. If both clips come back empty the result is SIDE_NONE and neither child receives
    // the triangle.
    if (nr > 0 && (!prOn || nl == 0)) {
        GrowBy(TR, PR, nr);
        side |= SIDE_RIGHT;
    }
    return side;
}

void SplitBoxes(const TBBox<float>& box, int axis, float position, TBBox<float>& L, TBBox<float>& R)
{
    L = box;
    R = box;
    // Clamping the plane into the box keeps either half from being turned inside out.
    const float s = std::min(std::max(position, box.min[axis]), box.max[axis]);
    L.max[axis] = s;
    R.min[axis] = s;
}

// Steps 5 and 6, and the cost: in-plane triangles to the cheaper side, then the shrink.
template <typename ToLeft, typename ToRight>
void Finish(const KdNode& node, const TriangleStore& store, const std::vector<uint64_t>& inPlane,
            const TBBox<float>& L, const TBBox<float>& R, size_t& nL, size_t& nR, TBBox<float>& TL,
            TBBox<float>& TR, ToLeft&& toLeft, ToRight&& toRight, Classification& out)
{
    const float A = Area(node.box);
    const float aL = Area(L);
    const float aR = Area(R);
    // toLeft and toRight must raise the same nL and nR that were passed in, because each placement
    // is priced with the counts left by the one before.
    for (const uint64_t id : inPlane) {
        // With aL = 2, aR = 6, A = 7, nL = 3 and nR = 4, left costs 32 / 7 and right 36 / 7, so
        // the triangle goes left. Equal costs go left as well.
        const float costLeft = (float(nL + 1) * aL + float(nR) * aR) / A;
        const float costRight = (float(nL) * aL + float(nR + 1) * aR) / A;
        const TBBox<float>& b = store.Triangle(size_t(id)).box;
        if (costRight >= costLeft) {
            toLeft(id);
            TL.Grow(b);
        } else {
            toRight(id);
            TR.Grow(b);
        }
    }
    out.leftCount = nL;
    out.rightCount = nR;
    // Whole triangle boxes may reach past the node or the plane; Shrink trims them before the
    // areas enter the cost.
    out.leftBox = Shrink(L, TL);
    out.rightBox = Shrink(R, TR);
    out.cost = (Area(out.leftBox) * float(nL) + Area(out.rightBox) * float(nR)) / A;
}

} // namespace

// Sorts the node's triangles to the two sides of one plane and fills in counts, boxes and cost.
// The id lists are filled only when keepIds is set and are empty otherwise.
void Classify(const KdNode& node, int axis, float position, const TriangleStore& store, bool keepIds,
              Classification& out)
{
    TBBox<float> L;
    TBBox<float> R;
    SplitBoxes(node.box, axis, position, L, R);
    out.left.clear();
    out.right.clear();
    size_t nL = 0;
    size_t nR = 0;
    TBBox<float> TL = TBBox<float>::Empty();
    TBBox<float> TR = TBBox<float>::Empty();
    std::vector<uint64_t> inPlane;

    auto toLeft = [&](uint64_t id) {
        ++nL;
        if (keepIds)
            out.left.push_back(id);
    };
    auto toRight = [&](uint64_t id) {
        ++nR;
        if (keepIds)
            out.right.push_back(id);
    };

    for (const uint64_t id : node.ids) {
        const SceneTriangle& tri = store.Triangle(size_t(id));
        const TBBox<float>& b = tri.box;
        // Both tests are strict, so a triangle that merely touches the plane goes on to the exact
        // clipping.
        if (position > b.max[axis]) {
            toLeft(id);
            TL.Grow(b);
            continue;
        }
        if (b.min[axis] > position) {
            toRight(id);
            TR.Grow(b);
            continue;
        }
        const int side = ClassifyStraddler(tri, axis, position, L, R, TL, TR);
        if (side == SIDE_IN_PLANE) {
            inPlane.push_back(id);
            continue;
        }
        // A triangle cut by the plane is counted and listed on both sides, so the two counts can
        // add up to more than the node holds.
        if (side & SIDE_LEFT)
            toLeft(id);
        if (side & SIDE_RIGHT)
            toRight(id);
    }
    Finish(node, store, inPlane, L, R, nL, nR, TL, TR, toLeft, toRight, out);
}

// Prepares one axis of a node so that many planes can be priced without visiting every triangle
// each time. Sorted bounds give the counts of triangles wholly on one side, and running boxes over
// the same orders give their extents. The indices in the orders are positions in node.ids, not
// triangle ids.
AxisSweep::AxisSweep(const KdNode& node, int axis, const TriangleStore& store)
    : node_(node), axis_(axis), store_(store)
{
    const size_t n = node.ids.size();
    std::vector<uint32_t> order(n);
    for (size_t i = 0; i < n; ++i)
        order[i] = uint32_t(i);
    auto boxOf = [&](uint32_t i) -> const TBBox<float>& { return store.Triangle(size_t(node.ids[i])).box; };

    std::vector<float>& maxima = maxima_;
    maxima.resize(n);
    std::vector<float> minima(n);
    for (size_t i = 0; i < n; ++i) {
        const TBBox<float>& b = boxOf(uint32_t(i));
        maxima[i] = b.max[axis];
        minima[i] = b.min[axis];
        maxExtent_ = std::max(maxExtent_, b.max[axis] - b.min[axis]);
    }

    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return maxima[a] < maxima[b]; });
    sortedMax_.resize(n);
    prefixByMax_.resize(n + 1);
    prefixByMax_[0] = TBBox<float>::Empty();
    for (size_t k = 0; k < n; ++k) {
        sortedMax_[k] = maxima[order[k]];
        // Entry k is the box of the k triangles with the lowest maxima; entry 0 is empty.
        prefixByMax_[k + 1] = prefixByMax_[k];
        prefixByMax_[k + 1].Grow(boxOf(order[k]));
    }

    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return minima[a] < minima[b]; });
    orderByMin_ = order;
    sortedMin_.resize(n);
    suffixByMin_.resize(n + 1);
    suffixByMin_[n] = TBBox<float>::Empty();
    for (size_t k = 0; k < n; ++k)
        sortedMin_[k] = minima[order[k]];
    // Filled from the back: entry k is the box of the triangles from k to the end in order of
    // their minima.
    for (size_t k = n; k-- > 0;) {
        suffixByMin_[k] = suffixByMin_[k + 1];
        suffixByMin_[k].Grow(boxOf(order[k]));
    }
}

// Prices one plane, following the same rules as Classify. It reuses the straddlers_ member as
// scratch space, so one sweep must not be used by two threads at once.
float AxisSweep::Cost(float position)
{
    TBBox<float> L;
    TBBox<float> R;
    SplitBoxes(node_.box, axis_, position, L, R);

    // Wholly left: position > b.max; wholly right: b.min > position.
    const size_t leftPure =
        size_t(std::lower_bound(sortedMax_.begin(), sortedMax_.end(), position) - sortedMax_.begin());
    // Everything from here on starts beyond the plane. With maxima 1, 2, 2, 5 and a plane at 2,
    // leftPure is 1: the two triangles ending at 2 touch the plane and are examined below.
    const size_t rightStart =
        size_t(std::upper_bound(sortedMin_.begin(), sortedMin_.end(), position) - sortedMin_.begin());
    size_t nL = leftPure;
    size_t nR = sortedMin_.size() - rightStart;
    TBBox<float> TL = prefixByMax_[leftPure];
    TBBox<float> TR = suffixByMin_[rightStart];

    // Straddlers have b.min <= position <= b.max, so b.min lies within the largest extent below.
    straddlers_.clear();
    // (The look-back is widened a little against rounding of the extents.)
    const float lookBack = position - (maxExtent_ * 1.01f + 1e-4f);
    // For a plane at 10 and a largest extent of 3 the scan starts at minima of about 6.97, since a
    // triangle starting earlier cannot reach the plane.
    const size_t from = size_t(
        std::lower_bound(sortedMin_.begin(), sortedMin_.begin() + rightStart, lookBack) - sortedMin_.begin());
    const std::vector<uint64_t>& ids = node_.ids;
    for (size_t k = from; k < rightStart; ++k) {
        const uint32_t local = orderByMin_[k];
        // Triangles ending before the plane are already part of leftPure and must not be counted
        // twice.
        if (!(position > maxima_[local]))
            straddlers_.push_back(local);
    }
    // In-plane triangles are placed in the node's order.
    std::sort(straddlers_.begin(), straddlers_.end());
    std::vector<uint64_t> inPlane;
    for (const uint32_t local : straddlers_) {
        const SceneTriangle& tri = store_.Triangle(size_t(ids[local]));
        const int side = ClassifyStraddler(tri, axis_, position, L, R, TL, TR);
        if (side == SIDE_IN_PLANE) {
            inPlane.push_back(ids[local]);
            continue;
        }
        nL += (side & SIDE_LEFT) ? 1 : 0;
        nR += (side & SIDE_RIGHT) ? 1 : 0;
    }
    Classification out;
    Finish(
        node_, store_, inPlane, L, R, nL, nR, TL, TR, [&](uint64_t) { ++nL; }, [&](uint64_t) { ++nR; }, out);
    return out.cost;
}

std::optional<SplitChoice> ChooseSplit(const KdNode& node, const TriangleStore& store)
{
    float best[3];
    float bestPosition[3] = {0.0f, 0.0f, 0.0f};
    auto evaluate = [&](int axis) {
        // An axis without candidates keeps this value and so loses to any real cost.
        best[axis] = FLT_MAX;
        const std::vector<float> candidates = Candidates(node.box, axis, node.ids.size(), store);
        if (candidates.empty())
            return;
        AxisSweep sweep(node, axis, store);
        for (const float c : candidates) {
            const float cost = sweep.Cost(c);
            // The first of several equal costs wins, and a NaN cost is never taken.
            if (cost < best[axis]) {
                best[axis] = cost;
                bestPosition[axis] = c;
            }
        }
    };
    if (node.ids.size() >= kParallelTriangles) {
        // Each call writes only its own axis entry, so no lock is needed; both joins must come
        // before the results are read.
        std::thread x(evaluate, 0);
        std::thread y(evaluate, 1);
        evaluate(2);
        x.join();
        y.join();
    } else {
        for (int axis = 0; axis < 3; ++axis)
            evaluate(axis);
    }
    const float N = float(node.ids.size());
    const float cx = best[0];
    const float cy = best[1];
    const float cz = best[2];
    // x or y is taken only when strictly cheaper than both other axes; the remaining cases look at
    // z. The cost must also be below N, the price of an unsplit node. With 100 triangles, children
    // of 50 and 55 at 0.6 of the area each cost 63, so the split pays.
    if (cz > cx && cy > cx) {
        if (cx < N)
            return SplitChoice{0, bestPosition[0]};
    } else if (cz > cy && cx > cy) {
        if (cy < N)
            return SplitChoice{1, bestPosition[1]};
    } else if (cz < N) {
        return SplitChoice{2, bestPosition[2]};
    }
    return std::nullopt;
}

void Split(KdNode& node, int depth, const TriangleStore& store)
{
    // Set first so that every early return below leaves a finished leaf that still has its
    // triangle list.
    node.leaf = true;
    if (depth <= 0 || Volume(node.box) < kMinimumVolume || node.ids.size() < kMinimumTriangles)
        return;
    const std::optional<SplitChoice> choice = ChooseSplit(node, store);
    if (!choice)
        return;
    Classification split;
    Classify(node, choice->axis, choice->position, store, true, split);
    // A plane that leaves one side without triangles separates nothing, so the node stays a leaf.
    if (split.left.empty() || split.right.empty())
        return;
    node.axis = choice->axis;
    node.position = choice->position;
    node.left = std::make_unique<KdNode>();
    node.left->box = split.leftBox;
    node.left->ids = std::move(split.left);
    node.right = std::make_unique<KdNode>();
    node.right->box = split.rightBox;
    node.right->ids = std::move(split.right);
    // Only the leaves' lists are read later; dropping the inner ones keeps big builds small.
    std::vector<uint64_t>().swap(node.ids);
    // The two subtrees are independent: large ones are built side by side (the tree is the
    // same either way).
    if (node.left->ids.size() + node.right->ids.size() >= kParallelTriangles) {
        // The new thread refers to this call's locals and node, so it has to be joined before
        // returning.
        std::thread left([&] { Split(*node.left, depth - 1, store); });
        Split(*node.right, depth - 1, store);
        left.join();
    } else {
        Split(*node.left, depth - 1, store);
        Split(*node.right, depth - 1, store);
    }
    node.leaf = false;
}

} // namespace KdBuild

void BuildTree(IKDTreeInternals* tree)
{
    // The store must already hold its triangles, split planes and scene box. An empty store gives
    // depth 0, and the tree is then a single leaf without triangles.
    const TriangleStore& store = tree->GetTriangleStore();
    auto root = std::make_unique<KdNode>();
    const size_t n = store.Count();
    root->ids.resize(n);
    for (size_t i = 0; i < n; ++i)
        root->ids[i] = i;
    root->box = store.SceneBox();
    KdBuild::Split(*root, KdBuild::MaxDepth(n), store);
    // Ownership of the finished tree passes to the receiver only after all building threads have
    // been joined.
    tree->SetTree(std::move(root));
}
