// What the model node hands a user's import: one distinct material name for each material of
// the file with its own values, pictures as picture files; and what it hands templates, which
// is unchanged.
#include "gltf_fixture.h"
#include "model_data.h"
#include "recording_builder.h"

#include <hostmodels/assimp_model_node.h>

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

#include <memory>

namespace {

FixturePrimitive Triangle(float x, int material)
{
    FixturePrimitive p;
    p.positions = {x, 0, 0, x + 1, 0, 0, x, 1, 0};
    p.indices = {0, 1, 2};
    p.material = material;
    return p;
}

// Parts A, B, C and D: A and D share the first "Paint", B has a second material also named
// "Paint", C a material without a name.
QByteArray RepeatedNames()
{
    GltfFixture f;
    const int paint = f.Material(QJsonObject{
        {"name", "Paint"},
        {"pbrMetallicRoughness", QJsonObject{{"baseColorFactor", QJsonArray{0.5, 0.25, 1.0, 1.0}}}}});
    const int again = f.Material(QJsonObject{{"name", "Paint"}});
    const int unnamed = f.Material(QJsonObject{});
    const char* names[] = {"A", "B", "C", "D"};
    const int materials[] = {paint, again, unnamed, paint};
    QJsonArray roots;
    for (int i = 0; i < 4; ++i) {
        f.Node(QJsonObject{{"name", names[i]},
                           {"mesh", f.Mesh(names[i], {Triangle(float(2 * i), materials[i])})}});
        roots.append(i);
    }
    return GltfFixture::ToGlb(f.Bytes(roots));
}

std::vector<RecordedPart> Emit(AssimpModelNode& node)
{
    PartRecorder recorder;
    node.EmitMeshes(&recorder);
    return recorder.parts;
}

TEST(OwnMaterialsTest, EveryMaterialOfTheFileKeepsADistinctName)
{
    const QByteArray bytes = RepeatedNames();
    AssimpModelNode node;
    QVariantMap request;
    node.Load(bytes, QVariantMap(), &request);
    const std::vector<RecordedPart> parts = Emit(node);
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_EQ(parts[0].material, "Paint");
    EXPECT_EQ(parts[1].material, "Paint 2");
    EXPECT_EQ(parts[2].material, "Material");
    EXPECT_EQ(parts[3].material, "Paint");
    EXPECT_EQ(parts[0].parameters.value("diffuse-tint").toString(), "0.5,0.25,1");
    EXPECT_EQ(parts[3].parameters, parts[0].parameters);
    EXPECT_NE(parts[1].parameters, parts[0].parameters);
}

TEST(OwnMaterialsTest, TemplatesKeepTheFilesNamesAndTheGivenMaterials)
{
    // Without a request the parts take the caller's maps by the file's names, nothing of the
    // file's own values, and the file's winding.
    const QByteArray bytes = RepeatedNames();
    AssimpModelNode node;
    const QVariantMap paint{{"diffuse-tint", "#ff0000"}};
    node.Load(bytes, QVariantMap{{"Paint", paint}}, nullptr);
    const std::vector<RecordedPart> parts = Emit(node);
    ASSERT_EQ(parts.size(), 4u);
    for (int i : {0, 1, 3}) {
        EXPECT_EQ(parts[size_t(i)].material, "Paint");
        EXPECT_EQ(parts[size_t(i)].parameters, paint);
    }
    EXPECT_TRUE(parts[2].parameters.isEmpty());
    EXPECT_EQ(parts[0].indices, (std::vector<quint32>{0, 1, 2}));
}

TEST(OwnMaterialsTest, CarriedTexelsBecomeAPictureFile)
{
    GltfFixture f;
    const int texture = f.CarriedTexture(QByteArray("replaced below"), "image/png");
    const int label = f.Material(QJsonObject{
        {"name", "Label"},
        {"pbrMetallicRoughness", QJsonObject{{"baseColorTexture", QJsonObject{{"index", texture}}}}}});
    f.Node(QJsonObject{{"name", "A"}, {"mesh", f.Mesh("A", {Triangle(0, label)})}});
    const QByteArray bytes = GltfFixture::ToGlb(f.Bytes(QJsonArray{0}));
    const std::shared_ptr<const ModelData> read = ImportModelHere(bytes, nullptr);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->textures.size(), 1u);
    // As some formats carry them: 2 x 1 texels, b, g, r, a each (red, then half-clear blue).
    auto texels = std::make_shared<ModelData>(*read);
    texels->textures[0] = ModelTexture{QByteArray("\x00\x00\xff\xff\xff\x00\x00\x80", 8), 2, 1};

    AssimpModelNode node(bytes, texels);
    QVariantMap request;
    node.Load(bytes, QVariantMap(), &request);
    const std::vector<RecordedPart> parts = Emit(node);
    ASSERT_EQ(parts.size(), 1u);
    const QByteArray file = parts[0].parameters.value(AssimpModelNode::kTextureDataKey).toByteArray();
    QImage picture;
    ASSERT_TRUE(picture.loadFromData(file, "PNG"));
    ASSERT_EQ(picture.size(), QSize(2, 1));
    EXPECT_EQ(picture.pixel(0, 0), qRgba(255, 0, 0, 255));
    EXPECT_EQ(picture.pixel(1, 0), qRgba(0, 0, 255, 128));
}

} // namespace
