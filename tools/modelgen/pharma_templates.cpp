// Templates of the pharma generators: the 22 cap models of the bottle and the cap, and the
// creme jar. Every cap stands on z = 0 with a neck opening 10 units across (inner radius 5), its
// one material "Cap"; the generators scale it to the neck diameter and the cap height. The jar
// is 7 across (along y) and 5 high, with its label band 2.4 high.
#include "template_registry.h"

#include <cmath>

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
}

} // namespace modelgen
