// The vectorised traversal against the plain one, hit for hit: the same triangle, the same t,
// beta and gamma to the bit, the same side, the same blocker. Scenes are made to press on what
// the vectorised path does differently: coincident and reversed faces (the tie rules, which
// depend on the order of the tests), rays along shared edges and through vertices, rays lying
// in split planes, long thin slivers near the block boxes' edges, rays inside objects.
#include "kdtree_build.h"
#include "kdtree_trace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

using KdTraversal::FindAnyHitPlain;
using KdTraversal::FindAnyHitVector;
using KdTraversal::FindNearestHitPlain;
using KdTraversal::FindNearestHitVector;

TVec3f RandomPoint(std::mt19937& rng, float lo, float hi)
{
    std::uniform_real_distribution<float> d(lo, hi);
    return {d(rng), d(rng), d(rng)};
}

RayRecord MakeRay(uint64_t id, const TVec3f& origin, const TVec3f& direction, float length, int inside = 0)
{
    RayRecord ray;
    ray.id = id;
    ray.origin = origin;
    ray.insideCount = inside;
    ray.SetDirection(direction, length);
    return ray;
}

void Finish(kdTreeTrace& tree)
{
    tree.GetTriangleStore().SetFast(true);
    tree.GetTriangleStore().SortPlanes();
    BuildTree(&tree);
}

// Adds the triangle and, to make ties, the same corners again with the winding reversed.
void AddWithTwin(TriangleStore& store, int64_t mesh, const TVec3f& a, const TVec3f& b, const TVec3f& c)
{
    store.Add(std::make_unique<SceneTriangle>(mesh, 0, a, b, c));
    store.Add(std::make_unique<SceneTriangle>(mesh, 1, c, b, a));
}

enum class Scene
{
    Soup,         // random triangles of every size
    Twins,        // every triangle twice, once reversed, and some three times
    Grid,         // a unit grid of squares in three planes: shared edges and vertices everywhere
    Slivers,      // long thin triangles
    BoxesOnAGrid, // closed boxes whose faces lie on grid coordinates, side by side
};

const char* Name(Scene s)
{
    switch (s) {
    case Scene::Soup:
        return "soup";
    case Scene::Twins:
        return "twins";
    case Scene::Grid:
        return "grid";
    case Scene::Slivers:
        return "slivers";
    default:
        return "boxes";
    }
}

void Fill(kdTreeTrace& tree, Scene scene, unsigned seed)
{
    TriangleStore& store = tree.GetTriangleStore();
    store.Clear();
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> size(0.05f, 2.0f);
    switch (scene) {
    case Scene::Soup:
        for (int g = 0; g < 9; ++g) {
            TBBox<float> box = TBBox<float>::Empty();
            for (int i = 0; i < 400; ++i) {
                const TVec3f c = RandomPoint(rng, -10.0f, 10.0f);
                const float s = size(rng);
                auto tri =
                    std::make_unique<SceneTriangle>(g, 0, c + RandomPoint(rng, -s, s),
                                                    c + RandomPoint(rng, -s, s), c + RandomPoint(rng, -s, s));
                box.Grow(tri->box);
                store.Add(std::move(tri));
            }
            store.AddPlane(0, box.max.x);
            store.AddPlane(1, box.max.y);
            store.AddPlane(2, box.max.z);
        }
        break;
    case Scene::Twins:
        for (int i = 0; i < 1200; ++i) {
            const TVec3f c = RandomPoint(rng, -8.0f, 8.0f);
            const float s = size(rng);
            const TVec3f a = c + RandomPoint(rng, -s, s);
            const TVec3f b = c + RandomPoint(rng, -s, s);
            const TVec3f d = c + RandomPoint(rng, -s, s);
            AddWithTwin(store, i % 5, a, b, d);
            if (i % 3 == 0)
                store.Add(std::make_unique<SceneTriangle>(i % 5, 2, a, b, d)); // an exact duplicate
        }
        break;
    case Scene::Grid:
        for (int i = -6; i < 6; ++i) {
            for (int j = -6; j < 6; ++j) {
                const float x = float(i);
                const float y = float(j);
                // z = 0 squares, x = 0.5 walls and y = -1 walls, each square as two triangles.
                store.Add(std::make_unique<SceneTriangle>(0, 0, TVec3f{x, y, 0}, TVec3f{x + 1, y, 0},
                                                          TVec3f{x + 1, y + 1, 0}));
                store.Add(std::make_unique<SceneTriangle>(0, 0, TVec3f{x, y, 0}, TVec3f{x + 1, y + 1, 0},
                                                          TVec3f{x, y + 1, 0}));
                AddWithTwin(store, 1, TVec3f{0.5f, x, y}, TVec3f{0.5f, x + 1, y}, TVec3f{0.5f, x + 1, y + 1});
                store.Add(std::make_unique<SceneTriangle>(2, 0, TVec3f{x, -1, y}, TVec3f{x, -1, y + 1},
                                                          TVec3f{x + 1, -1, y + 1}));
            }
        }
        for (const float p : {-3.0f, 0.0f, 0.5f, 2.0f}) {
            store.AddPlane(0, p);
            store.AddPlane(1, p);
            store.AddPlane(2, p);
        }
        break;
    case Scene::Slivers:
        for (int i = 0; i < 3000; ++i) {
            const TVec3f a = RandomPoint(rng, -10.0f, 10.0f);
            const TVec3f along = Normalized(RandomPoint(rng, -1.0f, 1.0f)) * (5.0f * size(rng));
            const TVec3f across = RandomPoint(rng, -1.0f, 1.0f) * (i % 2 ? 0.02f : 0.0005f);
            store.Add(std::make_unique<SceneTriangle>(i % 4, 0, a, a + along, a + along * 0.5f + across));
        }
        store.AddPlane(0, 0.0f);
        store.AddPlane(1, 0.0f);
        store.AddPlane(2, 0.0f);
        break;
    case Scene::BoxesOnAGrid:
        for (int i = -4; i < 4; ++i) {
            for (int j = -4; j < 4; ++j) {
                // Unit boxes touching face to face: their shared faces coincide, reversed.
                const TVec3f lo{float(i), float(j), 0.0f};
                const TVec3f hi = lo + TVec3f{1, 1, 1};
                const TVec3f c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z},
                                     {lo.x, hi.y, lo.z}, {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z},
                                     {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
                const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                         {2, 3, 7, 6}, {1, 2, 6, 5}, {3, 0, 4, 7}};
                const int64_t mesh = (i + 4) * 8 + (j + 4);
                for (const auto& f : faces) {
                    store.Add(std::make_unique<SceneTriangle>(mesh, 0, c[f[0]], c[f[1]], c[f[2]]));
                    store.Add(std::make_unique<SceneTriangle>(mesh, 0, c[f[0]], c[f[2]], c[f[3]]));
                }
                store.AddPlane(0, hi.x);
                store.AddPlane(1, hi.y);
                store.AddPlane(2, hi.z);
            }
        }
        break;
    }
    Finish(tree);
}

// Rays of every kind for a scene: random, axis-aligned through grid lines and vertices, and
// lying in the planes of the grids.
RayRecord RayFor(Scene scene, int i, std::mt19937& rng, uint64_t id)
{
    std::uniform_real_distribution<float> length(0.5f, 60.0f);
    const int inside = (i % 7 == 0) ? 1 : 0; // some rays are inside an object
    if (scene == Scene::Grid || scene == Scene::BoxesOnAGrid) {
        std::uniform_int_distribution<int> cell(-6, 6);
        const TVec3f axes[] = {{0, 0, -1}, {0, 0, 1},  {1, 0, 0}, {-1, 0, 0},
                               {0, 1, 0},  {0, -1, 0}, {1, 1, 0}, {1, 0, -1}};
        const TVec3f origin{float(cell(rng)) + (i % 3 == 0 ? 0.0f : 0.5f), float(cell(rng)),
                            float(cell(rng)) * 0.5f};
        if (i % 2 == 0)
            return MakeRay(id, origin, Normalized(axes[i % 8]), 30.0f, inside);
    }
    return MakeRay(id, RandomPoint(rng, -14.0f, 14.0f), Normalized(RandomPoint(rng, -1.0f, 1.0f)),
                   length(rng), inside);
}

class VectorTraversal : public ::testing::TestWithParam<Scene>
{
};

TEST_P(VectorTraversal, ReportsTheSameHitsAsThePlainTraversal)
{
    if (!KdTraversal::VectorAvailable())
        GTEST_SKIP() << "no AVX2 on this processor";
    const Scene scene = GetParam();
    kdTreeTrace tree;
    Fill(tree, scene, 11u);
    const size_t triangles = tree.GetTriangleStore().Count();
    RayMailbox plainMailbox(triangles);
    RayMailbox vectorMailbox(triangles);
    std::mt19937 rng(23);
    uint64_t id = 0;
    int hits = 0;
    int blocked = 0;
    int exits = 0;
    for (int i = 0; i < 6000; ++i) {
        SCOPED_TRACE(testing::Message() << Name(scene) << " ray " << i);
        const RayRecord ray = RayFor(scene, i, rng, id++);
        HitRecord plain;
        HitRecord vector;
        const bool plainFound = FindNearestHitPlain(tree, ray, plain, plainMailbox);
        const bool vectorFound = FindNearestHitVector(tree, ray, vector, vectorMailbox);
        ASSERT_EQ(vectorFound, plainFound);
        if (plainFound) {
            ++hits;
            exits += plain.exit ? 1 : 0;
            ASSERT_EQ(vector.triangle, plain.triangle);
            ASSERT_EQ(vector.t, plain.t);
            ASSERT_EQ(vector.beta, plain.beta);
            ASSERT_EQ(vector.gamma, plain.gamma);
            ASSERT_EQ(vector.exit, plain.exit);
            ASSERT_EQ(vector.position.x, plain.position.x);
            ASSERT_EQ(vector.normal.z, plain.normal.z);
        }
        const SceneTriangle* plainBlocker = FindAnyHitPlain(tree, ray, plainMailbox);
        ASSERT_EQ(FindAnyHitVector(tree, ray, vectorMailbox), plainBlocker);
        blocked += plainBlocker ? 1 : 0;
    }
    // The scenes are dense enough for both searches to find things, and back faces are found
    // except among twins, where the front twin wins each tie.
    EXPECT_GT(hits, 80);
    EXPECT_GT(blocked, 40);
    if (scene != Scene::Twins) {
        EXPECT_GT(exits, 10);
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, VectorTraversal,
                         ::testing::Values(Scene::Soup, Scene::Twins, Scene::Grid, Scene::Slivers,
                                           Scene::BoxesOnAGrid),
                         [](const testing::TestParamInfo<Scene>& info) {
                             return std::string(Name(info.param));
                         });

// Hand-worked ties through the whole tree (the public search, whichever path it takes): 20
// triangles in a row along x, 9 of them duplicated at x in [0, 1] so that the duplicates share
// a leaf with their originals.
struct TieScene
{
    kdTreeTrace tree;
    std::vector<const SceneTriangle*> placed;

    // Each entry: z of a triangle under (0.25, 0.25) and whether it is wound to face up (+z).
    explicit TieScene(const std::vector<std::pair<float, bool>>& layers)
    {
        TriangleStore& store = tree.GetTriangleStore();
        for (const auto& [z, up] : layers) {
            // Corners 0, 1, 2 clockwise seen from above face up (the normal e1 x e2 is +z).
            auto tri =
                up ? std::make_unique<SceneTriangle>(0, 0, TVec3f{0, 0, z}, TVec3f{0, 1, z}, TVec3f{1, 0, z})
                   : std::make_unique<SceneTriangle>(0, 0, TVec3f{0, 0, z}, TVec3f{1, 0, z}, TVec3f{0, 1, z});
            placed.push_back(tri.get());
            store.Add(std::move(tri));
        }
        // Far away filler so that the tree has inner nodes.
        for (int i = 0; i < 40; ++i) {
            const float x = 5.0f + float(i);
            store.Add(std::make_unique<SceneTriangle>(1, 0, TVec3f{x, 0, 0}, TVec3f{x + 0.5f, 0, 0},
                                                      TVec3f{x, 0.5f, 0.2f}));
            store.AddPlane(0, x + 0.5f);
        }
        Finish(tree);
    }
};

struct TieCase
{
    const char* name;
    std::vector<std::pair<float, bool>> layers;
    int inside;   // the ray's inside count
    int expected; // index into the layers of the triangle that wins
    bool expectedExit;
};

TEST(VectorTraversal, TieRulesHoldThroughTheTree)
{
    // The ray comes down from z = 1 with a segment of 2, so a layer at z sits at t = (1 - z) / 2.
    // A layer wound up faces the ray (front); one wound down is met from behind (back, exit).
    const TieCase cases[] = {
        // Two coincident front faces outside any object: equal t is not beyond the best, so the
        // one tested last (the second in the store) wins.
        {"coincident fronts", {{0.0f, true}, {0.0f, true}}, 0, 1, false},
        // Front and back at the same place: the front wins whichever comes first.
        {"front then back", {{0.0f, true}, {0.0f, false}}, 0, 0, false},
        {"back then front", {{0.0f, false}, {0.0f, true}}, 0, 1, false},
        // Inside an object (no plain comparison): a front 0.00001 of the segment beyond a back
        // (t 0.5 against 0.500005) still wins; a back 0.000005 before a front does not.
        {"front just beyond a back, inside", {{0.0f, false}, {-0.00001f, true}}, 1, 1, false},
        {"back just before a front, inside", {{-0.00001f, true}, {0.0f, false}}, 1, 0, false},
        // Outside the grace for a front beyond a back holds as well, but a front beyond a front
        // is simply farther; inside it is within the grace.
        {"front just beyond a back, outside", {{0.0f, false}, {-0.00001f, true}}, 0, 1, false},
        {"front just beyond a front, outside", {{0.0f, true}, {-0.00001f, true}}, 0, 0, false},
        {"front just beyond a front, inside", {{0.0f, true}, {-0.00001f, true}}, 1, 1, false},
        // Two coincident backs outside: equal t is rejected for a back against a back.
        {"coincident backs", {{0.0f, false}, {0.0f, false}}, 0, 0, true},
    };
    for (const TieCase& c : cases) {
        SCOPED_TRACE(c.name);
        TieScene s(c.layers);
        RayMailbox mailbox(s.tree.GetTriangleStore().Count());
        HitRecord hit;
        const RayRecord ray = MakeRay(7, {0.25f, 0.25f, 1.0f}, {0, 0, -1}, 2.0f, c.inside);
        ASSERT_TRUE(FindNearestHit(s.tree, ray, hit, mailbox));
        EXPECT_EQ(hit.triangle, s.placed[size_t(c.expected)]);
        EXPECT_EQ(hit.exit, c.expectedExit);
        // The plain path agrees, whichever path the public search took.
        RayMailbox plainMailbox(s.tree.GetTriangleStore().Count());
        HitRecord plain;
        ASSERT_TRUE(FindNearestHitPlain(s.tree, ray, plain, plainMailbox));
        EXPECT_EQ(plain.triangle, hit.triangle);
        EXPECT_EQ(plain.t, hit.t);
    }
}

TEST(VectorTraversal, MailboxNotesEveryTriangleItTests)
{
    if (!KdTraversal::VectorAvailable())
        GTEST_SKIP() << "no AVX2 on this processor";
    // One leaf of eight triangles fanned around (0, 0, 0) in the plane z = 0: a ray through the
    // fan (at (0.5, 0.3), in the first sector) tests all of them in the leaf (their block box
    // holds the ray) and hits one; each is then known for its ray id, with the result.
    kdTreeTrace tree;
    TriangleStore& store = tree.GetTriangleStore();
    for (int i = 0; i < 8; ++i) {
        const float a0 = 6.2831853f * float(i) / 8.0f;
        const float a1 = 6.2831853f * float(i + 1) / 8.0f;
        store.Add(std::make_unique<SceneTriangle>(0, 0, TVec3f{0, 0, 0},
                                                  TVec3f{std::cos(a1), std::sin(a1), 0},
                                                  TVec3f{std::cos(a0), std::sin(a0), 0}));
    }
    Finish(tree);
    ASSERT_EQ(tree.Nodes().size(), 1u); // eight triangles: one leaf
    RayMailbox mailbox(store.Count());
    HitRecord hit;
    const TVec3f down{0.1f, 0.05f, -1.0f};
    ASSERT_TRUE(
        FindNearestHitVector(tree, MakeRay(40, {0.3f, 0.2f, 2.0f}, Normalized(down), 10.0f), hit, mailbox));
    int hitsNoted = 0;
    for (size_t k = 0; k < store.Count(); ++k) {
        SCOPED_TRACE(k);
        const int q = mailbox.Query(k, 40);
        EXPECT_NE(q, 2); // tested with this ray
        hitsNoted += q == 0 ? 1 : 0;
        EXPECT_EQ(mailbox.Query(k, 41), 2);
    }
    EXPECT_EQ(hitsNoted, 1);
}

TEST(VectorTraversal, ManyCoincidentFacesInOneLeafKeepTheTieRules)
{
    // n triangles at the same place, one leaf (their box is flat), windings mixed: every third
    // faces away. Outside any object a front face at the best t replaces it, a back one does
    // not, so the last front face in the leaf's reference order wins. With 70 the vectorised
    // path gathers more candidates than it holds and searches the leaf the plain way.
    for (const int n : {40, 70}) {
        SCOPED_TRACE(n);
        kdTreeTrace tree;
        TriangleStore& store = tree.GetTriangleStore();
        std::vector<const SceneTriangle*> placed;
        int lastFront = -1;
        for (int i = 0; i < n; ++i) {
            const bool up = i % 3 != 1;
            auto tri =
                up ? std::make_unique<SceneTriangle>(0, 0, TVec3f{0, 0, 0}, TVec3f{0, 1, 0}, TVec3f{1, 0, 0})
                   : std::make_unique<SceneTriangle>(0, 0, TVec3f{0, 0, 0}, TVec3f{1, 0, 0}, TVec3f{0, 1, 0});
            placed.push_back(tri.get());
            store.Add(std::move(tri));
            lastFront = up ? i : lastFront;
        }
        Finish(tree);
        ASSERT_EQ(tree.Nodes().size(), 1u);
        RayMailbox mailbox(store.Count());
        HitRecord hit;
        const RayRecord ray = MakeRay(3, {0.25f, 0.25f, 1.0f}, {0, 0, -1}, 2.0f);
        ASSERT_TRUE(FindNearestHit(tree, ray, hit, mailbox));
        EXPECT_EQ(hit.triangle, placed[size_t(lastFront)]);
        EXPECT_FALSE(hit.exit);
        EXPECT_EQ(hit.t, 0.5f);
        // Every one of them was tested with this ray, and only the winner is noted as a hit
        // (each front face was accepted when tested, but the mailbox keeps what the test said
        // then: all fronts hit, no back did).
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(mailbox.Query(size_t(i), 3), i % 3 != 1 ? 0 : 1) << i;
        RayMailbox plainMailbox(store.Count());
        HitRecord plain;
        ASSERT_TRUE(FindNearestHitPlain(tree, ray, plain, plainMailbox));
        EXPECT_EQ(plain.triangle, hit.triangle);
        // From below only the faces turned down block, and the first of them in order is named.
        const RayRecord up = MakeRay(4, {0.25f, 0.25f, -1.0f}, {0, 0, 1}, 2.0f);
        EXPECT_EQ(FindAnyHit(tree, up, mailbox), placed[1]);
        EXPECT_EQ(FindAnyHitPlain(tree, up, plainMailbox), placed[1]);
    }
}

} // namespace
