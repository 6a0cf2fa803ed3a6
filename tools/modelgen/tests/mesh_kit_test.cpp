/*
 * Checks the mesh builders mostly by measure: area, signed volume and winding are compared with
 * values worked out by hand, so the tests seldom depend on vertex order. A surface counts as
 * closed when its volume is the same from two origins. Curves are drawn as chords, and the
 * expected values are those of the chord shapes, not of true circles; the sphere is only held
 * between bounds. Outlines come first, then the walls, caps and rings built on them, then free
 * polygons, lathes and joint binding.
 */
#include "mesh_checks.h"
#include "mesh_kit.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace modelgen;
using checks::Area;
using checks::SignedVolume;
using checks::WrongWindings;

namespace {

const double kPi = std::acos(-1.0);

bool Near(Vec3 a, Vec3 b, double eps = 1e-9)
{
    return Length(a - b) < eps;
}

// Finds a corner by its texture coordinate, so the box face test need not know the order in which
// vertices are added. The result is -1 when none matches and must be checked before it is used as
// an index.
int FindUv(const Mesh& m, Vec2 uv)
{
    for (size_t i = 0; i < m.uvs.size(); ++i)
        if (std::fabs(m.uvs[i].x - uv.x) < 1e-12 && std::fabs(m.uvs[i].y - uv.y) < 1e-12)
            return static_cast<int>(i);
    return -1;
}

// Area of a rounded rectangle whose quarter circles are drawn with 8 chords each.
double ChordRoundedRectArea(double w, double l, double r)
{
    // The four corner squares, 4 r * r, are taken away and 32 thin triangles put back. Each has
    // two sides of length r with an angle of pi / 16 between them, so its area is r * r * sin(pi /
    // 16) / 2, which makes 16 r * r * sin(pi / 16) in all.
    return w * l - 4 * r * r + 16 * r * r * std::sin(kPi / 16);
}

double ChordRoundedRectPerimeter(double w, double l, double r)
{
    // The straight runs are followed by 32 chords, each spanning pi / 16 and so 2 r sin(pi / 32)
    // long.
    return 2 * (w - 2 * r) + 2 * (l - 2 * r) + 32 * 2 * r * std::sin(kPi / 32);
}

} // namespace

TEST(BoxFaceTest, CornersNormalsAndTextureFollowTheBoxTable)
{
    // Corners worked out by hand for the box (-1,-2,-3)..(1,2,3): P0 has uv (0,0), P1 (1,0),
    // P3 (0,1); upright faces have v = 0 at the top.
    struct Case
    {
        BoxFace face;
        Vec3 normal, p0, p1, p3;
    } cases[] = {
        {BoxFace::Left, {-1, 0, 0}, {-1, 2, 3}, {-1, -2, 3}, {-1, 2, -3}},
        {BoxFace::Right, {1, 0, 0}, {1, -2, 3}, {1, 2, 3}, {1, -2, -3}},
        {BoxFace::Front, {0, -1, 0}, {-1, -2, 3}, {1, -2, 3}, {-1, -2, -3}},
        {BoxFace::Back, {0, 1, 0}, {1, 2, 3}, {-1, 2, 3}, {1, 2, -3}},
        {BoxFace::Bottom, {0, 0, -1}, {-1, -2, -3}, {1, -2, -3}, {-1, 2, -3}},
        {BoxFace::Top, {0, 0, 1}, {-1, 2, 3}, {1, 2, 3}, {-1, -2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.face));
        Mesh m;
        AddBoxFace(m, {-1, -2, -3}, {1, 2, 3}, c.face);
        ASSERT_EQ(m.VertexCount(), 4u);
        ASSERT_EQ(m.TriangleCount(), 2u);
        for (const Vec3& n : m.normals)
            EXPECT_TRUE(Near(n, c.normal));
        const int i0 = FindUv(m, {0, 0}), i1 = FindUv(m, {1, 0}), i3 = FindUv(m, {0, 1});
        ASSERT_GE(i0, 0);
        ASSERT_GE(i1, 0);
        ASSERT_GE(i3, 0);
        EXPECT_TRUE(Near(m.positions[i0], c.p0));
        EXPECT_TRUE(Near(m.positions[i1], c.p1));
        EXPECT_TRUE(Near(m.positions[i3], c.p3));
        EXPECT_EQ(WrongWindings(m), 0);
    }
}

TEST(BoxTest, ClosedOutwardAndInwardVolumes)
{
    Mesh out, in;
    AddBox(out, {-1, -2, -3}, {1, 2, 3});
    AddBox(in, {-1, -2, -3}, {1, 2, 3}, Facing::Inward);
    // Six faces of four vertices each: corners are not shared, because each face needs its own
    // normal and texture coordinates.
    EXPECT_EQ(out.VertexCount(), 24u);
    EXPECT_EQ(out.TriangleCount(), 12u);
    // 2 x 4 x 6 = 48; the same from a far origin means the surface is closed.
    EXPECT_NEAR(SignedVolume({&out}), 48, 1e-9);
    EXPECT_NEAR(SignedVolume({&out}, {50, -70, 11}), 48, 1e-9);
    // An inward box turns its winding round, which makes the volume negative. Its normals turn
    // too, so WrongWindings still finds nothing; the sign and the normal check below are what tell
    // the two boxes apart.
    EXPECT_NEAR(SignedVolume({&in}), -48, 1e-9);
    EXPECT_EQ(WrongWindings(out), 0);
    EXPECT_EQ(WrongWindings(in), 0);
    for (size_t i = 0; i < in.VertexCount(); ++i)
        EXPECT_LT(Dot(in.normals[i], in.positions[i]), 0) << "inside normals point to the centre";
}

TEST(OrientedTriangleTest, SkipsTrianglesWithoutArea)
{
    // The first triangle has three distinct points on one line, the second a repeated vertex.
    // WrongWindings would count either as wrong, since a zero cross product never gives a negative
    // dot product.
    Mesh m;
    const uint32_t a = m.AddVertex({0, 0, 0}, {0, 0, 1}, {});
    const uint32_t b = m.AddVertex({1, 0, 0}, {0, 0, 1}, {});
    const uint32_t c = m.AddVertex({2, 0, 0}, {0, 0, 1}, {});
    AddOrientedTriangle(m, a, b, c, {0, 0, 1});
    AddOrientedTriangle(m, a, a, b, {0, 0, 1});
    EXPECT_TRUE(m.indices.empty());
}

TEST(RoundedRectTest, SidesMeetAtSeamsAndKeepTheirRadius)
{
    struct Case
    {
        double w, l, r;
        // A side starts and ends in the middle of a corner. With 8 chords a corner it has 5 points
        // from each half corner, 10 in all, even where the straight part has shrunk to nothing;
        // with radius 0 just the two end points remain.
        size_t pointsPerSide;
    } cases[] = {{10, 4, 1, 10}, {10, 4, 0, 2}, {3, 2, 5, 10} /* radius limited to 1 */};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r);
        const RoundedRect rect = MakeRoundedRect(c.w, c.l, c.r, 8);
        // Repeats the limit expected of MakeRoundedRect: for 3 x 2 with radius 5 it is min(5, 1.5,
        // 1) = 1.
        const double r = std::min({c.r, c.w / 2, c.l / 2});
        for (int k = 0; k < 4; ++k) {
            const Polyline& side = rect.sides[k];
            ASSERT_EQ(side.size(), c.pointsPerSide);
            // The modulo makes the fourth side meet the first, so the outline has no gap.
            const Polyline& next = rect.sides[(k + 1) % 4];
            EXPECT_LT(Length(side.back().p - next.front().p), 1e-12);
            for (const ProfilePoint& p : side) {
                EXPECT_NEAR(Length(p.n), 1, 1e-12);
                // The point lies on the outline: inside the box and on its edge band or arc.
                EXPECT_LE(std::fabs(p.p.x), c.w / 2 + 1e-12);
                EXPECT_LE(std::fabs(p.p.y), c.l / 2 + 1e-12);
                // copysign picks the arc centre in the point's own quadrant, so one formula serves
                // all four corners.
                const Vec2 centre{std::copysign(c.w / 2 - r, p.p.x), std::copysign(c.l / 2 - r, p.p.y)};
                const bool onArc = std::fabs(Length(p.p - centre) - r) < 1e-9;
                const bool onEdge = std::fabs(std::fabs(p.p.x) - c.w / 2) < 1e-12 ||
                                    std::fabs(std::fabs(p.p.y) - c.l / 2) < 1e-12;
                EXPECT_TRUE(onArc || onEdge);
            }
        }
        // The front side runs left to right seen from the front and faces -y in its middle.
        const Polyline& front = rect.sides[0];
        EXPECT_LT(front.front().p.x, front.back().p.x);
        if (r > 0) {
            // The seam lies halfway round the corner, so its normal points at 45 degrees between
            // left and front.
            EXPECT_NEAR(front.front().n.x, -std::sqrt(0.5), 1e-12);
            EXPECT_NEAR(front.front().n.y, -std::sqrt(0.5), 1e-12);
        }
        // The stretch from the last point back to the first is added by hand, because the loop is
        // measured as an open line.
        EXPECT_NEAR(ArcLength(Loop(rect)) + Length(Loop(rect).back().p - Loop(rect).front().p),
                    ChordRoundedRectPerimeter(c.w, c.l, r), 1e-9);
    }
}

TEST(WallTest, ClosedRoundedPrismHasTheOutlineVolume)
{
    const double w = 6, l = 3, r = 0.75, zb = -1, zt = 2;
    const RoundedRect rect = MakeRoundedRect(w, l, r, 8);
    Mesh m;
    for (const Polyline& side : rect.sides)
        AddWall(m, side, zb, zt, Facing::Outward);
    auto uv = [](Vec3 p) { return Vec2{p.x, p.y}; };
    // The flag gives the side a cap faces: true for up at zt, false for down at zb. A cap facing
    // the wrong way would spoil the volume and its independence of the origin.
    AddCap(m, Loop(rect), zt, true, uv);
    AddCap(m, Loop(rect), zb, false, uv);
    const double expected = ChordRoundedRectArea(w, l, r) * (zt - zb);
    EXPECT_NEAR(SignedVolume({&m}), expected, 1e-9);
    EXPECT_NEAR(SignedVolume({&m}, {-40, 30, 90}), expected, 1e-9);
    EXPECT_EQ(WrongWindings(m), 0);
}

TEST(WallTest, TextureRunsAlongTheSideAndDownTheHeight)
{
    const RoundedRect rect = MakeRoundedRect(4, 2, 0, 8);
    Mesh m;
    AddWall(m, rect.sides[0], 0, 5, Facing::Outward);
    ASSERT_EQ(m.VertexCount(), 4u);
    for (size_t i = 0; i < m.VertexCount(); ++i) {
        // The side runs from x = -2 to 2 and v starts at the top, so the corner at x = 2, z = 0
        // has uv (1, 1).
        EXPECT_NEAR(m.uvs[i].x, (m.positions[i].x + 2) / 4, 1e-12);
        EXPECT_NEAR(m.uvs[i].y, (5 - m.positions[i].z) / 5, 1e-12);
    }
}

TEST(WallTest, HoleLeavesItsAreaOut)
{
    // A flat 8 x 4 wall with a 2 x 1 opening: 32 - 2 = 30, and no triangle inside the opening.
    const RoundedRect rect = MakeRoundedRect(8, 2, 0, 8);
    // The first two numbers are distances along the side, the last two heights. The side starts at
    // x = -4, so 3 to 5 means x from -1 to 1, which is why 4 is added to c.x below.
    const WallHole hole{3, 5, 1, 2};
    Mesh m;
    AddWall(m, rect.sides[0], 0, 4, Facing::Outward, {hole});
    EXPECT_NEAR(Area(m), 30, 1e-9);
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vec3 c =
            (m.positions[m.indices[i]] + m.positions[m.indices[i + 1]] + m.positions[m.indices[i + 2]]) *
            (1.0 / 3);
        // A large triangle could cover the opening with its middle outside it; the area check
        // above catches that case.
        const bool inside = c.x + 4 > hole.s0 && c.x + 4 < hole.s1 && c.z > hole.z0 && c.z < hole.z1;
        EXPECT_FALSE(inside);
    }
    EXPECT_EQ(WrongWindings(m), 0);
}

TEST(RingTest, AreaIsOuterMinusInner)
{
    // The inner outline is the outer one moved in by 0.5 on every side, radius included, so the
    // ring is equally wide all round.
    const RoundedRect outer = MakeRoundedRect(6, 4, 1, 8), inner = MakeRoundedRect(5, 3, 0.5, 8);
    Mesh m;
    AddRing(m, Loop(outer), Loop(inner), 1, true, [](Vec3) { return Vec2{}; });
    EXPECT_NEAR(Area(m), ChordRoundedRectArea(6, 4, 1) - ChordRoundedRectArea(5, 3, 0.5), 1e-9);
    EXPECT_EQ(WrongWindings(m), 0);
}

TEST(EarClipTest, ConcavePolygonsKeepTheirArea)
{
    struct Case
    {
        const char* name;
        std::vector<Vec2> polygon;
        double area;
    } cases[] = {
        {"L shape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 3},
        {"arrow", {{0, 0}, {4, 2}, {0, 4}, {1, 2}}, 8 - 2}, // big triangle less the notch
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint32_t> tris = EarClip(c.polygon);
        // A simple polygon of n corners splits into n - 2 triangles: the L shape has 6 corners, so
        // 4 triangles and 12 indices.
        ASSERT_EQ(tris.size(), 3 * (c.polygon.size() - 2));
        double area = 0;
        for (size_t i = 0; i < tris.size(); i += 3) {
            const Vec2 a = c.polygon[tris[i]], b = c.polygon[tris[i + 1]], d = c.polygon[tris[i + 2]];
            const double signedArea = ((b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x)) / 2;
            // A positive sign means counter-clockwise. As no triangle may count negatively, an
            // overlap would show as too large a sum instead of cancelling out.
            EXPECT_GT(signedArea, 0);
            area += signedArea;
        }
        EXPECT_NEAR(area, c.area, 1e-12);
    }
    EXPECT_THROW(EarClip({{0, 0}, {0, 1}, {1, 1}, {1, 0}}), std::invalid_argument) << "clockwise outline";
}

TEST(PrismTest, ConcaveExtrusionIsClosed)
{
    Mesh m;
    AddPrism(m, {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 0, 3, true, [](Vec3 p) {
        return Vec2{p.x, p.y};
    });
    // The L shape has area 3 and the height is 3, so the volume is 9.
    EXPECT_NEAR(SignedVolume({&m}), 9, 1e-9);
    EXPECT_NEAR(SignedVolume({&m}, {10, 10, 10}), 9, 1e-9);
    EXPECT_EQ(WrongWindings(m), 0);
}

TEST(LatheTest, CylinderFacesOutwardAndSphereIsClosed)
{
    Mesh cylinder;
    // Profile points are radius and height, listed from bottom to top; the sphere's arc below runs
    // the same way, so both face outward.
    AddLathe(cylinder, {{1, 0}, {1, 2}}, 16, 0, 2 * kPi, false);
    for (size_t i = 0; i < cylinder.VertexCount(); ++i) {
        const Vec3 p = cylinder.positions[i];
        EXPECT_NEAR(std::hypot(p.x, p.y), 1, 1e-12);
        // The normals are those of the true cylinder, straight out from the axis at each vertex,
        // not those of the flat facets.
        EXPECT_TRUE(Near(cylinder.normals[i], Vec3{p.x, p.y, 0}));
    }
    // Sixteen flat facets, each a chord of 2 sin(pi / 16) wide and 2 high.
    EXPECT_NEAR(Area(cylinder), 16 * 2 * std::sin(kPi / 16) * 2, 1e-9);
    EXPECT_EQ(WrongWindings(cylinder), 0);

    std::vector<Vec2> arc;
    for (int k = 0; k <= 12; ++k) {
        const double a = -kPi / 2 + kPi * k / 12;
        arc.push_back({std::cos(a), std::sin(a)});
    }
    // Rounding leaves the cosine at the poles slightly off zero. An exact 0 puts both ends on the
    // axis, where the ring shrinks to a point.
    arc.front().x = arc.back().x = 0;
    Mesh sphere;
    AddLathe(sphere, arc, 24, 0, 2 * kPi, false);
    const double v = SignedVolume({&sphere});
    EXPECT_NEAR(v, SignedVolume({&sphere}, {3, -2, 5}), 1e-9);
    // The facets lie inside the true sphere, so the volume must stay below 4 pi / 3, yet come
    // within 5 percent of it.
    EXPECT_GT(v, 0.95 * 4 * kPi / 3);
    EXPECT_LT(v, 4 * kPi / 3);
    EXPECT_EQ(WrongWindings(sphere), 0);
}

TEST(BindRigidTest, FullWeightOnTheChosenJoint)
{
    Mesh m;
    AddBoxFace(m, {0, 0, 0}, {1, 1, 1}, BoxFace::Front);
    // The joint is chosen from the vertex position: the face's upper edge at z = 1 goes to joint
    // 1, the lower one at z = 0 to joint 0.
    BindRigid(m, 0, [](Vec3 p) -> uint16_t { return p.z > 0.5 ? 1 : 0; });
    ASSERT_EQ(m.skin.size(), m.VertexCount());
    for (size_t i = 0; i < m.VertexCount(); ++i) {
        EXPECT_EQ(m.skin[i].joints[0], m.positions[i].z > 0.5 ? 1 : 0);
        EXPECT_EQ(m.skin[i].weights[0], 1.0f);
        EXPECT_EQ(m.skin[i].weights[1] + m.skin[i].weights[2] + m.skin[i].weights[3], 0.0f);
    }
    // Vertices added to a skinned mesh afterwards get an entry too.
    m.AddVertex({}, {}, {});
    EXPECT_EQ(m.skin.size(), m.VertexCount());
}
