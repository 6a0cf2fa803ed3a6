// The profile curve's flattening: the end points exactly, parameters on the 1/256 grid, the
// density following the bend and the tolerance, and appending without clearing.
#include <pharmageometry/profile_curve.h>

#include <gtest/gtest.h>

#include <cmath>

using pharma::ProfileCurve;

namespace {

using V2 = TVec2<float>;

// The Hermite form in double precision, as an independent reference.
V2 Hermite(V2 p0, V2 t0, V2 p1, V2 t1, double t)
{
    const double h00 = 2 * t * t * t - 3 * t * t + 1, h10 = t * t * t - 2 * t * t + t;
    const double h01 = -2 * t * t * t + 3 * t * t, h11 = t * t * t - t * t;
    return {float(h00 * p0.x + h10 * t0.x + h01 * p1.x + h11 * t1.x),
            float(h00 * p0.y + h10 * t0.y + h01 * p1.y + h11 * t1.y)};
}

struct StraightCase
{
    const char* what;
    V2 p0, t0, p1, t1;
};

TEST(ProfileCurveTest, TangentsAlongTheChordGiveOnlyTheEnds)
{
    const StraightCase cases[] = {
        {"zero tangents", {0, 0}, {0, 0}, {1, 0}, {0, 0}},
        {"zero tangents, slanted", {1, 2}, {0, 0}, {4, 6}, {0, 0}},
        {"tangents along the chord", {0, 0}, {1, 0}, {1, 0}, {1, 0}},
        {"upright chord", {2, 0}, {0, 0.5f}, {2, 3}, {0, 0.5f}},
    };
    for (const StraightCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (float tolerance : {0.005f, 0.02f}) {
            std::vector<V2> out;
            ProfileCurve(c.p0, c.t0, c.p1, c.t1, tolerance).Tessellate(out);
            ASSERT_EQ(out.size(), 2u);
            EXPECT_EQ(out[0], c.p0);
            EXPECT_EQ(out[1], c.p1);
        }
    }
}

TEST(ProfileCurveTest, ASegmentOfOnePointGivesTwoEqualPoints)
{
    // Equal end points and no tangents: the curve never leaves the point.
    std::vector<V2> out;
    ProfileCurve({3, 4}, {0, 0}, {3, 4}, {0, 0}, 0.005f).Tessellate(out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0], (V2{3, 4}));
    EXPECT_EQ(out[1], (V2{3, 4}));
}

TEST(ProfileCurveTest, ACurveThatTurnsBackOnItselfKeepsItsTurningPoints)
{
    // Equal end points with equal tangents run out along the tangent and back: the chord of the
    // whole segment is zero, but the intervals around the two turning points fold over and
    // enter the set.
    ProfileCurve curve({3, 4}, {3, 4}, {3, 4}, {3, 4}, 0.005f);
    std::vector<V2> out;
    curve.Tessellate(out);
    EXPECT_GT(out.size(), 2u);
    EXPECT_EQ(out.front(), (V2{3, 4}));
    EXPECT_EQ(out.back(), (V2{3, 4}));
    // Every point lies on the line through the point along the tangent.
    for (const V2& p : out)
        EXPECT_NEAR((p.x - 3) * 4 - (p.y - 4) * 3, 0.0f, 1e-5);
}

TEST(ProfileCurveTest, ABentSegmentSamplesTheCurveOnTheGridOfQuarterSixtyFourths)
{
    const V2 p0{1, 0}, t0{0, 1.5f}, p1{0, 1}, t1{-1.5f, 0};
    size_t counts[2] = {0, 0};
    const float tolerances[2] = {0.005f, 0.02f};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(tolerances[k]);
        ProfileCurve curve(p0, t0, p1, t1, tolerances[k]);
        std::vector<V2> out;
        curve.Tessellate(out);
        counts[k] = out.size();
        ASSERT_EQ(out.size(), curve.Parameters().size());
        EXPECT_LE(out.size(), 257u);
        EXPECT_GT(out.size(), 2u);
        EXPECT_EQ(out.front(), p0);
        EXPECT_EQ(out.back(), p1);
        size_t i = 0;
        double previous = -1;
        for (float t : curve.Parameters()) {
            const double steps = double(t) * 256.0;
            EXPECT_EQ(steps, std::floor(steps)) << t;
            EXPECT_GT(t, previous);
            previous = t;
            const V2 expected = Hermite(p0, t0, p1, t1, t);
            EXPECT_NEAR(out[i].x, expected.x, 1e-5);
            EXPECT_NEAR(out[i].y, expected.y, 1e-5);
            // The segment stays close to the unit circle it imitates.
            EXPECT_NEAR(std::hypot(out[i].x, out[i].y), 1.0, 0.06);
            ++i;
        }
    }
    EXPECT_GT(counts[0], counts[1]);
}

TEST(ProfileCurveTest, FlatteningTwiceAppendsTheSamePointsTwice)
{
    ProfileCurve curve({1, 0}, {0, 1.5f}, {0, 1}, {-1.5f, 0}, 0.02f);
    std::vector<V2> out{{9, 9}};
    curve.Tessellate(out);
    const size_t once = out.size() - 1;
    curve.Tessellate(out);
    ASSERT_EQ(out.size(), 1 + 2 * once);
    EXPECT_EQ(out[0], (V2{9, 9}));
    for (size_t i = 0; i < once; ++i)
        EXPECT_EQ(out[1 + i], out[1 + once + i]) << i;
}

} // namespace
