// Every template model shipped with the box generators, read back through the host's loader:
// the parts and materials the generators rely on, their boxes, the animation that draws the
// insert out or moves the tag, and surfaces that face outwards.
#include "model_test_support.h"

#include <QDir>
#include <QFile>
#include <set>

namespace {

QByteArray Template(const char* file)
{
    QFile f(QDir(qEnvironmentVariable("CARTANA_SOURCE_DIR"))
                .filePath(QString("generators/boxes/resources/models/") + file));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file;
    return f.readAll();
}

std::vector<std::pair<QString, QString>> NamesAndMaterials(const std::vector<RecordedPart>& parts)
{
    std::vector<std::pair<QString, QString>> out;
    for (const RecordedPart& p : parts)
        out.emplace_back(p.name, p.material);
    return out;
}

TBBox<float> BoxOf(const std::vector<RecordedPart>& parts, const QString& material)
{
    TBBox<float> b{{1e30f, 1e30f, 1e30f}, {-1e30f, -1e30f, -1e30f}};
    for (const RecordedPart& p : parts)
        if (p.material == material)
            for (const Vertex& v : p.vertices) {
                b.min = {std::min(b.min.x, v.pos.x), std::min(b.min.y, v.pos.y), std::min(b.min.z, v.pos.z)};
                b.max = {std::max(b.max.x, v.pos.x), std::max(b.max.y, v.pos.y), std::max(b.max.z, v.pos.z)};
            }
    return b;
}

// Outside triangles run clockwise seen from where their normals point; unit normals,
// tangents across them, texture coordinates within the picture.
void ExpectOutwardSurfaces(const std::vector<RecordedPart>& parts)
{
    for (const RecordedPart& p : parts) {
        SCOPED_TRACE(p.material.toStdString());
        ASSERT_FALSE(p.indices.empty());
        int wrong = 0;
        for (size_t i = 0; i + 2 < p.indices.size(); i += 3) {
            const Vertex &a = p.vertices[p.indices[i]], &b = p.vertices[p.indices[i + 1]],
                         &c = p.vertices[p.indices[i + 2]];
            const TVec3<float> e1{b.pos.x - a.pos.x, b.pos.y - a.pos.y, b.pos.z - a.pos.z};
            const TVec3<float> e2{c.pos.x - a.pos.x, c.pos.y - a.pos.y, c.pos.z - a.pos.z};
            const TVec3<float> cross{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z,
                                     e1.x * e2.y - e1.y * e2.x};
            const TVec3<float> n{a.normal.x + b.normal.x + c.normal.x, a.normal.y + b.normal.y + c.normal.y,
                                 a.normal.z + b.normal.z + c.normal.z};
            if (!(Dot(cross, n) < 0))
                ++wrong;
        }
        EXPECT_EQ(wrong, 0);
        for (const Vertex& v : p.vertices) {
            EXPECT_NEAR(Len(v.normal), 1, 1e-4);
            EXPECT_NEAR(Dot(v.normal, v.tangent), 0, 1e-4);
            EXPECT_GE(v.u, -1e-6);
            EXPECT_LE(v.u, 1 + 1e-6);
            EXPECT_GE(v.v, -1e-6);
            EXPECT_LE(v.v, 1 + 1e-6);
            EXPECT_EQ(v.mark, -1);
        }
    }
}

// The front picture's share of the height below the tag at tag position t.
float FrontShare(float t)
{
    return 0.72932327f * t + 0.20300752f;
}

} // namespace

class SlidingBoxTemplateTest : public ::testing::TestWithParam<const char*>
{
};

TEST_P(SlidingBoxTemplateTest, SleeveWindowAndInsertThatSlidesOut)
{
    const std::unique_ptr<ModelNode> node = LoadModel(Template(GetParam()));
    ASSERT_TRUE(node);
    const std::vector<RecordedPart> closed = Emit(*node);
    const std::vector<std::pair<QString, QString>> expected{
        {"Paper Box", "Front"},  {"Paper Box", "Back"},   {"Paper Box", "Left"},      {"Paper Box", "Right"},
        {"Paper Box", "Bottom"}, {"Paper Box", "Inside"}, {"Plastic Box", "Plastic"}, {"Insert", "Insert"}};
    EXPECT_EQ(NamesAndMaterials(closed), expected);
    ExpectOutwardSurfaces(closed);

    // Closed it measures the default pictures at 100 pixels a unit: front 1024 x 1186, side 205.
    EXPECT_VEC(node->BoundingBox().min, -5.12f, -1.025f, -5.93f);
    EXPECT_VEC(node->BoundingBox().max, 5.12f, 1.025f, 5.93f);

    // The insert (0.05 below the rim, standing on the 0.04 paper bottom) is drawn up by half
    // its height; nothing else moves.
    const float travel = 0.5f * (11.86f - 0.04f - 0.05f);
    struct Case
    {
        float fraction;
        float lift;
    } cases[] = {{0.5f, travel / 2}, {1, travel}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fraction);
        node->SetAnimationPosition(c.fraction);
        const std::vector<RecordedPart> posed = Emit(*node);
        ASSERT_EQ(posed.size(), closed.size());
        for (size_t p = 0; p < posed.size(); ++p) {
            const float dz = posed[p].name == "Insert" ? c.lift : 0;
            for (size_t k = 0; k < posed[p].vertices.size(); ++k) {
                const TVec3<float> a = closed[p].vertices[k].pos, b = posed[p].vertices[k].pos;
                ASSERT_TRUE(Near(b, {a.x, a.y, a.z + dz}, 1e-4f)) << posed[p].name.toStdString();
            }
        }
        EXPECT_NEAR(node->BoundingBox().max.z, std::max(5.93f, 5.88f + c.lift), 1e-4);
        EXPECT_NEAR(node->BoundingBox().min.z, -5.93f, 1e-5);
    }
}

INSTANTIATE_TEST_SUITE_P(Corners, SlidingBoxTemplateTest,
                         ::testing::Values("sliding-round.gltf", "sliding-square.gltf"));

TEST(TaggedBoxTemplateTest, StaticBodyAndSkinnedTagOnBone01)
{
    const std::unique_ptr<ModelNode> node = LoadModel(Template("tagged-box.gltf"));
    ASSERT_TRUE(node);
    const std::vector<RecordedPart> rest = Emit(*node);
    const std::vector<std::pair<QString, QString>> expected{
        {"Static", "Left"},   {"Static", "Right"}, {"Static", "Back"}, {"Static", "Top"},
        {"Static", "Bottom"}, {"Anim", "Front"},   {"Anim", "Tag"}};
    EXPECT_EQ(NamesAndMaterials(rest), expected);
    ExpectOutwardSurfaces(rest);

    // Default pictures at 100 pixels a unit: 1024 wide, 410 deep, front 665 + tag 386 high.
    for (float t : {0.0f, 0.25f, 0.5f, 0.5892081f, 1.0f}) {
        SCOPED_TRACE(t);
        node->SetAnimationPosition(t);
        EXPECT_VEC(node->BoundingBox().min, -5.12f, -2.05f, -5.255f);
        EXPECT_VEC(node->BoundingBox().max, 5.12f, 2.05f, 5.255f);
        // The tagged box's part filter sizes the pictures by these boxes: the front covers
        // f(t) of the height from the bottom, the tag the rest up to the top.
        const std::vector<RecordedPart> parts = Emit(*node);
        const float edge = -5.255f + FrontShare(t) * 10.51f;
        EXPECT_NEAR(BoxOf(parts, "Front").min.z, -5.255f, 1e-4);
        EXPECT_NEAR(BoxOf(parts, "Front").max.z, edge, 1e-4);
        EXPECT_NEAR(BoxOf(parts, "Tag").min.z, edge, 1e-4);
        EXPECT_NEAR(BoxOf(parts, "Tag").max.z, 5.255f, 1e-4);
        EXPECT_NEAR(BoxOf(parts, "Tag").max.x - BoxOf(parts, "Tag").min.x, 10.24f, 1e-4);
        for (const char* still : {"Left", "Right", "Back", "Top", "Bottom"}) {
            SCOPED_TRACE(still);
            const TBBox<float> a = BoxOf(rest, still), b = BoxOf(parts, still);
            EXPECT_VEC(b.min, a.min.x, a.min.y, a.min.z);
            EXPECT_VEC(b.max, a.max.x, a.max.y, a.max.z);
        }
    }
}

TEST(TaggedBoxTemplateTest, ScaledToTheFittedSizeTheTagTakesTheRestOfTheHeight)
{
    // The generator scales the posed model to its size; the fitted default pictures give
    // 1024 x 410 x 1051 with the tag at 0.5892081, where the front picture is 665 high.
    const std::unique_ptr<ModelNode> node = LoadModel(Template("tagged-box.gltf"));
    const float t = 0.5892081f;
    node->SetAnimationPosition(t);
    const TBBox<float> box = node->BoundingBox();
    node->Scale(
        {1024 / (box.max.x - box.min.x), 410 / (box.max.y - box.min.y), 1051 / (box.max.z - box.min.z)});
    const std::vector<RecordedPart> parts = Emit(*node);
    const TBBox<float> front = BoxOf(parts, "Front"), tag = BoxOf(parts, "Tag");
    EXPECT_NEAR(front.max.z - front.min.z, 665, 0.05);
    EXPECT_NEAR(tag.max.z - tag.min.z, (1 - FrontShare(t)) * 1051, 0.05);
    EXPECT_NEAR(tag.max.x - tag.min.x, 1024, 0.01);
}

TEST(ShippedTemplatesTest, EveryModelInTheFolderLoads)
{
    const QDir folder(
        QDir(qEnvironmentVariable("CARTANA_SOURCE_DIR")).filePath("generators/boxes/resources/models"));
    const QStringList files = folder.entryList({"*.gltf"}, QDir::Files);
    EXPECT_TRUE(files.contains("sliding-round.gltf") && files.contains("sliding-square.gltf") &&
                files.contains("tagged-box.gltf"));
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const std::unique_ptr<ModelNode> node = LoadModel(Template(file.toUtf8().constData()));
        ASSERT_TRUE(node);
        const TBBox<float> b = node->BoundingBox();
        // Generators divide by the extents: none may be zero.
        EXPECT_GT(b.max.x - b.min.x, 0);
        EXPECT_GT(b.max.y - b.min.y, 0);
        EXPECT_GT(b.max.z - b.min.z, 0);
        ExpectOutwardSurfaces(Emit(*node));
    }
}
