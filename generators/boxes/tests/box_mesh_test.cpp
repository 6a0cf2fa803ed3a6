#include "box_mesh.h"
#include "mesh_checks.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using Vec3 = TVec3<float>;

std::array<QVariantMap, BOX_PART_COUNT> NamedMaterials()
{
    std::array<QVariantMap, BOX_PART_COUNT> materials;
    for (int p = 0; p < BOX_PART_COUNT; ++p)
        materials[p].insert("diffuse-texture-name", QString("picture-%1").arg(p));
    return materials;
}

RecordingMeshBuilder Build(float width, float height, float length, float radius)
{
    RecordingMeshBuilder builder;
    BuildBoxMesh(width, height, length, radius, NamedMaterials(), &builder);
    return builder;
}

std::vector<const RecordingMeshBuilder::Part*> SideParts(const RecordingMeshBuilder& builder)
{
    std::vector<const RecordingMeshBuilder::Part*> sides;
    for (size_t p = 0; p < 6 && p < builder.parts.size(); ++p)
        sides.push_back(&builder.parts[p]);
    return sides;
}

// Signed distance of a point to the centred axis-aligned box of the inner corners (negative
// inside it).
float DistanceToBox(const Vec3& p, const Vec3& half)
{
    Vec3 d;
    float inside = -1e30f;
    for (int a = 0; a < 3; ++a) {
        d[a] = std::max(std::fabs(p[a]) - half[a], 0.0f);
        inside = std::max(inside, std::fabs(p[a]) - half[a]);
    }
    return inside < 0 ? inside : Length(d);
}

TEST(BoxMesh, DefaultBoxHasSevenPartsOfThePartsSizes)
{
    const RecordingMeshBuilder builder = Build(15, 20, 3, 0.2f);
    EXPECT_EQ(builder.calls.first(), "Begin");
    EXPECT_EQ(builder.calls.last(), "End");
    EXPECT_EQ(builder.beginCount, 1);
    EXPECT_EQ(builder.endCount, 1);
    ASSERT_EQ(builder.PartNames(),
              QStringList({"Left", "Right", "Front", "Back", "Bottom", "Top", "Inside"}));
    for (int p = 0; p < BOX_PART_COUNT; ++p) {
        const RecordingMeshBuilder::Part& part = builder.parts[p];
        SCOPED_TRACE(part.name.toStdString());
        EXPECT_EQ(part.material, part.name);
        EXPECT_EQ(part.parameters.value("diffuse-texture-name").toString(), QString("picture-%1").arg(p));
        // 4 flat + 4 x (18 band + 81 corner) vertices; 2 + 4 x (16 + 128) triangles.
        const size_t vertices = p == BOX_PART_INSIDE ? 2400 : 400;
        const size_t triangles = p == BOX_PART_INSIDE ? 3468 : 578;
        EXPECT_EQ(part.vertices.size(), vertices);
        EXPECT_EQ(part.indices.size(), 3 * triangles);
        ExpectWellFormed(part);
    }
}

TEST(BoxMesh, RadiusZeroGivesOneQuadPerSide)
{
    const RecordingMeshBuilder builder = Build(4, 6, 2, 0.0f);
    ASSERT_EQ(builder.parts.size(), 7u);
    // P0, P1, P3, P2 of each face with the picture's corners.
    const float uv[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int p = 0; p < 6; ++p) {
        const RecordingMeshBuilder::Part& part = builder.parts[p];
        SCOPED_TRACE(part.name.toStdString());
        ASSERT_EQ(part.vertices.size(), 4u);
        EXPECT_EQ(part.indices, (std::vector<quint32>{0, 1, 3, 3, 2, 0}));
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(part.vertices[i].u, uv[i][0]);
            EXPECT_FLOAT_EQ(part.vertices[i].v, uv[i][1]);
        }
    }
    // The front's picture has its top-left corner at the front face's top-left corner and its
    // top-right corner at the +x side.
    const RecordingMeshBuilder::Part& front = builder.parts[BOX_PART_FRONT];
    EXPECT_EQ(front.vertices[0].pos, (Vec3{-2, -1, 3}));
    EXPECT_EQ(front.vertices[1].pos, (Vec3{2, -1, 3}));
    EXPECT_EQ(front.vertices[3].pos, (Vec3{2, -1, -3}));
    EXPECT_EQ(front.vertices[0].normal, (Vec3{0, -1, 0}));
    // Upright sides have v = 0 on their upper edge; the back's picture starts on the +x side.
    const RecordingMeshBuilder::Part& back = builder.parts[BOX_PART_BACK];
    EXPECT_EQ(back.vertices[0].pos, (Vec3{2, 1, 3}));
    const RecordingMeshBuilder::Part& left = builder.parts[BOX_PART_LEFT];
    EXPECT_EQ(left.vertices[0].pos, (Vec3{-2, 1, 3}));

    const RecordingMeshBuilder::Part& inside = builder.parts[BOX_PART_INSIDE];
    EXPECT_EQ(inside.vertices.size(), 24u);
    EXPECT_EQ(inside.indices.size(), 36u);
}

TEST(BoxMesh, DefaultFrontMarginsAreRadiusOverTheWholeSide)
{
    const RecordingMeshBuilder builder = Build(15, 20, 3, 0.2f);
    const Vertex& corner = builder.parts[BOX_PART_FRONT].vertices[0];
    EXPECT_NEAR(corner.u, 0.2 / 15, 1e-6);
    EXPECT_NEAR(corner.v, 0.2 / 20, 1e-6);
    const Vertex& opposite = builder.parts[BOX_PART_FRONT].vertices[3];
    EXPECT_NEAR(opposite.u, 1 - 0.2 / 15, 1e-6);
    EXPECT_NEAR(opposite.v, 1 - 0.2 / 20, 1e-6);
}

struct SizeCase
{
    const char* name;
    float width, height, length, radius;
    float effectiveRadius;
};

const SizeCase kSizes[] = {
    {"default", 15, 20, 3, 0.2f, 0.2f},
    {"sharp edges", 4, 6, 2, 0.0f, 0.0f},
    {"radius beyond half the length", 15, 20, 3, 5.0f, 1.5f},
    {"a sphere", 2, 2, 2, 1.0f, 1.0f},
    {"a thin card", 10, 14, 0.1f, 0.04f, 0.04f},
};

TEST(BoxMesh, OutsideClockwiseUnitNormalsAndSurfaceAtRadius)
{
    for (const SizeCase& c : kSizes) {
        SCOPED_TRACE(c.name);
        const RecordingMeshBuilder builder = Build(c.width, c.height, c.length, c.radius);
        ASSERT_EQ(builder.parts.size(), 7u);
        const Vec3 half{c.width / 2 - c.effectiveRadius, c.length / 2 - c.effectiveRadius,
                        c.height / 2 - c.effectiveRadius};
        for (const RecordingMeshBuilder::Part& part : builder.parts) {
            SCOPED_TRACE(part.name.toStdString());
            ExpectWellFormed(part);
            ExpectUnitNormals(part);
            ExpectClockwiseFromNormalSide(part);
            const bool inside = part.name == "Inside";
            int off = 0, wrongWay = 0;
            for (const Vertex& v : part.vertices) {
                // Every vertex lies at the radius from the inner box, its normal pointing away
                // from it (towards it for the inner surface).
                if (std::fabs(DistanceToBox(v.pos, half) - c.effectiveRadius) > 1e-5f)
                    ++off;
                const Vec3 outside = inside ? -v.normal : v.normal;
                if (!(DistanceToBox(v.pos + outside * 1e-3f, half) > DistanceToBox(v.pos, half)))
                    ++wrongWay;
            }
            EXPECT_EQ(off, 0);
            EXPECT_EQ(wrongWay, 0);
        }
    }
}

TEST(BoxMesh, SidesTogetherAreClosed)
{
    for (const SizeCase& c : kSizes) {
        SCOPED_TRACE(c.name);
        const RecordingMeshBuilder builder = Build(c.width, c.height, c.length, c.radius);
        EXPECT_EQ(CountUnpairedEdges(SideParts(builder)), 0);
        const std::vector<const RecordingMeshBuilder::Part*> inside = {&builder.parts[BOX_PART_INSIDE]};
        EXPECT_EQ(CountUnpairedEdges(inside), 0);
    }
}

TEST(BoxMesh, TextureCoordinatesAgreeWhereVerticesOfAPartMeet)
{
    // Flat quad, bands and corner patches share their border vertices; each picture is laid
    // continuously over its side. (Not for radii that collapse a side: there distinct corners
    // of the picture meet at one point.)
    for (const SizeCase& c : kSizes) {
        if (c.effectiveRadius * 2 >= std::min({c.width, c.height, c.length}))
            continue;
        SCOPED_TRACE(c.name);
        const RecordingMeshBuilder builder = Build(c.width, c.height, c.length, c.radius);
        // The inner surface joins the six pictures, so only the sides are compared.
        for (const RecordingMeshBuilder::Part* side : SideParts(builder)) {
            const RecordingMeshBuilder::Part& part = *side;
            SCOPED_TRACE(part.name.toStdString());
            PositionWelder welder(1e-5f);
            std::map<int, TVec2<float>> uvs;
            int mismatches = 0;
            for (const Vertex& v : part.vertices) {
                const auto it = uvs.emplace(welder.Id(v.pos), TVec2<float>{v.u, v.v}).first;
                if (std::fabs(it->second.x - v.u) > 1e-6f || std::fabs(it->second.y - v.v) > 1e-6f)
                    ++mismatches;
            }
            EXPECT_EQ(mismatches, 0);
        }
    }
}

TEST(BoxMesh, RadiusIsLimitedByTheLengthAndCollapsedTrianglesAreSkipped)
{
    // Length 3 and radius 5: the effective radius is 1.5 and the inner corners coincide along y.
    // Left, right, bottom and top lose their flat quad (2) and the bands of their two sides
    // along y (2 x 16); front and back keep everything.
    const RecordingMeshBuilder builder = Build(15, 20, 3, 5.0f);
    const size_t expected[6] = {544, 544, 578, 578, 544, 544};
    size_t total = 0;
    for (int p = 0; p < 6; ++p) {
        SCOPED_TRACE(builder.parts[p].name.toStdString());
        EXPECT_EQ(builder.parts[p].vertices.size(), 400u);
        EXPECT_EQ(builder.parts[p].indices.size() / 3, expected[p]);
        total += expected[p];
    }
    EXPECT_EQ(builder.parts[BOX_PART_INSIDE].indices.size() / 3, total);
    float maxY = 0;
    for (const Vertex& v : builder.parts[BOX_PART_FRONT].vertices)
        maxY = std::max(maxY, std::fabs(v.pos.y));
    EXPECT_FLOAT_EQ(maxY, 1.5f);
}

TEST(BoxMesh, InsideRepeatsTheSidesReversedWithNegatedNormals)
{
    const RecordingMeshBuilder builder = Build(6, 5, 4, 0.5f);
    const RecordingMeshBuilder::Part& inside = builder.parts[BOX_PART_INSIDE];
    size_t vertexBase = 0, indexBase = 0;
    for (int p = 0; p < 6; ++p) {
        const RecordingMeshBuilder::Part& side = builder.parts[p];
        SCOPED_TRACE(side.name.toStdString());
        for (size_t i = 0; i < side.vertices.size(); ++i) {
            const Vertex& a = side.vertices[i];
            const Vertex& b = inside.vertices[vertexBase + i];
            ASSERT_EQ(a.pos, b.pos);
            ASSERT_EQ(-a.normal, b.normal);
            ASSERT_EQ(a.u, b.u);
            ASSERT_EQ(a.v, b.v);
        }
        for (size_t t = 0; t < side.indices.size(); t += 3) {
            ASSERT_EQ(inside.indices[indexBase + t], side.indices[t + 2] + vertexBase);
            ASSERT_EQ(inside.indices[indexBase + t + 1], side.indices[t + 1] + vertexBase);
            ASSERT_EQ(inside.indices[indexBase + t + 2], side.indices[t] + vertexBase);
        }
        vertexBase += side.vertices.size();
        indexBase += side.indices.size();
    }
    EXPECT_EQ(vertexBase, inside.vertices.size());
    EXPECT_EQ(indexBase, inside.indices.size());
}

TEST(BoxMesh, TexturesRunAcrossTheRoundedBorderAtTheFaceScale)
{
    // On the front, u grows with x and v downwards; the top band's seam lies r * pi / 4 of arc
    // beyond the flat edge, which is that arc over the face's whole width in v.
    const float w = 15, h = 20, r = 0.2f;
    const RecordingMeshBuilder builder = Build(w, h, 3, r);
    const RecordingMeshBuilder::Part& front = builder.parts[BOX_PART_FRONT];
    float minV = 1, maxV = 0, minU = 1, maxU = 0;
    for (const Vertex& v : front.vertices) {
        minV = std::min(minV, v.v);
        maxV = std::max(maxV, v.v);
        minU = std::min(minU, v.u);
        maxU = std::max(maxU, v.u);
    }
    const float seam = (r / h) * (1.0f - 3.14159265f / 4.0f);
    EXPECT_NEAR(minV, seam, 1e-5);
    EXPECT_NEAR(maxV, 1 - seam, 1e-5);
    EXPECT_NEAR(minU, (r / w) * (1.0f - 3.14159265f / 4.0f), 1e-5);
    // Along the front, u follows x at one scale.
    for (const Vertex& v : front.vertices) {
        if (v.normal.y < -0.9999f) {
            ASSERT_NEAR(v.u, 0.5f + v.pos.x / w, 1e-5);
            ASSERT_NEAR(v.v, 0.5f - v.pos.z / h, 1e-5);
        }
    }
}

TEST(BoxMesh, TangentsFollowTheTextureDirections)
{
    const RecordingMeshBuilder builder = Build(15, 20, 3, 0.2f);
    // On the flat faces u grows from P0 to P1 and v from P0 to P3.
    const struct
    {
        int part;
        Vec3 tangent, binormal;
    } flats[] = {{BOX_PART_FRONT, {1, 0, 0}, {0, 0, -1}}, {BOX_PART_BACK, {-1, 0, 0}, {0, 0, -1}},
                 {BOX_PART_LEFT, {0, -1, 0}, {0, 0, -1}}, {BOX_PART_RIGHT, {0, 1, 0}, {0, 0, -1}},
                 {BOX_PART_TOP, {1, 0, 0}, {0, -1, 0}},   {BOX_PART_BOTTOM, {1, 0, 0}, {0, 1, 0}}};
    for (const auto& f : flats) {
        const RecordingMeshBuilder::Part& part = builder.parts[f.part];
        SCOPED_TRACE(part.name.toStdString());
        EXPECT_EQ(part.vertices[0].tangent, f.tangent);
        EXPECT_EQ(part.vertices[0].binormal, f.binormal);
        for (const Vertex& v : part.vertices) {
            ASSERT_NEAR(Length(v.tangent), 1, 1e-5);
            ASSERT_NEAR(Dot(v.tangent, v.normal), 0, 1e-5);
            ASSERT_NEAR(Dot(v.binormal, v.normal), 0, 1e-5);
        }
    }
}

TEST(BoxMesh, ZeroSizeFromARecordBuildsWithoutNaN)
{
    // Loaded records are not clamped: a box of width 0 must still build finite geometry.
    const RecordingMeshBuilder builder = Build(0, 20, 3, 0.2f);
    for (const RecordingMeshBuilder::Part& part : builder.parts) {
        for (const Vertex& v : part.vertices) {
            ASSERT_TRUE(std::isfinite(v.pos.x) && std::isfinite(v.pos.y) && std::isfinite(v.pos.z));
            ASSERT_TRUE(std::isfinite(v.u) && std::isfinite(v.v)) << part.name.toStdString();
        }
    }
}

} // namespace
