// The seeded random-number generator.
#include "math_expect.h"

#include <QDateTime>

#include <cstdint>

namespace {

TEST(Random, SequenceAfterSeedingZero)
{
    Random r;
    // The output is bits 16 to 30 of the new state: 2531011 / 65536 is 38.6, giving 38, and the
    // next state, 505908858, gives 7719.
    r.Seed(0);
    // state 2531011, then 2531011 * 214013 + 2531011 (mod 2^32), ...
    const unsigned int expected[] = {38, 7719, 21238, 2437, 8855};
    for (unsigned int e : expected)
        EXPECT_EQ(r.Next(), e);
}

TEST(Random, NextFloatIsTheStepOverMaxInSinglePrecision)
{
    Random r;
    r.Seed(0);
    EXPECT_EQ(r.NextFloat(), 38.0f / 32767.0f);
    EXPECT_EQ(r.NextFloat(), 7719.0f / 32767.0f);
}

TEST(Random, NextFloatReachesBothEnds)
{
    // Seeds whose first step leaves the 15 output bits all set or all clear (found by inverting
    // the step modulo 2^32).
    struct Case
    {
        uint32_t seed;
        unsigned int bits;
        float value;
    };
    // Two seeds per end show which state bits are dropped. Seed 2708534849 steps to state 0 and
    // 2568144108 to 0x8000FFFF, yet both output 0, so neither bit 31 nor the low 16 bits count.
    const Case cases[] = {{4028364353u, 32767, 1.0f},
                          {1740489964u, 32767, 1.0f},
                          {2708534849u, 0, 0.0f},
                          {2568144108u, 0, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        Random r;
        r.Seed(c.seed);
        // Next and NextFloat each advance the state, so the copy is needed for both to see the
        // same first step.
        Random copy = r;
        EXPECT_EQ(copy.Next(), c.bits);
        EXPECT_EQ(r.NextFloat(), c.value);
    }
}

TEST(Random, NextVectorTakesThreeStepsInOrder)
{
    Random r;
    r.Seed(0);
    const TVec3<float> v = r.NextVector();
    // Repeats the mapping from [0, 1] to [-1, 1] in float, so exact equality can be asked for: 38
    // / 32767 = 0.00116 becomes -0.99768.
    auto map = [](float bits) {
        const float u = bits / 32767.0f;
        return (u + u) - 1.0f;
    };
    EXPECT_EQ(v.x, map(38));
    EXPECT_EQ(v.y, map(7719));
    EXPECT_EQ(v.z, map(21238));
    EXPECT_NEAR(v.x, -0.99768, 1e-5);
    // The state is that of the third step.
    EXPECT_EQ(r.Next(), 2437u);
}

TEST(Random, StaysInRangeAndCopiesCarryTheState)
{
    EXPECT_EQ(Random::Max(), 32767u);
    Random r;
    r.Seed(12345);
    bool sawHigh = false, sawLow = false;
    for (int i = 0; i < 200000; ++i) {
        const unsigned int n = r.Next();
        ASSERT_LE(n, Random::Max());
        // The flags stay set once a high or low value turns up, so a generator stuck in a narrow
        // band fails.
        sawHigh |= n > 30000;
        sawLow |= n < 2000;
    }
    EXPECT_TRUE(sawHigh && sawLow);

    for (int i = 0; i < 1000; ++i) {
        const TVec3<float> v = r.NextVector();
        ASSERT_TRUE(v.x >= -1 && v.x <= 1 && v.y >= -1 && v.y <= 1 && v.z >= -1 && v.z <= 1) << v;
    }

    Random a;
    a.Seed(99);
    a.Next();
    Random b = a;
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(a.Next(), b.Next());
    // Seeding replaces the state entirely.
    b.Seed(0);
    EXPECT_EQ(b.Next(), 38u);
}

TEST(Random, DefaultSeedIsTheClockInMilliseconds)
{
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    Random clocked;
    const qint64 after = QDateTime::currentMSecsSinceEpoch();
    const unsigned int first = clocked.Next();
    bool matched = false;
    // The clock may tick between the two readings, so each millisecond from before to after is
    // tried as a seed, cut to its low 32 bits.
    for (qint64 t = before; t <= after && !matched; ++t) {
        Random r;
        r.Seed(uint32_t(t));
        matched = r.Next() == first;
    }
    EXPECT_TRUE(matched);
}

} // namespace
