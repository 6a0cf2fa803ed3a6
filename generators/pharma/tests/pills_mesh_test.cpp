// The blister pack's mesh: cells laid out row by row with their rim sides cut back, the back foil
// made from the front foil and the pad, the pill shrunk into its bubble, the foil's texture
// coordinates, the rim pieces with their names and places, and the template models read once.
#include "generator_pills.h"

#include "mesh_checks.h"
#include "pill_cell_model.h"

#include <cmath>

namespace {

TBBox<float> BoxOf(const RecordingMeshBuilder::Part& part)
{
    TBBox<float> box = TBBox<float>::Empty();
    for (const Vertex& v : part.vertices)
        box.Grow(v.pos);
    return box;
}

void ExpectBox(const TBBox<float>& box, float x0, float y0, float x1, float y1, float tolerance = 1e-4f)
{
    EXPECT_NEAR(box.min.x, x0, tolerance);
    EXPECT_NEAR(box.min.y, y0, tolerance);
    EXPECT_NEAR(box.max.x, x1, tolerance);
    EXPECT_NEAR(box.max.y, y1, tolerance);
}

// The test cell's parts in model order.
const QStringList kCellParts = {"Front", "Back", "Pad", "Cover", "Pill"};

class PillsMeshTest : public PillsTest
{
protected:
    // No random lie and no bend: every part of a cell is only moved to the cell.
    void Straight()
    {
        pills.SetRandomize(false);
        pills.SetBend1(0.0f);
        pills.SetBend2(0.0f);
    }

    void Build()
    {
        builder.Clear();
        pills.BuildMesh(&builder);
    }

    // The parts of one cell (cells come row by row from the bottom, left to right).
    const RecordingMeshBuilder::Part& CellPart(int cell, const QString& name) const
    {
        return builder.parts[size_t(cell * kCellParts.size() + kCellParts.indexOf(name))];
    }

    // The rim pieces: what follows the cells.
    std::vector<RecordingMeshBuilder::Part> Rim() const
    {
        const size_t cells = size_t(pills.GetRows() * pills.GetColumns()) * size_t(kCellParts.size());
        return std::vector<RecordingMeshBuilder::Part>(builder.parts.begin() + std::ptrdiff_t(cells),
                                                       builder.parts.end());
    }
};

TEST_F(PillsMeshTest, CellsGoRowByRowFromTheBottomAndTheRimCellsGiveUpTheRimStrip)
{
    Straight();
    Build();
    ASSERT_GE(builder.parts.size(), 75u);
    // A cell of the test model measures 3 x 2; the rim radius is min(0.45 x 1, 0.5) = 0.45. The
    // masks of the rows from the bottom: 5 4 4 4 6, 1 0 0 0 2, 9 8 8 8 10.
    const int masks[15] = {5, 4, 4, 4, 6, 1, 0, 0, 0, 2, 9, 8, 8, 8, 10};
    for (int cell = 0; cell < 15; ++cell) {
        SCOPED_TRACE(cell);
        for (int p = 0; p < kCellParts.size(); ++p)
            EXPECT_EQ(builder.parts[size_t(cell * 5 + p)].name, kCellParts[p]);
        const float cx = 3.0f * float(cell % 5 - 2);
        const float cy = 2.0f * float(cell / 5 - 1);
        const int m = masks[cell];
        ExpectBox(BoxOf(CellPart(cell, "Front")), cx - 1.5f + (m & 1 ? 0.45f : 0.0f),
                  cy - 1.0f + (m & 4 ? 0.45f : 0.0f), cx + 1.5f - (m & 2 ? 0.45f : 0.0f),
                  cy + 1.0f - (m & 8 ? 0.45f : 0.0f));
        // The bubble (2 x 1 at pill size 2) sits in the middle of its cell whatever the mask.
        const TBBox<float> cover = BoxOf(CellPart(cell, "Cover"));
        ExpectBox(cover, cx - 1.0f / 1.07f, cy - 0.5f / 1.07f, cx + 1.0f / 1.07f, cy + 0.5f / 1.07f);
        EXPECT_NEAR(cover.min.z, 0.0f, 1e-6);
    }
}

struct RimRadiusCase
{
    float gap, rowGap, cornerRadius;
    float r;
};

TEST_F(PillsMeshTest, TheRimTakesTheCornerRadiusButNeverMoreThanAlmostHalfTheSmallerGap)
{
    const RimRadiusCase cases[] = {
        {1.0f, 1.0f, 0.5f, 0.45f},  {1.0f, 1.0f, 0.3f, 0.3f},  {0.2f, 1.0f, 0.5f, 0.09f},
        {0.2f, 1.0f, 0.09f, 0.09f}, {1.0f, 0.4f, 0.5f, 0.18f}, {3.0f, 2.0f, 0.05f, 0.05f},
    };
    Straight();
    pills.SetRows(1);
    pills.SetColumns(1);
    for (const RimRadiusCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gap << " " << c.rowGap << " " << c.cornerRadius);
        pills.SetGap(c.gap);
        pills.SetRowGap(c.rowGap);
        pills.SetCornerRadius(c.cornerRadius);
        Build();
        // One cell is on the rim on all four sides.
        const float w = (2.0f + c.gap) / 2.0f, h = (1.0f + c.rowGap) / 2.0f;
        ExpectBox(BoxOf(CellPart(0, "Front")), -w + c.r, -h + c.r, w - c.r, h - c.r);
        // The single right piece spans the side between the two corners.
        const RecordingMeshBuilder::Part* right = builder.Find("Front Right Edge");
        ASSERT_TRUE(right);
        ExpectBox(BoxOf(*right), w - c.r, -h + c.r, w, h - c.r);
        const RecordingMeshBuilder::Part* corner = builder.Find("Front Bottom Left");
        ASSERT_TRUE(corner);
        ExpectBox(BoxOf(*corner), -w, -h, -w + c.r, -h + c.r);
    }
}

TEST_F(PillsMeshTest, TheBackFoilIsTheFrontFoilAndThePadSeenFromBehind)
{
    Straight();
    Build();
    const RecordingMeshBuilder::Part& front = CellPart(7, "Front");
    const RecordingMeshBuilder::Part& pad = CellPart(7, "Pad");
    const RecordingMeshBuilder::Part& back = CellPart(7, "Back");
    EXPECT_EQ(back.material, "Back");
    ASSERT_EQ(back.vertices.size(), 12u);
    ASSERT_EQ(back.indices.size(), front.indices.size() + pad.indices.size());
    for (size_t i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        const Vertex& from = i < 8 ? front.vertices[i] : pad.vertices[i - 8];
        EXPECT_NEAR(back.vertices[i].pos.x, from.pos.x, 1e-6);
        EXPECT_NEAR(back.vertices[i].pos.y, from.pos.y, 1e-6);
        EXPECT_NEAR(back.vertices[i].pos.z, from.pos.z, 1e-6);
        EXPECT_EQ(back.vertices[i].normal.z, -1.0f);
    }
    // The front's first triangle (0, 5, 4) turns round; the pad's (0, 3, 2), (0, 2, 1) follow
    // behind the front's eight vertices.
    EXPECT_EQ(std::vector<quint32>(back.indices.begin(), back.indices.begin() + 3),
              std::vector<quint32>({4, 5, 0}));
    EXPECT_EQ(std::vector<quint32>(back.indices.end() - 6, back.indices.end()),
              std::vector<quint32>({10, 11, 8, 9, 10, 8}));
    // Seen from below, where its normals point, it runs clockwise as the front does from above.
    EXPECT_EQ(CountNotClockwise(front), 0);
    EXPECT_EQ(CountNotClockwise(back), 0);
}

TEST_F(PillsMeshTest, ThePillShrinksAboutItsCentreIntoTheMiddleOfItsBubble)
{
    struct Case
    {
        const char* pill;
        float k;
    };
    // The model's pill (2 x 1 x 0.5 about (0, 0, 0.35)) goes to the bubble's centre (0, 0, 0.5),
    // 0.95 of its size for caplets, 0.97 for the others; the scene takes 2 / 4.28 of the model.
    for (const Case& c : {Case{"Pill", 0.97f}, Case{"Caplet0", 0.95f}, Case{"Capsule90", 0.97f}}) {
        SCOPED_TRACE(c.pill);
        GeneratorPills g;
        for (const QString& type : g.GetPillTypes())
            SetModel(":/pharma/pills/" + type + ".fbx", TestCell(c.pill));
        g.SetRandomize(false);
        g.SetBend1(0.0f);
        g.SetBend2(0.0f);
        builder.Clear();
        g.BuildMesh(&builder);
        const RecordingMeshBuilder::Part& pill = builder.parts[7 * 5 + 4];
        EXPECT_EQ(pill.name, c.pill);
        const float s = 2.0f / 4.28f;
        const TBBox<float> box = BoxOf(pill);
        ExpectBox(box, -c.k * s, -0.5f * c.k * s, c.k * s, 0.5f * c.k * s, 1e-5f);
        EXPECT_NEAR(box.min.z, (0.5f - 0.25f * c.k) * s, 1e-5);
        EXPECT_NEAR(box.max.z, (0.5f + 0.25f * c.k) * s, 1e-5);
    }
}

TEST_F(PillsMeshTest, AModelOffTheAxisAndBelowTheFloorGivesTheSamePack)
{
    Straight();
    Build();
    const std::vector<RecordingMeshBuilder::Part> centred = builder.parts;

    ScriptedModel moved = TestCell();
    for (ScriptedPart& part : moved.parts)
        for (Vertex& v : part.vertices)
            v.pos += TVec3<float>{1.0f, 0.5f, -2.0f};
    for (const QString& type : pills.GetPillTypes())
        SetModel(":/pharma/pills/" + type + ".fbx", moved);
    GeneratorPills g;
    g.SetRandomize(false);
    g.SetBend1(0.0f);
    g.SetBend2(0.0f);
    builder.Clear();
    g.BuildMesh(&builder);
    ASSERT_EQ(builder.parts.size(), centred.size());
    for (size_t p = 0; p < centred.size(); ++p) {
        SCOPED_TRACE(centred[p].name.toStdString());
        ASSERT_EQ(builder.parts[p].vertices.size(), centred[p].vertices.size());
        for (size_t i = 0; i < centred[p].vertices.size(); ++i) {
            EXPECT_NEAR(builder.parts[p].vertices[i].pos.x, centred[p].vertices[i].pos.x, 1e-5);
            EXPECT_NEAR(builder.parts[p].vertices[i].pos.y, centred[p].vertices[i].pos.y, 1e-5);
            EXPECT_NEAR(builder.parts[p].vertices[i].pos.z, centred[p].vertices[i].pos.z, 1e-5);
        }
    }
}

struct UvCase
{
    bool tile;
    float u1, vFront0, vFront1, vBack1;
};

TEST_F(PillsMeshTest, TheFoilPicturesSpanThePackOnceOrOnceACell)
{
    Straight();
    // Three rows of five: tiled, u runs to 5 and v over three cells.
    const UvCase cases[] = {{false, 1.0f, 0.0f, 1.0f, 1.0f}, {true, 5.0f, -2.0f, 1.0f, 3.0f}};
    for (const UvCase& c : cases) {
        SCOPED_TRACE(c.tile);
        pills.SetTileFront(c.tile);
        pills.SetTileBack(c.tile);
        Build();
        float u0 = 1e9f, u1 = -1e9f, fv0 = 1e9f, fv1 = -1e9f, bv0 = 1e9f, bv1 = -1e9f;
        for (const RecordingMeshBuilder::Part& part : builder.parts) {
            for (const Vertex& v : part.vertices) {
                if (part.material == "Front") {
                    u0 = std::min(u0, v.u);
                    u1 = std::max(u1, v.u);
                    fv0 = std::min(fv0, v.v);
                    fv1 = std::max(fv1, v.v);
                } else if (part.material == "Back") {
                    bv0 = std::min(bv0, v.v);
                    bv1 = std::max(bv1, v.v);
                } else if (part.material == "Pad") {
                    // Parts of other materials keep the model's coordinates.
                    EXPECT_EQ(v.u, 0.0f);
                    EXPECT_EQ(v.v, 0.0f);
                }
            }
        }
        EXPECT_NEAR(u0, 0.0f, 1e-5);
        EXPECT_NEAR(u1, c.u1, 1e-5);
        EXPECT_NEAR(fv0, c.vFront0, 1e-5);
        EXPECT_NEAR(fv1, c.vFront1, 1e-5);
        EXPECT_NEAR(bv0, 0.0f, 1e-5);
        EXPECT_NEAR(bv1, c.vBack1, 1e-5);
    }
    // A point of the pack has the same u on the cell's foil and on the rim piece beside it:
    // the corner of the top right cell at (7.05, 2.55), tiled, lies at u = 5 x 14.55 / 15.
    Build();
    const RecordingMeshBuilder::Part* corner = builder.Find("Front Top Right");
    ASSERT_TRUE(corner);
    int seen = 0;
    for (const Vertex& v : corner->vertices) {
        if (std::fabs(v.pos.x - 7.05f) < 1e-4f && std::fabs(v.pos.y - 2.55f) < 1e-4f) {
            ++seen;
            EXPECT_NEAR(v.u, 5.0f * 14.55f / 15.0f, 1e-4);
            EXPECT_NEAR(v.v, 1.0f - 3.0f * 5.55f / 6.0f, 1e-4);
        }
    }
    EXPECT_GT(seen, 0);
}

struct RimPiece
{
    const char* name;
    const char* material;
    float x0, y0, x1, y1;
};

TEST_F(PillsMeshTest, TheRimRunsDownTheSidesAndAlongTopAndBottomThenRoundsTheCorners)
{
    Straight();
    Build();
    // The pack of three rows of five measures 15 x 6, the rim strip 0.45.
    const RimPiece pieces[] = {
        {"Front Right Edge", "Front", 7.05f, 1.0f, 7.5f, 2.55f},
        {"Bottom Right Edge", "Back", 7.05f, 1.0f, 7.5f, 2.55f},
        {"Front Right Edge", "Front", 7.05f, -1.0f, 7.5f, 1.0f},
        {"Bottom Right Edge", "Back", 7.05f, -1.0f, 7.5f, 1.0f},
        {"Front Right Edge", "Front", 7.05f, -2.55f, 7.5f, -1.0f},
        {"Bottom Right Edge", "Back", 7.05f, -2.55f, 7.5f, -1.0f},
        {"Front Left Edge", "Front", -7.5f, 1.0f, -7.05f, 2.55f},
        {"Bottom Left Edge", "Back", -7.5f, 1.0f, -7.05f, 2.55f},
        {"Front Left Edge", "Front", -7.5f, -1.0f, -7.05f, 1.0f},
        {"Bottom Left Edge", "Back", -7.5f, -1.0f, -7.05f, 1.0f},
        {"Front Left Edge", "Front", -7.5f, -2.55f, -7.05f, -1.0f},
        {"Bottom Left Edge", "Back", -7.5f, -2.55f, -7.05f, -1.0f},
        {"Front Top Edge", "Front", -7.05f, 2.55f, -4.5f, 3.0f},
        {"Back Top Edge", "Back", -7.05f, 2.55f, -4.5f, 3.0f},
        {"Front Top Edge", "Front", -4.5f, 2.55f, -1.5f, 3.0f},
        {"Back Top Edge", "Back", -4.5f, 2.55f, -1.5f, 3.0f},
        {"Front Top Edge", "Front", -1.5f, 2.55f, 1.5f, 3.0f},
        {"Back Top Edge", "Back", -1.5f, 2.55f, 1.5f, 3.0f},
        {"Front Top Edge", "Front", 1.5f, 2.55f, 4.5f, 3.0f},
        {"Back Top Edge", "Back", 1.5f, 2.55f, 4.5f, 3.0f},
        {"Front Top Edge", "Front", 4.5f, 2.55f, 7.05f, 3.0f},
        {"Back Top Edge", "Back", 4.5f, 2.55f, 7.05f, 3.0f},
        {"Front Bottom Edge", "Front", -7.05f, -3.0f, -4.5f, -2.55f},
        {"Back Bottom Edge", "Back", -7.05f, -3.0f, -4.5f, -2.55f},
        {"Front Bottom Edge", "Front", -4.5f, -3.0f, -1.5f, -2.55f},
        {"Back Bottom Edge", "Back", -4.5f, -3.0f, -1.5f, -2.55f},
        {"Front Bottom Edge", "Front", -1.5f, -3.0f, 1.5f, -2.55f},
        {"Back Bottom Edge", "Back", -1.5f, -3.0f, 1.5f, -2.55f},
        {"Front Bottom Edge", "Front", 1.5f, -3.0f, 4.5f, -2.55f},
        {"Back Bottom Edge", "Back", 1.5f, -3.0f, 4.5f, -2.55f},
        {"Front Bottom Edge", "Front", 4.5f, -3.0f, 7.05f, -2.55f},
        {"Back Bottom Edge", "Back", 4.5f, -3.0f, 7.05f, -2.55f},
        {"Front Top Right", "Front", 7.05f, 2.55f, 7.5f, 3.0f},
        {"Back Top Right", "Back", 7.05f, 2.55f, 7.5f, 3.0f},
        {"Front Top Left", "Front", -7.5f, 2.55f, -7.05f, 3.0f},
        {"Back Top Left", "Back", -7.5f, 2.55f, -7.05f, 3.0f},
        {"Front Bottom Right", "Front", 7.05f, -3.0f, 7.5f, -2.55f},
        {"Back Bottom Right", "Back", 7.05f, -3.0f, 7.5f, -2.55f},
        {"Front Bottom Left", "Front", -7.5f, -3.0f, -7.05f, -2.55f},
        {"Back Bottom Left", "Back", -7.5f, -3.0f, -7.05f, -2.55f},
    };
    const std::vector<RecordingMeshBuilder::Part> rim = Rim();
    ASSERT_EQ(rim.size(), std::size(pieces));
    EXPECT_EQ(builder.calls.back(), "End");
    for (size_t i = 0; i < rim.size(); ++i) {
        SCOPED_TRACE(testing::Message() << i << " " << pieces[i].name);
        EXPECT_EQ(rim[i].name, pieces[i].name);
        EXPECT_EQ(rim[i].material, pieces[i].material);
        // Each piece carries its own foil material's parameters.
        EXPECT_EQ(rim[i].parameters, pills.Materials().value(pieces[i].material).toMap());
        ExpectBox(BoxOf(rim[i]), pieces[i].x0, pieces[i].y0, pieces[i].x1, pieces[i].y1);
    }
}

TEST_F(PillsMeshTest, OnAFlatFoilTheBackPieceIsTheFrontPieceTurnedOver)
{
    Straight();
    Build();
    const std::vector<RecordingMeshBuilder::Part> rim = Rim();
    ASSERT_EQ(rim.size() % 2, 0u);
    for (size_t i = 0; i < rim.size(); i += 2) {
        SCOPED_TRACE(rim[i].name.toStdString());
        const RecordingMeshBuilder::Part& front = rim[i];
        const RecordingMeshBuilder::Part& back = rim[i + 1];
        ASSERT_EQ(front.vertices.size(), back.vertices.size());
        for (size_t k = 0; k < front.vertices.size(); ++k) {
            EXPECT_FLOAT_EQ(front.vertices[k].pos.z, 0.0f);
            EXPECT_NEAR(back.vertices[k].pos.x, front.vertices[k].pos.x, 1e-6);
            EXPECT_NEAR(back.vertices[k].pos.y, front.vertices[k].pos.y, 1e-6);
            EXPECT_NEAR(back.vertices[k].pos.z, front.vertices[k].pos.z, 1e-6);
            EXPECT_NEAR(back.vertices[k].normal.x, front.vertices[k].normal.x, 1e-6);
            EXPECT_NEAR(back.vertices[k].normal.y, front.vertices[k].normal.y, 1e-6);
            EXPECT_NEAR(back.vertices[k].normal.z, -front.vertices[k].normal.z, 1e-6);
        }
        ASSERT_EQ(front.indices.size(), back.indices.size());
        for (size_t t = 0; t + 2 < front.indices.size(); t += 3) {
            EXPECT_EQ(back.indices[t], front.indices[t + 2]);
            EXPECT_EQ(back.indices[t + 1], front.indices[t + 1]);
            EXPECT_EQ(back.indices[t + 2], front.indices[t]);
        }
    }
}

TEST_F(PillsMeshTest, OnAFoilWithDepthTheRimPiecesStandRightWayOutBelowTheTop)
{
    // The foil's outer edge 0.2 below its inner edge: lifted onto z = 0, the foil is 0.2 model
    // units (0.2 x 2 / 4.28 in the scene) deep, its top at that height.
    for (const QString& type : pills.GetPillTypes())
        SetModel(":/pharma/pills/" + type + ".fbx", TestCell("Pill", FoilFrame(0.0f, -0.2f)));
    Straight();
    Build();
    const float depth = 0.2f * 2.0f / 4.28f;
    const std::vector<RecordingMeshBuilder::Part> rim = Rim();
    ASSERT_EQ(rim.size(), 40u);
    for (size_t i = 0; i < rim.size(); ++i) {
        SCOPED_TRACE(rim[i].name.toStdString());
        ExpectWellFormed(rim[i]);
        const TBBox<float> box = BoxOf(rim[i]);
        // The front piece takes the upper half of the depth, the back piece the lower one.
        const bool front = i % 2 == 0;
        EXPECT_NEAR(box.max.z, front ? depth : depth / 2.0f, 1e-5);
        EXPECT_NEAR(box.min.z, front ? depth / 2.0f : 0.0f, 1e-5);
        // The unit boxes' normals point out of them: a piece turned inside out would show here.
        EXPECT_EQ(CountNotClockwise(rim[i]), 0);
    }
}

TEST_F(PillsMeshTest, TheBendCarriesTheRimWithTheFoil)
{
    Straight();
    Build();
    // The top right cell's foil corner and the top right corner piece meet at (7.05, 2.55, 0).
    const auto find = [](const RecordingMeshBuilder::Part& part) {
        for (size_t i = 0; i < part.vertices.size(); ++i)
            if (std::fabs(part.vertices[i].pos.x - 7.05f) < 1e-4f &&
                std::fabs(part.vertices[i].pos.y - 2.55f) < 1e-4f)
                return i;
        return part.vertices.size();
    };
    const size_t onCell = find(CellPart(14, "Front"));
    const RecordingMeshBuilder::Part* corner = builder.Find("Front Top Right");
    ASSERT_TRUE(corner);
    const size_t onCorner = find(*corner);
    ASSERT_LT(onCell, CellPart(14, "Front").vertices.size());
    ASSERT_LT(onCorner, corner->vertices.size());

    pills.SetBend1(1.0f);
    pills.SetBend2(-0.5f);
    Build();
    const Vertex& a = CellPart(14, "Front").vertices[onCell];
    const Vertex& b = builder.Find("Front Top Right")->vertices[onCorner];
    EXPECT_GT(std::fabs(a.pos.z), 0.01f) << "the corner has moved out of the plane";
    EXPECT_NEAR(a.pos.x, b.pos.x, 1e-5);
    EXPECT_NEAR(a.pos.y, b.pos.y, 1e-5);
    EXPECT_NEAR(a.pos.z, b.pos.z, 1e-5);
}

TEST_F(PillsMeshTest, ModelsAreReadOnceAndEqualParametersGiveTheSamePack)
{
    // Randomize on: the seed makes the pack again.
    Build();
    const std::vector<RecordingMeshBuilder::Part> first = builder.parts;
    EXPECT_EQ(Created().size(), 3u) << "the pill, edge and corner models";
    Build();
    EXPECT_EQ(Created().size(), 3u);
    ASSERT_EQ(builder.parts.size(), first.size());
    for (size_t p = 0; p < first.size(); ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(builder.parts[p].name, first[p].name);
        EXPECT_EQ(builder.parts[p].indices, first[p].indices);
        ASSERT_EQ(builder.parts[p].vertices.size(), first[p].vertices.size());
        for (size_t i = 0; i < first[p].vertices.size(); ++i) {
            const Vertex& a = builder.parts[p].vertices[i];
            const Vertex& b = first[p].vertices[i];
            EXPECT_TRUE(a.pos.x == b.pos.x && a.pos.y == b.pos.y && a.pos.z == b.pos.z && a.u == b.u &&
                        a.v == b.v && a.normal.z == b.normal.z);
        }
    }
    // Only a change of type reads a model again, and only the pill's.
    pills.SetRows(2);
    Build();
    EXPECT_EQ(Created().size(), 3u);
    pills.SetPillType("Pill");
    Build();
    ASSERT_EQ(Created().size(), 4u);
    EXPECT_TRUE(MadeFrom(*Created().back(), ":/pharma/pills/Pill.fbx"));
}

TEST_F(PillsMeshTest, APackOfOneGetsFourEdgesAndFourCorners)
{
    Straight();
    pills.SetRows(1);
    pills.SetColumns(1);
    Build();
    EXPECT_EQ(builder.PartNames(), QStringList({"Front",
                                                "Back",
                                                "Pad",
                                                "Cover",
                                                "Pill",
                                                "Front Right Edge",
                                                "Bottom Right Edge",
                                                "Front Left Edge",
                                                "Bottom Left Edge",
                                                "Front Top Edge",
                                                "Back Top Edge",
                                                "Front Bottom Edge",
                                                "Back Bottom Edge",
                                                "Front Top Right",
                                                "Back Top Right",
                                                "Front Top Left",
                                                "Back Top Left",
                                                "Front Bottom Right",
                                                "Back Bottom Right",
                                                "Front Bottom Left",
                                                "Back Bottom Left"}));
}

TEST_F(PillsMeshTest, WithoutRimModelsThePackHasItsCellsOnly)
{
    host.Models().SetModel(ReadAllFile(":/pharma/pills/_Edge.fbx"), ScriptedModel());
    host.Models().SetModel(ReadAllFile(":/pharma/pills/_Corner.fbx"), ScriptedModel());
    Straight();
    Build();
    EXPECT_EQ(builder.parts.size(), 75u);
    EXPECT_EQ(builder.calls.back(), "End");
}

TEST_F(PillsMeshTest, WithoutModelNodesThePackIsEmptyAndTheNextBuildReadsTheModelsAgain)
{
    // A host whose model factory makes nothing of any bytes.
    TestHost bare;
    SetPluginContext(bare.Context());
    Straight();
    Build();
    EXPECT_EQ(builder.calls, QStringList({"Begin", "End"}));
    EXPECT_TRUE(pills.PillParts().IsEmpty());
    undo.SetImageSize("Back", QSizeF(30, 20));
    EXPECT_FALSE(pills.DoFitToImages(true));

    SetPluginContext(host.Context());
    Build();
    EXPECT_EQ(builder.parts.size(), 75u + 40u);
}

} // namespace
