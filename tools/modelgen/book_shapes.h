// Shapes the book templates are made of: a cover's cross-section (the "wrap", outside and inside
// together) swept up z, its top and bottom edges, page blocks whose edge texture follows the
// sheets, flat page faces and small tubes. Conventions as in mesh_kit.h: z up, outside triangles
// clockwise seen from the side the normals point to, v = 0 at the top edge of a picture.
#pragma once

#include "mesh_kit.h"

#include <functional>
#include <vector>

namespace modelgen {

// One point of a cover's cross-section in the x-y plane: the outside position, the matching point
// of the inside surface, the outward normal and the texture u.
struct WrapPoint
{
    Vec2 outer;
    Vec2 inner;
    Vec2 normal;
    double u = 0;
};

// A cross-section built segment by segment. Each segment starts with a copy of the point where the
// one before ended, carrying the new segment's normal, so corners between segments are sharp.
class Wrap
{
public:
    Wrap(Vec2 outer, Vec2 inner);

    // Straight on to (outer, inner) in `steps` equal steps; the outward normal is the right-hand
    // side of the direction of travel. Returns the index of the last point.
    size_t Line(Vec2 outer, Vec2 inner, int steps = 1);
    // Straight through the given points (outer and inner alike), e.g. stations that follow a
    // rounded corner elsewhere. Returns the index of the last point.
    size_t Through(const std::vector<Vec2>& outers, const std::vector<Vec2>& inners);
    // Smoothly through the given points with their own normals. Returns the index of the last
    // point.
    size_t Smooth(const std::vector<Vec2>& outers, const std::vector<Vec2>& inners,
                  const std::vector<Vec2>& normals);
    // A seam: the last point again with another inside point, where a thick piece (a board) meets
    // a thin one (the spine cloth). Returns its index.
    size_t Jump(Vec2 inner);
    // A convex arc about `centre` from angle a0 to a1 (degrees), radii for the outside and the
    // inside, normals pointing away from the centre. Returns the index of the last point.
    size_t Arc(Vec2 centre, double outerRadius, double innerRadius, double a0, double a1, int steps);

    size_t Last() const { return points.size() - 1; }
    // Outer arc length from point `first` to point `last`.
    double Length(size_t first, size_t last) const;
    // u by outer arc length, u0 at `first` to u1 at `last`.
    void SetU(size_t first, size_t last, double u0, double u1);
    // Turns points first..last (positions and normals) about the pivot by `angle` radians,
    // counter-clockwise seen from above.
    void Rotate(size_t first, size_t last, Vec2 pivot, double angle);

    std::vector<WrapPoint> points;

private:
    void Start(Vec2 normal);
};

// The outline of a face seen from the front, as height and outward normal (in x-z) at each x:
// the top and the bottom edge.
struct EdgeLine
{
    std::function<double(double x)> z;
    std::function<Vec2(double x)> normal; // (nx, nz)
};
struct Heights
{
    EdgeLine bottom;
    EdgeLine top;
};
// A rectangle from z0 to z1.
Heights FlatHeights(double z0, double z1);
// From z0 to z1 with the two corners on the fore-edge side (at xForeEdge) rounded by `radius`.
Heights RoundedForeEdge(double z0, double z1, double xForeEdge, double radius);

// n + 1 stations evenly from x0 to x1.
std::vector<double> Stations(double x0, double x1, int n);

// Stations along x for a face that ends at a rounded corner: evenly spaced from x0 to the corner's
// start, then by equal angles round the corner to xForeEdge (increasing x).
std::vector<double> CornerStations(double x0, double xForeEdge, double radius, int flatSteps,
                                   int cornerSteps);

// The surface of points first..last swept up z through `rows` (fractions 0..1 of each column's
// height range). `outside` takes the outer points facing along the normals, else the inner points
// facing against them. u from the points, v = (zTop - z) / (zTop - zBottom).
void AddWrapSurface(Mesh& mesh, const Wrap& wrap, size_t first, size_t last, bool outside, const Heights& h,
                    const std::vector<double>& rows, double zBottom, double zTop);
// The top or bottom edge of points first..last: the strip between the outer and the inner point at
// the edge's height, facing along the edge's normal; v 0 on the top edge, 1 on the bottom one.
void AddWrapEdge(Mesh& mesh, const Wrap& wrap, size_t first, size_t last, bool top, const Heights& h);

// A flat face in the plane y = const facing -y (front) or +y, over the stations xs with the
// heights h, through `rows`; uv from the position.
void AddFaceAlongX(Mesh& mesh, const std::vector<double>& xs, double y, bool facingFront, const Heights& h,
                   const std::vector<double>& rows, const std::function<Vec2(Vec3)>& uv);

// The edges of a block of pages standing upright: its top, its fore-edge at x1 and its bottom
// (following h), from x0 to x1 and y0 to y1. The sheets run parallel to the covers, so u is the
// position through the thickness (y) and v runs along the edge.
void AddStandingPageEdges(Mesh& mesh, const std::vector<double>& xs, double y0, double y1, const Heights& h);

// A flat convex or concave polygon (counter-clockwise seen from above) at height z facing up or
// down.
void AddPolygon(Mesh& mesh, const std::vector<Vec2>& polygon, double z, bool up,
                const std::function<Vec2(Vec3)>& uv);

// A tube of `sides` sides and the given radius along a polyline in 3D (closed at neither end).
void AddTube(Mesh& mesh, const std::vector<Vec3>& path, double radius, int sides);

// Points of the half ellipse about centre with semi-axes (ax, ay) on the -x side, from
// (centre.x, centre.y - ay) round to (centre.x, centre.y + ay).
std::vector<Vec2> HalfEllipseBack(Vec2 centre, double ax, double ay, int steps);

// Moves and turns every vertex of mesh (from firstVertex) about the z axis through pivot.
void RotateAboutZ(Mesh& mesh, size_t firstVertex, Vec2 pivot, double angle);

} // namespace modelgen
