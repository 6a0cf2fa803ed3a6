// The lathe mesh: the parts in their order with their materials, rings and bands, texture V along
// each path, hard edges, back faces, alignment, the side caps of a partial sweep, and the
// profiles a build must survive.
#include "lathe_test_support.h"

#include <vortatest/memory_serialization.h>
#include <vortatest/recording_mesh_builder.h>

#include <vorta/Materials.h>

#include <cmath>
#include <gtest/gtest.h>

namespace {

// A lathe without host, so that the setters apply directly.
struct Lathe
{
    explicit Lathe(const std::vector<sCurve>& profile)
    {
        EXPECT_TRUE(CallSetCurve(&generator, profile));
        generator.SetSegments(8);
    }
    RecordingMeshBuilder& Build()
    {
        builder.Clear();
        generator.BuildMesh(&builder);
        return builder;
    }
    GeneratorLathe generator;
    RecordingMeshBuilder builder;
};

// A cup: bottom out from the axis, a wall up, a rim in; every segment straight.
std::vector<sCurve> Cup()
{
    return {MakeCurve("Bottom", {0, 0}, {4, 0}), MakeCurve("Wall", {4, 0}, {4, 6}),
            MakeCurve("Wall", {4, 6}, {3, 6})};
}

TEST(LatheMesh, PartsInOrderWithTheirMaterials)
{
    Lathe lathe(Cup());
    RecordingMeshBuilder& parts = lathe.Build();
    EXPECT_EQ(parts.calls,
              (QStringList{"Begin", "AddMesh:curve-00", "AddMesh:curve-01", "AddMesh:curve-02", "End"}));
    EXPECT_EQ(parts.parts[0].material, "Bottom");
    EXPECT_EQ(parts.parts[1].material, "Wall");
    EXPECT_EQ(parts.parts[2].material, "Wall");

    // Everything on: discs only where the ends are off the axis, back twins after each part, and
    // the side caps with the inside band for a partial sweep.
    GeneratorLathe& g = lathe.generator;
    g.SetTopCap(true);
    g.SetBottomCap(true);
    g.SetGenerateBackfaces(true);
    g.SetCaps(true);
    g.SetEndAngle(180);
    EXPECT_EQ(lathe.Build().PartNames(),
              (QStringList{"top", "top-back", "curve-00", "curve-00-back", "curve-01", "curve-01-back",
                           "curve-02", "curve-02-back", "cap", "cap-back", "inside", "inside-back"}));
    const std::vector<RecordingMeshBuilder::Part>& all = lathe.builder.parts;
    const char* materials[] = {"Top Cap",  "Top Cap Back",  "Bottom", "Bottom Back",
                               "Wall",     "Wall Back",     "Wall",   "Wall Back",
                               "Side Cap", "Side Cap Back", "Inside", "Inside Back"};
    for (size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(all[i].material, materials[i]) << i;
}

TEST(LatheMesh, PartNamesHaveAtLeastTwoDigits)
{
    std::vector<sCurve> profile;
    for (int i = 0; i < 12; ++i)
        profile.push_back(MakeCurve("Glass", {1, float(i)}, {1, float(i + 1)}));
    Lathe lathe(profile);
    const QStringList names = lathe.Build().PartNames();
    ASSERT_EQ(names.size(), 12);
    EXPECT_EQ(names[0], "curve-00");
    EXPECT_EQ(names[7], "curve-07");
    EXPECT_EQ(names[11], "curve-11");
    EXPECT_EQ(QString("curve-%1").arg(123, 2, 10, QLatin1Char('0')), "curve-123");
}

TEST(LatheMesh, TheDefaultProfileUsesTheVaseMaterial)
{
    GeneratorLathe lathe;
    RecordingMeshBuilder builder;
    lathe.BuildMesh(&builder);
    const QVariantMap vase = GetDefaultMaterial(":/lathe/samples/Vase.mtl");
    ASSERT_FALSE(vase.isEmpty());
    ASSERT_EQ(builder.parts.size(), lathe.Curves().size());
    for (const RecordingMeshBuilder::Part& part : builder.parts) {
        EXPECT_EQ(part.material, "Vase");
        EXPECT_EQ(part.parameters, vase);
    }
    // A back twin's material has no sample: an empty map.
    EXPECT_TRUE(lathe.MaterialFor("Vase Back").isEmpty());
    EXPECT_EQ(lathe.MaterialFor("Vase"), vase);
}

TEST(LatheMesh, RingsAroundTheAxis)
{
    // One straight wall at radius 2 from height 0 to 3, three steps around.
    Lathe lathe({MakeCurve("Wall", {2, 0}, {2, 3})});
    lathe.generator.SetSegments(3);
    const RecordingMeshBuilder::Part& wall = lathe.Build().parts.at(0);
    // Two samples, rings of n + 1: the seam vertex twice, with u 0 and 1.
    ASSERT_EQ(wall.vertices.size(), 8u);
    ASSERT_EQ(wall.indices.size(), 18u);
    for (int ring = 0; ring < 2; ++ring) {
        for (int i = 0; i <= 3; ++i) {
            SCOPED_TRACE(testing::Message() << ring << " " << i);
            const Vertex& v = wall.vertices[ring * 4 + i];
            // The sweep angle 0 lies in the half-plane of +y.
            const double f = i * (2 * M_PI / 3) + M_PI / 2;
            EXPECT_NEAR(v.pos.x, 2 * std::cos(f), 1e-5);
            EXPECT_NEAR(v.pos.y, 2 * std::sin(f), 1e-5);
            EXPECT_EQ(v.pos.z, ring * 3.0f);
            EXPECT_NEAR(v.normal.x, std::cos(f), 1e-5);
            EXPECT_NEAR(v.normal.y, std::sin(f), 1e-5);
            EXPECT_NEAR(v.u, i / 3.0f, 1e-6);
            // V runs from 1 at the path's start to 0 at its end.
            EXPECT_EQ(v.v, ring == 0 ? 1.0f : 0.0f);
            EXPECT_EQ(v.mark, -1);
        }
    }
    // The first band's triangles, clockwise seen from outside.
    const std::vector<quint32> first(wall.indices.begin(), wall.indices.begin() + 6);
    EXPECT_EQ(first, (std::vector<quint32>{4, 5, 0, 5, 1, 0}));
    const TVec3<float> e1 = wall.vertices[5].pos - wall.vertices[4].pos;
    const TVec3<float> e2 = wall.vertices[0].pos - wall.vertices[4].pos;
    EXPECT_LT(Dot(Cross(e1, e2), wall.vertices[4].normal), 0.0f);

    lathe.generator.SetHardVerticalEdges(true);
    const RecordingMeshBuilder::Part& hard = lathe.Build().parts.at(0);
    ASSERT_EQ(hard.vertices.size(), 12u);
    ASSERT_EQ(hard.indices.size(), 18u);
    // Each quad has its own pair of vertices, both with the normal of the middle of its step.
    const double middle = M_PI / 3 + M_PI / 2;
    for (int i : {0, 1, 6, 7}) {
        EXPECT_NEAR(hard.vertices[i].normal.x, std::cos(middle), 1e-5) << i;
        EXPECT_NEAR(hard.vertices[i].normal.y, std::sin(middle), 1e-5) << i;
    }
    EXPECT_NEAR(hard.vertices[1].pos.x, 2 * std::cos(2 * M_PI / 3 + M_PI / 2), 1e-5);
    EXPECT_EQ(hard.indices[0], 6u);
    EXPECT_EQ(hard.indices[1], 7u);
    EXPECT_EQ(hard.indices[2], 0u);
}

TEST(LatheMesh, HardHorizontalEdgesRepeatInnerRings)
{
    // A profile of four samples: two straight segments of one curve are not possible, so use a
    // curve flattened into several samples at full smoothness.
    Lathe lathe({MakeCurve("Round", {2, 0}, {2, 4}, {6, 0}, {-6, 0})});
    lathe.generator.SetSmoothness(1.0f);
    const size_t soft = lathe.Build().parts.at(0).vertices.size();
    const size_t ring = 9;
    ASSERT_EQ(soft % ring, 0u);
    const size_t samples = soft / ring;
    ASSERT_GT(samples, 3u);
    lathe.generator.SetHardHorizontalEdges(true);
    const RecordingMeshBuilder::Part& hard = lathe.Build().parts.at(0);
    // Every sample but the first and the last has two rings.
    EXPECT_EQ(hard.vertices.size(), (2 * samples - 2) * ring);
    EXPECT_EQ(hard.indices.size(), (samples - 1) * 8 * 6);
    // The band from sample 0 to 1 is shaded with sample 0's normals on both rings.
    for (size_t c = 0; c < ring; ++c) {
        EXPECT_EQ(hard.vertices[ring + c].normal.x, hard.vertices[c].normal.x);
        EXPECT_EQ(hard.vertices[ring + c].normal.z, hard.vertices[c].normal.z);
        EXPECT_EQ(hard.vertices[ring + c].pos.z, hard.vertices[2 * ring + c].pos.z);
    }
    EXPECT_NE(hard.vertices[2 * ring].normal.z, hard.vertices[0].normal.z);
}

TEST(LatheMesh, TextureVRunsAlongEachPath)
{
    struct Case
    {
        const char* label;
        std::vector<const char*> names;
        bool flip;
        // V of the first and the last sample of each curve.
        std::vector<std::pair<float, float>> v;
    };
    // Three straight segments of length 2, 1 and 1, one after the other.
    const Case cases[] = {
        {"A, A, B", {"A", "A", "B"}, false, {{1, 1.0f / 3}, {1.0f / 3, 0}, {1, 0}}},
        {"A, B, A", {"A", "B", "A"}, false, {{1, 0}, {1, 0}, {1, 0}}},
        {"A, A, A flipped", {"A", "A", "A"}, true, {{0, 0.5f}, {0.5f, 0.75f}, {0.75f, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Lathe lathe({MakeCurve(c.names[0], {1, 0}, {1, 2}), MakeCurve(c.names[1], {1, 2}, {1, 3}),
                     MakeCurve(c.names[2], {1, 3}, {1, 4})});
        lathe.generator.SetFlipTextureMapping(c.flip);
        const std::vector<RecordingMeshBuilder::Part>& parts = lathe.Build().parts;
        ASSERT_EQ(parts.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(parts[i].vertices.front().v, c.v[i].first) << i;
            EXPECT_FLOAT_EQ(parts[i].vertices.back().v, c.v[i].second) << i;
        }
    }
}

TEST(LatheMesh, AlignmentMovesTheEndPointsToTheAxis)
{
    std::vector<sCurve> profile{MakeCurve("A", {2, 0}, {5, 3}, {1, 1}, {1, 1}),
                                MakeCurve("A", {5, 3}, {3, 6})};
    Lathe lathe(profile);
    lathe.generator.SetAutomaticAlignment(true);
    lathe.generator.SetSegments(4);
    const RecordingMeshBuilder::Part& first = lathe.Build().parts.at(0);
    // The least end-point x (2) is taken off: the first ring lies on the axis.
    EXPECT_NEAR(first.vertices[0].pos.y, 0.0f, 1e-6);
    EXPECT_NEAR(lathe.builder.parts.at(1).vertices.back().pos.x, 0.0f, 1e-5);
    EXPECT_NEAR(lathe.builder.parts.at(1).vertices[0].pos.y, 3.0f, 1e-5);
    // The generator's own profile is not changed.
    EXPECT_EQ(lathe.generator.Curves(), profile);

    // With the least x already 0 nothing moves.
    Lathe still({MakeCurve("A", {0, 0}, {4, 0}), MakeCurve("A", {4, 0}, {4, 4})});
    still.generator.SetAutomaticAlignment(true);
    still.generator.SetSegments(4);
    EXPECT_FLOAT_EQ(still.Build().parts.at(1).vertices[0].pos.y, 4.0f);
}

TEST(LatheMesh, BackFacesAndFlippedNormals)
{
    Lathe lathe({MakeCurve("Wall", {2, 0}, {2, 3})});
    lathe.generator.SetFlipNormals(true);
    const RecordingMeshBuilder::Part single = lathe.Build().parts.at(0);
    // Without back faces the flip turns the part inside out.
    EXPECT_NEAR(single.vertices[0].normal.y, -1.0f, 1e-6);

    lathe.generator.SetGenerateBackfaces(true);
    const std::vector<RecordingMeshBuilder::Part> parts = lathe.Build().parts;
    ASSERT_EQ(parts.size(), 2u);
    const RecordingMeshBuilder::Part& front = parts[0];
    const RecordingMeshBuilder::Part& back = parts[1];
    // With back faces the flip has no effect on the curve parts.
    EXPECT_NEAR(front.vertices[0].normal.y, 1.0f, 1e-6);
    ASSERT_EQ(back.vertices.size(), front.vertices.size());
    for (size_t i = 0; i < front.vertices.size(); ++i) {
        EXPECT_EQ(back.vertices[i].pos.x, front.vertices[i].pos.x);
        EXPECT_EQ(back.vertices[i].normal.x, -front.vertices[i].normal.x);
        EXPECT_EQ(back.vertices[i].normal.y, -front.vertices[i].normal.y);
        EXPECT_EQ(back.vertices[i].u, front.vertices[i].u);
    }
    for (size_t i = 0; i < front.indices.size(); i += 3) {
        EXPECT_EQ(back.indices[i], front.indices[i]);
        EXPECT_EQ(back.indices[i + 1], front.indices[i + 2]);
        EXPECT_EQ(back.indices[i + 2], front.indices[i + 1]);
    }
}

TEST(LatheMesh, ADoubleSidedCurveGetsItsTwinAlone)
{
    Lathe lathe({MakeCurve("Glass", {2, 0}, {2, 3}), MakeCurve("Label", {2, 3}, {2, 6}, {}, {}, true)});
    EXPECT_EQ(lathe.Build().PartNames(), (QStringList{"curve-00", "curve-01", "curve-01-back"}));
    EXPECT_EQ(lathe.builder.parts[2].material, "Label Back");
    // The flip spares a curve that has a twin.
    lathe.generator.SetFlipNormals(true);
    const std::vector<RecordingMeshBuilder::Part>& parts = lathe.Build().parts;
    EXPECT_NEAR(parts[0].vertices[0].normal.y, -1.0f, 1e-6);
    EXPECT_NEAR(parts[1].vertices[0].normal.y, 1.0f, 1e-6);
}

TEST(LatheMesh, DiscsOnlyOffTheAxis)
{
    // The top end lies on the axis, the bottom end does not.
    Lathe lathe({MakeCurve("A", {3, 0}, {3, 5}), MakeCurve("A", {3, 5}, {0, 5})});
    lathe.generator.SetTopCap(true);
    lathe.generator.SetBottomCap(true);
    EXPECT_EQ(lathe.Build().PartNames(), (QStringList{"bottom", "curve-00", "curve-01"}));
    const RecordingMeshBuilder::Part& bottom = lathe.builder.parts[0];
    EXPECT_EQ(bottom.vertices.size(), 10u);
    EXPECT_EQ(bottom.vertices[0].normal.z, -1.0f);
    EXPECT_EQ(bottom.vertices[0].pos.z, 0.0f);

    // When the profile runs downwards, its start is the top end.
    Lathe down({MakeCurve("A", {2, 9}, {4, 1})});
    down.generator.SetTopCap(true);
    EXPECT_EQ(down.Build().parts.at(0).vertices[0].pos.z, 9.0f);
}

TEST(LatheMesh, SideCapsOnlyForAPartialSweep)
{
    struct Case
    {
        float end;
        bool capped;
    };
    const Case cases[] = {{360, false}, {359.98f, true}, {180, true}, {359.99f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end);
        Lathe lathe(Cup());
        lathe.generator.SetCaps(true);
        lathe.generator.SetEndAngle(c.end);
        const QStringList names = lathe.Build().PartNames();
        EXPECT_EQ(names.contains("cap"), c.capped);
        EXPECT_EQ(names.contains("inside"), c.capped);
    }
}

TEST(LatheMesh, SideCapsAndInsideOfACup)
{
    Lathe lathe(Cup());
    lathe.generator.SetCaps(true);
    lathe.generator.SetEndAngle(90);
    lathe.Build();
    const RecordingMeshBuilder::Part* cap = lathe.builder.Find("cap");
    const RecordingMeshBuilder::Part* inside = lathe.builder.Find("inside");
    ASSERT_TRUE(cap && inside);
    // The outline of the cup, closed: (0,0), (4,0), (4,6), (3,6), back to (0,0); a quadrilateral,
    // two triangles on each cap.
    EXPECT_EQ(cap->vertices.size(), 10u);
    EXPECT_EQ(cap->indices.size(), 12u);
    // The inside band closes the profile from its end (3, 6) back to its start (0, 0).
    ASSERT_EQ(inside->vertices.size(), 18u);
    EXPECT_FLOAT_EQ(inside->vertices[0].pos.z, 6.0f);
    EXPECT_FLOAT_EQ(inside->vertices[0].pos.y, 3.0f);
    EXPECT_FLOAT_EQ(inside->vertices[1].pos.z, 0.0f);

    // Ends that meet: an inside part without vertices.
    Lathe closed(
        {MakeCurve("A", {0, 0}, {4, 0}), MakeCurve("A", {4, 0}, {4, 4}), MakeCurve("A", {4, 4}, {0, 0})});
    closed.generator.SetCaps(true);
    closed.generator.SetEndAngle(90);
    const RecordingMeshBuilder::Part* empty = closed.Build().Find("inside");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->vertices.empty());
    EXPECT_TRUE(empty->indices.empty());
}

TEST(LatheMesh, SmoothnessSetsTheNumberOfRings)
{
    Lathe lathe({MakeCurve("Round", {2, 0}, {2, 4}, {6, 0}, {-6, 0})});
    size_t previous = 0;
    for (float smoothness : {0.0f, 0.5f, 1.0f}) {
        lathe.generator.SetSmoothness(smoothness);
        const size_t count = lathe.Build().parts.at(0).vertices.size();
        EXPECT_GT(count, previous) << smoothness;
        previous = count;
    }
}

TEST(LatheMesh, ProfilesABuildMustSurvive)
{
    // An empty profile: the bracket of an empty build.
    {
        Lathe lathe({});
        lathe.generator.SetTopCap(true);
        lathe.generator.SetCaps(true);
        lathe.generator.SetEndAngle(90);
        EXPECT_EQ(lathe.Build().calls, (QStringList{"Begin", "End"}));
    }
    // Rotation steps out of range in a project: a build keeps them within 3 .. 1000.
    struct Case
    {
        int stored;
        size_t ring;
    };
    for (const Case& c : {Case{2, 4}, Case{0, 4}, Case{-5, 4}, Case{2000000000, 1001}}) {
        SCOPED_TRACE(c.stored);
        GeneratorLathe lathe;
        MemoryLoader loader;
        loader.SetValue("segments", c.stored);
        loader.SetValue("curves-data-version", 2);
        loader.SetValue("curves-count", 1);
        loader.SetValue("curves-data",
                        QString::fromLatin1(WriteCurveRecords({MakeCurve("A", {2, 0}, {2, 3})}).toBase64()));
        lathe.Load(&loader);
        EXPECT_EQ(lathe.GetSegments(), c.stored);
        RecordingMeshBuilder builder;
        lathe.BuildMesh(&builder);
        ASSERT_EQ(builder.parts.size(), 1u);
        EXPECT_EQ(builder.parts[0].vertices.size(), 2 * c.ring);
    }
    // A path of no length: V stays finite.
    Lathe point({MakeCurve("A", {1, 1}, {1, 1})});
    for (const Vertex& v : point.Build().parts.at(0).vertices)
        EXPECT_TRUE(std::isfinite(v.v));
}

} // namespace
