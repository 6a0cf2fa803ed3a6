// The model handed from the importing child process to the host: everything survives the trip,
// and damaged or cut replies are refused rather than read.
#include "gltf_fixture.h"
#include "model_data.h"
#include "model_fixtures.h"

#include <gtest/gtest.h>

#include <QDataStream>
#include <functional>

namespace {

// Compares field by field, exactly and without tolerance, because a value that crosses the process
// boundary has to come back with the same bits. Each list's size is asserted before its elements
// are read, so a shorter list in b ends the comparison instead of being indexed past its end. An
// ASSERT returns from this function only; the calling test carries on. A field added to ModelData
// needs a line here, or its loss on the trip goes unseen.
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
        EXPECT_EQ(p.materialIndex, q.materialIndex);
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
        // Both key counts are checked before either loop, since the loops run to the counts of s
        // but also index t.
        ASSERT_EQ(s.positions.size(), t.positions.size());
        ASSERT_EQ(s.rotations.size(), t.rotations.size());
        for (size_t k = 0; k < s.positions.size(); ++k)
            EXPECT_TRUE(s.positions[k].mTime == t.positions[k].mTime &&
                        s.positions[k].mValue == t.positions[k].mValue);
        for (size_t k = 0; k < s.rotations.size(); ++k)
            EXPECT_TRUE(s.rotations[k].mTime == t.rotations[k].mTime &&
                        s.rotations[k].mValue == t.rotations[k].mValue);
    }
    ASSERT_EQ(a.materials.size(), b.materials.size());
    for (size_t i = 0; i < a.materials.size(); ++i) {
        const ModelMaterial &m = a.materials[i], &n = b.materials[i];
        EXPECT_EQ(m.name, n.name);
        EXPECT_EQ(m.hasDiffuse, n.hasDiffuse);
        EXPECT_EQ(m.hasOpacity, n.hasOpacity);
        EXPECT_EQ(m.hasSpecular, n.hasSpecular);
        EXPECT_EQ(m.hasShininess, n.hasShininess);
        EXPECT_EQ(m.hasShininessStrength, n.hasShininessStrength);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(m.diffuse[k], n.diffuse[k]);
            EXPECT_EQ(m.specular[k], n.specular[k]);
        }
        EXPECT_EQ(m.opacity, n.opacity);
        EXPECT_EQ(m.shininess, n.shininess);
        EXPECT_EQ(m.shininessStrength, n.shininessStrength);
        EXPECT_EQ(m.texturePath, n.texturePath);
        EXPECT_EQ(m.texture, n.texture);
    }
    ASSERT_EQ(a.textures.size(), b.textures.size());
    for (size_t i = 0; i < a.textures.size(); ++i) {
        EXPECT_EQ(a.textures[i].width, b.textures[i].width);
        EXPECT_EQ(a.textures[i].height, b.textures[i].height);
        EXPECT_EQ(a.textures[i].bytes, b.textures[i].bytes);
    }
    EXPECT_EQ(a.wantedOtherFiles, b.wantedOtherFiles);
}

// One triangle with a coloured material and one with a carried picture file (any bytes: the
// importer does not decode them).
QByteArray MaterialModel()
{
    GltfFixture f;
    // The fourth base colour number is alpha: this material is 0.75, 0.25, 0 at opacity 0.5.
    const int red = f.Material(QJsonObject{
        {"name", "Red"},
        {"pbrMetallicRoughness", QJsonObject{{"baseColorFactor", QJsonArray{0.75, 0.25, 0.0, 0.5}}}}});
    // The hex escape ends after 89 because P is not a hex digit. The text holds no zero byte, so
    // QByteArray takes all of it.
    const int texture = f.CarriedTexture(QByteArray("\x89PNG picture bytes"), "image/png");
    const int label = f.Material(QJsonObject{
        {"name", "Label"},
        {"pbrMetallicRoughness", QJsonObject{{"baseColorTexture", QJsonObject{{"index", texture}}}}}});
    // One primitive serves both meshes. The braces in {p} copy it, so changing p.material
    // afterwards leaves mesh A red and gives only B the label.
    FixturePrimitive p;
    p.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    p.uvs = {0, 0, 1, 0, 0, 1};
    p.indices = {0, 1, 2};
    p.material = red;
    const int a = f.Mesh("A", {p});
    p.material = label;
    const int b = f.Mesh("B", {p});
    f.Node(QJsonObject{{"name", "A"}, {"mesh", a}});
    f.Node(QJsonObject{{"name", "B"}, {"mesh", b}});
    // Both nodes are scene roots, A before B. The tests below rely on that order: parts[0] is the
    // red one and parts[1] the one with the picture.
    return GltfFixture::ToGlb(f.Bytes(QJsonArray{0, 1}));
}

} // namespace

TEST(ModelSerializationTest, ModelsComeBackWhole)
{
    // Between them the models fill the different branches of ModelData: a node tree with a part
    // lacking a material, bones with influences, animation tracks, and materials with a carried
    // picture.
    for (const QByteArray& bytes :
         {fixtures::StaticModel(), fixtures::SkinnedModel(), fixtures::AnimatedModel(), MaterialModel()}) {
        QString error;
        // Importing in this process gives the reference that both the plain round trip and the
        // child's reply are held against.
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
    // Cuts at 0, 4 and 9 bytes leave nothing, the first 32-bit word alone, and one byte past the
    // count that follows it; the thirds and halves fall deep in the data, and the last cut loses a
    // single byte.
    for (int cut : {0, 4, 9, whole.size() / 3, whole.size() / 2, whole.size() - 1}) {
        SCOPED_TRACE(cut);
        EXPECT_FALSE(DeserializeModel(whole.left(cut)));
    }
    EXPECT_FALSE(DeserializeModel(whole + "x")) << "trailing bytes";

    // Each case breaks one relation in an otherwise good model. The strip has six vertices and two
    // joints, so index 100 and bone 9 point at nothing. Node 0 with parent 2 breaks the rule that
    // a parent precedes its children, and dropping one u leaves fewer coordinates than vertices.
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
        // A fresh copy for every case keeps the damage of one from causing the refusal of the
        // next.
        ModelData copy = *model;
        c.spoil(copy);
        EXPECT_FALSE(DeserializeModel(SerializeModel(copy)));
    }
}

TEST(ModelSerializationTest, MaterialsAndPicturesCrossTheProcessBoundary)
{
    QString error;
    const std::shared_ptr<const ModelData> model = ImportModel(MaterialModel(), &error);
    ASSERT_TRUE(model) << error.toStdString();
    ASSERT_EQ(model->parts.size(), 2u);
    // Checked before the cast below: a negative index turned into size_t would become a huge one.
    ASSERT_GE(model->parts[0].materialIndex, 0);
    const ModelMaterial& red = model->materials[size_t(model->parts[0].materialIndex)];
    EXPECT_EQ(red.name, "Red");
    ASSERT_TRUE(red.hasDiffuse);
    EXPECT_FLOAT_EQ(red.diffuse[0], 0.75f);
    EXPECT_FLOAT_EQ(red.diffuse[1], 0.25f);
    EXPECT_FLOAT_EQ(red.diffuse[2], 0.0f);
    // -1 stands for no picture; otherwise the number is an index into model->textures, as with the
    // label's 0 below.
    EXPECT_EQ(red.texture, -1);
    const ModelMaterial& label = model->materials[size_t(model->parts[1].materialIndex)];
    ASSERT_EQ(label.texture, 0);
    ASSERT_EQ(model->textures.size(), 1u);
    // The picture is still the file's own bytes, not decoded texels, so it must match what the
    // fixture put in.
    EXPECT_TRUE(model->textures[0].IsCompressed());
    EXPECT_EQ(model->textures[0].bytes, QByteArray("\x89PNG picture bytes"));
}

TEST(ModelSerializationTest, MaterialsAndPicturesOutOfBoundsAreRefused)
{
    const std::shared_ptr<const ModelData> model = ImportModelHere(MaterialModel(), nullptr);
    ASSERT_TRUE(model);
    // With exactly one picture, index 1 in the cases below is the first that is missing, and
    // textures[0] may be changed.
    ASSERT_EQ(model->textures.size(), 1u);
    // NaN has a case of its own because every ordered comparison with it is false: a test for
    // "below 0 or above 1" alone would let it through.
    struct Case
    {
        const char* what;
        std::function<void(ModelData&)> spoil;
    } cases[] = {
        {"part of a missing material", [](ModelData& m) { m.parts[0].materialIndex = 7; }},
        {"material of a missing picture", [](ModelData& m) { m.materials[0].texture = 1; }},
        {"colour beyond 1", [](ModelData& m) { m.materials[0].diffuse[1] = 2.0f; }},
        {"opacity not a number", [](ModelData& m) { m.materials[0].opacity = NAN; }},
        {"texels fewer than the size says",
         [](ModelData& m) {
             // 4 x 4 texels at four bytes each need 64 bytes; three bytes each give only 48.
             m.textures[0] = ModelTexture{QByteArray(4 * 4 * 3, 'x'), 4, 4};
         }},
        {"texel rows wider than the limit",
         [](ModelData& m) {
             // Here the 65540 bytes agree with 16385 x 1 texels of four bytes, so only the width
             // is left to refuse.
             m.textures[0] = ModelTexture{QByteArray(4 * 16385, 'x'), 16385, 1};
         }},
        {"picture bytes beyond the limit",
         [](ModelData& m) { m.textures[0].bytes = QByteArray(int(kMaxTextureBytes) + 1, 'x'); }},
        {"empty picture", [](ModelData& m) { m.textures[0].bytes.clear(); }},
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
    // The reply is eight bytes long: one word, then a count of 4294967295 with no node behind it.
    // Reserving room for that many nodes first would exhaust memory or throw instead of returning
    // null.
    s << quint32(0x4D4F444C) << quint32(0xFFFFFFFF);
    EXPECT_FALSE(DeserializeModel(reply));
}
