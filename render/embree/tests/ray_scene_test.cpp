/*
 * Builds small scenes through the shared rig and checks what the ray tracer's scene holds and what
 * rays hit in it. Nodes and lights are added first, then Build turns them into parts, light
 * records and Embree geometry, and a preview build can add the grid and selection boxes after the
 * parts. The overlay shapes are also checked on their own, straight from the functions that
 * generate their vertices and indices.
 */
#include "overlay_geometry.h"
#include "tracer_rig.h"

#include <gtest/gtest.h>

using rayfleet::TracerRay;

namespace {

// Shoots a ray straight down from z = 5 and tells whether it hits. The id is written on a miss
// too, so it is meaningful only when the result is true.
bool HitsDown(const rayfleet::RayScene& rs, float x, float y, uint32_t* id = nullptr)
{
    TracerRay ray({x, y, 5.0f}, {0.0f, 0.0f, -1.0f}, 8, false, 100.0f);
    rs.Intersect(ray);
    if (id)
        *id = ray.GeometryId();
    return ray.Hit();
}

TEST(RaySceneTest, VisibleMeshUnderAHiddenGroupIsRendered)
{
    TracerRig rig;
    INode* group = rig.scene->GetRoot()->AddGroup(QStringLiteral("group"));
    std::vector<Vertex> v = {MakeVertex(-1, -1, 0), MakeVertex(-1, 1, 0), MakeVertex(1, -1, 0)};
    AddStaticMeshNode(rig.scene, QStringLiteral("child"), v, {0, 1, 2}, QStringLiteral("Default"), {},
                      static_cast<HostNode*>(group));
    // Hiding a group does not hide its children: a mesh is left out by its own flag alone, so one
    // part remains of the two meshes.
    group->SetVisible(false);
    MeshNode* hidden = rig.AddTriangle(QStringLiteral("hidden"), -2.0f);
    hidden->SetVisible(false);
    rayfleet::RayScene& rs = rig.Build();
    EXPECT_EQ(rs.Parts().size(), 1u);
    EXPECT_TRUE(HitsDown(rs, -0.5f, -0.5f));
}

TEST(RaySceneTest, SceneWithoutVisibleMeshesMissesEverywhere)
{
    TracerRig rig;
    rayfleet::RayScene& rs = rig.Build();
    // An empty scene still has an Embree scene, so that rays can be traced without a special case.
    ASSERT_NE(rs.EmbreeScene(), nullptr);
    EXPECT_TRUE(rs.Parts().empty());
    EXPECT_FALSE(HitsDown(rs, 0.0f, 0.0f));
}

TEST(RaySceneTest, PartsComeFirstAndTheGridAfterThem)
{
    TracerRig rig;
    rig.AddTriangle(QStringLiteral("a"), 1.0f, 0.5f);
    rig.AddTriangle(QStringLiteral("b"), 2.0f, 0.5f);
    rayfleet::RayScene& preview = rig.Build(true, true);
    ASSERT_EQ(preview.Parts().size(), 2u);
    // Geometry ids follow the order of attachment: the meshes take 0 and 1, so the grid gets 2,
    // and a part's id doubles as its index in Parts().
    EXPECT_EQ(preview.GridGeometry(), 2u);
    // A value no geometry here has, so that an id left unwritten can't pass for the right one.
    uint32_t id = 99;
    ASSERT_TRUE(HitsDown(preview, -0.3f, -0.3f, &id));
    EXPECT_EQ(id, 1u); // "b" lies higher
    // The final kind never carries the grid.
    rayfleet::RayScene& final = rig.Build(false, true);
    EXPECT_EQ(final.GridGeometry(), RTC_INVALID_GEOMETRY_ID);
    EXPECT_FALSE(HitsDown(final, 0.0f, 5.0f));
}

// Embree's u weighs the second vertex and v the third. With the second at (0, 1) and the third at
// (1, 0), the point (0.2, 0.3) has u = 0.3 and v = 0.2; mixing the two up would give the texture
// coordinate (0.3, 0.2).
TEST(RaySceneTest, InterpolatedValuesFollowEmbreesBarycentrics)
{
    TracerRig rig;
    // Texture coordinates equal to the positions, normals leaning with x.
    std::vector<Vertex> v = {MakeVertex(0, 0, 0, 0, 0, 1, 0, 0), MakeVertex(0, 1, 0, 0, 0, 1, 0, 1),
                             MakeVertex(1, 0, 0, 1, 0, 1, 1, 0)};
    AddStaticMeshNode(rig.scene, QStringLiteral("t"), v, {0, 1, 2});
    rayfleet::RayScene& rs = rig.Build();
    const float points[][2] = {{0.2f, 0.3f}, {0.6f, 0.1f}, {0.05f, 0.9f}};
    for (const auto& p : points) {
        SCOPED_TRACE(p[0]);
        TracerRay ray({p[0], p[1], 1.0f}, {0.0f, 0.0f, -1.0f}, 8, false, 10.0f);
        rs.Intersect(ray);
        ASSERT_TRUE(ray.Hit());
        // Triangle records must keep the order of the primitives given to Embree, because the
        // primitive id is used directly as the index.
        const rayfleet::TriangleRecord& t = rs.Parts()[0]->triangles[ray.PrimitiveId()];
        const TVec2<float> uv = rayfleet::Interpolate(t.uv, ray.hit.hit.u, ray.hit.hit.v);
        EXPECT_NEAR(uv.x, p[0], 1e-5f);
        EXPECT_NEAR(uv.y, p[1], 1e-5f);
        // The interpolated normal is not normalised, so its x is still the plain weight of the
        // third vertex, which equals the point's x.
        const TVec3<float> n = rayfleet::Interpolate(t.normal, ray.hit.hit.u, ray.hit.hit.v);
        EXPECT_NEAR(n.x, p[0], 1e-5f);
    }
}

TEST(RaySceneTest, TrianglesNamingMissingVerticesAreLeftOut)
{
    TracerRig rig;
    // Four vertices make 0 to 3 the valid indices. The eight indices form two whole triangles, of
    // which the one with 7 is dropped, and the last two can't form a third.
    std::vector<Vertex> v = {MakeVertex(0, 0, 0), MakeVertex(0, 1, 0), MakeVertex(1, 0, 0),
                             MakeVertex(1, 1, 0)};
    // One good triangle, one naming vertex 7, then two left-over indices.
    AddStaticMeshNode(rig.scene, QStringLiteral("t"), v, {0, 1, 2, 1, 7, 2, 3, 1});
    rayfleet::RayScene& rs = rig.Build();
    ASSERT_EQ(rs.Parts().size(), 1u);
    ASSERT_EQ(rs.Parts()[0]->triangles.size(), 1u);
    EXPECT_TRUE(HitsDown(rs, 0.2f, 0.2f));
    // The point lies beyond the edge x + y = 1 of the good triangle, near vertex 3, so a hit would
    // mean that the left-over indices were used.
    EXPECT_FALSE(HitsDown(rs, 0.8f, 0.8f));
}

TEST(RaySceneTest, VisibleLightsAreRecordedAtTheirWorldPositions)
{
    TracerRig rig;
    ILightNode* light = rig.AddLight({1.0f, 2.0f, 3.0f}, 0.7f, 0.4f);
    light->SetAttenuationEnabled(true);
    light->SetAttenuationStart(2.0f);
    light->SetAttenuationEnd(9.0f);
    ILightNode* off = rig.AddLight({5.0f, 5.0f, 5.0f});
    // The light interface is not used as a node directly, so visibility is reached by a cast
    // across to INode.
    dynamic_cast<INode*>(off)->SetVisible(false);
    rayfleet::RayScene& rs = rig.Build();
    ASSERT_EQ(rs.Lights().size(), 1u);
    const rayfleet::LightRecord& r = rs.Lights()[0];
    EXPECT_FLOAT_EQ(r.position.x, 1.0f);
    EXPECT_FLOAT_EQ(r.position.y, 2.0f);
    EXPECT_FLOAT_EQ(r.position.z, 3.0f);
    EXPECT_FLOAT_EQ(r.intensity, 0.7f);
    EXPECT_FLOAT_EQ(r.radius, 0.4f);
    EXPECT_TRUE(r.attenuationEnabled);
    EXPECT_FLOAT_EQ(r.attenuationEnd, 9.0f);
}

TEST(SelectionBoxGeometryTest, BandsAreFixedInWorldUnitsAndAtMostAThirdOfTheBox)
{
    // The box is enlarged by 0.01 on each side in its own units, so its minimum moves from 0 to
    // -0.01. The band is divided by the scale to keep its world width: at scale 2 it is 0.025 in
    // the box's units, and the inner corner lands at 2 x 0.015 = 0.03. The cap uses the size
    // before enlarging: 0.09 / 3 = 0.03.
    struct Case
    {
        float scaleX;
        float box[6];
        float innerX; // world x of the first ring's first inner corner
    } cases[] = {
        {1.0f, {0, 0, 0, 1, 1, 1}, -0.01f + 0.05f},
        {2.0f, {0, 0, 0, 1, 1, 1}, 2.0f * (-0.01f + 0.025f)}, // 0.05 world units
        {1.0f, {0, 0, 0, 0.09f, 1, 1}, -0.01f + 0.03f},       // capped at a third of 0.09
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scaleX);
        Matrix m;
        Matrix::Scaling(m, {c.scaleX, 1.0f, 1.0f});
        const rayfleet::OverlayGeometry g = rayfleet::SelectionBoxGeometry(0.05f, c.box, m);
        // Six faces, each a ring of four outer and four inner corners joined by eight triangles,
        // give 48 of both.
        ASSERT_EQ(g.VertexCount(), 48u);
        ASSERT_EQ(g.TriangleCount(), 48u);
        // Ring 0 is the face y = min: outer corner 0 at the enlarged minimum, inner corner 4.
        EXPECT_NEAR(g.vertices[0], c.scaleX * -0.01f, 1e-6f);
        EXPECT_NEAR(g.vertices[1], -0.01f, 1e-6f);
        // A vertex takes four floats, so vertex 4, the first inner corner, starts at float 16.
        EXPECT_NEAR(g.vertices[4 * 4], c.innerX, 1e-6f);
        EXPECT_NEAR(g.vertices[4 * 4 + 1], -0.01f, 1e-6f);
        for (uint32_t i : g.indices)
            EXPECT_LT(i, 48u);
    }
}

TEST(RaySceneTest, SelectionMarksOnlyMeshesWithASolidBox)
{
    TracerRig rig;
    MeshNode* box = AddBoxNode(rig.scene, QStringLiteral("box"), {{0, 0, 0}, {1, 1, 1}});
    MeshNode* flat = rig.AddTriangle(QStringLiteral("flat"), 0.0f, 1.0f);
    rayfleet::RayScene& rs = rig.Build(true, false);
    // A flat mesh has no volume to draw a box around, so selecting it alone marks nothing.
    rs.UpdateSelection({flat});
    EXPECT_TRUE(rs.SelectionGeometries().empty());
    rs.UpdateSelection({box, flat});
    ASSERT_EQ(rs.SelectionGeometries().size(), 1u);
    // Selection boxes get ids after those of the parts, which keeps an id below Parts().size() a
    // valid part index.
    EXPECT_GE(rs.SelectionGeometries()[0], rs.Parts().size());
    // Each call replaces the previous selection; if it added to it, there would be two boxes now.
    rs.UpdateSelection({box});
    EXPECT_EQ(rs.SelectionGeometries().size(), 1u);
    // The final kind never marks anything.
    rayfleet::RayScene& final = rig.Build(false, false);
    final.UpdateSelection({box});
    EXPECT_TRUE(final.SelectionGeometries().empty());
}

TEST(FloorGridGeometryTest, SeventyEightLinesJustBelowTheFloor)
{
    const rayfleet::OverlayGeometry g = rayfleet::FloorGridGeometry();
    // Each line is a quad of four vertices and two triangles: 78 x 4 = 312 and 78 x 2 = 156.
    EXPECT_EQ(g.VertexCount(), 312u);
    EXPECT_EQ(g.TriangleCount(), 156u);
    for (size_t i = 0; i < g.VertexCount(); ++i) {
        EXPECT_FLOAT_EQ(g.vertices[4 * i + 2], -0.01f);
        // The outermost lines lie at 100 and reach half their width further, to 100.02; the rest
        // is rounding tolerance.
        EXPECT_LE(std::fabs(g.vertices[4 * i]), 100.021f);
    }
    // First quad: the line x = -100 along y, 0.04 wide.
    EXPECT_FLOAT_EQ(g.vertices[0], -100.02f);
    // Float 8 is the x of the third vertex, on the other side of the line: -100 + 0.02.
    EXPECT_FLOAT_EQ(g.vertices[8], -99.98f);
}

} // namespace
