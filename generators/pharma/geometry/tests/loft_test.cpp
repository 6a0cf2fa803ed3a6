// The loft: rings and triangles per segment, shared rings at smooth joints and own rings at
// creases, v by arc length, normals across the rings, tangent limits and the reversed order.
#include <pharmageometry/loft.h>
#include <pharmageometry/profile_curve.h>
#include <pharmageometry/shapes.h>

#include <vorta/Exceptions.h>

#include <gtest/gtest.h>

#include <cmath>

using pharma::Circle;
using pharma::LoftShapes;
using pharma::LoftStation;

namespace {

class LoftTest : public ::testing::Test
{
protected:
    LoftStation At(float radius, float z, float tr = 0, float tz = 0) { return {&circle, radius, z, tr, tz}; }

    void Loft(const std::vector<LoftStation>& stations, bool reverse = false, bool flipV = false)
    {
        vertices.clear();
        indices.clear();
        LoftShapes(vertices, indices, stations.size(), stations.data(), reverse, flipV);
    }

    Circle circle{180};
    std::vector<Vertex> vertices;
    std::vector<quint32> indices;
};

TEST_F(LoftTest, TheTubeHeadOfSixStraightStationsGivesFiveSegmentsOfTwoRings)
{
    Loft({At(1, 0), At(1, 0.1f), At(0.8f, 0.2f), At(0.5f, 0.25f), At(0.3f, 0.3f), At(0.2f, 0.4f)}, true,
         true);
    EXPECT_EQ(vertices.size(), 1810u);
    EXPECT_EQ(indices.size(), 5400u);
    for (quint32 i : indices)
        ASSERT_LT(i, vertices.size());
}

TEST_F(LoftTest, ARepeatedStationAddsNothing)
{
    Loft({At(1, 0), At(1, 1)});
    const size_t two = vertices.size();
    Loft({At(1, 0), At(1, 0), At(1, 1), At(1, 1)});
    EXPECT_EQ(vertices.size(), two);
    EXPECT_EQ(two, 2u * 181);
}

TEST_F(LoftTest, VRunsFromTheFirstRingToTheLast)
{
    Loft({At(1, 0), At(1, 2)});
    ASSERT_EQ(vertices.size(), 362u);
    for (size_t i = 0; i < 181; ++i) {
        EXPECT_EQ(vertices[i].v, 0.0f);
        EXPECT_EQ(vertices[181 + i].v, 1.0f);
    }
    Loft({At(1, 0), At(1, 2)}, false, true);
    EXPECT_EQ(vertices[0].v, 1.0f);
    EXPECT_EQ(vertices[181].v, 0.0f);

    // Three stations: the middle ring sits at the share of the arc length covered there.
    Loft({At(1, 0), At(1, 1), At(1, 4)});
    ASSERT_EQ(vertices.size(), 4u * 181);
    EXPECT_FLOAT_EQ(vertices[181].v, 0.25f);
    EXPECT_FLOAT_EQ(vertices[2 * 181].v, 0.25f);
}

TEST_F(LoftTest, ACylinderHasOutwardNormalsAndClockwiseTriangles)
{
    Loft({At(2, 0), At(2, 3)});
    for (size_t i = 0; i < 181; ++i) {
        SCOPED_TRACE(i);
        const Vertex& v = vertices[i];
        EXPECT_NEAR(v.normal.x, v.pos.x / 2, 1e-4);
        EXPECT_NEAR(v.normal.y, v.pos.y / 2, 1e-4);
        EXPECT_NEAR(v.normal.z, 0, 1e-6);
        EXPECT_EQ(v.mark, -1);
        EXPECT_EQ(v.tangent, (TVec3<float>{0, 0, 0}));
    }
    int counterClockwise = 0;
    for (size_t t = 0; t < indices.size(); t += 3) {
        const Vertex& a = vertices[indices[t]];
        const Vertex& b = vertices[indices[t + 1]];
        const Vertex& c = vertices[indices[t + 2]];
        if (!(Dot(Cross(b.pos - a.pos, c.pos - a.pos), a.normal) < 0))
            ++counterClockwise;
    }
    EXPECT_EQ(counterClockwise, 0);
}

TEST_F(LoftTest, ACreaseStartsItsSegmentWithARingOfItsOwn)
{
    // Smooth joint: the middle station's tangent is not zero, the segments share a ring.
    Loft({At(1, 0), At(1, 1, 0, 0.5f), At(2, 2)});
    const size_t smooth = vertices.size();
    // Crease: with a zero tangent the ring repeats, unjoined.
    Loft({At(1, 0), At(1, 1), At(2, 2)});
    EXPECT_EQ(vertices.size(), 4u * 181);
    EXPECT_EQ(indices.size(), 2u * 180 * 6);
    for (size_t i = 0; i < 181; ++i)
        EXPECT_EQ(vertices[181 + i].pos, vertices[362 + i].pos);
    // The two coincident rings keep their own segments' normals: straight out on the wall,
    // slanted out and down on the cone.
    EXPECT_NEAR(vertices[181].normal.z, 0.0f, 1e-5);
    EXPECT_NEAR(vertices[362].normal.z, -0.70710678f, 1e-4);
    // The smooth loft has at least one ring less than the creased one would have for the same
    // flattening (the joint ring is shared).
    EXPECT_EQ(smooth % 181, 0u);
    std::vector<TVec2<float>> first, second;
    pharma::ProfileCurve({1, 0}, {0, 0}, {1, 1}, {0, 0.5f}, pharma::kLoftProfileTolerance).Tessellate(first);
    pharma::ProfileCurve({1, 1}, {0, 0.5f}, {2, 2}, {0, 0}, pharma::kLoftProfileTolerance).Tessellate(second);
    EXPECT_EQ(smooth, (first.size() + second.size() - 1) * 181);
}

TEST_F(LoftTest, LongTangentsAreShortenedToThreeChords)
{
    // Chord length 1: a tangent of 10 behaves as one of 3, a tangent of 2 is used as it is.
    Loft({At(1, 0, 0, 10), At(1, 1, 0, 10)});
    const std::vector<Vertex> capped = vertices;
    Loft({At(1, 0, 0, 3), At(1, 1, 0, 3)});
    ASSERT_EQ(vertices.size(), capped.size());
    for (size_t i = 0; i < vertices.size(); ++i)
        ASSERT_EQ(vertices[i].pos, capped[i].pos) << i;

    Loft({At(1, 0, 0.5f, 2), At(1, 1, -0.5f, 2)});
    std::vector<TVec2<float>> points;
    pharma::ProfileCurve({1, 0}, {0.5f, 2}, {1, 1}, {-0.5f, 2}, pharma::kLoftProfileTolerance)
        .Tessellate(points);
    ASSERT_EQ(vertices.size(), points.size() * 181);
    for (size_t j = 0; j < points.size(); ++j) {
        // Vertex 0 of each ring lies at (0, r) on the +y side.
        EXPECT_NEAR(vertices[j * 181].pos.y, points[j].x, 1e-5);
        EXPECT_EQ(vertices[j * 181].pos.z, points[j].y);
    }
}

TEST_F(LoftTest, ReversingPutsTheLastTriangleFirstWithItsCornersInOrder)
{
    Loft({At(1, 0), At(1, 1)});
    ASSERT_EQ(indices.size(), 1080u);
    EXPECT_EQ(std::vector<quint32>(indices.begin(), indices.begin() + 3),
              (std::vector<quint32>{181, 182, 0}));
    EXPECT_EQ(std::vector<quint32>(indices.end() - 3, indices.end()), (std::vector<quint32>{361, 180, 179}));
    Loft({At(1, 0), At(1, 1)}, true);
    EXPECT_EQ(std::vector<quint32>(indices.begin(), indices.begin() + 3),
              (std::vector<quint32>{361, 180, 179}));
    EXPECT_EQ(std::vector<quint32>(indices.end() - 3, indices.end()), (std::vector<quint32>{181, 182, 0}));
}

TEST_F(LoftTest, AShapeWithoutAPointPerRingVertexIsRefused)
{
    Circle coarse(4);
    const LoftStation stations[] = {{&coarse, 1, 0, 0, 0}, {&coarse, 1, 1, 0, 0}};
    EXPECT_THROW(LoftShapes(vertices, indices, 2, stations, false, false), InvalidParameterException);
}

} // namespace
