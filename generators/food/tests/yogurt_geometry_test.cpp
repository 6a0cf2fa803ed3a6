// The yogurt pack's outlines and swept surfaces: points of the rounded rectangle and the circle
// against circles and rectangles computed by hand, segment intersection, and sweeps by their
// ring counts, texture v, shared and doubled rings, triangle order and facing.
#include "swept_surface.h"
#include "yogurt_outlines.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kPi = 3.14159265f;

// Radii as large as the equal halves leave no straight sides, so the outline is a circle. It
// starts at +y and runs counterclockwise: point 32 of 128 has a = pi / 2 and lies at (-1, 0) with
// u 0.25.
TEST(RoundedRectangle, EqualHalvesAndFullRadiiMakeTheUnitCircle)
{
    food::RoundedRectangle outline(0, 1, 1, 1, 1);
    outline.SetSegments(128);
    // 128 segments give 129 points, since the closing point repeats the first position with a u of
    // 1. The check is fatal because the loop reads index 128.
    ASSERT_EQ(outline.Points().size(), 129u);
    for (size_t i = 0; i <= 128; ++i) {
        SCOPED_TRACE(i);
        const pharma::ShapePoint& p = outline.Points()[i];
        const float a = float(i) / 128 * 2 * kPi;
        EXPECT_NEAR(p.x, -std::sin(a), 2e-4);
        EXPECT_NEAR(p.y, std::cos(a), 2e-4);
        EXPECT_NEAR(p.nx, -std::sin(a), 1e-5);
        EXPECT_NEAR(p.u, float(i) / 128, 2e-4);
    }
}

// The first argument turns the starting point counterclockwise from +y, the next two are half the
// width and half the height, and radii of 0 leave square corners. A start of pi / 2 thus begins in
// the middle of the left side, at (-3, 0).
TEST(RoundedRectangle, SharpCornersAndStartAngle)
{
    const struct
    {
        float start;
        float x0, y0;
    } cases[] = {{0, 0, 2}, {kPi / 2, -3, 0}, {kPi, 0, -2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        food::RoundedRectangle outline(c.start, 3, 2, 0, 0);
        outline.SetSegments(128);
        const auto& points = outline.Points();
        EXPECT_NEAR(points[0].x, c.x0, 1e-4);
        EXPECT_NEAR(points[0].y, c.y0, 1e-4);
        EXPECT_NEAR(points[128].x, c.x0, 1e-3);
        EXPECT_NEAR(points[128].y, c.y0, 1e-3);
        // Every point lies on the rectangle's edge.
        for (const pharma::ShapePoint& p : points) {
            // Distance to the nearest of the four side lines. A point such as (3, 5) would also
            // give 0, on a side's extension, so the two bounds below are needed as well.
            const float onSide = std::min(std::fabs(std::fabs(p.x) - 3), std::fabs(std::fabs(p.y) - 2));
            EXPECT_LT(onSide, 1e-3);
            EXPECT_LE(std::fabs(p.x), 3.0001f);
            EXPECT_LE(std::fabs(p.y), 2.0001f);
        }
        EXPECT_EQ(points[0].u, 0.0f);
        EXPECT_FLOAT_EQ(points[128].u, 1.0f);
    }
}

TEST(RoundedRectangle, SameCountTwiceLeavesThePoints)
{
    food::RoundedRectangle outline(0, 2, 1, 0.5f, 0.5f);
    outline.SetSegments(16);
    // A copy by value, so the second call cannot change what the points are compared with.
    const std::vector<pharma::ShapePoint> first = outline.Points();
    outline.SetSegments(16);
    ASSERT_EQ(outline.Points().size(), first.size());
    EXPECT_EQ(outline.Points()[3].x, first[3].x);
    outline.SetSegments(32);
    EXPECT_EQ(outline.Points().size(), 33u);
}

TEST(Circle, PointsNormalsAndU)
{
    food::Circle circle(kPi / 2);
    circle.SetSegments(4);
    const float expected[][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    for (int i = 0; i <= 4; ++i) {
        SCOPED_TRACE(i);
        const pharma::ShapePoint& p = circle.Points()[i];
        EXPECT_NEAR(p.x, expected[i][0], 1e-6);
        EXPECT_NEAR(p.y, expected[i][1], 1e-6);
        EXPECT_EQ(p.nx, p.x);
        EXPECT_EQ(p.ny, p.y);
        EXPECT_FLOAT_EQ(p.u, i / 4.0f);
    }
}

// The result t is the fraction along p: in the first case x = 1 on a p from 0 to 4 gives 0.25.
// Ends belong to their segment, so t = 1 is still a hit. In the last case the lines cross at (1,
// 1), inside p but before q begins, which is a miss.
TEST(IntersectSegments, Cases)
{
    const struct
    {
        const char* name;
        TVec2<float> p0, p1, q0, q1;
        bool hit;
        float t;
    } cases[] = {
        {"crossing", {0, 0}, {4, 0}, {1, -1}, {1, 1}, true, 0.25f},
        {"touching at q's end", {0, 0}, {4, 0}, {2, 0}, {2, 3}, true, 0.5f},
        {"apart in x", {0, 0}, {1, 0}, {2, -1}, {2, 1}, false, 0},
        {"parallel", {0, 0}, {4, 0}, {0, 1}, {4, 1}, false, 0},
        {"meeting at p's end", {0, 0}, {1, 1}, {3, -1}, {-1, 3}, true, 1.0f},
        {"p's line misses q", {0, 0}, {2, 2}, {2, 0}, {3, -1}, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No case expects -1, so a hit that leaves t unwritten fails.
        float t = -1;
        TVec2<float> point{};
        EXPECT_EQ(food::IntersectSegments(c.p0, c.p1, c.q0, c.q1, t, point), c.hit);
        if (c.hit) {
            EXPECT_FLOAT_EQ(t, c.t);
            EXPECT_FLOAT_EQ(point.x, c.p0.x + c.t * (c.p1.x - c.p0.x));
        }
    }
}

struct Sweep
{
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
};

// A key gives an outline pointer, a scale, a height and a two-part tangent, in that order. The
// outlines of one sweep all get 128 segments here, so their rings match point for point.
Sweep Build(const std::vector<food::SweepKey>& keys, bool reverse, bool flipV)
{
    Sweep s;
    food::BuildSweptSurface(s.vertices, s.indices, int(keys.size()), keys.data(), reverse, flipV);
    return s;
}

TEST(SweptSurface, StraightBandAndItsV)
{
    food::Circle circle(0);
    circle.SetSegments(128);
    for (bool flip : {false, true}) {
        SCOPED_TRACE(flip);
        const Sweep band = Build({{&circle, 1, 0, 0, 0}, {&circle, 1, 5, 0, 0}}, false, flip);
        // Two rings of 129 points make 258 vertices, and 128 quads of two triangles make 768
        // indices.
        ASSERT_EQ(band.vertices.size(), 258u);
        EXPECT_EQ(band.indices.size(), 768u);
        EXPECT_EQ(band.vertices.front().v, flip ? 1.0f : 0.0f);
        EXPECT_EQ(band.vertices.back().v, flip ? 0.0f : 1.0f);
        EXPECT_EQ(band.vertices.front().pos.z, 0.0f);
        EXPECT_EQ(band.vertices.back().pos.z, 5.0f);
        EXPECT_EQ(band.vertices.back().mark, -1);
        // A rising profile faces away from the axis, every triangle clockwise seen from there.
        for (size_t i = 0; i < band.indices.size(); i += 3) {
            const Vertex& a = band.vertices[band.indices[i]];
            const Vertex& b = band.vertices[band.indices[i + 1]];
            const Vertex& c = band.vertices[band.indices[i + 2]];
            const TVec3<float> centroid{(a.pos.x + b.pos.x + c.pos.x) / 3, (a.pos.y + b.pos.y + c.pos.y) / 3,
                                        0};
            const TVec3<float> n = a.normal;
            EXPECT_GT(n.x * centroid.x + n.y * centroid.y, 0.9f);
            const TVec3<float> e1{b.pos.x - a.pos.x, b.pos.y - a.pos.y, b.pos.z - a.pos.z};
            const TVec3<float> e2{c.pos.x - a.pos.x, c.pos.y - a.pos.y, c.pos.z - a.pos.z};
            const TVec3<float> cross{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z,
                                     e1.x * e2.y - e1.y * e2.x};
            // Corners running counterclockwise would give a cross product towards the viewer, so a
            // negative product with the outward direction means clockwise.
            EXPECT_LT(cross.x * centroid.x + cross.y * centroid.y, 0.0f) << i / 3;
        }
    }
}

TEST(SweptSurface, MiddleKeySharesItsRingUnlessItsTangentIsZero)
{
    food::Circle circle(0);
    circle.SetSegments(128);
    const Sweep creased =
        Build({{&circle, 1, 0, 0, 0}, {&circle, 1, 2, 0, 0}, {&circle, 1, 4, 0, 0}}, false, false);
    // The middle key's zero tangent makes a crease, so its ring is stored twice: four rings for
    // two bands.
    EXPECT_EQ(creased.vertices.size(), 4u * 129);
    EXPECT_EQ(creased.indices.size(), 2u * 768);
    // A tangent along the straight profile keeps it straight but shares the middle ring.
    const Sweep smooth =
        Build({{&circle, 1, 0, 0, 0}, {&circle, 1, 2, 0, 1}, {&circle, 1, 4, 0, 0}}, false, false);
    EXPECT_EQ(smooth.vertices.size(), 3u * 129);
    EXPECT_EQ(smooth.vertices.size() / 129 - 1, smooth.indices.size() / 768);
    // Two keys in the same place span no surface, so nothing is output.
    const Sweep same = Build({{&circle, 1, 0, 0, 0}, {&circle, 1, 0, 0, 0}}, false, false);
    EXPECT_TRUE(same.vertices.empty());
}

TEST(SweptSurface, ReversedTrianglesKeepTheirOwnCornerOrder)
{
    food::Circle circle(0);
    circle.SetSegments(128);
    const Sweep forward = Build({{&circle, 1, 0, 0, 0}, {&circle, 1, 5, 0, 0}}, false, false);
    const Sweep reversed = Build({{&circle, 1, 0, 0, 0}, {&circle, 1, 5, 0, 0}}, true, false);
    const size_t n = forward.indices.size() / 3;
    // Of 256 triangles, number 0 matches 255 and number 1 matches 254. The corners inside each
    // keep their order, so the facing does not change.
    for (size_t t : {size_t(0), size_t(1), n / 2, n - 1})
        for (int corner = 0; corner < 3; ++corner)
            EXPECT_EQ(reversed.indices[3 * t + corner], forward.indices[3 * (n - 1 - t) + corner]);
}

TEST(SweptSurface, RingMorphsFromOneOutlineIntoTheNext)
{
    food::Circle circle(0);
    food::RoundedRectangle square(0, 1, 1, 0, 0);
    circle.SetSegments(128);
    square.SetSegments(128);
    // Rings are joined by point index. An eighth of the unscaled square's perimeter of 8 is 1,
    // just the way from the middle of a side to its corner.
    const Sweep s = Build({{&circle, 2, 0, 0, 0}, {&square, 2, 3, 0, 0}}, false, false);
    ASSERT_EQ(s.vertices.size(), 258u);
    // Point 16 lies on the diagonal: radius 2 on the circle, 2 sqrt 2 at the square's corner.
    const TVec3<float> bottom = s.vertices[16].pos, top = s.vertices[129 + 16].pos;
    EXPECT_NEAR(std::hypot(bottom.x, bottom.y), 2, 1e-4);
    EXPECT_NEAR(std::hypot(top.x, top.y), 2 * std::sqrt(2.0f), 1e-3);
}

} // namespace
