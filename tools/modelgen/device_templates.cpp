// Templates of the device generators, at their real size in centimetres, standing on z = 0 with
// the screen facing -y and centred on x = 0. Every part's material bears the part's name. The
// screen is a picture quad with u from the left and v = 0 at the top edge.
// - Monitor (55.6 wide): "Body" (stand and back housing), "Frame" (the bezel), "Screen".
// - iPhone 4 (5.86 x 11.52 x 0.93): "Body" (steel band), "Back", "Front", "Screen", "Glass",
//   "Elements" (home button, speaker, camera).
// - iPhone 5 (5.86 x 12.38 x 0.76): "Body" (the black front), "Side" (the band), "Edge" (the
//   chamfers above and below the band), "Back", "Screen", "Glass", "Elements".
// - iPad (18.57 x 24.12 x 0.88): "Body" (the band), "Back", "Frame" (the black front), "Screen",
//   "Glass", "Elements" and "Cellular" (the antenna window across the top of the back).
#include "template_registry.h"

#include <cmath>
#include <tuple>

namespace modelgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

const std::array<float, 4> kAluminium{0.85f, 0.85f, 0.86f, 1};
const std::array<float, 4> kBlack{0.02f, 0.02f, 0.02f, 1};
const std::array<float, 4> kGlass{1, 1, 1, 0.2f};

// A screen quad facing +z at height z; u from the left, v from the top (+y).
void ScreenQuad(Mesh& mesh, double x0, double y0, double x1, double y1, double z)
{
    AddQuad(mesh, {Vec3{x0, y1, z}, Vec3{x1, y1, z}, Vec3{x1, y0, z}, Vec3{x0, y0, z}}, {0, 0, 1},
            {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}});
}

Polyline Circle(double cx, double cy, double r, int steps)
{
    Polyline loop;
    for (int k = 0; k < steps; ++k) {
        const double a = 2 * kPi * k / steps;
        loop.push_back({{cx + r * std::cos(a), cy + r * std::sin(a)}, {std::cos(a), std::sin(a)}});
    }
    return loop;
}

UvMap Planar(double x0, double y0, double x1, double y1)
{
    return [=](Vec3 p) { return Vec2{(p.x - x0) / (x1 - x0), (y1 - p.y) / (y1 - y0)}; };
}

struct Slab
{
    double width, height, thickness, radius;
};

// A flat device lying screen up: outline in xy centred on the origin, back at z = 0, front at
// z = thickness.
class FlatDevice
{
public:
    explicit FlatDevice(Slab s) : slab(s)
    {
        loop = Loop(MakeRoundedRect(s.width, s.height, s.radius, 8));
        closed = loop;
        closed.push_back(loop.front());
        uv = Planar(-s.width / 2, -s.height / 2, s.width / 2, s.height / 2);
    }

    void Band(Mesh& mesh, double z0, double z1) const { AddWall(mesh, closed, z0, z1, Facing::Outward); }
    void BackCap(Mesh& mesh) const { AddCap(mesh, loop, 0, false, uv); }
    void FrontCap(Mesh& mesh, double above = 0) const
    {
        AddCap(mesh, loop, slab.thickness + above, true, uv);
    }
    // A round element on the front (home button) or the back (camera).
    void Button(Mesh& mesh, double cx, double cy, double r, bool front) const
    {
        const double z = front ? slab.thickness + 0.012 : -0.01;
        AddCap(mesh, Circle(cx, cy, r, 24), z, front, Planar(cx - r, cy - r, cx + r, cy + r));
        AddWall(
            mesh,
            [&] {
                Polyline c = Circle(cx, cy, r, 24);
                c.push_back(c.front());
                return c;
            }(),
            front ? slab.thickness : z, front ? z : 0, Facing::Outward);
    }

    // Stands the part up: height along z from 0, front towards -y.
    static Mesh Stand(Mesh mesh, const Slab& s)
    {
        for (size_t i = 0; i < mesh.VertexCount(); ++i) {
            const Vec3 p = mesh.positions[i], n = mesh.normals[i];
            mesh.positions[i] = {p.x, s.thickness / 2 - p.z, p.y + s.height / 2};
            mesh.normals[i] = {n.x, -n.z, n.y};
        }
        return mesh;
    }

    Slab slab;
    Polyline loop, closed;
    UvMap uv;
};

// The parts in model order, each with its colour; each becomes a node of that name.
GltfDocument Assemble(const std::string& name, const Slab& s,
                      const std::vector<std::tuple<std::string, Mesh, std::array<float, 4>>>& parts)
{
    GltfDocument doc(name);
    const int root = doc.AddNode(name);
    for (const auto& [part, mesh, colour] : parts)
        doc.AddMeshNode(part, root, name + "-" + part, FlatDevice::Stand(mesh, s),
                        doc.Material(part, colour, part == "Glass" ? 0.05f : 0.4f));
    return doc;
}

GltfDocument IPhone4()
{
    const Slab s{5.86, 11.52, 0.93, 0.9};
    const FlatDevice d(s);
    Mesh body, back, front, screen, glass, elements;
    d.Band(body, 0.05, s.thickness - 0.05);
    // The glass back and front sit in the band.
    d.Band(back, 0, 0.05);
    d.BackCap(back);
    d.Band(front, s.thickness - 0.05, s.thickness);
    d.FrontCap(front);
    ScreenQuad(screen, -2.5, -3.75, 2.5, 3.75, s.thickness + 0.004);
    d.FrontCap(glass, 0.008);
    d.Button(elements, 0, -4.75, 0.55, true);
    AddBox(elements, {-0.5, 4.65, s.thickness + 0.008}, {0.5, 4.8, s.thickness + 0.014});
    d.Button(elements, -2.2, 5.0, 0.3, false);
    return Assemble("iPhone4", s,
                    {{"Body", body, kAluminium},
                     {"Back", back, kBlack},
                     {"Screen", screen, {1, 1, 1, 1}},
                     {"Front", front, kBlack},
                     {"Glass", glass, kGlass},
                     {"Elements", elements, kAluminium}});
}

GltfDocument IPhone5()
{
    const Slab s{5.86, 12.38, 0.76, 0.9};
    const FlatDevice d(s);
    const double chamfer = 0.06;
    Mesh body, side, edge, back, screen, glass, elements;
    d.FrontCap(body);
    d.Band(side, chamfer, s.thickness - chamfer);
    d.Band(edge, 0, chamfer);
    d.Band(edge, s.thickness - chamfer, s.thickness);
    d.BackCap(back);
    ScreenQuad(screen, -2.6, -4.5, 2.6, 4.5, s.thickness + 0.004);
    d.FrontCap(glass, 0.008);
    d.Button(elements, 0, -5.4, 0.5, true);
    AddBox(elements, {-0.5, 5.3, s.thickness + 0.008}, {0.5, 5.45, s.thickness + 0.014});
    d.Button(elements, -2.2, 5.5, 0.3, false);
    return Assemble("iPhone5", s,
                    {{"Body", body, kBlack},
                     {"Side", side, kBlack},
                     {"Edge", edge, kAluminium},
                     {"Back", back, kBlack},
                     {"Screen", screen, {1, 1, 1, 1}},
                     {"Glass", glass, kGlass},
                     {"Elements", elements, kAluminium}});
}

GltfDocument IPad()
{
    const Slab s{18.57, 24.12, 0.88, 1.5};
    const FlatDevice d(s);
    Mesh body, back, frame, screen, glass, elements, cellular;
    d.Band(body, 0, s.thickness - 0.05);
    d.BackCap(back);
    d.Band(frame, s.thickness - 0.05, s.thickness);
    d.FrontCap(frame);
    ScreenQuad(screen, -7.5, -9.95, 7.5, 9.95, s.thickness + 0.004);
    d.FrontCap(glass, 0.008);
    d.Button(elements, 0, -11.0, 0.6, true);
    d.Button(elements, 0, 11.2, 0.2, true);
    d.Button(elements, -8.0, 11.0, 0.25, false);
    // The antenna window across the top of the back, standing proud of it.
    AddBox(cellular, {-8.5, s.height / 2 - 2.2, -0.02}, {8.5, s.height / 2 - 0.6, 0.0});
    return Assemble("iPad", s,
                    {{"Body", body, kAluminium},
                     {"Back", back, kAluminium},
                     {"Screen", screen, {1, 1, 1, 1}},
                     {"Frame", frame, kBlack},
                     {"Glass", glass, kGlass},
                     {"Elements", elements, kAluminium},
                     {"Cellular", cellular, kBlack}});
}

GltfDocument Monitor()
{
    Mesh body, frame, screen;
    // Base plate, the neck rising behind the panel and the back housing.
    AddBox(body, {-12, -4, 0}, {12, 10, 0.8});
    AddBox(body, {-3, 3.5, 0.8}, {3, 5, 30});
    AddBox(body, {-20, 0.6, 18}, {20, 3.5, 40});
    AddBox(frame, {-27.8, -1.0, 12}, {27.8, 0.6, 45});
    AddQuad(screen,
            {Vec3{-26.6, -1.005, 44.0}, Vec3{26.6, -1.005, 44.0}, Vec3{26.6, -1.005, 14.0},
             Vec3{-26.6, -1.005, 14.0}},
            {0, -1, 0}, {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}});
    GltfDocument doc("Monitor");
    const int root = doc.AddNode("Monitor");
    doc.AddMeshNode("Body", root, "Monitor-Body", body, doc.Material("Body", kAluminium, 0.4f));
    doc.AddMeshNode("Screen", root, "Monitor-Screen", screen, doc.Material("Screen", {1, 1, 1, 1}, 0.4f));
    doc.AddMeshNode("Frame", root, "Monitor-Frame", frame, doc.Material("Frame", kBlack, 0.4f));
    return doc;
}

} // namespace

void RegisterDeviceTemplates(TemplateRegistry& registry)
{
    const std::string folder = "generators/devices/resources/models";
    registry.Add({"devices", folder, "monitor.gltf", [] { return Monitor(); }});
    registry.Add({"devices", folder, "iphone4.gltf", [] { return IPhone4(); }});
    registry.Add({"devices", folder, "ipad.gltf", [] { return IPad(); }});
    registry.Add({"devices", folder, "iphone5.gltf", [] { return IPhone5(); }});
}

} // namespace modelgen
