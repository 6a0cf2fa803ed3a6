// The can, mug and device templates as built: the parts the generators look for, each made of
// the material of its name, at the real size of the product, standing on z = 0, every triangle
// clockwise seen from the side its normals face; the printed parts carry their picture once.
#include "mesh_checks.h"
#include "template_registry.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace modelgen;

namespace {

// Linear search by exact file name. The pointer leads to the registry's own entry, so the registry
// must outlive its use; null means no template has that name.
const ModelTemplate* Find(const TemplateRegistry& registry, const std::string& file)
{
    for (const ModelTemplate& t : registry.All())
        if (t.file == file)
            return &t;
    return nullptr;
}

struct ProductCase
{
    const char* family;
    const char* file;
    // Names of the nodes that carry a mesh, in document order: the test compares whole vectors, so
    // a swapped, missing or repeated part fails.
    std::vector<std::string> parts;
    Vec3 size; // extents along x, y, z
};

TEST(ProductTemplates, PartsMaterialsAndSizes)
{
    const ProductCase cases[] = {
        {"cans", "beverage-can-330ml.gltf", {"Label", "Metal"}, {6.62, 6.62, 11.5}},
        {"cans", "beverage-can-250ml.gltf", {"Label", "Metal"}, {5.3, 5.3, 13.4}},
        {"mugs", "coffee-cup.gltf", {"Body", "Lid", "Bottom"}, {8.08, 8.08, 12.1}},
        // The handle reaches 2.45 past the wall along +x.
        {"mugs",
         "tea-mug.gltf",
         {"Body", "Inside", "Hand", "Liquid", "Bottom", "Inside Bottom"},
         {10.45, 8.0, 9.5}},
        {"devices", "monitor.gltf", {"Body", "Screen", "Frame"}, {55.6, 14.0, 45.0}},
        {"devices",
         "iphone4.gltf",
         {"Body", "Back", "Screen", "Front", "Glass", "Elements"},
         {5.86, 0.93 + 0.014 + 0.01, 11.52}},
        {"devices",
         "ipad.gltf",
         {"Body", "Back", "Screen", "Frame", "Glass", "Elements", "Cellular"},
         {18.57, 0.88 + 0.012 + 0.02, 24.12}},
        {"devices",
         "iphone5.gltf",
         {"Body", "Side", "Edge", "Back", "Screen", "Glass", "Elements"},
         {5.86, 0.76 + 0.014 + 0.01, 12.38}},
    };
    const TemplateRegistry registry = AllTemplates();
    for (const ProductCase& c : cases) {
        SCOPED_TRACE(c.file);
        const ModelTemplate* t = Find(registry, c.file);
        // The fatal form, because t is dereferenced next. A template that isn't found ends the
        // whole test, and the cases after it don't run.
        ASSERT_TRUE(t);
        EXPECT_EQ(t->family, c.family);
        const GltfDocument doc = t->build();
        std::vector<std::string> parts;
        // One box gathers the vertices of all parts, so the size checked is that of the assembled
        // product. Positions are taken as the meshes store them, with no node transform applied.
        Bounds box;
        for (const GltfNode& node : doc.Nodes()) {
            // A negative index marks a node without a mesh. It must be skipped before the cast
            // below, which would turn -1 into a huge index.
            if (node.mesh < 0)
                continue;
            SCOPED_TRACE(node.name);
            const GltfMesh& mesh = doc.Meshes()[static_cast<size_t>(node.mesh)];
            parts.push_back(node.name);
            EXPECT_EQ(doc.Materials()[static_cast<size_t>(mesh.material)].name, node.name);
            EXPECT_GT(mesh.geometry.TriangleCount(), 0u);
            EXPECT_EQ(checks::WrongWindings(mesh.geometry), 0);
            for (const Vec3& p : mesh.geometry.positions)
                box.Add(p);
        }
        EXPECT_EQ(parts, c.parts);
        EXPECT_NEAR(box.max.x - box.min.x, c.size.x, 1e-6);
        EXPECT_NEAR(box.max.y - box.min.y, c.size.y, 1e-6);
        EXPECT_NEAR(box.max.z - box.min.z, c.size.z, 1e-6);
        // The floor has a tighter tolerance than the extents: 1e-9 against 1e-6.
        EXPECT_NEAR(box.min.z, 0, 1e-9);
    }
}

TEST(ProductTemplates, CanLabelsWrapOnceWithTheirTopEdgeUp)
{
    const TemplateRegistry registry = AllTemplates();
    for (const char* file : {"beverage-can-330ml.gltf", "beverage-can-250ml.gltf"}) {
        SCOPED_TRACE(file);
        const GltfDocument doc = Find(registry, file)->build();
        // The label is picked by its place, node 1, so the node order of both can templates
        // matters here.
        const Mesh& label = doc.Meshes()[static_cast<size_t>(doc.Nodes()[1].mesh)].geometry;
        // The starting values lie outside every expected result. If no vertex has v = 0, topZ
        // stays at -1e9, and if none has v = 1, bottomZ stays at 1e9; either way the last check
        // fails.
        double minU = 9, maxU = -9, topZ = -1e9, bottomZ = 1e9;
        for (size_t i = 0; i < label.VertexCount(); ++i) {
            minU = std::min(minU, label.uvs[i].x);
            maxU = std::max(maxU, label.uvs[i].x);
            if (label.uvs[i].y == 0)
                topZ = std::max(topZ, label.positions[i].z);
            if (label.uvs[i].y == 1)
                bottomZ = std::min(bottomZ, label.positions[i].z);
        }
        // Compared exactly: u must run from 0 to 1 and no further. A label that repeated its
        // picture twice, with u up to 2, would fail.
        EXPECT_EQ(minU, 0);
        EXPECT_EQ(maxU, 1);
        // In glTF v = 0 is the top row of the image, so those vertices must stand higher than the
        // ones at v = 1, or the picture would be upside down.
        EXPECT_GT(topZ, bottomZ);
    }
}

} // namespace
