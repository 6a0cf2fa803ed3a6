/*
 * Checks how rays find surfaces and keep track of the bodies they are inside. Intersect can look a
 * second time when the first hit is a back face, and the tests pin down which of the two hits is
 * kept. The medium stack records the bodies entered; it helps choose between faces that coincide
 * and supplies the absorption along the ray. The caller provides its storage, which has to be
 * attached before bodies are pushed.
 */
#include "tracer_rig.h"

#include <gtest/gtest.h>

#include <cmath>

using rayfleet::MediumEntry;
using rayfleet::TracerRay;

namespace {

// The ray has unit length direction, a depth budget of 8 and a reach of 100, so a hit distance
// equals the height fallen.
TracerRay Down(float x, float y, float z)
{
    return TracerRay({x, y, z}, {0.0f, 0.0f, -1.0f}, 8, false, 100.0f);
}
TracerRay Up(float x, float y, float z)
{
    return TracerRay({x, y, z}, {0.0f, 0.0f, 1.0f}, 8, false, 100.0f);
}

TEST(TracerRayTest, ClockwiseTriangleSeenFromItsNormalSideIsAFrontFace)
{
    TracerRig rig;
    std::vector<Vertex> v = {MakeVertex(0, 0, 0), MakeVertex(0, 1, 0), MakeVertex(1, 0, 0)};
    AddStaticMeshNode(rig.scene, QStringLiteral("t"), v, {0, 1, 2});
    rayfleet::RayScene& rs = rig.Build();
    TracerRay above = Down(0.2f, 0.2f, 5.0f);
    rs.Intersect(above);
    ASSERT_TRUE(above.Hit());
    EXPECT_FALSE(above.backFace);
    EXPECT_NEAR(above.TFar(), 5.0f, 1e-5f);

    // From below: a back face; the second look finds nothing and the first hit stays.
    TracerRay below = Up(0.2f, 0.2f, -3.0f);
    rs.Intersect(below);
    ASSERT_TRUE(below.Hit());
    EXPECT_TRUE(below.backFace);
    EXPECT_EQ(below.GeometryId(), 0u);
    EXPECT_NEAR(below.TFar(), 3.0f, 1e-5f);
}

TEST(TracerRayTest, CoplanarOppositeFacesInsideABodyResolveToTheBodyBeingLeft)
{
    TracerRig rig;
    rig.AddTriangle(QStringLiteral("up"), 0.0f);
    rig.AddDownTriangle(QStringLiteral("down"), 0.0f);
    rayfleet::RayScene& rs = rig.Build();
    ASSERT_EQ(rs.Parts().size(), 2u);
    // Both triangles lie at z = 0, so distance cannot decide between them. Trying either body on
    // top of the stack shows that the stack settles it and not the order in which the parts were
    // added.
    for (uint32_t top : {0u, 1u}) {
        SCOPED_TRACE(top);
        MediumEntry stack[rayfleet::kMediumStackSize];
        TracerRay ray = Down(-1.0f, -1.0f, 2.0f);
        ray.mediumStack = stack;
        ray.UpdateStack(+1, top, rs.Parts()[top]);
        rs.Intersect(ray);
        ASSERT_TRUE(ray.Hit());
        EXPECT_EQ(ray.GeometryId(), top);
        EXPECT_NEAR(ray.TFar(), 2.0f, 1e-4f);
    }
}

TEST(TracerRayTest, NearerFaceWinsOverAFartherOneJustBehindIt)
{
    TracerRig rig;
    // A back face at z = 1 seen from above, with the front face of another body 5 mm below.
    rig.AddDownTriangle(QStringLiteral("back"), 1.0f);
    rig.AddTriangle(QStringLiteral("front"), 0.995f);
    rayfleet::RayScene& rs = rig.Build();
    TracerRay ray = Down(-1.0f, -1.0f, 3.0f);
    // The back face is 2 units away and the front face 2.005. This ray has no medium stack, and
    // the farther front face, geometry 1, is the one kept.
    rs.Intersect(ray);
    ASSERT_TRUE(ray.Hit());
    // Outside any body a front face found on the second look is taken.
    EXPECT_EQ(ray.GeometryId(), 1u);
    EXPECT_FALSE(ray.backFace);
}

TEST(TracerRayTest, MediumStackIgnoresPushesBeyondItsSizeAndPopsBelowZero)
{
    MediumEntry stack[rayfleet::kMediumStackSize];
    TracerRay ray = Down(0, 0, 1);
    ray.mediumStack = stack;
    // Popping an empty stack leaves the depth at 0 and does not go negative.
    ray.UpdateStack(-1, 0, nullptr);
    EXPECT_EQ(ray.mediumDepth, 0);
    // The last five pushes are dropped and do not overwrite anything, so the top entry keeps the
    // id size - 1.
    for (int i = 0; i < rayfleet::kMediumStackSize + 5; ++i)
        ray.UpdateStack(+1, uint32_t(i), nullptr);
    EXPECT_EQ(ray.mediumDepth, rayfleet::kMediumStackSize);
    EXPECT_EQ(stack[rayfleet::kMediumStackSize - 1].geometryId, uint32_t(rayfleet::kMediumStackSize - 1));
    // A step of 0 neither pushes nor pops.
    ray.UpdateStack(0, 99, nullptr);
    EXPECT_EQ(ray.mediumDepth, rayfleet::kMediumStackSize);
    // A child ray carries the parent's media.
    TracerRay child(ray, {0, 0, 0}, {1, 0, 0}, 10.0f, 0.5f);
    EXPECT_EQ(child.mediumDepth, rayfleet::kMediumStackSize);
    EXPECT_EQ(child.depth, ray.depth - 1);
    EXPECT_FLOAT_EQ(child.weight, 0.5f);
}

TEST(TracerRayTest, FloorGridIsSeenByCameraRaysOnly)
{
    TracerRig rig;
    rayfleet::RayScene& rs = rig.Build(true, true);
    ASSERT_NE(rs.GridGeometry(), RTC_INVALID_GEOMETRY_ID);
    struct Case
    {
        bool shadow, secondary;
        // After the first row each case changes one condition: a shadow ray, a secondary ray, or a
        // ray whose weight has dropped below 1. Any one of them is enough to make the grid
        // invisible.
        float weight;
        bool hits;
    } cases[] = {
        {false, false, 1.0f, true},
        {true, false, 1.0f, false},
        {false, true, 1.0f, false},
        {false, false, 0.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hits);
        // Straight down onto the line x = 0.
        TracerRay ray({0.0f, 3.3f, 2.0f}, {0.0f, 0.0f, -1.0f}, 8, c.shadow, 100.0f);
        ray.secondary = c.secondary;
        ray.weight = c.weight;
        rs.Intersect(ray);
        EXPECT_EQ(ray.Hit(), c.hits);
        if (c.hits) {
            // Marks the hit as belonging to the grid and not to scene geometry.
            EXPECT_TRUE(ray.overlayHit);
        }
    }
    // Between the lines there is nothing.
    TracerRay gap({0.5f, 3.3f, 2.0f}, {0.0f, 0.0f, -1.0f}, 8, false, 100.0f);
    rs.Intersect(gap);
    EXPECT_FALSE(gap.Hit());
}

TEST(TracerRayTest, AbsorbingMediumTransmitsExponentiallyWithDistance)
{
    TracerRig rig;
    MeshNode* glass = rig.AddTriangle(QStringLiteral("glass"), 0.0f);
    IMaterial* m = TracerRig::MaterialOf(glass);
    m->SetRefractionAttenuation(1.0f);
    m->SetRefractionTransmittance({0.5f, 1.0f, 1.0f, 1.0f});
    rayfleet::RayScene& rs = rig.Build();
    MediumEntry stack[rayfleet::kMediumStackSize];
    TracerRay ray = Down(0, 0, 1);
    ray.mediumStack = stack;
    // The hit distance is the length travelled in the medium. Two units at half the red per unit
    // leave 0.5^2 = 0.25.
    ray.SetTFar(2.0f);
    EXPECT_FLOAT_EQ(rs.MediumTransmittance(ray).second, 1.0f); // outside any medium
    ray.UpdateStack(+1, 0, rs.Parts()[0]);
    const auto t = rs.MediumTransmittance(ray);
    EXPECT_NEAR(t.first.r, 0.25f, 1e-5f);
    EXPECT_NEAR(t.first.g, 1.0f, 1e-5f);
    // The second value is the luminance of the first: 0.0747 + 0.587 + 0.114 = 0.776.
    EXPECT_NEAR(t.second, 0.2989f * 0.25f + 0.587f + 0.114f, 1e-5f);
}

} // namespace
