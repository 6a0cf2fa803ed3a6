/*
 * Checks the light that reaches a point, in small scenes built with TracerRig. Most tests place
 * lights or blockers, build the scene and ask DirectLighting() for a ground point, through the
 * Light() helper or directly. Shadow transmission and sky visibility are also asked for on their
 * own. Where directions are drawn at random the tests average many samples, and copies of the
 * generator show when no random number was used.
 */
#include "tracer_rig.h"

#include <gtest/gtest.h>

using rayfleet::HitRecord;
using rayfleet::TracerRay;

namespace {

// A point on the ground facing up, lit as the floor is (no material).
HitRecord Ground(float x, float y)
{
    // The part is left unset, so a test that needs a material's lighting options has to fill it
    // in.
    HitRecord hit;
    hit.position = {x, y, 0.0f};
    hit.normal = {0.0f, 0.0f, 1.0f};
    return hit;
}

float Light(const rayfleet::RayScene& rs, const HitRecord& hit, Random& random)
{
    TracerRay ray({0.0f, 0.0f, 5.0f}, {0.0f, 0.0f, -1.0f}, 8, false, 100.0f);
    // Starting from -1 shows that both results are really written, even when they are 0.
    float light = -1.0f, specular = -1.0f;
    rs.DirectLighting(hit, random, ray, &light, &specular);
    EXPECT_FLOAT_EQ(specular, 0.0f);
    return light;
}

TEST(LightingTest, AttenuationFadesLightsAndEndsThemAtTheirEnd)
{
    struct Case
    {
        float lightHeight, power, expected;
    } cases[] = {
        {1.51f, 2.0f, 0.25f},                      // half-way through 1..2: 0.5 squared
        {1.51f, 1.0f, 0.5f},  {0.51f, 3.0f, 1.0f}, // before the start
        {5.01f, 1.0f, 0.0f},                       // beyond the end
        {5.01f, 0.0f, 0.0f},                       // beyond the end also with power 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lightHeight);
        TracerRig rig;
        ILightNode* light = rig.AddLight({0.0f, 0.0f, c.lightHeight});
        light->SetAttenuationEnabled(true);
        light->SetAttenuationStart(1.0f);
        light->SetAttenuationEnd(2.0f);
        light->SetAttenuationPower(c.power);
        rayfleet::RayScene& rs = rig.Build();
        Random random;
        random.Seed(7);
        // A copy in the same state: if both give the same next number, the lighting call drew
        // none.
        Random before = random;
        EXPECT_NEAR(Light(rs, Ground(0, 0), random), c.expected, 1e-4f);
        if (c.expected == 0.0f) {
            EXPECT_EQ(random.Next(), before.Next()); // nothing drawn for a light out of reach
        }
    }
}

TEST(LightingTest, PointLightsCastHardShadowsAndBallLightsSoftOnes)
{
    TracerRig rig;
    // A 1 x 1 blocker half-way up to the light: its hard shadow on the ground spans -1..1.
    std::vector<Vertex> v = {MakeVertex(-0.5f, -0.5f, 1.5f), MakeVertex(-0.5f, 0.5f, 1.5f),
                             MakeVertex(0.5f, -0.5f, 1.5f), MakeVertex(0.5f, 0.5f, 1.5f)};
    AddStaticMeshNode(rig.scene, QStringLiteral("blocker"), v, {0, 1, 2, 2, 1, 3});
    ILightNode* light = rig.AddLight({0.0f, 0.0f, 3.01f});
    rayfleet::RayScene& hard = rig.Build();
    Random random;
    EXPECT_FLOAT_EQ(Light(hard, Ground(0.0f, 0.0f), random), 0.0f);
    EXPECT_GT(Light(hard, Ground(1.2f, 0.0f), random), 0.5f);

    // With a radius of 1 the shadow's edge smears out: seen from the sides of the ball at its
    // middle height it falls between about 0 and 2. The point at 1.2 is thus sometimes lit and
    // sometimes not, while 4.0 stays clear.
    light->SetRadius(1.0f);
    rayfleet::RayScene& soft = rig.Build();
    float sum = 0.0f, lit = 0.0f;
    const int n = 400;
    for (int i = 0; i < n; ++i) {
        sum += Light(soft, Ground(1.2f, 0.0f), random) > 0.0f ? 1.0f : 0.0f;
        lit += Light(soft, Ground(4.0f, 0.0f), random) > 0.0f ? 1.0f : 0.0f;
    }
    // Wide limits, since the share of lit samples varies with the random points drawn on the ball.
    EXPECT_GT(sum / n, 0.1f);
    EXPECT_LT(sum / n, 0.9f);
    EXPECT_FLOAT_EQ(lit / n, 1.0f);
}

TEST(LightingTest, ShadowsThroughPartlyTransparentSurfaces)
{
    struct Case
    {
        float opacity;
        bool thin;
        float expected;
    } cases[] = {
        {0.3f, true, 0.7f},
        {1.0f, true, 0.0f},
        {0.0f, true, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opacity);
        TracerRig rig;
        MeshNode* pane = rig.AddTriangle(QStringLiteral("pane"), 1.0f);
        IMaterial* m = TracerRig::MaterialOf(pane);
        m->SetOpacity(c.opacity);
        m->SetThinObject(c.thin);
        rayfleet::RayScene& rs = rig.Build();
        EXPECT_NEAR(rs.ShadowTransmission({0.0f, 0.0f, 0.01f}, {0.0f, 0.0f, 1.0f}, 3.0f), c.expected, 1e-5f);
    }
}

TEST(LightingTest, SkyVisibilityCountsNearBlockersMore)
{
    struct Case
    {
        float wallAt, expected;
    } cases[] = {
        {2.0f, 0.2f}, {5.0f, 0.5f}, {12.0f, 1.0f}, // out of range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wallAt);
        TracerRig rig;
        rig.AddWall(QStringLiteral("wall"), c.wallAt);
        rayfleet::RayScene& rs = rig.Build();
        EXPECT_NEAR(rs.SkyVisibility({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}), c.expected, 1e-4f);
    }
}

TEST(LightingTest, AmbientTermIsTheAmbientLevelWithTheSkylightOff)
{
    TracerRig rig;
    rig.scene->SetAmbientLevel(0.4f);
    // The roof covers the sky over the point, yet with the skylight off it must not change the
    // ambient term.
    AddBoxNode(rig.scene, QStringLiteral("roof"), {{-20, -20, 0.5f}, {20, 20, 0.6f}});
    rayfleet::RayScene& rs = rig.Build();
    Random random;
    Random before = random;
    EXPECT_FLOAT_EQ(Light(rs, Ground(0, 0), random), 0.4f);
    EXPECT_EQ(random.Next(), before.Next());

    // With the skylight on, the roof just above darkens the ambient term.
    rig.scene->SetShowSkylight(true);
    rig.scene->SetSkylightLevel(1.0f);
    rayfleet::RayScene& sky = rig.Build();
    float sum = 0.0f;
    // The sky directions are random, so one call says little. Straight up the roof is 0.5 away,
    // which counts as about 0.05 by the distance rule above, hence a mean well under half of 0.4.
    for (int i = 0; i < 200; ++i)
        sum += Light(sky, Ground(0, 0), random);
    EXPECT_LT(sum / 200.0f, 0.4f * 0.5f);
}

TEST(LightingTest, WithoutDiffuseLightingEveryLightInFrontGivesItsFullIntensity)
{
    for (bool lambert : {true, false}) {
        SCOPED_TRACE(lambert);
        TracerRig rig;
        MeshNode* surface = rig.AddTriangle(QStringLiteral("s"), 0.0f);
        TracerRig::MaterialOf(surface)->SetDiffuseLighting(lambert);
        // Light low over the surface: cosine 0.1 at the shaded point.
        rig.AddLight({9.95f * 0.99498744f, 0.0f, 0.01f + 9.95f * 0.1f}, 0.8f);
        rayfleet::RayScene& rs = rig.Build();
        HitRecord hit = Ground(0, 0);
        // The lighting option is read from the part's material, so the hit has to name the part;
        // Light() cannot be used with its expectations alone.
        hit.part = rs.Parts()[0];
        Random random;
        TracerRay ray({0.0f, 0.0f, 5.0f}, {0.0f, 0.0f, -1.0f}, 8, false, 100.0f);
        float light = 0.0f, specular = 0.0f;
        rs.DirectLighting(hit, random, ray, &light, &specular);
        EXPECT_NEAR(light, lambert ? 0.08f : 0.8f, 1e-4f);
    }
}

} // namespace
