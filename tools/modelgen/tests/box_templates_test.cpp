// The box templates as built, before any file is written: parts, materials, closed outward
// surfaces, texture ranges and what the animations do.
#include "mesh_checks.h"
#include "template_registry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace modelgen;

namespace {

const double kPi = std::acos(-1.0);

GltfDocument Build(const std::string& file)
{
    const TemplateRegistry registry = AllTemplates();
    for (const ModelTemplate& t : registry.All())
        if (t.file == file)
            return t.build();
    ADD_FAILURE() << "no template " << file;
    return GltfDocument("none");
}

// Node name and material name of every node with a mesh, in node order.
std::vector<std::pair<std::string, std::string>> Parts(const GltfDocument& doc)
{
    std::vector<std::pair<std::string, std::string>> parts;
    for (const GltfNode& n : doc.Nodes())
        if (n.mesh >= 0) {
            const GltfMesh& m = doc.Meshes()[static_cast<size_t>(n.mesh)];
            parts.emplace_back(n.name, doc.Materials()[static_cast<size_t>(m.material)].name);
        }
    return parts;
}

std::vector<const Mesh*> MeshesOf(const GltfDocument& doc, const std::string& node)
{
    std::vector<const Mesh*> out;
    for (const GltfNode& n : doc.Nodes())
        if (n.mesh >= 0 && n.name == node)
            out.push_back(&doc.Meshes()[static_cast<size_t>(n.mesh)].geometry);
    return out;
}

double ChordRoundedRectArea(double w, double l, double r)
{
    return w * l - 4 * r * r + 16 * r * r * std::sin(kPi / 16);
}

int NodeIndex(const GltfDocument& doc, const std::string& name)
{
    for (size_t i = 0; i < doc.Nodes().size(); ++i)
        if (doc.Nodes()[i].name == name)
            return static_cast<int>(i);
    return -1;
}

void ExpectCleanSurfaces(const GltfDocument& doc)
{
    for (const GltfMesh& m : doc.Meshes()) {
        SCOPED_TRACE(m.name);
        EXPECT_EQ(checks::WrongWindings(m.geometry), 0);
        for (const Vec2& uv : m.geometry.uvs) {
            EXPECT_GE(uv.x, -1e-9);
            EXPECT_LE(uv.x, 1 + 1e-9);
            EXPECT_GE(uv.y, -1e-9);
            EXPECT_LE(uv.y, 1 + 1e-9);
        }
        for (const Vec3& n : m.geometry.normals)
            EXPECT_NEAR(Length(n), 1, 1e-9);
    }
}

} // namespace

class SlidingTemplateTest : public ::testing::TestWithParam<bool>
{
};

TEST_P(SlidingTemplateTest, PartsVolumesAndInsertTravel)
{
    const bool round = GetParam();
    const GltfDocument doc = Build(round ? "sliding-round.gltf" : "sliding-square.gltf");
    const std::vector<std::pair<std::string, std::string>> expected{
        {"Paper Box", "Front"},  {"Paper Box", "Back"},   {"Paper Box", "Left"},      {"Paper Box", "Right"},
        {"Paper Box", "Bottom"}, {"Paper Box", "Inside"}, {"Plastic Box", "Plastic"}, {"Insert", "Insert"}};
    EXPECT_EQ(Parts(doc), expected);
    ExpectCleanSurfaces(doc);

    // Sizes of the default pictures at 100 pixels a unit; paper 0.04 thick.
    const double w = 10.24, l = 2.05, h = 11.86, t = 0.04, r = round ? 0.3 : 0;
    Bounds all;
    for (const GltfMesh& m : doc.Meshes())
        for (const Vec3& p : m.geometry.positions)
            all.Add(p);
    EXPECT_NEAR(all.min.x, -w / 2, 1e-9);
    EXPECT_NEAR(all.max.x, w / 2, 1e-9);
    EXPECT_NEAR(all.min.y, -l / 2, 1e-9);
    EXPECT_NEAR(all.max.y, l / 2, 1e-9);
    EXPECT_NEAR(all.min.z, -h / 2, 1e-9);
    EXPECT_NEAR(all.max.z, h / 2, 1e-9);

    // Each object is a closed surface (same volume from two origins) of the expected volume:
    // the sleeve is the outer prism less the cavity and the window's cut through the wall.
    const double window = (0.6 * w) * (0.5 * h) * t;
    const double sleeve = ChordRoundedRectArea(w, l, r) * h -
                          ChordRoundedRectArea(w - 2 * t, l - 2 * t, std::max(r - t, 0.0)) * (h - t) - window;
    const double insertHeight = h - t - 0.05;
    const double insert =
        ChordRoundedRectArea(w - 2 * 0.06, l - 2 * 0.06, std::max(r - 0.06, 0.0)) * insertHeight;
    const double pane = (0.6 * w) * (0.5 * t) * (0.5 * h);
    for (const auto& [name, volume] :
         std::map<std::string, double>{{"Paper Box", sleeve}, {"Insert", insert}, {"Plastic Box", pane}}) {
        SCOPED_TRACE(name);
        const std::vector<const Mesh*> meshes = MeshesOf(doc, name);
        EXPECT_NEAR(checks::SignedVolume(meshes), volume, 1e-6);
        EXPECT_NEAR(checks::SignedVolume(meshes, {31, -17, 23}), volume, 1e-6);
    }

    // One animation lifts the insert by half its height: out of the sleeve, still held in it.
    ASSERT_EQ(doc.Animations().size(), 1u);
    ASSERT_EQ(doc.Animations()[0].channels.size(), 1u);
    const GltfChannel& c = doc.Animations()[0].channels[0];
    EXPECT_EQ(c.node, NodeIndex(doc, "Insert"));
    EXPECT_EQ(c.path, AnimationPath::Translation);
    EXPECT_EQ(c.times, (std::vector<double>{0, 1}));
    EXPECT_NEAR(c.values.back()[2] - c.values.front()[2], insertHeight / 2, 1e-9);
    EXPECT_EQ(c.values.back()[0], 0);
    EXPECT_EQ(c.values.back()[1], 0);
}

INSTANTIATE_TEST_SUITE_P(Corners, SlidingTemplateTest, ::testing::Values(true, false));

TEST(TaggedTemplateTest, PartsSkinAndFrontShare)
{
    const GltfDocument doc = Build("tagged-box.gltf");
    const std::vector<std::pair<std::string, std::string>> expected{
        {"Static", "Left"},   {"Static", "Right"}, {"Static", "Back"}, {"Static", "Top"},
        {"Static", "Bottom"}, {"Anim", "Front"},   {"Anim", "Tag"}};
    EXPECT_EQ(Parts(doc), expected);
    ExpectCleanSurfaces(doc);

    const double w = 10.24, l = 4.10, h = 10.51, d = 0.04;
    const int bone = NodeIndex(doc, "Bone01");
    ASSERT_GE(bone, 0);
    ASSERT_EQ(doc.Skins().size(), 1u);
    const std::vector<int>& joints = doc.Skins()[0].joints;
    ASSERT_EQ(joints.size(), 2u);
    EXPECT_EQ(joints[1], bone);

    // The front panel and the tag meet on the bone: their shared edge carries weight 1 on
    // Bone01, every other vertex weight 1 on the fixed base.
    const double zEdge = doc.GlobalMatrix(bone)[14];
    for (const Mesh* m : MeshesOf(doc, "Anim")) {
        ASSERT_TRUE(m->IsSkinned());
        for (size_t i = 0; i < m->VertexCount(); ++i) {
            const bool onEdge = std::fabs(m->positions[i].z - zEdge) < 1e-9;
            EXPECT_EQ(m->skin[i].joints[0], onEdge ? 1 : 0);
            EXPECT_EQ(m->skin[i].weights[0], 1.0f);
        }
    }
    // The whole box is closed: body plus the tag card standing d proud of the front.
    std::vector<const Mesh*> all;
    for (const GltfMesh& m : doc.Meshes())
        all.push_back(&m.geometry);
    const double volume = w * (l - d) * h + w * d * (h / 2 - zEdge);
    EXPECT_NEAR(checks::SignedVolume(all), volume, 1e-6);
    EXPECT_NEAR(checks::SignedVolume(all, {-13, 29, 7}), volume, 1e-6);

    // The front picture covers 0.72932327 t + 0.20300752 of the height below the tag.
    ASSERT_EQ(doc.Animations().size(), 1u);
    const GltfChannel& c = doc.Animations()[0].channels.at(0);
    EXPECT_EQ(c.node, bone);
    const double parentZ = doc.GlobalMatrix(doc.Nodes()[static_cast<size_t>(bone)].parent)[14];
    EXPECT_NEAR((parentZ + c.values.front()[2] + h / 2) / h, 0.20300752, 1e-7);
    EXPECT_NEAR((parentZ + c.values.back()[2] + h / 2) / h, 0.72932327 + 0.20300752, 1e-7);
    EXPECT_NEAR(zEdge, parentZ + c.values.front()[2], 1e-9) << "the rest pose is tag position 0";
}
