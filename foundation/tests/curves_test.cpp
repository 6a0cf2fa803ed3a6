// Hermite and Catmull-Rom curves and bicubic grid sampling.
#include "math_expect.h"

#include <vector>

namespace {

// The Catmull-Rom spline in its matrix (power-basis) form, in double precision.
double ReferenceCatmullRom(const double p[4], double t)
{
    return 0.5 * (2 * p[1] + (-p[0] + p[2]) * t + (2 * p[0] - 5 * p[1] + 4 * p[2] - p[3]) * t * t +
                  (-p[0] + 3 * p[1] - 3 * p[2] + p[3]) * t * t * t);
}

TEST(Hermite, EndPointsAndMidpoint)
{
    const TVec3<float> p0 = {1, 2, 3}, m0 = {4, -2, 0}, p1 = {-1, 0, 5}, m1 = {0, 8, -4};
    TVec3<float> out;
    EXPECT_EQ(&HermiteInterpolate(out, p0, m0, p1, m1, 0), &out);
    EXPECT_TRUE(Near(out, p0, 0));
    HermiteInterpolate(out, p0, m0, p1, m1, 1);
    EXPECT_TRUE(Near(out, p1, 0));
    // t = 1/2: h00 = h01 = 1/2, h10 = 1/8, h11 = -1/8.
    HermiteInterpolate(out, p0, m0, p1, m1, 0.5f);
    EXPECT_TRUE(Near(out, (p0 + p1) * 0.5f + (m0 - m1) * 0.125f, 1e-6f));

    TVec2<float> out2;
    HermiteInterpolate(out2, {0, 0}, {1, 0}, {1, 1}, {0, 1}, 0.5f);
    EXPECT_TRUE(Near(out2, {0.5f + 0.125f, 0.5f - 0.125f}, 1e-6f));
}

TEST(Hermite, ReproducesAStraightLineWithMatchingTangents)
{
    // With both tangents equal to the chord the curve is the line itself, at linear speed.
    const TVec3<float> p0 = {0, 0, 0}, p1 = {2, 4, -6};
    for (float t : {0.1f, 0.25f, 0.6f, 0.9f}) {
        TVec3<float> out;
        HermiteInterpolate(out, p0, p1 - p0, p1, p1 - p0, t);
        EXPECT_TRUE(Near(out, p1 * t, 1e-5f)) << "t " << t;
    }
}

TEST(CatmullRom, KnownValues)
{
    const float line[4] = {0, 1, 2, 3};
    EXPECT_FLOAT_EQ(CatmullRom(line, 0.5f), 1.5f);
    const float p[4] = {5, -2, 7, 1};
    EXPECT_EQ(CatmullRom(p, 0), -2.0f);
    EXPECT_EQ(CatmullRom(p, 1), 7.0f);
    EXPECT_EQ(CatmullRom(5, -2, 7, 1, 0.5f), CatmullRom(p, 0.5f));
}

TEST(CatmullRom, MatchesTheMatrixForm)
{
    const double sets[][4] = {{0, 1, 2, 3}, {5, -2, 7, 1}, {1, 1, 1, 1}, {0, 0, 10, 0}, {-3, 4, 4, -3}};
    for (const auto& set : sets) {
        const float p[4] = {float(set[0]), float(set[1]), float(set[2]), float(set[3])};
        for (double t : {0.0, 0.1, 0.3, 0.5, 0.77, 1.0}) {
            SCOPED_TRACE(::testing::Message()
                         << set[0] << " " << set[1] << " " << set[2] << " " << set[3] << " at " << t);
            EXPECT_NEAR(CatmullRom(p, float(t)), ReferenceCatmullRom(set, t), 1e-5);
        }
    }
}

TEST(BicubicCatmullRom, CornersAndLinearPatches)
{
    // p[4i + j] = 3 j - 2 i + 1: Catmull-Rom reproduces linear data, with u running along j from
    // j = 1 and v along i from i = 1.
    float p[16];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            p[4 * i + j] = 3.0f * j - 2.0f * i + 1.0f;
    EXPECT_EQ(BicubicCatmullRom(p, 0, 0), p[5]);
    EXPECT_EQ(BicubicCatmullRom(p, 1, 0), p[6]);
    EXPECT_EQ(BicubicCatmullRom(p, 0, 1), p[9]);
    EXPECT_EQ(BicubicCatmullRom(p, 1, 1), p[10]);
    for (float u : {0.2f, 0.5f, 0.9f})
        for (float v : {0.1f, 0.5f, 0.75f})
            EXPECT_NEAR(BicubicCatmullRom(p, u, v), 3 * (1 + u) - 2 * (1 + v) + 1, 1e-5) << u << " " << v;
}

TEST(WrappedGridFetch, WrapsOncePerAxis)
{
    // value = 10 * row + column in a 4 x 4 grid.
    float grid[16];
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            grid[4 * y + x] = float(10 * y + x);
    struct Case
    {
        int x, y;
        float expected;
    };
    const Case cases[] = {{-1, 0, 3},  {4, 4, 0}, {0, -1, 30}, {2, 1, 12},
                          {-4, -4, 0}, {7, 0, 3}, {-1, 7, 33}};
    for (const Case& c : cases)
        EXPECT_EQ(WrappedGridFetch(c.x, c.y, 4, 4, grid), c.expected) << c.x << "," << c.y;

    // Non-square: 3 wide, 2 high.
    const float small[6] = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(WrappedGridFetch(-1, -1, 3, 2, small), 6);
    EXPECT_EQ(WrappedGridFetch(3, 2, 3, 2, small), 1);
}

TEST(SampleGridBicubic, IntegerPointsReturnTheGridValues)
{
    const int w = 5, h = 3;
    std::vector<float> grid(w * h);
    for (int i = 0; i < w * h; ++i)
        grid[i] = float((i * 37) % 11) - 4.0f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            EXPECT_FLOAT_EQ(SampleGridBicubic(w, h, grid.data(), float(x), float(y)), grid[y * w + x])
                << x << "," << y;
}

TEST(SampleGridBicubic, InteriorOfALinearGridIsExact)
{
    const int w = 8, h = 8;
    std::vector<float> grid(w * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            grid[y * w + x] = 2.0f * x + 3.0f * y;
    EXPECT_NEAR(SampleGridBicubic(w, h, grid.data(), 2.5f, 3.25f), 2 * 2.5 + 3 * 3.25, 1e-5);
    EXPECT_NEAR(SampleGridBicubic(w, h, grid.data(), 1.1f, 4.9f), 2 * 1.1 + 3 * 4.9, 1e-4);
}

TEST(SampleGridBicubic, TheGridRepeatsAcrossItsEdges)
{
    // Sampling near the right and bottom edges equals sampling the same place in a copy of the
    // grid rolled by half its size, where no wrap is needed.
    const int w = 8, h = 6;
    std::vector<float> grid(w * h), rolled(w * h);
    for (int i = 0; i < w * h; ++i)
        grid[i] = float((i * 13) % 7) * 0.5f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rolled[((y + h / 2) % h) * w + (x + w / 2) % w] = grid[y * w + x];
    for (float x : {0.25f, 6.5f, 7.75f})
        for (float y : {0.5f, 4.2f, 5.9f}) {
            const float rx = x + w / 2 >= w ? x - w / 2 : x + w / 2;
            const float ry = y + h / 2 >= h ? y - h / 2 : y + h / 2;
            EXPECT_NEAR(SampleGridBicubic(w, h, grid.data(), x, y),
                        SampleGridBicubic(w, h, rolled.data(), rx, ry), 1e-5)
                << x << "," << y;
        }
}

} // namespace
