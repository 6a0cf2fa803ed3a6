// The rounded box's mesh: part sizes of worked cases, a closed outer surface over a table of
// radius sets, unit outward normals, continuous texture coordinates, the inner surface.
#include "rounded_box_mesh.h"

#include <vortatest/recording_mesh_builder.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace {

using Vec3 = TVec3<float>;

// Positions closer than this are one point of the surface. The finest legitimate spacing of
// distinct vertices is the 0.001 by which a vertical radius is kept apart from its neighbours.
const float kWeld = 1e-4f;

struct Box
{
    float width, height, length;
    RoundedBoxRadii radii;
};

const Box kDefault{15.0f, 20.0f, 3.0f, {0.9f, 0.9f, 0.9f, 0.9f, 0.2f, 0.2f}};

// Every used vertex of the six outer parts mapped to one id per welded position.
struct WeldedSurface
{
    std::vector<Vec3> points;
    // Per part, per vertex: the id of its point, -1 for a vertex no triangle uses.
    std::vector<std::vector<int>> ids;

    explicit WeldedSurface(const std::array<RoundedBoxPart, 6>& parts)
    {
        for (const RoundedBoxPart& part : parts) {
            std::vector<bool> used(part.vertices.size(), false);
            for (quint32 i : part.indices)
                used[i] = true;
            std::vector<int> partIds(part.vertices.size(), -1);
            for (size_t v = 0; v < part.vertices.size(); ++v)
                if (used[v])
                    partIds[v] = Weld(part.vertices[v].pos);
            ids.push_back(partIds);
        }
    }

    int Weld(const Vec3& p)
    {
        for (size_t i = 0; i < points.size(); ++i)
            if (Distance(points[i], p) < kWeld)
                return int(i);
        points.push_back(p);
        return int(points.size() - 1);
    }
};

// Closed: after welding, every directed edge (a, b) of a triangle occurs exactly once and its
// opposite (b, a) exactly once. A triangle with two corners at one welded point has no area at
// the weld tolerance and is left out. Returns a description of the first fault, or "".
std::string ClosedSurfaceFault(const std::array<RoundedBoxPart, 6>& parts)
{
    WeldedSurface surface(parts);
    std::map<std::pair<int, int>, int> edges;
    for (size_t f = 0; f < parts.size(); ++f) {
        const std::vector<quint32>& idx = parts[f].indices;
        for (size_t t = 0; t + 2 < idx.size(); t += 3) {
            const int a = surface.ids[f][idx[t]], b = surface.ids[f][idx[t + 1]],
                      c = surface.ids[f][idx[t + 2]];
            if (a == b || b == c || c == a)
                continue;
            ++edges[{a, b}];
            ++edges[{b, c}];
            ++edges[{c, a}];
        }
    }
    if (edges.empty())
        return "no triangles";
    for (const auto& [edge, count] : edges) {
        const auto opposite = edges.find({edge.second, edge.first});
        const int opposed = opposite == edges.end() ? 0 : opposite->second;
        if (count != 1 || opposed != 1) {
            const Vec3 a = surface.points[size_t(edge.first)], b = surface.points[size_t(edge.second)];
            return "edge (" + std::to_string(a.x) + ", " + std::to_string(a.y) + ", " + std::to_string(a.z) +
                   ") -> (" + std::to_string(b.x) + ", " + std::to_string(b.y) + ", " + std::to_string(b.z) +
                   ") occurs " + std::to_string(count) + " times, its opposite " + std::to_string(opposed) +
                   " times";
        }
    }
    return "";
}

// Volume enclosed by the outer parts; positive when the triangles run clockwise seen from
// outside.
double EnclosedVolume(const std::array<RoundedBoxPart, 6>& parts)
{
    double sum = 0.0;
    for (const RoundedBoxPart& part : parts)
        for (size_t t = 0; t + 2 < part.indices.size(); t += 3) {
            const Vec3 a = part.vertices[part.indices[t]].pos, b = part.vertices[part.indices[t + 1]].pos,
                       c = part.vertices[part.indices[t + 2]].pos;
            sum += double(Dot(a, Cross(b, c)));
        }
    return -sum / 6.0;
}

// A box of size w x h x l whose twelve edges all have the radius r: the box shrunk by r on
// every side, grown by a ball of radius r.
double RoundedVolume(double w, double h, double l, double r)
{
    const double pi = 3.14159265358979;
    const double a = w - 2 * r, b = h - 2 * r, c = l - 2 * r;
    return a * b * c + 2 * r * (a * b + b * c + c * a) + pi * r * r * (a + b + c) +
           4.0 / 3.0 * pi * r * r * r;
}

// The solid when no vertical radius is below the top or bottom radius: the box whose horizontal
// section is a rectangle with corners of radius V - r (V of that corner's vertical edge, r the top
// radius above the middle and the bottom radius below), shrunk by r, grown by a ball of radius r.
// Returns the distance of p from that core and the direction from the core's nearest point.
double CoreDistance(const Box& box, const Vec3& p, Vec3* direction)
{
    const int quadrant = p.x < 0 ? (p.y < 0 ? 0 : 1) : (p.y < 0 ? 3 : 2);
    const double V = box.radii[size_t(quadrant)];
    const double r = p.z >= 0 ? box.radii[4] : box.radii[5];
    const double hw = box.width / 2, hl = box.length / 2, hh = box.height / 2;
    const double ex = std::max(std::fabs(p.x) - (hw - V), 0.0), ey = std::max(std::fabs(p.y) - (hl - V), 0.0);
    const double inner = std::sqrt(ex * ex + ey * ey);
    const double dxy = std::max(inner - (V - r), 0.0);
    const double dz = std::max(std::fabs(p.z) - (hh - r), 0.0);
    const double d = std::sqrt(dxy * dxy + dz * dz);
    if (direction && d > 0) {
        const double sx = inner > 0 ? ex / inner * (p.x < 0 ? -1 : 1) : 0,
                     sy = inner > 0 ? ey / inner * (p.y < 0 ? -1 : 1) : 0;
        *direction = Vec3{float(dxy * sx / d), float(dxy * sy / d), float(dz / d * (p.z < 0 ? -1 : 1))};
    }
    return d;
}

size_t TriangleCount(const RoundedBoxPart& part)
{
    return part.indices.size() / 3;
}

std::array<RoundedBoxPart, 6> Build(const Box& box)
{
    return BuildRoundedBoxFaces(box.width, box.height, box.length, box.radii);
}

// The radius sets every surface test runs over.
struct RadiusCase
{
    const char* name;
    Box box;
};

const RadiusCase kRadiusCases[] = {
    {"default", kDefault},
    {"all 0.2", {15.0f, 20.0f, 3.0f, {0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f}}},
    {"vertical below top", {15.0f, 20.0f, 3.0f, {0.3f, 0.3f, 0.3f, 0.3f, 0.6f, 0.6f}}},
    {"vertical above top", {15.0f, 20.0f, 3.0f, {1.2f, 0.8f, 1.0f, 0.6f, 0.5f, 0.3f}}},
    {"vertical between bottom and top", {6.0f, 4.0f, 5.0f, {0.8f, 0.8f, 0.8f, 0.8f, 1.2f, 0.4f}}},
    {"each vertical its own way", {6.0f, 4.0f, 5.0f, {1.0f, 0.1f, 0.5f, 0.0f, 0.5f, 0.3f}}},
    {"sharp vertical, round top", {6.0f, 4.0f, 5.0f, {0.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.5f}}},
    {"sharp vertical, sharp top, round bottom", {6.0f, 4.0f, 5.0f, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.5f}}},
    {"round vertical, sharp top and bottom", {15.0f, 20.0f, 3.0f, {0.9f, 0.9f, 0.9f, 0.9f, 0.0f, 0.0f}}},
    {"largest the box allows", {2.0f, 2.0f, 2.0f, {5.0f, 5.0f, 5.0f, 5.0f, 5.0f, 5.0f}}},
    {"largest on a flat box", {8.0f, 0.5f, 6.0f, {9.0f, 9.0f, 9.0f, 9.0f, 9.0f, 9.0f}}},
    {"all zero", {15.0f, 20.0f, 3.0f, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}}},
    {"top just below vertical and bottom", {6.0f, 6.0f, 6.0f, {0.5f, 0.5f, 0.5f, 0.5f, 0.499f, 0.5f}}},
};

void PrintTo(const RadiusCase& c, std::ostream* out)
{
    *out << c.name;
}

class RoundedBoxSurface : public ::testing::TestWithParam<RadiusCase>
{
};

std::string CaseName(const ::testing::TestParamInfo<RadiusCase>& info)
{
    std::string name = info.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

TEST_P(RoundedBoxSurface, IsClosed)
{
    const auto parts = Build(GetParam().box);
    for (const RoundedBoxPart& part : parts) {
        ASSERT_EQ(part.indices.size() % 3, 0u);
        for (quint32 i : part.indices)
            ASSERT_LT(i, part.vertices.size());
    }
    EXPECT_EQ(ClosedSurfaceFault(parts), "");
}

TEST_P(RoundedBoxSurface, FillsItsBoxExactly)
{
    const Box& box = GetParam().box;
    const auto parts = Build(box);
    TBBox<float> bounds = TBBox<float>::Empty();
    for (const RoundedBoxPart& part : parts)
        for (const Vertex& v : part.vertices) {
            bounds.min = ComponentMin(bounds.min, v.pos);
            bounds.max = ComponentMax(bounds.max, v.pos);
        }
    const float tolerance = 1e-5f;
    EXPECT_NEAR(bounds.min.x, -box.width / 2, tolerance);
    EXPECT_NEAR(bounds.max.x, box.width / 2, tolerance);
    EXPECT_NEAR(bounds.min.y, -box.length / 2, tolerance);
    EXPECT_NEAR(bounds.max.y, box.length / 2, tolerance);
    EXPECT_NEAR(bounds.min.z, -box.height / 2, tolerance);
    EXPECT_NEAR(bounds.max.z, box.height / 2, tolerance);
}

TEST_P(RoundedBoxSurface, NormalsAreUnitAndPointOutwards)
{
    const auto parts = Build(GetParam().box);
    for (size_t f = 0; f < parts.size(); ++f) {
        SCOPED_TRACE(BoxPartNames()[f].toStdString());
        int faults = 0;
        for (const Vertex& v : parts[f].vertices) {
            // The box is convex around the origin, so the outward normal at p has n . p > 0.
            if (std::fabs(Length(v.normal) - 1.0f) > 1e-5f || !(Dot(v.normal, v.pos) > 0.0f))
                ++faults;
        }
        EXPECT_EQ(faults, 0);
    }
}

// Every field of every vertex is finite, those of vertices no triangle uses included: the host
// takes them into its boxes and buffers all the same.
TEST_P(RoundedBoxSurface, VerticesHoldFiniteValues)
{
    const auto parts = Build(GetParam().box);
    for (size_t f = 0; f < parts.size(); ++f) {
        SCOPED_TRACE(BoxPartNames()[int(f)].toStdString());
        int bad = 0, slanted = 0;
        for (const Vertex& v : parts[f].vertices) {
            const float fields[] = {v.pos.x,      v.pos.y,      v.pos.z,     v.normal.x,  v.normal.y,
                                    v.normal.z,   v.tangent.x,  v.tangent.y, v.tangent.z, v.binormal.x,
                                    v.binormal.y, v.binormal.z, v.u,         v.v};
            for (float x : fields)
                if (!std::isfinite(x))
                    ++bad;
            // Tangent and binormal lie in the surface.
            if (std::fabs(Length(v.tangent) - 1.0f) > 1e-5f || std::fabs(Dot(v.tangent, v.normal)) > 1e-5f ||
                std::fabs(Length(v.binormal) - 1.0f) > 1e-5f || std::fabs(Dot(v.binormal, v.normal)) > 1e-5f)
                ++slanted;
        }
        EXPECT_EQ(bad, 0);
        EXPECT_EQ(slanted, 0);
    }
}

TEST_P(RoundedBoxSurface, TrianglesRunClockwiseSeenFromOutside)
{
    const auto parts = Build(GetParam().box);
    for (size_t f = 0; f < parts.size(); ++f) {
        SCOPED_TRACE(BoxPartNames()[f].toStdString());
        const RoundedBoxPart& part = parts[f];
        int inward = 0, disagreeing = 0;
        for (size_t t = 0; t + 2 < part.indices.size(); t += 3) {
            const Vertex &a = part.vertices[part.indices[t]], &b = part.vertices[part.indices[t + 1]],
                         &c = part.vertices[part.indices[t + 2]];
            // Clockwise from outside: the right-hand normal points into the box.
            const Vec3 right = Cross(b.pos - a.pos, c.pos - a.pos);
            if (!(Dot(right, a.pos + b.pos + c.pos) < 0.0f))
                ++inward;
            for (const Vertex* v : {&a, &b, &c})
                if (!(Dot(right, v->normal) < 0.0f))
                    ++disagreeing;
        }
        EXPECT_EQ(inward, 0);
        EXPECT_EQ(disagreeing, 0);
    }
}

TEST_P(RoundedBoxSurface, TextureAgreesAtCoincidentPositionsWithinAPart)
{
    const auto parts = Build(GetParam().box);
    for (size_t f = 0; f < parts.size(); ++f) {
        SCOPED_TRACE(BoxPartNames()[f].toStdString());
        const RoundedBoxPart& part = parts[f];
        std::vector<bool> used(part.vertices.size(), false);
        for (quint32 i : part.indices)
            used[i] = true;
        std::vector<const Vertex*> seen;
        int disagreeing = 0, outside = 0;
        for (size_t i = 0; i < part.vertices.size(); ++i) {
            if (!used[i])
                continue;
            const Vertex& v = part.vertices[i];
            if (!(v.u >= -1e-5f && v.u <= 1.0f + 1e-5f && v.v >= -1e-5f && v.v <= 1.0f + 1e-5f))
                ++outside;
            for (const Vertex* other : seen)
                if (Distance(other->pos, v.pos) < kWeld &&
                    (std::fabs(other->u - v.u) > 1e-4f || std::fabs(other->v - v.v) > 1e-4f))
                    ++disagreeing;
            seen.push_back(&v);
        }
        EXPECT_EQ(disagreeing, 0);
        EXPECT_EQ(outside, 0);
    }
}

TEST_P(RoundedBoxSurface, TextureRunsFromZeroToOneAcrossEachFace)
{
    const auto parts = Build(GetParam().box);
    for (size_t f = 0; f < parts.size(); ++f) {
        SCOPED_TRACE(BoxPartNames()[f].toStdString());
        const RoundedBoxPart& part = parts[f];
        float minU = 2, maxU = -2, minV = 2, maxV = -2;
        for (quint32 i : part.indices) {
            minU = std::min(minU, part.vertices[i].u);
            maxU = std::max(maxU, part.vertices[i].u);
            minV = std::min(minV, part.vertices[i].v);
            maxV = std::max(maxV, part.vertices[i].v);
        }
        EXPECT_NEAR(minU, 0.0f, 1e-5f);
        EXPECT_NEAR(maxU, 1.0f, 1e-5f);
        EXPECT_NEAR(minV, 0.0f, 1e-5f);
        EXPECT_NEAR(maxV, 1.0f, 1e-5f);
    }
}

TEST_P(RoundedBoxSurface, InsideRepeatsTheFacesFacingInwards)
{
    const auto parts = Build(GetParam().box);
    std::vector<Vertex> vertices;
    std::vector<quint32> indices;
    BuildRoundedBoxInside(parts, vertices, indices);

    size_t vertexCount = 0, indexCount = 0;
    for (const RoundedBoxPart& part : parts) {
        vertexCount += part.vertices.size();
        indexCount += part.indices.size();
    }
    ASSERT_EQ(vertices.size(), vertexCount);
    ASSERT_EQ(indices.size(), indexCount);

    int outwardNormals = 0, outsideWinding = 0;
    for (const Vertex& v : vertices)
        if (!(Dot(v.normal, v.pos) < 0.0f))
            ++outwardNormals;
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const Vec3 a = vertices[indices[t]].pos, b = vertices[indices[t + 1]].pos,
                   c = vertices[indices[t + 2]].pos;
        if (!(Dot(Cross(b - a, c - a), a + b + c) > 0.0f))
            ++outsideWinding;
    }
    EXPECT_EQ(outwardNormals, 0);
    EXPECT_EQ(outsideWinding, 0);
}

INSTANTIATE_TEST_SUITE_P(RadiusSets, RoundedBoxSurface, ::testing::ValuesIn(kRadiusCases), CaseName);

// Part sizes, counted by hand from the pieces each face carries: a flat region of 4 vertices,
// plus 16 more at each corner where the third edge is the roundest; bands of 18 vertices and 16
// triangles; domes and bowls of 153 vertices, elbows and blends of 81.
struct PartSize
{
    size_t vertices, triangles;
};

struct CountCase
{
    const char* name;
    Box box;
    PartSize side, bottom, top;
};

const CountCase kCountCases[] = {
    // Sides: 4 + 4 elbows x 81 + 4 bands x 18; 2 + 4 x 128 + 4 x 16. Top and bottom:
    // 4 x 17 + 4 domes x 153 + 4 x 18; a 66-triangle fan + 4 x 256 + 4 x 16.
    {"default", kDefault, {400, 578}, {752, 1154}, {752, 1154}},
    // Sides: blends in place of elbows. Top and bottom: square flat corners (4 vertices, 2
    // triangles) and bowls, whose first row is one point (256 - 16 triangles).
    {"all 0.2",
     {15.0f, 20.0f, 3.0f, {0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f}},
     {400, 578},
     {688, 1026},
     {688, 1026}},
    {"largest the box allows",
     {2.0f, 2.0f, 2.0f, {5.0f, 5.0f, 5.0f, 5.0f, 5.0f, 5.0f}},
     {400, 578},
     {688, 1026},
     {688, 1026}},
    // Sides: the elbows turn with radius 0 (no triangles), no bands along the top and bottom.
    // Top and bottom: domes on a sharp side (no triangles), no bands.
    {"round vertical, sharp top and bottom",
     {15.0f, 20.0f, 3.0f, {0.9f, 0.9f, 0.9f, 0.9f, 0.0f, 0.0f}},
     {364, 34},
     {680, 66},
     {680, 66}},
    // Six plain rectangles.
    {"all zero", {15.0f, 20.0f, 3.0f, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}}, {4, 2}, {4, 2}, {4, 2}},
    // Sides: one band along the top, blends at the two top corners whose last row meets the sharp
    // vertical edge in one point (128 - 8 triangles), nothing at the bottom corners. Top: bowls;
    // bottom: a plain rectangle.
    {"sharp vertical, round top, sharp bottom",
     {6.0f, 4.0f, 5.0f, {0.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.0f}},
     {4 + 2 * 81 + 18, 2 + 2 * 120 + 16},
     {4, 2},
     {4 + 4 * 153 + 4 * 18, 2 + 4 * 240 + 4 * 16}},
};

TEST(RoundedBoxMesh, PartSizesOfWorkedCases)
{
    for (const CountCase& c : kCountCases) {
        SCOPED_TRACE(c.name);
        const auto parts = Build(c.box);
        const PartSize expected[6] = {c.side, c.side, c.side, c.side, c.bottom, c.top};
        for (size_t f = 0; f < 6; ++f) {
            SCOPED_TRACE(BoxPartNames()[int(f)].toStdString());
            EXPECT_EQ(parts[f].vertices.size(), expected[f].vertices);
            EXPECT_EQ(TriangleCount(parts[f]), expected[f].triangles);
        }
    }
}

TEST(RoundedBoxMesh, BuildHandsSevenPartsToTheBuilder)
{
    RecordingMeshBuilder builder;
    std::array<QVariantMap, BOX_PART_COUNT> materials;
    for (int i = 0; i < BOX_PART_COUNT; ++i)
        materials[size_t(i)].insert("part", i);
    BuildRoundedBoxMesh(kDefault.width, kDefault.height, kDefault.length, kDefault.radii, materials,
                        &builder);

    EXPECT_EQ(builder.calls,
              QStringList({"Begin", "AddMesh:Left", "AddMesh:Right", "AddMesh:Front", "AddMesh:Back",
                           "AddMesh:Bottom", "AddMesh:Top", "AddMesh:Inside", "End"}));
    ASSERT_EQ(builder.parts.size(), 7u);
    for (int i = 0; i < BOX_PART_COUNT; ++i) {
        EXPECT_EQ(builder.parts[size_t(i)].material, builder.parts[size_t(i)].name);
        EXPECT_EQ(builder.parts[size_t(i)].parameters.value("part").toInt(), i);
    }
    const RecordingMeshBuilder::Part* inside = builder.Find("Inside");
    ASSERT_NE(inside, nullptr);
    EXPECT_EQ(inside->vertices.size(), 3104u);
    EXPECT_EQ(inside->indices.size() / 3, 4620u);
    for (const RecordingMeshBuilder::Part& part : builder.parts)
        for (const Vertex& v : part.vertices)
            ASSERT_EQ(v.mark, -1);
}

TEST(RoundedBoxMesh, EdgeRadiiAreLimitedToTheBox)
{
    struct Case
    {
        const char* name;
        Box box;
        float vertical, top, bottom;
    };
    const Case cases[] = {
        // Equal radii: the vertical ones step 0.001 away from the top radius.
        {"all 0.2", {15.0f, 20.0f, 3.0f, {0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f}}, 0.199f, 0.2f, 0.2f},
        // Limited to 2 / 2 - 0.01 = 0.99, then apart from the top radius.
        {"all 5 on 2 x 2 x 2",
         {2.0f, 2.0f, 2.0f, {5.0f, 5.0f, 5.0f, 5.0f, 5.0f, 5.0f}},
         0.989f,
         0.99f,
         0.99f},
        // Vertical by the smaller of width and length (6 / 2 - 0.01), top and bottom also by height.
        {"flat box", {8.0f, 0.5f, 6.0f, {9.0f, 9.0f, 9.0f, 9.0f, 9.0f, 9.0f}}, 2.99f, 0.24f, 0.24f},
        // Equal to the bottom radius only: one step.
        {"vertical equals bottom",
         {15.0f, 20.0f, 3.0f, {0.5f, 0.5f, 0.5f, 0.5f, 0.3f, 0.5f}},
         0.499f,
         0.3f,
         0.5f},
        // Sharp edges meeting sharp edges stay sharp.
        {"all zero", {15.0f, 20.0f, 3.0f, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}}, 0.0f, 0.0f, 0.0f},
        // No room for a step of 0.001: the vertical edges become sharp.
        {"tiny",
         {4.0f, 4.0f, 4.0f, {0.0005f, 0.0005f, 0.0005f, 0.0005f, 0.0005f, 0.0005f}},
         0.0f,
         0.0005f,
         0.0005f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::array<float, 12> R =
            RoundedBoxEdgeRadii(c.box.width, c.box.height, c.box.length, c.box.radii);
        for (int e = 0; e < 4; ++e) {
            EXPECT_FLOAT_EQ(R[size_t(e)], c.vertical);
            EXPECT_FLOAT_EQ(R[size_t(4 + e)], c.top);
            EXPECT_FLOAT_EQ(R[size_t(8 + e)], c.bottom);
        }
    }
}

TEST(RoundedBoxMesh, EachVerticalEdgeKeepsItsOwnRadius)
{
    const Box box{6.0f, 4.0f, 5.0f, {1.0f, 0.1f, 0.5f, 0.0f, 0.5f, 0.3f}};
    const std::array<float, 12> R = RoundedBoxEdgeRadii(box.width, box.height, box.length, box.radii);
    EXPECT_FLOAT_EQ(R[0], 1.0f);
    EXPECT_FLOAT_EQ(R[1], 0.1f);
    EXPECT_FLOAT_EQ(R[2], 0.499f); // equal to the top radius
    EXPECT_FLOAT_EQ(R[3], 0.0f);
}

// A vertical radius lowered away from the bottom radius must not land on the top radius: the
// corners would then have three equal radii and no piece to close them.
TEST(RoundedBoxMesh, VerticalRadiusLoweredOntoTheTopRadiusMovesOn)
{
    const float bottom = 0.5f, top = 0.5f - 0.001f;
    const Box box{6.0f, 6.0f, 6.0f, {bottom, bottom, bottom, bottom, top, bottom}};
    const std::array<float, 12> R = RoundedBoxEdgeRadii(box.width, box.height, box.length, box.radii);
    EXPECT_NE(R[0], top);
    EXPECT_NE(R[0], bottom);
    EXPECT_NEAR(R[0], 0.498f, 1e-6f);
    EXPECT_EQ(ClosedSurfaceFault(Build(box)), "");
}

// Where no vertical radius is below the top or bottom radius the surface is exactly the shrunk
// box grown by a ball: every vertex lies at the top (or bottom) radius from that core, and its
// normal points away from the core's nearest point.
TEST(RoundedBoxMesh, VerticesLieOnTheRoundedSurface)
{
    const Box boxes[] = {
        kDefault,
        {15.0f, 20.0f, 3.0f, {1.2f, 0.8f, 1.0f, 0.6f, 0.5f, 0.3f}},
        {4.0f, 3.0f, 2.5f, {1.0f, 1.0f, 1.0f, 1.0f, 0.6f, 0.2f}},
    };
    for (const Box& box : boxes) {
        SCOPED_TRACE(testing::Message() << "box " << box.width << " x " << box.height << " x " << box.length);
        const auto parts = Build(box);
        int offSurface = 0, offNormal = 0;
        for (const RoundedBoxPart& part : parts)
            for (const Vertex& v : part.vertices) {
                const double r = v.pos.z >= 0 ? box.radii[4] : box.radii[5];
                Vec3 direction{0, 0, 0};
                if (std::fabs(CoreDistance(box, v.pos, &direction) - r) > 2e-5)
                    ++offSurface;
                else if (Length(direction - v.normal) > 1e-4f)
                    ++offNormal;
            }
        EXPECT_EQ(offSurface, 0);
        EXPECT_EQ(offNormal, 0);
    }
}

// With equal radii the vertical ones are 0.001 smaller, so the surface stays within about that of
// the box rounded with one radius.
TEST(RoundedBoxMesh, EqualRadiiStayCloseToOneRoundedSurface)
{
    const Box box{3.0f, 2.0f, 2.5f, {0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f}};
    const auto parts = Build(box);
    double worst = 0;
    for (const RoundedBoxPart& part : parts)
        for (const Vertex& v : part.vertices)
            worst = std::max(worst, std::fabs(CoreDistance(box, v.pos, nullptr) - 0.4));
    EXPECT_LT(worst, 0.0012);
}

TEST(RoundedBoxMesh, EnclosedVolume)
{
    struct Case
    {
        const char* name;
        Box box;
        double volume, tolerance;
    };
    // Arcs are chords of 5.625 degrees, which lose about 0.16 % of each rounded section.
    const Case cases[] = {
        {"sharp", {15.0f, 20.0f, 3.0f, {0, 0, 0, 0, 0, 0}}, 15.0 * 20.0 * 3.0, 1e-3},
        {"all 0.5 on 2 x 2 x 2",
         {2.0f, 2.0f, 2.0f, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}},
         RoundedVolume(2, 2, 2, 0.5),
         0.012},
        {"all 0.9 on 2 x 2 x 2",
         {2.0f, 2.0f, 2.0f, {0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f}},
         RoundedVolume(2, 2, 2, 0.9),
         0.02},
        // Only the vertical edges round: the section's corners lose (1 - pi / 4) V^2 each.
        {"round vertical, sharp top and bottom",
         {4.0f, 3.0f, 2.0f, {0.5f, 0.5f, 0.5f, 0.5f, 0, 0}},
         3.0 * (4.0 * 2.0 - 4 * (1 - 3.14159265358979 / 4) * 0.25),
         0.005},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(EnclosedVolume(Build(c.box)), c.volume, c.tolerance);
    }
}

// The top face of the default box: its flat region has corners of radius 0.9 - 0.2 = 0.7 around
// (+-6.6, +-0.6), and its texture is affine there: u grows along x by 1 / Su from m3 at
// x = -7.3, v along -y by 1 / Sv from m0 at y = 1.3, with Su = 14.6 + 0.4 q, Sv = 2.6 + 0.4 q,
// m3 = 0.2 q / Su, m0 = 0.2 q / Sv.
TEST(RoundedBoxMesh, DefaultTopFlatRegion)
{
    const auto parts = Build(kDefault);
    const RoundedBoxPart& top = parts[5];
    const double q = 0.78539816339, Su = 14.6 + 0.4 * q, Sv = 2.6 + 0.4 * q;
    const double m3 = 0.2 * q / Su, m0 = 0.2 * q / Sv;
    int flat = 0, offCircle = 0, offTexture = 0;
    for (const Vertex& v : top.vertices) {
        if (v.normal.z != 1.0f)
            continue;
        ++flat;
        EXPECT_FLOAT_EQ(v.pos.z, 10.0f);
        const double ex = std::max(std::fabs(v.pos.x) - 6.6, 0.0),
                     ey = std::max(std::fabs(v.pos.y) - 0.6, 0.0);
        // On the border of the rectangle 7.3 x 1.3 (half sizes) with corners of radius 0.7.
        const bool onSide = (std::fabs(std::fabs(v.pos.x) - 7.3) < 1e-5 && ey == 0) ||
                            (std::fabs(std::fabs(v.pos.y) - 1.3) < 1e-5 && ex == 0);
        const bool onArc = ex > 0 && ey > 0 && std::fabs(std::sqrt(ex * ex + ey * ey) - 0.7) < 1e-5;
        if (!onSide && !onArc)
            ++offCircle;
        const double u = m3 + (v.pos.x + 7.3) / Su, w = m0 + (1.3 - v.pos.y) / Sv;
        if (std::fabs(u - v.u) > 1e-5 || std::fabs(w - v.v) > 1e-5)
            ++offTexture;
    }
    // The 68 vertices of the flat region, the first column of each dome (4 x 17) and the first
    // row pair of each band (4 x 2).
    EXPECT_EQ(flat, 68 + 68 + 8);
    EXPECT_EQ(offCircle, 0);
    EXPECT_EQ(offTexture, 0);
}

} // namespace
