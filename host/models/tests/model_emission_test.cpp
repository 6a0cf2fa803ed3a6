// What EmitMeshes hands the builder: scale and offset applied on emission (each replacing the
// previous one), the texture frame carried through the scale, hidden parts left out.
#include "model_fixtures.h"
#include "model_test_support.h"

TEST(ModelEmissionTest, ScaleAndTranslateReplaceEarlierValues)
{
    const std::unique_ptr<ModelNode> node = LoadModel(fixtures::StaticModel());
    node->Scale({2, 3, 4});
    node->Scale({1, 1, 2});
    node->Translate({5, 0, 0});
    node->Translate({0, 1, 0});
    // Box's corner (1, 2, 3) scaled by (1, 1, 2) about the origin, then moved by (0, 1, 0).
    const std::vector<RecordedPart> parts = Emit(*node);
    EXPECT_TRUE(VertexAt(parts.at(0), {1, 3, 6}));
    EXPECT_TRUE(VertexAt(parts.at(2), {-1, 2, 10}));
    // Emitting twice gives the same geometry: nothing accumulates.
    const std::vector<RecordedPart> again = Emit(*node);
    EXPECT_TRUE(VertexAt(again.at(0), {1, 3, 6}));
    // The box is the model's own.
    EXPECT_VEC(node->BoundingBox().min, -1, 0, 0);
    EXPECT_VEC(node->BoundingBox().max, 2, 3, 5);
}

TEST(ModelEmissionTest, UnevenScaleKeepsNormalsAcrossAndTangentsAlongTheSurface)
{
    // The ramp lies in the plane x = z. Stretched by 2 along x its plane is x = 2z: normal
    // (-1, 0, 2)/sqrt 5, and u now runs along (2, 0, 1)/sqrt 5.
    const std::unique_ptr<ModelNode> node = LoadModel(fixtures::StaticModel());
    node->Scale({2, 1, 1});
    const RecordedPart ramp = Emit(*node).at(3);
    const float r5 = std::sqrt(5.0f);
    for (const Vertex& v : ramp.vertices) {
        EXPECT_VEC(v.normal, -1 / r5, 0, 2 / r5);
        EXPECT_VEC(v.tangent, 2 / r5, 0, 1 / r5);
        EXPECT_VEC(v.binormal, 0, 1, 0);
        EXPECT_NEAR(Dot(v.normal, v.tangent), 0, 1e-5);
    }
}

TEST(ModelEmissionTest, FlatteningScaleStillGivesUnitNormals)
{
    const std::unique_ptr<ModelNode> node = LoadModel(fixtures::StaticModel());
    node->Scale({1, 1, 0});
    for (const RecordedPart& part : Emit(*node))
        for (const Vertex& v : part.vertices) {
            EXPECT_EQ(v.pos.z, 0);
            EXPECT_NEAR(Len(v.normal), 1, 1e-5);
            EXPECT_TRUE(std::isfinite(v.tangent.x) && std::isfinite(v.binormal.x));
        }
}

TEST(ModelEmissionTest, HiddenPartsAreNotEmitted)
{
    const std::unique_ptr<ModelNode> node = LoadModel(fixtures::StaticModel());
    struct Step
    {
        const char* part;
        bool visible;
        std::vector<QString> emitted;
    } steps[] = {
        {"Box", false, {"Lid", "Ramp"}},
        {"Lid", false, {"Ramp"}},
        {"No Such Part", false, {"Ramp"}},
        {"Box", true, {"Box", "Box", "Ramp"}},
        {"box", false, {"Box", "Box", "Ramp"}}, // names match exactly
        {"Lid", true, {"Box", "Box", "Lid", "Ramp"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.part);
        node->SetPartVisible(s.part, s.visible);
        std::vector<QString> names;
        for (const RecordedPart& p : Emit(*node))
            names.push_back(p.name);
        EXPECT_EQ(names, s.emitted);
    }
    // Hidden parts still count in the model's box.
    node->SetPartVisible("Lid", false);
    EXPECT_VEC(node->BoundingBox().max, 2, 3, 5);
}

TEST(ModelEmissionTest, NullBuilderIsIgnored)
{
    const std::unique_ptr<ModelNode> node = LoadModel(fixtures::StaticModel());
    node->EmitMeshes(nullptr);
}
