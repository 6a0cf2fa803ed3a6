// Templates of the pharma generators: the 22 cap models of the bottle, the cap and the tube, the
// creme jar, and the blister pack's 22 pill cells with its edge and corner pieces. Every cap stands on z = 0
// with a neck opening 10 units across (inner radius 5), its one material "Cap"; the generators scale it to
// the neck diameter and the cap height. The jar is 7 across (along y) and 5 high, with its label band 2.4
// high.
#include "template_registry.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <tuple>

namespace modelgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kAround = 48;     // lathe steps around the axis
constexpr int kCornerSteps = 6; // profile steps of a rounded edge
constexpr double kNeck = 5.0;   // inner radius of every cap's skirt
constexpr double kWall = 0.6;   // skirt thickness of the plain caps

const std::array<float, 4> kCapColour{0.95f, 0.95f, 0.93f, 1};

// A profile in the (radius, z) plane made of strokes: each stroke is shaded smoothly, and the
// surface creases where one stroke meets the next. The outside lies to the right of the travel
// direction turned a quarter clockwise: run outer walls upwards and tops towards the axis.
class Profile
{
public:
    Profile& Stroke(std::vector<Vec2> points)
    {
        if (!strokes.empty() && !points.empty()) {
            const Vec2 last = strokes.back().back();
            if (Length(points.front() - last) > 1e-12)
                points.insert(points.begin(), last);
        }
        strokes.push_back(std::move(points));
        return *this;
    }
    // A straight stroke to p.
    Profile& Line(Vec2 p) { return Stroke({p}); }
    // A quarter-round edge from the last point to p, bulging away from `centre`.
    Profile& Round(Vec2 p, Vec2 centre)
    {
        const Vec2 a = strokes.back().back() - centre, b = p - centre;
        const double r = Length(a);
        const double a0 = std::atan2(a.y, a.x);
        double a1 = std::atan2(b.y, b.x);
        double d = a1 - a0;
        while (d > kPi)
            d -= 2 * kPi;
        while (d < -kPi)
            d += 2 * kPi;
        std::vector<Vec2> arc;
        for (int i = 1; i <= kCornerSteps; ++i) {
            const double t = a0 + d * i / kCornerSteps;
            arc.push_back(centre + Vec2{std::cos(t) * r, std::sin(t) * r});
        }
        arc.back() = p;
        return Stroke(arc);
    }
    Profile& Start(Vec2 p)
    {
        strokes.push_back({p});
        return *this;
    }

    void AddTo(Mesh& mesh, double angle0 = 0, double angle1 = 2 * kPi) const
    {
        for (const std::vector<Vec2>& stroke : strokes) {
            if (stroke.size() >= 2)
                AddLathe(mesh, stroke, kAround, angle0, angle1, false);
        }
    }

private:
    std::vector<std::vector<Vec2>> strokes;
};

// The plain screw cap: inner top, inside of the skirt, rim, outside with a rounded top edge.
Profile ScrewCap(double height, double outer, double edge, double top = 0.5)
{
    Profile p;
    p.Start({0, height - top}).Line({kNeck, height - top}).Line({kNeck, 0}).Line({outer, 0});
    p.Line({outer, height - edge}).Round({outer - edge, height}, {outer - edge, height - edge});
    p.Line({0, height});
    return p;
}

// Rotates the vertices from `first` on about the z axis.
void TurnAboutZ(Mesh& mesh, size_t first, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    for (size_t i = first; i < mesh.VertexCount(); ++i) {
        Vec3& p = mesh.positions[i];
        Vec3& n = mesh.normals[i];
        p = {p.x * c - p.y * s, p.x * s + p.y * c, p.z};
        n = {n.x * c - n.y * s, n.x * s + n.y * c, n.z};
    }
}

// Rotates the vertices from `first` on about the line along x through (y, z) = pivot.
void TurnAboutX(Mesh& mesh, size_t first, Vec2 pivot, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    for (size_t i = first; i < mesh.VertexCount(); ++i) {
        Vec3& p = mesh.positions[i];
        Vec3& n = mesh.normals[i];
        const double y = p.y - pivot.x, z = p.z - pivot.y;
        p = {p.x, pivot.x + y * c - z * s, pivot.y + y * s + z * c};
        n = {n.x, n.y * c - n.z * s, n.y * s + n.z * c};
    }
}

// Grip ribs standing on the outside of a skirt of radius r between z0 and z1.
void AddRibs(Mesh& mesh, int count, double r, double depth, double width, double z0, double z1)
{
    for (int i = 0; i < count; ++i) {
        const size_t first = mesh.VertexCount();
        AddBox(mesh, {r - 0.05, -width / 2, z0}, {r + depth, width / 2, z1});
        TurnAboutZ(mesh, first, 2 * kPi * i / count);
    }
}

GltfDocument CapDocument(const std::string& name, const Mesh& mesh)
{
    GltfDocument doc(name);
    const int root = doc.AddNode(name);
    doc.AddMeshNode("Cap", root, name, mesh, doc.Material("Cap", kCapColour, 0.4f));
    return doc;
}

// Crown cork: a shallow domed top and a skirt that flares out where it was crimped.
Mesh Beer()
{
    Mesh m;
    Profile p;
    p.Start({0, 2.6}).Line({kNeck, 2.6}).Line({kNeck + 0.1, 0.9}).Line({kNeck + 0.7, 0});
    p.Line({kNeck + 1.0, 0}).Line({kNeck + 0.55, 1.0}).Line({kNeck + 0.4, 2.6});
    p.Round({kNeck - 0.1, 3.1}, {kNeck - 0.1, 2.6}).Line({0, 3.3});
    p.AddTo(m);
    // The crimp folds.
    AddRibs(m, 21, kNeck + 0.55, 0.25, 0.5, 0, 1.0);
    return m;
}

// Screw caps: plain with grip ribs, tall with a tamper ring, short with a recessed top, and the
// vial cap with its stopper showing through the ring.
Mesh Cap1()
{
    Mesh m;
    ScrewCap(6, kNeck + kWall, 0.6).AddTo(m);
    AddRibs(m, 60, kNeck + kWall, 0.12, 0.18, 0.4, 5.2);
    return m;
}

Mesh Cap2()
{
    Mesh m;
    const double R = kNeck + kWall;
    Profile p;
    p.Start({0, 7.5}).Line({kNeck, 7.5}).Line({kNeck, 0}).Line({R, 0}).Line({R, 1.2});
    // The groove above the tamper ring.
    p.Line({R - 0.2, 1.3}).Line({R - 0.2, 1.5}).Line({R, 1.6});
    p.Line({R, 7.4}).Round({R - 0.6, 8}, {R - 0.6, 7.4}).Line({0, 8});
    p.AddTo(m);
    return m;
}

Mesh Cap3()
{
    Mesh m;
    const double R = kNeck + 0.8;
    Profile p;
    p.Start({0, 3.4}).Line({kNeck, 3.4}).Line({kNeck, 0}).Line({R, 0}).Line({R, 3.6});
    p.Round({R - 0.4, 4}, {R - 0.4, 3.6}).Line({R - 1.0, 4}).Line({R - 1.2, 3.7}).Line({0, 3.7});
    p.AddTo(m);
    AddRibs(m, 40, R, 0.15, 0.3, 0.5, 3.2);
    return m;
}

Mesh Cap4()
{
    Mesh m;
    const double R = kNeck + 0.3;
    Profile p;
    p.Start({0, 2.8}).Line({kNeck, 2.8}).Line({kNeck, 0}).Line({R, 0}).Line({R, 3.2});
    p.Round({R - 0.4, 3.6}, {R - 0.4, 3.2}).Line({3.2, 3.6});
    // The rubber stopper in the ring's opening, with its raised centre.
    p.Line({3.2, 3.8}).Line({1.4, 3.8}).Round({0.6, 4.6}, {0.6, 3.8}).Line({0, 4.6});
    p.AddTo(m);
    return m;
}

// Double skirts: an inner skirt that seals inside the neck and an outer one around it.
Mesh DoubleSkirted(int kind)
{
    Mesh m;
    const double Ro = kNeck + 1.2, H = 5.0;
    Profile p;
    p.Start({0, H - 0.5}).Line({kNeck - 0.6, H - 0.5}).Line({kNeck - 0.6, 2.0}).Line({kNeck - 0.1, 2.0});
    p.Line({kNeck - 0.1, H - 0.5}).Line({kNeck, H - 0.5}).Line({kNeck, 0}).Line({Ro, 0});
    switch (kind) {
    case 0: // flat
        p.Line({Ro, H - 0.3}).Round({Ro - 0.3, H}, {Ro - 0.3, H - 0.3}).Line({0, H});
        break;
    case 1: // the top dips in
        p.Line({Ro, H - 0.3}).Round({Ro - 0.3, H}, {Ro - 0.3, H - 0.3}).Line({Ro - 0.9, H});
        p.Stroke({{Ro - 1.3, H - 0.3}, {Ro - 2.5, H - 0.55}, {2.0, H - 0.7}, {0, H - 0.75}});
        break;
    case 2: // domed
        p.Line({Ro, H - 0.8}).Round({Ro - 0.8, H}, {Ro - 0.8, H - 0.8});
        p.Stroke({{Ro - 2.0, H + 0.35}, {Ro - 3.5, H + 0.6}, {0, H + 0.7}});
        break;
    default: // simple: a chamfered edge
        p.Line({Ro, H - 0.6}).Line({Ro - 0.6, H}).Line({0, H});
        break;
    }
    p.AddTo(m);
    if (kind != 3)
        AddRibs(m, 48, Ro, 0.12, 0.2, 0.5, H - 1.0);
    return m;
}

// Fez: a truncated cone; the puncture cap carries a spike on top to pierce a seal.
Mesh Fez(bool puncture)
{
    Mesh m;
    const double Rb = kNeck + 0.9, Rt = kNeck - 0.6, H = 6.0;
    Profile p;
    p.Start({0, H - 0.6}).Line({kNeck, H - 0.6}).Line({kNeck, 0}).Line({Rb, 0});
    p.Line({Rt + 0.4, H - 0.4}).Round({Rt, H}, {Rt, H - 0.4});
    if (puncture)
        p.Line({1.0, H}).Line({0.9, H + 1.6}).Line({0.5, H + 2.6}).Line({0, H + 3.0});
    else
        p.Line({0, H});
    p.AddTo(m);
    return m;
}

// Flip tops: a base screwed on the neck, with a spout, and a lid hinged at the back (+y).
// `base` and `lid` are the heights; `outer` the radius; open turns the lid back by 110 degrees.
Mesh FlipTop(double base, double lid, double outer, bool open)
{
    Mesh m;
    Profile b;
    b.Start({0, base - 0.5}).Line({kNeck, base - 0.5}).Line({kNeck, 0}).Line({outer, 0}).Line({outer, base});
    // The spout, seen when the lid is open.
    b.Line({1.6, base}).Line({1.6, base + 0.8}).Line({1.2, base + 0.9}).Line({0.6, base + 0.9});
    b.Line({0.6, base + 0.2}).Line({0, base + 0.2});
    b.AddTo(m);

    const size_t lidFirst = m.VertexCount();
    Profile l;
    l.Start({outer - 0.5, base + 0.05}).Line({outer, base + 0.05}).Line({outer, base + lid - 0.5});
    l.Round({outer - 0.5, base + lid}, {outer - 0.5, base + lid - 0.5}).Line({0, base + lid});
    l.AddTo(m);
    // The thumb tab at the front (-y).
    AddBox(m, {-1.2, -outer - 0.6, base + 0.05}, {1.2, -outer + 0.2, base + 0.6});
    // The hinge at the back.
    AddBox(m, {-1.5, outer - 0.3, base - 0.4}, {1.5, outer + 0.3, base + 0.4});
    if (open)
        TurnAboutX(m, lidFirst, {outer + 0.3, base}, -110.0 * kPi / 180.0);
    return m;
}

// A low, wide lid with a lip standing out over the shoulder.
Mesh JarLid()
{
    Mesh m;
    const double R = kNeck + 1.6;
    Profile p;
    p.Start({0, 2.0}).Line({kNeck, 2.0}).Line({kNeck, 0.4}).Line({kNeck + 0.4, 0}).Line({R, 0});
    p.Line({R, 2.1}).Round({R - 0.4, 2.5}, {R - 0.4, 2.1}).Line({0, 2.5});
    p.AddTo(m);
    AddRibs(m, 72, R, 0.1, 0.15, 0.3, 1.9);
    return m;
}

// The laminate tube's cap: a tall, slightly tapering cap with fine ribs.
Mesh Laminate()
{
    Mesh m;
    Profile p;
    p.Start({0, 8.4}).Line({kNeck, 8.4}).Line({kNeck, 0}).Line({kNeck + 0.8, 0});
    p.Line({kNeck + 0.5, 8.6}).Round({kNeck, 9.1}, {kNeck, 8.6}).Line({0, 9.1});
    p.AddTo(m);
    AddRibs(m, 36, kNeck + 0.6, 0.15, 0.25, 0.6, 7.6);
    return m;
}

// A lotion pump: a ribbed collar on the neck, the stem, and the actuator head with its nozzle.
Mesh Pump()
{
    Mesh m;
    const double R = kNeck + 0.7;
    Profile collar;
    collar.Start({0, 3.0}).Line({kNeck, 3.0}).Line({kNeck, 0}).Line({R, 0}).Line({R, 3.2});
    collar.Round({R - 0.5, 3.7}, {R - 0.5, 3.2}).Line({1.6, 3.7}).Line({1.6, 4.4}).Line({1.0, 4.6});
    collar.Line({1.0, 7.5}).Line({0, 7.5});
    collar.AddTo(m);
    Profile head;
    head.Start({0, 7.3}).Line({3.0, 7.3}).Line({3.2, 7.6}).Line({3.2, 9.6});
    head.Round({2.6, 10.2}, {2.6, 9.6}).Line({0, 10.4});
    head.AddTo(m);
    // The nozzle pointing forward (-y).
    AddBox(m, {-0.5, -6.8, 9.0}, {0.5, -2.8, 9.8});
    return m;
}

// A dropper: a collar on the neck and the rubber bulb above it.
Mesh Dropper()
{
    Mesh m;
    const double R = kNeck + 0.5;
    Profile collar;
    collar.Start({0, 3.5}).Line({kNeck, 3.5}).Line({kNeck, 0}).Line({R, 0}).Line({R, 3.6});
    collar.Round({R - 0.4, 4.0}, {R - 0.4, 3.6}).Line({3.0, 4.0});
    std::vector<Vec2> bulb;
    for (int i = 0; i <= 16; ++i) {
        // The bulb's side: a narrow waist above the collar swelling to a rounded head.
        const double t = double(i) / 16;
        const double z = 4.3 + t * 7.7;
        const double r = 2.2 + 1.3 * std::sin(t * kPi * 0.85) - 0.6 * std::sin(t * kPi * 2.0) * (1 - t);
        bulb.push_back({std::max(r, 0.4), z});
    }
    collar.Stroke({{3.0, 4.0}, {2.6, 4.3}}).Stroke(bulb);
    collar.Round({0, bulb.back().y + bulb.back().x}, {0, bulb.back().y});
    collar.AddTo(m);
    return m;
}

// A dome.
Mesh RoundCap()
{
    Mesh m;
    const double R = kNeck + kWall;
    Profile p;
    p.Start({0, 3.0}).Line({kNeck, 3.0}).Line({kNeck, 0}).Line({R, 0}).Line({R, 2.0});
    std::vector<Vec2> dome;
    for (int i = 1; i <= 12; ++i) {
        const double a = i * (kPi / 2) / 12;
        dome.push_back({R * std::cos(a), 2.0 + 4.0 * std::sin(a)});
    }
    dome.back() = {0, 6.0};
    p.Stroke(dome);
    p.AddTo(m);
    return m;
}

// The creme jar: a thick glass pot, the label band around it and the lid.
GltfDocument CremeJar()
{
    const double R = 3.5;
    GltfDocument doc("Creme Jar");
    const int root = doc.AddNode("Creme Jar");

    // One run round the glass: the bottom outwards, the outside up, the rim inwards, the inside
    // down and the floor back to the axis.
    Mesh body;
    Profile glass;
    glass.Start({0, 0}).Line({R - 0.3, 0}).Round({R, 0.3}, {R - 0.3, 0.3}).Line({R, 3.1});
    glass.Line({R - 0.35, 3.1}).Line({R - 0.35, 0.7}).Round({R - 0.45, 0.6}, {R - 0.45, 0.7}).Line({0, 0.6});
    glass.AddTo(body);
    doc.AddMeshNode("Body", root, "Jar Body", body, doc.Material("Body", {0.85f, 0.92f, 0.95f, 0.3f}, 0.05f));

    // The label band, 2.4 high, a hair outside the glass; its back face looks inwards.
    Mesh label, back;
    AddLathe(label, {{R + 0.01, 0.4}, {R + 0.01, 2.8}}, kAround, 0, 2 * kPi, false);
    AddLathe(back, {{R + 0.01, 2.8}, {R + 0.01, 0.4}}, kAround, 0, 2 * kPi, false);
    doc.AddMeshNode("Label", root, "Jar Label", label, doc.Material("Label", {1, 1, 1, 1}));
    doc.AddMeshNode("Label Back", root, "Jar Label Back", back, doc.Material("Label Back", {1, 1, 1, 1}));

    Mesh lid;
    Profile l;
    l.Start({0, 4.6}).Line({R - 0.35, 4.6}).Line({R - 0.35, 3.05}).Line({R, 3.05}).Line({R, 4.6});
    l.Round({R - 0.4, 5.0}, {R - 0.4, 4.6}).Line({0, 5.0});
    l.AddTo(lid);
    doc.AddMeshNode("Cap", root, "Jar Lid", lid, doc.Material("Cap", kCapColour, 0.4f));
    return doc;
}

// --- Blister cells ---------------------------------------------------------------------------
//
// A cell is one pill in its bubble on a square of foil, in model units (about millimetres): the
// foil ("Front" seen from the bubble side, "Back" from behind) lies in z = 0 with a hole where
// the clear bubble ("Cover") stands, the dark patch under the pill ("Pad") fills the hole, and
// the pill sits on the pad. The foil reaches well beyond the bubble on every side: the generator
// cuts it to each cell's size. Parts that turn a pill are named after its type with the turn of
// its long axis (degrees from x towards y) appended ("Caplet45"); round pills carry the type name.

constexpr int kOutlineSteps = 64; // outline points a full turn
constexpr int kDomeRings = 12;
constexpr double kClearance = 0.5;  // between pill and bubble wall
constexpr double kFoilMargin = 2.0; // foil beyond the bubble's box

// A convex outline: a core (one point, a segment, or a convex polygon counter-clockwise seen
// from above) widened by a radius. Shrunk by an inset it keeps its point count, so rings at
// several insets join point by point; at an inset of the whole radius it is the core itself.
struct RoundOutline
{
    std::vector<Vec2> core;
    double radius = 0;

    // Points counter-clockwise, each with its outward normal.
    std::vector<ProfilePoint> At(double inset) const
    {
        const double r = std::max(0.0, radius - inset);
        std::vector<ProfilePoint> out;
        const size_t n = core.size();
        if (n == 1) {
            for (int k = 0; k < kOutlineSteps; ++k) {
                const double a = 2 * kPi * k / kOutlineSteps;
                const Vec2 dir{std::cos(a), std::sin(a)};
                out.push_back({core[0] + dir * r, dir});
            }
            return out;
        }
        for (size_t i = 0; i < n; ++i) {
            const Vec2 prev = core[(i + n - 1) % n], cur = core[i], next = core[(i + 1) % n];
            const Vec2 nin = Normalized(Vec2{(cur - prev).y, -(cur - prev).x});
            const Vec2 nout = Normalized(Vec2{(next - cur).y, -(next - cur).x});
            const double a0 = std::atan2(nin.y, nin.x);
            double turn = std::atan2(nout.y, nout.x) - a0;
            while (turn <= 0)
                turn += 2 * kPi;
            const int steps = std::max(1, int(std::lround(turn / (2 * kPi) * kOutlineSteps)));
            for (int s = 0; s <= steps; ++s) {
                const double a = a0 + turn * s / steps;
                const Vec2 dir{std::cos(a), std::sin(a)};
                out.push_back({cur + dir * r, dir});
            }
        }
        return out;
    }

    RoundOutline Widened(double by) const { return {core, radius + by}; }
};

// A planar map of the xy rectangle [x0, x1] x [y0, y1] onto the picture, v = 0 at the top (+y).
UvMap PlanarUv(double x0, double y0, double x1, double y1)
{
    return [=](Vec3 p) { return Vec2{(p.x - x0) / (x1 - x0), (y1 - p.y) / (y1 - y0)}; };
}

// Rings of the outline along a profile of (inset, z) points, joined band by band, each triangle
// facing away from `centre`. A last ring shrunk to the core is closed with a fan when the core
// has area; shrunk to a point or a line it is the apex and faces straight up (or down).
void AddRings(Mesh& mesh, const RoundOutline& outline, const std::vector<Vec2>& profile, Vec3 centre,
              const UvMap& uv)
{
    const uint32_t base = static_cast<uint32_t>(mesh.VertexCount());
    uint32_t count = 0;
    for (const Vec2& station : profile) {
        const std::vector<ProfilePoint> ring = outline.At(station.x);
        count = static_cast<uint32_t>(ring.size());
        for (const ProfilePoint& p : ring) {
            const Vec3 q{p.p.x, p.p.y, station.y};
            mesh.AddVertex(q, {}, uv(q));
        }
    }
    for (uint32_t j = 0; j + 1 < profile.size(); ++j) {
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t k = (i + 1) % count;
            const uint32_t a = base + j * count + i, b = base + j * count + k;
            const uint32_t c = base + (j + 1) * count + k, d = base + (j + 1) * count + i;
            const Vec3 mid =
                (mesh.positions[a] + mesh.positions[b] + mesh.positions[c] + mesh.positions[d]) * 0.25;
            AddOrientedTriangle(mesh, a, b, c, mid - centre);
            AddOrientedTriangle(mesh, c, d, a, mid - centre);
        }
    }
    const Vec2 last = profile.back();
    if (last.x < outline.radius)
        return;
    const uint32_t lastRing = base + static_cast<uint32_t>(profile.size() - 1) * count;
    const Vec3 up{0, 0, last.y >= centre.z ? 1.0 : -1.0};
    if (outline.core.size() <= 2) {
        for (uint32_t i = 0; i < count; ++i)
            mesh.normals[lastRing + i] = up;
        return;
    }
    Vec3 middle{};
    for (const Vec2& c : outline.core)
        middle = middle + Vec3{c.x, c.y, last.y};
    middle = middle * (1.0 / outline.core.size());
    const uint32_t fan = mesh.AddVertex(middle, up, uv(middle));
    for (uint32_t i = 0; i < count; ++i)
        AddOrientedTriangle(mesh, fan, lastRing + i, lastRing + (i + 1) % count, up);
}

// Vertex normals still unset, from the faces around them (area-weighted), outwards from centre.
void FillNormals(Mesh& mesh, Vec3 centre)
{
    std::vector<Vec3> sum(mesh.VertexCount());
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        // Clockwise seen from outside: the right-hand normal points inwards.
        const Vec3 n = -Cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
        for (uint32_t v : {a, b, c})
            sum[v] = sum[v] + n;
    }
    for (size_t v = 0; v < mesh.VertexCount(); ++v) {
        if (Length(mesh.normals[v]) > 0)
            continue;
        mesh.normals[v] = Length(sum[v]) > 0 ? Normalized(sum[v]) : Normalized(mesh.positions[v] - centre);
    }
}

// A solid pill of an outline: its top and bottom domes and the upright band between them, each
// a part of its own so that the band meets the domes along an edge. `dome` gives the dome's
// profile above the band as (inset, height) from the band's top edge to the middle.
struct Tablet
{
    Mesh top, side, bottom;
};

Tablet MakeTablet(const RoundOutline& outline, double halfBand, const std::vector<Vec2>& dome)
{
    Tablet t;
    const Vec3 centre{};
    double reach = 0;
    for (const ProfilePoint& p : outline.At(0))
        reach = std::max(reach, std::max(std::fabs(p.p.x), std::fabs(p.p.y)));
    const UvMap uv = PlanarUv(-reach, -reach, reach, reach);
    std::vector<Vec2> up, down;
    for (const Vec2& d : dome) {
        up.push_back({d.x, halfBand + d.y});
        down.push_back({d.x, -halfBand - d.y});
    }
    AddRings(t.top, outline, up, centre, uv);
    FillNormals(t.top, centre);
    AddRings(t.bottom, outline, down, centre, uv);
    FillNormals(t.bottom, centre);
    if (halfBand > 0) {
        // Around the band u runs with the angle, v from the top edge down.
        AddRings(t.side, outline, {{0, halfBand}, {0, -halfBand}}, centre, [halfBand](Vec3 p) {
            return Vec2{0.5 + std::atan2(p.y, p.x) / (2 * kPi), (halfBand - p.z) / (2 * halfBand)};
        });
        FillNormals(t.side, centre);
    }
    return t;
}

// A dome rounded like a quarter ellipse: it reaches `reach` in from the edge and rises `height`.
std::vector<Vec2> EllipticDome(double reach, double height)
{
    std::vector<Vec2> d;
    for (int k = 0; k <= kDomeRings; ++k) {
        const double a = (kPi / 2) * k / kDomeRings;
        d.push_back({reach * (1 - std::cos(a)), height * std::sin(a)});
    }
    // Exactly the whole reach, so that the last ring is the outline's core.
    d.back().x = reach;
    return d;
}

// A shallow face like a spherical cap over the whole outline: it meets the band along an edge.
std::vector<Vec2> CapDome(double reach, double height)
{
    std::vector<Vec2> d;
    for (int k = 0; k <= kDomeRings; ++k) {
        const double q = 1.0 - double(k) / kDomeRings;
        d.push_back({reach * (1 - q), height * (1 - q * q)});
    }
    return d;
}

// Rotates the vertices from `first` on about the z axis through the origin.
void TurnAll(Mesh& mesh, double degrees)
{
    TurnAboutZ(mesh, 0, degrees * kPi / 180.0);
}

void Lift(Mesh& mesh, double dz)
{
    for (Vec3& p : mesh.positions)
        p.z += dz;
}

// A surface of revolution about the x axis: a lathe about z with its axes turned round, so that
// the lathe's z becomes x.
Mesh LatheAlongX(const Profile& profile)
{
    Mesh m;
    profile.AddTo(m);
    for (size_t i = 0; i < m.VertexCount(); ++i) {
        const Vec3 p = m.positions[i], n = m.normals[i];
        m.positions[i] = {p.z, p.x, p.y};
        m.normals[i] = {n.z, n.x, n.y};
    }
    return m;
}

// Samples of a quarter circle about centre from angle a0 to a1, both ends included.
std::vector<Vec2> Arc(Vec2 centre, double radius, double a0, double a1, int steps)
{
    std::vector<Vec2> arc;
    for (int i = 0; i <= steps; ++i) {
        const double a = a0 + (a1 - a0) * i / steps;
        arc.push_back(centre + Vec2{std::cos(a), std::sin(a)} * radius);
    }
    return arc;
}

// The pill of one cell: its parts (name, material, mesh) and the footprint its bubble follows.
struct PillShape
{
    std::vector<std::tuple<std::string, std::string, Mesh>> parts;
    RoundOutline footprint;
    double height = 0;
};

// The core of a pill lying along the turned x axis: a segment of this half length.
std::vector<Vec2> Segment(double half, double degrees)
{
    const double a = degrees * kPi / 180.0;
    const Vec2 d{std::cos(a) * half, std::sin(a) * half};
    return {Vec2{0, 0} - d, d};
}

void AddTabletParts(PillShape& shape, const std::string& name, const std::string& material, Tablet t,
                    double degrees, double lift)
{
    for (Mesh* m : {&t.top, &t.side, &t.bottom}) {
        TurnAll(*m, degrees);
        Lift(*m, lift);
    }
    shape.parts.emplace_back(name, material + " Top", t.top);
    if (t.side.VertexCount() > 0)
        shape.parts.emplace_back(name, material + " Side", t.side);
    shape.parts.emplace_back(name, material + " Bottom", t.bottom);
}

// Round tablets: a band with shallow faces; the small one is thicker for its size.
PillShape RoundTablet(const std::string& name, double radius, double halfBand, double face)
{
    PillShape s;
    const RoundOutline outline{{{0, 0}}, radius};
    AddTabletParts(s, name, name, MakeTablet(outline, halfBand, CapDome(radius, face)), 0,
                   halfBand + face + 0.05);
    s.footprint = outline;
    s.height = 2 * (halfBand + face) + 0.05;
    return s;
}

// The small rounded gel pill: a lens without a band, rounded all the way to its rim.
PillShape RoundedGelPill()
{
    PillShape s;
    const double radius = 4.0, half = 1.5;
    const RoundOutline outline{{{0, 0}}, radius};
    AddTabletParts(s, "Small Rounded Pill", "Small Rounded Pill",
                   MakeTablet(outline, 0, EllipticDome(radius, half)), 0, half + 0.05);
    s.footprint = outline;
    s.height = 2 * half + 0.05;
    return s;
}

// The caplet: an oblong tablet with rounded ends and well rounded faces.
PillShape Caplet(double degrees)
{
    PillShape s;
    const RoundOutline outline{Segment(5.0, degrees), 4.0};
    const double halfBand = 1.3, face = 1.6;
    Tablet t = MakeTablet(RoundOutline{Segment(5.0, 0), 4.0}, halfBand, EllipticDome(4.0, face));
    AddTabletParts(s, "Caplet" + std::to_string(int(degrees)), "Caplet", t, degrees, halfBand + face + 0.05);
    s.footprint = outline;
    s.height = 2 * (halfBand + face) + 0.05;
    return s;
}

// The diamond: a rhombus with rounded corners, bevelled faces and a flat middle.
PillShape DiamondPill()
{
    PillShape s;
    const RoundOutline outline{{{4.4, 0}, {0, 2.8}, {-4.4, 0}, {0, -2.8}}, 1.2};
    const double halfBand = 1.2, face = 0.9;
    AddTabletParts(s, "Diamond Pill", "Diamond Pill", MakeTablet(outline, halfBand, EllipticDome(1.2, face)),
                   0, halfBand + face + 0.05);
    s.footprint = outline;
    s.height = 2 * (halfBand + face) + 0.05;
    return s;
}

// The hard capsule: the white body and the coloured cap pushed over it, lying along the turned x
// axis; both parts carry the same name so that they turn together.
PillShape Capsule(double degrees)
{
    PillShape s;
    const double length = 21.0, r = 3.6, capR = r * 1.06;
    const double bodyEnd = 3.0, capStart = -2.5;
    Profile body;
    body.Stroke(Arc({0, -length / 2 + r}, r, -kPi / 2, 0, 10)).Line({r, bodyEnd}).Line({0, bodyEnd});
    Profile cap;
    cap.Start({r, capStart}).Line({capR, capStart});
    cap.Stroke(Arc({0, length / 2 - capR}, capR, 0, kPi / 2, 10));
    const std::string name = "Capsule" + std::to_string(int(degrees));
    for (auto part : {std::make_pair(&body, "Capsule 1"), std::make_pair(&cap, "Capsule 2")}) {
        Mesh m = LatheAlongX(*part.first);
        TurnAll(m, degrees);
        Lift(m, capR + 0.05);
        s.parts.emplace_back(name, part.second, m);
    }
    s.footprint = RoundOutline{Segment(length / 2 - capR, degrees), capR};
    s.height = 2 * capR + 0.05;
    return s;
}

// The fish oil soft gel: a plump oblong, a little boxy in the middle, amber and clear.
PillShape FishOil(double degrees)
{
    PillShape s;
    const double half = 12.0, r = 5.0, n = 2.6;
    std::vector<Vec2> outline;
    for (int i = 0; i <= 24; ++i) {
        const double a = -kPi / 2 + kPi * i / 24;
        const double c = std::cos(a), sn = std::sin(a);
        outline.push_back(
            {r * std::pow(std::fabs(c), 2 / n), half * (sn < 0 ? -1 : 1) * std::pow(std::fabs(sn), 2 / n)});
    }
    outline.front().x = 0;
    outline.back().x = 0;
    Profile p;
    p.Stroke(outline);
    Mesh m = LatheAlongX(p);
    TurnAll(m, degrees);
    Lift(m, r + 0.05);
    s.parts.emplace_back("FishOil" + std::to_string(int(degrees)), "Fish Oil", m);
    s.footprint = RoundOutline{Segment(half - r, degrees), r};
    s.height = 2 * r + 0.05;
    return s;
}

// The foil square of half size q around the hole, facing up: each point of the hole joins its
// foot on the side of the square its outward normal faces, and the corners fill in between.
// Every vertex lies either on the hole or on the square's border, with the border ones inside the
// hole's extent along their side.
void AddFoilAroundHole(Mesh& mesh, const std::vector<ProfilePoint>& hole, double q, const UvMap& uv)
{
    const Vec3 up{0, 0, 1};
    const uint32_t n = static_cast<uint32_t>(hole.size());
    auto sideOf = [](Vec2 normal) {
        if (std::fabs(normal.x) >= std::fabs(normal.y))
            return normal.x >= 0 ? 0 : 2;
        return normal.y >= 0 ? 1 : 3;
    };
    auto foot = [q](Vec2 p, int side) {
        switch (side) {
        case 0:
            return Vec3{q, p.y, 0};
        case 1:
            return Vec3{p.x, q, 0};
        case 2:
            return Vec3{-q, p.y, 0};
        default:
            return Vec3{p.x, -q, 0};
        }
    };
    const Vec3 corners[4] = {{q, q, 0}, {-q, q, 0}, {-q, -q, 0}, {q, -q, 0}}; // after sides 0, 1, 2, 3
    std::vector<int> side(n);
    std::vector<uint32_t> inner(n), outer(n);
    for (uint32_t i = 0; i < n; ++i) {
        side[i] = sideOf(hole[i].n);
        const Vec3 p{hole[i].p.x, hole[i].p.y, 0};
        inner[i] = mesh.AddVertex(p, up, uv(p));
        const Vec3 f = foot(hole[i].p, side[i]);
        outer[i] = mesh.AddVertex(f, up, uv(f));
    }
    uint32_t cornerIndex[4];
    for (int c = 0; c < 4; ++c)
        cornerIndex[c] = mesh.AddVertex(corners[c], up, uv(corners[c]));
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t j = (i + 1) % n;
        if (side[i] == side[j]) {
            AddOrientedTriangle(mesh, inner[i], inner[j], outer[j], up);
            AddOrientedTriangle(mesh, outer[j], outer[i], inner[i], up);
            continue;
        }
        uint32_t last = outer[i];
        for (int s = side[i]; s != side[j]; s = (s + 1) % 4) {
            AddOrientedTriangle(mesh, inner[i], last, cornerIndex[s], up);
            last = cornerIndex[s];
        }
        AddOrientedTriangle(mesh, inner[i], last, outer[j], up);
        AddOrientedTriangle(mesh, inner[i], outer[j], inner[j], up);
    }
}

// The same surface seen from the other side: normals negated, winding reversed.
Mesh Flipped(const Mesh& mesh)
{
    Mesh out = mesh;
    for (Vec3& n : out.normals)
        n = -n;
    for (size_t t = 0; t + 2 < out.indices.size(); t += 3)
        std::swap(out.indices[t], out.indices[t + 2]);
    return out;
}

Mesh Combined(const Mesh& a, const Mesh& b)
{
    Mesh out = a;
    const uint32_t offset = static_cast<uint32_t>(a.VertexCount());
    out.positions.insert(out.positions.end(), b.positions.begin(), b.positions.end());
    out.normals.insert(out.normals.end(), b.normals.begin(), b.normals.end());
    out.uvs.insert(out.uvs.end(), b.uvs.begin(), b.uvs.end());
    for (uint32_t i : b.indices)
        out.indices.push_back(i + offset);
    return out;
}

const std::array<float, 4> kFoilColour{0.55f, 0.55f, 0.56f, 1};

// One cell of the blister pack holding the pill.
GltfDocument PillCell(const std::string& title, const PillShape& pill)
{
    GltfDocument doc(title);
    const int root = doc.AddNode(title);

    // The bubble: a wall with a little draft and a rounded shoulder over the pill, flat on top.
    // The pill lies shifted in its bubble by up to 4 % of its size (1 % for caplets, which sit
    // in shaped bubbles): the bubble leaves that much room beyond the clearance.
    const Bounds pillFootprint = [&] {
        Bounds b;
        for (const ProfilePoint& p : pill.footprint.At(0))
            b.Add({p.p.x, p.p.y, 0});
        return b;
    }();
    const double longest =
        std::max(pillFootprint.max.x - pillFootprint.min.x, pillFootprint.max.y - pillFootprint.min.y);
    const double shift = title.find("Caplet") != std::string::npos ? 0.01 : 0.04;
    const RoundOutline bubble = pill.footprint.Widened(kClearance + shift * longest);
    const double H = pill.height + 0.4;
    const double shoulder = std::min(0.5 * H, 0.7 * bubble.radius), draft = 0.25;
    std::vector<Vec2> profile{{0, 0}};
    for (int k = 0; k <= 8; ++k) {
        const double a = (kPi / 2) * k / 8;
        profile.push_back({draft + shoulder * (1 - std::cos(a)), H - shoulder + shoulder * std::sin(a)});
    }
    profile.push_back({bubble.radius, H});
    const Bounds footprint = [&] {
        Bounds b;
        for (const ProfilePoint& p : bubble.At(0))
            b.Add({p.p.x, p.p.y, 0});
        return b;
    }();
    const UvMap bubbleUv = PlanarUv(footprint.min.x, footprint.min.y, footprint.max.x, footprint.max.y);
    Mesh cover;
    AddRings(cover, bubble, profile, {0, 0, H / 3}, bubbleUv);
    FillNormals(cover, {0, 0, H / 3});

    // The pad fills the hole in the foil under the pill.
    const std::vector<ProfilePoint> hole = bubble.At(0);
    Mesh pad;
    AddCap(pad, hole, 0, true, bubbleUv);
    const double q =
        std::max(std::max(-footprint.min.x, footprint.max.x), std::max(-footprint.min.y, footprint.max.y)) *
            1.07 +
        kFoilMargin;
    Mesh front;
    AddFoilAroundHole(front, hole, q, PlanarUv(-q, -q, q, q));
    const Mesh back = Flipped(Combined(front, pad));

    doc.AddMeshNode("Front", root, title + " Front", front, doc.Material("Front", kFoilColour, 0.3f));
    doc.AddMeshNode("Back", root, title + " Back", back, doc.Material("Back", kFoilColour, 0.3f));
    doc.AddMeshNode("Pad", root, title + " Pad", pad, doc.Material("Pad", {0.22f, 0.22f, 0.22f, 1}, 0.4f));
    doc.AddMeshNode("Cover", root, title + " Cover", cover, doc.Material("Cover", {1, 1, 1, 0.15f}, 0.05f));
    int index = 0;
    for (const auto& part : pill.parts) {
        const std::string& name = std::get<0>(part);
        const std::string& material = std::get<1>(part);
        doc.AddMeshNode(name, root, title + " " + material + " " + std::to_string(index++), std::get<2>(part),
                        doc.Material(material));
    }
    return doc;
}

// The rim pieces: the upper half of the pack's rounded border. The edge runs along y over
// 0 … 1, its inner side at x = 0 flat for half its width, then rounding down to its lowest
// point at the outer side x = 1, z = -1; the corner is the same border turned a quarter round
// about (0, 0). The generator mirrors each piece about its lowest point for the back foil.
constexpr int kRimSteps = 8;

// (across, z) and the outward normal (across, z) of the border's profile, inner side first.
std::vector<std::pair<Vec2, Vec2>> RimProfile()
{
    std::vector<std::pair<Vec2, Vec2>> p{{{0, 0}, {0, 1}}};
    for (int k = 0; k <= kRimSteps; ++k) {
        const double a = (kPi / 2) * k / kRimSteps;
        p.push_back(
            {{0.5 + 0.5 * std::sin(a), -1 + std::cos(a)}, Normalized(Vec2{std::sin(a), 0.5 * std::cos(a)})});
    }
    return p;
}

GltfDocument RimEdge()
{
    GltfDocument doc("Blister Edge");
    const int root = doc.AddNode("Blister Edge");
    Mesh m;
    const std::vector<std::pair<Vec2, Vec2>> profile = RimProfile();
    const uint32_t count = static_cast<uint32_t>(profile.size());
    for (double y : {0.0, 1.0})
        for (const auto& p : profile)
            m.AddVertex({p.first.x, y, p.first.y}, {p.second.x, 0, p.second.y}, {p.first.x, 1 - y});
    for (uint32_t k = 0; k + 1 < count; ++k) {
        const Vec3 towards = m.normals[k] + m.normals[k + 1];
        AddOrientedTriangle(m, k, k + 1, count + k + 1, towards);
        AddOrientedTriangle(m, count + k + 1, count + k, k, towards);
    }
    doc.AddMeshNode("Edge", root, "Blister Edge", m, doc.Material("Front", kFoilColour, 0.3f));
    return doc;
}

GltfDocument RimCorner()
{
    GltfDocument doc("Blister Corner");
    const int root = doc.AddNode("Blister Corner");
    Mesh m;
    const std::vector<std::pair<Vec2, Vec2>> profile = RimProfile();
    const int around = 12;
    const uint32_t centre = m.AddVertex({0, 0, 0}, {0, 0, 1}, {0, 1});
    const uint32_t count = static_cast<uint32_t>(profile.size() - 1); // the centre stands for the first
    for (int s = 0; s <= around; ++s) {
        const double a = (kPi / 2) * s / around;
        const double c = std::cos(a), sn = std::sin(a);
        for (size_t k = 1; k < profile.size(); ++k) {
            const Vec2 p = profile[k].first, n = profile[k].second;
            m.AddVertex({p.x * c, p.x * sn, p.y}, {n.x * c, n.x * sn, n.y}, {p.x * c, 1 - p.x * sn});
        }
    }
    for (int s = 0; s < around; ++s) {
        const uint32_t a = 1 + static_cast<uint32_t>(s) * count, b = a + count;
        AddOrientedTriangle(m, centre, a, b, {0, 0, 1});
        for (uint32_t k = 0; k + 1 < count; ++k) {
            const Vec3 towards = m.normals[a + k] + m.normals[a + k + 1] + m.normals[b + k];
            AddOrientedTriangle(m, a + k, a + k + 1, b + k + 1, towards);
            AddOrientedTriangle(m, b + k + 1, b + k, a + k, towards);
        }
    }
    doc.AddMeshNode("Corner", root, "Blister Corner", m, doc.Material("Front", kFoilColour, 0.3f));
    return doc;
}

// The file name of a pill type: lower case, words joined by hyphens.
std::string PillFile(const std::string& type)
{
    std::string file;
    for (char c : type)
        file += c == ' ' ? '-' : char(std::tolower(static_cast<unsigned char>(c)));
    return file + ".gltf";
}

} // namespace

void RegisterPharmaTemplates(TemplateRegistry& registry)
{
    const std::string folder = "generators/pharma/resources/models";
    const std::string caps = folder + "/caps";
    struct CapEntry
    {
        const char* name;
        std::function<Mesh()> build;
    };
    const CapEntry entries[] = {
        {"beer", Beer},
        {"cap-1", Cap1},
        {"cap-2", Cap2},
        {"cap-3", Cap3},
        {"cap-4", Cap4},
        {"double-skirted-flat", [] { return DoubleSkirted(0); }},
        {"double-skirted-in", [] { return DoubleSkirted(1); }},
        {"double-skirted-round", [] { return DoubleSkirted(2); }},
        {"double-skirted-simple", [] { return DoubleSkirted(3); }},
        {"fez-cap-puncture", [] { return Fez(true); }},
        {"fez-cap", [] { return Fez(false); }},
        {"flip-top-high-open", [] { return FlipTop(4.0, 4.0, kNeck + 0.8, true); }},
        {"flip-top-high", [] { return FlipTop(4.0, 4.0, kNeck + 0.8, false); }},
        {"flip-top-small-open", [] { return FlipTop(3.0, 2.0, kNeck + 0.6, true); }},
        {"flip-top-small", [] { return FlipTop(3.0, 2.0, kNeck + 0.6, false); }},
        {"flip-top-wide-open", [] { return FlipTop(2.5, 2.5, kNeck + 2.0, true); }},
        {"flip-top-wide", [] { return FlipTop(2.5, 2.5, kNeck + 2.0, false); }},
        {"jar-lid", JarLid},
        {"laminate-1", Laminate},
        {"plastic-1", Pump},
        {"plastic-2", Dropper},
        {"round-cap", RoundCap},
    };
    for (const CapEntry& entry : entries) {
        const std::string name = entry.name;
        const std::function<Mesh()> build = entry.build;
        registry.Add({"pharma", caps, name + ".gltf", [name, build] { return CapDocument(name, build()); }});
    }
    registry.Add({"pharma", folder, "creme_jar.gltf", [] { return CremeJar(); }});

    const std::string pills = folder + "/pills";
    struct PillEntry
    {
        std::string type;
        std::function<PillShape()> build;
    };
    std::vector<PillEntry> cells;
    for (int degrees : {0, 30, 45, 60, 90, 120, 135, 150}) {
        cells.push_back({"Caplet " + std::to_string(degrees), [degrees] { return Caplet(degrees); }});
        cells.push_back({"Capsule " + std::to_string(degrees), [degrees] { return Capsule(degrees); }});
    }
    cells.push_back({"Diamond Pill", DiamondPill});
    cells.push_back({"Fish Oil 0", [] { return FishOil(0); }});
    cells.push_back({"Fish Oil 90", [] { return FishOil(90); }});
    cells.push_back({"Pill", [] { return RoundTablet("Pill", 5.0, 1.2, 0.6); }});
    cells.push_back({"Small Pill", [] { return RoundTablet("Small Pill", 3.5, 1.1, 0.6); }});
    cells.push_back({"Small Rounded Pill", RoundedGelPill});
    for (const PillEntry& cell : cells) {
        const std::string type = cell.type;
        const std::function<PillShape()> build = cell.build;
        registry.Add({"pharma", pills, PillFile(type), [type, build] { return PillCell(type, build()); }});
    }
    registry.Add({"pharma", pills, "rim-edge.gltf", [] { return RimEdge(); }});
    registry.Add({"pharma", pills, "rim-corner.gltf", [] { return RimCorner(); }});
}

} // namespace modelgen
