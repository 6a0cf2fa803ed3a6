// A stored part keeps only whole triangles whose indices are below its vertex count.
#include <hostcore/host_mesh.h>

#include <vortatest/mesh_fixtures.h>

#include <gtest/gtest.h>

namespace {

// Triangles are judged one by one: a bad one is left out whole, and the good ones around it keep
// their order and indices.
TEST(HostMeshTest, TrianglesWithOutOfRangeIndicesAreDropped)
{
    // With 4 vertices the highest valid index is 3, so {1, 2, 4} goes. The value 0xFFFFFFFF would
    // catch a check that wraps round or compares signed numbers.
    struct Case
    {
        const char* name;
        size_t vertexCount;
        std::vector<quint32> indices;
        std::vector<quint32> kept;
    } cases[] = {
        {"all valid", 4, {0, 1, 2, 2, 3, 0}, {0, 1, 2, 2, 3, 0}},
        {"index equal to the count", 4, {0, 1, 2, 1, 2, 4}, {0, 1, 2}},
        {"huge index", 3, {0, 0xFFFFFFFFu, 1, 0, 1, 2}, {0, 1, 2}},
        {"trailing partial triangle", 3, {0, 1, 2, 2, 1}, {0, 1, 2}},
        {"no vertices", 0, {0, 1, 2}, {}},
        {"empty", 3, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Vertex> vertices;
        for (size_t i = 0; i < c.vertexCount; ++i)
            vertices.push_back(MakeVertex(float(i), 0, 0));
        HostMesh mesh(QStringLiteral("part"), vertices, c.indices, QStringLiteral("m"));
        EXPECT_EQ(mesh.GetIndices(), c.kept);
        // Only indices are dropped. Vertices no longer used stay, so the remaining indices still
        // point to the right ones.
        EXPECT_EQ(mesh.GetVertices().size(), c.vertexCount);
    }
}

TEST(HostMeshTest, BoxOfThePositions)
{
    // No single vertex holds all the minima or maxima, so each axis has to be gathered on its own:
    // min x is from the second vertex, max z from the first.
    std::vector<Vertex> vertices = {MakeVertex(1, -2, 3), MakeVertex(-4, 5, 0), MakeVertex(2, 2, 2)};
    HostMesh mesh(QStringLiteral("p"), vertices, {0, 1, 2}, QStringLiteral("m"));
    const TBBox<float> box = mesh.GetBBox();
    EXPECT_FLOAT_EQ(box.min.x, -4);
    EXPECT_FLOAT_EQ(box.min.y, -2);
    EXPECT_FLOAT_EQ(box.min.z, 0);
    EXPECT_FLOAT_EQ(box.max.x, 2);
    EXPECT_FLOAT_EQ(box.max.y, 5);
    EXPECT_FLOAT_EQ(box.max.z, 3);

    HostMesh empty(QStringLiteral("e"), {}, {}, QStringLiteral("m"));
    // Without vertices the box is inverted, min above max, which tells "empty" from a box of zero
    // size at the origin.
    EXPECT_GT(empty.GetBBox().min.x, empty.GetBBox().max.x);
}

TEST(HostMeshTest, BoxFixtureRunsClockwiseSeenFromOutside)
{
    std::vector<Vertex> vertices;
    std::vector<quint32> indices;
    // The box is centred on the origin, so a vertex position also serves as an outward direction
    // in the last check below.
    AppendBox(TBBox<float>{{-1, -2, -3}, {1, 2, 3}}, vertices, indices);
    // Six faces with four vertices each give 24, as corners are not shared between faces with
    // different normals; two triangles per face give 36 indices.
    ASSERT_EQ(vertices.size(), 24u);
    ASSERT_EQ(indices.size(), 36u);
    for (size_t t = 0; t < indices.size(); t += 3) {
        const Vertex& a = vertices[indices[t]];
        const Vertex& b = vertices[indices[t + 1]];
        const Vertex& c = vertices[indices[t + 2]];
        const TVec3<float> e1{b.pos.x - a.pos.x, b.pos.y - a.pos.y, b.pos.z - a.pos.z};
        const TVec3<float> e2{c.pos.x - a.pos.x, c.pos.y - a.pos.y, c.pos.z - a.pos.z};
        // Cross product of the two edges, which points to the side from which a, b, c run
        // counter-clockwise.
        const TVec3<float> n{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
        // Clockwise seen from the side the normal points to: the winding normal points away.
        EXPECT_LT(n.x * a.normal.x + n.y * a.normal.y + n.z * a.normal.z, 0.0f) << "triangle " << t / 3;
        // The normal points away from the centre.
        EXPECT_GT(a.pos.x * a.normal.x + a.pos.y * a.normal.y + a.pos.z * a.normal.z, 0.0f);
    }
}

} // namespace
