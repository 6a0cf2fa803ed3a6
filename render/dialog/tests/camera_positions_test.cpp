// The turntable grid: counts, full turns, both ends of other ranges, grid order and the refused
// counts.
#include "camera_positions.h"

#include <vorta/Exceptions.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// One expected position; its distance is left out because it is the same for the whole grid.
struct Angles
{
    float h;
    float v;
};

// The table fills the fields by position, so swapping two of the floats here would still compile
// and change the meaning of every row.
struct GridCase
{
    const char* what;
    int hSteps;
    int vSteps;
    float hStart, hEnd, vStart, vEnd;
    std::vector<Angles> expected;
};

// A full turn leaves out its end, since that repeats the start: 0 .. 360 in four steps advances by
// 360 / 4 = 90 and stops at 270. Other ranges keep both ends: 0 .. 180 advances by 180 / 3 = 60.
// The vertical range always follows the second rule, and a single step takes just the start.
TEST(CameraPositions, GridsComputedByHand)
{
    const GridCase cases[] = {
        {"one position", 1, 1, 10, 200, 5, 40, {{10, 5}}},
        {"full turn of four", 4, 1, 0, 360, 0, 0, {{0, 0}, {90, 0}, {180, 0}, {270, 0}}},
        {"half turn keeps both ends", 4, 1, 0, 180, 0, 0, {{0, 0}, {60, 0}, {120, 0}, {180, 0}}},
        {"-180 .. 180 is no full turn", 4, 1, -180, 180, 0, 0, {{-180, 0}, {-60, 0}, {60, 0}, {180, 0}}},
        {"30 .. 390 is a full turn", 4, 1, 30, 390, 0, 0, {{30, 0}, {120, 0}, {210, 0}, {300, 0}}},
        {"-360 .. 360 is a full turn of two turns",
         4,
         1,
         -360,
         360,
         0,
         0,
         {{-360, 0}, {-180, 0}, {0, 0}, {180, 0}}},
        {"an empty range", 3, 1, 45, 45, 0, 0, {{45, 0}, {45, 0}, {45, 0}}},
        {"vertical outer, horizontal inner",
         2,
         3,
         0,
         360,
         0,
         60,
         {{0, 0}, {180, 0}, {0, 30}, {180, 30}, {0, 60}, {180, 60}}},
        {"one horizontal step ignores its end", 1, 3, 10, 99, 0, 60, {{10, 0}, {10, 30}, {10, 60}}},
        {"one vertical step ignores its end", 3, 1, 0, 360, 15, 80, {{0, 15}, {120, 15}, {240, 15}}},
        {"the vertical range has no full turn", 1, 2, 0, 0, -90, 90, {{0, -90}, {0, 90}}},
    };
    for (const GridCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QList<CameraPosition> grid =
            ComputeCameraPositions(c.hSteps, c.vSteps, c.hStart, c.hEnd, c.vStart, c.vEnd, 7.5f);
        // The loop indexes both lists together, so a wrong length has to end the test before it.
        ASSERT_EQ(grid.size(), int(c.expected.size()));
        for (int i = 0; i < grid.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_FLOAT_EQ(grid[i].hAngle, c.expected[i].h);
            EXPECT_FLOAT_EQ(grid[i].vAngle, c.expected[i].v);
            EXPECT_FLOAT_EQ(grid[i].distance, 7.5f);
        }
    }
}

TEST(CameraPositions, SixteenStepsOfAFullTurn)
{
    const QList<CameraPosition> grid = ComputeCameraPositions(16, 1, 0, 360, 12, 12, 3);
    ASSERT_EQ(grid.size(), 16);
    // 360 / 16 = 22.5, so the last angle is 22.5 * 15 = 337.5 and 360 itself does not appear.
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(grid[i].hAngle, 22.5f * i) << i;
}

TEST(CameraPositions, ZeroAndNegativeCounts)
{
    // A zero count is tested before the signs: no throw, no positions.
    EXPECT_TRUE(ComputeCameraPositions(0, -5, 0, 360, 0, 0, 1).isEmpty());
    EXPECT_TRUE(ComputeCameraPositions(-1, 0, 0, 360, 0, 0, 1).isEmpty());
    EXPECT_TRUE(ComputeCameraPositions(0, 0, 0, 360, 0, 0, 1).isEmpty());

    const struct
    {
        int h, v;
        const char* parameter;
    } refused[] = {{-1, 3, "nHorSteps"}, {2, -3, "nVertSteps"}, {-4, -4, "nHorSteps"}};
    // With both counts negative the horizontal one is reported, as it is tested first.
    for (const auto& c : refused) {
        SCOPED_TRACE(c.parameter);
        try {
            ComputeCameraPositions(c.h, c.v, 0, 360, 0, 0, 1);
            // Reached only when the call returns; without it a missing exception would pass
            // unnoticed.
            ADD_FAILURE() << "no exception";
        } catch (const InvalidParameterException& e) {
            EXPECT_EQ(e.GetFunction(), "ComputeCameraPositions");
            EXPECT_EQ(e.GetParameter(), c.parameter);
            EXPECT_EQ(e.GetMessage(), "Parameter must be greater then zero");
        }
    }
}

} // namespace
