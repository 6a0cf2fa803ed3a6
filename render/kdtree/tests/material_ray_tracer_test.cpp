// The shading core on small scenes: misses, the floor, transparency, mirrors and Fresnel.
#include "tracer_rig.h"

#include <vorta/Materials.h>

#include <gtest/gtest.h>

namespace {

// Compares each channel with an absolute tolerance. The checks do not abort, so one wrong colour
// reports every channel that is off, and the default of 1e-5 leaves room for float rounding only.
void ExpectColour(const ColorRGBA& c, float r, float g, float b, float a, float eps = 1e-5f)
{
    EXPECT_NEAR(c.r, r, eps);
    EXPECT_NEAR(c.g, g, eps);
    EXPECT_NEAR(c.b, b, eps);
    EXPECT_NEAR(c.a, a, eps);
}

// The two rays share origin, direction and length and differ only in the secondary flag, so the
// change of colour comes from that flag. Trace returns false on a miss but still fills out with a
// colour.
TEST(MaterialRayTracer, MissShowsBackgroundOrEnvironment)
{
    EngineScene s;
    s.scene->SetShowFloor(false);
    s.scene->SetBackgroundColor({0.2f, 0.4f, 0.6f, 1.0f});
    TracerRig rig;
    rig.Build(s);
    HitRecord hit;
    ColorRGBA out;
    RayRecord camera = rig.Ray({0, 0, 0}, {1, 0, 0}, 100.0f);
    EXPECT_FALSE(rig.tracer->Trace(camera, hit, out));
    ExpectColour(out, 0.2f, 0.4f, 0.6f, 1.0f);
    RayRecord reflected = rig.Ray({0, 0, 0}, {1, 0, 0}, 100.0f);
    reflected.secondary = 1;
    EXPECT_FALSE(rig.tracer->Trace(reflected, hit, out));
    ExpectColour(out, 1.0f, 1.0f, 1.0f, 1.0f); // no environment picture: white
}

// One ray climbs and one falls, both from height 1. Trace returns false for both, so the return
// value cannot tell a floor from empty space; the difference shows in the colour and in the hit
// position.
TEST(MaterialRayTracer, OnlyDownwardMissesReachTheFloor)
{
    EngineScene s;
    s.scene->SetShowFloor(true);
    s.scene->SetFloorReflectionEnabled(false);
    s.scene->SetTransparentBackground(true);
    s.scene->SetShowSkylight(false);
    s.scene->SetAmbientLevel(0.25f);
    TracerRig rig;
    rig.Build(s);
    HitRecord hit;
    ColorRGBA out;
    // The direction gains 0.1 in z for each unit of x, so from z = 1 it never comes down to the
    // floor at z = 0 and leaves only the transparent background, zero in all four channels.
    EXPECT_FALSE(rig.tracer->Trace(rig.Ray({0, 0, 1}, Normalized(TVec3f{1, 0, 0.1f}), 100.0f), hit, out));
    ExpectColour(out, 0, 0, 0, 0);
    // Down onto the floor at (1, 0, 0): a shadow catcher in the open, lit by the ambient 0.25
    // alone, so it darkens the transparent background by 1 - 0.25.
    EXPECT_FALSE(rig.tracer->Trace(rig.Ray({0, 0, 1}, Normalized(TVec3f{1, 0, -1}), 100.0f), hit, out));
    // The crossing point is stored in hit although Trace returned false. From (0, 0, 1) along (1,
    // 0, -1) the ray drops by 1 while x grows by 1. Normalising rounds, hence the tolerance on x,
    // while z has to be exactly 0.
    EXPECT_NEAR(hit.position.x, 1.0f, 1e-5f);
    EXPECT_EQ(hit.position.z, 0.0f);
    ExpectColour(out, 0, 0, 0, 0.75f);
}

// The same downward ray from z = 5 runs with and without a floor. The box top lies at z = -2, so a
// floor at z = 0 is met first and hides the red; without it the ray goes on to the box.
TEST(MaterialRayTracer, FloorHidesWhatLiesBelowIt)
{
    for (const bool floor : {true, false}) {
        SCOPED_TRACE(floor);
        EngineScene s;
        s.scene->SetShowFloor(floor);
        s.scene->SetTransparentBackground(true);
        s.scene->SetShowSkylight(false);
        // Ambient 1 keeps both outcomes simple: the box shows its plain red, and the floor darkens
        // by 1 - 1 = 0.
        s.scene->SetAmbientLevel(1.0f);
        AddBoxNode(s.scene, QStringLiteral("Sunk"), {{-1, -1, -3}, {1, 1, -2}}, QStringLiteral("Sunk"),
                   MatteMaterial(QStringLiteral("1,0,0")));
        TracerRig rig;
        rig.Build(s);
        HitRecord hit;
        ColorRGBA out;
        const bool shaded = rig.tracer->Trace(rig.Ray({0, 0, 5}, {0, 0, -1}, 100.0f), hit, out);
        // A ray that ends on the floor counts as not shaded, so the expected result is the
        // opposite of the floor flag.
        EXPECT_EQ(shaded, !floor);
        if (floor)
            ExpectColour(out, 0, 0, 0, 0); // fully lit floor: no shadow
        else
            ExpectColour(out, 1, 0, 0, 1);
    }
}

// Pins how opacity weights both colour and alpha when nothing lies behind the surface.
TEST(MaterialRayTracer, QuarterOpaqueSurfaceLetsThreeQuartersThrough)
{
    EngineScene s;
    s.scene->SetShowFloor(false);
    s.scene->SetTransparentBackground(true);
    s.scene->SetShowSkylight(false);
    s.scene->SetAmbientLevel(1.0f);
    QVariantMap m = MatteMaterial(QStringLiteral("0,1,0"));
    m.insert("opacity", "0.25");
    m.insert("thin-object", "true");
    AddQuadFacingMinusX(s, 0.0f, m, "Veil");
    TracerRig rig;
    rig.Build(s);
    HitRecord hit;
    ColorRGBA out;
    // The veil counts as a hit even though most of the light passes. The green returned is already
    // multiplied by the opacity: 1 * 0.25 with alpha 0.25, not full green with alpha 0.25.
    EXPECT_TRUE(rig.tracer->Trace(rig.Ray({-3, 0.1f, 0.1f}, {1, 0, 0}, 100.0f), hit, out));
    // f = 0.25 of green under light 1; the transmitted ray misses the transparent background.
    ExpectColour(out, 0, 0.25f, 0, 0.25f);
}

TEST(MaterialRayTracer, DeepRaysSeeTheEnvironmentInsteadOfReflecting)
{
    EngineScene s;
    s.scene->SetShowFloor(false);
    // Differs from the white environment on purpose, so the colour tells which of the two lookups
    // answered.
    s.scene->SetBackgroundColor({0.1f, 0.2f, 0.3f, 1.0f});
    s.scene->SetShowSkylight(false);
    // A black base adds no light of its own, so whatever colour comes back was brought by the
    // reflection.
    QVariantMap mirror = MatteMaterial(QStringLiteral("0,0,0"));
    mirror.insert("reflection-level", "1");
    mirror.insert("reflection-physical", "true");
    mirror.insert("reflection-tint", "1,1,1");
    mirror.insert("reflection-blur", "0");
    AddQuadFacingMinusX(s, 0.0f, mirror, "Mirror");
    TracerRig rig;
    rig.Build(s);
    HitRecord hit;
    ColorRGBA out;
    // A camera ray reflects straight back and misses: the reflection sees the environment (white).
    EXPECT_TRUE(rig.tracer->Trace(rig.Ray({-3, 0.1f, 0.1f}, {1, 0, 0}, 100.0f), hit, out));
    ExpectColour(out, 1, 1, 1, 1);
    // At bounce depth 65 no ray is spawned: the lookup in the incoming direction (the background).
    EXPECT_TRUE(rig.tracer->Trace(rig.Ray({-3, 0.1f, 0.1f}, {1, 0, 0}, 100.0f, 65), hit, out));
    // Trace still reports the surface as hit at this depth; only the source of the colour changes.
    ExpectColour(out, 0.1f, 0.2f, 0.3f, 1.0f);
}

// Calls ReflectionAmount directly on a hand-filled hit without tracing a ray. The test sets just
// the normal, the material and later the exit flag.
TEST(MaterialRayTracer, FresnelAtNormalIncidenceAndTotalReflection)
{
    EngineScene s;
    s.scene->SetShowFloor(false);
    QVariantMap glass = MatteMaterial(QStringLiteral("0,0,0"));
    glass.insert("reflection-fresnel", "true");
    glass.insert("refraction-index", "1.5");
    AddQuadFacingMinusX(s, 0.0f, glass, "Glass");
    TracerRig rig;
    rig.Build(s);
    HitRecord hit;
    hit.normal = {-1, 0, 0};
    // The material is looked up through a triangle of the built tree, so the quad has to be added
    // before Build. The quad is the only geometry added, which is why index 0 belongs to it.
    hit.material = rig.materials.GetMaterial(&rig.tree.GetTriangleStore().Triangle(0));
    ASSERT_NE(hit.material, nullptr);
    // Head-on, the reflected share is ((n - 1) / (n + 1))^2. For 1.5 that is (0.5 / 2.5)^2 = 0.04.
    EXPECT_NEAR(MaterialRayTracer::ReflectionAmount(hit, {1, 0, 0}), 0.04f, 1e-6f);
    // Grazing: cos i -> 0, so both terms tend to 1.
    EXPECT_GT(MaterialRayTracer::ReflectionAmount(hit, Normalized(TVec3f{0.01f, 1, 0})), 0.9f);
    // Normal, material and direction stay as in the first check, so the exit flag alone takes the
    // amount from 0.04 to exactly 0.
    hit.exit = true;
    EXPECT_EQ(MaterialRayTracer::ReflectionAmount(hit, {1, 0, 0}), 0.0f);
}

TEST(MaterialRayTracer, SampleCountRule)
{
    EngineScene s;
    TracerRig draft;
    draft.Build(s, 4, 4, true);
    // With the same arguments the print rig below takes 8 samples; draft cuts them to one.
    EXPECT_EQ(draft.tracer->SampleCount(8, 8.0f, 0.5f), 1);
    TracerRig print;
    print.Build(s, 96, 96, false);
    struct Case
    {
        int samples;
        // The whole part of this value is the count, with samples as the upper limit: 3.9 gives 3,
        // 1.9 gives 1 and 20 is held at 8.
        float product;
        // A very small blur needs no spreading of rays: 0.005 gives one sample where 0.5 gives 8
        // for the same product.
        float blur;
        int count;
    } cases[] = {{8, 8.0f, 0.5f, 8},
                 {8, 3.9f, 0.5f, 3},
                 {8, 1.9f, 0.5f, 1},
                 {8, 20.0f, 0.5f, 8},
                 {8, 8.0f, 0.005f, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(print.tracer->SampleCount(c.samples, c.product, c.blur), c.count);
}

} // namespace
