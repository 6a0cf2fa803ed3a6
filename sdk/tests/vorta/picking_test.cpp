// Picking through the scene interfaces: a camera at (-10, 0, 0) looking along +x (screen
// left +y, screen up +z), field of view 90, square quads in the x = const planes.
#include "fake_scene.h"

#include <gtest/gtest.h>

namespace {

// Two triangles covering y in [y0, y1], z in [z0, z1] at the given x. The tests keep the
// diagonal away from the points they aim at.
std::vector<TVec3<float>> Quad(float x, float y0, float y1, float z0, float z1)
{
    return {{x, y0, z0}, {x, y1, z0}, {x, y1, z1}, {x, y0, z0}, {x, y1, z1}, {x, y0, z1}};
}

class PickingTest : public testing::Test
{
protected:
    void SetUp() override { scene.camera.SetRows({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-10, 0, 0}); }

    FakeNode* AddQuadNode(FakeNode* parent, const QString& name, float x)
    {
        FakeNode* node = parent->AddChild(NODE_TYPE_MESH, name);
        node->AddTriangles(Quad(x, -1, 2, -1, 1));
        return node;
    }

    FakeScene scene;
    const TVec2<float> viewport{100, 100};
};

} // namespace

TEST_F(PickingTest, CentrePixelPicksTheNearestQuad)
{
    AddQuadNode(scene.Root(), "far", 5);
    FakeNode* nearNode = AddQuadNode(scene.Root(), "near", 0);

    INode* node = nullptr;
    IMesh* mesh = nullptr;
    ASSERT_TRUE(FindNodeByScreenPoint(QPoint(50, 50), viewport, &scene, node, mesh));
    EXPECT_EQ(node, nearNode);
    EXPECT_EQ(mesh, nearNode->GetMeshes().front());

    TVec3<float> point{};
    ASSERT_TRUE(FindIntersectionByScreenPoint(QPoint(50, 50), viewport, &scene, point));
    EXPECT_NEAR(point.x, 0, 1e-4);
    EXPECT_NEAR(point.y, 0, 1e-4);
    EXPECT_NEAR(point.z, 0, 1e-4);
}

TEST_F(PickingTest, OwnVisibilityFlagDecides)
{
    FakeNode* farNode = AddQuadNode(scene.Root(), "far", 5);
    FakeNode* nearNode = AddQuadNode(scene.Root(), "near", 0);
    nearNode->SetVisible(false);

    // A hidden group does not hide its visible child, as the views draw it.
    FakeNode* hiddenGroup = scene.Root()->AddChild(NODE_TYPE_GROUP, "hidden group");
    hiddenGroup->SetVisible(false);
    FakeNode* middle = AddQuadNode(hiddenGroup, "middle", 2);

    INode* node = nullptr;
    IMesh* mesh = nullptr;
    ASSERT_TRUE(FindNodeByScreenPoint(QPoint(50, 50), viewport, &scene, node, mesh));
    EXPECT_EQ(node, middle);

    middle->SetVisible(false);
    ASSERT_TRUE(FindNodeByScreenPoint(QPoint(50, 50), viewport, &scene, node, mesh));
    EXPECT_EQ(node, farNode);
}

TEST_F(PickingTest, BackFacesArePickedToo)
{
    FakeNode* node = scene.Root()->AddChild(NODE_TYPE_MESH, "reversed");
    std::vector<TVec3<float>> quad = Quad(0, -1, 2, -1, 1);
    std::swap(quad[1], quad[2]);
    std::swap(quad[4], quad[5]);
    node->AddTriangles(quad);

    INode* hit = nullptr;
    IMesh* mesh = nullptr;
    EXPECT_TRUE(FindNodeByScreenPoint(QPoint(50, 50), viewport, &scene, hit, mesh));
    EXPECT_EQ(hit, node);
}

TEST_F(PickingTest, CornerPixelsLookUpLeftAndDownRight)
{
    // fov 90: the top-left pixel's ray runs (1, 1, 1) in (forward, left, up); it meets x = 0 at
    // y = 10, z = 10. The bottom-right one meets it at y = -10, z = -10.
    FakeNode* upLeft = scene.Root()->AddChild(NODE_TYPE_MESH, "up left");
    upLeft->AddTriangles(Quad(0, 9, 12, 9, 11));
    FakeNode* downRight = scene.Root()->AddChild(NODE_TYPE_MESH, "down right");
    downRight->AddTriangles(Quad(0, -12, -9, -11, -9));

    TVec3<float> point{};
    ASSERT_TRUE(FindIntersectionByScreenPoint(QPoint(0, 0), viewport, &scene, point));
    EXPECT_NEAR(point.x, 0, 1e-3);
    EXPECT_NEAR(point.y, 10, 1e-3);
    EXPECT_NEAR(point.z, 10, 1e-3);

    INode* node = nullptr;
    IMesh* mesh = nullptr;
    ASSERT_TRUE(FindNodeByScreenPoint(QPoint(100, 100), viewport, &scene, node, mesh));
    EXPECT_EQ(node, downRight);
}

TEST_F(PickingTest, WideViewFitsTheCameraFrameByHeight)
{
    // Camera aspect 1 in a 200 x 100 view: horizontal scale 0.5, so the right edge looks along
    // (1, -2, 0) and meets x = 0 at y = -20.
    FakeNode* target = scene.Root()->AddChild(NODE_TYPE_MESH, "right");
    target->AddTriangles(Quad(0, -21, -18, -1, 1));

    TVec3<float> point{};
    ASSERT_TRUE(FindIntersectionByScreenPoint(QPoint(200, 50), TVec2<float>{200, 100}, &scene, point));
    EXPECT_NEAR(point.y, -20, 1e-3);
    EXPECT_NEAR(point.z, 0, 1e-3);
}

TEST_F(PickingTest, NodeTransformsPlaceTheTriangles)
{
    // Local quad at x = 1, scaled by 2 by the group, then moved 3 along x by the node itself:
    // world x = (1 + 3) * 2 = 8 (the node's matrix acts before its parent's).
    FakeNode* group = scene.Root()->AddChild(NODE_TYPE_GROUP, "scaled");
    group->SetMatrix(ScaleMatrix(2, 2, 2));
    FakeNode* node = AddQuadNode(group, "moved", 1);
    node->SetMatrix(TranslationMatrix(3, 0, 0));

    TVec3<float> point{};
    ASSERT_TRUE(FindIntersectionByScreenPoint(QPoint(50, 50), viewport, &scene, point));
    EXPECT_NEAR(point.x, 8, 1e-4);
}

TEST_F(PickingTest, MissClearsTheOutputs)
{
    AddQuadNode(scene.Root(), "behind the camera", -20);
    FakeNode* lamp = scene.Root()->AddChild(NODE_TYPE_LIGHT, "lamp");
    lamp->AddTriangles(Quad(0, -1, 2, -1, 1)); // not a mesh node: never picked

    INode* node = scene.Root();
    IMesh* mesh = reinterpret_cast<IMesh*>(this);
    EXPECT_FALSE(FindNodeByScreenPoint(QPoint(50, 50), viewport, &scene, node, mesh));
    EXPECT_EQ(node, nullptr);
    EXPECT_EQ(mesh, nullptr);

    TVec3<float> point{7, 7, 7};
    EXPECT_FALSE(FindIntersectionByScreenPoint(QPoint(50, 50), viewport, &scene, point));
    EXPECT_FALSE(FindIntersectionByScreenPoint(QPoint(50, 50), TVec2<float>{0, 0}, &scene, point));
}

TEST_F(PickingTest, IndicesOutsideThePartAreIgnored)
{
    // One triangle refers past the part's three vertices; two trailing indices make no triangle.
    std::vector<Vertex> vertices(3);
    vertices[0].pos = {0, -1, -1};
    vertices[1].pos = {0, 2, -1};
    vertices[2].pos = {0, -1, 2};
    FakeNode* node = scene.Root()->AddChild(NODE_TYPE_MESH, "broken");
    node->AddPart(vertices, {0, 1, 7, 0, 1});

    INode* hit = nullptr;
    IMesh* mesh = nullptr;
    EXPECT_FALSE(FindNodeByScreenPoint(QPoint(50, 50), viewport, &scene, hit, mesh));

    node->AddPart(vertices, {0, 2, 1});
    EXPECT_TRUE(FindNodeByScreenPoint(QPoint(50, 50), viewport, &scene, hit, mesh));
    EXPECT_EQ(hit, node);
}

TEST(CameraVectors, PositionIsRowThreeAndDirectionRowZeroNormalised)
{
    FakeCamera camera;
    camera.SetRows({0, 3, -4}, {1, 0, 0}, {0, 0.8f, 0.6f}, {1, 2, 3});
    const TVec3<float> p = GetCameraPosition(&camera);
    EXPECT_EQ(p.x, 1);
    EXPECT_EQ(p.y, 2);
    EXPECT_EQ(p.z, 3);
    const TVec3<float> d = GetCameraDirection(&camera);
    EXPECT_NEAR(d.x, 0, 1e-6);
    EXPECT_NEAR(d.y, 0.6, 1e-6);
    EXPECT_NEAR(d.z, -0.8, 1e-6);
}

TEST(RaySegment, TraceGivesTheEntryParameter)
{
    const TBBox<float> box{{0, 0, 0}, {1, 1, 1}};
    struct
    {
        const char* name;
        TVec3<float> origin, end;
        float expected; // >= 1 means a miss
    } cases[] = {
        {"enters a quarter of the way", {-1, 0.5f, 0.5f}, {3, 0.5f, 0.5f}, 0.25f},
        {"starts inside", {0.5f, 0.5f, 0.5f}, {3, 3, 3}, 0.0f},
        {"passes beside", {-1, 2, 0.5f}, {3, 2, 0.5f}, 1.0f},
        {"stops short", {-3, 0.5f, 0.5f}, {-1, 0.5f, 0.5f}, 1.0f},
        {"points away", {-1, 0.5f, 0.5f}, {-3, 0.5f, 0.5f}, 1.0f},
        {"diagonal", {-1, -1, -1}, {1, 1, 1}, 0.5f},
        {"parallel inside the slab", {0.5f, -2, 0.5f}, {0.5f, 2, 0.5f}, 0.5f},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const float t = Ray(k.origin, k.end).Trace(box);
        if (k.expected >= 1.0f)
            EXPECT_GE(t, 1.0f);
        else
            EXPECT_NEAR(t, k.expected, 1e-6);
    }
    const TBBox<float> empty{{1, 1, 1}, {0, 0, 0}};
    EXPECT_GE(Ray({-1, 0.5f, 0.5f}, {3, 0.5f, 0.5f}).Trace(empty), 1.0f);
}

TEST(RaySegment, ClipMovesTheEnd)
{
    Ray ray({1, 2, 3}, {5, 2, -1});
    ray.Clip(0.25f);
    EXPECT_EQ(ray.origin.x, 1);
    EXPECT_FLOAT_EQ(ray.end.x, 2);
    EXPECT_FLOAT_EQ(ray.end.y, 2);
    EXPECT_FLOAT_EQ(ray.end.z, 2);
}
