// The surface-area build: depth limit, leaf rules, candidates, classification and axis choice.
#include "kdtree_build.h"
#include "kdtree_trace.h"
#include "triangle_store.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace KdBuild;

TBBox<float> Box(TVec3f lo, TVec3f hi)
{
    return {lo, hi};
}

void AddTriangle(TriangleStore& store, TVec3f a, TVec3f b, TVec3f c)
{
    store.Add(std::make_unique<SceneTriangle>(0, 0, a, b, c));
}

// n small triangles spread along x over [0, n].
void Spread(TriangleStore& store, int n)
{
    for (int i = 0; i < n; ++i) {
        const float x = float(i);
        AddTriangle(store, {x, 0, 0}, {x + 0.5f, 0, 0}, {x, 1, 1});
    }
}

TEST(KdTreeBuild, DepthLimitAndArea)
{
    EXPECT_EQ(MaxDepth(0), 0);
    EXPECT_EQ(MaxDepth(1), 2);
    EXPECT_EQ(MaxDepth(9), 4);        // ln 9 = 2.197
    EXPECT_EQ(MaxDepth(1000000), 15); // ln 1e6 = 13.8
    EXPECT_FLOAT_EQ(Area(Box({0, 0, 0}, {1, 2, 3})), 2 + 3 + 6);
    EXPECT_FLOAT_EQ(Area(TBBox<float>::Empty()), 0.0f);
    EXPECT_FLOAT_EQ(Volume(Box({0, 0, 0}, {1, 2, 3})), 6.0f);
}

TEST(KdTreeBuild, EightTrianglesStayOneLeafNineAreSplit)
{
    for (const int n : {8, 9}) {
        SCOPED_TRACE(n);
        kdTreeTrace tree;
        Spread(tree.GetTriangleStore(), n);
        tree.GetTriangleStore().SetFast(true);
        BuildTree(&tree);
        if (n == 8) {
            ASSERT_EQ(tree.Nodes().size(), 1u);
            EXPECT_EQ(tree.Nodes()[0].second - tree.Nodes()[0].first, 8u);
        } else {
            EXPECT_GT(tree.Nodes().size(), 1u);
            EXPECT_FALSE(tree.Nodes()[0].leaf);
            EXPECT_EQ(tree.Nodes()[0].axis, 0u);
        }
    }
}

TEST(KdTreeBuild, FlatNodeGetsNoSplit)
{
    // Nine triangles in the plane z = 0: the volume is 0.
    kdTreeTrace tree;
    for (int i = 0; i < 9; ++i)
        AddTriangle(tree.GetTriangleStore(), {float(i), 0, 0}, {float(i) + 1, 0, 0}, {float(i), 1, 0});
    BuildTree(&tree);
    EXPECT_EQ(tree.Nodes().size(), 1u);
}

TEST(KdTreeBuild, ThinAxesGetNoCandidates)
{
    TriangleStore store;
    store.SetFast(true);
    const TBBox<float> box = Box({0, 0, 0}, {0.01f, 0.019f, 4});
    EXPECT_TRUE(Candidates(box, 0, 100, store).empty());
    EXPECT_TRUE(Candidates(box, 1, 100, store).empty());
    EXPECT_EQ(Candidates(box, 2, 100, store), (std::vector<float>{1, 2, 3}));
}

TEST(KdTreeBuild, MeshBoxPlanesAreTheCandidatesWhenTwoFallInside)
{
    TriangleStore store;
    store.SetFast(true);
    for (float p : {-1.0f, 1.0f, 3.0f, 8.0f})
        store.AddPlane(0, p);
    store.SortPlanes();
    const TBBox<float> box = Box({0, 0, 0}, {8, 1, 1});
    EXPECT_EQ(Candidates(box, 0, 50, store), (std::vector<float>{1, 3}));
    // With one plane inside: that plane, then the fast quarters.
    const TBBox<float> narrow = Box({2, 0, 0}, {6, 1, 1});
    EXPECT_EQ(Candidates(narrow, 0, 50, store), (std::vector<float>{3, 3, 4, 5}));
}

TEST(KdTreeBuild, FinerBinsFollowTheTriangleCount)
{
    TriangleStore store;
    const TBBox<float> box = Box({0, 0, 0}, {1, 1, 1});
    // k = int(ln count + 0.5); below 4 there are 4 bins, up to 31 k + 1 bins, beyond 33 bins.
    struct Case
    {
        size_t count;
        size_t candidates;
    } cases[] = {
        {10, 3}, {100, 5}, {1000, 7}, {100000, 12}, {1000000000000ull, 28}, {100000000000000ull, 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(Candidates(box, 0, c.count, store).size(), c.candidates);
    }
}

KdNode NodeOf(const TriangleStore& store, TBBox<float> box)
{
    KdNode node;
    node.box = box;
    for (size_t i = 0; i < store.Count(); ++i)
        node.ids.push_back(i);
    return node;
}

TEST(KdTreeBuild, TriangleInThePlaneGoesToTheCheaperSide)
{
    TriangleStore store;
    // Two triangles well left of x = 1, one in the plane x = 1.
    AddTriangle(store, {0, 0, 0}, {0.2f, 0, 0}, {0, 1, 1});
    AddTriangle(store, {0.3f, 0, 0}, {0.5f, 0, 0}, {0.3f, 1, 1});
    AddTriangle(store, {1, 0, 0}, {1, 1, 0}, {1, 0, 1});
    const KdNode node = NodeOf(store, Box({0, 0, 0}, {4, 1, 1}));
    Classification c;
    Classify(node, 0, 1.0f, store, true, c);
    // Left box area 3, right box area 7: the in-plane triangle adds less on the left.
    EXPECT_EQ(c.left, (std::vector<uint64_t>{0, 1, 2}));
    EXPECT_TRUE(c.right.empty());
    // Mirrored: the plane at x = 3 with nothing else makes both sides cost the same: left wins.
    TriangleStore alone;
    AddTriangle(alone, {2, 0, 0}, {2, 1, 0}, {2, 0, 1});
    Classify(NodeOf(alone, Box({0, 0, 0}, {4, 1, 1})), 0, 2.0f, alone, true, c);
    EXPECT_EQ(c.left, (std::vector<uint64_t>{0}));
}

TEST(KdTreeBuild, TouchingFromTheLeftGoesLeftOnly)
{
    TriangleStore store;
    AddTriangle(store, {0, 0, 0}, {1, 0.5f, 0.5f}, {0, 1, 1});
    const KdNode node = NodeOf(store, Box({0, 0, 0}, {4, 1, 1}));
    Classification c;
    Classify(node, 0, 1.0f, store, true, c);
    EXPECT_EQ(c.left, (std::vector<uint64_t>{0}));
    EXPECT_TRUE(c.right.empty());
    // The empty right side ends with an inverted box.
    EXPECT_FALSE(c.rightBox.IsValid());
}

TEST(KdTreeBuild, StraddlerIsClippedIntoBothChildBoxes)
{
    TriangleStore store;
    AddTriangle(store, {0, 0, 0}, {4, 0, 0}, {0, 0, 4});
    const KdNode node = NodeOf(store, Box({0, 0, 0}, {4, 1, 4}));
    Classification c;
    Classify(node, 0, 2.0f, store, true, c);
    EXPECT_EQ(c.left.size(), 1u);
    EXPECT_EQ(c.right.size(), 1u);
    // Right of x = 2 the triangle reaches only z = 2.
    EXPECT_FLOAT_EQ(c.rightBox.min.x, 2.0f);
    EXPECT_FLOAT_EQ(c.rightBox.max.z, 2.0f);
    EXPECT_FLOAT_EQ(c.leftBox.max.z, 4.0f);
}

TEST(KdTreeBuild, ChildFacesSnapBackWithinTwoHundredths)
{
    TriangleStore store;
    // Content of the left side ends at y = 0.99 (0.01 inside) and z = 0.97 (0.03 inside).
    AddTriangle(store, {0, 0, 0}, {0.5f, 0.99f, 0.2f}, {0.1f, 0.3f, 0.97f});
    AddTriangle(store, {3, 0.5f, 0.5f}, {3.5f, 0.5f, 0.5f}, {3, 0.6f, 0.6f});
    const KdNode node = NodeOf(store, Box({0, 0, 0}, {4, 1, 1}));
    Classification c;
    Classify(node, 0, 2.0f, store, true, c);
    EXPECT_FLOAT_EQ(c.leftBox.max.y, 1.0f);
    EXPECT_NEAR(c.leftBox.max.z, 0.97f, 1e-5f);
    // The right content starts 0.5 in: no snap.
    EXPECT_NEAR(c.rightBox.min.y, 0.5f, 1e-5f);
}

TEST(KdTreeBuild, ClippingKeepsThePartInsideTheRegion)
{
    const TVec3f corners[3] = {{-1, 0.5f, 0.5f}, {3, 0.5f, 0.5f}, {-1, 0.5f, 0.6f}};
    TVec3f out[6];
    const int n = ClipTriangle(corners, Box({0, 0, 0}, {1, 1, 1}), out);
    ASSERT_GE(n, 3);
    for (int i = 0; i < n; ++i) {
        EXPECT_GE(out[i].x, -1e-6f);
        EXPECT_LE(out[i].x, 1.0f + 1e-6f);
    }
    const TVec3f away[3] = {{5, 5, 5}, {6, 5, 5}, {5, 6, 5}};
    EXPECT_EQ(ClipTriangle(away, Box({0, 0, 0}, {1, 1, 1}), out), 0);
}

TEST(KdTreeBuild, EqualCostsOnAllAxesChooseZ)
{
    // A cube of triangles symmetric in x, y and z: every axis costs the same.
    TriangleStore store;
    store.SetFast(true);
    for (int i = 0; i < 2; ++i) {
        const float o = i == 0 ? 0.0f : 3.0f;
        for (int k = 0; k < 5; ++k) {
            AddTriangle(store, {o, o, o}, {o + 1, o, o}, {o, o + 1, o});
            AddTriangle(store, {o, o, o}, {o, o + 1, o}, {o, o, o + 1});
            AddTriangle(store, {o, o, o}, {o + 1, o, o}, {o, o, o + 1});
        }
    }
    const KdNode node = NodeOf(store, Box({0, 0, 0}, {4, 4, 4}));
    const auto choice = ChooseSplit(node, store);
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(choice->axis, 2);
}

TEST(KdTreeBuild, SweepCostsEqualFullClassification)
{
    // Soups with in-plane, touching and straddling triangles on every candidate.
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> grid(0, 8);
    std::uniform_real_distribution<float> coordinate(0.0f, 8.0f);
    for (int round = 0; round < 4; ++round) {
        TriangleStore store;
        store.SetFast(round % 2 == 0);
        for (int i = 0; i < 300; ++i) {
            // Half of the corners on the integer grid, so many lie exactly in candidate planes.
            auto corner = [&] {
                return i % 2 ? TVec3f{float(grid(rng)), float(grid(rng)), float(grid(rng))}
                             : TVec3f{coordinate(rng), coordinate(rng), coordinate(rng)};
            };
            const TVec3f a = corner();
            AddTriangle(store, a, a + TVec3f{float(grid(rng) % 3), 0.0f, 1.0f},
                        a + TVec3f{0.0f, float(grid(rng) % 2), 0.5f});
            if (i % 37 == 0)
                store.AddPlane(i % 3, float(grid(rng)));
        }
        store.SortPlanes();
        const KdNode node = NodeOf(store, store.SceneBox());
        for (int axis = 0; axis < 3; ++axis) {
            AxisSweep sweep(node, axis, store);
            std::vector<float> positions = Candidates(node.box, axis, node.ids.size(), store);
            for (int p = 0; p <= 8; ++p)
                positions.push_back(float(p));
            for (const float position : positions) {
                Classification full;
                Classify(node, axis, position, store, false, full);
                ASSERT_EQ(sweep.Cost(position), full.cost) << "axis " << axis << " at " << position;
            }
        }
    }
}

} // namespace
