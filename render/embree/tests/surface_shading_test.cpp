/*
 * Checks the colour that comes back when a ray is shaded against a small scene: floor,
 * reflections, opacity, glass and grid. The scene is set up through a TracerRig, then Build
 * mirrors it in a ray scene, so settings have to be made before that call. ShadeRay looks at a
 * single ray and its hit record, while Trace is used where the full colour along a camera ray
 * matters. Most scenes use full ambient light, which makes a surface show its plain tint and the
 * expected numbers easy to work out.
 */
#include "tracer_rig.h"

#include <gtest/gtest.h>

using rayfleet::Color4;
using rayfleet::HitRecord;
using rayfleet::TracerRay;

namespace {

void ExpectColour(const Color4& c, float r, float g, float b, float a, float tolerance = 1e-4f)
{
    EXPECT_NEAR(c.r, r, tolerance);
    EXPECT_NEAR(c.g, g, tolerance);
    EXPECT_NEAR(c.b, b, tolerance);
    EXPECT_NEAR(c.a, a, tolerance);
}

struct ShadeResult
{
    bool hit;
    HitRecord record;
};

// Shades one ray with a depth budget of 64 and a reach of 4096. The medium stack is a local array
// the ray merely points to, so the ray must not outlive this call; the result is returned by
// value. Setting secondary makes the ray count as a reflected one, which on a miss gets the
// environment instead of the background.
ShadeResult ShadeRay(const rayfleet::RayScene& rs, const TVec3<float>& o, const TVec3<float>& d,
                     bool secondary = false)
{
    rayfleet::MediumEntry stack[rayfleet::kMediumStackSize];
    TracerRay ray(o, d, 64, false, 4096.0f);
    ray.mediumStack = stack;
    ray.secondary = secondary;
    Random random;
    ShadeResult r;
    r.hit = rs.Shade(ray, r.record, random);
    return r;
}

TEST(SurfaceShadingTest, DownToTheFloorUpToTheBackgroundOrEnvironment)
{
    TracerRig rig;
    rig.scene->SetShowFloor(true);
    rig.scene->SetAmbientLevel(1.0f);
    rayfleet::RayScene& rs = rig.Build();
    const ShadeResult down = ShadeRay(rs, {0, 0, 2}, {0.3f, 0, -1});
    EXPECT_TRUE(down.hit);
    // A hit without a part is how the floor is told from scene geometry. The ray falls 2 units, so
    // it has moved 0.3 * 2 = 0.6 along x.
    EXPECT_EQ(down.record.part, nullptr);
    EXPECT_NEAR(down.record.position.z, 0.0f, 1e-6f);
    EXPECT_NEAR(down.record.position.x, 0.6f, 1e-5f);
    // Fully lit floor shows what lies behind it.
    ExpectColour(down.record.colour, 0.2f, 0.4f, 0.6f, 1.0f);

    const ShadeResult up = ShadeRay(rs, {0, 0, 2}, {0.3f, 0, 1});
    EXPECT_FALSE(up.hit);
    ExpectColour(up.record.colour, 0.2f, 0.4f, 0.6f, 1.0f);
    // The same miss as a secondary ray sees the plain white environment, not the background
    // colour.
    ExpectColour(ShadeRay(rs, {0, 0, 2}, {0.3f, 0, 1}, true).record.colour, 1.0f, 1.0f, 1.0f, 1.0f);
}

TEST(SurfaceShadingTest, FloorCatchesShadowsAsOpacityOverATransparentBackground)
{
    struct Case
    {
        bool transparent;
        float ambient;
        // Over an opaque background the floor shows that background times the light: 0.5 * (0.2,
        // 0.4, 0.6). Over a transparent one it is black with alpha 1 - light, so full light leaves
        // nothing and no light leaves solid black.
        Color4 expected;
    } cases[] = {
        {false, 0.5f, {0.1f, 0.2f, 0.3f, 1.0f}},
        {true, 0.5f, {0.0f, 0.0f, 0.0f, 0.5f}},
        {true, 1.0f, {0.0f, 0.0f, 0.0f, 0.0f}},
        {true, 0.0f, {0.0f, 0.0f, 0.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ambient);
        TracerRig rig;
        rig.scene->SetShowFloor(true);
        rig.scene->SetTransparentBackground(c.transparent);
        rig.scene->SetAmbientLevel(c.ambient);
        rayfleet::RayScene& rs = rig.Build();
        const ShadeResult r = ShadeRay(rs, {0, 0, 2}, {0, 0.2f, -1});
        ExpectColour(r.record.colour, c.expected.r, c.expected.g, c.expected.b, c.expected.a);
    }
}

TEST(SurfaceShadingTest, FloorReflectsWhatStandsOnItFadingWithHeight)
{
    struct Case
    {
        // The result mixes background and box tint by this share. With level 0.5 and decay 0.5 the
        // share is 0.354, so red is 0.2 * 0.646 + 0.9 * 0.354 = 0.447.
        float level, decay, blend; // blend: the reflection's share of the result
    } cases[] = {
        {0.5f, 0.0f, 0.5f},
        {0.5f, 0.5f, 0.5f * 0.70714f}, // seen at height 1: (1 - 0.5) ^ 0.5 of it
        {0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.decay);
        TracerRig rig;
        rig.scene->SetShowFloor(true);
        rig.scene->SetAmbientLevel(1.0f);
        rig.scene->SetFloorReflectionEnabled(true);
        rig.scene->SetFloorReflectionLevel(c.level);
        rig.scene->SetFloorReflectionDecay(c.decay);
        // Without blur the mirrored ray has one exact direction, so the height at which it meets
        // the box is known.
        rig.scene->SetFloorReflectionBlur(0.0f);
        MeshNode* box = AddBoxNode(rig.scene, QStringLiteral("box"), {{3, -2, 0}, {4, 2, 3}});
        IMaterial* m = TracerRig::MaterialOf(box);
        m->SetDiffuseTint({0.9f, 0.1f, 0.1f, 1.0f});
        // The box must not reflect anything itself, or its face would not return the plain tint
        // the expected mix relies on.
        m->SetReflectionLevel(0.0f);
        m->SetFresnelReflection(false);
        rayfleet::RayScene& rs = rig.Build();
        // Down onto the floor at x = 2; the mirrored ray meets the box's face at height 1.
        const ShadeResult r = ShadeRay(rs, {0, 0, 2}, {1, 0, -1});
        ASSERT_TRUE(r.hit);
        const float a = c.blend;
        ExpectColour(r.record.colour, 0.2f * (1 - a) + 0.9f * a, 0.4f * (1 - a) + 0.1f * a,
                     0.6f * (1 - a) + 0.1f * a, 1.0f);
    }
}

TEST(SurfaceShadingTest, GeometryBelowTheFloorIsHiddenByIt)
{
    TracerRig rig;
    AddBoxNode(rig.scene, QStringLiteral("box"), {{2, -1, -1}, {3, 1, 1}});
    rig.scene->SetAmbientLevel(1.0f);
    // Aimed at the box's side below z = 0.
    const TVec3<float> o{0, 0, 1}, d{1, 0, -0.6f};
    // The ray reaches z = 0 at x = 1 / 0.6 = 1.67, before the box's side at x = 2, so the floor
    // has to win.
    rig.scene->SetShowFloor(true);
    const ShadeResult shown = ShadeRay(rig.Build(), o, d);
    EXPECT_TRUE(shown.hit);
    EXPECT_EQ(shown.record.part, nullptr);
    EXPECT_NEAR(shown.record.position.x, 1.0f / 0.6f, 1e-4f);
    rig.scene->SetShowFloor(false);
    // Build replaces the ray scene, so a reference from an earlier call must not be used after
    // this. With the floor gone the ray goes on to x = 2, where it is at z = -0.2, within the
    // box's side.
    const ShadeResult hidden = ShadeRay(rig.Build(), o, d);
    EXPECT_TRUE(hidden.hit);
    EXPECT_NE(hidden.record.part, nullptr);
}

TEST(SurfaceShadingTest, OpacitySplitsTheSampleBetweenSurfaceAndWhatLiesBehind)
{
    struct Case
    {
        float opacity;
        // Colours are multiplied by alpha, so at opacity 0.5 the tint of 0.8 becomes 0.4. The far
        // side of the box adds nothing: a second half opaque layer would bring alpha to 0.75.
        Color4 expected;
    } cases[] = {
        {1.0f, {0.8f, 0.6f, 0.4f, 1.0f}},
        {0.5f, {0.4f, 0.3f, 0.2f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opacity);
        TracerRig rig;
        rig.scene->SetTransparentBackground(true);
        rig.scene->SetAmbientLevel(1.0f);
        MeshNode* box = AddBoxNode(rig.scene, QStringLiteral("box"), {{2, -1, 0}, {3, 1, 2}});
        IMaterial* m = TracerRig::MaterialOf(box);
        m->SetDiffuseTint({0.8f, 0.6f, 0.4f, 1.0f});
        m->SetOpacity(c.opacity);
        m->SetReflectionLevel(0.0f);
        m->SetFresnelReflection(false);
        rayfleet::RayScene& rs = rig.Build();
        Random random;
        const Color4 colour = rs.Trace({0, 0, 1}, {1, 0, 0}, random);
        ExpectColour(colour, c.expected.r, c.expected.g, c.expected.b, c.expected.a);
    }
}

TEST(SurfaceShadingTest, ClearGlassShowsWhatLiesBehindThroughItsAbsorption)
{
    struct Case
    {
        bool thin;
        float red;
    } cases[] = {
        {false, 0.50034657f}, // 0.5^0.999: the unit-thick body keeps half the red per unit, and
                              // the refracted ray starts a thousandth inside
        {true, 1.0f},         // a thin sheet is no medium
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.thin);
        TracerRig rig;
        rig.scene->SetAmbientLevel(1.0f);
        MeshNode* slab = AddBoxNode(rig.scene, QStringLiteral("slab"), {{2, -2, -1}, {3, 2, 3}});
        IMaterial* m = TracerRig::MaterialOf(slab);
        // With no opacity and no reflection the slab adds no colour of its own, so what arrives is
        // the wall's white reduced by absorption alone.
        m->SetOpacity(0.0f);
        m->SetReflectionLevel(0.0f);
        m->SetFresnelReflection(false);
        m->SetRefractionIndex(1.5f);
        // The distance after which the transmittance below is what remains. The slab is 1 unit
        // thick along the ray, so about half the red gets through, while green and blue have a
        // transmittance of 1 and lose nothing.
        m->SetRefractionAttenuation(1.0f);
        m->SetRefractionTransmittance({0.5f, 1.0f, 1.0f, 1.0f});
        m->SetThinObject(c.thin);
        m->SetRefractionBlur(0.0f);
        MeshNode* wall = rig.AddWall(QStringLiteral("wall"), 5.0f);
        IMaterial* w = TracerRig::MaterialOf(wall);
        w->SetDiffuseTint({1.0f, 1.0f, 1.0f, 1.0f});
        // A matte wall: a reflection of its own would come back through the glass.
        w->SetReflectionLevel(0.0f);
        w->SetFresnelReflection(false);
        rayfleet::RayScene& rs = rig.Build();
        Random random;
        // Straight through at normal incidence, so refraction does not bend the ray.
        ExpectColour(rs.Trace({0, 0, 1}, {1, 0, 0}, random), c.red, 1.0f, 1.0f, 1.0f);
    }
}

TEST(SurfaceShadingTest, MirrorShowsWhatItFaces)
{
    TracerRig rig;
    rig.scene->SetAmbientLevel(1.0f);
    // A mirror wall facing the eye, and the eye's side of the world is the environment.
    MeshNode* mirror = rig.AddWall(QStringLiteral("mirror"), 3.0f);
    IMaterial* m = TracerRig::MaterialOf(mirror);
    m->SetReflectionLevel(1.0f);
    m->SetFresnelReflection(false);
    // With a level of 1 no share is left for the mirror's diffuse colour, which would otherwise
    // brighten the result under full ambient light.
    m->SetPhysicalReflection(true);
    m->SetReflectionTint({0.5f, 0.5f, 0.5f, 1.0f});
    rayfleet::RayScene& rs = rig.Build();
    Random random;
    // All light reflected: the white environment times the tint.
    ExpectColour(rs.Trace({0, 0, 1}, {1, 0.1f, 0}, random), 0.5f, 0.5f, 0.5f, 1.0f);
}

TEST(SurfaceShadingTest, GridIsDarkGreyToCameraRaysAndInvisibleToReflections)
{
    TracerRig rig;
    rayfleet::RayScene& rs = rig.Build(true, true);
    Random random;
    // The ray comes down on the line x = 0. The grid returns its own grey at full alpha, although
    // ambient light is 0 in this rig.
    ExpectColour(rs.Trace({0, 5.5f, 2}, {0, 0, -1}, random), 0.25f, 0.25f, 0.25f, 1.0f);
    // The same path as a reflected ray passes the grid, meets nothing else and ends in the white
    // environment.
    const ShadeResult reflected = ShadeRay(rs, {0, 5.5f, 2}, {0, 0, -1}, true);
    EXPECT_FALSE(reflected.hit);
    ExpectColour(reflected.record.colour, 1.0f, 1.0f, 1.0f, 1.0f);
}

} // namespace
