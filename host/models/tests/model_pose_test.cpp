// Posing a model at a fraction of its animation: node keys and linear-blend skinning.
#include "model_fixtures.h"
#include "model_test_support.h"

namespace {

const float kH = std::sqrt(0.5f);

} // namespace

TEST(ModelPoseTest, NodeKeysAreInterpolatedAtTheFractionOfTheTake)
{
    const std::unique_ptr<ModelNode> node = LoadModel(fixtures::AnimatedModel());
    ASSERT_TRUE(node);
    // As loaded, the slider stands at its own rest place (0, 0, 10).
    EXPECT_TRUE(VertexAt(Emit(*node).at(0), {1, 0, 11}));

    // The slider's keys run from (0, 0, 0) to (0, -3, 0); the spinner turns to 90 degrees,
    // spherically (at half way its (1, 0, 0) corner is at 45 degrees).
    struct Case
    {
        float fraction;
        V3 sliderCorner; // the quad's (1, 0, 1) corner
        V3 spinnerTip;   // the triangle's (1, 0, 0) corner
    } cases[] = {
        {0.0f, {1, 0, 1}, {1, 0, 0}},
        {0.25f, {1, -0.75f, 1}, {std::cos(0.3926991f), std::sin(0.3926991f), 0}},
        {0.5f, {1, -1.5f, 1}, {kH, kH, 0}},
        {1.0f, {1, -3, 1}, {0, 1, 0}},
        {-1.0f, {1, 0, 1}, {1, 0, 0}}, // clamped
        {3.0f, {1, -3, 1}, {0, 1, 0}}, // clamped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fraction);
        node->SetAnimationPosition(c.fraction);
        const std::vector<RecordedPart> parts = Emit(*node);
        ASSERT_EQ(parts.size(), 2u);
        EXPECT_TRUE(VertexAt(parts[0], c.sliderCorner));
        EXPECT_TRUE(VertexAt(parts[1], c.spinnerTip));
        for (const Vertex& v : parts[0].vertices)
            EXPECT_VEC(v.normal, 0, -1, 0);
    }
}

TEST(ModelPoseTest, BoundingBoxFollowsThePose)
{
    const std::unique_ptr<ModelNode> node = LoadModel(fixtures::AnimatedModel());
    // Slider quad x 0..1, z 0..1 (+ rest lift 10); spinner triangle within (0..1, 0..0.5, 0..0.5).
    EXPECT_VEC(node->BoundingBox().min, 0, 0, 0);
    EXPECT_VEC(node->BoundingBox().max, 1, 0.5f, 11);
    node->SetAnimationPosition(1);
    // The spinner now spans x -0.5..0, y 0..1; the slider y = -3.
    EXPECT_VEC(node->BoundingBox().min, -0.5f, -3, 0);
    EXPECT_VEC(node->BoundingBox().max, 1, 1, 1);
}

TEST(ModelPoseTest, SkinnedStripBendsAtItsBone)
{
    const std::unique_ptr<ModelNode> node = LoadModel(fixtures::SkinnedModel());
    ASSERT_TRUE(node);
    // Bone01 sits at (0, 0, 1) and turns about x. A vertex fully on it at height z goes to
    // (x, -(z - 1) sin a, 1 + (z - 1) cos a); the row at z = 2 is half on the fixed root.
    struct Case
    {
        float fraction;
        float angle;
    } cases[] = {{0, 0}, {0.5f, 0.7853982f}, {1, 1.5707964f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fraction);
        node->SetAnimationPosition(c.fraction);
        const std::vector<RecordedPart> parts = Emit(*node);
        ASSERT_EQ(parts.size(), 1u);
        EXPECT_EQ(parts[0].name, "Strip");
        EXPECT_EQ(parts[0].material, "Tag");
        const float s = std::sin(c.angle), co = std::cos(c.angle);
        for (float x : {0.0f, 1.0f}) {
            const Vertex* bottom = VertexAt(parts[0], {x, 0, 0});
            const Vertex* middle = VertexAt(parts[0], {x, -0.5f * s, 0.5f * (2 + 1 + co)});
            const Vertex* top = VertexAt(parts[0], {x, -2 * s, 1 + 2 * co});
            ASSERT_TRUE(bottom);
            ASSERT_TRUE(middle);
            ASSERT_TRUE(top);
            EXPECT_VEC(bottom->normal, 0, -1, 0);
            // The normal turns with the bone (by the whole angle on it, by half in the blend).
            EXPECT_VEC(top->normal, 0, -co, -s);
            EXPECT_VEC(middle->normal, 0, -std::cos(c.angle / 2), -std::sin(c.angle / 2));
            EXPECT_NEAR(Dot(top->tangent, top->normal), 0, 1e-5);
        }
    }
    const TBBox<float> box = node->BoundingBox();
    EXPECT_VEC(box.min, 0, -2, 0);
    EXPECT_VEC(box.max, 1, 0, 1.5f);
}

TEST(ModelPoseTest, ModelWithoutAnimationIgnoresThePosition)
{
    const std::unique_ptr<ModelNode> node = LoadModel(fixtures::StaticModel());
    const std::vector<RecordedPart> before = Emit(*node);
    node->SetAnimationPosition(0.7f);
    const std::vector<RecordedPart> after = Emit(*node);
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i)
        for (size_t k = 0; k < before[i].vertices.size(); ++k)
            EXPECT_VEC(after[i].vertices[k].pos, before[i].vertices[k].pos.x, before[i].vertices[k].pos.y,
                       before[i].vertices[k].pos.z);
}
