// The kd-tree's answers checked against testing every triangle, over random soups.
#include "kdtree_build.h"
#include "kdtree_trace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

TVec3f RandomPoint(std::mt19937& rng, float lo, float hi)
{
    std::uniform_real_distribution<float> d(lo, hi);
    return {d(rng), d(rng), d(rng)};
}

// A soup of small and large triangles inside [-10, 10]^3; each soup is split over a few "mesh
// nodes" so that their boxes give candidate planes as real scenes do.
void FillSoup(kdTreeTrace& tree, size_t count, unsigned seed)
{
    std::mt19937 rng(seed);
    TriangleStore& store = tree.GetTriangleStore();
    store.Clear();
    std::uniform_real_distribution<float> size(0.05f, 1.5f);
    const size_t groups = 7;
    for (size_t g = 0; g < groups; ++g) {
        TBBox<float> box = TBBox<float>::Empty();
        for (size_t i = g; i < count; i += groups) {
            const TVec3f c = RandomPoint(rng, -10.0f, 10.0f);
            const float s = size(rng);
            const TVec3f a = c + RandomPoint(rng, -s, s);
            const TVec3f b = c + RandomPoint(rng, -s, s);
            const TVec3f d = c + RandomPoint(rng, -s, s);
            auto tri = std::make_unique<SceneTriangle>(int64_t(g), 0, a, b, d);
            tri->SetNormals(tri->Normal(), tri->Normal(), tri->Normal());
            box.Grow(tri->box);
            store.Add(std::move(tri));
        }
        if (box.IsValid()) {
            store.AddPlane(0, box.max.x);
            store.AddPlane(1, box.max.y);
            store.AddPlane(2, box.max.z);
        }
    }
    store.SetFast(true);
    store.SortPlanes();
    BuildTree(&tree);
}

RayRecord MakeRay(uint64_t id, const TVec3f& origin, const TVec3f& direction, float length)
{
    RayRecord ray;
    ray.id = id;
    ray.origin = origin;
    ray.SetDirection(direction, length);
    return ray;
}

// Whether a triangle's box can meet the segment at all (a cheap, conservative cull that keeps
// the brute force affordable on large soups).
bool MayMeet(const TBBox<float>& box, const RayRecord& ray)
{
    const TVec3f end = ray.origin + ray.segment * 1.01f;
    const TVec3f lo = ComponentMin(ray.origin, end) - TVec3f{1e-3f, 1e-3f, 1e-3f};
    const TVec3f hi = ComponentMax(ray.origin, end) + TVec3f{1e-3f, 1e-3f, 1e-3f};
    return !(box.max.x < lo.x || box.min.x > hi.x || box.max.y < lo.y || box.min.y > hi.y ||
             box.max.z < lo.z || box.min.z > hi.z);
}

// Every real triangle of the store, packed for the brute force (the placeholder of an empty
// store left out).
struct Soup
{
    std::vector<TBBox<float>> boxes;
    std::vector<CompactTriangle> triangles;

    explicit Soup(const kdTreeTrace& tree)
    {
        const TriangleStore& store = tree.GetTriangleStore();
        for (size_t i = 0; i < store.Count(); ++i) {
            if (store.Triangle(i).meshIndex < 0)
                continue;
            boxes.push_back(store.Triangle(i).box);
            triangles.push_back(store.Triangle(i).compact);
        }
    }
};

// Nearest hit by testing every triangle, in store order, with the same test.
bool BruteNearest(const Soup& soup, const RayRecord& ray, HitRecord& hit)
{
    hit.t = 1.0f;
    hit.triangle = nullptr;
    hit.exit = false;
    for (size_t i = 0; i < soup.triangles.size(); ++i) {
        if (MayMeet(soup.boxes[i], ray))
            SceneTriangle::IntersectNearest(soup.triangles[i], ray.origin, ray.segment, ray.insideCount == 0,
                                            hit);
    }
    return hit.triangle && hit.t < 1.0f;
}

bool BruteAny(const Soup& soup, const RayRecord& ray)
{
    for (size_t i = 0; i < soup.triangles.size(); ++i) {
        if (MayMeet(soup.boxes[i], ray) &&
            SceneTriangle::IntersectAny(soup.triangles[i], ray.origin, ray.segment))
            return true;
    }
    return false;
}

class KdTreeAgainstBruteForce : public ::testing::TestWithParam<size_t>
{
};

TEST_P(KdTreeAgainstBruteForce, NearestAndAnyHitAgree)
{
    const size_t count = GetParam();
    kdTreeTrace tree;
    FillSoup(tree, count, 1234u + unsigned(count));
    const Soup soup(tree);
    RayMailbox mailbox(tree.GetTriangleStore().Count());
    std::mt19937 rng(99);
    std::uniform_real_distribution<float> length(0.5f, 40.0f);
    uint64_t id = 0;
    int hits = 0;
    int anyHits = 0;
    const int rays = count >= 50000 ? 2000 : 3000;
    for (int i = 0; i < rays; ++i) {
        // Origins inside and outside the soup, every direction class, short and long segments.
        const TVec3f origin = RandomPoint(rng, -16.0f, 16.0f);
        const TVec3f direction = Normalized(RandomPoint(rng, -1.0f, 1.0f));
        const RayRecord ray = MakeRay(id++, origin, direction, length(rng));
        HitRecord fast;
        HitRecord slow;
        const bool found = FindNearestHit(tree, ray, fast, mailbox);
        const bool expected = BruteNearest(soup, ray, slow);
        ASSERT_EQ(found, expected) << "ray " << i;
        if (found) {
            ++hits;
            EXPECT_NEAR(fast.t, slow.t, 1e-4f) << "ray " << i;
            if (std::fabs(fast.t - slow.t) > 1e-4f) {
                EXPECT_EQ(fast.triangle, slow.triangle) << "ray " << i;
            }
            const TVec3f p = ray.origin + ray.segment * fast.t;
            EXPECT_NEAR(fast.position.x, p.x, 1e-4f);
        }
        const RayRecord shadow = MakeRay(id++, origin, direction, length(rng));
        const bool blocked = FindAnyHit(tree, shadow, mailbox) != nullptr;
        ASSERT_EQ(blocked, BruteAny(soup, shadow)) << "shadow ray " << i;
        anyHits += blocked ? 1 : 0;
    }
    if (count >= 1000) {
        // The soups are dense enough that a fair share of rays meets something.
        EXPECT_GT(hits, rays / 20);
        EXPECT_GT(anyHits, rays / 40);
    }
}

INSTANTIATE_TEST_SUITE_P(Soups, KdTreeAgainstBruteForce, ::testing::Values(0, 1, 8, 9, 1000, 50000));

TEST(KdTreeTrace, AxisAlignedRaysAgreeWithBruteForce)
{
    // Directions with zero components take the degenerate branches of the box test and the
    // infinite inverse of the split test.
    kdTreeTrace tree;
    FillSoup(tree, 3000, 7u);
    const Soup soup(tree);
    RayMailbox mailbox(tree.GetTriangleStore().Count());
    std::mt19937 rng(5);
    const TVec3f axes[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0},
                           {0, 0, 1}, {0, 0, -1}, {1, 1, 0}, {0, -1, 1}};
    uint64_t id = 0;
    for (int i = 0; i < 2000; ++i) {
        const TVec3f direction = Normalized(axes[i % 8]);
        const RayRecord ray = MakeRay(id++, RandomPoint(rng, -12.0f, 12.0f), direction, 30.0f);
        HitRecord fast;
        HitRecord slow;
        const bool found = FindNearestHit(tree, ray, fast, mailbox);
        ASSERT_EQ(found, BruteNearest(soup, ray, slow)) << "ray " << i;
        if (found) {
            EXPECT_NEAR(fast.t, slow.t, 1e-4f);
        }
        ASSERT_EQ(FindAnyHit(tree, MakeRay(id++, ray.origin, direction, 30.0f), mailbox) != nullptr,
                  BruteAny(soup, ray));
    }
}

TEST(KdTreeTrace, EmptySceneHasOneLeafAndAPlaceholder)
{
    kdTreeTrace tree;
    BuildTree(&tree);
    ASSERT_EQ(tree.Nodes().size(), 1u);
    EXPECT_TRUE(tree.Nodes()[0].leaf);
    EXPECT_EQ(tree.Nodes()[0].first, tree.Nodes()[0].second);
    ASSERT_EQ(tree.GetTriangleStore().Count(), 1u);
    EXPECT_EQ(tree.GetTriangleStore().Triangle(0).meshIndex, -1);
    EXPECT_FALSE(tree.GetTriangleStore().SceneBox().IsValid());
    RayMailbox mailbox(1);
    HitRecord hit;
    const RayRecord ray = MakeRay(0, {0.2f, 0.2f, 5.0f}, {0.0f, 0.0f, -1.0f}, 100.0f);
    EXPECT_FALSE(FindNearestHit(tree, ray, hit, mailbox));
    EXPECT_EQ(FindAnyHit(tree, ray, mailbox), nullptr);
}

// One triangle in the plane z = 0 over (0..1, 0..1), added to a store with many others far away.
struct OneTriangleScene
{
    kdTreeTrace tree;
    const SceneTriangle* target = nullptr;

    OneTriangleScene()
    {
        TriangleStore& store = tree.GetTriangleStore();
        auto tri = std::make_unique<SceneTriangle>(0, 0, TVec3f{0, 0, 0}, TVec3f{1, 0, 0}, TVec3f{0, 1, 0});
        target = tri.get();
        store.Add(std::move(tri));
        std::mt19937 rng(3);
        for (int i = 0; i < 200; ++i) {
            const TVec3f c = RandomPoint(rng, 20.0f, 30.0f);
            store.Add(
                std::make_unique<SceneTriangle>(1, 0, c, c + TVec3f{0.5f, 0, 0}, c + TVec3f{0, 0.5f, 0}));
        }
        store.SetFast(true);
        BuildTree(&tree);
    }
};

TEST(KdTreeTrace, SegmentEndingBeforeTheTriangleMisses)
{
    OneTriangleScene s;
    RayMailbox mailbox(s.tree.GetTriangleStore().Count());
    HitRecord hit;
    // From z = 1 downwards, but only 0.9 long.
    EXPECT_FALSE(FindNearestHit(s.tree, MakeRay(0, {0.25f, 0.25f, 1.0f}, {0, 0, -1}, 0.9f), hit, mailbox));
    EXPECT_EQ(hit.t, 1.0f);
    ASSERT_TRUE(FindNearestHit(s.tree, MakeRay(1, {0.25f, 0.25f, 1.0f}, {0, 0, -1}, 2.0f), hit, mailbox));
    EXPECT_FLOAT_EQ(hit.t, 0.5f);
    EXPECT_EQ(hit.triangle, s.target);
    EXPECT_FLOAT_EQ(hit.beta, 0.5f);
    EXPECT_FLOAT_EQ(hit.gamma, 0.25f);
    EXPECT_TRUE(hit.exit); // the normal (0, 0, -1) points away from the ray's origin side
}

TEST(KdTreeTrace, ReusedRayIdSkipsTrianglesAlreadyTested)
{
    OneTriangleScene s;
    RayMailbox mailbox(s.tree.GetTriangleStore().Count());
    HitRecord hit;
    // The first ray with id 5 misses the triangle's plane region from the side...
    EXPECT_FALSE(FindNearestHit(s.tree, MakeRay(5, {0.25f, 0.25f, 1.0f}, {0, 0, -1}, 0.9f), hit, mailbox));
    // ...so the same id for another ray finds the triangle marked as tested and missed.
    EXPECT_FALSE(FindNearestHit(s.tree, MakeRay(5, {0.25f, 0.25f, 1.0f}, {0, 0, -1}, 2.0f), hit, mailbox));
    // A fresh id tests it again.
    EXPECT_TRUE(FindNearestHit(s.tree, MakeRay(6, {0.25f, 0.25f, 1.0f}, {0, 0, -1}, 2.0f), hit, mailbox));
}

TEST(KdTreeTrace, ShadowSegmentStartingOnABackFaceIsNotBlockedByIt)
{
    OneTriangleScene s;
    RayMailbox mailbox(s.tree.GetTriangleStore().Count());
    // Starts on the triangle (z = 0) and leaves on its back side (+z; the normal is -z).
    EXPECT_EQ(FindAnyHit(s.tree, MakeRay(0, {0.25f, 0.25f, 0.0f}, {0, 0, 1}, 5.0f), mailbox), nullptr);
    // Coming from below (against the normal) it blocks; ending exactly on it does not.
    EXPECT_EQ(FindAnyHit(s.tree, MakeRay(1, {0.25f, 0.25f, -1.0f}, {0, 0, 1}, 2.0f), mailbox), s.target);
    EXPECT_EQ(FindAnyHit(s.tree, MakeRay(2, {0.25f, 0.25f, -1.0f}, {0, 0, 1}, 1.0f), mailbox), nullptr);
}

TEST(KdTreeTrace, StraddlingTriangleIsTestedOncePerRay)
{
    // A long triangle crossing many small ones forces it into several leaves.
    kdTreeTrace tree;
    TriangleStore& store = tree.GetTriangleStore();
    store.Add(std::make_unique<SceneTriangle>(0, 0, TVec3f{-10, -0.1f, 0}, TVec3f{10, -0.1f, 0},
                                              TVec3f{0, 0.1f, 0}));
    for (int i = 0; i < 40; ++i) {
        const float x = -10.0f + float(i) * 0.5f;
        store.Add(std::make_unique<SceneTriangle>(1 + i, 0, TVec3f{x, 0, 0.1f}, TVec3f{x + 0.4f, 0, 0.1f},
                                                  TVec3f{x, 0.05f, 0.5f}));
        store.AddPlane(0, x + 0.4f);
    }
    store.SetFast(true);
    store.SortPlanes();
    BuildTree(&tree);
    int leavesWithIt = 0;
    for (size_t r = 0; r < tree.References().size(); ++r)
        leavesWithIt += tree.References()[r] == 0 ? 1 : 0;
    ASSERT_GT(leavesWithIt, 1);

    RayMailbox mailbox(store.Count());
    HitRecord hit;
    // Below the small triangles (y < 0), down onto the long one at x = 1.
    const RayRecord ray = MakeRay(42, {-9.0f, -0.05f, 0.5f}, Normalized(TVec3f{1, 0, -0.05f}), 20.0f);
    EXPECT_TRUE(FindNearestHit(tree, ray, hit, mailbox));
    EXPECT_EQ(mailbox.Query(0, 42), 0);
    EXPECT_EQ(mailbox.Query(0, 43), 2);
}

} // namespace
