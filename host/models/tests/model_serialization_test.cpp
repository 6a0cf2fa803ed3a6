// The model handed from the importing child process to the host: everything survives the trip,
// and damaged or cut replies are refused rather than read.
#include "model_data.h"
#include "model_fixtures.h"

#include <gtest/gtest.h>

#include <QDataStream>
#include <functional>

namespace {

void ExpectSame(const ModelData& a, const ModelData& b)
{
    ASSERT_EQ(a.nodes.size(), b.nodes.size());
    for (size_t i = 0; i < a.nodes.size(); ++i) {
        EXPECT_EQ(a.nodes[i].name, b.nodes[i].name);
        EXPECT_EQ(a.nodes[i].parent, b.nodes[i].parent);
        EXPECT_TRUE(a.nodes[i].rest == b.nodes[i].rest);
    }
    ASSERT_EQ(a.parts.size(), b.parts.size());
    for (size_t i = 0; i < a.parts.size(); ++i) {
        const ModelPart &p = a.parts[i], &q = b.parts[i];
        EXPECT_EQ(p.name, q.name);
        EXPECT_EQ(p.material, q.material);
        EXPECT_EQ(p.node, q.node);
        EXPECT_EQ(p.positions, q.positions);
        EXPECT_EQ(p.normals, q.normals);
        EXPECT_EQ(p.tangents, q.tangents);
        EXPECT_EQ(p.binormals, q.binormals);
        EXPECT_EQ(p.u, q.u);
        EXPECT_EQ(p.v, q.v);
        EXPECT_EQ(p.indices, q.indices);
        ASSERT_EQ(p.bones.size(), q.bones.size());
        for (size_t k = 0; k < p.bones.size(); ++k) {
            EXPECT_EQ(p.bones[k].node, q.bones[k].node);
            EXPECT_TRUE(p.bones[k].offset == q.bones[k].offset);
        }
        EXPECT_EQ(p.influenceStart, q.influenceStart);
        ASSERT_EQ(p.influences.size(), q.influences.size());
        for (size_t k = 0; k < p.influences.size(); ++k) {
            EXPECT_EQ(p.influences[k].bone, q.influences[k].bone);
            EXPECT_EQ(p.influences[k].weight, q.influences[k].weight);
        }
    }
    EXPECT_EQ(a.animated, b.animated);
    EXPECT_EQ(a.animation.duration, b.animation.duration);
    ASSERT_EQ(a.animation.tracks.size(), b.animation.tracks.size());
    for (size_t i = 0; i < a.animation.tracks.size(); ++i) {
        const ModelTrack &s = a.animation.tracks[i], &t = b.animation.tracks[i];
        EXPECT_EQ(s.node, t.node);
        ASSERT_EQ(s.positions.size(), t.positions.size());
        ASSERT_EQ(s.rotations.size(), t.rotations.size());
        for (size_t k = 0; k < s.positions.size(); ++k)
            EXPECT_TRUE(s.positions[k].mTime == t.positions[k].mTime &&
                        s.positions[k].mValue == t.positions[k].mValue);
        for (size_t k = 0; k < s.rotations.size(); ++k)
            EXPECT_TRUE(s.rotations[k].mTime == t.rotations[k].mTime &&
                        s.rotations[k].mValue == t.rotations[k].mValue);
    }
}

} // namespace

TEST(ModelSerializationTest, ModelsComeBackWhole)
{
    for (const QByteArray& bytes :
         {fixtures::StaticModel(), fixtures::SkinnedModel(), fixtures::AnimatedModel()}) {
        QString error;
        const std::shared_ptr<const ModelData> here = ImportModelHere(bytes, &error);
        ASSERT_TRUE(here) << error.toStdString();
        const std::shared_ptr<const ModelData> back = DeserializeModel(SerializeModel(*here));
        ASSERT_TRUE(back);
        ExpectSame(*here, *back);
        // The isolated import gives the same model.
        const std::shared_ptr<const ModelData> isolated = ImportModel(bytes, &error);
        ASSERT_TRUE(isolated) << error.toStdString();
        ExpectSame(*here, *isolated);
    }
}

TEST(ModelSerializationTest, CutOrInconsistentRepliesAreRefused)
{
    const std::shared_ptr<const ModelData> model = ImportModelHere(fixtures::SkinnedModel(), nullptr);
    ASSERT_TRUE(model);
    const QByteArray whole = SerializeModel(*model);
    for (int cut : {0, 4, 9, whole.size() / 3, whole.size() / 2, whole.size() - 1}) {
        SCOPED_TRACE(cut);
        EXPECT_FALSE(DeserializeModel(whole.left(cut)));
    }
    EXPECT_FALSE(DeserializeModel(whole + "x")) << "trailing bytes";

    struct Case
    {
        const char* what;
        std::function<void(ModelData&)> spoil;
    } cases[] = {
        {"index beyond the vertices", [](ModelData& m) { m.parts[0].indices[0] = 100; }},
        {"part of a missing node", [](ModelData& m) { m.parts[0].node = 50; }},
        {"parent after its child", [](ModelData& m) { m.nodes[0].parent = 2; }},
        {"influence of a missing bone", [](ModelData& m) { m.parts[0].influences[0].bone = 9; }},
        {"track of a missing node", [](ModelData& m) { m.animation.tracks[0].node = -4; }},
        {"texture coordinates missing", [](ModelData& m) { m.parts[0].u.pop_back(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModelData copy = *model;
        c.spoil(copy);
        EXPECT_FALSE(DeserializeModel(SerializeModel(copy)));
    }
}

TEST(ModelSerializationTest, AbsurdCountsAllocateNothing)
{
    // A reply that claims four billion nodes is refused before anything is allocated.
    QByteArray reply;
    QDataStream s(&reply, QIODevice::WriteOnly);
    s << quint32(0x4D4F444C) << quint32(0xFFFFFFFF);
    EXPECT_FALSE(DeserializeModel(reply));
}
