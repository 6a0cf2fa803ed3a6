// The bottle's mesh: where the default bottle's parts lie, the rings and their seam, the winding
// against the normals, the label gap, the liquid's surface as disc, annulus or nothing, creases
// at sharp corners and how the cap model is scaled and placed.
#include "generator_bottle.h"
#include "revolve_profile.h"

#include "mesh_checks.h"
#include "pharma_fixture.h"

#include <algorithm>

namespace {

class BottleMeshTest : public PharmaTest
{
protected:
    void SetUp() override
    {
        PharmaTest::SetUp();
        bottle.SetHost(&undo);
    }

    const RecordingMeshBuilder::Part& Build()
    {
        builder.Clear();
        bottle.BuildMesh(&builder);
        EXPECT_EQ(builder.beginCount, 1);
        EXPECT_EQ(builder.endCount, 1);
        const RecordingMeshBuilder::Part* body = builder.Find("Body");
        EXPECT_TRUE(body);
        return *body;
    }

    GeneratorBottle bottle;
    RecordingMeshBuilder builder;
};

struct Extent
{
    float minZ = 1e30f, maxZ = -1e30f, maxR = 0;
};

Extent ExtentOf(const RecordingMeshBuilder::Part& part)
{
    Extent e;
    for (const Vertex& v : part.vertices) {
        e.minZ = std::min(e.minZ, v.pos.z);
        e.maxZ = std::max(e.maxZ, v.pos.z);
        e.maxR = std::max(e.maxR, Radius(v));
    }
    return e;
}

// Whether a triangle of the part lies on the outer wall (radius above `radius`) across height z.
bool WallCovers(const RecordingMeshBuilder::Part& part, float radius, float z)
{
    for (size_t t = 0; t + 2 < part.indices.size(); t += 3) {
        float lo = 1e30f, hi = -1e30f;
        bool outer = true;
        for (int k = 0; k < 3; ++k) {
            const Vertex& v = part.vertices[part.indices[t + size_t(k)]];
            outer = outer && Radius(v) > radius;
            lo = std::min(lo, v.pos.z);
            hi = std::max(hi, v.pos.z);
        }
        if (outer && lo <= z && hi >= z)
            return true;
    }
    return false;
}

TEST_F(BottleMeshTest, TheDefaultBottleHasItsPartsWhereTheHeightsPutThem)
{
    const RecordingMeshBuilder::Part& body = Build();
    EXPECT_EQ(builder.PartNames(), QStringList({"Body", "Label", "Label Back", "Cap"}));
    EXPECT_EQ(builder.calls.front(), "Begin");
    EXPECT_EQ(builder.calls.back(), "End");
    for (const RecordingMeshBuilder::Part& part : builder.parts) {
        ExpectWellFormed(part);
        EXPECT_EQ(CountNotClockwise(part), 0) << part.name.toStdString();
    }
    for (const char* name : {"Body", "Label", "Label Back"}) {
        const RecordingMeshBuilder::Part* part = builder.Find(name);
        EXPECT_EQ(part->material, name);
        EXPECT_EQ(part->parameters, bottle.Materials().value(name).toMap()) << name;
    }

    // The glass: radius 2, from the ground to the lip at 7.6, whose rounding (tangents 0.15 up
    // and down across the 0.1 of glass) rises 0.15 t (1 - t), at most 0.0375, above it.
    const Extent glass = ExtentOf(body);
    EXPECT_NEAR(glass.minZ, 0.0f, 1e-6);
    EXPECT_NEAR(glass.maxZ, 7.6f + 0.0375f, 1e-5);
    EXPECT_NEAR(glass.maxR, 2.0f, 1e-5);

    // The label: centred on the straight wall from 0.95 to 5.95, at radius 2.01.
    const RecordingMeshBuilder::Part& label = *builder.Find("Label");
    ASSERT_EQ(label.vertices.size(), 66u);
    EXPECT_EQ(label.indices.size(), 64u * 3);
    for (size_t i = 0; i < 66; ++i) {
        const Vertex& v = label.vertices[i];
        EXPECT_NEAR(Radius(v), 2.01f, 1e-5);
        EXPECT_NEAR(v.pos.z, i < 33 ? 0.95f : 5.95f, 1e-5);
        EXPECT_EQ(v.v, i < 33 ? 1.0f : 0.0f);
        EXPECT_NEAR(v.normal.x, v.pos.x / 2.01f, 1e-4);
        EXPECT_NEAR(v.normal.y, v.pos.y / 2.01f, 1e-4);
    }
    // The back faces the axis, its picture mirrored in u.
    const RecordingMeshBuilder::Part& back = *builder.Find("Label Back");
    ASSERT_EQ(back.vertices.size(), 66u);
    for (size_t i = 0; i < 66; ++i) {
        const Vertex& v = back.vertices[i];
        EXPECT_NEAR(v.pos.z, i < 33 ? 5.95f : 0.95f, 1e-5);
        EXPECT_EQ(v.v, i < 33 ? 0.0f : 1.0f);
        EXPECT_EQ(v.u, 1.0f - float(i % 33) / 32.0f);
        EXPECT_NEAR(v.normal.x, -v.pos.x / 2.01f, 1e-4);
    }

    // The cap: 10 units across brought to the neck of 2.6, 2 high brought to 0.7, on the lip.
    ASSERT_EQ(Created().size(), 1u);
    const ScriptedModelRecord& cap = *Created()[0];
    ASSERT_FALSE(cap.scales.empty());
    EXPECT_FLOAT_EQ(cap.scales.back().x, 0.26f);
    EXPECT_FLOAT_EQ(cap.scales.back().y, 0.26f);
    EXPECT_FLOAT_EQ(cap.scales.back().z, 0.35f);
    ASSERT_FALSE(cap.translations.empty());
    EXPECT_NEAR(cap.translations.back().z, 7.6f, 1e-5);
    EXPECT_EQ(cap.materials, bottle.Materials());
    const Extent capExtent = ExtentOf(*builder.Find("Cap"));
    EXPECT_NEAR(capExtent.minZ, 7.6f, 1e-5);
    EXPECT_NEAR(capExtent.maxZ, 8.3f, 1e-5);
}

TEST_F(BottleMeshTest, EveryRingHasThirtyThreeVerticesWithTheSeamOnThePlusYSide)
{
    const RecordingMeshBuilder::Part& body = Build();
    ASSERT_EQ(body.vertices.size() % 33, 0u);
    for (size_t ring = 0; ring < body.vertices.size(); ring += 33) {
        const Vertex& first = body.vertices[ring];
        const Vertex& last = body.vertices[ring + 32];
        ASSERT_NEAR(first.pos.x, last.pos.x, 1e-5);
        ASSERT_NEAR(first.pos.y, last.pos.y, 1e-5);
        ASSERT_EQ(first.pos.z, last.pos.z);
        ASSERT_EQ(first.u, 0.0f);
        ASSERT_EQ(last.u, 1.0f);
        // Vertex 0 on +y; vertex 8, a quarter turn on, on -x.
        ASSERT_NEAR(first.pos.x, 0.0f, 1e-5);
        ASSERT_GE(first.pos.y, 0.0f);
        ASSERT_NEAR(body.vertices[ring + 8].pos.x, -first.pos.y, 1e-5);
        for (int k = 0; k < 33; ++k) {
            const Vertex& v = body.vertices[ring + size_t(k)];
            ASSERT_EQ(v.tangent, (TVec3<float>{0, 0, 0}));
            ASSERT_EQ(v.binormal, (TVec3<float>{0, 0, 0}));
        }
    }
    // v runs from 1 at the outer centre of the base to 0 at the inner one.
    EXPECT_EQ(body.vertices.front().v, 1.0f);
    EXPECT_EQ(body.vertices.back().v, 0.0f);
}

TEST_F(BottleMeshTest, TheBodyListsItsInnerSurfaceFirst)
{
    const RecordingMeshBuilder::Part& body = Build();
    ASSERT_GE(body.indices.size(), 6u);
    // The first triangle is on the inner floor (0.1 … 0.3 high, near the axis), the last one on
    // the outer base (0 … 0.2 high).
    for (int k = 0; k < 3; ++k) {
        const Vertex& first = body.vertices[body.indices[size_t(k)]];
        const Vertex& last = body.vertices[body.indices[body.indices.size() - 3 + size_t(k)]];
        EXPECT_GE(first.pos.z, 0.1f - 1e-6f);
        EXPECT_LE(first.pos.z, 0.3f + 1e-6f);
        EXPECT_LE(Radius(first), 1.3f);
        EXPECT_LE(last.pos.z, 0.2f + 1e-6f);
        EXPECT_LE(Radius(last), 1.3f + 1e-5f);
    }
    // The outer surface's normals point out of the glass, the inner ones into the bottle.
    int outward = 0, inward = 0;
    for (const Vertex& v : body.vertices) {
        if (v.pos.z > 0.4f && v.pos.z < 6.5f) {
            const float radial = v.normal.x * v.pos.x + v.normal.y * v.pos.y;
            if (Radius(v) > 1.95f)
                outward += radial > 0 ? 1 : -1000;
            else if (Radius(v) < 1.95f && Radius(v) > 1.85f)
                inward += radial < 0 ? 1 : -1000;
        }
    }
    EXPECT_GT(outward, 0);
    EXPECT_GT(inward, 0);
}

TEST_F(BottleMeshTest, ALongLabelGrowsTheBottle)
{
    bottle.SetLabelHeight(10);
    const Extent glass = ExtentOf(Build());
    // yS = max(7.6 - 0.5 - 0.5 - 0.7, 10) + 0.5 = 10.5; the lip at 10.5 + 0.7 + 0.5, its
    // rounding 0.0375 above.
    EXPECT_NEAR(glass.maxZ, 11.7f + 0.0375f, 1e-5);
    const Extent label = ExtentOf(*builder.Find("Label"));
    EXPECT_NEAR(label.minZ, 0.5f, 1e-5);
    EXPECT_NEAR(label.maxZ, 10.5f, 1e-5);
}

TEST_F(BottleMeshTest, TheLabelInPlaceOfGlassLeavesAGapInTheOuterSurface)
{
    EXPECT_TRUE(WallCovers(Build(), 1.99f, 3.45f));

    bottle.SetReplaceGlassWithLabel(true);
    const RecordingMeshBuilder::Part& body = Build();
    EXPECT_FALSE(WallCovers(body, 1.99f, 3.45f));
    EXPECT_TRUE(WallCovers(body, 1.99f, 0.9f));
    EXPECT_TRUE(WallCovers(body, 1.99f, 6.0f));
    EXPECT_EQ(CountNotClockwise(body), 0);
    // The inner surface stays whole, and the label lies on the glass.
    EXPECT_TRUE(WallCovers(body, 1.85f, 3.45f));
    EXPECT_NEAR(ExtentOf(*builder.Find("Label")).maxR, 2.0f, 1e-5);

    // With the label hidden there is no gap and no label.
    bottle.SetShowLabel(false);
    EXPECT_TRUE(WallCovers(Build(), 1.99f, 3.45f));
    EXPECT_EQ(builder.PartNames(), QStringList({"Body", "Cap"}));
}

// The liquid's surface: the last 66 vertices face up; the first ring of them is the centre
// (a disc) or the ring around the raised base (an annulus).
struct LiquidCase
{
    float level;
    bool built;
    bool disc;
    float surfaceZ;
};

TEST_F(BottleMeshTest, TheLiquidIsCutAtItsLevel)
{
    const LiquidCase cases[] = {
        {8.0f, true, true, 7.6f},   // above the lip: filled to the lip
        {4.0f, true, true, 4.0f},   // on the wall
        {0.2f, true, false, 0.2f},  // below the raised centre of the base
        {0.1f, false, false, 0.0f}, // on the floor: nothing
        {0.05f, false, false, 0.0f},
    };
    bottle.SetShowLiquid(true);
    for (const LiquidCase& c : cases) {
        SCOPED_TRACE(c.level);
        bottle.SetLiquidLevel(c.level);
        Build();
        const RecordingMeshBuilder::Part* liquid = builder.Find("Liquid");
        ASSERT_EQ(liquid != nullptr, c.built);
        if (!liquid)
            continue;
        EXPECT_EQ(builder.PartNames(), QStringList({"Body", "Liquid", "Label", "Label Back", "Cap"}));
        ExpectWellFormed(*liquid);
        EXPECT_EQ(CountNotClockwise(*liquid), 0);
        const size_t n = liquid->vertices.size();
        ASSERT_GT(n, 66u);
        float innerRadius = 0;
        for (size_t i = n - 66; i < n; ++i) {
            const Vertex& v = liquid->vertices[i];
            EXPECT_EQ(v.normal, (TVec3<float>{0, 0, 1}));
            EXPECT_NEAR(v.pos.z, c.surfaceZ, 0.012f);
            EXPECT_GE(v.u, 0.0f);
            EXPECT_LE(v.u, 1.0f);
            if (i < n - 33)
                innerRadius = std::max(innerRadius, Radius(v));
        }
        if (c.disc)
            EXPECT_LT(innerRadius, 1e-5f);
        else
            EXPECT_GT(innerRadius, 0.05f);
        // Nothing of the liquid stands above its surface or outside the glass's inside.
        const Extent e = ExtentOf(*liquid);
        EXPECT_LE(e.maxZ, c.surfaceZ + 0.03f);
        EXPECT_LT(e.maxR, 1.9f);
        // v from 1 at the bottom ring to 0 at the top ring.
        EXPECT_EQ(liquid->vertices.front().v, 1.0f);
        EXPECT_EQ(liquid->vertices[n - 67].v, 0.0f);
    }
}

TEST_F(BottleMeshTest, SharpCornersGetRingsOfTheirOwn)
{
    bottle.SetNeckCurve(0);
    bottle.SetTopCurve(0);
    bottle.SetBottomCurve(0);
    const RecordingMeshBuilder::Part& body = Build();
    // Coincident consecutive rings with different normals, at the base edge (radius 2, z 0),
    // the top of the wall (2, 6.4) and the foot of the neck (1.3, 7.1).
    struct Corner
    {
        float radius, z;
        bool found;
    } corners[] = {{2.0f, 0.0f, false}, {2.0f, 6.4f, false}, {1.3f, 7.1f, false}};
    for (size_t ring = 33; ring < body.vertices.size(); ring += 33) {
        const Vertex& a = body.vertices[ring - 33];
        const Vertex& b = body.vertices[ring];
        if (a.pos != b.pos || a.normal == b.normal)
            continue;
        for (Corner& c : corners)
            if (std::fabs(Radius(b) - c.radius) < 1e-5f && std::fabs(b.pos.z - c.z) < 1e-5f)
                c.found = true;
    }
    for (const Corner& c : corners)
        EXPECT_TRUE(c.found) << c.radius << ", " << c.z;
    EXPECT_EQ(CountNotClockwise(body), 0);
}

TEST_F(BottleMeshTest, NoCapWithoutAChoiceAndTheNeckNeverWiderThanTheBody)
{
    bottle.SetCapTypeIdx(0);
    Build();
    EXPECT_EQ(builder.PartNames(), QStringList({"Body", "Label", "Label Back"}));
    EXPECT_TRUE(Created().empty());

    bottle.SetCapType("cap-2");
    bottle.SetNeckDiameter(6);
    const Extent glass = ExtentOf(Build());
    EXPECT_NEAR(glass.maxR, 2.0f, 1e-5);
    ASSERT_EQ(Created().size(), 1u);
    EXPECT_FLOAT_EQ(Created()[0]->scales.back().x, 0.4f);
}

TEST_F(BottleMeshTest, AFlatCapModelKeepsItsOwnHeight)
{
    host.Models().SetDefaultModel(ScriptedModel::Box("Cap", "Cap", {{-5, -5, 0}, {5, 5, 0}}));
    Build();
    ASSERT_EQ(Created().size(), 1u);
    EXPECT_EQ(Created()[0]->scales.back().z, 1.0f);
}

TEST_F(BottleMeshTest, ACapTheFactoryCannotReadLeavesTheBottleWithoutCap)
{
    // A host whose factory has no model for the cap's bytes.
    TestHost bare;
    SetPluginContext(bare.Context());
    Build();
    EXPECT_EQ(builder.PartNames(), QStringList({"Body", "Label", "Label Back"}));
    SetPluginContext(host.Context());
}

TEST(RevolveProfileTest, TwoPointsMakeOneBandOfSixtyFourTriangles)
{
    const ProfilePoint band[2] = {{1, 0, 0, 0}, {1, 2, 0, 0}};
    std::vector<Vertex> vertices;
    std::vector<quint32> indices;
    float v = 0.5f;
    RevolveProfile(vertices, indices, 2, band, false, v);
    ASSERT_EQ(vertices.size(), 66u);
    ASSERT_EQ(indices.size(), 192u);
    EXPECT_EQ(v, 2.5f) << "the accumulator goes on from its value";
    EXPECT_EQ(vertices[0].v, 0.5f);
    EXPECT_EQ(vertices[33].v, 2.5f);
    EXPECT_EQ((std::vector<quint32>(indices.begin(), indices.begin() + 6)),
              (std::vector<quint32>{33, 34, 0, 34, 1, 0}));

    // Appending a second band reversed leaves the first band's triangles where they were and
    // lists the second band's last triangle first.
    const ProfilePoint upper[2] = {{1, 2, 0, 0}, {1, 3, 0, 0}};
    RevolveProfile(vertices, indices, 2, upper, true, v);
    ASSERT_EQ(indices.size(), 384u);
    EXPECT_EQ(indices[0], 33u);
    EXPECT_EQ((std::vector<quint32>(indices.begin() + 192, indices.begin() + 195)),
              (std::vector<quint32>{66 + 33 + 32, 66 + 33 - 32 + 31, 66 + 31}));
}

} // namespace
