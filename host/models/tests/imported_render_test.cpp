// An imported model's own colour is what the built ray tracer draws.
#include "gltf_fixture.h"

#include <hostmodels/assimp_model_factory.h>

#include <vortatest/built_plugin.h>
#include <vortatest/test_host.h>

#include <hostcore/host_scene.h>

#include <vorta/IApplicationContext.h>
#include <vorta/Images.h>
#include <vorta/Render.h>
#include <vorta/Scene.h>

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A closed box -1..1 x -1..1 x 0..1.5, each face with its own outward normal.
FixturePrimitive Box(int material)
{
    FixturePrimitive p;
    const float lo[3] = {-1, -1, 0}, hi[3] = {1, 1, 1.5f};
    for (int axis = 0; axis < 3; ++axis) {
        for (int side = 0; side < 2; ++side) {
            // The other two axes in cyclic order, so that u x v points along +axis. For axis 1
            // (y), u is 2 (z) and v is 0 (x), and z x x = +y.
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            // The index of the face's first vertex, taken before its corners are added. Three
            // floats make a vertex, so the six faces start at 0, 4, 8, 12, 16 and 20. Faces share
            // no vertices because each needs its own normal.
            const uint16_t first = uint16_t(p.positions.size() / 3);
            for (int corner = 0; corner < 4; ++corner) {
                float point[3];
                point[axis] = side ? hi[axis] : lo[axis];
                // The corners run (lo, lo), (hi, lo), (hi, hi), (lo, hi) in u and v. That is
                // counter-clockwise seen from +axis, so the low side below has to swap two indices
                // in each triangle.
                point[u] = (corner == 1 || corner == 2) ? hi[u] : lo[u];
                point[v] = (corner >= 2) ? hi[v] : lo[v];
                float normal[3] = {0, 0, 0};
                normal[axis] = side ? 1.0f : -1.0f;
                p.positions.insert(p.positions.end(), point, point + 3);
                p.normals.insert(p.normals.end(), normal, normal + 3);
            }
            // Counter-clockwise seen from outside, as glTF has it.
            if (side)
                p.indices.insert(p.indices.end(), {first, uint16_t(first + 1), uint16_t(first + 2), first,
                                                   uint16_t(first + 2), uint16_t(first + 3)});
            else
                p.indices.insert(p.indices.end(), {first, uint16_t(first + 2), uint16_t(first + 1), first,
                                                   uint16_t(first + 3), uint16_t(first + 2)});
        }
    }
    p.material = material;
    return p;
}

TEST(ImportedRender, ImportedRedMaterialRendersRed)
{
    // Declared before the host, so that the plugin is destroyed after the host that uses it. The
    // same holds for the model factory.
    BuiltPlugin kdcaster{"kdcaster"};
    ASSERT_TRUE(kdcaster.plugin) << kdcaster.loader.errorString().toStdString();
    AssimpModelFactory models;
    TestHost host(TestHost::OptionsWithModels(&models));
    host.App().InitializePlugins({kdcaster.plugin});
    HostScene* scene = host.NewScene();
    // With floor, skylight and background off, the colour in the middle comes from the box under
    // the ambient level and the one light added below.
    scene->SetShowFloor(false);
    scene->SetShowSkylight(false);
    scene->SetTransparentBackground(true);
    scene->SetAmbientLevel(0.3f);

    GltfFixture f;
    const int red = f.Material(QJsonObject{
        {"name", "Red"},
        {"pbrMetallicRoughness", QJsonObject{{"baseColorFactor", QJsonArray{0.9, 0.05, 0.05, 1.0}}}}});
    f.Node(QJsonObject{{"name", "Box"}, {"mesh", f.Mesh("Box", {Box(red)})}});
    QTemporaryDir dir;
    const QString path = dir.filePath("box.glb");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(GltfFixture::ToGlb(f.Bytes(QJsonArray{0})));
    // The file object lives on to the end of the test, so it is closed by hand; otherwise the
    // importer could find bytes still waiting in its buffer.
    file.close();
    ASSERT_NE(scene->ImportModel(path), nullptr);
    INode* light = scene->GetRoot()->AddLight("Light");
    qobject_cast<ITransformations*>(light)->SetTranslation({-3.0f, -2.0f, 5.0f}, false);
    qobject_cast<ILightNode*>(light)->SetIntensity(0.5f);
    // The 4 / 3 agrees with the 40 x 30 picture asked for below.
    scene->GetCamera()->SetAll({0.0f, 0.0f, 0.8f}, false, 7.0f, 35.0f, 25.0f, 40.0f, 4.0f / 3.0f, 0.0f, 1.0f);

    std::unique_ptr<IRender> render(host.Context()->Renderers()->CreateRendering(
        "renderer.builtin.raytracer", scene, host.Context()->Logger(),
        {{"width", 40}, {"height", 30}, {"draft", false}}));
    ASSERT_TRUE(render);
    render->Start(false);
    IImage* picture = render->GetResult(72);
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(picture->GetBytes(), nullptr);
    // The middle of the picture is the box: red, without the default white's green and blue.
    const uchar* p = picture->GetBytes() + (size_t(15) * size_t(picture->GetWidth()) + 20) * 4;
    // Pixels are four bytes each in B, G, R order. At width 40 the pixel in row 15, column 20
    // starts at byte (15 * 40 + 20) * 4 = 2480.
    const int b = p[0], g = p[1], r = p[2];
    // The channels were copied into integers first, since the pointer leads into the picture's own
    // bytes.
    picture->Release();
    // The floor of 60 refuses a nearly black pixel, and the ratios below compare the hue. The
    // material's red is 18 times its green and blue (0.9 against 0.05), so a factor of 3 leaves
    // room for lighting.
    EXPECT_GT(r, 60);
    EXPECT_GT(r, 3 * g);
    EXPECT_GT(r, 3 * b);
}

} // namespace
