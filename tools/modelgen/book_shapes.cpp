/*
 * Builds the geometry of bent sheets such as covers from a Wrap, a walk through the xy plane whose
 * points pair an outer and an inner position with a normal and a texture u. Line, Through, Smooth,
 * Jump and Arc extend the walk from its last point, and SetU and Rotate then adjust index ranges
 * of it. A Heights supplies the bottom and top z for any x, so AddWrapSurface and AddWrapEdge can
 * raise the walk into faces and rims that meet at the same borders. The other functions append
 * flat faces, page edges, polygons and tubes to a Mesh. Each notes the vertex count before adding,
 * because its triangle indices are offset by it.
 */
#include "book_shapes.h"

#include <cmath>
#include <stdexcept>

namespace modelgen {

namespace {

const double kPi = std::acos(-1.0);

// Walking along +x gives (0, -1), so a wrap's outer side lies to the right of its direction of
// travel.
Vec2 RightNormal(Vec2 from, Vec2 to)
{
    const Vec2 d = Normalized(to - from);
    return {d.y, -d.x};
}

// The angle is in radians, and a positive one turns +x toward +y.
Vec2 Turn(Vec2 v, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

} // namespace

// The zero normal marks the first point as not yet directed; Start fills it in once the first
// segment is known.
Wrap::Wrap(Vec2 outer, Vec2 inner)
{
    points.push_back({outer, inner, {}, 0});
}

// Begins a segment with its own normal. Except on the untouched first point, it repeats the last
// point, so both segments keep their own normal at the shared position and the crease shades
// sharply.
void Wrap::Start(Vec2 normal)
{
    WrapPoint& last = points.back();
    if (points.size() == 1 && last.normal.x == 0 && last.normal.y == 0) {
        last.normal = normal;
        return;
    }
    WrapPoint copy = last;
    copy.normal = normal;
    points.push_back(copy);
}

size_t Wrap::Line(Vec2 outer, Vec2 inner, int steps)
{
    // Taken by value because Start and the loop push into points, which can reallocate and would
    // leave a reference dangling.
    const WrapPoint from = points.back();
    const Vec2 n = RightNormal(from.outer, outer);
    Start(n);
    for (int k = 1; k <= steps; ++k) {
        const double t = double(k) / steps;
        points.push_back(
            {from.outer + (outer - from.outer) * t, from.inner + (inner - from.inner) * t, n, 0});
    }
    return Last();
}

// All the points share the normal of the chord from the current point to the last outer one, so a
// slightly uneven run still shades as one flat face.
size_t Wrap::Through(const std::vector<Vec2>& outers, const std::vector<Vec2>& inners)
{
    if (outers.size() != inners.size() || outers.empty())
        throw std::invalid_argument("Through needs matching outer and inner points");
    const Vec2 n = RightNormal(points.back().outer, outers.back());
    Start(n);
    for (size_t k = 0; k < outers.size(); ++k)
        points.push_back({outers[k], inners[k], n, 0});
    return Last();
}

size_t Wrap::Smooth(const std::vector<Vec2>& outers, const std::vector<Vec2>& inners,
                    const std::vector<Vec2>& normals)
{
    if (outers.size() != inners.size() || outers.size() != normals.size() || outers.empty())
        throw std::invalid_argument("Smooth needs matching points and normals");
    // Start supplies the point for index 0, which is then moved to the given position; the loop
    // therefore begins at 1. On a fresh wrap this replaces the constructor's position.
    Start(normals[0]);
    points.back().outer = outers[0];
    points.back().inner = inners[0];
    for (size_t k = 1; k < outers.size(); ++k)
        points.push_back({outers[k], inners[k], normals[k], 0});
    return Last();
}

// Steps only the inner side: the outer position and normal repeat, so the outer surface gains a
// strip of no width while the inner one gains the step.
size_t Wrap::Jump(Vec2 inner)
{
    WrapPoint copy = points.back();
    copy.inner = inner;
    points.push_back(copy);
    return Last();
}

// Angles are in degrees, and steps must be at least 1 because it divides. The normals point away
// from the centre, which matches the right-hand side of travel only when a1 is greater than a0.
// From 0 to 90 in 2 steps gives points at 0, 45 and 90 degrees, the first of them written over the
// point from Start.
size_t Wrap::Arc(Vec2 centre, double outerRadius, double innerRadius, double a0, double a1, int steps)
{
    for (int k = 0; k <= steps; ++k) {
        const double a = (a0 + (a1 - a0) * k / steps) * kPi / 180;
        const Vec2 dir{std::cos(a), std::sin(a)};
        if (k == 0) {
            Start(dir);
            points.back().outer = centre + dir * outerRadius;
            points.back().inner = centre + dir * innerRadius;
            continue;
        }
        points.push_back({centre + dir * outerRadius, centre + dir * innerRadius, dir, 0});
    }
    return Last();
}

double Wrap::Length(size_t first, size_t last) const
{
    double s = 0;
    // The namespace is spelled out because the member Length hides the free function here.
    for (size_t i = first + 1; i <= last; ++i)
        s += modelgen::Length(points[i].outer - points[i - 1].outer);
    return s;
}

// Spreads u by distance along the outer side. Outer points at distances 0, 3, 3 and 4 with u from
// 0 to 1 get 0, 0.75, 0.75 and 1, so the two points of a crease share one u and the picture runs
// on across it. Where two ranges share an index, the later call decides its u.
void Wrap::SetU(size_t first, size_t last, double u0, double u1)
{
    const double total = Length(first, last);
    double s = 0;
    for (size_t i = first; i <= last; ++i) {
        if (i > first)
            s += modelgen::Length(points[i].outer - points[i - 1].outer);
        points[i].u = total > 0 ? u0 + (u1 - u0) * s / total : u0;
    }
}

// The angle is in radians, unlike Arc's, and both ends of the range are included. The normals turn
// without the pivot because they are directions.
void Wrap::Rotate(size_t first, size_t last, Vec2 pivot, double angle)
{
    for (size_t i = first; i <= last; ++i) {
        WrapPoint& p = points[i];
        p.outer = pivot + Turn(p.outer - pivot, angle);
        p.inner = pivot + Turn(p.inner - pivot, angle);
        p.normal = Turn(p.normal, angle);
    }
}

Heights FlatHeights(double z0, double z1)
{
    Heights h;
    // An edge normal is a Vec2 in the xz plane: its second component is z, not y.
    h.bottom = {[z0](double) { return z0; }, [](double) { return Vec2{0, -1}; }};
    h.top = {[z1](double) { return z1; }, [](double) { return Vec2{0, 1}; }};
    return h;
}

// Rounds both fore-edge corners with a quarter circle centred at cx. With the fore-edge at 6 and
// radius 0.5, cx is 5.5; at x = 5.8 the lift is 0.5 - 0.4 = 0.1 and the top normal is (0.6, 0.8).
// The lambdas capture by value, so the Heights stays valid after the return.
Heights RoundedForeEdge(double z0, double z1, double xForeEdge, double radius)
{
    const double cx = xForeEdge - radius;
    auto lift = [=](double x) {
        if (x <= cx)
            return 0.0;
        // Past the fore-edge the distance is held at the radius, which keeps the root real and the
        // lift at its full value.
        const double dx = std::min(x - cx, radius);
        return radius - std::sqrt(std::max(0.0, radius * radius - dx * dx));
    };
    auto normal = [=](double x, double sign) {
        if (x <= cx)
            return Vec2{0, sign};
        const double dx = std::min(x - cx, radius);
        return Normalized(Vec2{dx, sign * std::sqrt(std::max(0.0, radius * radius - dx * dx))});
    };
    Heights h;
    h.bottom = {[=](double x) { return z0 + lift(x); }, [=](double x) { return normal(x, -1); }};
    h.top = {[=](double x) { return z1 - lift(x); }, [=](double x) { return normal(x, 1); }};
    return h;
}

std::vector<double> Stations(double x0, double x1, int n)
{
    std::vector<double> xs;
    for (int k = 0; k <= n; ++k)
        xs.push_back(x0 + (x1 - x0) * k / n);
    return xs;
}

// Even steps up to the start of the corner, then steps at equal angles round it. With radius 1 and
// 3 corner steps the offsets from cx are 0.5, 0.87 and 1, closing up where RoundedForeEdge is
// steepest. The corner loop starts at 1 because the flat part already ends on cx.
std::vector<double> CornerStations(double x0, double xForeEdge, double radius, int flatSteps, int cornerSteps)
{
    std::vector<double> xs;
    const double cx = xForeEdge - radius;
    for (int k = 0; k <= flatSteps; ++k)
        xs.push_back(x0 + (cx - x0) * k / flatSteps);
    for (int k = 1; k <= cornerSteps; ++k)
        xs.push_back(cx + radius * std::sin(0.5 * kPi * k / cornerSteps));
    return xs;
}

// Makes one column of vertices per wrap point. The rows are fractions of the local height, so they
// must run from 0 to 1 for the surface to reach the rims of AddWrapEdge. In contrast v comes from
// the absolute z between zBottom and zTop, so a rounded corner crops the picture instead of
// squeezing it.
void AddWrapSurface(Mesh& mesh, const Wrap& wrap, size_t first, size_t last, bool outside, const Heights& h,
                    const std::vector<double>& rows, double zBottom, double zTop)
{
    const uint32_t base = static_cast<uint32_t>(mesh.VertexCount());
    const size_t nRows = rows.size();
    for (size_t i = first; i <= last; ++i) {
        const WrapPoint& p = wrap.points[i];
        const Vec2 q = outside ? p.outer : p.inner;
        const Vec3 n = outside ? Vec3{p.normal.x, p.normal.y, 0} : Vec3{-p.normal.x, -p.normal.y, 0};
        const double z0 = h.bottom.z(q.x), z1 = h.top.z(q.x);
        for (double t : rows) {
            const double z = z0 + (z1 - z0) * t;
            mesh.AddVertex({q.x, q.y, z}, n, {p.u, (zTop - z) / (zTop - zBottom)});
        }
    }
    // Written as a sum because last - first would wrap round in size_t if first were the larger.
    for (size_t c = 0; c + first < last; ++c)
        for (size_t r = 0; r + 1 < nRows; ++r) {
            const uint32_t a = base + static_cast<uint32_t>(c * nRows + r);
            const uint32_t b = a + static_cast<uint32_t>(nRows);
            const Vec3 towards = mesh.normals[a] + mesh.normals[b];
            AddOrientedTriangle(mesh, a, b, b + 1, towards);
            AddOrientedTriangle(mesh, b + 1, a + 1, a, towards);
        }
}

void AddWrapEdge(Mesh& mesh, const Wrap& wrap, size_t first, size_t last, bool top, const Heights& h)
{
    const EdgeLine& edge = top ? h.top : h.bottom;
    const uint32_t base = static_cast<uint32_t>(mesh.VertexCount());
    for (size_t i = first; i <= last; ++i) {
        const WrapPoint& p = wrap.points[i];
        // The order fixes the indexing below: even offsets are outer vertices, odd ones inner.
        for (const Vec2& q : {p.outer, p.inner}) {
            const Vec2 n = edge.normal(q.x);
            mesh.AddVertex({q.x, q.y, edge.z(q.x)}, {n.x, 0, n.y}, {p.u, top ? 0.0 : 1.0});
        }
    }
    for (size_t c = 0; c + first < last; ++c) {
        const uint32_t a = base + static_cast<uint32_t>(2 * c);
        const uint32_t b = a + 2;
        const Vec3 towards = mesh.normals[a] + mesh.normals[b];
        AddOrientedTriangle(mesh, a, b, b + 1, towards);
        AddOrientedTriangle(mesh, b + 1, a + 1, a, towards);
    }
}

// Front means toward -y. Each column spans the heights at its own x, so the face follows rounded
// corners if xs has stations there, as CornerStations provides.
void AddFaceAlongX(Mesh& mesh, const std::vector<double>& xs, double y, bool facingFront, const Heights& h,
                   const std::vector<double>& rows, const std::function<Vec2(Vec3)>& uv)
{
    const Vec3 n{0, facingFront ? -1.0 : 1.0, 0};
    const uint32_t base = static_cast<uint32_t>(mesh.VertexCount());
    const size_t nRows = rows.size();
    for (double x : xs) {
        const double z0 = h.bottom.z(x), z1 = h.top.z(x);
        for (double t : rows) {
            const Vec3 p{x, y, z0 + (z1 - z0) * t};
            mesh.AddVertex(p, n, uv(p));
        }
    }
    for (size_t c = 0; c + 1 < xs.size(); ++c)
        for (size_t r = 0; r + 1 < nRows; ++r) {
            const uint32_t a = base + static_cast<uint32_t>(c * nRows + r);
            const uint32_t b = a + static_cast<uint32_t>(nRows);
            AddOrientedTriangle(mesh, a, b, b + 1, n);
            AddOrientedTriangle(mesh, b + 1, a + 1, a, n);
        }
}

// Needs xs non-empty and running toward the fore-edge. The spine side stays open, as the outline
// is not closed.
void AddStandingPageEdges(Mesh& mesh, const std::vector<double>& xs, double y0, double y1, const Heights& h)
{
    // The outline in x-z: along the top from the spine side, down the fore-edge, back along the
    // bottom; each point with its outward normal.
    struct OutlinePoint
    {
        double x, z;
        Vec2 n;
    };
    std::vector<OutlinePoint> outline;
    for (double x : xs)
        outline.push_back({x, h.top.z(x), h.top.normal(x)});
    const double xf = xs.back();
    // The fore-edge gets its own two points with a +x normal, so square corners stay sharp.
    outline.push_back({xf, h.top.z(xf), {1, 0}});
    outline.push_back({xf, h.bottom.z(xf), {1, 0}});
    for (size_t k = xs.size(); k-- > 0;)
        outline.push_back({xs[k], h.bottom.z(xs[k]), h.bottom.normal(xs[k])});

    double total = 0;
    std::vector<double> along{0};
    for (size_t k = 1; k < outline.size(); ++k) {
        total += std::hypot(outline[k].x - outline[k - 1].x, outline[k].z - outline[k - 1].z);
        along.push_back(total);
    }
    const uint32_t base = static_cast<uint32_t>(mesh.VertexCount());
    for (size_t k = 0; k < outline.size(); ++k) {
        const OutlinePoint& o = outline[k];
        const Vec3 n{o.n.x, 0, o.n.y};
        // For xs of 0 and 6 and heights of 0 to 10 the outline is 6 + 10 + 6 = 22 long, so the
        // fore-edge runs from v = 0.27 to 0.73.
        const double v = total > 0 ? along[k] / total : 0;
        mesh.AddVertex({o.x, y0, o.z}, n, {0, v});
        mesh.AddVertex({o.x, y1, o.z}, n, {1, v});
    }
    for (size_t k = 0; k + 1 < outline.size(); ++k) {
        const uint32_t a = base + static_cast<uint32_t>(2 * k);
        const uint32_t b = a + 2;
        const Vec3 towards = mesh.normals[a] + mesh.normals[b];
        AddOrientedTriangle(mesh, a, b, b + 1, towards);
        AddOrientedTriangle(mesh, b + 1, a + 1, a, towards);
    }
}

void AddPolygon(Mesh& mesh, const std::vector<Vec2>& polygon, double z, bool up,
                const std::function<Vec2(Vec3)>& uv)
{
    const Vec3 n{0, 0, up ? 1.0 : -1.0};
    const uint32_t base = static_cast<uint32_t>(mesh.VertexCount());
    for (const Vec2& p : polygon) {
        const Vec3 q{p.x, p.y, z};
        mesh.AddVertex(q, n, uv(q));
    }
    const std::vector<uint32_t> triangles = EarClip(polygon);
    for (size_t t = 0; t + 2 < triangles.size(); t += 3)
        AddOrientedTriangle(mesh, base + triangles[t], base + triangles[t + 1], base + triangles[t + 2], n);
}

void AddTube(Mesh& mesh, const std::vector<Vec3>& path, double radius, int sides)
{
    if (path.size() < 2)
        return;
    const uint32_t base = static_cast<uint32_t>(mesh.VertexCount());
    for (size_t i = 0; i < path.size(); ++i) {
        const Vec3 prev = path[i == 0 ? 0 : i - 1], next = path[i + 1 < path.size() ? i + 1 : i];
        const Vec3 tangent = Normalized(next - prev);
        Vec3 side = Cross(tangent, {0, 0, 1});
        // A tangent along z has no cross product with z, so x serves as the reference instead.
        if (Length(side) < 1e-9)
            side = Cross(tangent, {1, 0, 0});
        side = Normalized(side);
        const Vec3 up = Cross(side, tangent);
        // The last vertex of a ring repeats the first position with u = 1, so the texture does not
        // run backwards over the seam.
        for (int k = 0; k <= sides; ++k) {
            const double a = 2 * kPi * k / sides;
            const Vec3 n = side * std::cos(a) + up * std::sin(a);
            mesh.AddVertex(path[i] + n * radius, n, {double(k) / sides, double(i) / (path.size() - 1)});
        }
    }
    const uint32_t ring = static_cast<uint32_t>(sides + 1);
    for (uint32_t i = 0; i + 1 < path.size(); ++i)
        for (uint32_t k = 0; k < static_cast<uint32_t>(sides); ++k) {
            const uint32_t a = base + i * ring + k, b = a + ring;
            const Vec3 towards = mesh.normals[a] + mesh.normals[a + 1];
            AddOrientedTriangle(mesh, a, b, b + 1, towards);
            AddOrientedTriangle(mesh, b + 1, a + 1, a, towards);
        }
}

// With 2 steps and positive radii it gives the lowest-y point, the point at centre.x - ax, then
// the highest-y point.
std::vector<Vec2> HalfEllipseBack(Vec2 centre, double ax, double ay, int steps)
{
    std::vector<Vec2> points;
    for (int k = 0; k <= steps; ++k) {
        const double a = -0.5 * kPi - kPi * k / steps; // -90 deg round through -180 to -270
        points.push_back({centre.x + ax * std::cos(a), centre.y + ay * std::sin(a)});
    }
    return points;
}

// Turns every vertex from firstVertex to the end of the mesh, so a part must be turned before
// anything else is appended. The angle is in radians.
void RotateAboutZ(Mesh& mesh, size_t firstVertex, Vec2 pivot, double angle)
{
    for (size_t i = firstVertex; i < mesh.VertexCount(); ++i) {
        Vec3& p = mesh.positions[i];
        const Vec2 q = pivot + Turn(Vec2{p.x, p.y} - pivot, angle);
        p.x = q.x;
        p.y = q.y;
        Vec3& n = mesh.normals[i];
        const Vec2 m = Turn(Vec2{n.x, n.y}, angle);
        n.x = m.x;
        n.y = m.y;
    }
}

} // namespace modelgen
