// Whole renders of tiny scenes, checked against the bytes worked out by hand.
#include "raytracer.h"
#include "scene_fixture.h"

#include <hostcore/light_node.h>

#include <vorta/Scene.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Pixel
{
    int b, g, r, a;
    bool operator==(const Pixel& o) const { return b == o.b && g == o.g && r == o.r && a == o.a; }
};

std::ostream& operator<<(std::ostream& os, const Pixel& p)
{
    return os << "(b " << p.b << ", g " << p.g << ", r " << p.r << ", a " << p.a << ")";
}

Pixel At(const RayTracer& r, int x, int y)
{
    const uint8_t* p = r.Pixels() + (size_t(y) * size_t(r.Width()) + size_t(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// A 4 x 4 quad in the plane x = 0, facing the camera on the -x side (clockwise seen from there).
void AddQuadFacingMinusX(EngineScene& s, const QVariantMap& material)
{
    std::vector<Vertex> v = {MakeVertex(0, 2, 2, -1, 0, 0), MakeVertex(0, -2, 2, -1, 0, 0),
                             MakeVertex(0, -2, -2, -1, 0, 0), MakeVertex(0, 2, -2, -1, 0, 0)};
    std::vector<quint32> i = {0, 1, 2, 0, 2, 3};
    AddStaticMeshNode(s.scene, QStringLiteral("Quad"), v, i, QStringLiteral("Quad"), material);
}

ILightNode* AddPointLight(EngineScene& s, const TVec3f& at, float intensity)
{
    INode* node = s.scene->GetRoot()->AddLight(QStringLiteral("Light"));
    ILightNode* light = qobject_cast<ILightNode*>(node);
    light->SetRadius(0.0f);
    light->SetIntensity(intensity);
    light->SetCastShadows(true);
    light->SetAttenuationEnabled(false);
    qobject_cast<ITransformations*>(node)->SetTranslation(at, false);
    return light;
}

QVariantMap Matte(const QString& tint)
{
    return {{"diffuse-tint", tint},          {"opacity", "1"},
            {"specular-level", "0"},         {"reflection-level", "0"},
            {"reflection-fresnel", "false"}, {"diffuse-lighting", "false"},
            {"bump-texture-name", ""},       {"diffuse-texture-name", ""}};
}

void Render(RayTracer& r, EngineScene& s, int w, int h, bool draft)
{
    r.Init(s.host.Context(), s.scene, nullptr, EngineScene::Size(w, h, draft));
    r.Start(false);
}

TEST(EndToEnd, MatteQuadUnderAPointLight)
{
    for (const bool draft : {true, false}) {
        SCOPED_TRACE(draft);
        EngineScene s;
        s.LookAlongX(5.0f, 0.0f, 20.0f);
        s.scene->SetShowFloor(false);
        s.scene->SetShowSkylight(false);
        s.scene->SetAmbientLevel(0.3f);
        AddQuadFacingMinusX(s, Matte(QStringLiteral("1,0.5,0.2")));
        AddPointLight(s, {-1.0f, 0.0f, 0.0f}, 0.5f);
        RayTracer r;
        Render(r, s, 8, 6, draft);
        // light = ambient 0.3 + intensity 0.5 (no cosine weighting) = 0.8 on every point; the
        // tint (1, 0.5, 0.2) times 0.8 is (0.8, 0.4, 0.16): bytes 204, 102, 41.
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 8; ++x)
                ASSERT_EQ(At(r, x, y), (Pixel{41, 102, 204, 255})) << x << "," << y;
        }
    }
}

TEST(EndToEnd, MissOnATransparentBackgroundIsAllZero)
{
    for (const bool draft : {true, false}) {
        EngineScene s;
        s.LookAlongX(5.0f);
        s.scene->SetShowFloor(false);
        s.scene->SetTransparentBackground(true);
        RayTracer r;
        Render(r, s, 5, 4, draft);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 5; ++x)
                ASSERT_EQ(At(r, x, y), (Pixel{0, 0, 0, 0}));
        }
    }
}

TEST(EndToEnd, FloorShadowOnATransparentBackground)
{
    EngineScene s;
    // Straight down from (0, 0, 10) with a 90 degree field: the picture spans the floor
    // from -10 to 10.
    s.scene->GetCamera()->SetParameters({0, 0, 0}, false, 10.0f, 0.0f, 90.0f, 90.0f, 1.0f, 0.0f, 1.0f);
    s.scene->SetShowFloor(true);
    s.scene->SetFloorReflectionEnabled(false);
    s.scene->SetTransparentBackground(true);
    s.scene->SetShowSkylight(false);
    s.scene->SetAmbientLevel(0.4f);
    // A box floating at z 4..5 under a point light at z = 6: its shadow spans -6..6 on the
    // floor, while its top covers -2..2 of the picture's floor span.
    AddBoxNode(s.scene, QStringLiteral("Box"), {{-1, -1, 4}, {1, 1, 5}}, QStringLiteral("Box"),
               Matte(QStringLiteral("1,1,1")));
    AddPointLight(s, {0.0f, 0.0f, 6.0f}, 5.0f);
    RayTracer r;
    Render(r, s, 40, 40, true);
    // In the shadow: light = ambient 0.4, so alpha = 1 - 0.4 and no colour.
    EXPECT_EQ(At(r, 10, 19), (Pixel{0, 0, 0, 153}));
    EXPECT_EQ(At(r, 29, 19), (Pixel{0, 0, 0, 153}));
    EXPECT_EQ(At(r, 19, 10), (Pixel{0, 0, 0, 153}));
    // Lit floor: light well above 1, so no shadow at all.
    EXPECT_EQ(At(r, 0, 19), (Pixel{0, 0, 0, 0}));
    EXPECT_EQ(At(r, 39, 39), (Pixel{0, 0, 0, 0}));
    // The box itself is opaque.
    EXPECT_EQ(At(r, 19, 19).a, 255);
}

TEST(EndToEnd, FresnelReflectionAtNormalIncidence)
{
    EngineScene s;
    s.LookAlongX(5.0f, 0.0f, 20.0f);
    s.scene->SetShowFloor(false);
    s.scene->SetShowSkylight(false);
    QVariantMap m = Matte(QStringLiteral("0,0,0"));
    m.insert("reflection-fresnel", "true");
    m.insert("reflection-physical", "false");
    m.insert("refraction-index", "1.5");
    m.insert("reflection-tint", "1,1,1");
    m.insert("reflection-blur", "0");
    AddQuadFacingMinusX(s, m);
    RayTracer r;
    Render(r, s, 6, 4, true);
    // A black surface reflecting white (no reflection picture, not physical) by
    // ((1.5 - 1) / (1.5 + 1))^2 = 0.04: 0.04 * 255 + 0.5 = 10.7.
    EXPECT_EQ(At(r, 3, 2), (Pixel{10, 10, 10, 255}));
    EXPECT_EQ(At(r, 0, 0), (Pixel{10, 10, 10, 255}));
}

} // namespace
