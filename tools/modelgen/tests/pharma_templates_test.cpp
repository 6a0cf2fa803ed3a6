// The blister templates as built: each pill type's cell with the structural parts the pack looks
// for by material, the pill named as it turns, the foil reaching past the bubble where the pack
// cuts it, the pill lying along the axis its name gives and leaving room in its bubble for its
// random shift; the rim's edge and corner pieces in the unit square the pack scales them from.
#include "mesh_checks.h"
#include "template_registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

using namespace modelgen;

namespace {

constexpr double kPi = 3.14159265358979323846;

GltfDocument Build(const std::string& file)
{
    const TemplateRegistry registry = AllTemplates();
    for (const ModelTemplate& t : registry.All())
        if (t.family == "pharma" && t.file == file)
            return t.build();
    ADD_FAILURE() << "no template " << file;
    return GltfDocument("none");
}

struct Part
{
    std::string node;
    std::string material;
    const Mesh* mesh;
};

std::vector<Part> Parts(const GltfDocument& doc)
{
    std::vector<Part> parts;
    for (const GltfNode& n : doc.Nodes())
        if (n.mesh >= 0) {
            const GltfMesh& m = doc.Meshes()[static_cast<size_t>(n.mesh)];
            parts.push_back({n.name, doc.Materials()[static_cast<size_t>(m.material)].name, &m.geometry});
        }
    return parts;
}

Bounds BoundsOf(const std::vector<const Mesh*>& meshes)
{
    Bounds b;
    for (const Mesh* m : meshes)
        for (const Vec3& p : m->positions)
            b.Add(p);
    return b;
}

bool NamesAPill(const std::string& name)
{
    for (const char* word : {"Pill", "Capsule", "Caplet", "FishOil", "DiamondPill"})
        if (name.find(word) != std::string::npos)
            return true;
    return false;
}

struct CellCase
{
    std::string file;
    std::string pillPart;               // the name the pill's parts carry
    std::vector<std::string> materials; // the pill's materials
    double degrees;                     // the long axis from x towards y; < 0: round
    double shift;                       // the pack's random shift, of the pill's size
    double shrink;                      // the pack's shrink of the pill
};

std::vector<CellCase> Cells()
{
    std::vector<CellCase> cells;
    for (int d : {0, 30, 45, 60, 90, 120, 135, 150}) {
        const std::string n = std::to_string(d);
        cells.push_back({"caplet-" + n + ".gltf",
                         "Caplet" + n,
                         {"Caplet Top", "Caplet Side", "Caplet Bottom"},
                         double(d),
                         0.01,
                         0.95});
        cells.push_back(
            {"capsule-" + n + ".gltf", "Capsule" + n, {"Capsule 1", "Capsule 2"}, double(d), 0.04, 0.97});
    }
    cells.push_back({"diamond-pill.gltf",
                     "Diamond Pill",
                     {"Diamond Pill Top", "Diamond Pill Side", "Diamond Pill Bottom"},
                     0,
                     0.04,
                     0.97});
    cells.push_back({"fish-oil-0.gltf", "FishOil0", {"Fish Oil"}, 0, 0.04, 0.97});
    cells.push_back({"fish-oil-90.gltf", "FishOil90", {"Fish Oil"}, 90, 0.04, 0.97});
    cells.push_back({"pill.gltf", "Pill", {"Pill Top", "Pill Side", "Pill Bottom"}, -1, 0.04, 0.97});
    cells.push_back({"small-pill.gltf",
                     "Small Pill",
                     {"Small Pill Top", "Small Pill Side", "Small Pill Bottom"},
                     -1,
                     0.04,
                     0.97});
    cells.push_back({"small-rounded-pill.gltf",
                     "Small Rounded Pill",
                     {"Small Rounded Pill Top", "Small Rounded Pill Bottom"},
                     -1,
                     0.04,
                     0.97});
    return cells;
}

// Triangles not clockwise seen from the side their normals point to; those without area (where
// a lathe meets its axis) face no side and are passed over.
int WrongWindings(const Mesh& m)
{
    int wrong = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
        const Vec3 cross = Cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
        if (Length(cross) < 1e-9)
            continue;
        if (!(Dot(cross, m.normals[a] + m.normals[b] + m.normals[c]) < 0))
            ++wrong;
    }
    return wrong;
}

// Half the extent of the points along a direction in the x-y plane, about their middle.
double HalfSpan(const std::vector<const Mesh*>& meshes, double degrees)
{
    const double c = std::cos(degrees * kPi / 180), s = std::sin(degrees * kPi / 180);
    double lo = 1e300, hi = -1e300;
    for (const Mesh* m : meshes)
        for (const Vec3& p : m->positions) {
            const double t = p.x * c + p.y * s;
            lo = std::min(lo, t);
            hi = std::max(hi, t);
        }
    return (hi - lo) / 2;
}

TEST(PharmaTemplatesTest, EveryCellHoldsItsFoilBubblePadAndAPillNamedAsItTurns)
{
    const std::vector<CellCase> cells = Cells();
    ASSERT_EQ(cells.size(), 22u);
    for (const CellCase& c : cells) {
        SCOPED_TRACE(c.file);
        const GltfDocument doc = Build(c.file);
        std::map<std::string, std::vector<const Mesh*>> byMaterial;
        std::vector<const Mesh*> pill, solid;
        for (const Part& p : Parts(doc)) {
            byMaterial[p.material].push_back(p.mesh);
            // Every surface faces out (clockwise seen from the side its normals point to).
            EXPECT_EQ(WrongWindings(*p.mesh), 0) << p.node;
            if (NamesAPill(p.node)) {
                EXPECT_EQ(p.node, c.pillPart);
                EXPECT_NE(std::find(c.materials.begin(), c.materials.end(), p.material), c.materials.end())
                    << p.material;
                pill.push_back(p.mesh);
                // A capsule's cap is a shell pushed over the closed body.
                if (p.material != "Capsule 2")
                    solid.push_back(p.mesh);
            }
        }
        // One part of each structural material, none of them named like a pill.
        for (const char* structural : {"Front", "Back", "Pad", "Cover"})
            EXPECT_EQ(byMaterial[structural].size(), 1u) << structural;
        for (const std::string& material : c.materials)
            EXPECT_EQ(byMaterial[material].size(), 1u) << material;
        ASSERT_FALSE(pill.empty());
        // The pill is a closed solid: the same volume seen from anywhere, and a positive one.
        const double volume = checks::SignedVolume(solid);
        EXPECT_GT(volume, 0.0);
        EXPECT_NEAR(checks::SignedVolume(solid, {3, -2, 7}), volume, 1e-6 * volume);

        // The foil and the pad lie flat in z = 0; the foil reaches past the bubble's box as the
        // pack enlarges it (by 1.07, then 0.1 more) on every side, so the pack can cut it there.
        const Bounds bubble = BoundsOf({byMaterial["Cover"][0], byMaterial["Pad"][0]});
        const Bounds foil = BoundsOf(byMaterial["Front"]);
        EXPECT_EQ(foil.min.z, 0.0);
        EXPECT_EQ(foil.max.z, 0.0);
        EXPECT_EQ(BoundsOf(byMaterial["Pad"]).max.z, 0.0);
        EXPECT_NEAR(bubble.min.x, -bubble.max.x, 1e-9);
        EXPECT_NEAR(bubble.min.y, -bubble.max.y, 1e-9);
        EXPECT_GT(foil.max.x, bubble.max.x * 1.07 + 0.1);
        EXPECT_LT(foil.min.x, bubble.min.x * 1.07 - 0.1);
        EXPECT_GT(foil.max.y, bubble.max.y * 1.07 + 0.1);
        EXPECT_LT(foil.min.y, bubble.min.y * 1.07 - 0.1);

        // The pill lies along the axis its name gives: longest that way, shortest across it.
        if (c.degrees >= 0) {
            EXPECT_GT(HalfSpan(pill, c.degrees), 1.2 * HalfSpan(pill, c.degrees + 90));
            for (double other : {c.degrees + 30, c.degrees - 30})
                EXPECT_GT(HalfSpan(pill, c.degrees), HalfSpan(pill, other));
        }

        // Shrunk and moved to the bubble's middle by the pack, then shifted at random, the pill
        // stays inside the bubble and clear of the pad.
        const Bounds p = BoundsOf(pill);
        const Vec3 half = (p.max - p.min) * 0.5 * c.shrink;
        const Vec3 room = (p.max - p.min) * c.shift;
        const double middle = (bubble.min.z + bubble.max.z) / 2;
        EXPECT_LT(half.x + room.x, bubble.max.x);
        EXPECT_LT(half.y + room.y, bubble.max.y);
        EXPECT_LT(middle + half.z + 0.01 * (p.max.z - p.min.z), bubble.max.z);
        EXPECT_GT(middle - half.z - 0.01 * (p.max.z - p.min.z), 0.0);
        EXPECT_GT(p.min.z, 0.0) << "the pill rests above the pad as modelled";
    }
}

TEST(PharmaTemplatesTest, TheRimPiecesFillTheUnitSquareTheirOuterSideRoundingDown)
{
    for (const char* file : {"rim-edge.gltf", "rim-corner.gltf"}) {
        SCOPED_TRACE(file);
        const GltfDocument doc = Build(file);
        const std::vector<Part> parts = Parts(doc);
        ASSERT_FALSE(parts.empty());
        const Mesh& m = *parts.front().mesh;
        EXPECT_EQ(parts.front().material, "Front");
        EXPECT_EQ(WrongWindings(m), 0);
        const Bounds b = BoundsOf({&m});
        EXPECT_NEAR(b.min.x, 0.0, 1e-9);
        EXPECT_NEAR(b.max.x, 1.0, 1e-9);
        EXPECT_NEAR(b.min.y, 0.0, 1e-9);
        EXPECT_NEAR(b.max.y, 1.0, 1e-9);
        EXPECT_NEAR(b.min.z, -1.0, 1e-9);
        EXPECT_NEAR(b.max.z, 0.0, 1e-9);
        const bool corner = std::string(file) == "rim-corner.gltf";
        for (size_t i = 0; i < m.positions.size(); ++i) {
            const Vec3 p = m.positions[i];
            // The border's distance from the pack's inside: across x for the edge, from the
            // corner's centre for the corner piece.
            const double out = corner ? std::hypot(p.x, p.y) : p.x;
            EXPECT_LE(out, 1.0 + 1e-9);
            // Flat on the inner half, then rounding down to z = -1 at the outer side.
            if (out <= 0.5) {
                EXPECT_NEAR(p.z, 0.0, 1e-9);
            }
            if (std::fabs(out - 1.0) < 1e-9) {
                EXPECT_NEAR(p.z, -1.0, 1e-9);
            }
            EXPECT_GE(m.normals[i].z, -1e-9) << "the upper half faces up and out";
            EXPECT_NEAR(Length(m.normals[i]), 1.0, 1e-9);
        }
    }
}

} // namespace
