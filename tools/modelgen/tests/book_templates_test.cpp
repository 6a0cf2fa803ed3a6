// The book templates as built, before any file is written: the parts and materials the book
// generators look for, the axes they rely on, the rows at mid height where the wrapped pictures
// are measured, the spine side that gives a book its thickness, and outward surfaces.
#include "mesh_checks.h"
#include "template_registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

using namespace modelgen;

namespace {

// Looks the template up by file name alone, in a registry made anew for each call, and returns the
// first match. An unknown name is recorded as a failure without stopping the test; the document
// returned then only lets the caller go on.
GltfDocument Build(const std::string& file)
{
    const TemplateRegistry registry = AllTemplates();
    for (const ModelTemplate& t : registry.All())
        if (t.file == file)
            return t.build();
    ADD_FAILURE() << "no template " << file;
    return GltfDocument("none");
}

using PartList = std::multiset<std::pair<std::string, std::string>>;

// (node name, material name) of every node with a mesh.
PartList Parts(const GltfDocument& doc)
{
    // A multiset, so that a part present twice differs from one present once. Nodes with a
    // negative mesh index carry no mesh and are left out; each mesh that is reached must name a
    // valid material, as its index is used directly.
    PartList parts;
    for (const GltfNode& n : doc.Nodes())
        if (n.mesh >= 0) {
            const GltfMesh& m = doc.Meshes()[static_cast<size_t>(n.mesh)];
            parts.insert({n.name, doc.Materials()[static_cast<size_t>(m.material)].name});
        }
    return parts;
}

// An empty `node` or `material` matches any name, so two empty strings give the mesh of every node
// that has one. The pointers lead into `doc`, which must outlive them: a temporary document will
// do only if the result is used up within the same full expression.
std::vector<const Mesh*> MeshesWith(const GltfDocument& doc, const std::string& node,
                                    const std::string& material)
{
    std::vector<const Mesh*> out;
    for (const GltfNode& n : doc.Nodes())
        if (n.mesh >= 0) {
            const GltfMesh& m = doc.Meshes()[static_cast<size_t>(n.mesh)];
            if ((node.empty() || n.name == node) &&
                (material.empty() || doc.Materials()[static_cast<size_t>(m.material)].name == material))
                out.push_back(&m.geometry);
        }
    return out;
}

// Uses the positions as the meshes store them, with no node transform applied, so the bounds of
// different parts are compared in mesh coordinates. With no meshes it returns a default Bounds.
Bounds BoundsOf(const std::vector<const Mesh*>& meshes)
{
    Bounds b;
    for (const Mesh* m : meshes)
        for (const Vec3& p : m->positions)
            b.Add(p);
    return b;
}

// Three tests loop over this list, so a file added here must meet them all. The names also steer
// the checks: "opened" is searched as a substring, which takes in "slightly_opened", and
// magazine.gltf is picked out by its full name.
const std::vector<std::string> kStanding = {
    "hard_cover-big_block-dust_jacket.gltf",
    "paperback-flat_spine-closed.gltf",
    "paperback-flat_spine-slightly_opened.gltf",
    "paperback-flat_spine-opened.gltf",
    "paperback-rounded_corners.gltf",
    "stepback-closed.gltf",
    "stepback-slightly_opened.gltf",
    "stepback-opened.gltf",
    "magazine.gltf",
};

std::vector<std::string> Spreads()
{
    std::vector<std::string> files;
    for (const char* kind : {"dj", "m", "s"})
        for (const char* at : {"l", "m", "r"})
            files.push_back(std::string("book-otf-") + kind + "-" + at + ".gltf");
    return files;
}

TEST(BookTemplates, EachHoldsThePartsItsGeneratorLooksFor)
{
    const PartList paperback{{"Leaves", "Leaves"},       {"Cover Full", "Cover"},
                             {"Endsheet", "Endsheet"},   {"Spine Partial", "Spine"},
                             {"Front Partial", "Front"}, {"Back Partial", "Back"}};
    // Each pose starts as a copy of the closed paperback, so a change to that list carries over to
    // the poses and, through `stepback`, to the stepback files.
    PartList slightly = paperback, opened = paperback;
    slightly.insert({"Spread", "Spread"});
    opened.insert({"Spread", "Spread"});
    opened.insert({"Leaves2", "Leaves"});
    PartList stepback = paperback;
    stepback.insert({"Stepback", "Stepback"});
    PartList stepbackClosed = stepback, stepbackOpened = stepback;
    // Closed, the node name StepbackBack occurs twice, once with each material, which is why parts
    // are compared as pairs and not by name alone. The opened poses keep just the Endsheet one.
    stepbackClosed.insert({"StepbackBack", "Stepback"});
    stepbackClosed.insert({"StepbackBack", "Endsheet"});
    stepbackOpened.insert({"StepbackBack", "Endsheet"});
    const PartList magazine{{"Cover Full", "Cover"},   {"Leaves", "Leaves"}, {"Staple", "Staple"},
                            {"Endsheet", "Endsheet"},  {"Spread", "Spread"}, {"Back Partial", "Back"},
                            {"Front Partial", "Front"}};
    const PartList hardCover{{"Cover Full", "Cover"},
                             {"Cover Spine Curve Full", "Cover"},
                             {"Cover Spine Flat Full", "Cover"},
                             {"Front Partial", "Front"},
                             {"Back Partial", "Back"},
                             {"Spine Curve Partial", "Spine"},
                             {"Spine Flat Partial", "Spine"},
                             {"Leaves", "Leaves"},
                             {"Endsheet", "Endsheet"},
                             {"Cover Spine Curve Back", "Endsheet"},
                             {"Cover Spine Flat Back", "Endsheet"},
                             {"Headband Curve", "Headband"},
                             {"Headband Flat", "Headband"},
                             {"Dust Jacket Full", "Dust Jacket"},
                             {"Dust Jacket Backside", "Dust Jacket Backside"},
                             {"Jacket Front Partial", "Dust Jacket Front"},
                             {"Jacket Back Partial", "Dust Jacket Back"},
                             {"Jacket Spine Partial", "Dust Jacket Spine"},
                             {"Jacket Front Flap Partial", "Dust Jacket Front Flap"},
                             {"Jacket Back Flap Partial", "Dust Jacket Back Flap"},
                             {"Flaps Full", "Dust Jacket"},
                             {"Flaps Back", "Dust Jacket Backside"}};
    const std::map<std::string, PartList> expected{
        {"hard_cover-big_block-dust_jacket.gltf", hardCover},
        {"paperback-flat_spine-closed.gltf", paperback},
        {"paperback-flat_spine-slightly_opened.gltf", slightly},
        {"paperback-flat_spine-opened.gltf", opened},
        {"paperback-rounded_corners.gltf", paperback},
        {"stepback-closed.gltf", stepbackClosed},
        {"stepback-slightly_opened.gltf", stepbackOpened},
        {"stepback-opened.gltf", stepbackOpened},
        {"magazine.gltf", magazine},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.first);
        EXPECT_EQ(Parts(Build(e.first)), e.second);
    }

    const PartList pages{
        {"Cover", "Cover"}, {"Leaves", "Leaves"}, {"Spread", "Spread"}, {"Left", "Left"}, {"Right", "Right"}};
    PartList paperSpread = pages, hardSpread = pages;
    paperSpread.insert({"Endsheet", "Endsheet"});
    hardSpread.insert({"Endsheet", "Endsheet"});
    hardSpread.insert({"Headband", "Headband"});
    // Five jacket parts but three insides: the flaps have no Backside entry. With these eight, the
    // headband and the endsheet, a hard spread has 15 parts against 5 in `pages`.
    for (const char* jacket : {"Jacket Front", "Jacket Back", "Jacket Spine", "FlapFront", "FlapBack"})
        hardSpread.insert({jacket, "Dust Jacket"});
    for (const char* inside : {"Jacket Front Backside", "Jacket Back Backside", "Jacket Spine Backside"})
        hardSpread.insert({inside, "Dust Jacket Backside"});
    for (const std::string& file : Spreads()) {
        SCOPED_TRACE(file);
        // The dash on both sides matters: book-otf-s-m.gltf contains "-m." but not "-m-", so its
        // position is not taken for the kind and it gets `pages`.
        const PartList& want = file.find("-dj-") != std::string::npos  ? hardSpread
                               : file.find("-m-") != std::string::npos ? paperSpread
                                                                       : pages;
        EXPECT_EQ(Parts(Build(file)), want);
    }
}

TEST(BookTemplates, EverySurfaceFacesOutwards)
{
    std::vector<std::string> all = kStanding;
    for (const std::string& s : Spreads())
        all.push_back(s);
    for (const std::string& file : all) {
        const GltfDocument doc = Build(file);
        // Walks the document's meshes directly and not through its nodes, so a mesh that no node
        // uses is checked as well.
        for (const GltfMesh& m : doc.Meshes()) {
            SCOPED_TRACE(file + ": " + m.name);
            EXPECT_EQ(checks::WrongWindings(m.geometry), 0);
            int notUnit = 0;
            for (const Vec3& n : m.geometry.normals)
                if (std::fabs(Length(n) - 1) > 1e-6)
                    ++notUnit;
            EXPECT_EQ(notUnit, 0);
        }
        // The writer accepts it.
        EXPECT_NO_THROW(doc.Write()) << file;
    }
}

TEST(BookTemplates, StandingBooksHaveTheirSpineAtTheLowestXAndStandOnTheFloor)
{
    for (const std::string& file : kStanding) {
        SCOPED_TRACE(file);
        const GltfDocument doc = Build(file);
        const Bounds all = BoundsOf(MeshesWith(doc, "", ""));
        EXPECT_NEAR(all.min.z, 0, 1e-9);
        EXPECT_GT(all.max.z, 15);
        // The spine pieces lie at the lowest x; the front faces -y, the back +y.
        const Bounds spine = file == "magazine.gltf" ? BoundsOf(MeshesWith(doc, "Cover Full", ""))
                                                     : BoundsOf(MeshesWith(doc, "", "Spine"));
        EXPECT_LT(spine.min.x, all.min.x + 0.05);
        EXPECT_LT(BoundsOf(MeshesWith(doc, "Front Partial", "")).min.y, 0);
        EXPECT_GT(BoundsOf(MeshesWith(doc, "Back Partial", "")).max.y, 0);
        // Closed, the front faces -y (opened, it is turned away from the spine).
        if (file.find("opened") != std::string::npos)
            continue;
        // Each front mesh must pass by itself. A unit normal with y below -0.5 points within 60
        // degrees of -y, and more than a third must do so: of 24 normals, at least 9.
        for (const Mesh* front : MeshesWith(doc, "Front Partial", "")) {
            int outward = 0;
            for (const Vec3& n : front->normals)
                outward += n.y < -0.5 ? 1 : 0;
            EXPECT_GT(outward, int(front->normals.size() / 3));
        }
    }
}

// Where the generators find the thickness: the first 5 % of x. An opened cover must not reach
// in there, or the book would grow thicker when it opens.
TEST(BookTemplates, TheSpineSideIsAsThickAsTheClosedBook)
{
    auto spineSide = [](const std::string& file) {
        const GltfDocument doc = Build(file);
        const Bounds all = BoundsOf(MeshesWith(doc, "", ""));
        // The limit comes from the width of the pose itself: a book from x = 0 to 20 is measured
        // below x = 1. A pose that reaches further in x therefore has a wider strip.
        const double t = all.min.x + 0.05 * (all.max.x - all.min.x);
        double lo = 1e300, hi = -1e300;
        for (const Mesh* m : MeshesWith(doc, "", ""))
            for (const Vec3& p : m->positions)
                if (p.x < t) {
                    lo = std::min(lo, p.y);
                    hi = std::max(hi, p.y);
                }
        return std::make_pair(lo, hi);
    };
    for (const char* family : {"paperback-flat_spine-", "stepback-"}) {
        const auto closed = spineSide(std::string(family) + "closed.gltf");
        EXPECT_GT(closed.second - closed.first, 2.0);
        for (const char* pose : {"slightly_opened.gltf", "opened.gltf"}) {
            SCOPED_TRACE(std::string(family) + pose);
            const auto side = spineSide(std::string(family) + pose);
            // Both ends are compared, not just their distance, so a spine side that keeps its
            // thickness but moves in y fails as well.
            EXPECT_NEAR(side.first, closed.first, 1e-9);
            EXPECT_NEAR(side.second, closed.second, 1e-9);
        }
    }
    // The opened poses do open: the cover reaches far in front of the book.
    EXPECT_LT(BoundsOf(MeshesWith(Build("paperback-flat_spine-opened.gltf"), "Front Partial", "")).min.y, -8);
}

// The generators measure wrapped pictures along the cover at mid height: each such material has
// a row of vertices there, across the whole cover.
TEST(BookTemplates, WrappedMaterialsHaveARowAtMidHeight)
{
    const char* wrapped[] = {
        "Cover", "Spine", "Dust Jacket", "Dust Jacket Front", "Dust Jacket Back", "Dust Jacket Spine"};
    for (const std::string& file : kStanding) {
        const GltfDocument doc = Build(file);
        for (const char* material : wrapped) {
            const std::vector<const Mesh*> meshes = MeshesWith(doc, "", material);
            if (meshes.empty())
                continue;
            SCOPED_TRACE(file + ": " + material);
            // Bounds over all the material's meshes together: the hard cover's Cover spans three
            // nodes, and its row may be made up from all of them.
            const Bounds b = BoundsOf(meshes);
            // The middle tenth of the height: for z from 0 to 20, the vertices from 9 to 11 count
            // as the row.
            const double low = b.min.z + 0.45 * (b.max.z - b.min.z),
                         high = b.min.z + 0.55 * (b.max.z - b.min.z);
            // Distinct u values, so vertices stacked at the same u count once. Four are required,
            // which a plain quad with vertices only at its two ends does not give.
            std::set<double> us;
            Bounds row;
            for (const Mesh* m : meshes)
                for (size_t i = 0; i < m->positions.size(); ++i)
                    if (m->positions[i].z >= low && m->positions[i].z <= high) {
                        us.insert(m->uvs[i].x);
                        row.Add(m->positions[i]);
                    }
            EXPECT_GE(us.size(), 4u);
            // The row has to reach both x ends of the material; a row that stops short would leave
            // part of the wrapped picture unmeasured.
            EXPECT_NEAR(row.min.x, b.min.x, 1e-9);
            EXPECT_NEAR(row.max.x, b.max.x, 1e-9);
            EXPECT_GE(*us.begin(), 0.0);
            EXPECT_LE(*us.rbegin(), 1.0);
        }
    }
}

TEST(BookTemplates, SpreadsLieOpenWithTheirPagesOnTop)
{
    std::map<std::string, double> leftHeight;
    for (const std::string& file : Spreads()) {
        SCOPED_TRACE(file);
        const GltfDocument doc = Build(file);
        const Bounds cover = BoundsOf(MeshesWith(doc, "Cover", ""));
        const Bounds left = BoundsOf(MeshesWith(doc, "Left", "")),
                     right = BoundsOf(MeshesWith(doc, "Right", ""));
        EXPECT_GE(BoundsOf(MeshesWith(doc, "", "")).min.z, -1e-9);
        EXPECT_GT(left.max.z, cover.max.z);
        // The fold is at x = 0, with the left page on the negative side and the right page on the
        // positive one; the u checks below depend on it.
        EXPECT_LE(left.max.x, 1e-9);
        EXPECT_GE(right.min.x, -1e-9);
        // Open pages across x, up the page in y; the book is much flatter than it is wide.
        EXPECT_GT(cover.max.x - cover.min.x, 5 * (left.max.z - cover.min.z));
        // The spread's picture runs from the left page's outer edge to the right page's.
        for (const Mesh* m : MeshesWith(doc, "Spread", ""))
            for (size_t i = 0; i < m->positions.size(); ++i) {
                const double x = m->positions[i].x, u = m->uvs[i].x;
                // Left of the fold the picture uses u up to 0.5, right of it from 0.5. With pages
                // from x = -15 to 15, a vertex at -15 must have u = 0, one at 15 u = 1, and one at
                // -7 may have any u up to 0.5.
                EXPECT_TRUE(x <= 0 ? u <= 0.5 + 1e-9 : u >= 0.5 - 1e-9);
                if (std::fabs(x - left.min.x) < 1e-9) {
                    EXPECT_NEAR(u, 0, 1e-9);
                }
                if (std::fabs(x - right.max.x) < 1e-9) {
                    EXPECT_NEAR(u, 1, 1e-9);
                }
            }
        // Height of the left stack above the cover's top, kept by file name for the comparison
        // after the loop, which needs all three positions of a kind.
        leftHeight[file] = left.max.z - cover.max.z;
    }
    // Opened near the beginning, the left stack is thin; near the end, thick.
    for (const char* kind : {"dj", "m", "s"}) {
        SCOPED_TRACE(kind);
        const std::string prefix = std::string("book-otf-") + kind + "-";
        EXPECT_LT(leftHeight[prefix + "l.gltf"], leftHeight[prefix + "m.gltf"]);
        EXPECT_LT(leftHeight[prefix + "m.gltf"], leftHeight[prefix + "r.gltf"]);
    }
}

TEST(BookTemplates, TheHardCoversJacketFlapsAreSevenWideInsideTheBoards)
{
    const GltfDocument doc = Build("hard_cover-big_block-dust_jacket.gltf");
    const Bounds boards = BoundsOf(MeshesWith(doc, "Front Partial", ""));
    for (const char* flap :
         {"Jacket Front Flap Partial", "Jacket Back Flap Partial", "Flaps Full", "Flaps Back"}) {
        SCOPED_TRACE(flap);
        const Bounds b = BoundsOf(MeshesWith(doc, flap, ""));
        // With this and the next check a flap is fixed in x: if the boards end at x = 16, it runs
        // from 9 to 16.
        EXPECT_NEAR(b.max.x - b.min.x, 7, 1e-9);
        EXPECT_NEAR(b.max.x, boards.max.x, 1e-9);
        // Inside the boards' outer faces.
        EXPECT_GT(b.min.y, boards.min.y);
    }
    // The jacket goes round the boards.
    const Bounds jacket = BoundsOf(MeshesWith(doc, "Dust Jacket Full", ""));
    // Both comparisons are strict, so a jacket lying in the same plane as the boards fails.
    EXPECT_GT(jacket.max.x, boards.max.x);
    EXPECT_LT(jacket.min.y, boards.min.y);
}

} // namespace
