/*
 * Checks that the collector keeps mesh parts with their data and bounding box, finds them by name
 * and can hand them to another builder. Begin starts a new build and drops what was collected
 * before.
 */
#include <generatorframe/mesh_part.h>

#include <vortatest/mesh_fixtures.h>
#include <vortatest/recording_mesh_builder.h>

#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(MeshPartCollector, KeepsEachPartWithTheBoxOfItsPositions)
{
    MeshPartCollector collector;
    collector.Begin();
    std::vector<Vertex> vertices = {MakeVertex(1, -2, 3), MakeVertex(-4, 5, 0.5f), MakeVertex(2, 0, -6)};
    collector.AddMesh("Lid", vertices, {0, 1, 2}, "Top", {{"opacity", "1"}});
    collector.AddMesh("Empty", {}, {}, "Inside", {});
    collector.End();

    ASSERT_EQ(collector.parts.size(), 2u);
    const MeshPart* lid = collector.Find("Lid");
    ASSERT_TRUE(lid);
    EXPECT_EQ(lid->material, "Top");
    EXPECT_EQ(lid->parameters.value("opacity").toString(), "1");
    // Minimum and maximum are taken per axis, so the corners mix vertices: x = -4 comes from the
    // second vertex, z = -6 from the third.
    EXPECT_EQ(lid->box.min, (TVec3<float>{-4, -2, -6}));
    EXPECT_EQ(lid->box.max, (TVec3<float>{2, 5, 3}));

    const float big = std::numeric_limits<float>::max();
    const MeshPart* empty = collector.Find("Empty");
    ASSERT_TRUE(empty);
    // A part without vertices keeps an inverted box, with min above max on all axes, which tells
    // it from a box around a single point.
    EXPECT_EQ(empty->box.min, (TVec3<float>{big, big, big}));
    EXPECT_EQ(empty->box.max, (TVec3<float>{-big, -big, -big}));
    EXPECT_EQ(collector.Find("Missing"), nullptr);
}

TEST(MeshPartCollector, BeginDropsTheEarlierBuildAndPartsPassOnUnchanged)
{
    MeshPartCollector collector;
    // Collected before Begin on purpose, to leave something for Begin to drop.
    collector.AddMesh("Old", {MakeVertex(0, 0, 0)}, {}, "A", {});
    collector.Begin();
    collector.AddMesh("New", {MakeVertex(0, 0, 0), MakeVertex(1, 0, 0), MakeVertex(0, 1, 0)}, {0, 2, 1}, "B",
                      {});
    ASSERT_EQ(collector.parts.size(), 1u);

    RecordingMeshBuilder builder;
    collector.parts[0]->AddTo(&builder);
    ASSERT_EQ(builder.parts.size(), 1u);
    EXPECT_EQ(builder.parts[0].name, "New");
    EXPECT_EQ(builder.parts[0].material, "B");
    // The order 0, 2, 1 must survive, since reordering the indices could turn the triangle round.
    EXPECT_EQ(builder.parts[0].indices, (std::vector<quint32>{0, 2, 1}));
    EXPECT_EQ(builder.parts[0].vertices.size(), 3u);
}

} // namespace
