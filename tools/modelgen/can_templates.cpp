// Templates of the beverage cans: the standard 330 ml can (6.62 across, 11.5 high) and the slim
// 250 ml can (5.3 across, 13.4 high). Each stands on z = 0 with its axis along z and has two
// parts: "Label", the printed cylinder whose picture wraps once around it (u with the angle,
// v = 0 at the top edge), and "Metal", the necks, the domed bottom, the rim, the lid and the
// opener.
#include "template_registry.h"

#include <cmath>

namespace modelgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kAround = 64;

const std::array<float, 4> kLabelColour{0.85f, 0.1f, 0.1f, 1};
const std::array<float, 4> kMetalColour{0.78f, 0.78f, 0.8f, 1};

struct CanSize
{
    double radius;
    double height;
};

// One smooth stretch of the outside profile; a crease where one stretch meets the next.
void Stretch(Mesh& mesh, const std::vector<Vec2>& profile)
{
    AddLathe(mesh, profile, kAround, 0, 2 * kPi, false);
}

GltfDocument Can(const std::string& name, CanSize size)
{
    const double r = size.radius, h = size.height;
    // The label spans the straight wall between the two necks.
    const double labelBottom = 0.09 * h, labelTop = 0.89 * h;
    const double lidRadius = 0.81 * r, lidZ = h - 0.03 * h;

    Mesh label;
    Stretch(label, {{r, labelBottom}, {r, labelTop}});
    // The lathe runs v up the profile; pictures start at their top edge.
    for (Vec2& uv : label.uvs)
        uv.y = 1 - uv.y;

    Mesh metal;
    // Domed bottom, seen from below: from the axis out to the standing ring.
    Stretch(metal, {{0, 0.04 * h}, {0.45 * r, 0.035 * h}, {0.68 * r, 0.012 * h}, {0.76 * r, 0}});
    Stretch(metal, {{0.76 * r, 0}, {0.8 * r, 0}});
    // Lower neck up to the label.
    Stretch(metal, {{0.8 * r, 0}, {0.9 * r, 0.025 * h}, {0.97 * r, 0.055 * h}, {r, labelBottom}});
    // Upper neck, rim bead and the lid recessed inside the rim.
    Stretch(metal, {{r, labelTop}, {0.97 * r, 0.92 * h}, {0.88 * r, 0.96 * h}, {0.84 * r, 0.985 * h}});
    Stretch(metal, {{0.84 * r, 0.985 * h}, {0.86 * r, 0.995 * h}, {0.84 * r, h}, {0.82 * r, 0.995 * h}});
    Stretch(metal, {{0.82 * r, 0.995 * h}, {lidRadius, lidZ}});
    Stretch(metal, {{lidRadius, lidZ}, {0, lidZ}});
    // The opener: a flat tab lying on the lid, riveted at the centre.
    AddBox(metal, {-0.12 * r, -0.18 * r, lidZ}, {0.12 * r, 0.55 * r, lidZ + 0.006 * h});
    AddBox(metal, {-0.05 * r, -0.05 * r, lidZ}, {0.05 * r, 0.05 * r, lidZ + 0.009 * h});

    GltfDocument doc(name);
    const int root = doc.AddNode(name);
    doc.AddMeshNode("Label", root, name + "-label", label, doc.Material("Label", kLabelColour, 0.3f));
    doc.AddMeshNode("Metal", root, name + "-metal", metal, doc.Material("Metal", kMetalColour, 0.2f));
    return doc;
}

} // namespace

void RegisterCanTemplates(TemplateRegistry& registry)
{
    const std::string folder = "generators/food/resources/models";
    registry.Add({"cans", folder, "beverage-can-330ml.gltf", [] {
                      return Can("BeverageCanStandard330ml", {3.31, 11.5});
                  }});
    registry.Add({"cans", folder, "beverage-can-250ml.gltf", [] {
                      return Can("BeverageCanSlim250ml", {2.65, 13.4});
                  }});
}

} // namespace modelgen
