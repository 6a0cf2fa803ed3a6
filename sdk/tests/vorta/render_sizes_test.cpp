// Render sizes, render window sizes and time estimates.
#include <vorta/Functions.h>

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

// Checks a picture size calculation, a window size calculation and a render time estimate with
// tables of named rows. Each test copies a row's inputs into one call and compares the result with
// the row's expected value. SCOPED_TRACE puts the row's name into a failure message, so a row can
// be added or changed without touching the loop.
TEST(AdjustResolution, Table)
{
    // Non-finite aspects are expected to count as 4:3, as zero and negative ones do: width 600
    // with an infinite aspect gives 600 / (4/3) = 450.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct
    {
        const char* name;
        QSize size;
        float aspect;
        QSize expected;
    } cases[] = {
        {"both sides stay", {640, 480}, 2, {640, 480}},
        {"height from width", {800, 0}, 2, {800, 400}},
        {"height rounded", {100, 0}, 3, {100, 33}},
        {"width from height", {0, 300}, 1.5f, {450, 300}},
        {"width rounded up", {0, 301}, 1.5f, {452, 301}},
        {"neither side", {0, 0}, 2, {800, 400}},
        {"negative sides", {-5, -1}, 1, {800, 800}},
        {"zero aspect counts as 4:3", {0, 0}, 0, {800, 600}},
        {"negative aspect", {0, 0}, -1, {800, 600}},
        {"NaN aspect", {0, 0}, nan, {800, 600}},
        {"infinite aspect", {600, 0}, inf, {600, 450}},
        {"too wide", {9000, 100}, 1, {8192, 100}},
        {"computed side too large", {1000, 0}, 0.01f, {1000, 8192}},
        {"computed side too small", {3, 0}, 10, {3, 1}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(AdjustResolution(k.size, k.aspect, false), k.expected);
        // The last argument must make no difference to the result in these rows.
        EXPECT_EQ(AdjustResolution(k.size, k.aspect, true), k.expected);
    }
}

// The extra height is taken off the maximum before fitting and added back at the end. First row:
// the room is 1000 x (900 - 100) = 1000 x 800, the scale is min(1000/1600, 800/1200) = 0.625, so
// 1000 x 750 and then 850 high.
TEST(GetOptimalRenderWindowSize, FitsThenRaisesThenAddsTheExtraHeight)
{
    struct
    {
        const char* name;
        QSize image, minimum, maximum;
        int extra;
        QSize expected;
    } cases[] = {
        {"scaled down by width", {1600, 1200}, {200, 100}, {1000, 900}, 100, {1000, 850}},
        {"scaled down by height", {400, 2000}, {0, 0}, {1000, 1100}, 100, {200, 1100}},
        {"small image raised", {100, 50}, {300, 200}, {1000, 900}, 40, {300, 240}},
        {"fits as it is", {640, 480}, {100, 100}, {1000, 900}, 20, {640, 500}},
        {"no image", {0, 0}, {300, 200}, {1000, 900}, 10, {300, 210}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(GetOptimalRenderWindowSize(k.image, k.minimum, k.maximum, k.extra), k.expected);
    }
}

TEST(GetRenderingTimes, Estimates)
{
    struct
    {
        const char* name;
        quint64 finished, elapsed;
        // current counts from 1, so current - 1 tasks are finished and total - current have not
        // started. Integer row: 1000 * 70 / 30 = 2333 left, the average task is (1000 + 1000 +
        // 2333) / 3 = 1444, and one more task makes 2333 + 1444 = 3777.
        int total, current, percent;
        sRenderingTimes expected;
    } cases[] = {
        // 10 s for a quarter: 30 s left; two more tasks at (60 + 10 + 30) / 2 s each.
        {"second of four", 60000, 10000, 4, 2, 25, {10000, 30000, 70000, 130000}},
        {"nothing known yet", 60000, 10000, 4, 2, 0, {10000, 0, 70000, 70000}},
        {"last task", 60000, 10000, 2, 2, 50, {10000, 10000, 70000, 10000}},
        {"task done", 0, 5000, 1, 1, 100, {5000, 0, 5000, 0}},
        {"past 100 per cent", 0, 5000, 1, 1, 120, {5000, 0, 5000, 0}},
        {"no current task", 0, 5000, 3, 0, 50, {5000, 5000, 5000, 5000}},
        {"integer arithmetic", 1000, 1000, 4, 3, 30, {1000, 2333, 2000, 3777}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const sRenderingTimes t = GetRenderingTimes(k.finished, k.elapsed, k.total, k.current, k.percent);
        EXPECT_EQ(t.taskElapsed, k.expected.taskElapsed);
        EXPECT_EQ(t.taskRemaining, k.expected.taskRemaining);
        EXPECT_EQ(t.totalElapsed, k.expected.totalElapsed);
        EXPECT_EQ(t.totalRemaining, k.expected.totalRemaining);
    }
}
