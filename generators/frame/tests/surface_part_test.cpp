/*
 * Checks the building blocks for curved and flat surfaces: tangents along a surface, triangles
 * filtered by area, vertices with texture directions, and a reversed copy for the inside.
 * SurfacePart combines the first three, taking a direction for u and v and fitting both to the
 * normal of each vertex it adds. AppendFacingInwards then joins finished parts into one mesh.
 */
#include <generatorframe/surface_part.h>

#include <vortatest/mesh_fixtures.h>

#include <cmath>
#include <gtest/gtest.h>

namespace {

using Vec3 = TVec3<float>;

// Compares with a small tolerance, because square roots and unit vectors are not exact in single
// precision.
void ExpectNear(const Vec3& a, const Vec3& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-6f);
    EXPECT_NEAR(a.y, b.y, 1e-6f);
    EXPECT_NEAR(a.z, b.z, 1e-6f);
}

TEST(SurfacePart, TangentAlongTheSurface)
{
    // About 0.7071, which makes (h, 0, h) a unit vector tilted by 45 degrees.
    const float h = std::sqrt(0.5f);
    const struct
    {
        const char* name;
        Vec3 direction, normal, tangent;
    } cases[] = {
        {"already tangent", {1, 0, 0}, {0, 0, 1}, {1, 0, 0}},
        {"shortened to unit length", {0, 3, 0}, {0, 0, 1}, {0, 1, 0}},
        // (1, 0, 0) on a surface tilted by 45 degrees about y: the normal's share removed.
        {"tilted surface", {1, 0, 0}, {h, 0, h}, {h, 0, -h}},
        {"along the normal", {0, 0, 2}, {0, 0, 1}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // For the tilted case the dot product is h. Taking h times the normal from (1, 0, 0)
        // leaves (0.5, 0, -0.5), which scaled to unit length is (h, 0, -h). A direction along the
        // normal leaves nothing, and the result is zero rather than a division by zero.
        ExpectNear(TangentAlong(c.direction, c.normal), c.tangent);
    }
}

TEST(SurfacePart, TrianglesWithoutAreaAreLeftOut)
{
    // The last vertex repeats the position of the first under another index, so comparing indices
    // alone would not find that flat triangle.
    const std::vector<Vertex> vertices = {MakeVertex(0, 0, 0), MakeVertex(1, 0, 0), MakeVertex(0, 1, 0),
                                          MakeVertex(2, 0, 0), MakeVertex(0, 0, 0)};
    const struct
    {
        const char* name;
        quint32 a, b, c;
        bool kept;
    } cases[] = {
        {"a right triangle", 0, 1, 2, true},        {"the same, the other way round", 0, 2, 1, true},
        {"three points on a line", 0, 1, 3, false}, {"two corners at one position", 0, 4, 2, false},
        {"one vertex three times", 1, 1, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Indices already in the list must stay in front; a dropped triangle leaves the list
        // exactly as it was.
        std::vector<quint32> indices = {7, 8, 9};
        AddTriangleWithArea(vertices, indices, c.a, c.b, c.c);
        if (c.kept)
            EXPECT_EQ(indices, (std::vector<quint32>{7, 8, 9, c.a, c.b, c.c}));
        else
            EXPECT_EQ(indices, (std::vector<quint32>{7, 8, 9}));
    }
}

TEST(SurfacePart, VerticesCarryTheTextureDirectionsAlongTheSurface)
{
    SurfacePart part;
    part.uDirection = {0, 1, 0};
    part.vDirection = {0, 0, -1};
    // Next gives the index the following Add will return, so triangles can be planned before their
    // vertices exist.
    EXPECT_EQ(part.Next(), 0u);
    const float h = std::sqrt(0.5f);
    EXPECT_EQ(part.Add({1, 2, 3}, {1, 0, 0}, {0.25f, 0.75f}), 0u);
    // On a normal tilted towards -z, v's direction keeps only its share along the surface.
    EXPECT_EQ(part.Add({4, 5, 6}, {h, 0, -h}, {1, 0}), 1u);
    EXPECT_EQ(part.Next(), 2u);

    const Vertex& first = part.vertices[0];
    EXPECT_EQ(first.pos, (Vec3{1, 2, 3}));
    EXPECT_EQ(first.normal, (Vec3{1, 0, 0}));
    EXPECT_EQ(first.tangent, (Vec3{0, 1, 0}));
    EXPECT_EQ(first.binormal, (Vec3{0, 0, -1}));
    EXPECT_EQ(first.u, 0.25f);
    EXPECT_EQ(first.v, 0.75f);
    EXPECT_EQ(first.mark, -1);
    ExpectNear(part.vertices[1].tangent, {0, 1, 0});
    // The v direction (0, 0, -1) has the share h along the normal. Removing it leaves (-0.5, 0,
    // -0.5), which has unit length as (-h, 0, -h).
    ExpectNear(part.vertices[1].binormal, {-h, 0, -h});

    part.Add({1, 2, 4}, {1, 0, 0}, {0, 0});
    part.Triangle(0, 1, 2);
    // Two corners are the same vertex, so this triangle adds no indices.
    part.Triangle(0, 0, 2);
    EXPECT_EQ(part.indices, (std::vector<quint32>{0, 1, 2}));
}

// Both parts go into the same two lists. The second part's triangle 2, 1, 3 is reversed to 3, 1, 2
// and shifted by the three vertices already there, giving 6, 4, 5.
TEST(SurfacePart, InsideRepeatsPartsFacingInwards)
{
    std::vector<Vertex> first = {MakeVertex(0, 0, 0, 0, 0, 1, 0.5f, 0.25f), MakeVertex(1, 0, 0),
                                 MakeVertex(0, 1, 0)};
    first[0].tangent = {1, 0, 0};
    const std::vector<quint32> firstIndices = {0, 1, 2};
    const std::vector<Vertex> second = {MakeVertex(0, 0, 1, 1, 0, 0), MakeVertex(0, 1, 1, 1, 0, 0),
                                        MakeVertex(0, 0, 2, 1, 0, 0), MakeVertex(0, 1, 2, 1, 0, 0)};
    const std::vector<quint32> secondIndices = {0, 1, 2, 2, 1, 3};

    std::vector<Vertex> vertices;
    std::vector<quint32> indices;
    AppendFacingInwards(first, firstIndices, vertices, indices);
    AppendFacingInwards(second, secondIndices, vertices, indices);

    ASSERT_EQ(vertices.size(), 7u);
    // Each triangle reversed; the second part's indices start after the first part's three vertices.
    EXPECT_EQ(indices, (std::vector<quint32>{2, 1, 0, 5, 4, 3, 6, 4, 5}));
    EXPECT_EQ(vertices[0].normal, (Vec3{0, 0, -1}));
    EXPECT_EQ(vertices[3].normal, (Vec3{-1, 0, 0}));
    // Everything but the normal stays.
    EXPECT_EQ(vertices[0].pos, first[0].pos);
    EXPECT_EQ(vertices[0].tangent, (Vec3{1, 0, 0}));
    EXPECT_EQ(vertices[0].u, 0.5f);
    EXPECT_EQ(vertices[0].v, 0.25f);
    EXPECT_EQ(vertices[6].pos, (Vec3{0, 1, 2}));
    EXPECT_EQ(vertices[6].mark, -1);
}

} // namespace
