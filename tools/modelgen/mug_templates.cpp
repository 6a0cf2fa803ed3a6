// Templates of the mug generators, standing on z = 0 with their axis along z; the diameter is
// the extent along y, so the tea mug's handle points along +x.
// - Coffee cup: a disposable paper cup (8.1 across at the lid, 12.1 high) with the parts "Body"
//   (the printed wall: u with the angle, v = 0 at the top edge), "Bottom" and "Lid".
// - Tea mug: a ceramic mug (8 across, 9.5 high) with "Body" (outside and rim), "Inside",
//   "Hand", "Liquid" (the tea's surface), "Bottom" and "Inside Bottom".
#include "template_registry.h"

#include <cmath>

namespace modelgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kAround = 64;

void Stretch(Mesh& mesh, const std::vector<Vec2>& profile)
{
    AddLathe(mesh, profile, kAround, 0, 2 * kPi, false);
}

void FlipV(Mesh& mesh)
{
    for (Vec2& uv : mesh.uvs)
        uv.y = 1 - uv.y;
}

// A flat disc of the radius at height z, facing up or down, textured across its square.
void Disc(Mesh& mesh, double radius, double z, bool facingUp)
{
    Polyline loop;
    for (int k = 0; k < kAround; ++k) {
        const double a = 2 * kPi * k / kAround;
        loop.push_back({{radius * std::cos(a), radius * std::sin(a)}, {std::cos(a), std::sin(a)}});
    }
    AddCap(mesh, loop, z, facingUp, [radius](Vec3 p) {
        return Vec2{(p.x + radius) / (2 * radius), (radius - p.y) / (2 * radius)};
    });
}

GltfDocument CoffeeCup()
{
    const double bottomRadius = 2.75, topRadius = 3.9, wallTop = 11.0;
    Mesh body;
    Stretch(body, {{bottomRadius, 0.25}, {topRadius, wallTop}});
    FlipV(body);
    // The wall's foot down to the table.
    Stretch(body, {{bottomRadius - 0.02, 0}, {bottomRadius, 0.25}});

    Mesh bottom;
    Disc(bottom, bottomRadius - 0.02, 0, false);

    Mesh lid;
    // Skirt over the cup's rim, the shoulder, the raised drinking ring and the recessed top.
    Stretch(lid, {{topRadius + 0.12, 10.6}, {topRadius + 0.14, 11.25}, {topRadius + 0.05, 11.4}});
    Stretch(lid, {{topRadius + 0.05, 11.4},
                  {topRadius - 0.3, 11.45},
                  {topRadius - 0.45, 12.0},
                  {topRadius - 0.75, 12.1}});
    Stretch(lid, {{topRadius - 0.75, 12.1}, {topRadius - 0.9, 11.75}, {0, 11.7}});
    // The underside of the skirt.
    Stretch(lid, {{topRadius + 0.02, 10.6}, {topRadius + 0.12, 10.6}});
    // The drinking slot on the raised ring, towards -y.
    AddBox(lid, {-0.45, -(topRadius - 0.45) - 0.12, 12.0}, {0.45, -(topRadius - 0.45) + 0.12, 12.05});

    GltfDocument doc("CoffeeCup");
    const int root = doc.AddNode("CoffeeCup");
    doc.AddMeshNode("Body", root, "coffee-cup-body", body,
                    doc.Material("Body", {0.91f, 0.9f, 0.85f, 1}, 0.7f));
    doc.AddMeshNode("Lid", root, "coffee-cup-lid", lid, doc.Material("Lid", {1, 1, 1, 1}, 0.4f));
    doc.AddMeshNode("Bottom", root, "coffee-cup-bottom", bottom,
                    doc.Material("Bottom", {0.91f, 0.9f, 0.85f, 1}, 0.7f));
    return doc;
}

// The handle: a round tube of radius tube swept along half an ellipse in the xz plane, from the
// wall at the top round the outside to the wall at the bottom.
Mesh Handle(double wallRadius, double zLow, double zHigh, double reach, double tube)
{
    Mesh mesh;
    const int along = 32, round = 16;
    const double cz = (zLow + zHigh) / 2, bz = (zHigh - zLow) / 2;
    const double cx = wallRadius - 0.2;
    std::vector<std::vector<uint32_t>> rings;
    for (int i = 0; i <= along; ++i) {
        const double t = kPi / 2 - kPi * i / along; // +90 deg (top) to -90 deg (bottom)
        const Vec3 p{cx + reach * std::cos(t), 0, cz + bz * std::sin(t)};
        const Vec3 tangent = Normalized(Vec3{reach * std::sin(t), 0, -bz * std::cos(t)});
        // In the path's plane, pointing away from the ellipse's centre.
        const Vec3 out = Normalized(Vec3{-tangent.z, 0, tangent.x});
        const Vec3 side{0, 1, 0};
        std::vector<uint32_t> ring;
        for (int k = 0; k <= round; ++k) {
            const double a = 2 * kPi * k / round;
            const Vec3 n = out * std::cos(a) + side * std::sin(a);
            ring.push_back(mesh.AddVertex(p + n * tube, n,
                                          {static_cast<double>(k) / round, static_cast<double>(i) / along}));
        }
        rings.push_back(ring);
    }
    for (int i = 0; i < along; ++i) {
        for (int k = 0; k < round; ++k) {
            const uint32_t a = rings[i][k], b = rings[i][k + 1], c = rings[i + 1][k + 1], d = rings[i + 1][k];
            const Vec3 towards = mesh.normals[a] + mesh.normals[b] + mesh.normals[c] + mesh.normals[d];
            AddOrientedTriangle(mesh, a, b, c, towards);
            AddOrientedTriangle(mesh, c, d, a, towards);
        }
    }
    return mesh;
}

GltfDocument TeaMug()
{
    const double outer = 4.0, wall = 0.35, height = 9.5, floor = 0.7, teaLevel = 8.0;
    const double inner = outer - wall;

    Mesh body;
    // Outside wall from the foot up, then the rounded rim over to the inside.
    Stretch(body, {{outer - 0.2, 0}, {outer - 0.05, 0.08}, {outer, 0.3}, {outer, height - wall / 2}});
    Stretch(body, {{outer, height - wall / 2},
                   {outer - wall * 0.15, height - wall * 0.15},
                   {outer - wall / 2, height},
                   {inner + wall * 0.15, height - wall * 0.15},
                   {inner, height - wall / 2}});

    Mesh inside;
    // The inner wall faces the axis: run it downwards.
    Stretch(inside, {{inner, height - wall / 2}, {inner, floor + 0.25}, {inner - 0.25, floor}});

    Mesh insideBottom;
    Disc(insideBottom, inner - 0.25, floor, true);

    Mesh bottom;
    Disc(bottom, outer - 0.2, 0, false);

    Mesh liquid;
    Disc(liquid, inner, teaLevel, true);

    const Mesh hand = Handle(outer, 2.0, 7.8, 2.2, 0.45);

    const std::array<float, 4> ceramic{0.96f, 0.96f, 0.95f, 1};
    GltfDocument doc("TeaMug");
    const int root = doc.AddNode("TeaMug");
    doc.AddMeshNode("Body", root, "tea-mug-body", body, doc.Material("Body", ceramic, 0.2f));
    doc.AddMeshNode("Inside", root, "tea-mug-inside", inside, doc.Material("Inside", ceramic, 0.2f));
    doc.AddMeshNode("Hand", root, "tea-mug-hand", hand, doc.Material("Hand", ceramic, 0.2f));
    doc.AddMeshNode("Liquid", root, "tea-mug-liquid", liquid,
                    doc.Material("Liquid", {0.33f, 0.16f, 0.0f, 0.6f}, 0.05f));
    doc.AddMeshNode("Bottom", root, "tea-mug-bottom", bottom, doc.Material("Bottom", ceramic, 0.2f));
    doc.AddMeshNode("Inside Bottom", root, "tea-mug-inside-bottom", insideBottom,
                    doc.Material("Inside Bottom", ceramic, 0.2f));
    return doc;
}

} // namespace

void RegisterMugTemplates(TemplateRegistry& registry)
{
    const std::string folder = "generators/mugs/resources/models";
    registry.Add({"mugs", folder, "coffee-cup.gltf", [] { return CoffeeCup(); }});
    registry.Add({"mugs", folder, "tea-mug.gltf", [] { return TeaMug(); }});
}

} // namespace modelgen
