// Bytes that are no model, or a model spoilt on the way: the factory answers null, Load throws
// LoadingException, and nothing crashes whatever the bytes.
#include "model_fixtures.h"
#include "model_test_support.h"

#include <hostmodels/assimp_model_node.h>
#include <vorta/Exceptions.h>

#include <QRegularExpression>
#include <functional>
#include <random>

namespace {

// The same seed gives the same bytes on each run, so a failure can be repeated.
QByteArray RandomBytes(size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    QByteArray b;
    for (size_t i = 0; i < n; ++i)
        b.append(static_cast<char>(rng() & 0xff));
    return b;
}

// A one-triangle glTF whose binary buffer has been edited by `spoil`.
QByteArray TriangleWith(const std::function<void(FixturePrimitive&)>& spoil)
{
    GltfFixture f;
    FixturePrimitive tri;
    tri.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    tri.indices = {0, 1, 2};
    tri.material = f.Material("M");
    // The edit comes before Mesh packs the arrays, so the counts and bounds in the JSON are
    // computed from the spoilt values and the document stays well formed.
    spoil(tri);
    f.Node(QJsonObject{{"name", "T"}, {"mesh", f.Mesh("T", {tri})}});
    return f.Bytes(QJsonArray{0});
}

// Decodes the first embedded buffer, lets `edit` change it and puts it back, leaving the rest of
// the JSON alone. The stated byteLength stays too, so an edit that shortens the data makes the two
// disagree. The text must contain the marker, since its absence is not handled here.
QByteArray ReplaceBase64(const QByteArray& gltf, const std::function<void(QByteArray&)>& edit)
{
    const QByteArray marker = "base64,";
    const int start = gltf.indexOf(marker) + marker.size();
    const int end = gltf.indexOf('"', start);
    QByteArray data = QByteArray::fromBase64(gltf.mid(start, end - start));
    edit(data);
    QByteArray out = gltf;
    out.replace(start, end - start, data.toBase64());
    return out;
}

// Whatever the bytes: null, or a node that loads or throws LoadingException, then poses and
// emits without trouble.
void ExerciseWithoutCrash(const QByteArray& bytes)
{
    AssimpModelFactory factory;
    std::unique_ptr<ModelNode> node(factory.CreateModelNode(bytes));
    if (!node)
        return;
    // Only LoadingException counts as a proper refusal; another exception type leaves this
    // function and fails the test.
    try {
        node->Load(bytes, {}, nullptr);
    } catch (const LoadingException&) {
        return;
    }
    node->SetAnimationPosition(0.5f);
    node->Scale({2, 2, 2});
    (void)node->BoundingBox();
    PartRecorder recorder;
    node->EmitMeshes(&recorder);
    // Emitted indices must stay inside their own part's vertices, or a consumer would read past
    // the end.
    for (const RecordedPart& p : recorder.parts)
        for (quint32 i : p.indices)
            ASSERT_LT(i, p.vertices.size());
}

} // namespace

TEST(DamagedModelTest, NoModelGivesNullAndLoadThrows)
{
    // Each case goes through both entrances: the factory, which must return null, and Load on a
    // fresh node, which must throw with the expected message and leave no parts.
    struct Case
    {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"text", "hello, this is no model"},
        {"noise", RandomBytes(4096, 7)},
        {"truncated glTF", fixtures::StaticModel().left(fixtures::StaticModel().size() / 2)},
        {"glTF without meshes",
         R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [{"name": "Empty"}]})"},
        {"index beyond the vertices", TriangleWith([](FixturePrimitive& p) {
             // Only vertices 0 to 2 exist, so 7 points past them.
             p.indices = {0, 1, 7};
         })},
        {"buffer cut short",
         ReplaceBase64(fixtures::StaticModel(), [](QByteArray& d) { d.chop(d.size() / 2); })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AssimpModelFactory factory;
        std::unique_ptr<ModelNode> made(factory.CreateModelNode(c.bytes));
        EXPECT_FALSE(made);
        AssimpModelNode node;
        try {
            node.Load(c.bytes, {});
            // Non-fatal, so the remaining checks and cases still run.
            ADD_FAILURE() << "Load accepted the bytes";
        } catch (const LoadingException& e) {
            EXPECT_TRUE(e.GetMessage().startsWith("Cannot load the model")) << e.what();
        }
        EXPECT_EQ(node.PartCount(), 0);
    }
}

TEST(DamagedModelTest, InvalidNumbersNeverReachTheBuilder)
{
    // Assimp may merge a vertex that is not a number into another one; either way no such
    // number is emitted.
    for (int k = 0; k < 9; ++k) {
        SCOPED_TRACE(k);
        // k picks one of the nine coordinates in turn; k = 4 is the y of the second vertex.
        const QByteArray bytes = TriangleWith(
            [k](FixturePrimitive& p) { p.positions[size_t(k)] = std::numeric_limits<float>::quiet_NaN(); });
        AssimpModelFactory factory;
        std::unique_ptr<ModelNode> node(factory.CreateModelNode(bytes));
        // Refusing the file is a valid outcome; the checks below apply only when a node is made.
        if (!node)
            continue;
        node->Load(bytes, {});
        PartRecorder recorder;
        node->EmitMeshes(&recorder);
        for (const RecordedPart& p : recorder.parts)
            for (const Vertex& v : p.vertices) {
                EXPECT_TRUE(std::isfinite(v.pos.x) && std::isfinite(v.pos.y) && std::isfinite(v.pos.z));
                EXPECT_TRUE(std::isfinite(v.normal.x) && std::isfinite(v.tangent.x) &&
                            std::isfinite(v.binormal.x));
            }
        const TBBox<float> box = node->BoundingBox();
        EXPECT_TRUE(std::isfinite(box.min.x) && std::isfinite(box.max.z));
    }
}

// A failed Load must not disturb what the node already holds: both the part count and the emitted
// parts still have to be the four of the first model.
TEST(DamagedModelTest, FailedLoadKeepsTheModelLoadedBefore)
{
    AssimpModelNode node;
    node.Load(fixtures::StaticModel(), {});
    EXPECT_THROW(node.Load("not a model", {}), LoadingException);
    EXPECT_EQ(node.PartCount(), 4);
    PartRecorder recorder;
    node.EmitMeshes(&recorder);
    EXPECT_EQ(recorder.parts.size(), 4u);
}

TEST(DamagedModelTest, MutatedFilesNeverCrash)
{
    // One generator with a fixed seed feeds all rounds, so adding a draw or reordering the sources
    // changes every later mutation.
    std::mt19937 rng(20240611);
    const QByteArray sources[] = {fixtures::StaticModel(), fixtures::SkinnedModel(),
                                  fixtures::AnimatedModel(), fixtures::FbxCard()};
    for (const QByteArray& source : sources) {
        for (int round = 0; round < 25; ++round) {
            SCOPED_TRACE(round);
            // Work on a copy: the cut and the buffer edit below start again from the intact
            // source.
            QByteArray text = source;
            // A few bytes of the text changed.
            const int edits = 1 + static_cast<int>(rng() % 6);
            for (int e = 0; e < edits; ++e)
                text[static_cast<int>(rng() % text.size())] = static_cast<char>(rng() & 0xff);
            ExerciseWithoutCrash(text);
            // Cut anywhere.
            ExerciseWithoutCrash(source.left(static_cast<int>(rng() % source.size())));
            // The binary data changed under valid JSON (indices, counts, floats).
            if (source.contains("base64,"))
                ExerciseWithoutCrash(ReplaceBase64(source, [&](QByteArray& d) {
                    for (int e = 0; e < 4; ++e)
                        d[static_cast<int>(rng() % d.size())] = static_cast<char>(rng() & 0xff);
                }));
        }
    }
}
