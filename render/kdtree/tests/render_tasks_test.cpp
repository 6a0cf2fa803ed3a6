// The working tasks: the scene walk of the build, tiles and their order, the preview blocks and
// the per-thread render contexts.
#include "camera.h"
#include "kdtree_trace.h"
#include "pixel_renderers.h"
#include "render_tasks.h"
#include "scene_environment.h"
#include "scene_fixture.h"
#include "scene_lights.h"
#include "scene_materials.h"

#include <hostcore/mesh_node.h>

#include <gtest/gtest.h>

#include <QThreadPool>

#include <set>
#include <utility>
#include <vector>

namespace {

// A 100 x 70 picture in tiles of 32 needs 4 columns and 3 rows, 12 tiles, and the task weighs as
// much in the progress as it has tiles. Tiles at the right and bottom edges are cut: 100 - 96 = 4
// wide, 70 - 64 = 6 high.
TEST(RenderTasks, TilesCoverThePictureCentreFirst)
{
    RenderScene scene;
    std::vector<uint8_t> pixels(100 * 70 * 4);
    Task_Render task(pixels.data(), QSize(100, 70), 32, &scene, true, false);
    const QList<sRenderingChunk*>& tiles = task.Tiles();
    ASSERT_EQ(tiles.size(), 12);
    EXPECT_EQ(task.GetProgressWeight(), 12);
    int area = 0;
    // Holds pairs of width and height, so each tile shape appears once however many tiles share
    // it.
    std::set<std::pair<int, int>> widths;
    for (const sRenderingChunk* t : tiles) {
        area += (t->x1 - t->x0) * (t->y1 - t->y0);
        widths.insert({t->x1 - t->x0, t->y1 - t->y0});
        // The byte position of the tile's first pixel in the whole picture. The stride is a full
        // picture row, 100 * 4 = 400, so adding it moves one row down within the tile.
        EXPECT_EQ(t->offset, 100 * 4 * t->y0 + t->x0 * 4);
        EXPECT_EQ(t->stride, 400);
    }
    EXPECT_EQ(area, 100 * 70);
    EXPECT_TRUE(widths.count({4, 6}));  // the bottom right tile
    EXPECT_TRUE(widths.count({32, 6})); // the last row
    EXPECT_TRUE(widths.count({4, 32})); // the last column
    // Distances from (50, 35) never decrease along the list.
    auto d2 = [](const sRenderingChunk* t) {
        // Centres are taken in whole pixels, so the last column, 96..100, has its centre at 98.
        const int dx = (t->x0 + t->x1) / 2 - 50;
        const int dy = (t->y0 + t->y1) / 2 - 35;
        return dx * dx + dy * dy;
    };
    for (int i = 1; i < tiles.size(); ++i)
        EXPECT_LE(d2(tiles[i - 1]), d2(tiles[i]));
    // The first tile, (32, 32)..(64, 64), has its centre at (48, 48): 2^2 + 13^2 from (50, 35).
    EXPECT_EQ(tiles[0]->x0, 32);
    EXPECT_EQ(tiles[0]->y0, 32);
    EXPECT_EQ(d2(tiles[0]), 2 * 2 + 13 * 13);
}

// Tile centres lie at 16 and 48 in both directions, 16 away from the middle at 32, so each squared
// distance is 256 + 256 = 512. With such ties no order among the four is expected.
TEST(RenderTasks, FourTilesOfASquareAreAtTheSameDistance)
{
    RenderScene scene;
    std::vector<uint8_t> pixels(64 * 64 * 4);
    Task_Render task(pixels.data(), QSize(64, 64), 32, &scene, true, false);
    ASSERT_EQ(task.Tiles().size(), 4);
    for (const sRenderingChunk* t : task.Tiles()) {
        const int dx = (t->x0 + t->x1) / 2 - 32;
        const int dy = (t->y0 + t->y1) / 2 - 32;
        EXPECT_EQ(dx * dx + dy * dy, 16 * 16 * 2);
    }
}

// Records where samples are taken and answers a fixed colour.
class RecordingPixels : public ISinglePixelRender
{
public:
    std::vector<std::pair<int, int>> calls;
    void RenderPixel(int x, int y, uint8_t out[4]) override
    {
        calls.emplace_back(x, y);
        // Four different values, none of them 0 or 255, so a written byte stands out from both
        // buffer fills used below and a swapped channel would show.
        out[0] = 1;
        out[1] = 2;
        out[2] = 3;
        out[3] = 4;
    }
    void RenderSamples(int, int, ColorAccumulator&) override {}
};

// A block starts only while its corner is below size - 9. For 17 that is 0 alone, since 8 < 8
// fails; for 18 both 0 and 8 qualify, giving 2 * 2 = 4 blocks; for 9 there is none. For 800 the
// starts run from 0 to 784, which makes 99.
TEST(RenderTasks, PreviewBlocksLeaveTheLastStripsAlone)
{
    struct Case
    {
        int width;
        int height;
        size_t blocks;
    } cases[] = {{10, 10, 1}, {9, 9, 0}, {800, 10, 99}, {17, 17, 1}, {18, 18, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width * 1000 + c.height);
        // Filled with 0xFF so that pixels outside the blocks can be recognised as untouched.
        std::vector<uint8_t> pixels(size_t(c.width * c.height * 4), 0xFF);
        RecordingPixels render;
        ChunkRenderer chunks(&render, pixels.data(), nullptr);
        chunks.RenderChunkBlocks(sRenderingChunk::Whole(c.width, c.height), 8);
        EXPECT_EQ(render.calls.size(), c.blocks);
        if (c.width == 10) {
            // One sample from the middle of the 8 x 8 block is copied to its 64 pixels.
            EXPECT_EQ(render.calls[0], (std::pair<int, int>{4, 4}));
            // Columns and rows 0..7 filled, 8 and 9 untouched.
            EXPECT_EQ(pixels[(7 * 10 + 7) * 4 + 3], 4);
            EXPECT_EQ(pixels[(7 * 10 + 8) * 4 + 3], 0xFF);
            EXPECT_EQ(pixels[(8 * 10 + 0) * 4 + 3], 0xFF);
        }
        if (c.width == 800) {
            // Blocks start while bx < 800 - 9: the last one covers 784..791.
            EXPECT_EQ(pixels[(0 * 800 + 791) * 4], 1);
            EXPECT_EQ(pixels[(0 * 800 + 792) * 4], 0xFF);
        }
    }
}

TEST(RenderTasks, TileLoopWritesEveryPixelOfItsTileOnly)
{
    std::vector<uint8_t> pixels(20 * 10 * 4, 0);
    RecordingPixels render;
    ChunkRenderer chunks(&render, pixels.data(), nullptr);
    // The tile asks for more than the 20 x 10 picture has and is cut to columns 16..19 and rows
    // 8..9, which gives the 4 * 2 calls expected below.
    const sRenderingChunk tile = sRenderingChunk::Tile(20, 10, 16, 8, 32, 32);
    chunks.RenderChunk(tile);
    EXPECT_EQ(render.calls.size(), 4u * 2u);
    EXPECT_EQ(pixels[(9 * 20 + 19) * 4 + 2], 3);
    // The row just above the tile keeps its initial 0, so the loop did not start too early.
    EXPECT_EQ(pixels[(7 * 20 + 19) * 4 + 2], 0);
    // A set cancel flag stops before the first row.
    std::atomic<bool> cancel{true};
    RecordingPixels idle;
    ChunkRenderer stopped(&idle, pixels.data(), &cancel);
    stopped.RenderChunk(tile);
    EXPECT_TRUE(idle.calls.empty());
}

// ---- the scene walk

struct BuildFixture : EngineScene
{
    // The build task receives pointers to these three and fills them, so they belong to the
    // fixture and stay readable after the task is gone.
    kdTreeTrace tree;
    SceneMaterials materials;
    SceneLights lights;

    // Runs the build to its end, also when cancelled is set from the start, so a test may read the
    // results straight away.
    void Build(bool cancelled = false)
    {
        Task_Render_BuildTree task(&tree, scene, &materials, &lights, true);
        // The task reads this local flag through a pointer; waiting for the end in the next
        // statement keeps it alive long enough.
        std::atomic<bool> cancel{cancelled};
        task.Run(&cancel).waitForFinished();
    }
    size_t Triangles() const
    {
        size_t n = 0;
        const TriangleStore& store = tree.GetTriangleStore();
        // The store may hold entries with a negative meshIndex; only those that belong to a mesh
        // are counted.
        for (size_t i = 0; i < store.Count(); ++i)
            n += store.Triangle(i).meshIndex >= 0 ? 1 : 0;
        return n;
    }
};

// The child hangs below the hidden node and must still be found. Its 6 faces give 12 triangles,
// and the scene box starting at x = 2 shows that the hidden box, which starts at 0, added nothing.
TEST(RenderTasks, HiddenMeshNodeGivesNoTrianglesButItsChildrenAreWalked)
{
    BuildFixture f;
    MeshNode* hidden = AddBoxNode(f.scene, QStringLiteral("Hidden"), {{0, 0, 0}, {1, 1, 1}});
    AddBoxNode(f.scene, QStringLiteral("Child"), {{2, 0, 0}, {3, 1, 1}}, QStringLiteral("Default"),
               QVariantMap(), hidden);
    hidden->SetVisible(false);
    f.Build();
    EXPECT_EQ(f.Triangles(), 12u);
    EXPECT_EQ(f.tree.GetTriangleStore().SceneBox().min.x, 2.0f);
    EXPECT_GE(f.materials.MaterialCount(), 1);
}

// Covers a start equal to the end, beyond it and properly below it. At 1000 neighbouring floats
// lie about 0.00006 apart, so taking off 0.00001 would round back to 1000; that case needs a
// larger step to keep the start strictly below.
TEST(RenderTasks, LightsAreCollectedWithASafeAttenuationStart)
{
    BuildFixture f;
    struct Case
    {
        float start;
        float end;
    } cases[] = {{2.0f, 2.0f}, {5.0f, 1.0f}, {1000.0f, 1000.0f}, {0.5f, 4.0f}};
    for (const Case& c : cases) {
        ILightNode* light = qobject_cast<ILightNode*>(f.scene->GetRoot()->AddLight(QStringLiteral("Light")));
        ASSERT_NE(light, nullptr);
        light->SetAttenuationEnd(c.end);
        light->SetAttenuationStart(c.start);
    }
    f.Build();
    ASSERT_EQ(f.lights.GetLightCount(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        const LightRecord& l = f.lights.GetLight(i);
        SCOPED_TRACE(l.attenuationEnd);
        // Whatever the host stored, the start lies strictly below the end.
        EXPECT_LT(l.attenuationStart, l.attenuationEnd);
    }
    // Lights keep the order in which they were added, so 0 and 3 are the first and last case. The
    // equal pair is pulled back by 0.00001, while a start that is already below its end passes
    // through unchanged.
    EXPECT_FLOAT_EQ(f.lights.GetLight(0).attenuationStart, 2.0f - 0.00001f);
    EXPECT_FLOAT_EQ(f.lights.GetLight(3).attenuationStart, 0.5f);
}

// The flag is set before the run begins. The box's 12 triangles are gathered all the same, but the
// steps after the mesh walk, lights and tree nodes, are left out.
TEST(RenderTasks, CancelledBuildSkipsLightsAndTree)
{
    BuildFixture f;
    AddBoxNode(f.scene, QStringLiteral("Box"), {{0, 0, 0}, {1, 1, 1}});
    f.scene->GetRoot()->AddLight(QStringLiteral("Light"));
    f.Build(true);
    EXPECT_EQ(f.lights.GetLightCount(), 0u);
    EXPECT_TRUE(f.tree.Nodes().empty());
    EXPECT_EQ(f.Triangles(), 12u);
}

TEST(RenderTasks, EachWorkerThreadGetsOneContext)
{
    BuildFixture f;
    f.LookAlongX(5.0f);
    AddBoxNode(f.scene, QStringLiteral("Box"), {{-1, -1, -1}, {1, 1, 1}});
    f.Build();
    // Holds plain pointers to the objects around it, so those have to outlive the render task that
    // uses them.
    RenderScene scene;
    scene.tree = &f.tree;
    scene.materials = &f.materials;
    scene.lights = &f.lights;
    Camera camera(96, 96, {-5, 0, 0}, {1, 0, 0}, {0, 0, 1}, 1.5f, 1.0f, 0.0f, 1.0f);
    scene.camera = &camera;
    SceneEnvironment environment(f.scene, &camera);
    scene.environment = &environment;
    std::vector<uint8_t> pixels(96 * 96 * 4, 0);
    QThreadPool* pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    // The global pool is shared by the whole process, so the old limit is saved above and put back
    // after the task. Two threads keep the expected number of contexts small.
    pool->setMaxThreadCount(2);
    {
        Task_Render task(pixels.data(), QSize(96, 96), 32, &scene, true, false);
        std::atomic<bool> cancel{false};
        // Contexts are counted only after the run has finished, when no worker can add another.
        task.Run(&cancel).waitForFinished();
        EXPECT_GE(task.ContextCount(), 1);
        EXPECT_LE(task.ContextCount(), 3); // two pool threads, and the waiting thread may help
    }
    pool->setMaxThreadCount(threads);
    // Every pixel was written (alpha of the background colour or of the box).
    for (size_t i = 3; i < pixels.size(); i += 4)
        ASSERT_EQ(pixels[i], 255);
}

} // namespace
