// The live view's engine without a GL context: passes, restarts and scene updates.
#include "engine.h"
#include "tracer_rig.h"

#include <vortatest/memory_settings.h>

#include <gtest/gtest.h>

using rayfleet::Engine;

namespace {

// Members are destroyed in reverse order, so the engine goes first, while the scene and the
// settings it was given pointers to still exist.
struct EngineRig
{
    TracerRig scene;
    MemorySettings settings;
    std::unique_ptr<Engine> engine;

    explicit EngineRig(bool grid = true)
    {
        // Written before the engine exists, so the rebuild below sees the wanted grid and this
        // write cannot reach the engine as a change.
        settings.SetValue(QStringLiteral("MainWindow/ShowFloorGrid"), grid);
        engine.reset(new Engine(scene.scene, nullptr, &settings));
        engine->SetSize(80, 60);
        engine->RebuildScene();
    }
};

TEST(EngineTest, PassesGrowFromAQuarterToTheFullSizeAndStopAfterThirtyPreparations)
{
    EngineRig rig;
    EXPECT_EQ(rig.engine->KeepAlive(), Engine::kKeepAlive);
    struct Step
    {
        int call;
        bool started;
        int renderWidth;
    };
    std::vector<Step> expected;
    for (int call = 1; call <= 31; ++call) {
        // Call 1 runs at 80 / 4 = 20 wide, call 11 at 40 and calls 21 to 30 at 80. Calls 2 to 10,
        // 12 to 20 and 31 are refused.
        const bool started = call == 1 || call == 11 || (call >= 21 && call <= 30);
        expected.push_back({call, started, call < 11 ? 20 : (call < 21 ? 40 : 80)});
    }
    for (const Step& s : expected) {
        SCOPED_TRACE(s.call);
        EXPECT_EQ(rig.engine->NextPass(), s.started);
        rig.engine->WaitForPass();
        EXPECT_EQ(rig.engine->Frame().RenderWidth(), s.renderWidth);
        // Pending steps end with the keep-alive count, before the last pass: the material test
        // below finds none left after 12 calls, while passes here still start up to call 30.
        EXPECT_EQ(rig.engine->HasPendingSteps(), s.call < Engine::kKeepAlive);
    }
    // Call 31 is turned away before it prepares anything, so the count stays at 30.
    EXPECT_EQ(rig.engine->Frame().PrepareCount(), 30);
    // A size change starts over at a quarter.
    rig.engine->SetSize(40, 40);
    EXPECT_TRUE(rig.engine->NextPass());
    rig.engine->WaitForPass();
    EXPECT_EQ(rig.engine->Frame().RenderWidth(), 10);
}

TEST(EngineTest, FloorGridSettingRebuildsOnlyWhenItChanges)
{
    EngineRig rig;
    EXPECT_NE(rig.engine->Scene().GridGeometry(), RTC_INVALID_GEOMETRY_ID);
    const int rebuilds = rig.engine->Rebuilds();
    rig.settings.SetValue(QStringLiteral("MainWindow/ShowFloorGrid"), true);
    rig.settings.SetValue(QStringLiteral("Raytracer2/NoiseLevel"), 10);
    EXPECT_EQ(rig.engine->Rebuilds(), rebuilds);
    // A pass has to be prepared first, otherwise the zero count at the end would not show a
    // restart.
    rig.engine->NextPass();
    rig.engine->WaitForPass();
    rig.settings.SetValue(QStringLiteral("MainWindow/ShowFloorGrid"), false);
    EXPECT_EQ(rig.engine->Rebuilds(), rebuilds + 1);
    EXPECT_EQ(rig.engine->Scene().GridGeometry(), RTC_INVALID_GEOMETRY_ID);
    EXPECT_EQ(rig.engine->Frame().PrepareCount(), 0);
}

TEST(EngineTest, MaterialChangeRestartsWithoutNewGeometry)
{
    EngineRig rig(false);
    MeshNode* box = AddBoxNode(rig.scene.scene, QStringLiteral("box"), {{0, 0, 0}, {1, 1, 1}});
    // The rig's constructor built the scene before the box was added, so it takes another build to
    // give the box a part.
    rig.engine->RebuildScene();
    const RTCScene before = rig.engine->Scene().EmbreeScene();
    const int rebuilds = rig.engine->Rebuilds();
    for (int i = 0; i < 12; ++i) {
        rig.engine->NextPass();
        rig.engine->WaitForPass();
    }
    EXPECT_FALSE(rig.engine->HasPendingSteps());
    // The restart happens inside this call, with no event loop running. The part's material is
    // updated in place, which is why the Embree scene handle can stay the same.
    TracerRig::MaterialOf(box)->SetOpacity(0.5f);
    EXPECT_EQ(rig.engine->Frame().PrepareCount(), 0);
    EXPECT_TRUE(rig.engine->HasPendingSteps());
    EXPECT_EQ(rig.engine->Rebuilds(), rebuilds);
    EXPECT_EQ(rig.engine->Scene().EmbreeScene(), before);
    EXPECT_TRUE(rig.engine->Scene().Parts()[0]->material.Transparent());
    // A second rebuild leaves one connection per material: one change, one restart.
    rig.engine->RebuildScene();
    rig.engine->NextPass();
    rig.engine->WaitForPass();
    TracerRig::MaterialOf(box)->SetOpacity(0.7f);
    EXPECT_EQ(rig.engine->Frame().PrepareCount(), 0);
}

TEST(EngineTest, SelectionChangeKeepsTheAccumulation)
{
    EngineRig rig;
    MeshNode* box = AddBoxNode(rig.scene.scene, QStringLiteral("box"), {{0, 0, 0}, {1, 1, 1}});
    rig.engine->RebuildScene();
    rig.engine->NextPass();
    rig.engine->WaitForPass();
    rig.scene.scene->SetSelection({box}, SELECTION_REPLACE);
    rig.engine->UpdateSelection();
    // Still 1, so the samples gathered before the selection survive it.
    EXPECT_EQ(rig.engine->Frame().PrepareCount(), 1);
    EXPECT_EQ(rig.engine->Scene().SelectionGeometries().size(), 1u);
}

TEST(EngineTest, DestroyingTheEngineWaitsForARunningPass)
{
    EngineRig rig;
    AddBoxNode(rig.scene.scene, QStringLiteral("box"), {{0, 0, 0}, {1, 1, 1}});
    rig.scene.AddLight({0, 0, 4});
    rig.engine->SetSize(400, 400);
    rig.engine->RebuildScene();
    // Nothing waits between these calls, so a pass can still be running when the engine is
    // destroyed. Reaching the end without a crash or a hang is the whole check.
    for (int i = 0; i < 21; ++i)
        rig.engine->NextPass();
    rig.engine.reset(); // the full-size pass may still run here
    SUCCEED();
}

} // namespace
