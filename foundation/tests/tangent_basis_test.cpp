// Tangent and binormal of a vertex from its triangle.
#include "math_expect.h"

#include <cmath>
#include <cstdint>

namespace {

// The host's vertex record: position, normal, tangent, binormal, u, v and a mark.
struct TestVertex
{
    TVec3<float> pos, normal, tangent, binormal;
    float u, v;
    int32_t mark;
};
static_assert(sizeof(TestVertex) == 60, "");

TestVertex MakeVertex(TVec3<float> pos, float u, float v, TVec3<float> normal = {0, 0, 1})
{
    return {pos, normal, {9, 9, 9}, {9, 9, 9}, u, v, -1};
}

TEST(TangentBasis, Table)
{
    const float h = std::sqrt(0.5f);
    struct Case
    {
        const char* name;
        TestVertex a, b, c;
        TVec3<float> normal, tangent, binormal;
    };
    const Case cases[] = {
        {"texture axes along x and y, long normal",
         MakeVertex({0, 0, 0}, 0, 0, {0, 0, 2}),
         MakeVertex({-1, 0, 0}, -1, 0),
         MakeVertex({0, -1, 0}, 0, -1),
         {0, 0, 1},
         {1, 0, 0},
         {0, 1, 0}},
        {"mirrored u (negative determinant)",
         MakeVertex({0, 0, 0}, 0, 0),
         MakeVertex({-1, 0, 0}, 1, 0),
         MakeVertex({0, -1, 0}, 0, -1),
         {0, 0, 1},
         {-1, 0, 0},
         {0, 1, 0}},
        // u = x + y, v = y, so dP/du = (1, 0, 0) and dP/dv = (-1, 1, 0): the binormal is not
        // made orthogonal to the tangent.
        {"sheared texture",
         MakeVertex({0, 0, 0}, 0, 0),
         MakeVertex({-1, 0, 0}, -1, 0),
         MakeVertex({0, -1, 0}, -1, -1),
         {0, 0, 1},
         {1, 0, 0},
         {-h, h, 0}},
        {"coinciding texture coordinates",
         MakeVertex({0, 0, 0}, 0.5f, 0.5f),
         MakeVertex({1, 0, 0}, 0.5f, 0.5f),
         MakeVertex({0, 1, 0}, 0.5f, 0.5f),
         {0, 0, 1},
         {1, 0, 0},
         {0, 1, 0}},
        // The fallback tangent (1, 0, 0) lies along this normal and vanishes when made
        // orthogonal to it; it stays zero rather than NaN.
        {"coinciding texture coordinates, normal along x",
         MakeVertex({0, 0, 0}, 0, 0, {3, 0, 0}),
         MakeVertex({0, 1, 0}, 0, 0),
         MakeVertex({0, 0, 1}, 0, 0),
         {1, 0, 0},
         {0, 0, 0},
         {0, 1, 0}},
        // A normal tilted off the triangle's plane: both vectors lose their part along it.
        {"tilted normal",
         MakeVertex({0, 0, 0}, 0, 0, {1, 0, 1}),
         MakeVertex({-1, 0, 0}, -1, 0),
         MakeVertex({0, -1, 0}, 0, -1),
         {h, 0, h},
         {h, 0, -h},
         {0, 1, 0}},
        {"zero normal stays zero",
         MakeVertex({0, 0, 0}, 0, 0, {0, 0, 0}),
         MakeVertex({-2, 0, 0}, -1, 0),
         MakeVertex({0, -2, 0}, 0, -1),
         {0, 0, 0},
         {1, 0, 0},
         {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestVertex a = c.a;
        const TestVertex b = c.b, cc = c.c;
        ComputeTangentBasis(a, b, cc);
        EXPECT_TRUE(Near(a.normal, c.normal, 1e-6f));
        EXPECT_TRUE(Near(a.tangent, c.tangent, 1e-6f));
        EXPECT_TRUE(Near(a.binormal, c.binormal, 1e-6f));
        // Nothing else changes.
        EXPECT_TRUE(Near(a.pos, c.a.pos, 0));
        EXPECT_EQ(a.u, c.a.u);
        EXPECT_EQ(a.v, c.a.v);
        EXPECT_EQ(a.mark, -1);
        EXPECT_TRUE(Near(b.tangent, c.b.tangent, 0));
        EXPECT_TRUE(Near(cc.binormal, c.c.binormal, 0));
    }
}

TEST(TangentBasis, TangentFollowsTheTextureOnAGeneralTriangle)
{
    // Texture coordinates given by u = 2x - y + 3z, v = x + y over a triangle in the plane
    // z = 0.25 x: the tangent is the direction within the plane in which v stays constant and
    // u grows.
    auto uv = [](TVec3<float> p) { return TVec2<float>{2 * p.x - p.y + 3 * p.z, p.x + p.y}; };
    const TVec3<float> pa = {0.2f, 0.1f, 0.05f}, pb = {1.2f, -0.4f, 0.3f}, pc = {-0.5f, 0.8f, -0.125f};
    const TVec3<float> n = Normalized(Cross(pb - pa, pc - pa));
    TestVertex a = MakeVertex(pa, uv(pa).x, uv(pa).y, n);
    const TestVertex b = MakeVertex(pb, uv(pb).x, uv(pb).y), c = MakeVertex(pc, uv(pc).x, uv(pc).y);
    ComputeTangentBasis(a, b, c);

    // In the plane, v constant means moving along d with dx + dy = 0 and dz = 0.25 dx.
    const TVec3<float> expectedTangent = Normalized(TVec3<float>{1, -1, 0.25f});
    EXPECT_TRUE(Near(a.tangent, expectedTangent, 1e-5f));
    // And the binormal along which u stays constant: 2 dx - dy + 0.75 dx = 0.
    const TVec3<float> expectedBinormal = Normalized(TVec3<float>{1, 2.75f, 0.25f});
    EXPECT_TRUE(Near(a.binormal, expectedBinormal, 1e-5f));
}

} // namespace
