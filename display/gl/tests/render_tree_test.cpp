// The render-node tree: world boxes, parts, lights within reach and the mirroring of the
// scene's insertions, removals and moves; and the render camera.
#include "gl_fixture.h"

#include "light_node.h"
#include "render_camera.h"
#include "render_mesh.h"
#include "render_node.h"
#include "scene_renderer.h"

#include <vortatest/mesh_fixtures.h>

#include <hostcore/free_camera.h>
#include <hostcore/light_node.h>
#include <hostcore/mesh_node.h>

#include <cmath>
#include <cstring>

using vistagl::RenderNode;

namespace {

TEST(RenderTreeMathTest, AWorldBoxHoldsTheTurnedAndScaledLocalBox)
{
    // Half sizes (1, 2, 3) turned 90 degrees about z become (2, 1, 3); scaled 2 in x first.
    Matrix world;
    Matrix::Identity(world);
    Matrix::SetRotationDegrees(world, {0, 0, 90});
    Matrix::ScaleAxes(world, {2, 1, 1});
    Matrix::SetTranslation(world, {10, 0, 0});
    const TBBox<float> box = vistagl::WorldBox({{-1, -2, -3}, {1, 2, 3}}, world);
    EXPECT_NEAR(box.min.x, 8, 1e-5);
    EXPECT_NEAR(box.max.x, 12, 1e-5);
    EXPECT_NEAR(box.min.y, -2, 1e-5);
    EXPECT_NEAR(box.max.y, 2, 1e-5);
    EXPECT_NEAR(box.min.z, -3, 1e-5);
    EXPECT_NEAR(box.max.z, 3, 1e-5);
    EXPECT_FALSE(vistagl::WorldBox(TBBox<float>::Empty(), world).IsValid());
}

TEST(RenderTreeMathTest, DistancesToABoxAreZeroInside)
{
    const TBBox<float> box{{0, 0, 0}, {2, 2, 2}};
    EXPECT_FLOAT_EQ(vistagl::SquaredDistanceToBox({1, 1, 1}, box), 0);
    EXPECT_FLOAT_EQ(vistagl::SquaredDistanceToBox({5, 1, 1}, box), 9);
    EXPECT_FLOAT_EQ(vistagl::SquaredDistanceToBox({-3, 6, 1}, box), 9 + 16);
}

TEST(RenderTreeMathTest, TrianglesWithAnIndexBeyondTheVerticesAreLeftOut)
{
    const std::vector<quint32> indices{0, 1, 2, 2, 1, 7, 3, 2, 1, 0, 1};
    EXPECT_EQ(vistagl::ValidTriangles(indices, 4), (std::vector<quint32>{0, 1, 2, 3, 2, 1}));
    EXPECT_TRUE(vistagl::ValidTriangles({5, 6, 7}, 4).empty());
}

class RenderTreeTest : public GlTest
{
protected:
    vistagl::SceneRenderer* Renderer()
    {
        if (!view) {
            MakeView();
            EXPECT_FALSE(Render(8, 8).isNull());
        }
        return view->Renderer();
    }
};

TEST_F(RenderTreeTest, APartTooSmallToDrawStillWidensTheBounds)
{
    std::vector<Vertex> vertices;
    std::vector<quint32> indices;
    AppendBox({{0, 0, 0}, {1, 1, 1}}, vertices, indices);
    std::vector<MeshPartData> parts(2);
    parts[0].name = parts[0].material = QStringLiteral("Box");
    parts[0].vertices = vertices;
    parts[0].indices = indices;
    parts[1].name = parts[1].material = QStringLiteral("Line");
    parts[1].vertices = {MakeVertex(5, 5, 5), MakeVertex(6, 6, 6)};
    parts[1].indices = {0, 1};
    ::MeshNode* node = scene->CreateStaticMesh(QStringLiteral("Mixed"), parts);
    scene->AddNode(node, nullptr);
    auto* mesh = dynamic_cast<vistagl::MeshNode*>(Renderer()->Root()->Find(node));
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->Meshes().size(), 1u);
    EXPECT_FLOAT_EQ(mesh->Bounds().min.x, 0);
    EXPECT_FLOAT_EQ(mesh->Bounds().max.x, 6);
    EXPECT_TRUE(mesh->SortPerPart());
}

TEST_F(RenderTreeTest, LightsAreCollectedOnlyWhenTheyReachBeyondTheBox)
{
    ::LightNode* light = AddLight({13, 0, 0});
    light->SetAttenuationEnd(3);
    // The box below ends at x = 10: the light is exactly at its reach.
    AddBox(QStringLiteral("Box"), {{0, 0, 0}, {10, 1, 1}}, QStringLiteral("#ffffff"));
    vistagl::SceneRenderer* renderer = Renderer();
    std::vector<vistagl::LightNode*> lights;
    vistagl::CollectLightsReachingBox(renderer->Root(), lights, {{0, 0, 0}, {10, 1, 1}});
    EXPECT_TRUE(lights.empty());
    vistagl::CollectLightsReachingBox(renderer->Root(), lights, {{0, 0, 0}, {10.5f, 1, 1}});
    EXPECT_EQ(lights.size(), 1u);
    light->SetVisible(false);
    lights.clear();
    vistagl::CollectLightsReachingBox(renderer->Root(), lights, {{0, 0, 0}, {10.5f, 1, 1}});
    EXPECT_TRUE(lights.empty());
}

TEST_F(RenderTreeTest, TheTreeFollowsInsertionsMovesAndRemovals)
{
    GroupNode* group = scene->CreateGroup(QStringLiteral("Group"));
    scene->AddNode(group, nullptr);
    ::MeshNode* box = AddBox(QStringLiteral("Box"), {{0, 0, 0}, {1, 1, 1}}, QStringLiteral("#ffffff"));
    vistagl::SceneRenderer* renderer = Renderer();
    RenderNode* root = renderer->Root();
    RenderNode* groupNode = root->Find(group);
    ASSERT_NE(groupNode, nullptr);
    ASSERT_NE(root->Find(box), nullptr);

    // Inserted later: mirrored at once.
    ::MeshNode* second =
        AddBox(QStringLiteral("Second"), {{0, 0, 0}, {1, 1, 1}}, QStringLiteral("#ffffff"), 1.0f);
    RenderNode* secondNode = root->Find(second);
    ASSERT_NE(secondNode, nullptr);
    EXPECT_EQ(secondNode->Parent(), root);

    // Moved into the group: appended as its last child.
    scene->Drag(group, 0, NodeList{second});
    EXPECT_EQ(secondNode->Parent(), groupNode);
    ASSERT_FALSE(groupNode->Children().empty());
    EXPECT_EQ(groupNode->Children().back(), secondNode);

    // A translation of the group moves the world box of its child.
    group->SetTranslation({5, 0, 0}, false);
    auto* secondMesh = dynamic_cast<vistagl::MeshNode*>(secondNode);
    ASSERT_NE(secondMesh, nullptr);
    EXPECT_FLOAT_EQ(secondMesh->Bounds().min.x, 5);

    // Selected, then removed with the group: the view forgets it.
    scene->SetSelection(NodeList{second}, SELECTION_REPLACE);
    EXPECT_EQ(view->SelectedNodes().size(), 1u);
    scene->Delete(NodeList{group});
    EXPECT_EQ(root->Find(group), nullptr);
    EXPECT_EQ(root->Find(second), nullptr);
    EXPECT_TRUE(view->SelectedNodes().empty());
    scene->SetSelection(NodeList{}, SELECTION_REPLACE);
    EXPECT_FALSE(Render(8, 8).isNull());
}

TEST_F(RenderTreeTest, TheRenderCameraFollowsTheCameraAndTheAspects)
{
    LookAt({0, 0, 0}, 10, 90, 0, 40, 1.0f);
    vistagl::RenderCamera camera(scene->Camera());
    auto project = [&camera](const TVec3<float>& p) {
        TVec4 clip{p.x, p.y, p.z, 1.0f};
        Matrix::TransformVec4(clip, camera.ViewProjection());
        return TVec3<float>{clip.x / clip.w, clip.y / clip.w, clip.w};
    };
    // Looking along +y from 10 in front: the centre in the middle at depth 10.
    TVec3<float> centre = project({0, 0, 0});
    EXPECT_NEAR(centre.x, 0, 1e-5);
    EXPECT_NEAR(centre.y, 0, 1e-5);
    EXPECT_NEAR(centre.z, 10, 1e-4);
    // A point on the top edge of a 40-degree view at that distance.
    const float edge = 10.0f * std::tan(20.0f * 3.14159265f / 180.0f);
    EXPECT_NEAR(project({0, 0, edge}).y, 1.0f, 1e-4);
    // +x is to the right.
    EXPECT_GT(project({1, 0, 0}).x, 0.0f);

    // A view twice as wide with the same frame: the top edge stays, x halves.
    const Matrix view = camera.View();
    camera.SetAspectAndFov(2.0f, 1.0f);
    EXPECT_NEAR(project({0, 0, edge}).y, 1.0f, 1e-4);
    EXPECT_NEAR(project({edge, 0, 0}).x, 0.5f, 1e-4);
    EXPECT_EQ(std::memcmp(view.m, camera.View().m, sizeof(view.m)), 0);

    // A camera change moves the view.
    LookAt({0, 0, 0}, 20, 90, 0, 40, 1.0f);
    EXPECT_NEAR(project({0, 0, 0}).z, 20, 1e-4);
}

} // namespace
