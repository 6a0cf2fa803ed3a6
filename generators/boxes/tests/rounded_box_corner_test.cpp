// The corner pieces' grids on their own: positions, normals, texture corners and winding of a
// torus patch and a blend patch in a frame where the values are easy to compute by hand, and
// the collapsed cases that append vertices without triangles or nothing at all.
#include "rounded_box_corner_patch.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Vec2 = RoundedVec2;
using Vec3 = RoundedVec3;

const Vec3 kX{1, 0, 0}, kY{0, 1, 0}, kZ{0, 0, 1}, kOrigin{0, 0, 0};
// The frames the mesh hands to the grids have (A x B) . X = -1, as the faces' corners run; in
// them the grids' triangles run clockwise seen from the normals' side.
const Vec3 kDown{0, 0, -1};
const Vec2 kT0{0, 0}, kT1{1, 0}, kT2{0, 1}, kT3{1, 1};
const float kHalf = 0.70710678f; // cos 45 degrees

void ExpectNear(const Vec3& actual, const Vec3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// Every kept triangle runs clockwise seen from the side its normals point to.
int CounterClockwiseTriangles(const RoundedBoxPart& part)
{
    int bad = 0;
    for (size_t t = 0; t + 2 < part.indices.size(); t += 3) {
        const Vertex &a = part.vertices[part.indices[t]], &b = part.vertices[part.indices[t + 1]],
                     &c = part.vertices[part.indices[t + 2]];
        if (!(Dot(Cross(b.pos - a.pos, c.pos - a.pos), a.normal + b.normal + c.normal) < 0.0f))
            ++bad;
    }
    return bad;
}

TEST(RoundedBoxAngles, SeventeenStepsOfAQuarterTurn)
{
    const RoundedBoxAngles& table = RoundedBoxAngles::Table();
    EXPECT_EQ(table.cosine[0], 1.0f);
    EXPECT_EQ(table.sine[0], 0.0f);
    EXPECT_NEAR(table.angle[1], 0.09817477f, 1e-7f); // 5.625 degrees
    EXPECT_NEAR(table.cosine[8], kHalf, 1e-7f);
    EXPECT_NEAR(table.sine[8], kHalf, 1e-7f);
    EXPECT_NEAR(table.angle[16], 1.5707964f, 1e-7f);
    EXPECT_NEAR(table.cosine[16], 0.0f, 1e-7f);
    EXPECT_EQ(table.sine[16], 1.0f);
}

// Rows turn from A = x towards B = y on a circle of radius R1 = 2 around the origin; columns
// bend along X = -z with radius R2 = 1: a vertex is at (sin phi + 1) (cos t, sin t, 0) - cos phi z.
TEST(RoundedBoxCornerPatch, TorusPatchByHand)
{
    RoundedBoxPart part;
    AddTorusPatch(part, kOrigin, kX, kY, kDown, kT0, kT1, kT2, kT3, 8, 16, 2.0f, 1.0f);
    ASSERT_EQ(part.vertices.size(), 81u);
    EXPECT_EQ(part.indices.size(), 3u * 128u);
    EXPECT_EQ(CounterClockwiseTriangles(part), 0);

    const struct
    {
        int row, column;
        Vec3 position, normal;
        Vec2 uv;
    } cases[] = {
        // First row (45 degrees), column 8 (phi 90 degrees): on the band's circle of radius 2.
        {0, 8, {2 * kHalf, 2 * kHalf, 0}, {kHalf, kHalf, 0}, kT1},
        // First row, column 0 (phi 45 degrees): turned halfway towards z.
        {0, 0, {(kHalf + 1) * kHalf, (kHalf + 1) * kHalf, -kHalf}, {0.5f, 0.5f, -kHalf}, kT0},
        // Last row (90 degrees), column 8.
        {8, 8, {0, 2, 0}, {0, 1, 0}, kT3},
        {8, 0, {0, kHalf + 1, -kHalf}, {0, kHalf, -kHalf}, kT2},
        // The middle of the grid: texture halfway both ways.
        {4, 4, {0, 0, 0}, {0, 0, 0}, {0.5f, 0.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << ", column " << c.column);
        const Vertex& v = part.vertices[size_t(9 * c.row + c.column)];
        if (c.row != 4) {
            ExpectNear(v.pos, c.position);
            ExpectNear(v.normal, c.normal);
        }
        EXPECT_NEAR(v.u, c.uv.x, 1e-6f);
        EXPECT_NEAR(v.v, c.uv.y, 1e-6f);
        EXPECT_EQ(v.mark, -1);
    }
}

// A third edge of radius 0: every row is one point, the vertices stay, no triangle is kept.
TEST(RoundedBoxCornerPatch, TorusPatchWithoutTurnHasNoTriangles)
{
    RoundedBoxPart part;
    AddTorusPatch(part, kOrigin, kX, kY, kZ, kT0, kT1, kT2, kT3, 0, 8, 0.5f, 0.0f);
    EXPECT_EQ(part.vertices.size(), 81u);
    EXPECT_TRUE(part.indices.empty());
    for (int row = 0; row <= 8; ++row)
        for (int n = 1; n <= 8; ++n)
            EXPECT_EQ(Distance(part.vertices[size_t(9 * row + n)].pos, part.vertices[size_t(9 * row)].pos),
                      0.0f);
}

// Rows at 45 to 90 degrees around X = -z with radius R2 = 1, columns between A = x and B = y; with
// R1 = 0 the centre stays at C - cos(row angle) z: a band of the unit sphere around the origin.
TEST(RoundedBoxCornerPatch, BlendPatchByHand)
{
    RoundedBoxPart part;
    AddBlendPatch(part, kOrigin, kX, kY, kDown, kT0, kT1, kT2, kT3, 0, 8, 0.0f, 1.0f);
    ASSERT_EQ(part.vertices.size(), 81u);
    EXPECT_EQ(part.indices.size(), 3u * 128u);
    EXPECT_EQ(CounterClockwiseTriangles(part), 0);
    for (const Vertex& v : part.vertices)
        EXPECT_NEAR(Length(v.pos), 1.0f, 1e-6f); // on the unit sphere, normal = position
    const Vertex& first = part.vertices[0];
    ExpectNear(first.pos, {kHalf, 0, -kHalf});
    EXPECT_EQ(first.u, kT0.x);
    EXPECT_EQ(first.v, kT0.y);
    const Vertex& last = part.vertices[80];
    ExpectNear(last.pos, {kHalf, kHalf, 0});
    ExpectNear(last.normal, {kHalf, kHalf, 0});
    EXPECT_NEAR(last.u, kT3.x, 1e-6f);
    EXPECT_NEAR(last.v, kT3.y, 1e-6f);

    // Row r moves the centre by -(r R1 / 16) (A + B) and adds r R1 / 16 to the radius.
    RoundedBoxPart slid;
    AddBlendPatch(slid, kOrigin, kX, kY, kDown, kT0, kT1, kT2, kT3, 0, 8, -0.25f, 1.0f);
    const Vertex& end = slid.vertices[80]; // row 16, column 8: centre 0.25 (x + y), radius 0.75
    ExpectNear(end.pos, {0.25f + 0.75f * kHalf, 0.25f + 0.75f * kHalf, 0});
}

TEST(RoundedBoxCornerPatch, BlendPatchWithoutRadiusAppendsNothing)
{
    RoundedBoxPart part;
    AddBlendPatch(part, kOrigin, kX, kY, kZ, kT0, kT1, kT2, kT3, 8, 16, -0.1f, 0.0f);
    EXPECT_TRUE(part.vertices.empty());
    EXPECT_TRUE(part.indices.empty());
}

// The tangent and binormal are the part's u and v directions made tangent to each normal.
TEST(RoundedBoxCornerPatch, TangentsFollowThePartsTextureDirections)
{
    RoundedBoxPart part;
    part.uDirection = kX;
    part.vDirection = kY;
    part.Add(kOrigin, kZ, {0, 0});
    part.Add(kOrigin, Vec3{kHalf, 0, kHalf}, {0, 0});
    ExpectNear(part.vertices[0].tangent, kX);
    ExpectNear(part.vertices[0].binormal, kY);
    ExpectNear(part.vertices[1].tangent, {kHalf, 0, -kHalf});
    ExpectNear(part.vertices[1].binormal, kY);
}

TEST(RoundedBoxCornerPatch, TrianglesWithoutAreaAreDropped)
{
    RoundedBoxPart part;
    part.Add(kOrigin, kZ, {0, 0});
    part.Add(kX, kZ, {0, 0});
    part.Add(kX * 2.0f, kZ, {0, 0}); // on the line through the first two
    part.Add(kY, kZ, {0, 0});
    part.Triangle(0, 1, 2);
    part.Triangle(0, 0, 3);
    part.Triangle(0, 3, 1);
    EXPECT_EQ(part.indices, std::vector<quint32>({0, 3, 1}));
}

// A grid of 2 rows of 3 vertices at (column, row, 0), after one vertex that is not part of it:
//   4 5 6
//   1 2 3
TEST(RoundedBoxCornerPatch, GridTrianglesByHand)
{
    RoundedBoxPart part;
    part.Add({9, 9, 9}, kZ, {0, 0});
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            part.Add({float(column), float(row), 0}, kZ, {0, 0});
    const struct
    {
        GridTurn turn;
        std::vector<quint32> indices;
    } cases[] = {
        {GridTurn::RowThenColumn, {1, 2, 4, 4, 2, 5, 2, 3, 5, 5, 3, 6}},
        {GridTurn::ColumnThenRow, {1, 4, 2, 2, 4, 5, 2, 5, 3, 3, 5, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.turn));
        part.indices.clear();
        AddGridTriangles(part, 1, 2, 3, c.turn);
        EXPECT_EQ(part.indices, c.indices);
    }
    // A single row has no cells.
    part.indices.clear();
    AddGridTriangles(part, 1, 1, 3, GridTurn::RowThenColumn);
    EXPECT_TRUE(part.indices.empty());
}

} // namespace
