/*
 * Builds small documents in memory, writes them as text and reads them back with Qt's JSON and
 * base64 decoders, so the writer is not judged by its own code. The document tests start from one
 * triangle and extend or spoil it before calling Write. Geometry is then found by following
 * indices from primitive to accessor to buffer view to bytes. The base64 encoder, number format
 * and string escapes are also tested on their own, since the document text depends on them.
 */
#include "gltf_document.h"
#include "json_writer.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdlib>
#include <cstring>
#include <functional>

using namespace modelgen;

namespace {

// A syntax error is recorded as a failure but does not stop the function, which then returns an
// empty object.
QJsonObject Parse(const std::string& text)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    return doc.object();
}

// The embedded buffer, decoded by Qt (independently of the writer's encoder).
QByteArray DecodedBuffer(const QJsonObject& gltf)
{
    const QString uri = gltf["buffers"].toArray()[0].toObject()["uri"].toString();
    const QString prefix = "data:application/octet-stream;base64,";
    EXPECT_TRUE(uri.startsWith(prefix));
    return QByteArray::fromBase64(uri.mid(prefix.size()).toLatin1());
}

// Reads the accessor's entire buffer view as 32-bit floats. It ignores the accessor's own count,
// type and offset, so it suits only float accessors that have a view to themselves. The bytes are
// copied as they stand, which needs a little-endian host because glTF stores numbers that way.
std::vector<float> AccessorFloats(const QJsonObject& gltf, int accessor)
{
    const QJsonObject a = gltf["accessors"].toArray()[accessor].toObject();
    const QJsonObject view = gltf["bufferViews"].toArray()[a["bufferView"].toInt()].toObject();
    const QByteArray data = DecodedBuffer(gltf);
    const int offset = view["byteOffset"].toInt();
    std::vector<float> out(static_cast<size_t>(view["byteLength"].toInt()) / 4);
    std::memcpy(out.data(), data.constData() + offset, out.size() * 4);
    return out;
}

// Root is node 0 and Part is node 1, and the tests below use those numbers directly. The index
// order 0, 2, 1 runs clockwise seen from +z, the side the normals point to.
GltfDocument OneTriangle()
{
    GltfDocument doc("Test");
    const int root = doc.AddNode("Root");
    Mesh m;
    m.AddVertex({0, 0, 0}, {0, 0, 1}, {0, 0});
    m.AddVertex({2, 0, -1}, {0, 0, 1}, {1, 0});
    m.AddVertex({0, 3, 0.5}, {0, 0, 1}, {0, 1});
    m.indices = {0, 2, 1};
    doc.AddMeshNode("Part", root, "Part Mesh", m, doc.Material("Red"));
    return doc;
}

} // namespace

TEST(Base64Test, StandardVectors)
{
    // RFC 4648 section 10.
    struct Case
    {
        const char* in;
        const char* out;
    } cases[] = {{"", ""},
                 {"f", "Zg=="},
                 {"fo", "Zm8="},
                 {"foo", "Zm9v"},
                 {"foob", "Zm9vYg=="},
                 {"fooba", "Zm9vYmE="},
                 {"foobar", "Zm9vYmFy"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(Base64Encode(std::vector<uint8_t>(c.in, c.in + std::strlen(c.in))), c.out);
    }
    // Bytes above 0x7f must not be sign-extended and the zero byte must not end the input. The
    // first three bytes split into the six-bit values 63, 63, 56, 0, giving "//4A"; 0x80 alone
    // gives "gA==".
    const std::vector<uint8_t> high{0xff, 0xfe, 0x00, 0x80};
    EXPECT_EQ(Base64Encode(high), "//4AgA==");
}

TEST(JsonTest, FloatsAreShortAndReadBackExactly)
{
    EXPECT_EQ(FormatFloat(0.1f), "0.1");
    EXPECT_EQ(FormatFloat(1.0f), "1");
    // Negative zero loses its sign in the text, which still reads back as an equal value.
    EXPECT_EQ(FormatFloat(-0.0f), "0");
    EXPECT_EQ(FormatFloat(-2.5f), "-2.5");
    // The comparison is exact, without a tolerance: one digit too few would read back as a
    // neighbouring float.
    for (float f : {0.1f, 10.24f, 1.0f / 3.0f, 1e-7f, 3.4e38f, -5.93f, 11.86f}) {
        SCOPED_TRACE(f);
        EXPECT_EQ(std::strtof(FormatFloat(f).c_str(), nullptr), f);
    }
    // JSON has no notation for infinity, so it has to be refused before any text is produced.
    EXPECT_THROW(Json::Float(std::numeric_limits<float>::infinity()), std::invalid_argument);
}

TEST(JsonTest, StringsAreEscaped)
{
    // The space after \x01 ends the hex escape; without it the "e" of "end" would be taken as
    // another hex digit.
    const std::string tricky = "a \"quoted\" back\\slash\nline\ttab \x01 end";
    Json o = Json::Object();
    o.Set("s", Json::Str(tricky));
    EXPECT_EQ(Parse(o.Write())["s"].toString().toStdString(), tricky);
}

TEST(GltfDocumentTest, EmbeddedBufferHoldsTheGeometry)
{
    const QJsonObject g = Parse(OneTriangle().Write());
    EXPECT_EQ(g["asset"].toObject()["version"].toString(), "2.0");
    const QJsonObject prim = g["meshes"].toArray()[0].toObject()["primitives"].toArray()[0].toObject();
    EXPECT_EQ(g["meshes"].toArray()[0].toObject()["primitives"].toArray().size(), 1);
    const int posAccessor = prim["attributes"].toObject()["POSITION"].toInt();
    const QJsonObject pos = g["accessors"].toArray()[posAccessor].toObject();
    EXPECT_EQ(pos["count"].toInt(), 3);
    // The bounds are taken per axis, so neither has to be a vertex: (0, 0, -1) and (2, 3, 0.5) are
    // not corners of this triangle.
    EXPECT_EQ(pos["min"].toArray(), (QJsonArray{0, 0, -1}));
    EXPECT_EQ(pos["max"].toArray(), (QJsonArray{2, 3, 0.5}));
    EXPECT_EQ(AccessorFloats(g, posAccessor), (std::vector<float>{0, 0, 0, 2, 0, -1, 0, 3, 0.5f}));
    EXPECT_EQ(AccessorFloats(g, prim["attributes"].toObject()["TEXCOORD_0"].toInt()),
              (std::vector<float>{0, 0, 1, 0, 0, 1}));

    const QByteArray data = DecodedBuffer(g);
    EXPECT_EQ(g["buffers"].toArray()[0].toObject()["byteLength"].toInt(), data.size());
    for (const QJsonValue v : g["bufferViews"].toArray()) {
        // Floats and 32-bit indices are both four bytes wide, and glTF wants their data aligned to
        // that width.
        EXPECT_EQ(v.toObject()["byteOffset"].toInt() % 4, 0);
        EXPECT_LE(v.toObject()["byteOffset"].toInt() + v.toObject()["byteLength"].toInt(), data.size());
    }
    const QJsonObject idxView =
        g["bufferViews"]
            .toArray()[g["accessors"].toArray()[prim["indices"].toInt()].toObject()["bufferView"].toInt()]
            .toObject();
    // The indices must come back in the order given, 0, 2, 1; swapping two of them would turn the
    // triangle over.
    uint32_t idx[3];
    std::memcpy(idx, data.constData() + idxView["byteOffset"].toInt(), sizeof idx);
    EXPECT_EQ(idx[0], 0u);
    EXPECT_EQ(idx[1], 2u);
    EXPECT_EQ(idx[2], 1u);

    EXPECT_EQ(g["nodes"].toArray()[1].toObject()["name"].toString(), "Part");
    EXPECT_EQ(g["nodes"].toArray()[0].toObject()["children"].toArray(), (QJsonArray{1}));
    EXPECT_EQ(g["materials"].toArray()[0].toObject()["name"].toString(), "Red");
    // The scene lists just the root; Part is reached through Root's children.
    EXPECT_EQ(g["scenes"].toArray()[0].toObject()["nodes"].toArray(), (QJsonArray{0}));
}

TEST(GltfDocumentTest, InverseBindMatricesUndoTheJointRestTransforms)
{
    GltfDocument doc = OneTriangle();
    // Rest translations add up along the chain: Parent stands at (0, 0, 1) and Joint at (1, 2, 4).
    // The inverses therefore move by (0, 0, -1) and (-1, -2, -4), where using Joint's local offset
    // alone would give -3 in z.
    const int parent = doc.AddNode("Parent", -1, {0, 0, 1});
    const int joint = doc.AddNode("Joint", parent, {1, 2, 3});
    doc.AddSkin("Skin", {parent, joint}, parent);
    const QJsonObject g = Parse(doc.Write());
    const int accessor = g["skins"].toArray()[0].toObject()["inverseBindMatrices"].toInt();
    const std::vector<float> m = AccessorFloats(g, accessor);
    ASSERT_EQ(m.size(), 32u);
    // Column-major: the translation is in elements 12..14 of each matrix.
    const std::vector<float> expected{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0,  0,  -1, 1,
                                      1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, -2, -4, 1};
    EXPECT_EQ(m, expected);
}

TEST(GltfDocumentTest, AnimationKeysAreLinearAndBounded)
{
    GltfDocument doc = OneTriangle();
    GltfChannel c;
    c.node = 1;
    c.times = {0, 0.5, 1};
    // A key holds four numbers but a translation uses three, so the output has nine floats, not
    // twelve.
    c.values = {{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 2, 0, 0}};
    doc.AddAnimation("Move").channels.push_back(c);
    const QJsonObject g = Parse(doc.Write());
    const QJsonObject anim = g["animations"].toArray()[0].toObject();
    const QJsonObject sampler = anim["samplers"].toArray()[0].toObject();
    EXPECT_EQ(sampler["interpolation"].toString(), "LINEAR");
    const QJsonObject input = g["accessors"].toArray()[sampler["input"].toInt()].toObject();
    EXPECT_EQ(input["min"].toArray(), (QJsonArray{0}));
    EXPECT_EQ(input["max"].toArray(), (QJsonArray{1}));
    EXPECT_EQ(AccessorFloats(g, sampler["output"].toInt()), (std::vector<float>{0, 0, 0, 1, 0, 0, 1, 2, 0}));
    EXPECT_EQ(anim["channels"].toArray()[0].toObject()["target"].toObject()["path"].toString(),
              "translation");
}

// Each case spoils a fresh, valid document in one way. The spoiling runs outside EXPECT_THROW, so
// the building calls must accept the fault and Write must be what refuses it.
TEST(GltfDocumentTest, BrokenDocumentsAreRefused)
{
    struct Case
    {
        const char* what;
        std::function<void(GltfDocument&)> spoil;
    } cases[] = {
        {"unnamed node", [](GltfDocument& d) { d.AddNode(""); }},
        {"unnamed material",
         [](GltfDocument& d) {
             Mesh m;
             AddBoxFace(m, {0, 0, 0}, {1, 1, 1}, BoxFace::Top);
             d.AddMeshNode("N", -1, "M", m, d.Material(""));
         }},
        {"index out of range",
         [](GltfDocument& d) {
             Mesh m;
             AddBoxFace(m, {0, 0, 0}, {1, 1, 1}, BoxFace::Top);
             // A box face has four vertices, so 3 is the last valid index and 4 the first beyond
             // it.
             m.indices[1] = 4;
             d.AddMeshNode("N", -1, "M", m, 0);
         }},
        {"skinned mesh without a skin",
         [](GltfDocument& d) {
             Mesh m;
             AddBoxFace(m, {0, 0, 0}, {1, 1, 1}, BoxFace::Top);
             // The vertices get joints and weights, but the node is never given a skin to resolve
             // them.
             BindRigid(m, 0, [](Vec3) -> uint16_t { return 0; });
             d.AddMeshNode("N", -1, "M", m, 0);
         }},
        {"weights not summing to one",
         [](GltfDocument& d) {
             Mesh m;
             AddBoxFace(m, {0, 0, 0}, {1, 1, 1}, BoxFace::Top);
             BindRigid(m, 0, [](Vec3) -> uint16_t { return 0; });
             // The skin and its joint are valid here; just the third vertex is wrong, with weights
             // adding up to 0.5.
             m.skin[2].weights[0] = 0.5f;
             const int n = d.AddMeshNode("N", -1, "M", m, 0);
             d.Node(n).skin = d.AddSkin("S", {0}, 0);
         }},
        {"keys out of order",
         [](GltfDocument& d) {
             GltfChannel c;
             c.node = 0;
             // There are as many times as values, so the falling order is the sole fault.
             c.times = {1, 0};
             c.values = {{0, 0, 0, 0}, {1, 0, 0, 0}};
             d.AddAnimation("A").channels.push_back(c);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GltfDocument doc = OneTriangle();
        c.spoil(doc);
        EXPECT_THROW(doc.Write(), std::invalid_argument);
    }
}

TEST(GltfDocumentTest, SameDocumentSameBytes)
{
    // The document is built twice, so equal text shows that the output follows from the content
    // alone. The byte comparison with the committed templates depends on this.
    EXPECT_EQ(OneTriangle().Write(), OneTriangle().Write());
}
