// A small kit for building template meshes: vectors, one-material meshes, and the shapes
// the packaging templates are made of (box faces, rounded-rectangle walls and caps, prisms,
// lathes). Everything follows the system's conventions: z up, outside triangles clockwise
// when seen from the side the normals point to, v = 0 at the top edge of a picture.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace modelgen {

struct Vec2
{
    double x = 0, y = 0;
};

struct Vec3
{
    double x = 0, y = 0, z = 0;
};

inline Vec2 operator+(Vec2 a, Vec2 b)
{
    return {a.x + b.x, a.y + b.y};
}
inline Vec2 operator-(Vec2 a, Vec2 b)
{
    return {a.x - b.x, a.y - b.y};
}
inline Vec2 operator*(Vec2 a, double s)
{
    return {a.x * s, a.y * s};
}
inline Vec3 operator+(Vec3 a, Vec3 b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 operator-(Vec3 a, Vec3 b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 operator-(Vec3 a)
{
    return {-a.x, -a.y, -a.z};
}
inline Vec3 operator*(Vec3 a, double s)
{
    return {a.x * s, a.y * s, a.z * s};
}
double Dot(Vec3 a, Vec3 b);
Vec3 Cross(Vec3 a, Vec3 b);
double Length(Vec3 a);
Vec3 Normalized(Vec3 a);
double Length(Vec2 a);
Vec2 Normalized(Vec2 a);

// Joint indices and weights of one vertex of a skinned mesh (at most four joints).
struct SkinWeights
{
    std::array<uint16_t, 4> joints{};
    std::array<float, 4> weights{};
};

// The geometry of one part: one material, a triangle list.
struct Mesh
{
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<SkinWeights> skin; // empty, or one entry per vertex
    std::vector<uint32_t> indices;

    uint32_t AddVertex(Vec3 position, Vec3 normal, Vec2 uv);
    size_t VertexCount() const { return positions.size(); }
    size_t TriangleCount() const { return indices.size() / 3; }
    bool IsSkinned() const { return !skin.empty(); }
};

enum class Facing
{
    Outward, // the surface faces the way the shape's normals point
    Inward   // the same surface seen from the other side: normals negated, winding reversed
};

// Adds triangle (a, b, c), swapping two corners if needed so that it runs clockwise seen from
// the side `towards` points to. Triangles without area are skipped.
void AddOrientedTriangle(Mesh& mesh, uint32_t a, uint32_t b, uint32_t c, Vec3 towards);

// A quad p0 p1 p2 p3 going round its face, all four with normal n and the given uv.
void AddQuad(Mesh& mesh, const std::array<Vec3, 4>& p, Vec3 n, const std::array<Vec2, 4>& uv);

// The six faces of an axis-aligned box, numbered and textured as the procedural boxes do:
// on each face u grows from its corner P0 to P1 and v from P0 to P3; on the four upright
// faces v = 0 is the upper edge.
enum class BoxFace
{
    Left,
    Right,
    Front,
    Back,
    Bottom,
    Top
};
void AddBoxFace(Mesh& mesh, Vec3 min, Vec3 max, BoxFace face, Facing facing = Facing::Outward);
void AddBox(Mesh& mesh, Vec3 min, Vec3 max, Facing facing = Facing::Outward);

// A point of an outline in the xy plane with its outward unit normal.
struct ProfilePoint
{
    Vec2 p;
    Vec2 n;
};
using Polyline = std::vector<ProfilePoint>;

// The outline of a rectangle with rounded corners, seen from above, as its four sides in the
// order front (-y), right (+x), back (+y), left (-x). Each side runs from left to right as seen
// from outside and ends at the 45-degree seams of its corners, so that each side owns half of
// each rounded corner; with radius 0 the sides end at the corners.
struct RoundedRect
{
    std::array<Polyline, 4> sides;
};
RoundedRect MakeRoundedRect(double width, double length, double radius, int segmentsPerQuarter,
                            Vec2 centre = {});
// The whole closed outline, counter-clockwise seen from above, without repeated points.
Polyline Loop(const RoundedRect& rect);
// Length of a polyline.
double ArcLength(const Polyline& line);

// A rectangular opening in a wall: arc-length range along the wall's polyline and z range.
struct WallHole
{
    double s0, s1, z0, z1;
};

// The upright wall over a polyline from zBottom to zTop, normals from the polyline, u by arc
// length from 0 to 1 along it, v = 0 at zTop to 1 at zBottom. Holes leave their cells out.
void AddWall(Mesh& mesh, const Polyline& line, double zBottom, double zTop, Facing facing,
             const std::vector<WallHole>& holes = {});

using UvMap = std::function<Vec2(Vec3)>;

// The flat cap of a convex closed outline at height z, facing up (+z) or down (-z).
void AddCap(Mesh& mesh, const Polyline& loop, double z, bool facingUp, const UvMap& uv);

// The flat ring between two closed outlines of the same point count at height z.
void AddRing(Mesh& mesh, const Polyline& outer, const Polyline& inner, double z, bool facingUp,
             const UvMap& uv);

// A straight prism over a simple polygon (counter-clockwise seen from above) from zBottom to
// zTop: sharp-edged walls (u by arc length) and, on request, the caps (ear-clipped, so the
// polygon may be concave); caps use `uv`.
void AddPrism(Mesh& mesh, const std::vector<Vec2>& polygon, double zBottom, double zTop, bool caps,
              const UvMap& uv);

// Triangulates a simple polygon counter-clockwise seen from above; returns index triples.
std::vector<uint32_t> EarClip(const std::vector<Vec2>& polygon);

// A surface of revolution about the z axis: profile points (radius, z) swept from angle0 to
// angle1 (radians, counter-clockwise seen from above) in `segments` steps. The outside is the
// left of the profile's direction in the (radius, z) plane turned a quarter clockwise, so a
// profile running upwards faces away from the axis. Normals are smooth along the profile unless
// `sharpProfile`; u runs with the angle, v with the arc length from the profile's first point.
void AddLathe(Mesh& mesh, const std::vector<Vec2>& profile, int segments, double angle0, double angle1,
              bool sharpProfile);

// Gives every vertex of `mesh` from `firstVertex` on full weight on the joint `jointOf` returns.
void BindRigid(Mesh& mesh, size_t firstVertex, const std::function<uint16_t(Vec3)>& jointOf);

// Box of the positions: min and max corners (min > max when empty).
struct Bounds
{
    Vec3 min{1e300, 1e300, 1e300};
    Vec3 max{-1e300, -1e300, -1e300};
    void Add(Vec3 p);
};
Bounds MeshBounds(const Mesh& mesh);

} // namespace modelgen
