/*
 * Builds triangle meshes for boxes, walls, caps, rings, prisms and lathes by appending to a Mesh
 * the caller passes in. The shape functions add vertices through Mesh::AddVertex and hand the
 * indices to AddOrientedTriangle, which settles the winding from a direction, so they need not get
 * the corner order right themselves. Outlines come from MakeRoundedRect, are joined by Loop and
 * can go on to AddWall, AddCap or AddRing. No shape reuses the vertices of another. BindRigid has
 * to follow the shapes it binds, since it gives joints to vertices that already exist.
 */
#include "mesh_kit.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace modelgen {

double Dot(Vec3 a, Vec3 b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vec3 Cross(Vec3 a, Vec3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double Length(Vec3 a)
{
    return std::sqrt(Dot(a, a));
}

// A zero vector comes back unchanged instead of being divided by zero, so the result can have
// length 0.
Vec3 Normalized(Vec3 a)
{
    const double l = Length(a);
    return l > 0 ? a * (1.0 / l) : a;
}

double Length(Vec2 a)
{
    return std::sqrt(a.x * a.x + a.y * a.y);
}

Vec2 Normalized(Vec2 a)
{
    const double l = Length(a);
    return l > 0 ? a * (1.0 / l) : a;
}

uint32_t Mesh::AddVertex(Vec3 position, Vec3 normal, Vec2 uv)
{
    positions.push_back(position);
    normals.push_back(normal);
    uvs.push_back(uv);
    // Once a mesh is skinned, skin must keep one entry per vertex; the new entry has zero weights
    // until it is filled, for example by BindRigid.
    if (!skin.empty())
        skin.emplace_back();
    return static_cast<uint32_t>(positions.size() - 1);
}

// With corners (0,0,0), (1,0,0), (0,1,0) and towards = +z, the cross product is +z and the dot
// product 1, so b and c change places and the triangle runs clockwise seen from above. Only the
// sign counts, so towards need not have unit length.
void AddOrientedTriangle(Mesh& mesh, uint32_t a, uint32_t b, uint32_t c, Vec3 towards)
{
    const Vec3 pa = mesh.positions[a];
    const Vec3 cross = Cross(mesh.positions[b] - pa, mesh.positions[c] - pa);
    if (Dot(cross, cross) <= 0)
        return;
    // Clockwise seen from `towards` means the right-hand normal points away from the viewer.
    if (Dot(cross, towards) > 0)
        std::swap(b, c);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// Takes four vertices of its own, so neighbouring faces keep separate normals and the edge between
// them looks sharp.
void AddQuad(Mesh& mesh, const std::array<Vec3, 4>& p, Vec3 n, const std::array<Vec2, 4>& uv)
{
    uint32_t v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = mesh.AddVertex(p[i], n, uv[i]);
    AddOrientedTriangle(mesh, v[0], v[1], v[2], n);
    AddOrientedTriangle(mesh, v[2], v[3], v[0], n);
}

namespace {

// Corners are listed in the order that receives the texture corners (0,0), (1,0), (1,1), (0,1).
// The rows of the table must follow the order of BoxFace, which AddBoxFace uses as the index.
struct FaceRow
{
    int corners[4];
    Vec3 normal;
};

// Corner c has bit 0 set on the +x side, bit 1 on +y, bit 2 on +z.
const FaceRow kBoxFaces[6] = {
    {{6, 4, 0, 2}, {-1, 0, 0}}, // Left
    {{5, 7, 3, 1}, {1, 0, 0}},  // Right
    {{4, 5, 1, 0}, {0, -1, 0}}, // Front
    {{7, 6, 2, 3}, {0, 1, 0}},  // Back
    {{0, 1, 3, 2}, {0, 0, -1}}, // Bottom
    {{6, 7, 5, 4}, {0, 0, 1}},  // Top
};

Vec3 BoxCorner(Vec3 min, Vec3 max, int c)
{
    return {(c & 1) ? max.x : min.x, (c & 2) ? max.y : min.y, (c & 4) ? max.z : min.z};
}

} // namespace

void AddBoxFace(Mesh& mesh, Vec3 min, Vec3 max, BoxFace face, Facing facing)
{
    const FaceRow& row = kBoxFaces[static_cast<int>(face)];
    std::array<Vec3, 4> p;
    for (int i = 0; i < 4; ++i)
        p[i] = BoxCorner(min, max, row.corners[i]);
    // Turning the normal round is enough for an inward face: AddQuad winds its triangles by it,
    // while positions and texture corners stay the same.
    const Vec3 n = facing == Facing::Outward ? row.normal : -row.normal;
    AddQuad(mesh, p, n, {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}});
}

void AddBox(Mesh& mesh, Vec3 min, Vec3 max, Facing facing)
{
    for (int f = 0; f < 6; ++f)
        AddBoxFace(mesh, min, max, static_cast<BoxFace>(f), facing);
}

// With 4 segments per quarter, half is 2, so a rounded side has 3 points on the corner where it
// starts and 3 on the one where it ends; the straight run is the step between the two arcs. An odd
// count would have no point at the 45-degree seam and is refused.
RoundedRect MakeRoundedRect(double width, double length, double radius, int segmentsPerQuarter, Vec2 centre)
{
    if (segmentsPerQuarter < 2 || segmentsPerQuarter % 2 != 0)
        throw std::invalid_argument("segments per quarter must be even and at least 2");
    const double hw = width / 2, hl = length / 2;
    const double r = std::max(0.0, std::min({radius, hw, hl}));
    // Corner centres in loop order: front-right, back-right, back-left, front-left; each side
    // runs from the seam of the corner before it to the seam of the corner after it.
    const Vec2 fr{hw - r, -hl + r}, br{hw - r, hl - r}, bl{-hw + r, hl - r}, fl{-hw + r, -hl + r};
    const double kPi = std::acos(-1.0);
    const double quarter = kPi / 2;
    const int half = segmentsPerQuarter / 2;

    auto arc = [&](Polyline& out, Vec2 c, double from, int steps) {
        for (int k = 0; k <= steps; ++k) {
            const double a = from + k * quarter / segmentsPerQuarter;
            const Vec2 n{std::cos(a), std::sin(a)};
            out.push_back({centre + c + n * r, n});
        }
    };
    // Side k starts at the seam of corner A (angle startA) and ends at the seam of corner B.
    auto side = [&](Vec2 a, double startA, Vec2 b, double tangentB, Vec2 sideNormal) {
        Polyline line;
        // Without a radius the arcs would pile several points with turning normals on one corner;
        // two points with the side's own normal keep it sharp.
        if (r <= 0) {
            line.push_back({centre + a, sideNormal});
            line.push_back({centre + b, sideNormal});
            return line;
        }
        arc(line, a, startA, half);
        Polyline second;
        arc(second, b, tangentB, half);
        line.insert(line.end(), second.begin(), second.end());
        return line;
    };
    RoundedRect rect;
    // The angles go round once: the front runs from 225 to 270 degrees about fl, then from 270 to
    // 315 about fr, where the right side takes over.
    rect.sides[0] = side(fl, 5 * kPi / 4, fr, 3 * quarter, {0, -1}); // front
    rect.sides[1] = side(fr, 7 * kPi / 4, br, 0, {1, 0});            // right
    rect.sides[2] = side(br, kPi / 4, bl, quarter, {0, 1});          // back
    rect.sides[3] = side(bl, 3 * kPi / 4, fl, kPi, {-1, 0});         // left
    return rect;
}

// The last point of a side lies on the first point of the next, so it is left out: with 6 points a
// side the loop has 20. At a corner without radius, the normal kept is that of the side starting
// there.
Polyline Loop(const RoundedRect& rect)
{
    Polyline loop;
    for (const Polyline& s : rect.sides)
        loop.insert(loop.end(), s.begin(), s.end() - 1);
    return loop;
}

double ArcLength(const Polyline& line)
{
    double s = 0;
    for (size_t i = 1; i < line.size(); ++i)
        s += Length(line[i].p - line[i - 1].p);
    return s;
}

// Lays a grid of columns along the line and rows up the wall, with extra ones at hole edges, then
// leaves out the cells inside holes. For a straight wall 10 long and 10 high with a hole from 2 to
// 4 along it and 3 to 5 up, the columns are 0, 2, 4, 10 and the rows 0, 3, 5, 10, so one of nine
// cells is dropped. The last column is not joined to the first, so a closed wall needs its first
// point repeated at the end.
void AddWall(Mesh& mesh, const Polyline& line, double zBottom, double zTop, Facing facing,
             const std::vector<WallHole>& holes)
{
    if (line.size() < 2 || zTop <= zBottom)
        return;
    struct Column
    {
        double s;
        ProfilePoint point;
    };
    std::vector<Column> columns;
    double s = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        if (i > 0) {
            const double segment = Length(line[i].p - line[i - 1].p);
            // Hole edges that fall inside this segment become columns of their own.
            std::vector<double> cuts;
            for (const WallHole& h : holes)
                for (double c : {h.s0, h.s1})
                    if (c > s && c < s + segment)
                        cuts.push_back(c);
            std::sort(cuts.begin(), cuts.end());
            for (double c : cuts) {
                const double t = (c - s) / segment;
                const ProfilePoint& a = line[i - 1];
                const ProfilePoint& b = line[i];
                columns.push_back({c, {a.p + (b.p - a.p) * t, Normalized(a.n + (b.n - a.n) * t)}});
            }
            s += segment;
        }
        columns.push_back({s, line[i]});
    }
    const double total = s;
    std::vector<double> rows{zBottom, zTop};
    for (const WallHole& h : holes)
        for (double z : {h.z0, h.z1})
            if (z > zBottom && z < zTop)
                rows.push_back(z);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());

    const double sign = facing == Facing::Outward ? 1.0 : -1.0;
    const size_t nRows = rows.size();
    const uint32_t base = static_cast<uint32_t>(mesh.VertexCount());
    for (const Column& c : columns)
        for (double z : rows)
            mesh.AddVertex({c.point.p.x, c.point.p.y, z}, Vec3{c.point.n.x, c.point.n.y, 0} * sign,
                           {total > 0 ? c.s / total : 0, (zTop - z) / (zTop - zBottom)});
    auto inHole = [&](double sc, double zc) {
        for (const WallHole& h : holes)
            if (sc > h.s0 && sc < h.s1 && zc > h.z0 && zc < h.z1)
                return true;
        return false;
    };
    for (size_t c = 0; c + 1 < columns.size(); ++c) {
        for (size_t r = 0; r + 1 < nRows; ++r) {
            // Because hole edges are grid lines, a cell lies wholly inside or wholly outside a
            // hole, so testing its middle is enough.
            if (inHole((columns[c].s + columns[c + 1].s) / 2, (rows[r] + rows[r + 1]) / 2))
                continue;
            // Vertices were added column by column with z rising, so the next index is one row up
            // and nRows further is the next column.
            const uint32_t bl = base + static_cast<uint32_t>(c * nRows + r);
            const uint32_t tl = bl + 1;
            const uint32_t br = bl + static_cast<uint32_t>(nRows);
            const uint32_t tr = br + 1;
            const Vec3 towards = mesh.normals[bl] + mesh.normals[br];
            AddOrientedTriangle(mesh, tl, tr, br, towards);
            AddOrientedTriangle(mesh, br, bl, tl, towards);
        }
    }
}

// Fans out from the average of the points, which lies inside a convex outline; in a concave one
// the triangles could cover ground outside it.
void AddCap(Mesh& mesh, const Polyline& loop, double z, bool facingUp, const UvMap& uv)
{
    if (loop.size() < 3)
        return;
    Vec3 c{};
    for (const ProfilePoint& p : loop)
        c = c + Vec3{p.p.x, p.p.y, z};
    c = c * (1.0 / loop.size());
    const Vec3 n{0, 0, facingUp ? 1.0 : -1.0};
    const uint32_t centre = mesh.AddVertex(c, n, uv(c));
    const uint32_t first = static_cast<uint32_t>(mesh.VertexCount());
    for (const ProfilePoint& p : loop) {
        const Vec3 q{p.p.x, p.p.y, z};
        mesh.AddVertex(q, n, uv(q));
    }
    const uint32_t count = static_cast<uint32_t>(loop.size());
    for (uint32_t i = 0; i < count; ++i)
        AddOrientedTriangle(mesh, centre, first + i, first + (i + 1) % count, n);
}

// Points are paired by index, so both outlines must start at matching places and run the same way
// round.
void AddRing(Mesh& mesh, const Polyline& outer, const Polyline& inner, double z, bool facingUp,
             const UvMap& uv)
{
    if (outer.size() != inner.size())
        throw std::invalid_argument("ring outlines differ in point count");
    const Vec3 n{0, 0, facingUp ? 1.0 : -1.0};
    const uint32_t count = static_cast<uint32_t>(outer.size());
    const uint32_t o = static_cast<uint32_t>(mesh.VertexCount());
    for (const ProfilePoint& p : outer) {
        const Vec3 q{p.p.x, p.p.y, z};
        mesh.AddVertex(q, n, uv(q));
    }
    const uint32_t in = static_cast<uint32_t>(mesh.VertexCount());
    for (const ProfilePoint& p : inner) {
        const Vec3 q{p.p.x, p.p.y, z};
        mesh.AddVertex(q, n, uv(q));
    }
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t j = (i + 1) % count;
        AddOrientedTriangle(mesh, o + i, o + j, in + j, n);
        AddOrientedTriangle(mesh, in + j, in + i, o + i, n);
    }
}

namespace {

double Cross2(Vec2 a, Vec2 b)
{
    return a.x * b.y - a.y * b.x;
}

// Expects a counter-clockwise triangle. Points on an edge count as inside, so EarClip also rejects
// an ear that another corner touches.
bool InsideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c)
{
    return Cross2(b - a, p - a) >= 0 && Cross2(c - b, p - b) >= 0 && Cross2(a - c, p - c) >= 0;
}

} // namespace

// Each pass cuts off one convex corner whose triangle holds no other corner, until three are left,
// giving n - 2 triangles; fewer than three points give none. For the square (0,0), (1,0), (1,1),
// (0,1) the first pass cuts corner 0 as {3, 0, 1} and leaves {1, 2, 3}.
std::vector<uint32_t> EarClip(const std::vector<Vec2>& polygon)
{
    std::vector<uint32_t> result;
    std::vector<uint32_t> left(polygon.size());
    for (size_t i = 0; i < left.size(); ++i)
        left[i] = static_cast<uint32_t>(i);
    size_t guard = 0;
    while (left.size() > 3 && guard < polygon.size() * polygon.size()) {
        ++guard;
        bool clipped = false;
        for (size_t i = 0; i < left.size(); ++i) {
            const uint32_t ia = left[(i + left.size() - 1) % left.size()];
            const uint32_t ib = left[i];
            const uint32_t ic = left[(i + 1) % left.size()];
            const Vec2 a = polygon[ia], b = polygon[ib], c = polygon[ic];
            if (Cross2(b - a, c - b) <= 0)
                continue; // reflex or straight corner
            bool empty = true;
            for (uint32_t k : left)
                if (k != ia && k != ib && k != ic && InsideTriangle(polygon[k], a, b, c)) {
                    empty = false;
                    break;
                }
            if (!empty)
                continue;
            result.insert(result.end(), {ia, ib, ic});
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped)
            throw std::invalid_argument("polygon is not simple or not counter-clockwise");
    }
    if (left.size() == 3)
        result.insert(result.end(), {left[0], left[1], left[2]});
    return result;
}

void AddPrism(Mesh& mesh, const std::vector<Vec2>& polygon, double zBottom, double zTop, bool caps,
              const UvMap& uv)
{
    const size_t n = polygon.size();
    if (n < 3)
        return;
    double perimeter = 0;
    for (size_t i = 0; i < n; ++i)
        perimeter += Length(polygon[(i + 1) % n] - polygon[i]);
    double s = 0;
    const double h = zTop - zBottom;
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = polygon[i], b = polygon[(i + 1) % n];
        const double segment = Length(b - a);
        const Vec2 d = Normalized(b - a);
        // The edge direction turned a quarter clockwise points outwards when the polygon is
        // counter-clockwise: an edge along +x gets the normal -y.
        const Vec3 normal{d.y, -d.x, 0};
        const double u0 = s / perimeter, u1 = (s + segment) / perimeter;
        AddQuad(
            mesh,
            {Vec3{a.x, a.y, zTop}, Vec3{b.x, b.y, zTop}, Vec3{b.x, b.y, zBottom}, Vec3{a.x, a.y, zBottom}},
            normal, {Vec2{u0, 0}, Vec2{u1, 0}, Vec2{u1, h > 0 ? 1.0 : 0.0}, Vec2{u0, h > 0 ? 1.0 : 0.0}});
        s += segment;
    }
    if (!caps)
        return;
    const std::vector<uint32_t> tris = EarClip(polygon);
    for (double z : {zTop, zBottom}) {
        const Vec3 normal{0, 0, z == zTop ? 1.0 : -1.0};
        const uint32_t first = static_cast<uint32_t>(mesh.VertexCount());
        for (const Vec2& p : polygon) {
            const Vec3 q{p.x, p.y, z};
            mesh.AddVertex(q, normal, uv(q));
        }
        for (size_t t = 0; t + 2 < tris.size(); t += 3)
            AddOrientedTriangle(mesh, first + tris[t], first + tris[t + 1], first + tris[t + 2], normal);
    }
}

void AddLathe(Mesh& mesh, const std::vector<Vec2>& profile, int segments, double angle0, double angle1,
              bool sharpProfile)
{
    const size_t n = profile.size();
    if (n < 2 || segments < 1)
        return;
    // Normal of each profile segment in the (radius, z) plane: its direction turned clockwise.
    std::vector<Vec2> segNormal(n - 1);
    std::vector<double> arc(n, 0);
    for (size_t j = 0; j + 1 < n; ++j) {
        const Vec2 d = profile[j + 1] - profile[j];
        segNormal[j] = Normalized(Vec2{d.y, -d.x});
        arc[j + 1] = arc[j] + Length(d);
    }
    const double total = arc[n - 1];
    // A ring has segments + 1 vertices. On a full turn the first and last share a place but have u
    // = 0 and u = 1, so the texture does not run backwards across the last step.
    auto emitRing = [&](size_t j, Vec2 normal, std::vector<uint32_t>& out) {
        for (int k = 0; k <= segments; ++k) {
            const double a = angle0 + (angle1 - angle0) * k / segments;
            const double c = std::cos(a), s = std::sin(a);
            const Vec2 p = profile[j];
            out.push_back(mesh.AddVertex(
                {p.x * c, p.x * s, p.y}, Normalized(Vec3{normal.x * c, normal.x * s, normal.y}),
                {static_cast<double>(k) / segments, total > 0 ? arc[j] / total : 0}));
        }
    };
    // Where the profile touches the axis, a ring shrinks to one place and the triangles left
    // without area are dropped by AddOrientedTriangle.
    auto emitBand = [&](const std::vector<uint32_t>& lo, const std::vector<uint32_t>& hi) {
        for (int k = 0; k < segments; ++k) {
            const uint32_t a = lo[k], b = lo[k + 1], c = hi[k + 1], d = hi[k];
            const Vec3 towards = mesh.normals[a] + mesh.normals[b] + mesh.normals[c] + mesh.normals[d];
            AddOrientedTriangle(mesh, a, b, c, towards);
            AddOrientedTriangle(mesh, c, d, a, towards);
        }
    };
    if (sharpProfile) {
        for (size_t j = 0; j + 1 < n; ++j) {
            std::vector<uint32_t> lo, hi;
            emitRing(j, segNormal[j], lo);
            emitRing(j + 1, segNormal[j], hi);
            emitBand(lo, hi);
        }
        return;
    }
    // Neighbouring bands share a ring here, and its normal halves the angle between their
    // segments: (1, 0) and (0, 1) sum to (1, 1), which becomes about (0.71, 0.71).
    std::vector<std::vector<uint32_t>> rings(n);
    for (size_t j = 0; j < n; ++j) {
        Vec2 normal = j == 0 ? segNormal[0] : j == n - 1 ? segNormal[n - 2] : segNormal[j - 1] + segNormal[j];
        emitRing(j, Normalized(normal), rings[j]);
    }
    for (size_t j = 0; j + 1 < n; ++j)
        emitBand(rings[j], rings[j + 1]);
}

void BindRigid(Mesh& mesh, size_t firstVertex, const std::function<uint16_t(Vec3)>& jointOf)
{
    // Vertices before firstVertex keep the weights they have, or get zero weights if the mesh was
    // not skinned so far.
    mesh.skin.resize(mesh.VertexCount());
    for (size_t i = firstVertex; i < mesh.VertexCount(); ++i) {
        SkinWeights w;
        w.joints = {jointOf(mesh.positions[i]), 0, 0, 0};
        w.weights = {1.0f, 0, 0, 0};
        mesh.skin[i] = w;
    }
}

// The start values are inverted, so the first point added sets both corners.
void Bounds::Add(Vec3 p)
{
    min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
}

Bounds MeshBounds(const Mesh& mesh)
{
    Bounds b;
    for (const Vec3& p : mesh.positions)
        b.Add(p);
    return b;
}

} // namespace modelgen
