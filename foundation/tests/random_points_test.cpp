// Random points in the unit disc and ball. This program replaces the C library's rand() with a
// scripted one, so the exact values drawn are known.
#include "math_expect.h"

#include <cmath>
#include <cstdlib>
#include <deque>

namespace {

std::deque<int> g_script;
unsigned int g_fallback = 1;
int g_calls = 0;

} // namespace

// Returns the scripted values first, then a simple full-range sequence.
extern "C" int rand() noexcept
{
    ++g_calls;
    if (!g_script.empty()) {
        const int v = g_script.front();
        g_script.pop_front();
        return v;
    }
    g_fallback = g_fallback * 1103515245u + 12345u;
    return int(g_fallback & 0x7fffffffu);
}

namespace {

const int kHalf = 1 << 30;   // maps to 0
const int kTop = 2147483647; // maps to 1 in single precision

void Script(std::initializer_list<int> values)
{
    g_script.assign(values.begin(), values.end());
    g_calls = 0;
}

TEST(RandomInDisc, EachCoordinateIsRandTimesTwoToTheMinusThirtyMinusOne)
{
    Script({kHalf + kHalf / 2, kHalf / 2});
    TVec2<float> p;
    EXPECT_EQ(&RandomInDisc(p), &p);
    EXPECT_TRUE(Near(p, {0.5f, -0.5f}, 0));
    EXPECT_EQ(g_calls, 2);
}

TEST(RandomInDisc, PointsOutsideAreRejectedAndTheCircleIsAccepted)
{
    // (-1, -1) is outside; (-1, 0) lies on the circle and is accepted.
    Script({0, 0, 0, kHalf});
    TVec2<float> p;
    RandomInDisc(p);
    EXPECT_TRUE(Near(p, {-1, 0}, 0));
    EXPECT_EQ(g_calls, 4);

    // The top of rand()'s range gives exactly 1: (1, 0) is on the circle too.
    Script({kTop, kTop, kTop, kHalf});
    RandomInDisc(p);
    EXPECT_TRUE(Near(p, {1, 0}, 0));
}

TEST(RandomInDisc, ManyPointsStayInsideAndCoverTheDisc)
{
    g_script.clear();
    int quadrants[4] = {0, 0, 0, 0};
    for (int i = 0; i < 20000; ++i) {
        TVec2<float> p;
        RandomInDisc(p);
        ASSERT_LE(p.x * p.x + p.y * p.y, 1.0f) << p;
        ++quadrants[(p.x >= 0) + 2 * (p.y >= 0)];
    }
    for (int q : quadrants)
        EXPECT_GT(q, 4000);
}

TEST(RandomInSphere, RejectsOutsideAndAcceptsTheSurface)
{
    // (-1, -1, -1) outside, (0, 0, 1) on the surface.
    Script({0, 0, 0, kHalf, kHalf, kTop});
    TVec3<float> p;
    EXPECT_EQ(&RandomInSphere(p), &p);
    EXPECT_TRUE(Near(p, {0, 0, 1}, 0));
    EXPECT_EQ(g_calls, 6);

    g_script.clear();
    for (int i = 0; i < 20000; ++i) {
        RandomInSphere(p);
        ASSERT_LE(p.x * p.x + p.y * p.y + p.z * p.z, 1.0f) << p;
    }
}

} // namespace
