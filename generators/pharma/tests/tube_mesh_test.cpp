// The tube's mesh: the body sections and rings, the head turned onto the shoulder, and the cap
// model brought to the neck's tip.
#include "generator_tube.h"
#include "tube_mesh.h"

#include "mesh_checks.h"
#include "pharma_fixture.h"

#include <vortatest/memory_serialization.h>

#include <cmath>

namespace {

constexpr int kRing = 181;
constexpr double kPi = 3.14159265358979323846;

const Vertex& RingPoint(const RecordingMeshBuilder::Part& part, int ring, int i)
{
    return part.vertices[size_t(ring * kRing + i)];
}

TEST(TubeSectionTest, ABlendOfZeroIsTheCircleAtEqualSteps)
{
    TubeSectionPoints out;
    TubeSection(out, 180, 1.5f, 0.0f);
    for (int i = 0; i < kTubeSectionPoints; ++i) {
        SCOPED_TRACE(i);
        // On the 256-gon the circle is sampled from: within its sagitta of the circle.
        EXPECT_NEAR(std::hypot(out[size_t(i)].x, out[size_t(i)].y), 1.5,
                    1.5 * (1 - std::cos(kPi / 256)) + 1e-5);
        // From the -x side through -y: the angle 2 pi i / 180 past -x.
        const double a = 2 * kPi * i / 180;
        EXPECT_NEAR(out[size_t(i)].x, -1.5 * std::cos(a), 2e-3);
        EXPECT_NEAR(out[size_t(i)].y, -1.5 * std::sin(a), 2e-3);
    }
    EXPECT_EQ(out[180].x, out[0].x);
    EXPECT_EQ(out[180].y, out[0].y);
}

TEST(TubeSectionTest, AMiddleBlendIsAnEllipseBetweenTheTwo)
{
    const float R = 2.0f;
    TubeSectionPoints out;
    TubeSection(out, 180, R, 0.5f);
    const double a = (kPi / 2 * R - R) * 0.5 + R;
    const double b = (0.001 - R) * 0.5 + R;
    double step = -1;
    for (int i = 0; i < kTubeSectionPoints; ++i) {
        const double x = out[size_t(i)].x, y = out[size_t(i)].y;
        EXPECT_NEAR(x * x / (a * a) + y * y / (b * b), 1.0, 1e-3) << i;
        if (i == 0)
            continue;
        const double d = std::hypot(x - out[size_t(i) - 1].x, y - out[size_t(i) - 1].y);
        if (step < 0)
            step = d;
        EXPECT_NEAR(d, step, 2e-3 * step) << "equal arc length at " << i;
    }
    // Half way round: the +x end.
    EXPECT_NEAR(out[90].x, a, 1e-3);
}

TEST(TubeSectionTest, TheFlatSealIsTwoSheetsJoinedAtTheirEdges)
{
    const float R = 1.5f;
    TubeSectionPoints out;
    TubeSection(out, 180, R, 1.0f);
    const double halfWidth = kPi / 2 * R;
    EXPECT_NEAR(out[0].x, -halfWidth, 1e-4);
    EXPECT_NEAR(out[90].x, halfWidth, 1e-3);
    EXPECT_NEAR(out[0].y, 0.0, 1e-6);
    EXPECT_NEAR(out[90].y, 0.0, 1e-3);
    for (int i = 1; i <= 89; ++i) {
        EXPECT_EQ(out[size_t(i)].y, -0.03f) << i;
        EXPECT_EQ(out[size_t(180 - i)].y, 0.03f) << 180 - i;
        // The two sheets are mirror images, points spread evenly across the width.
        EXPECT_NEAR(out[size_t(180 - i)].x, out[size_t(i)].x, 1e-4) << i;
        EXPECT_GT(out[size_t(i)].x, out[size_t(i) - 1].x) << i;
    }
    EXPECT_NEAR(out[45].x, 0.0, 1e-3);
    EXPECT_EQ(out[180].x, out[0].x);
}

class TubeMeshTest : public PharmaTest
{
protected:
    void SetUp() override
    {
        PharmaTest::SetUp();
        tube.SetHost(&undo);
    }

    const RecordingMeshBuilder::Part& Build()
    {
        builder.Clear();
        tube.BuildMesh(&builder);
        const RecordingMeshBuilder::Part* body = builder.Find("Label");
        EXPECT_TRUE(body);
        return *body;
    }

    GeneratorTube tube;
    RecordingMeshBuilder builder;
};

TEST_F(TubeMeshTest, TheDefaultTubeIsCapBodyAndHead)
{
    tube.BuildMesh(&builder);
    EXPECT_EQ(builder.calls, QStringList({"Begin", "AddMesh:Cap", "AddMesh:Label", "AddMesh:Head", "End"}));
    const RecordingMeshBuilder::Part* body = builder.Find("Label");
    const RecordingMeshBuilder::Part* head = builder.Find("Head");
    ASSERT_TRUE(body && head);
    EXPECT_EQ(body->vertices.size(), 3801u);
    EXPECT_EQ(body->indices.size(), 20520u);
    EXPECT_EQ(head->vertices.size(), 1810u);
    EXPECT_EQ(head->indices.size(), 5400u);
    EXPECT_EQ(body->material, "Label");
    EXPECT_EQ(head->material, "Head");
    EXPECT_EQ(body->parameters, tube.Materials().value("Label").toMap());
    EXPECT_EQ(head->parameters, tube.Materials().value("Head").toMap());
    for (const RecordingMeshBuilder::Part& part : builder.parts)
        ExpectWellFormed(part);
    // The stand-in cap model moves its points but keeps its normals, so only the tube's own parts
    // show their winding. The band from ring 16 to the ridged ring 17 is the step of ridge height
    // standing across the seal at z = L/2: its faces look along the axis, not out of the sheets.
    RecordingMeshBuilder::Part bodyWithoutStep = *body;
    bodyWithoutStep.indices.erase(bodyWithoutStep.indices.begin() + 16 * 180 * 6,
                                  bodyWithoutStep.indices.begin() + 17 * 180 * 6);
    EXPECT_EQ(CountNotClockwise(bodyWithoutStep), 0);
    EXPECT_EQ(CountNotClockwise(*head), 0);

    tube.SetCapTypeIdx(0);
    builder.calls.clear();
    tube.BuildMesh(&builder);
    EXPECT_EQ(builder.calls, QStringList({"Begin", "AddMesh:Label", "AddMesh:Head", "End"}));
}

struct RingCase
{
    float volume;
    int ring;
};

TEST_F(TubeMeshTest, BodyRingsFollowTheVolumeExponentWhileTheBlendFollowsTheRingNumber)
{
    const RingCase cases[] = {{0.5f, 1}, {0.5f, 8}, {0.5f, 15}, {0.0f, 4}, {0.0f, 12}, {1.0f, 1}, {0.25f, 7}};
    for (const RingCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << " ring " << c.ring);
        tube.SetVolume(c.volume);
        const RecordingMeshBuilder::Part& body = Build();
        const double e = 1.0 - 0.95 * c.volume;
        const double p = std::pow(c.ring / 16.0, e);
        const Vertex& v = RingPoint(body, c.ring, 0);
        EXPECT_NEAR(v.pos.z, (p - 0.5) * 15.0, 1e-4);
        EXPECT_NEAR(v.u, p * 15.0 / 15.5, 1e-6);
        // The section's half-width grows with the ring number alone.
        const double s = 0.9 * c.ring / 16.0;
        EXPECT_NEAR(-v.pos.x, (kPi / 2 * 1.5 - 1.5) * s + 1.5, 1e-4);
    }
    // The default tube's first sixteenth of the blend takes almost a quarter of the body.
    tube.SetVolume(0.5f);
    const RecordingMeshBuilder::Part& body = Build();
    EXPECT_NEAR(RingPoint(body, 1, 0).pos.z, -4.0, 0.01);
    EXPECT_NEAR(RingPoint(body, 8, 0).pos.z, 2.92, 0.01);
    // A full tube stays round for long: its first ring is already most of the way along.
    tube.SetVolume(1.0f);
    EXPECT_NEAR(RingPoint(Build(), 1, 0).pos.z, (std::pow(0.0625, 0.05) - 0.5) * 15, 1e-4);
}

TEST_F(TubeMeshTest, TheBodyRunsFromACircleAtTheShoulderToTheClosedSeal)
{
    const RecordingMeshBuilder::Part& body = Build();
    for (int i = 0; i < kRing; ++i) {
        SCOPED_TRACE(i);
        const Vertex& first = RingPoint(body, 0, i);
        EXPECT_NEAR(Radius(first), 1.5, 1e-3);
        EXPECT_FLOAT_EQ(first.pos.z, -7.5f);
        EXPECT_EQ(first.u, 0.0f);
        EXPECT_NEAR(first.v, i / 180.0, 1e-6);
        // The outside of the round body faces away from the axis.
        EXPECT_GT(first.normal.x * first.pos.x + first.normal.y * first.pos.y, 0.0f);

        const Vertex& flat = RingPoint(body, 16, i);
        EXPECT_FLOAT_EQ(flat.pos.z, 7.5f);
        EXPECT_NEAR(flat.u, 15.0 / 15.5, 1e-6);
        if (i >= 1 && i <= 89) {
            EXPECT_EQ(flat.pos.y, -0.03f);
        }
        if (i >= 91 && i <= 179) {
            EXPECT_EQ(flat.pos.y, 0.03f);
        }

        // The ridged ring at the same place: twenty ridges of 0.02 across each sheet.
        const double w = i <= 90 ? i / 180.0 : 1.0 - i / 180.0;
        const Vertex& ridged = RingPoint(body, 17, i);
        EXPECT_FLOAT_EQ(ridged.pos.z, 7.5f);
        EXPECT_NEAR(ridged.pos.y - flat.pos.y, std::sin(w * kPi * 80) * 0.02, 1e-5);
        EXPECT_EQ(ridged.pos.x, flat.pos.x);

        // Two equal rings at the end of the seal, then the closed end.
        const Vertex& end = RingPoint(body, 18, i);
        EXPECT_EQ(end.pos, RingPoint(body, 19, i).pos);
        EXPECT_FLOAT_EQ(end.pos.z, 8.0f);
        EXPECT_EQ(end.pos.y, ridged.pos.y);
        const Vertex& last = RingPoint(body, 20, i);
        EXPECT_EQ(last.pos.y, 0.0f);
        EXPECT_EQ(last.pos.x, flat.pos.x);
        EXPECT_FLOAT_EQ(last.pos.z, 8.0f);
        EXPECT_EQ(last.u, 1.0f);
        for (int ring = 0; ring < 21; ++ring)
            EXPECT_EQ(RingPoint(body, ring, i).mark, -1);
    }
    // The end face looks along the axis, away from the body.
    for (int i = 10; i <= 80; i += 10) {
        EXPECT_GT(RingPoint(body, 20, i).normal.z, 0.99f) << i;
        EXPECT_GT(RingPoint(body, 19, i).normal.z, 0.99f) << i;
    }
    // No band joins the two equal rings 18 and 19.
    for (size_t t = 0; t < body.indices.size(); t += 3) {
        const quint32 lo = std::min({body.indices[t], body.indices[t + 1], body.indices[t + 2]}) / kRing;
        const quint32 hi = std::max({body.indices[t], body.indices[t + 1], body.indices[t + 2]}) / kRing;
        EXPECT_EQ(hi - lo, 1u);
        EXPECT_NE(lo, 18u);
    }
}

TEST_F(TubeMeshTest, TheHeadRisesFromTheShoulderToTheOrificeWithHardEdges)
{
    tube.BuildMesh(&builder);
    const RecordingMeshBuilder::Part& head = *builder.Find("Head");
    // Five bands of two rings each: shoulder, neck, tip, orifice wall, orifice floor.
    const double r = 0.4, inner = 0.32;
    const double tip = -7.5 - 0.3 - 0.6;
    struct Expected
    {
        double radius;
        double z;
    } rings[10] = {
        {1.5, -7.5},  {r, -7.8},           {r, -7.8},           {r, tip},       {r, tip}, {inner, tip},
        {inner, tip}, {inner, tip + 0.08}, {inner, tip + 0.08}, {0, tip + 0.08}};
    for (int q = 0; q < 10; ++q) {
        SCOPED_TRACE(q);
        for (int i = 0; i < kRing; i += 15) {
            const Vertex& v = RingPoint(head, q, i);
            EXPECT_NEAR(Radius(v), rings[q].radius, 1e-5);
            EXPECT_NEAR(v.pos.z, rings[q].z, 1e-5);
            EXPECT_NEAR(v.v, 1.0 - i / 180.0, 1e-5);
        }
    }
    // u by arc length along the profile: 1 at the shoulder, 0 in the middle of the orifice floor.
    EXPECT_NEAR(RingPoint(head, 0, 0).u, 1.0f, 1e-6);
    EXPECT_NEAR(RingPoint(head, 9, 0).u, 0.0f, 1e-6);
    const double shoulder = std::hypot(1.5 - r, 0.3), neck = 0.6, flat = r - inner, wall = 0.08;
    const double total = shoulder + neck + flat + wall + inner;
    EXPECT_NEAR(RingPoint(head, 2, 0).u, 1.0 - shoulder / total, 1e-5);
    // The neck faces outwards, the orifice floor away from the body.
    const Vertex& neckPoint = RingPoint(head, 3, 45);
    EXPECT_GT(neckPoint.normal.x * neckPoint.pos.x + neckPoint.normal.y * neckPoint.pos.y, 0.0f);
    EXPECT_LT(RingPoint(head, 8, 30).normal.z, -0.99f);
}

TEST_F(TubeMeshTest, TheCapIsMirroredScaledToTheNeckAndTheCapHeightAndSetOnTheTip)
{
    tube.BuildMesh(&builder);
    ASSERT_EQ(Created().size(), 1u);
    const ScriptedModelRecord& record = *Created()[0];
    EXPECT_EQ(record.materials, tube.Materials());
    // The fixture's caps are 2 high.
    ASSERT_FALSE(record.scales.empty());
    EXPECT_FLOAT_EQ(record.scales.back().x, -0.08f);
    EXPECT_FLOAT_EQ(record.scales.back().y, 0.08f);
    EXPECT_FLOAT_EQ(record.scales.back().z, -0.5f);
    ASSERT_FALSE(record.translations.empty());
    EXPECT_FLOAT_EQ(record.translations.back().z, -8.4f);
    const RecordingMeshBuilder::Part& cap = *builder.Find("Cap");
    float top = -1e9f, bottom = 1e9f;
    for (const Vertex& v : cap.vertices) {
        top = std::max(top, v.pos.z);
        bottom = std::min(bottom, v.pos.z);
    }
    EXPECT_NEAR(top, -8.4f, 1e-5);
    EXPECT_NEAR(bottom, -9.4f, 1e-5);

    // A neck wider than the body follows the body; the translation follows the length; the node
    // is reused.
    tube.SetNeckDiameter(5);
    tube.SetLength(10);
    tube.SetCapHeight(3);
    builder.Clear();
    tube.BuildMesh(&builder);
    EXPECT_EQ(Created().size(), 1u);
    EXPECT_FLOAT_EQ(record.scales.back().x, -0.3f);
    EXPECT_FLOAT_EQ(record.scales.back().z, -1.5f);
    EXPECT_FLOAT_EQ(record.translations.back().z, -5.9f);
    EXPECT_NEAR(Radius(RingPoint(*builder.Find("Head"), 1, 0)), 1.5, 1e-5) << "the neck radius is the body's";
}

TEST_F(TubeMeshTest, CapModelsOfOtherHeightsAndWithoutHeight)
{
    SetModel(":/pharma/caps/beer.fbx", ScriptedModel::Box("Crown", "Cap", {{-5, -5, 1}, {5, 5, 6}}));
    SetModel(":/pharma/caps/cap-1.fbx", ScriptedModel::Box("Flat", "Cap", {{-5, -5, 0}, {5, 5, 0}}));
    tube.SetCapType("beer");
    tube.SetCapHeight(2);
    tube.BuildMesh(&builder);
    EXPECT_FLOAT_EQ(Created().back()->scales.back().z, -0.4f);
    // A model without height keeps its own (mirrored) instead of an infinite factor.
    tube.SetCapType("cap-1");
    builder.Clear();
    tube.BuildMesh(&builder);
    EXPECT_FLOAT_EQ(Created().back()->scales.back().z, -1.0f);
    for (const Vertex& v : builder.Find("Flat")->vertices)
        EXPECT_TRUE(std::isfinite(v.pos.z));
}

TEST_F(TubeMeshTest, ACapTheFactoryCannotMakeIsLeftOutAndTriedAgainNextTime)
{
    TestHost empty;
    SetPluginContext(empty.Context());
    tube.BuildMesh(&builder);
    EXPECT_EQ(builder.calls, QStringList({"Begin", "AddMesh:Label", "AddMesh:Head", "End"}));
    EXPECT_FALSE(tube.CapModel());
    empty.Models().SetModel(ReadAllFile(":/pharma/caps/flip-top-small.fbx"),
                            ScriptedModel::Box("Cap", "Cap", {{-5, -5, 0}, {5, 5, 2}}));
    builder.Clear();
    tube.BuildMesh(&builder);
    EXPECT_TRUE(builder.Find("Cap"));
    EXPECT_EQ(empty.Models().Created().size(), 1u);
}

TEST_F(TubeMeshTest, ValuesARecordMayHoldStillGiveAFiniteMesh)
{
    // A volume above 1 would put the first ring at infinity, a diameter of 0 make the sections
    // NaN, a length and seal of 0 the texture coordinates NaN.
    MemoryLoader loader;
    loader.SetValue("volume", 1.5f);
    loader.SetValue("diameter", 0.0f);
    loader.SetValue("length", 0.0f);
    loader.SetValue("bottom-length", 0.0f);
    loader.SetValue("neck-diameter", -2.0f);
    loader.SetValue("cap-type", "beer");
    tube.Load(&loader);
    tube.BuildMesh(&builder);
    for (const RecordingMeshBuilder::Part& part : builder.parts) {
        SCOPED_TRACE(part.name.toStdString());
        for (const Vertex& v : part.vertices) {
            ASSERT_TRUE(std::isfinite(v.pos.x) && std::isfinite(v.pos.y) && std::isfinite(v.pos.z));
            ASSERT_TRUE(std::isfinite(v.u) && std::isfinite(v.v));
            ASSERT_TRUE(std::isfinite(v.normal.x) && std::isfinite(v.normal.y) && std::isfinite(v.normal.z));
        }
    }
    EXPECT_EQ(tube.GetVolume(), 1.5f) << "the record itself is kept";
}

} // namespace
