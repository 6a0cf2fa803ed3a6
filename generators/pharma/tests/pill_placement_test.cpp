// How the pills lie in their bubbles (turns, flips and shifts drawn from the seed) and how the
// pack bends.
#include "generator_pills.h"

#include "pill_cell_model.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The linear congruential sequence the pack draws from, written out.
struct Sequence
{
    uint32_t state;
    unsigned Next()
    {
        state = state * 214013u + 2531011u;
        return (state >> 16) & 0x7fffu;
    }
    float Unit() { return float(Next()) / 32767.0f; }
};

const TBBox<float> kPillBox{{-1.0f, -0.5f, 0.0f}, {1.0f, 0.5f, 0.5f}};

TVec3<float> Apply(const Matrix& M, TVec3<float> p)
{
    return Matrix::TransformPoint(p, M);
}

void ExpectNear(const TVec3<float>& a, const TVec3<float>& b, float tolerance = 1e-5f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class PillPlacementTest : public PillsTest
{
};

TEST_F(PillPlacementTest, EachCellTakesSixDrawsAfterTheChanceOfAFlip)
{
    struct Case
    {
        const char* type;
        int seed;
        float shift; // of the pill's width and depth
    };
    const Case cases[] = {{"Caplet 0", 999, 0.01f},
                          {"Caplet 135", 0, 0.01f},
                          {"Pill", 999, 0.04f},
                          {"Capsule 30", 4321, 0.04f},
                          {"Fish Oil 90", 9999, 0.04f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        GeneratorPills g;
        g.SetPillType(c.type);
        g.SetSeed(c.seed);
        g.FillPlacements(kPillBox);
        ASSERT_EQ(g.Placements().size(), 15u);
        Sequence s{uint32_t(c.seed)};
        const float p = s.Unit();
        for (const PillPlacement& placement : g.Placements()) {
            const float x = s.Unit() * 2 - 1, y = s.Unit() * 2 - 1, z = s.Unit() * 2 - 1;
            EXPECT_NEAR(placement.offset.x, 2.0f * x * c.shift, 1e-6);
            EXPECT_NEAR(placement.offset.y, 1.0f * y * c.shift, 1e-6);
            EXPECT_NEAR(placement.offset.z, 0.5f * z * 0.01f, 1e-6);
            EXPECT_EQ(placement.flip1, s.Unit() < p);
            EXPECT_EQ(placement.flip2, s.Unit() < p);
            EXPECT_NEAR(placement.angle, s.Unit() * 6.2831855f, 1e-5);
        }
    }
}

TEST_F(PillPlacementTest, TheSameSeedGivesTheSamePackAndMoreRowsContinueTheSequence)
{
    GeneratorPills a, b;
    a.FillPlacements(kPillBox);
    b.SetRows(4);
    b.FillPlacements(kPillBox);
    ASSERT_EQ(b.Placements().size(), 20u);
    for (size_t i = 0; i < a.Placements().size(); ++i) {
        EXPECT_EQ(a.Placements()[i].offset, b.Placements()[i].offset) << i;
        EXPECT_EQ(a.Placements()[i].angle, b.Placements()[i].angle) << i;
    }
    a.FillPlacements(kPillBox);
    EXPECT_EQ(a.Placements().size(), 15u) << "filled anew, not appended";
    GeneratorPills other;
    other.SetSeed(1000);
    other.FillPlacements(kPillBox);
    EXPECT_NE(other.Placements()[0].angle, a.Placements()[0].angle);
}

TEST_F(PillPlacementTest, WithoutRandomizeEveryPartOnlyMovesToItsCell)
{
    GeneratorPills g;
    g.SetRandomize(false);
    g.FillPlacements(kPillBox);
    EXPECT_TRUE(g.Placements().empty());
    Matrix T;
    Matrix::Translation(T, {3, -2, 0});
    for (const char* name : {"Pill", "Capsule45", "Caplet0", "Cover"}) {
        const Matrix M = g.PlacementMatrix(name, kPillBox, T, 1, 1);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(M.m[i], T.m[i]) << name;
    }
}

// The pill's centre, its long axis and its up direction, followed through the placement.
struct Turned
{
    TVec3<float> axis; // where centre + long axis goes, less the centre's move
    TVec3<float> up;   // the same for centre + z
    TVec3<float> across;
};

Turned Follow(const Matrix& M, const TVec3<float>& c, const TVec3<float>& a, const TVec3<float>& shift)
{
    const TVec3<float> moved = c + shift;
    return {Apply(M, c + a) - moved, Apply(M, c + TVec3<float>{0, 0, 1}) - moved,
            Apply(M, c + TVec3<float>{1, 0, 0}) - moved};
}

TEST_F(PillPlacementTest, PillsTurnAsTheirShapeAllows)
{
    GeneratorPills g;
    // A seed whose flips come out both ways in the pack.
    g.SetSeed(1450);
    g.FillPlacements(kPillBox);
    Matrix T;
    const TVec3<float> cell{10, 20, 0};
    Matrix::Translation(T, cell);
    const TVec3<float> c = kPillBox.Center();
    int flips1 = 0, flips2 = 0;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 5; ++column) {
            SCOPED_TRACE(testing::Message() << "cell " << column << ", " << row);
            const PillPlacement& rec = g.Placements()[size_t(row * 5 + column)];
            flips1 += rec.flip1;
            flips2 += rec.flip2;
            const TVec3<float> shift = rec.offset + cell;
            const float s1 = rec.flip1 ? -1.0f : 1.0f, s2 = rec.flip2 ? -1.0f : 1.0f;
            const float ca = std::cos(rec.angle), sa = std::sin(rec.angle);

            // Round pills spin about the vertical and may lie upside down.
            for (const char* name : {"Pill", "Small Pill", "Small Rounded Pill"}) {
                const Turned t =
                    Follow(g.PlacementMatrix(name, kPillBox, T, column, row), c, {1, 0, 0}, shift);
                ExpectNear(t.up, {0, 0, s1});
                ExpectNear(t.across, {ca, s1 * sa, 0});
            }
            // Capsules roll about their long axis and may lie end for end.
            struct Axis
            {
                const char* name;
                double degrees;
            };
            for (const Axis& x : {Axis{"Capsule0", 0}, Axis{"Capsule45", 45}, Axis{"Capsule150", 150},
                                  Axis{"FishOil90", 90}, Axis{"FishOil0", 0}, Axis{"Capsule120", 120}}) {
                SCOPED_TRACE(x.name);
                const float cd = float(std::cos(x.degrees * kPi / 180)),
                            sd = float(std::sin(x.degrees * kPi / 180));
                const Turned t =
                    Follow(g.PlacementMatrix(x.name, kPillBox, T, column, row), c, {cd, sd, 0}, shift);
                ExpectNear(t.axis, {s1 * cd, s1 * sd, 0});
                // z turned about the axis (right-handed), then the half turn about z.
                ExpectNear(t.up, {s1 * sd * sa, -s1 * cd * sa, ca});
            }
            // Caplets and the diamond keep to their bubble: half turns only.
            for (const Axis& x : {Axis{"Caplet0", 0}, Axis{"Caplet45", 45}, Axis{"Caplet135", 135},
                                  Axis{"Diamond Pill", 0}}) {
                SCOPED_TRACE(x.name);
                const float cd = float(std::cos(x.degrees * kPi / 180)),
                            sd = float(std::sin(x.degrees * kPi / 180));
                const Turned t =
                    Follow(g.PlacementMatrix(x.name, kPillBox, T, column, row), c, {cd, sd, 0}, shift);
                ExpectNear(t.axis, {s1 * cd, s1 * sd, 0});
                ExpectNear(t.up, {0, 0, s2});
            }
            // Everything else of the cell stays as it is, only moved to the cell.
            for (const char* name : {"Pills", "Small Pill Top", "DiamondPill", "Cover", "Front", "pill"}) {
                const Matrix M = g.PlacementMatrix(name, kPillBox, T, column, row);
                for (int i = 0; i < 16; ++i)
                    EXPECT_EQ(M.m[i], T.m[i]) << name;
            }
        }
    }
    EXPECT_GT(flips1, 0);
    EXPECT_LT(flips1, 15);
    EXPECT_GT(flips2, 0);
    EXPECT_LT(flips2, 15);
}

struct BendCase
{
    const char* what;
    float bend1, bend2;
    TVec3<float> point;
};

TEST_F(PillPlacementTest, TheBendCurlsThePackByFiveDegreesOverItsHalfWidthAtFullBend)
{
    // Five columns of size 2 and gap 1, three rows with a row gap of 1: at x = 7.5 (y = 4.5), half
    // the width (height), a full bend turns by 1.25 degrees.
    const double quarterDegrees = 1.25 * kPi / 180;
    const BendCase cases[] = {
        {"along the width", 1.0f, 0.0f, {7.5f, 0.0f, 0.0f}},
        {"the other way", -1.0f, 0.0f, {7.5f, 0.0f, 0.0f}},
        {"half a bend", 0.5f, 0.0f, {-7.5f, 1.0f, 0.2f}},
        {"along the height", 0.0f, -1.0f, {0.0f, 4.5f, 0.0f}},
        {"both, a saddle", 1.0f, -1.0f, {7.5f, 4.5f, 0.1f}},
        {"none", 0.0f, 0.0f, {7.5f, 4.5f, 0.1f}},
    };
    for (const BendCase& c : cases) {
        SCOPED_TRACE(c.what);
        GeneratorPills g;
        g.SetBend1(c.bend1);
        g.SetBend2(c.bend2);
        std::vector<Vertex> v{MakeVertex(c.point.x, c.point.y, c.point.z, 0, 0, 1)};
        g.Bend(v);
        // About y by the x distance, then about x by the y distance, each right-handed.
        double x = c.point.x, y = c.point.y, z = c.point.z, nx = 0, ny = 0, nz = 1;
        const double t1 = c.bend1 * quarterDegrees * x / 7.5;
        double rx = x * std::cos(t1) + z * std::sin(t1), rz = -x * std::sin(t1) + z * std::cos(t1);
        double rnx = nx * std::cos(t1) + nz * std::sin(t1), rnz = -nx * std::sin(t1) + nz * std::cos(t1);
        x = rx, z = rz, nx = rnx, nz = rnz;
        const double t2 = c.bend2 * -quarterDegrees * y / 4.5;
        const double ry = y * std::cos(t2) - z * std::sin(t2);
        rz = y * std::sin(t2) + z * std::cos(t2);
        const double rny = ny * std::cos(t2) - nz * std::sin(t2);
        rnz = ny * std::sin(t2) + nz * std::cos(t2);
        EXPECT_NEAR(v[0].pos.x, x, 1e-5);
        EXPECT_NEAR(v[0].pos.y, ry, 1e-5);
        EXPECT_NEAR(v[0].pos.z, rz, 1e-5);
        EXPECT_NEAR(v[0].normal.x, nx, 1e-6);
        EXPECT_NEAR(v[0].normal.y, rny, 1e-6);
        EXPECT_NEAR(v[0].normal.z, rnz, 1e-6);
        if (c.bend2 == 0.0f) {
            EXPECT_EQ(v[0].pos.y, c.point.y);
        }
    }
    // A positive bend along the width takes both ends away from the bubbles.
    GeneratorPills g;
    g.SetBend2(0);
    std::vector<Vertex> ends{MakeVertex(-7.5f, 0, 0), MakeVertex(7.5f, 0, 0)};
    g.Bend(ends);
    EXPECT_LT(ends[0].pos.z, 0.0f);
    EXPECT_LT(ends[1].pos.z, 0.0f);
}

} // namespace
