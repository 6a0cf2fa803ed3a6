// The comb, wire and coil binders' meshes from a template of box parts of known sizes: the parts
// and their order, the covers' size, the hole tiles and rings along the spine, the stack through
// the closed binder, the centring, the cover pictures, the opened cover, and sound meshes where
// no tile fits or the cover is narrower than its spine strip.
#include "generator_binder.h"
#include "scripted_binder_template.h"

#include <generatorframe/plugin_context.h>
#include <vortatest/memory_serialization.h>
#include <vortatest/recording_mesh_builder.h>
#include <vortatest/test_host.h>

#include <vorta/Exceptions.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

class BinderMeshTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host.Models().SetDefaultModel(ScriptedBinderTemplate());
        SetPluginContext(host.Context());
    }

    static std::unique_ptr<GeneratorBinder> Make(int kind)
    {
        switch (kind) {
        case 1:
            return std::make_unique<GeneratorBinderWire>();
        case 2:
            return std::make_unique<GeneratorBinderCoil>();
        default:
            return std::make_unique<GeneratorBinderComb>();
        }
    }

    static RecordingMeshBuilder Build(GeneratorBinder& binder)
    {
        RecordingMeshBuilder builder;
        binder.BuildMesh(&builder);
        return builder;
    }

    TestHost host;
};

TBBox<float> BoxOf(const RecordingMeshBuilder::Part& part)
{
    TBBox<float> box = TBBox<float>::Empty();
    for (const Vertex& v : part.vertices)
        box.Grow(v.pos);
    return box;
}

bool Finite(const RecordingMeshBuilder& built)
{
    for (const RecordingMeshBuilder::Part& part : built.parts)
        for (const Vertex& v : part.vertices)
            for (float f : {v.pos.x, v.pos.y, v.pos.z, v.normal.x, v.normal.y, v.normal.z, v.u, v.v})
                if (!std::isfinite(f))
                    return false;
    return true;
}

struct KindCase
{
    int kind;
    int tiles;    // 12 / tile height, truncated
    float end;    // each end piece: (12 - tiles x tile) / 2
    float placed; // the ring's high-x edge before centring: 0 (comb) or -0.1 of its width
    bool ends;    // end pieces of the binding (not the coil's)
};

const KindCase kCases[] = {
    {0, 17, 0.05f, 0.0f, true},
    {1, 28, 0.12f, -0.051f, true},
    {2, 37, 0.08f, -0.051f, false},
};

TEST_F(BinderMeshTest, AClosedBinderHasItsSevenPartsAtItsSize)
{
    for (const KindCase& c : kCases) {
        SCOPED_TRACE(c.kind);
        std::unique_ptr<GeneratorBinder> binder = Make(c.kind);
        const RecordingMeshBuilder built = Build(*binder);
        ASSERT_EQ(built.calls.front(), "Begin");
        ASSERT_EQ(built.calls.back(), "End");
        // The comb's binding is named after its material.
        const QString binding = c.kind == 0 ? "Comb" : "Coil";
        ASSERT_EQ(built.PartNames(),
                  QStringList({"Front", "Inside", "Back", "Inside", binding, "Leaves", "Paper"}));
        for (const RecordingMeshBuilder::Part& part : built.parts) {
            EXPECT_EQ(part.material, part.name);
            EXPECT_EQ(part.parameters, binder->Materials().value(part.name).toMap())
                << part.name.toStdString();
        }
        // One box of 12 triangles per section: the panel and two ends, or the leaves' body and
        // two ends, and one tile or ring per hole.
        const size_t perTile = 12;
        for (int i : {0, 1, 2, 3, 5, 6})
            EXPECT_EQ(built.parts[i].indices.size() / 3, (3 + c.tiles) * perTile) << i;
        EXPECT_EQ(built.parts[4].indices.size() / 3, (c.tiles + (c.ends ? 2 : 0)) * perTile);

        // Front cover: 8.4 wide, the spine from 0 to 12; the stack 0.5 thick centred on y = 0.
        const TBBox<float> front = BoxOf(built.parts[0]), back = BoxOf(built.parts[2]);
        const TBBox<float> leaves = BoxOf(built.parts[5]), ring = BoxOf(built.parts[4]);
        EXPECT_NEAR(front.max.x - front.min.x, 8.4f, 1e-4f);
        EXPECT_NEAR(front.min.z, 0, 1e-5f);
        EXPECT_NEAR(front.max.z, 12, 1e-4f);
        EXPECT_NEAR(front.min.y, -0.25f, 1e-5f);
        EXPECT_NEAR(front.max.y, -0.22f, 1e-5f);
        EXPECT_NEAR(leaves.min.y, -0.22f, 1e-5f);
        EXPECT_NEAR(leaves.max.y, 0.22f, 1e-5f);
        EXPECT_NEAR(back.min.y, 0.22f, 1e-5f);
        EXPECT_NEAR(back.max.y, 0.25f, 1e-5f);
        EXPECT_NEAR(back.min.x, front.min.x, 1e-5f);
        EXPECT_NEAR(back.max.x, front.max.x, 1e-5f);
        // The leaves fill the cover's outline.
        EXPECT_NEAR(leaves.min.x, front.min.x, 1e-5f);
        EXPECT_NEAR(leaves.max.x, front.max.x, 1e-4f);
        EXPECT_NEAR(leaves.max.z, 12, 1e-4f);
        // The ring: 0.85 of the template's 0.6 x 0.72, centred through the thickness, its
        // high-x edge at the spine strip's inner edge (comb) or 0.1 of its width short of it.
        EXPECT_NEAR(ring.max.x - ring.min.x, 0.51f, 1e-5f);
        EXPECT_NEAR(ring.max.y - ring.min.y, 0.612f, 1e-5f);
        EXPECT_NEAR(ring.min.y + ring.max.y, 0, 1e-5f);
        EXPECT_NEAR(ring.max.x - (front.min.x + 0.34f), c.placed, 1e-5f);
        // The end pieces fill the strip's ends beside the rings, each as high as the strip's.
        EXPECT_NEAR(ring.min.z, c.ends ? 0 : c.end, 1e-4f);
        EXPECT_NEAR(ring.max.z, c.ends ? 12 : 12 - c.end, 1e-4f);
        // Centred across on the leaves and the ring together.
        EXPECT_NEAR(std::min(ring.min.x, leaves.min.x) + std::max(ring.max.x, leaves.max.x), 0, 1e-4f);
        EXPECT_TRUE(Finite(built));
    }
}

TEST_F(BinderMeshTest, OnlyTheFirstPartOfANameTakesTheGeneratorsMaterial)
{
    // Linings of a material the generator does not know carry no parameters from the template.
    ScriptedModel model = ScriptedBinderTemplate();
    for (ScriptedPart& part : model.parts)
        if (part.name.contains("Inside"))
            part.material = "Lining";
    host.Models().SetDefaultModel(model);
    GeneratorBinderWire binder;
    const RecordingMeshBuilder built = Build(binder);
    ASSERT_EQ(built.parts[1].name, "Inside");
    ASSERT_EQ(built.parts[3].name, "Inside");
    EXPECT_EQ(built.parts[1].parameters, binder.Materials().value("Inside").toMap());
    EXPECT_TRUE(built.parts[3].parameters.isEmpty());
    EXPECT_EQ(built.parts[2].parameters, binder.Materials().value("Back").toMap());
}

TEST_F(BinderMeshTest, CoverPicturesSpanStripAndPanelTopDown)
{
    std::unique_ptr<GeneratorBinder> binder = Make(0);
    const RecordingMeshBuilder built = Build(*binder);
    const TBBox<float> cover = BoxOf(built.parts[0]);
    const float w = cover.max.x - cover.min.x;
    // "Front" and the back cover's lining run u from the spine; "Back" and the front's lining
    // the other way; v is 0 at the top of all four.
    const bool fromSpine[] = {true, false, false, true};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        for (const Vertex& v : built.parts[i].vertices) {
            const float u = (v.pos.x - cover.min.x) / w;
            ASSERT_NEAR(v.u, fromSpine[i] ? u : 1 - u, 1e-4f);
            ASSERT_NEAR(v.v, (12 - v.pos.z) / 12, 1e-4f);
        }
    }
    // The page picture spans the first page's own box.
    const TBBox<float> page = BoxOf(built.parts[6]);
    for (const Vertex& v : built.parts[6].vertices) {
        ASSERT_NEAR(v.u, (v.pos.x - page.min.x) / (page.max.x - page.min.x), 1e-4f);
        ASSERT_NEAR(v.v, (page.max.z - v.pos.z) / (page.max.z - page.min.z), 1e-4f);
    }
}

TEST_F(BinderMeshTest, TheBackCoverIsTheFrontMirroredFacingOutward)
{
    std::unique_ptr<GeneratorBinder> binder = Make(1);
    const RecordingMeshBuilder built = Build(*binder);
    const RecordingMeshBuilder::Part &front = built.parts[0], &back = built.parts[2];
    ASSERT_EQ(front.vertices.size(), back.vertices.size());
    for (size_t i = 0; i < front.vertices.size(); ++i) {
        ASSERT_NEAR(back.vertices[i].pos.y, -front.vertices[i].pos.y, 1e-5f);
        ASSERT_NEAR(back.vertices[i].normal.y, -front.vertices[i].normal.y, 1e-6f);
        ASSERT_EQ(back.vertices[i].pos.x, front.vertices[i].pos.x);
    }
    for (size_t t = 0; t < front.indices.size(); t += 3) {
        ASSERT_EQ(back.indices[t], front.indices[t + 2]);
        ASSERT_EQ(back.indices[t + 2], front.indices[t]);
    }
}

TEST_F(BinderMeshTest, AnOpenedCoverLiesBesideTheBackCover)
{
    for (const KindCase& c : kCases) {
        SCOPED_TRACE(c.kind);
        std::unique_ptr<GeneratorBinder> binder = Make(c.kind);
        const RecordingMeshBuilder closed = Build(*binder);
        binder->SetCoverAngle(1);
        const RecordingMeshBuilder open = Build(*binder);
        const TBBox<float> front = BoxOf(open.parts[0]), back = BoxOf(open.parts[2]);
        const TBBox<float> leaves = BoxOf(open.parts[5]), ring = BoxOf(open.parts[4]);
        // Turned by half a turn about the ring: in the back cover's plane, on the far side of the spine.
        EXPECT_NEAR(front.min.y, back.min.y, 1e-4f);
        EXPECT_NEAR(front.max.y, back.max.y, 1e-4f);
        EXPECT_LT(front.min.x, leaves.min.x - 8);
        EXPECT_LT(front.max.x, ring.max.x);
        EXPECT_NEAR(front.max.x - front.min.x, 8.4f, 1e-3f);
        // Wire and coil: everything but the front cover stays where it was.
        if (c.kind != 0) {
            for (int i : {2, 3, 4, 5, 6})
                EXPECT_EQ(open.parts[i].vertices[0].pos.x, closed.parts[i].vertices[0].pos.x) << i;
        }
        // The comb's ring turns by half the cover's angle; the coil's cover runs along the coil.
        const float ringX = ring.max.x - ring.min.x;
        EXPECT_NEAR(ringX, c.kind == 0 ? 0.612f : 0.51f, 1e-4f);
        EXPECT_NEAR(front.min.z, c.kind == 2 ? 0.4f * 0.32f : 0.0f, 1e-4f);
        EXPECT_TRUE(Finite(open));
    }
    // Half open: a quarter turn, the cover standing out from the spine along -y.
    std::unique_ptr<GeneratorBinder> half = Make(1);
    half->SetCoverAngle(0.5f);
    const RecordingMeshBuilder built = Build(*half);
    const TBBox<float> front = BoxOf(built.parts[0]);
    EXPECT_NEAR(front.max.x - front.min.x, 0.03f, 1e-3f);
    EXPECT_NEAR(front.max.y - front.min.y, 8.4f, 1e-3f);
}

TEST_F(BinderMeshTest, RingsKeepTheirTemplateOffsetFromTheirTiles)
{
    // Rings 0.05 below their tiles in the template: the whole binding is 0.05 lower, end pieces
    // included.
    host.Models().SetDefaultModel(ScriptedBinderTemplate(0.05f));
    struct Case
    {
        int kind;
        float low, high;
    };
    for (const Case& c : {Case{0, -0.05f, 11.95f}, Case{2, 0.08f - 0.05f, 12 - 0.08f - 0.05f}}) {
        SCOPED_TRACE(c.kind);
        std::unique_ptr<GeneratorBinder> binder = Make(c.kind);
        const RecordingMeshBuilder built = Build(*binder);
        const TBBox<float> ring = BoxOf(built.parts[4]);
        EXPECT_NEAR(ring.min.z, c.low, 1e-4f);
        EXPECT_NEAR(ring.max.z, c.high, 1e-4f);
    }
}

TEST_F(BinderMeshTest, TheStripHoldsAsManyTilesAsFitAndSharesTheRestBetweenItsEnds)
{
    // A comb tile 0.5 high: 12.3 holds 24 tiles and ends of 0.15; 0.4 holds none, ends of 0.2.
    host.Models().SetDefaultModel(ScriptedBinderTemplate(0, 0.5f));
    struct Case
    {
        float height;
        size_t tiles;
        float end;
    };
    for (const Case& c : {Case{12.3f, 24, 0.15f}, Case{0.4f, 0, 0.2f}}) {
        SCOPED_TRACE(c.height);
        GeneratorBinderComb binder;
        binder.SetHeight(c.height);
        const RecordingMeshBuilder built = Build(binder);
        EXPECT_EQ(built.parts[0].indices.size() / 3, (3 + c.tiles) * 12);
        // The bottom end piece of the strip: the cover's vertices below the first tile.
        float endTop = 0;
        const TBBox<float> front = BoxOf(built.parts[0]);
        for (const Vertex& v : built.parts[0].vertices)
            if (v.pos.x < front.min.x + 0.34f - 1e-4f && v.pos.z < c.end + 1e-3f)
                endTop = std::max(endTop, v.pos.z);
        EXPECT_NEAR(endTop, c.end, 1e-4f);
        EXPECT_EQ(built.PartNames().contains("Comb"), c.tiles > 0);
    }
}

TEST_F(BinderMeshTest, TheSpineScalesWithTheHeightAndTheCoverWithTheWidth)
{
    struct SizeCase
    {
        float width, height;
        int tiles; // comb tiles: height / 0.7 truncated
    };
    const SizeCase cases[] = {{20, 30, 42}, {4, 7.05f, 10}, {100, 0.75f, 1}};
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        std::unique_ptr<GeneratorBinder> binder = Make(0);
        binder->SetWidth(c.width);
        binder->SetHeight(c.height);
        const RecordingMeshBuilder built = Build(*binder);
        const TBBox<float> front = BoxOf(built.parts[0]);
        EXPECT_NEAR(front.max.x - front.min.x, c.width, 1e-3f * c.width);
        EXPECT_NEAR(front.max.z - front.min.z, c.height, 1e-4f);
        EXPECT_EQ(built.parts[4].indices.size() / 3, size_t(c.tiles + 2) * 12);
        // The thickness does not follow the size.
        EXPECT_NEAR(front.max.y - front.min.y, 0.03f, 1e-5f);
    }
}

TEST_F(BinderMeshTest, ABinderTooLowForOneTileOrTooNarrowForItsStripStaysSound)
{
    struct SoundCase
    {
        int kind;
        float width, height;
        bool ring;
        float builtWidth;
    };
    const SoundCase cases[] = {
        {0, 8.4f, 0.1f, false, 8.4f},  {0, 8.4f, 0.4f, false, 8.4f},  {1, 8.4f, 0.4f, false, 8.4f},
        {2, 8.4f, 0.25f, false, 8.4f}, {2, 8.4f, 0.4f, true, 8.4f},   {0, 0.1f, 12, true, 0.35f},
        {1, 0.34f, 12, true, 0.35f},   {2, 0.2f, 0.1f, false, 0.35f},
    };
    for (const SoundCase& c : cases) {
        for (float angle : {0.0f, 0.5f, 1.0f}) {
            SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.width) + " x " +
                         std::to_string(c.height) + " at " + std::to_string(angle));
            std::unique_ptr<GeneratorBinder> binder = Make(c.kind);
            binder->SetWidth(c.width);
            binder->SetHeight(c.height);
            binder->SetCoverAngle(angle);
            const RecordingMeshBuilder built = Build(*binder);
            ASSERT_TRUE(Finite(built));
            const QStringList names = built.PartNames();
            EXPECT_EQ(names.contains(c.kind == 0 ? "Comb" : "Coil"), c.ring);
            EXPECT_FALSE(names.contains(c.kind == 0 ? "Coil" : "Comb"));
            const TBBox<float> front = BoxOf(built.parts[0]);
            ASSERT_TRUE(front.IsValid());
            if (angle == 0.0f) {
                EXPECT_NEAR(front.max.x - front.min.x, c.builtWidth, 1e-4f);
                EXPECT_NEAR(front.max.z - front.min.z, c.height, 1e-4f);
            }
        }
    }
}

TEST_F(BinderMeshTest, ADamagedRecordStillBuildsAFiniteBinder)
{
    for (float bad : {NAN, INFINITY, -INFINITY, 0.0f, -3.0f}) {
        SCOPED_TRACE(bad);
        for (const char* key : {"width", "height", "cover-angle"}) {
            SCOPED_TRACE(key);
            std::unique_ptr<GeneratorBinder> binder = Make(2);
            MemoryLoader loader;
            loader.values.insert(key, QString::number(double(bad)));
            binder->Load(&loader);
            const RecordingMeshBuilder built = Build(*binder);
            EXPECT_TRUE(Finite(built));
            EXPECT_GE(built.parts.size(), 6u);
        }
    }
}

TEST_F(BinderMeshTest, TheTemplateIsReadOnceAndAFailedReadIsTriedAgain)
{
    std::unique_ptr<GeneratorBinder> binder = Make(1);
    Build(*binder);
    binder->SetHeight(20);
    Build(*binder);
    ASSERT_EQ(host.Models().Created().size(), 1u);
    EXPECT_EQ(host.Models().Created()[0]->loadCount, 1);
    EXPECT_EQ(host.Models().Created()[0]->materials, binder->Materials());
    EXPECT_TRUE(host.Models().Created()[0]->deleted);
    // The clone reads it for itself.
    std::unique_ptr<IGenerator> clone(binder->Clone());
    EXPECT_TRUE(static_cast<GeneratorBinder*>(clone.get())->TemplateGroup().IsEmpty());
    RecordingMeshBuilder built;
    clone->BuildMesh(&built);
    EXPECT_EQ(host.Models().Created().size(), 2u);

    // Bytes no model can be made of: the build fails, and the next one reads again.
    TestHost bare;
    SetPluginContext(bare.Context());
    std::unique_ptr<GeneratorBinder> other = Make(0);
    RecordingMeshBuilder failed;
    EXPECT_THROW(other->BuildMesh(&failed), LoadingException);
    EXPECT_TRUE(other->TemplateGroup().IsEmpty());
    bare.Models().SetDefaultModel(ScriptedBinderTemplate());
    const RecordingMeshBuilder retried = Build(*other);
    EXPECT_EQ(retried.parts.size(), 7u);
    SetPluginContext(host.Context());
}

} // namespace
