// A model read from bytes: its parts in model order, their names, materials, geometry and
// texture frame, and the box of the whole model.
#include "model_fixtures.h"
#include "model_test_support.h"

#include <QVariantMap>

TEST(ModelReadingTest, PartsAreMeshesNamedAfterTheirNodesWithTheirMaterials)
{
    const std::unique_ptr<ModelNode> node = LoadModel(fixtures::StaticModel());
    ASSERT_TRUE(node);
    const std::vector<RecordedPart> parts = Emit(*node);
    ASSERT_EQ(parts.size(), 4u);
    // The two materials of Box give two parts of the same name; the lid has no material of
    // its own (Assimp's default material is not named).
    const char* names[] = {"Box", "Box", "Lid", "Ramp"};
    const char* materials[] = {"Front", "Back", "", "Ramp"};
    const size_t triangles[] = {2, 1, 1, 1};
    for (size_t i = 0; i < parts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(parts[i].name, names[i]);
        EXPECT_EQ(parts[i].material, materials[i]);
        EXPECT_EQ(parts[i].indices.size(), 3 * triangles[i]);
        for (quint32 index : parts[i].indices)
            EXPECT_LT(index, parts[i].vertices.size());
        for (const Vertex& v : parts[i].vertices) {
            EXPECT_EQ(v.mark, -1);
            EXPECT_NEAR(Len(v.normal), 1, 1e-5);
        }
    }
}

TEST(ModelReadingTest, PositionsAreInModelSpaceWithoutAxisConversion)
{
    const std::unique_ptr<ModelNode> node = LoadModel(fixtures::StaticModel());
    const std::vector<RecordedPart> parts = Emit(*node);
    ASSERT_EQ(parts.size(), 4u);
    // Box is moved by (1, 2, 3); the lid turned a quarter about z, then lifted by 5.
    struct Case
    {
        size_t part;
        V3 position;
    } cases[] = {{0, {1, 2, 3}}, {0, {2, 2, 3}},  {0, {2, 3, 3}}, {0, {1, 3, 3}},
                 {1, {1, 2, 4}}, {1, {2, 2, 4}},  {1, {1, 3, 4}}, {2, {0, 1, 5}},
                 {2, {0, 2, 5}}, {2, {-1, 1, 5}}, {3, {1, 0, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        EXPECT_TRUE(VertexAt(parts[c.part], c.position))
            << c.position.x << " " << c.position.y << " " << c.position.z;
    }
    const TBBox<float> box = node->BoundingBox();
    EXPECT_VEC(box.min, -1, 0, 0);
    EXPECT_VEC(box.max, 2, 3, 5);
}

TEST(ModelReadingTest, TrianglesKeepTheFilesWinding)
{
    // The quad's triangles run counter-clockwise seen from +z in the file; nothing flips them.
    const std::vector<RecordedPart> parts = Emit(*LoadModel(fixtures::StaticModel()));
    const RecordedPart& quad = parts.at(0);
    for (size_t i = 0; i + 2 < quad.indices.size(); i += 3) {
        const TVec3<float> a = quad.vertices[quad.indices[i]].pos, b = quad.vertices[quad.indices[i + 1]].pos,
                           c = quad.vertices[quad.indices[i + 2]].pos;
        const float crossZ = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        EXPECT_GT(crossZ, 0);
    }
}

TEST(ModelReadingTest, TextureFrameFollowsThePicture)
{
    const std::vector<RecordedPart> parts = Emit(*LoadModel(fixtures::StaticModel()));
    // The quad's file gives v = 0 at its +y edge: the system's v = 0 is the picture's top, as
    // in glTF, so the numbers come through unchanged; u grows along +x and v along -y.
    const Vertex* corner = VertexAt(parts.at(0), {1, 3, 3});
    ASSERT_TRUE(corner);
    EXPECT_FLOAT_EQ(corner->u, 0);
    EXPECT_FLOAT_EQ(corner->v, 0);
    const Vertex* far = VertexAt(parts.at(0), {2, 2, 3});
    ASSERT_TRUE(far);
    EXPECT_FLOAT_EQ(far->u, 1);
    EXPECT_FLOAT_EQ(far->v, 1);
    for (const Vertex& v : parts.at(0).vertices) {
        EXPECT_VEC(v.normal, 0, 0, 1);
        EXPECT_VEC(v.tangent, 1, 0, 0);
        EXPECT_VEC(v.binormal, 0, -1, 0);
    }
    // On the ramp u runs along (1, 0, 1) and v along +y.
    const float h = std::sqrt(0.5f);
    for (const Vertex& v : parts.at(3).vertices) {
        EXPECT_VEC(v.normal, -h, 0, h);
        EXPECT_VEC(v.tangent, h, 0, h);
        EXPECT_VEC(v.binormal, 0, 1, 0);
    }
    // The lid has no normals in the file: they are generated, unit, across its plane.
    for (const Vertex& v : parts.at(2).vertices) {
        EXPECT_NEAR(std::fabs(v.normal.z), 1, 1e-5);
        EXPECT_NEAR(Dot(v.tangent, v.normal), 0, 1e-5);
        EXPECT_NEAR(Len(v.tangent), 1, 1e-5);
    }
}

TEST(ModelReadingTest, PartsGetTheParametersOfTheirMaterial)
{
    const QVariantMap front{{"diffuse-tint", "#ff0000"}, {"opacity", 0.5}};
    const QVariantMap materials{{"Front", front}, {"Unused", QVariantMap{{"x", 1}}}};
    const std::vector<RecordedPart> parts = Emit(*LoadModel(fixtures::StaticModel(), materials));
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_EQ(parts[0].parameters, front);
    EXPECT_TRUE(parts[1].parameters.isEmpty());
    EXPECT_TRUE(parts[3].parameters.isEmpty());
}

TEST(ModelReadingTest, FormatIsFoundFromTheBytes)
{
    // An ASCII FBX file: the node "Card" at (0, 5, 0) holding a 2 x 1 quad, kept z up.
    const std::unique_ptr<ModelNode> fbx = LoadModel(fixtures::FbxCard());
    ASSERT_TRUE(fbx);
    const std::vector<RecordedPart> parts = Emit(*fbx);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].name, "Card");
    EXPECT_EQ(parts[0].material, "Label");
    EXPECT_EQ(parts[0].indices.size(), 6u);
    EXPECT_VEC(fbx->BoundingBox().min, 0, 5, 0);
    EXPECT_VEC(fbx->BoundingBox().max, 2, 5, 1);

    // A Wavefront OBJ text.
    const std::unique_ptr<ModelNode> obj = LoadModel("o Thing\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    ASSERT_TRUE(obj);
    const std::vector<RecordedPart> objParts = Emit(*obj);
    ASSERT_EQ(objParts.size(), 1u);
    EXPECT_EQ(objParts[0].name, "Thing");
}

TEST(ModelReadingTest, EmptyUntilLoaded)
{
    AssimpModelFactory factory;
    std::unique_ptr<ModelNode> node(factory.CreateModelNode(fixtures::StaticModel()));
    ASSERT_TRUE(node);
    EXPECT_TRUE(Emit(*node).empty());
    const TBBox<float> box = node->BoundingBox();
    EXPECT_GT(box.min.x, box.max.x) << "an empty box";
    node->SetAnimationPosition(0.5f);
    // Loading other bytes than those the node was made for reads those bytes.
    node->Load(fixtures::AnimatedModel(), {});
    const std::vector<RecordedPart> parts = Emit(*node);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].name, "Slider");
}
