// Material program variants: names, the glass rule, the masks the scene's surfaces ask for,
// and every variant the test scenes draw compiling with its log line.
#include "gl_fixture.h"

#include "material_program.h"
#include "render_mesh.h"
#include "render_node.h"
#include "scene_renderer.h"

#include <hostcore/light_node.h>
#include <hostcore/mesh_node.h>
#include <vortatest/mesh_fixtures.h>

#include <vorta/Materials.h>
#include <vorta/Settings.h>

#include <QDir>

#include <algorithm>
#include <cmath>

using namespace vistagl;

namespace {

TEST(MaterialProgramNamesTest, TheLogNamesListTheDefinesInTableOrder)
{
    EXPECT_EQ(FeatureNames(0x42), QStringLiteral("( AMBIENT DIFFUSE_TEXTURE )"));
    EXPECT_EQ(FeatureNames(0), QStringLiteral("( )"));
    EXPECT_EQ(FeatureNames(FEATURE_AMBIENT | FEATURE_REFLECTION | FEATURE_FRESNEL_REFLECTION),
              QStringLiteral("( AMBIENT REFLECTION FRESNEL_REFLECTION )"));
    EXPECT_EQ(FeatureHeader(0x8005), QByteArray("#version 120\n#define DEPTH\n#define OMNI_LIGHT\n"
                                                "#define FLOOR_PLANE\n"));
}

TEST(LightAttenuationTest, TheRampIsFullUpToTheStartAndEmptyFromTheEnd)
{
    // factor(d) = clamp(d x + y, 0, 1) ^ power, as the shader takes it.
    struct Case
    {
        float start, end, power;
        float d, factor;
    } cases[] = {
        {100, 500, 1, 50, 1},
        {100, 500, 1, 100, 1},
        {100, 500, 1, 300, 0.5f},
        {100, 500, 1, 500, 0},
        {100, 500, 1, 600, 0},
        {0, 100, 2, 50, 0.25f},
        // A start beyond the end acts as one just before the end.
        {600, 500, 1, 499, 1},
        {600, 500, 1, 500, 0},
        // Ends too large for end - 0.001 to differ from the end in single precision.
        {50000, 50000, 1, 1000, 1},
        {50000, 50000, 1, 49999.9f, 1},
        {50000, 50000, 1, 50000, 0},
        {40000, 40000, 1, 5, 1},
        {0, 0, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << ".." << c.end << " at " << c.d);
        float a[3];
        LightAttenuation(c.start, c.end, c.power, a);
        ASSERT_TRUE(std::isfinite(a[0]) && std::isfinite(a[1]));
        EXPECT_FLOAT_EQ(a[2], c.power);
        const float ramp = std::min(1.0f, std::max(0.0f, c.d * a[0] + a[1]));
        EXPECT_NEAR(std::pow(ramp, c.power), c.factor, 1e-4f);
    }
}

class MaterialProgramTest : public GlTest
{
protected:
    // The first part of the view's tree; material edits rebuild the parts, so ask again after one.
    RenderMesh* FirstPart()
    {
        if (!view) {
            MakeView();
            EXPECT_FALSE(Render(16, 16).isNull());
        }
        auto* root = view->Renderer()->Root();
        for (RenderNode* child : root->Children()) {
            if (auto* mesh = dynamic_cast<vistagl::MeshNode*>(child)) {
                if (!mesh->Meshes().empty()) {
                    return mesh->Meshes().front();
                }
            }
        }
        return nullptr;
    }
};

TEST_F(MaterialProgramTest, GlassTintsTowardsTheTransmittedColour)
{
    QVariantMap glass;
    glass.insert(QStringLiteral("refraction-fog-color"), QStringLiteral("#e6e6e6"));
    // Fog level 1 gives attenuation 1 (/100 = 0.01); the tint moves 1% towards 0.9.
    glass.insert(QStringLiteral("refraction-fog-level"), QStringLiteral("1"));
    AddBox(QStringLiteral("Glass"), {{-1, -1, 0}, {1, 1, 2}}, QStringLiteral("#ff0000"), 0.3f, glass);
    RenderMesh* part = FirstPart();
    ASSERT_NE(part, nullptr);
    IMaterial* m = part->Material();
    PassContext context;
    float tint[4];
    float opacity = 0;

    // Transmittance 0.9 grey: tint = 0.9 + (tint - 0.9) * 0.3 / 0.4.
    m->SetRefractionTransmittance({0.9f, 0.9f, 0.9f, 1.0f});
    SurfaceColour(context, m, tint, opacity);
    EXPECT_NEAR(tint[0], 0.9f + 0.1f * 0.75f, 1e-5f);
    EXPECT_NEAR(tint[1], 0.9f * 0.25f, 1e-5f);
    EXPECT_NEAR(tint[2], 0.9f * 0.25f, 1e-5f);
    EXPECT_NEAR(tint[3], 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(opacity, 0.3f);

    m->SetOpacity(0.1f);
    SurfaceColour(context, m, tint, opacity);
    EXPECT_FLOAT_EQ(opacity, 0.2f);

    m->SetOpacity(0.8f);
    SurfaceColour(context, m, tint, opacity);
    EXPECT_FLOAT_EQ(tint[0], 1.0f);
    EXPECT_FLOAT_EQ(tint[1], 0.0f);
    EXPECT_FLOAT_EQ(opacity, 0.8f);
}

TEST_F(MaterialProgramTest, TheMaskFollowsTheMaterialAndThePass)
{
    AddBox(QStringLiteral("Shiny"), {{-1, -1, 0}, {1, 1, 2}}, QStringLiteral("#ffffff"));
    ASSERT_NE(FirstPart(), nullptr);
    IMaterial* m = FirstPart()->Material();
    PassContext ambient;
    ambient.kind = PASS_AMBIENT;
    EXPECT_EQ(MaterialFeatureMask(*FirstPart(), &ambient), 0u);

    // Fresnel reflection at level 0 still reflects.
    m->SetFresnelReflection(true);
    EXPECT_EQ(MaterialFeatureMask(*FirstPart(), &ambient),
              quint32(FEATURE_REFLECTION | FEATURE_FRESNEL_REFLECTION));
    m->SetReflectionBlur(0.5f);
    EXPECT_EQ(MaterialFeatureMask(*FirstPart(), &ambient),
              quint32(FEATURE_REFLECTION | FEATURE_FRESNEL_REFLECTION | FEATURE_REFLECTION_BLUR));
    // The environment only counts for physical reflection with an environment texture.
    ambient.environmentTexture = 7;
    m->SetPhysicalReflection(true);
    EXPECT_TRUE(MaterialFeatureMask(*FirstPart(), &ambient) & FEATURE_REFLECTION_TEXTURE);
    PassContext depth;
    depth.kind = PASS_DEPTH;
    EXPECT_EQ(MaterialFeatureMask(*FirstPart(), &depth), 0u);

    // Transparency needs a refraction texture, which no frame makes.
    m->SetOpacity(0.5f);
    EXPECT_FALSE(MaterialFeatureMask(*FirstPart(), &ambient) & FEATURE_TRANSPARENT);
    ambient.refractionTexture = 3;
    EXPECT_TRUE(MaterialFeatureMask(*FirstPart(), &ambient) & FEATURE_TRANSPARENT);

    struct Case
    {
        int kind;
        float aoLevel;
        GLuint aoObjects;
        quint32 mask;
    } cases[] = {{PASS_DEPTH, 0, 0, FEATURE_DEPTH},
                 {PASS_AMBIENT, 0, 5, FEATURE_AMBIENT},
                 {PASS_AMBIENT, 0.5f, 0, FEATURE_AMBIENT},
                 {PASS_AMBIENT, 0.5f, 5, FEATURE_AMBIENT | FEATURE_AMBIENT_OCCLUSION},
                 {7, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        PassContext pass;
        pass.kind = c.kind;
        pass.aoLevel = c.aoLevel;
        pass.aoTextureObjects = c.aoObjects;
        EXPECT_EQ(PassFeatureMask(pass, m, false, 0), c.mask);
        // The floor looks at its own occlusion texture.
        EXPECT_EQ(PassFeatureMask(pass, nullptr, true, 0) & FEATURE_AMBIENT_OCCLUSION, 0u);
    }
}

TEST_F(MaterialProgramTest, EveryVariantTheScenesDrawCompilesAndIsLogged)
{
    // A diffuse picture, a light, the floor, the grid: the usual first frame.
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(QColor(200, 100, 50));
    const QString path = QDir::temp().filePath(QStringLiteral("vistagl_diffuse.png"));
    ASSERT_TRUE(picture.save(path));
    QVariantMap extra;
    extra.insert(QStringLiteral("diffuse-texture-name"), path);
    AddBox(QStringLiteral("Pictured"), {{-1, -1, 0}, {1, 1, 2}}, QStringLiteral("#ffffff"), 1.0f, extra);
    QVariantMap shiny;
    shiny.insert(QStringLiteral("reflection-fresnel"), QStringLiteral("true"));
    shiny.insert(QStringLiteral("reflection-blur"), QStringLiteral("0.5"));
    AddBox(QStringLiteral("Shiny"), {{2, -1, 0}, {3, 1, 1}}, QStringLiteral("#ffffff"), 0.5f, shiny);
    ::LightNode* light = AddLight({0, -5, 5});
    light->SetAttenuationEnabled(true);
    MakeView();
    ASSERT_FALSE(Render(32, 32).isNull());

    MaterialProgramCache& programs = view->Renderer()->Programs();
    EXPECT_GE(programs.Size(), 4u);
    EXPECT_TRUE(context->log.Errors().isEmpty()) << context->log.Errors().join('\n').toStdString();
    // The variant of the pictured box's ambient pass, and its line.
    EXPECT_TRUE(programs.Contains(0x42));
    EXPECT_TRUE(context->log.Contains(QStringLiteral("] ( AMBIENT DIFFUSE_TEXTURE ) successfully done")));
    for (const QString& line : context->log.Infos()) {
        if (line.startsWith(QStringLiteral("Compile shader program["))) {
            EXPECT_TRUE(line.endsWith(QStringLiteral(") successfully done"))) << line.toStdString();
        }
    }
    // A table of the features the passes combine, each compiling on this driver.
    const quint32 masks[] = {
        FEATURE_DEPTH,
        FEATURE_DEPTH | FEATURE_DIFFUSE_TEXTURE,
        FEATURE_AMBIENT | FEATURE_AMBIENT_OCCLUSION,
        FEATURE_OMNI_LIGHT | FEATURE_SHADOW_MAP | FEATURE_SOFT_SHADOW | FEATURE_DIFFUSE_LIGHTING |
            FEATURE_ATTENUATION_ENABLED,
        FEATURE_OMNI_LIGHT | FEATURE_SHADOW_MAP | FEATURE_SOFT_SHADOW | FEATURE_HARDWARE_PCF,
        FEATURE_AMBIENT | FEATURE_REFLECTION | FEATURE_REFLECTION_TEXTURE | FEATURE_REFLECTION_MASK |
            FEATURE_REFLECTION_BLUR | FEATURE_REFLECTION_BLUR_MASK | FEATURE_NORMALMAP_TEXTURE,
        FEATURE_OMNI_LIGHT | FEATURE_REFLECTION | FEATURE_FRESNEL_REFLECTION,
        FEATURE_AMBIENT | FEATURE_TRANSPARENT | FEATURE_REFRACTION_BLUR,
        FEATURE_FLOOR_PLANE | FEATURE_INVISIBLE_FLOOR | FEATURE_AMBIENT | FEATURE_AMBIENT_OCCLUSION,
        FEATURE_FLOOR_PLANE | FEATURE_INVISIBLE_FLOOR | FEATURE_OMNI_LIGHT | FEATURE_SHADOW_MAP |
            FEATURE_SOFT_SHADOW,
    };
    for (quint32 mask : masks) {
        SCOPED_TRACE(FeatureNames(mask).toStdString());
        MaterialProgram* program = programs.GetProgram(mask);
        EXPECT_TRUE(program->IsValid());
        EXPECT_GE(program->AttributeLocation(A_POSITION), 0);
        EXPECT_LE(program->MaxTextureUnits(), 16);
    }
    EXPECT_TRUE(context->log.Errors().isEmpty()) << context->log.Errors().join('\n').toStdString();
}

TEST_F(MaterialProgramTest, AFarReachingLightWithItsStartAtItsEndLightsFully)
{
    // A light pass only, on a grey face towards the light at distance 5.
    scene->SetAmbientLevel(0.0f);
    scene->SetShowSkylight(false);
    scene->SetShowFloor(false);
    scene->SetBackgroundColor({0, 0, 0, 1});
    host->Context()->Settings()->SetValue(QStringLiteral("MainWindow/ShowFloorGrid"), false);
    LookAt({0, 0, 1}, 10, 90, 0);
    AddBox(QStringLiteral("Grey"), {{-1, -1, 0}, {1, 1, 2}}, QStringLiteral("#808080"));
    ::LightNode* light = AddLight({0, -6, 1});
    light->SetAttenuationEnabled(true);
    light->SetAttenuationStart(100);
    light->SetAttenuationEnd(40000);
    MakeView();
    const int full = Brightness(MeanColour(Render(32, 32), 16, 16));
    ASSERT_GT(full, 60);
    light->SetAttenuationStart(40000);
    EXPECT_EQ(Brightness(MeanColour(Render(32, 32), 16, 16)), full);
    EXPECT_TRUE(context->log.Errors().isEmpty()) << context->log.Errors().join('\n').toStdString();
}

TEST_F(MaterialProgramTest, ABumpPictureTurnsTheNormalAlongTheTangents)
{
    // A height ramp rising 4 a texel along u: the host's normal map of strength 0.25 is
    // (-1, 0, 1) / sqrt 2 everywhere, so the surface faces -u by 45 degrees.
    QImage ramp(64, 8, QImage::Format_ARGB32);
    for (int y = 0; y < ramp.height(); ++y) {
        for (int x = 0; x < ramp.width(); ++x) {
            ramp.setPixelColor(x, y, QColor(4 * x, 4 * x, 4 * x));
        }
    }
    const QString path = QDir::temp().filePath(QStringLiteral("vistagl_ramp.png"));
    ASSERT_TRUE(ramp.save(path));
    // A quad facing up, u along +x (the tangent) and v along -y (the binormal +y runs against it
    // and does not matter here: the ramp has no slope along v).
    auto corner = [](float x, float y) {
        Vertex v = MakeVertex(x, y, 0, 0, 0, 1, (x + 1) * 0.5f, (1 - y) * 0.5f);
        v.tangent = {1, 0, 0};
        v.binormal = {0, 1, 0};
        return v;
    };
    const std::vector<Vertex> vertices{corner(-1, -1), corner(-1, 1), corner(1, 1), corner(1, -1)};
    const std::vector<quint32> indices{0, 1, 2, 0, 2, 3};
    QVariantMap parameters;
    parameters.insert(QStringLiteral("diffuse-tint"), QStringLiteral("#ffffff"));
    parameters.insert(QStringLiteral("specular-level"), QStringLiteral("0"));
    parameters.insert(QStringLiteral("reflection-level"), QStringLiteral("0"));
    parameters.insert(QStringLiteral("bump-texture-name"), path);
    ::MeshNode* quad = AddStaticMeshNode(scene, QStringLiteral("Relief"), vertices, indices,
                                         QStringLiteral("Relief"), parameters);
    IMaterial* material = quad->GetMeshes().front()->GetMaterial();
    scene->SetShowFloor(false);
    scene->SetBackgroundColor({0, 0, 0, 1});
    host->Context()->Settings()->SetValue(QStringLiteral("MainWindow/ShowFloorGrid"), false);
    LookAt({0, 0, 0}, 10, 90, 89);
    MakeView();

    // Ambient light with the skylight's fake occlusion: 0.3 n.z + 0.7 of the ambient colour.
    scene->SetAmbientLevel(1.0f);
    scene->SetShowSkylight(true);
    scene->SetSkylightLevel(1.0f);
    struct AmbientCase
    {
        float bump;
        float nz; // of normalise(mix((0, 0, 1), (-1, 0, 1) / sqrt 2, bump))
    } ambient[] = {{0, 1}, {0.5f, 0.9239f}, {1, 0.7071f}};
    for (const AmbientCase& c : ambient) {
        SCOPED_TRACE(c.bump);
        material->SetBumpLevel(c.bump);
        const QImage frame = Render(48, 48);
        ASSERT_FALSE(frame.isNull());
        EXPECT_NEAR(MeanColour(frame, 24, 24).red(), 255.0f * (0.3f * c.nz + 0.7f), 3);
    }

    // One low light on either side, no ambient: the relief faces the light on the -x side.
    scene->SetAmbientLevel(0.0f);
    scene->SetShowSkylight(false);
    ::LightNode* light = AddLight({-10, 0, 1});
    auto brightness = [&](float bump, float side) {
        material->SetBumpLevel(bump);
        light->SetTranslation({side * 10.0f, 0, 1}, false);
        return Brightness(MeanColour(Render(48, 48), 24, 24));
    };
    EXPECT_GT(brightness(1, -1), brightness(0, -1) + 150);
    EXPECT_LT(brightness(1, 1) + 30, brightness(0, 1));
    EXPECT_TRUE(context->log.Errors().isEmpty()) << context->log.Errors().join('\n').toStdString();
}

} // namespace
