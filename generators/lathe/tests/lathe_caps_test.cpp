// The lathe's closures: end discs, side caps triangulated by the advancing front, the outline's
// turning and the inside band.
#include "lathe_test_support.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using Outline = std::vector<TVec2<float>>;
using Triangles = std::vector<std::array<quint32, 3>>;

Triangles TrianglesOf(const std::vector<quint32>& indices)
{
    Triangles triangles;
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
        triangles.push_back({indices[i], indices[i + 1], indices[i + 2]});
    return triangles;
}

const Outline kCounterClockwise{{2, 0}, {4, 0}, {4, 5}, {2, 5}, {2, 0}};
const Outline kClockwise{{2, 0}, {2, 5}, {4, 5}, {4, 0}, {2, 0}};

TEST(LatheCaps, OutlineTurning)
{
    // The closing repeat makes the first step a zero-length edge, so the counter-clockwise
    // rectangle sums to +180 and the clockwise one to -360.
    EXPECT_NEAR(OutlineTurning(kCounterClockwise), 180.0f, 1e-3);
    EXPECT_NEAR(OutlineTurning(kClockwise), -360.0f, 1e-3);
    EXPECT_EQ(OutlineTurning({{0, 0}, {1, 0}, {0, 0}}), 0.0f);
}

TEST(LatheCaps, RectangleTriangulations)
{
    struct Case
    {
        const char* label;
        Outline outline;
        float angle;
        bool isStart;
        Triangles triangles;
    };
    const Case cases[] = {
        {"ccw start", kCounterClockwise, 0, true, {{0, 2, 1}, {2, 4, 3}}},
        {"ccw end", kCounterClockwise, 90, false, {{1, 2, 0}, {3, 4, 2}}},
        {"cw start", kClockwise, 0, true, {{1, 2, 0}, {3, 0, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        GeneratorLathe lathe;
        std::vector<Vertex> vertices;
        std::vector<quint32> indices;
        lathe.BuildSideCap(vertices, indices, c.outline, c.angle, c.isStart);
        EXPECT_EQ(vertices.size(), c.outline.size());
        EXPECT_EQ(TrianglesOf(indices), c.triangles);
    }
}

TEST(LatheCaps, TheSecondCapIsShiftedByTheFirstCapsVertices)
{
    GeneratorLathe lathe;
    std::vector<Vertex> vertices;
    std::vector<quint32> indices;
    lathe.BuildSideCap(vertices, indices, kCounterClockwise, 0, true);
    lathe.BuildSideCap(vertices, indices, kCounterClockwise, 90, false);
    ASSERT_EQ(vertices.size(), 10u);
    const Triangles triangles = TrianglesOf(indices);
    ASSERT_EQ(triangles.size(), 4u);
    EXPECT_EQ(triangles[2], (std::array<quint32, 3>{6, 7, 5}));
    EXPECT_EQ(triangles[3], (std::array<quint32, 3>{8, 9, 7}));
}

TEST(LatheCaps, SideCapVerticesLieInTheirHalfPlaneFacingAway)
{
    GeneratorLathe lathe;
    std::vector<Vertex> vertices;
    std::vector<quint32> indices;
    // The sweep angle 0 is the half-plane of +y; 90 degrees turns it to -x.
    lathe.BuildSideCap(vertices, indices, kCounterClockwise, 0, true);
    lathe.BuildSideCap(vertices, indices, kCounterClockwise, 90, false);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const Vertex& start = vertices[i];
        const Vertex& end = vertices[5 + i];
        EXPECT_NEAR(start.pos.x, 0.0f, 1e-5);
        EXPECT_FLOAT_EQ(start.pos.y, kCounterClockwise[i].x);
        EXPECT_FLOAT_EQ(start.pos.z, kCounterClockwise[i].y);
        EXPECT_FLOAT_EQ(end.pos.x, -kCounterClockwise[i].x);
        EXPECT_NEAR(end.pos.y, 0.0f, 1e-5);
        // Each faces away from the swept range: the start cap +x, the end cap -y.
        EXPECT_NEAR(start.normal.x, 1.0f, 1e-6);
        EXPECT_NEAR(end.normal.y, -1.0f, 1e-6);
        EXPECT_EQ(start.u, kCounterClockwise[i].x);
        EXPECT_EQ(end.u, -kCounterClockwise[i].x);
        EXPECT_EQ(start.v, kCounterClockwise[i].y);
        EXPECT_EQ(start.mark, -1);
    }
}

TEST(LatheCaps, SideCapTextureSpreadsOverBothCaps)
{
    GeneratorLathe lathe;
    std::vector<Vertex> vertices;
    std::vector<quint32> indices;
    lathe.BuildSideCap(vertices, indices, kCounterClockwise, 0, true);
    lathe.BuildSideCap(vertices, indices, kCounterClockwise, 90, false);
    NormalizeSideCapTexture(vertices);
    // u spans -1 .. 0 over x in 2 .. 4 and is mirrored between the caps: (u + minU) / range with
    // minU = -4 and range 8. v is 0 at the top (y = 5) and 1 at the bottom.
    EXPECT_FLOAT_EQ(vertices[0].u, (2.0f - 4.0f) / 8.0f);
    EXPECT_FLOAT_EQ(vertices[1].u, 0.0f);
    EXPECT_FLOAT_EQ(vertices[5].u, (-2.0f - 4.0f) / 8.0f);
    EXPECT_FLOAT_EQ(vertices[6].u, -1.0f);
    EXPECT_FLOAT_EQ(vertices[0].v, 1.0f);
    EXPECT_FLOAT_EQ(vertices[2].v, 0.0f);

    // An outline all on the axis has no u range: 0 instead of a division by zero.
    std::vector<Vertex> flat;
    lathe.BuildSideCap(flat, indices, {{0, 0}, {0, 3}, {0, 5}, {0, 0}}, 0, true);
    NormalizeSideCapTexture(flat);
    for (const Vertex& v : flat) {
        EXPECT_EQ(v.u, 0.0f);
        EXPECT_TRUE(std::isfinite(v.v));
    }
}

TEST(LatheCaps, AddOrCancelEdgeComparesPositions)
{
    const Outline points{{0, 0}, {1, 0}, {1, 1}, {0.005f, 0}};
    std::vector<std::pair<int, int>> edges{{1, 0}, {2, 1}};
    // (3, 1) is the reverse of (1, 0) by position: it cancels it.
    AddOrCancelEdge(edges, points, 3, 1);
    EXPECT_EQ(edges, (std::vector<std::pair<int, int>>{{2, 1}}));
    AddOrCancelEdge(edges, points, 0, 2);
    EXPECT_EQ(edges, (std::vector<std::pair<int, int>>{{2, 1}, {0, 2}}));
}

TEST(LatheCaps, EndDiscs)
{
    struct Case
    {
        const char* label;
        bool isTop;
        float start, end;
    };
    const Case cases[] = {{"top, full turn", true, 0, 360},
                          {"bottom, full turn", false, 0, 360},
                          {"top, quarter", true, 0, 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        GeneratorLathe lathe;
        lathe.SetSegments(8);
        lathe.SetStartAngle(c.start);
        lathe.SetEndAngle(c.end);
        std::vector<Vertex> vertices;
        std::vector<quint32> indices;
        lathe.BuildEndCap(vertices, indices, {3, 7}, c.isTop);
        ASSERT_EQ(vertices.size(), 10u);
        ASSERT_EQ(indices.size(), 24u);
        const float z = c.isTop ? 1.0f : -1.0f;
        for (const Vertex& v : vertices) {
            EXPECT_EQ(v.normal.z, z);
            EXPECT_EQ(v.pos.z, 7.0f);
        }
        EXPECT_EQ(vertices[0].pos.x, 0.0f);
        EXPECT_EQ(vertices[0].u, 0.5f);
        EXPECT_EQ(vertices[0].v, 0.5f);
        // The rim starts on the +y axis.
        EXPECT_NEAR(vertices[1].pos.x, 0.0f, 1e-5);
        EXPECT_FLOAT_EQ(vertices[1].pos.y, 3.0f);
        if (c.end == 90) {
            // and a quarter sweep ends on the -x axis.
            EXPECT_FLOAT_EQ(vertices[9].pos.x, -3.0f);
            EXPECT_NEAR(vertices[9].pos.y, 0.0f, 1e-5);
        } else {
            EXPECT_NEAR(vertices[9].pos.x, vertices[1].pos.x, 1e-5);
            EXPECT_NEAR(vertices[9].pos.y, vertices[1].pos.y, 1e-5);
        }
        const Triangles t = TrianglesOf(indices);
        EXPECT_EQ(t[0], c.isTop ? (std::array<quint32, 3>{0, 2, 1}) : (std::array<quint32, 3>{0, 1, 2}));
        EXPECT_EQ(t[7], c.isTop ? (std::array<quint32, 3>{0, 9, 8}) : (std::array<quint32, 3>{0, 8, 9}));
        // Each triangle's winding agrees with the side it faces (clockwise seen from that side).
        const TVec3<float> e1 = vertices[t[0][1]].pos - vertices[t[0][0]].pos;
        const TVec3<float> e2 = vertices[t[0][2]].pos - vertices[t[0][0]].pos;
        EXPECT_LT(Cross(e1, e2).z * z, 0.0f);
        // u and v follow the position on the disc.
        for (int i = 1; i < 10; ++i) {
            EXPECT_NEAR(vertices[i].u, 0.5f + vertices[i].pos.x / 6.0f, 1e-5);
            EXPECT_NEAR(vertices[i].v, 0.5f - z * vertices[i].pos.y / 6.0f, 1e-5);
        }
    }
}

TEST(LatheCaps, InsideBand)
{
    GeneratorLathe lathe;
    lathe.SetSegments(4);
    std::vector<Vertex> vertices;
    std::vector<quint32> indices;
    // Ends that meet within a hundredth: nothing.
    lathe.BuildInside(vertices, indices, {1, 5}, {1.005f, 5.009f});
    EXPECT_TRUE(vertices.empty());
    EXPECT_TRUE(indices.empty());

    lathe.BuildInside(vertices, indices, {2, 6}, {2, 0});
    ASSERT_EQ(vertices.size(), 10u);
    ASSERT_EQ(indices.size(), 24u);
    EXPECT_EQ(TrianglesOf(indices)[0], (std::array<quint32, 3>{0, 1, 2}));
    EXPECT_EQ(TrianglesOf(indices)[1], (std::array<quint32, 3>{2, 1, 3}));
    // The chord from (2, 6) down to (2, 0) has the normal (dy, -dx) = (-1, 0): towards the axis.
    EXPECT_NEAR(vertices[0].normal.y, -1.0f, 1e-6);
    EXPECT_EQ(vertices[0].v, 1.0f);
    EXPECT_EQ(vertices[1].v, 0.0f);
    EXPECT_EQ(vertices[8].u, 1.0f);

    // Ends on the axis: a band of no area along it.
    std::vector<Vertex> axis;
    indices.clear();
    lathe.BuildInside(axis, indices, {0, 8}, {0, 0});
    ASSERT_EQ(axis.size(), 10u);
    for (const Vertex& v : axis) {
        EXPECT_EQ(v.pos.x, 0.0f);
        EXPECT_EQ(v.pos.y, 0.0f);
    }
}

} // namespace
