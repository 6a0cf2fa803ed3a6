// Triangle records: rounding, the precomputed projection, the two intersection tests, and the
// store's walk over a mesh node.
#include "scene_materials.h"
#include "scene_triangle.h"
#include "triangle_store.h"

#include <vorta/Mesh.h>
#include <vorta/Scene.h>

#include <gtest/gtest.h>

namespace {

// Checks the triangle record and the store that fills itself with such records. The geometry tests
// mostly use one unit triangle, so that edges, hit parameters and weights can be followed by hand.
// IntersectNearest reads and updates a HitRecord holding the best hit so far, while IntersectAny
// only answers whether something blocks. The store tests feed fake meshes and nodes through
// AddMeshNode, with an Adder carrying the running mesh index from call to call.
TEST(SceneTriangle, CornersSnapDownToAGridOfOneHundredThousandth)
{
    struct Case
    {
        float in;
        // Rounding goes towards minus infinity, not towards zero: -0.000001 becomes -0.00001 and
        // -1.234561 becomes -1.23457. Values already on the grid, such as 2, stay.
        float out;
    } cases[] = {{0.123456f, 0.12345f}, {-0.000001f, -0.00001f}, {2.0f, 2.0f}, {-1.234561f, -1.23457f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_FLOAT_EQ(SceneTriangle::Round(c.in), c.out);
    }
}

// A right-angled triangle in the plane z = 0 with its right angle at the origin. The indices 3 and
// 4 are arbitrary.
SceneTriangle UnitTriangle()
{
    return SceneTriangle(3, 4, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
}

TEST(SceneTriangle, RecordOfTheUnitTriangle)
{
    const SceneTriangle t = UnitTriangle();
    // Corner 1 is the base and both edges start there: e1 = corner 0 - corner 1 = (-1, 0, 0), e2 =
    // corner 2 - corner 1 = (-1, 1, 0).
    EXPECT_EQ(t.compact.base, (TVec3f{1, 0, 0}));
    EXPECT_EQ(t.e1, (TVec3f{-1, 0, 0}));
    EXPECT_EQ(t.e2, (TVec3f{-1, 1, 0}));
    // e1 x e2 = (0, 0, -1), so with this corner order the front side faces down, towards -z.
    EXPECT_EQ(t.Normal(), (TVec3f{0, 0, -1}));
    // The projection keeps the x and y axes and drops z, the axis along which the normal points.
    EXPECT_EQ(t.compact.u, 0u);
    EXPECT_EQ(t.compact.v, 1u);
    // det = e2.u e1.v - e2.v e1.u = 1, so the coefficients are the edge terms themselves.
    EXPECT_FLOAT_EQ(t.compact.coefficients[0], -1.0f);
    EXPECT_FLOAT_EQ(t.compact.coefficients[1], 1.0f);
    EXPECT_FLOAT_EQ(t.compact.coefficients[2], -1.0f);
    EXPECT_FLOAT_EQ(t.compact.coefficients[3], 0.0f);
    EXPECT_EQ(t.Identity(), &t);
    EXPECT_EQ(t.Corner(0), (TVec3f{0, 0, 0}));
    EXPECT_EQ(t.Corner(2), (TVec3f{0, 1, 0}));
    EXPECT_EQ(t.box.max, (TVec3f{1, 1, 0}));
}

TEST(SceneTriangle, DownwardSegmentIsABackHit)
{
    const SceneTriangle t = UnitTriangle();
    HitRecord hit;
    // t is a fraction of the segment vector, not a distance: from z = 1 with a vector of -2 the
    // plane z = 0 is reached at 1 / 2.
    ASSERT_TRUE(SceneTriangle::IntersectNearest(t.compact, {0.25f, 0.25f, 1}, {0, 0, -2}, true, hit));
    EXPECT_FLOAT_EQ(hit.t, 0.5f);
    // Beta 0.5 for corner 0 and gamma 0.25 for corner 2 leave 0.25 for corner 1: 0.25 (1, 0) +
    // 0.25 (0, 1) gives the hit point (0.25, 0.25).
    EXPECT_FLOAT_EQ(hit.beta, 0.5f);
    EXPECT_FLOAT_EQ(hit.gamma, 0.25f);
    // The segment runs in the direction of the normal, so it leaves through the back of the face.
    EXPECT_TRUE(hit.exit);
    // Only the compact part was passed in, yet the hit names the whole triangle, whose normals and
    // UVs shading needs.
    EXPECT_EQ(hit.triangle, &t);
    // The any-hit test counts front faces only, so the same segment is not blocked.
    EXPECT_FALSE(SceneTriangle::IntersectAny(t.compact, {0.25f, 0.25f, 1}, {0, 0, -2}));
}

TEST(SceneTriangle, UpwardSegmentIsAFrontHitAndBlocks)
{
    const SceneTriangle t = UnitTriangle();
    HitRecord hit;
    ASSERT_TRUE(SceneTriangle::IntersectNearest(t.compact, {0.25f, 0.25f, -1}, {0, 0, 2}, true, hit));
    EXPECT_FLOAT_EQ(hit.t, 0.5f);
    EXPECT_FALSE(hit.exit);
    EXPECT_TRUE(SceneTriangle::IntersectAny(t.compact, {0.25f, 0.25f, -1}, {0, 0, 2}));
    // A blocker exactly at the segment's end does not count.
    EXPECT_FALSE(SceneTriangle::IntersectAny(t.compact, {0.25f, 0.25f, -1}, {0, 0, 1}));
    // Outside the triangle.
    EXPECT_FALSE(SceneTriangle::IntersectAny(t.compact, {0.75f, 0.75f, -1}, {0, 0, 2}));
}

TEST(SceneTriangle, FrontFacesWinNearTiesAgainstBackFaces)
{
    const SceneTriangle t = UnitTriangle();
    struct Case
    {
        const char* name;
        float bestT;
        bool bestExit;
        bool sameSide;
        // The sign picks the side: a positive origin looks down and gives a back hit, a negative
        // one looks up and gives a front hit. For example, -1.1 is a front hit at 0.55, too far
        // behind 0.5 to pass as a tie.
        float originZ; // segment (0, 0, +-2): hit at t = |originZ| / 2
        bool accepted;
    } cases[] = {
        // Best: a front hit at 0.5. A back hit at 0.499995 loses, a front hit at 0.500005 wins.
        {"back just before front best", 0.5f, false, false, 0.99999f, false},
        {"front just after front best", 0.5f, false, false, -1.00001f, true},
        {"front well after", 0.5f, false, false, -1.1f, false},
        // Same-side rules when the ray is outside every object.
        {"same side front after", 0.5f, false, true, -1.00001f, false},
        {"same side back equal exit", 0.5f, true, true, 1.0f, false},
        {"same side back before exit", 0.5f, true, true, 0.9f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HitRecord hit;
        // Seeds the record as if an earlier triangle had been hit already; the test then decides
        // whether this triangle replaces that hit.
        hit.t = c.bestT;
        hit.exit = c.bestExit;
        const TVec3f origin{0.25f, 0.25f, c.originZ};
        const TVec3f segment{0, 0, c.originZ > 0 ? -2.0f : 2.0f};
        EXPECT_EQ(SceneTriangle::IntersectNearest(t.compact, origin, segment, c.sameSide, hit), c.accepted);
    }
}

TEST(SceneTriangle, DegenerateTriangleIsNeverHit)
{
    // The corners lie on one line, so the cross product is zero and there is no plane to hit. The
    // segment below passes straight through the middle corner, (1, 1, 1).
    const SceneTriangle t(0, 0, {0, 0, 0}, {1, 1, 1}, {2, 2, 2});
    EXPECT_EQ(t.Normal(), (TVec3f{0, 0, 0}));
    HitRecord hit;
    EXPECT_FALSE(SceneTriangle::IntersectNearest(t.compact, {1, 1, 5}, {0, 0, -10}, true, hit));
    EXPECT_FALSE(SceneTriangle::IntersectAny(t.compact, {1, 1, 5}, {0, 0, -10}));
}

TEST(SceneTriangle, AttributesInterpolateFromCornerOne)
{
    SceneTriangle t = UnitTriangle();
    t.SetUVs({0, 0}, {1, 0}, {0, 1});
    t.SetNormals({0, 0, 2}, {0, 0, 2}, {0, 2, 0});
    // beta weights corner 0, gamma corner 2, corner 1 gets the rest.
    const TVec2f uv = t.InterpolateUV(0.5f, 0.25f);
    EXPECT_FLOAT_EQ(uv.x, 0.25f);
    EXPECT_FLOAT_EQ(uv.y, 0.25f);
    // Corners 1 and 2 count half each: 0.5 (0, 0, 2) + 0.5 (0, 2, 0) = (0, 1, 1), which has to
    // come back with unit length.
    const TVec3f n = t.InterpolateNormal(0.0f, 0.5f);
    EXPECT_NEAR(n.y, std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(n.z, std::sqrt(0.5f), 1e-6f);
}

// ---- the store's walk over mesh nodes

class FakeMesh : public IMesh
{
public:
    std::vector<Vertex> vertices;
    std::vector<quint32> indices;
    IMaterial* material = nullptr;
    const std::vector<Vertex>& GetVertices() const override { return vertices; }
    const std::vector<quint32>& GetIndices() const override { return indices; }
    IMaterial* GetMaterial() const override { return material; }
    // The fakes report empty boxes, so the scene box expected below can only come from the
    // vertices.
    TBBox<float> GetBBox() const override { return TBBox<float>::Empty(); }
    QString GetName() const override { return QString(); }
};

class FakeMeshNode : public IMeshNode
{
public:
    // Plain pointers without ownership: one mesh may be a part of several nodes, as in the first
    // store test.
    std::vector<IMesh*> parts;
    std::vector<IMesh*> GetMeshes() const override { return parts; }
    std::vector<IMaterial*> GetMaterials() const override { return {}; }
    TBBox<float> GetBBox() const override { return TBBox<float>::Empty(); }
    IGenerator* GetGenerator() const override { return nullptr; }
    void PutToTheFloor() override {}
    void NormalizeScaleAndPosition() override {}
};

// Notes the index pairs in call order and ignores the material, which is null for the fake meshes
// here. A call is expected for each part all the same.
class RecordingMaterials : public ISceneMaterialsSetup
{
public:
    std::vector<std::pair<int64_t, int64_t>> calls;
    void SetMaterial(int64_t mesh, int64_t part, IMaterial*) override { calls.emplace_back(mesh, part); }
};

Vertex V(float x, float y, float z)
{
    Vertex v{};
    v.pos = {x, y, z};
    v.normal = {0, 0, 1};
    v.mark = -1;
    return v;
}

TEST(TriangleStore, MeshNodesGetRunningIndicesAndUpperBoxPlanes)
{
    FakeMesh a;
    a.vertices = {V(0, 0, 0), V(1, 0, 0), V(0, 1, 0), V(1, 1, 0)};
    a.indices = {0, 1, 2, 1, 3, 2, 0}; // a trailing index is ignored
    FakeMesh b;
    b.vertices = {V(0, 0, 1), V(1, 0, 1), V(0, 1, 1)};
    b.indices = {0, 1, 2};
    FakeMeshNode first;
    first.parts = {&a, &b};
    FakeMeshNode second;
    second.parts = {&b};

    TriangleStore store;
    RecordingMaterials materials;
    // The adder lives across both AddMeshNode calls; its index goes up by one per node, while the
    // part index starts again at 0.
    TriangleStore::Adder adder{&store, 0};
    Matrix M;
    // Only the first node is moved, so its x values run from 10 to 11 and those of the second from
    // 0 to 1.
    Matrix::Translation(M, {10, 0, 0});
    TriangleStore::AddMeshNode(adder, &first, M, &materials);
    Matrix::Identity(M);
    TriangleStore::AddMeshNode(adder, &second, M, &materials);

    ASSERT_EQ(store.Count(), 4u);
    EXPECT_EQ(store.Triangle(0).meshIndex, 0);
    EXPECT_EQ(store.Triangle(0).partIndex, 0);
    EXPECT_EQ(store.Triangle(2).partIndex, 1);
    EXPECT_EQ(store.Triangle(3).meshIndex, 1);
    EXPECT_EQ(adder.meshIndex, 2);
    EXPECT_EQ(store.Triangle(0).Corner(0), (TVec3f{10, 0, 0}));
    EXPECT_EQ(materials.calls, (std::vector<std::pair<int64_t, int64_t>>{{0, 0}, {0, 1}, {1, 0}}));
    // The planes are read after sorting: the moved node was added first, so its 11 came in before
    // the 1.
    store.SortPlanes();
    // The triangles that share the upper bound 11 leave one entry: duplicates are merged.
    EXPECT_EQ(store.Planes(0), (std::vector<float>{1.0f, 11.0f}));
    // The upper z of 0 of the first mesh, which is also the lower end of the scene box, is not
    // listed.
    EXPECT_EQ(store.Planes(2), (std::vector<float>{1.0f}));
    EXPECT_EQ(store.SceneBox().min, (TVec3f{0, 0, 0}));
    EXPECT_EQ(store.SceneBox().max, (TVec3f{11, 1, 1}));
}

TEST(TriangleStore, TriplesPointingOutsideThePartAreDropped)
{
    FakeMesh a;
    a.vertices = {V(0, 0, 0), V(1, 0, 0), V(0, 1, 0)};
    // Of the four triples, (0, 1, 3) and (7, 1, 2) point past the three vertices; 3 is the first
    // index out of range. The valid triple after them must still be taken.
    a.indices = {0, 1, 2, 0, 1, 3, 7, 1, 2, 2, 1, 0};
    FakeMeshNode node;
    node.parts = {&a};
    TriangleStore store;
    TriangleStore::Adder adder{&store, 0};
    Matrix M;
    Matrix::Identity(M);
    // A null materials receiver is allowed; the triangles are stored all the same.
    TriangleStore::AddMeshNode(adder, &node, M, nullptr);
    ASSERT_EQ(store.Count(), 2u);
    // The second record comes from (2, 1, 0), so its corner 0 is vertex 2.
    EXPECT_EQ(store.Triangle(1).Corner(0), (TVec3f{0, 1, 0}));
}

TEST(TriangleStore, NodeWithoutPartsStillTakesAMeshIndex)
{
    FakeMeshNode empty;
    TriangleStore store;
    TriangleStore::Adder adder{&store, 5};
    Matrix M;
    Matrix::Identity(M);
    TriangleStore::AddMeshNode(adder, &empty, M, nullptr);
    // An empty node uses up index 5, which keeps mesh indices in step with the nodes added,
    // whether or not they yield triangles.
    EXPECT_EQ(adder.meshIndex, 6);
    EXPECT_TRUE(store.Planes(0).empty());
}

} // namespace
