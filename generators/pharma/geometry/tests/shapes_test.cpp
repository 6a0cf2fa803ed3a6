// The circle cross-section: its points, and recomputing only when the segment count changes.
#include <pharmageometry/shapes.h>

#include <gtest/gtest.h>

namespace {

using pharma::Circle;

// A circle of n segments holds n + 1 points: the last repeats the first position but has u = 1
// instead of 0. Point i lies at (-sin a, cos a) with a = i * 90 degrees, so i = 1 gives (-1, 0)
// and u = 1/4.
TEST(CircleTest, FourSegmentsRunCounterClockwiseFromTheTop)
{
    const Circle circle(4);
    // An ASSERT, because the loop below indexes up to 4 and must not run on a shorter list.
    ASSERT_EQ(circle.Points().size(), 5u);
    const float expected[5][3] = {{0, 1, 0}, {-1, 0, 0.25f}, {0, -1, 0.5f}, {1, 0, 0.75f}, {0, 1, 1}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const pharma::ShapePoint& p = circle.Points()[size_t(i)];
        EXPECT_NEAR(p.x, expected[i][0], 1e-6);
        EXPECT_NEAR(p.y, expected[i][1], 1e-6);
        // On a unit circle about the origin the outward normal equals the position, so the two are
        // compared exactly.
        EXPECT_EQ(p.nx, p.x);
        EXPECT_EQ(p.ny, p.y);
        EXPECT_FLOAT_EQ(p.u, expected[i][2]);
    }
}

// Lets a test spoil a point to see whether a later SetSegments recomputes it.
class MarkedCircle : public Circle
{
public:
    using Circle::Circle;
    // No point of a unit circle has x = 42, so finding it later proves that nothing was
    // recomputed.
    void Spoil() { points[0].x = 42.0f; }
};

TEST(CircleTest, TheSameCountLeavesThePointsAndAnotherCountRecomputesThem)
{
    MarkedCircle circle(180);
    circle.Spoil();
    circle.SetSegments(180);
    EXPECT_EQ(circle.Points()[0].x, 42.0f);
    EXPECT_EQ(circle.Points().size(), 181u);

    circle.SetSegments(4);
    EXPECT_EQ(circle.Segments(), 4u);
    ASSERT_EQ(circle.Points().size(), 5u);
    EXPECT_NEAR(circle.Points()[0].x, 0.0f, 1e-6);
    EXPECT_NEAR(circle.Points()[1].x, -1.0f, 1e-6);

    // Eight segments step by 45 degrees, which puts point 1 at (-sin 45, cos 45).
    circle.SetSegments(8);
    ASSERT_EQ(circle.Points().size(), 9u);
    EXPECT_NEAR(circle.Points()[1].x, -0.70710678f, 1e-6);
    EXPECT_NEAR(circle.Points()[1].y, 0.70710678f, 1e-6);
}

TEST(CircleTest, EveryPointOfAFineCircleIsOnTheUnitCircle)
{
    const Circle circle(180);
    for (const pharma::ShapePoint& p : circle.Points())
        EXPECT_NEAR(p.x * p.x + p.y * p.y, 1.0f, 1e-5);
    EXPECT_EQ(circle.Points().front().u, 0.0f);
    EXPECT_EQ(circle.Points().back().u, 1.0f);
}

} // namespace
