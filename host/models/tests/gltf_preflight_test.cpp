// glTF input the importer would not survive on its own: skins without inverse bind matrices
// (identity, as glTF defines) and skins whose matrices do not cover their joints.
#include "model_fixtures.h"
#include "model_test_support.h"

#include <QJsonDocument>

namespace {

// Parses the document, lets the edit change it in place and writes it out as text again. Qt's JSON
// arrays and objects are values, so an edit has to store each changed element back into its
// parent, or the change is lost.
QByteArray Edited(const QByteArray& gltf, const std::function<void(QJsonObject&)>& edit)
{
    QJsonObject doc = QJsonDocument::fromJson(gltf).object();
    edit(doc);
    return QJsonDocument(doc).toJson();
}

} // namespace

TEST(GltfPreflightTest, SkinWithoutInverseBindMatricesUsesIdentity)
{
    // With identity matrices every vertex is carried by its joints' whole transforms: Bone01
    // sits at (0, 0, 1), so its rows rise by 1 at rest, the shared row by 0.5.
    for (bool binary : {false, true}) {
        SCOPED_TRACE(binary);
        const QByteArray text = fixtures::SkinnedModel(false);
        const std::unique_ptr<ModelNode> node = LoadModel(binary ? GltfFixture::ToGlb(text) : text);
        ASSERT_TRUE(node);
        const std::vector<RecordedPart> parts = Emit(*node);
        ASSERT_EQ(parts.size(), 1u);
        // The row carried by the still joint stays at height 0.
        EXPECT_TRUE(VertexAt(parts[0], {1, 0, 0}));
        // The shared row: height 2 plus half of Bone01's rise, 2 + 0.5 = 2.5. The row checked next
        // belongs wholly to Bone01: 3 + 1 = 4.
        EXPECT_TRUE(VertexAt(parts[0], {1, 0, 2.5f}));
        EXPECT_TRUE(VertexAt(parts[0], {1, 0, 4}));
    }
}

// The same model packed as a GLB has to give the parts and the bounding box that its text form
// gives.
TEST(GltfPreflightTest, BinaryGltfReadsLikeText)
{
    const std::unique_ptr<ModelNode> node = LoadModel(GltfFixture::ToGlb(fixtures::StaticModel()));
    ASSERT_TRUE(node);
    const std::vector<RecordedPart> parts = Emit(*node);
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_EQ(parts[0].name, "Box");
    EXPECT_VEC(node->BoundingBox().max, 2, 3, 5);
}

// Each case spoils one thing in an otherwise good skinned model. The factory must answer with null
// for the text form and for the GLB form alike, not with a model that lacks its skin.
TEST(GltfPreflightTest, MatricesThatDoNotCoverTheJointsAreRefused)
{
    struct Case
    {
        const char* what;
        std::function<void(QJsonObject&)> edit;
    } cases[] = {
        {"fewer matrices than joints",
         [](QJsonObject& d) {
             // The first two edits and their labels rely on accessor 0 holding the inverse bind
             // matrices; a fixture that put another accessor first would make them test something
             // else.
             QJsonArray a = d["accessors"].toArray();
             QJsonObject m = a[0].toObject();
             m["count"] = 1;
             a[0] = m;
             d["accessors"] = a;
         }},
        {"matrices of the wrong type",
         [](QJsonObject& d) {
             QJsonArray a = d["accessors"].toArray();
             QJsonObject m = a[0].toObject();
             // glTF wants MAT4 here; a VEC4 element has 4 numbers where a matrix has 16.
             m["type"] = "VEC4";
             a[0] = m;
             d["accessors"] = a;
         }},
        {"joints not four a vertex",
         [](QJsonObject& d) {
             QJsonArray a = d["accessors"].toArray();
             for (int i = 0; i < a.size(); ++i) {
                 QJsonObject m = a[i].toObject();
                 // The accessor is found by its component type, so its place in the array does not
                 // matter.
                 if (m["componentType"].toInt() == 5121) // the fixture's JOINTS_0
                     m["type"] = "VEC2";
                 a[i] = m;
             }
             d["accessors"] = a;
         }},
        {"no such accessor",
         [](QJsonObject& d) {
             QJsonArray s = d["skins"].toArray();
             QJsonObject k = s[0].toObject();
             // An index past the end of the accessors array, so there is nothing to look up.
             k["inverseBindMatrices"] = 99;
             s[0] = k;
             d["skins"] = s;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray bytes = Edited(fixtures::SkinnedModel(), c.edit);
        AssimpModelFactory factory;
        EXPECT_EQ(factory.CreateModelNode(bytes), nullptr);
        EXPECT_EQ(factory.CreateModelNode(GltfFixture::ToGlb(bytes)), nullptr);
    }
}

TEST(GltfPreflightTest, DamagedJsonIsNoModel)
{
    AssimpModelFactory factory;
    // The outer object is never closed, so the JSON parser has no document to give.
    EXPECT_EQ(factory.CreateModelNode("  {\"asset\": {\"version\": \"2.0\"}, "), nullptr);
    // The length is passed because the literal holds zero bytes and would otherwise end at the
    // first one. Four bytes of magic and four of version make 8, short of the 12 bytes of a GLB
    // header.
    EXPECT_EQ(factory.CreateModelNode(QByteArray("glTF\x02\0\0\0", 8)), nullptr);
}

TEST(GltfPreflightTest, NodeChainsTooDeepToWalkAreRefused)
{
    // A triangle at the end of a chain of nodes: 900 levels load; 20000 would overflow the
    // importer's recursion and are refused before it runs.
    auto chain = [](int depth) {
        // A fresh fixture for each chain, so that node i gets index i and can name i + 1 as its
        // child before that node is added. Depth 3 gives 0 > 1 > 2, with the mesh on node 2 and
        // node 0 as the scene's root.
        GltfFixture f;
        FixturePrimitive tri;
        tri.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        tri.indices = {0, 1, 2};
        tri.material = f.Material("M");
        const int mesh = f.Mesh("T", {tri});
        for (int i = 0; i < depth; ++i) {
            QJsonObject node{{"name", QString("n%1").arg(i)}};
            if (i + 1 < depth)
                node["children"] = QJsonArray{i + 1};
            else
                node["mesh"] = mesh;
            f.Node(node);
        }
        return f.Bytes(QJsonArray{0});
    };
    AssimpModelFactory factory;
    std::unique_ptr<ModelNode> shallow(factory.CreateModelNode(chain(900)));
    ASSERT_TRUE(shallow);
    shallow->Load(chain(900), {});
    // One part means the walk reached the mesh on the deepest node.
    EXPECT_EQ(Emit(*shallow).size(), 1u);
    EXPECT_EQ(factory.CreateModelNode(chain(20000)), nullptr);
}
