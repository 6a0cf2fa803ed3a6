// Snapshots of host materials and the floor material.
#include "rendering_material.h"
#include "scene_fixture.h"
#include "scene_materials.h"
#include "scene_triangle.h"

#include <vorta/Materials.h>

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

namespace {

// Checks what RayTracingMaterial, FloorRayTracingMaterial and SceneMaterials make of host
// materials and floor settings. Most tests add a box to a host scene with a map of string
// parameters, take the box's first material and construct a snapshot from it, then compare the
// getters with values worked out by hand. Changes made through host setters, such as the
// attenuation, come before the snapshot is constructed. The last test leaves single materials and
// checks how mesh and part indices lead to shared snapshots.
struct MaterialFixture : EngineScene
{
    IMaterial* Material(const QVariantMap& parameters)
    {
        // The counter gives each call its own material name (M0, M1, ...), so several materials
        // can live side by side in one test; the node name stays the same.
        MeshNode* node = AddBoxNode(scene, QStringLiteral("Box"), {{0, 0, 0}, {1, 1, 1}},
                                    QStringLiteral("M%1").arg(count++), parameters);
        return node->GetMaterials()[0];
    }
    int count = 0;
};

TEST(RenderingMaterial, OpacityMakesItTransparent)
{
    MaterialFixture f;
    RayTracingMaterial m(f.Material({{"opacity", "0.5"}, {"diffuse-tint", "1,0.5,0.25"}}));
    EXPECT_TRUE(m.IsTransparent());
    ColorRGBA c;
    // No texture is set, so the colour is the tint itself and the alpha is the opacity.
    m.GetDiffuse({0.3f, 0.3f}, c);
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_FLOAT_EQ(c.g, 0.5f);
    EXPECT_FLOAT_EQ(c.b, 0.25f);
    EXPECT_FLOAT_EQ(c.a, 0.5f);
    RayTracingMaterial opaque(f.Material({{"opacity", "1"}}));
    EXPECT_FALSE(opaque.IsTransparent());
}

TEST(RenderingMaterial, PictureAlphaMakesItTransparent)
{
    QTemporaryDir dir;
    for (const bool alpha : {true, false}) {
        SCOPED_TRACE(alpha);
        // RGB32 carries no alpha channel. With opacity 1 in both passes, only the picture can make
        // the material transparent.
        QImage picture(4, 4, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        picture.fill(alpha ? qRgba(255, 0, 0, 128) : qRgb(0, 0, 255));
        const QString path = dir.filePath(alpha ? "alpha.png" : "opaque.png");
        ASSERT_TRUE(picture.save(path));
        MaterialFixture f;
        RayTracingMaterial m(
            f.Material({{"opacity", "1"}, {"diffuse-texture-name", path}, {"diffuse-tint", "1,1,1"}}));
        EXPECT_EQ(m.IsTransparent(), alpha);
        ColorRGBA c;
        m.GetDiffuseNearest({0.5f, 0.5f}, c);
        // The red picture has alpha 128, yet red reads 1.0 and not about 0.5: the colour is not
        // multiplied by its alpha. The blue picture proves that the second file was really read.
        EXPECT_FLOAT_EQ(c.r, alpha ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ(c.b, alpha ? 0.0f : 1.0f);
    }
}

TEST(RenderingMaterial, RefractionIndexIsKeptWithinOneAndFour)
{
    MaterialFixture f;
    // 0.5 is raised to 1, 6 is lowered to 4, and 1.5 lies inside the range and passes unchanged.
    EXPECT_FLOAT_EQ(RayTracingMaterial(f.Material({{"refraction-index", "0.5"}})).GetRefractionIndex(), 1.0f);
    EXPECT_FLOAT_EQ(RayTracingMaterial(f.Material({{"refraction-index", "6"}})).GetRefractionIndex(), 4.0f);
    EXPECT_FLOAT_EQ(RayTracingMaterial(f.Material({{"refraction-index", "1.5"}})).GetRefractionIndex(), 1.5f);
}

TEST(RenderingMaterial, AbsorptionModes)
{
    MaterialFixture f;
    struct Case
    {
        float attenuation;
        const char* transmittance;
        // Attenuation 0 gives mode 0 even for a white fog colour. With a positive attenuation,
        // white gives mode 2 and a channel below 1 gives mode 1.
        int mode;
    } cases[] = {{0.0f, "1,1,1,1", 0}, {5.0f, "1,1,1,1", 2}, {2.0f, "0.5,1,1,1", 1}, {2.0f, "0,1,1,1", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.transmittance);
        IMaterial* host = f.Material({{"refraction-fog-color", c.transmittance}});
        host->SetRefractionAttenuation(c.attenuation);
        RayTracingMaterial m(host);
        EXPECT_EQ(m.GetAbsorptionMode(), c.mode);
        // A plain log(c) / attenuation would give 0 / 0 for the first case and minus infinity for
        // the black channel of the last one.
        EXPECT_TRUE(std::isfinite(m.GetAbsorption().x));
    }
    IMaterial* host = f.Material({{"refraction-fog-color", "0.5,1,1,1"}});
    host->SetRefractionAttenuation(2.0f);
    // ln(0.5) / 2 is about -0.347: absorption is the logarithm of the channel divided by the
    // attenuation, and so negative.
    EXPECT_NEAR(RayTracingMaterial(host).GetAbsorption().x, std::log(0.5f) / 2.0f, 1e-6f);
    // A black channel counts as 1/255.
    IMaterial* black = f.Material({{"refraction-fog-color", "0,1,1,1"}});
    black->SetRefractionAttenuation(2.0f);
    EXPECT_NEAR(RayTracingMaterial(black).GetAbsorption().x, std::log(1.0f / 255.0f) / 2.0f, 1e-4f);
}

TEST(RenderingMaterial, TextureCoordinatesWrapOrClamp)
{
    MaterialFixture f;
    RayTracingMaterial wrap(f.Material({{"wrap-uv", "true"}}));
    RayTracingMaterial clamp(f.Material({{"wrap-uv", "false"}}));
    // Wrapping keeps the part above the next lower integer: 1.25 becomes 0.25, and -0.25 becomes
    // -0.25 + 1 = 0.75.
    const TVec2<float> w = wrap.TransformUV({1.25f, -0.25f});
    EXPECT_NEAR(w.x, 0.25f, 1e-6f);
    EXPECT_NEAR(w.y, 0.75f, 1e-6f);
    const TVec2<float> c = clamp.TransformUV({1.25f, -0.25f});
    EXPECT_FLOAT_EQ(c.x, 1.0f);
    EXPECT_FLOAT_EQ(c.y, 0.0f);
    // Exactly 1 must stay 1. Taking the plain fraction would turn it into 0 and jump to the
    // opposite edge of the picture.
    const TVec2<float> corner = wrap.TransformUV({1.0f, 1.0f});
    EXPECT_FLOAT_EQ(corner.x, 1.0f);
    EXPECT_FLOAT_EQ(corner.y, 1.0f);
}

TEST(RenderingMaterial, ReflectionTintAlwaysHasFullAlpha)
{
    MaterialFixture f;
    RayTracingMaterial m(f.Material({{"reflection-tint", "0.2,0.3,0.4,0.5"},
                                     {"reflection-level", "0"},
                                     {"reflection-fresnel", "false"}}));
    EXPECT_FLOAT_EQ(m.GetReflectionTint().g, 0.3f);
    // The 0.5 given as fourth component is replaced by 1.
    EXPECT_FLOAT_EQ(m.GetReflectionTint().a, 1.0f);
    EXPECT_FALSE(m.HasReflection());
    // The level is still 0 here, so the Fresnel switch alone is enough to count as reflecting.
    RayTracingMaterial fresnel(f.Material({{"reflection-level", "0"}, {"reflection-fresnel", "true"}}));
    EXPECT_TRUE(fresnel.HasReflection());
}

TEST(RenderingMaterial, FloorSettings)
{
    FloorSettings s;
    s.reflectionEnabled = true;
    s.reflectionBlur = 0.5f;
    s.reflectionDecay = 1.0f;
    s.reflectionLevel = 0.3f;
    const FloorRayTracingMaterial floor(s);
    EXPECT_TRUE(floor.IsShadowCatcher());
    // The blur of 0.5 comes back as 0.1 and the decay of 1 as 0.9999, just below 1, while the
    // level of 0.3 further down passes through unchanged.
    EXPECT_FLOAT_EQ(floor.GetReflectionBlur({0, 0}), 0.1f);
    EXPECT_EQ(floor.GetReflectionSamples(), 8);
    EXPECT_FLOAT_EQ(floor.GetReflectionDecay(), 0.9999f);
    EXPECT_TRUE(floor.HasReflection());
    EXPECT_TRUE(floor.IsPhysicalReflection());
    EXPECT_FLOAT_EQ(floor.GetReflectionLevel(), 0.3f);
    ColorRGBA c;
    floor.GetDiffuse({0, 0}, c);
    EXPECT_EQ(c.a, 0.0f);
}

TEST(SceneMaterials, OneSnapshotPerHostMaterial)
{
    MaterialFixture f;
    IMaterial* a = f.Material({});
    IMaterial* b = f.Material({});
    SceneMaterials materials;
    // Three registrations name two distinct host materials, so two snapshots are expected. Mesh
    // index 1 is left out: the indices need not be contiguous.
    materials.SetMaterial(0, 0, a);
    materials.SetMaterial(0, 1, a);
    materials.SetMaterial(2, 0, b);
    EXPECT_EQ(materials.MaterialCount(), 2);
    SceneTriangle t00(0, 0, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    SceneTriangle t01(0, 1, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    SceneTriangle t20(2, 0, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    // The three triangles have the same corners, so only their mesh and part indices can lead to
    // different materials. Comparing pointers shows that both parts share one snapshot, not two
    // equal ones.
    EXPECT_EQ(materials.GetMaterial(&t00), materials.GetMaterial(&t01));
    EXPECT_NE(materials.GetMaterial(&t00), materials.GetMaterial(&t20));
    EXPECT_NE(materials.GetMaterial(&t20), nullptr);
}

} // namespace
