// Direct lighting, the skylight and the scene lighting that combines them.
#include "direct_lighting.h"
#include "rendering_material.h"
#include "scene_lighting.h"
#include "scene_lights.h"
#include "shadow_ray_tracer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Blocks with a fixed amount and counts the rays it is asked about.
class FixedShadows : public ITraceShadowRay
{
public:
    // Share of the light each ray reports as blocked: 0 leaves it open, 1 blocks it fully. Both
    // methods return it at call time, so a test may set it after building the lighting under test.
    float occlusion = 0.0f;
    int rays = 0;
    // Counted apart from rays, so a test can tell the skylight's rays from the shadow rays sent to
    // lights.
    int falloffRays = 0;
    float Occlusion(const RayRecord&) override
    {
        ++rays;
        return occlusion;
    }
    float OcclusionWithFalloff(const RayRecord&) override
    {
        ++falloffRays;
        return occlusion;
    }
};

// A material with only the values lighting reads.
class PlainMaterial : public IRenderingMaterial
{
public:
    // When false, direct lighting drops the cosine weighting: the light of 0.8 at 60 degrees then
    // gives 0.8 instead of 0.4.
    bool diffuseLighting = true;
    float specularLevel = 0.0f;
    float glossiness = 0.0f;
    ColorRGBA colour{1, 1, 1, 1};
    TVec3<float> absorption{0, 0, 0};
    bool IsTransparent() const override { return false; }
    void GetDiffuseNearest(const TVec2<float>&, ColorRGBA& out) const override { out = colour; }
    void GetDiffuse(const TVec2<float>&, ColorRGBA& out) const override { out = colour; }
    bool GetNormalPerturbation(const TVec2<float>&, TVec3<float>&) const override { return false; }
    bool GetReflectionColor(const TVec3<float>&, ColorRGBA&) const override { return false; }
    bool IsShadowCatcher() const override { return false; }
    bool GetDiffuseLighting() const override { return diffuseLighting; }
    bool IsEnabled() const override { return true; }
    bool IsThinObject() const override { return false; }
    bool HasReflection() const override { return false; }
    float GetReflectionLevel() const override { return 0; }
    float GetReflectionMask(const TVec2<float>&) const override { return 1; }
    bool IsPhysicalReflection() const override { return false; }
    float GetReflectionBlur(const TVec2<float>&) const override { return 0; }
    float GetReflectionDecay() const override { return 0; }
    bool IsFresnelReflection() const override { return false; }
    int32_t GetReflectionSamples() const override { return 1; }
    const ColorRGBA& GetReflectionTint() const override { return colour; }
    float GetSpecularLevel(const TVec2<float>&) const override { return specularLevel; }
    float GetGlossiness() const override { return glossiness; }
    const ColorRGBA& GetSpecularColor() const override { return colour; }
    float GetRefractionIndex() const override { return 1; }
    int32_t GetRefractionSamples() const override { return 1; }
    float GetRefractionBlur() const override { return 0; }
    int32_t GetAbsorptionMode() const override { return 2; }
    const TVec3<float>& GetAbsorption() const override { return absorption; }
    float GetBumpLevel() const override { return 0; }
};

// A point on the plane z = 0 facing up, seen from straight above.
HitRecord UpFacing(const IRenderingMaterial* material)
{
    // The material may be null, as the skylight test passes it. Otherwise it is a caller's local
    // that has to stay alive while the record is in use.
    HitRecord h;
    h.position = {0, 0, 0};
    h.normal = {0, 0, 1};
    h.view = {0, 0, 1};
    h.material = material;
    return h;
}

// The attenuation fields keep the defaults of LightRecord. Expected values such as 0.5 * 0.8 at
// distance 2 hold only while those defaults leave the light undimmed at that range.
LightRecord PointLight(const TVec3f& at, float intensity)
{
    LightRecord l;
    l.position = at;
    l.radius = 0.0f;
    l.intensity = intensity;
    l.castsShadows = true;
    return l;
}

// The sample count grows with radius and quality and stops at 125, so radius 4 and radius 100 give
// the same row. The early exit is half the count rounded down, 62 for 125, but not below 3. The
// smallest lights take 2 samples and so finish before reaching it.
TEST(DirectLighting, SamplingTable)
{
    struct Case
    {
        float radius;
        int quality;
        int n;
        int m;
    } cases[] = {{0.05f, 96, 2, 3},     {1.0f, 96, 32, 16}, {4.0f, 96, 125, 62},
                 {100.0f, 96, 125, 62}, {1.0f, 4, 6, 3},    {0.1f, 1, 2, 3}};
    for (const Case& c : cases) {
        // Folds both inputs into one number for the failure message: radius 1 at quality 96 shows
        // as 1096.
        SCOPED_TRACE(c.radius * 1000 + c.quality);
        const DirectLightImpl_Full::Sampling s = DirectLightImpl_Full::SamplingFor(c.radius, c.quality);
        EXPECT_EQ(s.samples, c.n);
        EXPECT_EQ(s.earlyExit, c.m);
        // Both counts are converted before dividing, since 125 / 62 in integers would give 2
        // rather than about 2.016.
        EXPECT_FLOAT_EQ(s.scale, float(c.n) / float(c.m));
    }
}

// Between start and end the factor falls linearly and is then raised to the power. Distance 3 in
// the range 2 to 4 gives (4 - 3) / (4 - 2) = 0.5, and 0.25 with power 2. Nearer than the start it
// stays 1, and from the end onwards it is 0.
TEST(DirectLighting, AttenuationFromStartToEnd)
{
    LightRecord l;
    l.attenuationStart = 2.0f;
    l.attenuationEnd = 4.0f;
    l.attenuationPower = 1.0f;
    struct Case
    {
        float distance;
        float a;
    } cases[] = {{0.5f, 1.0f}, {2.0f, 1.0f}, {3.0f, 0.5f}, {4.0f, 0.0f}, {9.0f, 0.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(DirectLightImpl_Full::Attenuation(l, c.distance), c.a) << c.distance;
    l.attenuationPower = 2.0f;
    EXPECT_FLOAT_EQ(DirectLightImpl_Full::Attenuation(l, 3.0f), 0.25f);
    // Far lights keep a usable falloff: no division by zero, no NaN.
    LightRecord far;
    far.attenuationEnd = 1000.0f;
    // The start has to come out strictly below the end, or the falloff would have zero width. The
    // check at 999 also requires the falloff to be squeezed into about the last unit before 1000.
    far.attenuationStart = SceneLights::AttenuationStart(1000.0f, 1000.0f);
    far.attenuationPower = 1.0f;
    EXPECT_LT(far.attenuationStart, far.attenuationEnd);
    EXPECT_FLOAT_EQ(DirectLightImpl_Full::Attenuation(far, 999.0f), 1.0f);
    EXPECT_FLOAT_EQ(DirectLightImpl_Full::Attenuation(far, 1001.0f), 0.0f);
}

TEST(DirectLighting, PointLightWithAndWithoutCosineWeighting)
{
    SceneLights lights;
    // At 60 degrees from the normal: cos = 0.5.
    lights.AddLight(PointLight({std::sqrt(3.0f), 0, 1}, 0.8f));
    FixedShadows shadows;
    RayIdGenerator ids;
    std::unique_ptr<IDirectLighting> direct(CreateDirectLighting(lights, shadows, ids, 96));
    PlainMaterial m;
    // Starting from -1 shows that Compute wrote the result, because an untouched 0 would look like
    // a correct one.
    float diffuse = -1;
    float specular = -1;
    direct->Compute(UpFacing(&m), &diffuse, &specular);
    EXPECT_NEAR(diffuse, 0.5f * 0.8f, 1e-5f);
    EXPECT_EQ(specular, 0.0f);
    EXPECT_EQ(shadows.rays, 2); // a point light takes two samples
    m.diffuseLighting = false;
    // The same object is used again, so this also shows that results are overwritten and not added
    // up: 0.8, not 1.2. The ray count is checked before this call because the counter is not
    // reset.
    direct->Compute(UpFacing(&m), &diffuse, &specular);
    EXPECT_NEAR(diffuse, 0.8f, 1e-5f);
}

TEST(DirectLighting, LightBehindTheSurfaceGivesNothing)
{
    SceneLights lights;
    lights.AddLight(PointLight({0, 0, -2}, 1.0f));
    FixedShadows shadows;
    RayIdGenerator ids;
    std::unique_ptr<IDirectLighting> direct(CreateDirectLighting(lights, shadows, ids, 96));
    PlainMaterial m;
    // A full specular level makes sure the zero highlight comes from the light's position and not
    // from the material.
    m.specularLevel = 1.0f;
    float diffuse = -1;
    float specular = -1;
    direct->Compute(UpFacing(&m), &diffuse, &specular);
    EXPECT_EQ(diffuse, 0.0f);
    EXPECT_EQ(specular, 0.0f);
    // The light is rejected before any shadow ray is traced, not merely weighted to zero
    // afterwards.
    EXPECT_EQ(shadows.rays, 0);
}

TEST(DirectLighting, HighlightExponentFollowsGlossiness)
{
    // Light and eye mirrored about the normal at 45 degrees off it: R . view = 1 for the light's
    // centre, so use a view 30 degrees away from R to read the exponent.
    SceneLights lights;
    lights.AddLight(PointLight({1, 0, 1}, 1.0f));
    FixedShadows shadows;
    RayIdGenerator ids;
    std::unique_ptr<IDirectLighting> direct(CreateDirectLighting(lights, shadows, ids, 96));
    struct Case
    {
        float glossiness;
        float exponent;
    } cases[] = {{0.0f, 16.0f}, {0.5f, 64.0f}, {1.0f, 256.0f}};
    // The exponents follow 16 * 16^glossiness, so 0.5 gives 16 * 4 = 64. With R . view = cos 10
    // degrees, about 0.985, the expected highlights are roughly 0.391, 0.188 and 0.0099, all well
    // above the tolerance.
    for (const Case& c : cases) {
        PlainMaterial m;
        m.specularLevel = 0.5f;
        m.glossiness = c.glossiness;
        HitRecord h = UpFacing(&m);
        // R = (-1, 0, 1) / sqrt 2; a view at 10 degrees from R.
        const float angle = (135.0f - 10.0f) * 3.14159265f / 180.0f;
        // The angle runs from +x towards +z in the plane y = 0. R lies at 135 degrees, so the view
        // is at 125.
        h.view = {std::cos(angle), 0, std::sin(angle)};
        float diffuse;
        float specular;
        direct->Compute(h, &diffuse, &specular);
        const float expected = std::pow(std::cos(10.0f * 3.14159265f / 180.0f), c.exponent) * 0.5f * 1.0f;
        EXPECT_NEAR(specular, expected, 1e-4f) << c.glossiness;
    }
    PlainMaterial dull; // specular level 0: no highlight however bright
    float diffuse;
    float specular;
    direct->Compute(UpFacing(&dull), &diffuse, &specular);
    EXPECT_EQ(specular, 0.0f);
}

TEST(DirectLighting, FullyShadowedLargeLightStopsEarly)
{
    SceneLights lights;
    LightRecord big = PointLight({0, 0, 5}, 1.0f);
    big.radius = 1.0f; // n = 32, m = 16 at quality 96
    lights.AddLight(big);
    FixedShadows shadows;
    shadows.occlusion = 1.0f;
    RayIdGenerator ids;
    std::unique_ptr<IDirectLighting> direct(CreateDirectLighting(lights, shadows, ids, 96));
    PlainMaterial m;
    float diffuse = -1;
    float specular = -1;
    direct->Compute(UpFacing(&m), &diffuse, &specular);
    EXPECT_EQ(diffuse, 0.0f);
    // With every ray blocked, sampling ends at the early exit count of 16 instead of running
    // through all 32.
    EXPECT_EQ(shadows.rays, 16);
}

TEST(DirectLighting, NoLightsNoRays)
{
    SceneLights lights;
    FixedShadows shadows;
    RayIdGenerator ids;
    std::unique_ptr<IDirectLighting> direct(CreateDirectLighting(lights, shadows, ids, 96));
    // The factory picks its implementation from the lights present when it is called, which is why
    // the other tests add theirs first. The disabled one must still write zeros to both outputs.
    EXPECT_NE(dynamic_cast<DirectLightImpl_Disabled*>(direct.get()), nullptr);
    PlainMaterial m;
    float diffuse = -1;
    float specular = -1;
    direct->Compute(UpFacing(&m), &diffuse, &specular);
    EXPECT_EQ(diffuse, 0.0f);
    EXPECT_EQ(specular, 0.0f);
    EXPECT_EQ(shadows.rays, 0);
}

// The counts fit one and a half times the quality, rounded down and held to 125: 3 gives 4, while
// 96 would give 144 and is cut.
TEST(Skylight, SampleCounts)
{
    struct Case
    {
        int quality;
        int samples;
    } cases[] = {{96, 125}, {4, 6}, {3, 4}, {2, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(SkylightSamples(c.quality), c.samples) << c.quality;
    FixedShadows shadows;
    RayIdGenerator ids;
    std::unique_ptr<ISkylight> hidden(CreateSkylight(0, ids, shadows, 96));
    // A hidden sky counts as fully open, and even a default hit record will do.
    EXPECT_EQ(hidden->Compute(HitRecord()), 1.0f);
    std::unique_ptr<ISkylight> shown(CreateSkylight(2, ids, shadows, 4));
    shadows.occlusion = 0.25f;
    EXPECT_FLOAT_EQ(shown->Compute(UpFacing(nullptr)), 0.75f);
    // Six is the count for quality 4 alone, so the hidden skylight above traced nothing through
    // the same tracer.
    EXPECT_EQ(shadows.falloffRays, 6);
}

// The expected light fits ambient * (1 - level * occlusion): 0.8 * (1 - 0.5 * 1) = 0.4. Mode 0
// ignores the occlusion, so its row keeps 0.7 although every ray would be blocked.
TEST(SceneLighting, AmbientDarkenedByTheSkylight)
{
    struct Case
    {
        int mode;
        float skylightLevel;
        float ambient;
        float occlusion; // of every sky ray
        float light;     // ambient term + direct light 0 (no lights)
    } cases[] = {
        {0, 1.0f, 0.7f, 1.0f, 0.7f}, // hidden: the ambient level exactly
        {2, 1.0f, 0.7f, 0.0f, 0.7f}, // open sky
        {2, 0.5f, 0.8f, 1.0f, 0.4f}, // blocked sky at level 0.5 halves the ambient
        {2, 1.0f, 0.0f, 1.0f, 0.0f}, // no ambient, nothing to darken
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.light);
        SceneLights lights;
        lights.SetSkylight(c.mode, c.skylightLevel);
        lights.SetAmbientLevel(c.ambient);
        FixedShadows shadows;
        shadows.occlusion = c.occlusion;
        RayIdGenerator ids;
        SceneLighting lighting(lights, shadows, ids, 4, 4);
        PlainMaterial m;
        float light = -1;
        float specular = -1;
        lighting.Compute(UpFacing(&m), &light, &specular);
        EXPECT_NEAR(light, c.light, 1e-6f);
        EXPECT_EQ(specular, 0.0f);
        // Without a light request no sky ray is traced.
        const int before = shadows.falloffRays;
        lighting.Compute(UpFacing(&m), nullptr, &specular);
        EXPECT_EQ(shadows.falloffRays, before);
    }
}

} // namespace
