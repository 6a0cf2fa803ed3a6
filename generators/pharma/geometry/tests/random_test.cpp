// The generator geometry's random numbers and point transform are the foundation's: the same
// sequences for the same seeds, and the transform of a point by a 2D affine matrix.
#include <pharmageometry/random.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

struct SeedCase
{
    uint32_t seed;
    std::vector<unsigned> outputs; // worked out by hand from state * 214013 + 2531011
};

TEST(PharmaRandomTest, SeedsGiveTheirSequences)
{
    const SeedCase cases[] = {
        {0, {38, 7719, 21238, 2437, 8855}},
        {999, {3300, 30241, 8985, 22743, 23963}},
    };
    for (const SeedCase& c : cases) {
        SCOPED_TRACE(c.seed);
        pharma::Random random;
        random.Seed(c.seed);
        for (unsigned expected : c.outputs)
            EXPECT_EQ(random.Next(), expected);
    }
}

TEST(PharmaRandomTest, FloatsAndVectorsComeFromTheSameSteps)
{
    pharma::Random random;
    random.Seed(0);
    EXPECT_EQ(random.NextFloat(), 38.0f / 32767.0f);
    random.Seed(0);
    const TVec3<float> v = random.NextVector();
    const float u[3] = {38.0f / 32767.0f, 7719.0f / 32767.0f, 21238.0f / 32767.0f};
    EXPECT_EQ(v.x, (u[0] + u[0]) - 1.0f);
    EXPECT_EQ(v.y, (u[1] + u[1]) - 1.0f);
    EXPECT_EQ(v.z, (u[2] + u[2]) - 1.0f);
    EXPECT_EQ(random.Next(), 2437u);
    EXPECT_EQ(pharma::Random::Max(), 32767u);
}

TEST(PharmaRandomTest, TheLargestOutputGivesExactlyOne)
{
    // A state whose next step yields all fifteen bits set: (s * 214013 + 2531011) >> 16 = 0x7fff.
    // Searching the seeds below 2^20 finds one; the float of such a step is exactly 1.
    pharma::Random random;
    bool found = false;
    for (uint32_t seed = 0; seed < (1u << 20) && !found; ++seed) {
        random.Seed(seed);
        if (random.Next() == 0x7fffu) {
            random.Seed(seed);
            EXPECT_EQ(random.NextFloat(), 1.0f);
            found = true;
        }
    }
    EXPECT_TRUE(found);
}

struct TransformCase
{
    const char* what;
    float m[9];
    TVec2<float> p, expected;
};

TEST(PharmaRandomTest, TransformPointUsesTheTwoColumnsAndTheLastRow)
{
    const TransformCase cases[] = {
        {"identity", {1, 0, 0, 0, 1, 0, 0, 0, 1}, {3, -2}, {3, -2}},
        {"translation", {1, 0, 0, 0, 1, 0, 5, 7, 1}, {3, -2}, {8, 5}},
        {"third column ignored", {1, 0, 9, 0, 1, 9, 5, 7, 9}, {3, -2}, {8, 5}},
        {"quarter turn", {0, 1, 0, -1, 0, 0, 0, 0, 1}, {3, -2}, {2, 3}},
        {"scale and shift", {2, 0, 0, 0, 0.5f, 0, -1, 1, 1}, {3, -2}, {5, 0}},
    };
    for (const TransformCase& c : cases) {
        SCOPED_TRACE(c.what);
        pharma::Matrix2 M;
        for (int i = 0; i < 9; ++i)
            M.k[i] = c.m[i];
        const TVec2<float> r = pharma::Matrix2::TransformPoint(c.p, M);
        EXPECT_EQ(r.x, c.expected.x);
        EXPECT_EQ(r.y, c.expected.y);
    }
}

} // namespace
