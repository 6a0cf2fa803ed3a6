// Shadow rays: opaque and transparent blockers, absorbing insides, and the distance falloff.
#include "tracer_rig.h"

#include <vorta/Materials.h>

#include <gtest/gtest.h>

namespace {

QVariantMap Sheet(const char* opacity, bool thin)
{
    QVariantMap m = MatteMaterial(QStringLiteral("1,1,1"));
    m.insert("opacity", opacity);
    m.insert("thin-object", thin ? "true" : "false");
    return m;
}

// From the camera side (-x) towards +x, 20 long: faces facing -x block.
float Occlusion(TracerRig& rig)
{
    return rig.shadows->Occlusion(rig.Ray({-3, 0.1f, 0.1f}, {1, 0, 0}, 20.0f));
}

TEST(ShadowRayTracer, NothingOnTheSegmentIsFree)
{
    EngineScene s;
    s.scene->SetShowFloor(false);
    TracerRig rig;
    rig.Build(s);
    EXPECT_EQ(Occlusion(rig), 0.0f);
}

TEST(ShadowRayTracer, OpaqueBlockerAnywhereIsFull)
{
    EngineScene s;
    s.scene->SetShowFloor(false);
    AddQuadFacingMinusX(s, 0.0f, Sheet("0.3", true), "A");
    AddQuadFacingMinusX(s, 5.0f, Sheet("1", true), "B");
    TracerRig rig;
    rig.Build(s);
    EXPECT_EQ(Occlusion(rig), 1.0f);
}

TEST(ShadowRayTracer, ThinSheetsAddTheirAlpha)
{
    struct Case
    {
        int sheets;
        float occlusion;
    } cases[] = {{1, 0.3f}, {2, 0.6f}, {3, 0.9f}, {4, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheets);
        EngineScene s;
        s.scene->SetShowFloor(false);
        for (int i = 0; i < c.sheets; ++i)
            AddQuadFacingMinusX(s, float(i), Sheet("0.3", true), QStringLiteral("Sheet%1").arg(i));
        TracerRig rig;
        rig.Build(s);
        EXPECT_NEAR(Occlusion(rig), c.occlusion, 1e-5f);
    }
}

TEST(ShadowRayTracer, SolidGlassThatAbsorbsEverythingBlocksAtItsExit)
{
    // A box of glass (alpha 0.1) whose inside absorbs everything (attenuation 0).
    EngineScene s;
    s.scene->SetShowFloor(false);
    MeshNode* glass = AddBoxNode(s.scene, QStringLiteral("Glass"), {{0, -1, -1}, {2, 1, 1}},
                                 QStringLiteral("Glass"), Sheet("0.1", false));
    glass->GetMaterials()[0]->SetRefractionAttenuation(0.0f);
    TracerRig rig;
    rig.Build(s);
    ASSERT_EQ(rig.materials.GetMaterial(&rig.tree.GetTriangleStore().Triangle(0))->GetAbsorptionMode(), 0);
    EXPECT_EQ(Occlusion(rig), 1.0f);
    // The same box as a thin object never counts as being inside: entry and exit alphas only.
    EngineScene t;
    t.scene->SetShowFloor(false);
    MeshNode* sheet = AddBoxNode(t.scene, QStringLiteral("Glass"), {{0, -1, -1}, {2, 1, 1}},
                                 QStringLiteral("Glass"), Sheet("0.1", true));
    sheet->GetMaterials()[0]->SetRefractionAttenuation(0.0f);
    TracerRig thin;
    thin.Build(t);
    EXPECT_NEAR(Occlusion(thin), 0.2f, 1e-5f);
}

TEST(ShadowRayTracer, FalloffWeighsBlockersByTheirDistance)
{
    EngineScene s;
    s.scene->SetShowFloor(false);
    AddQuadFacingMinusX(s, 2.5f, Sheet("1", true), "Wall");
    TracerRig rig;
    rig.Build(s);
    // From x = 0 along +x, 10 long: the wall at 2.5 counts 1 - 2.5 / 10.
    EXPECT_NEAR(rig.shadows->OcclusionWithFalloff(rig.Ray({0, 0.1f, 0.1f}, {1, 0, 0}, 10.0f)), 0.75f, 1e-4f);
    // A wall at the far end hardly counts.
    EXPECT_LT(rig.shadows->OcclusionWithFalloff(rig.Ray({-7.49f, 0.1f, 0.1f}, {1, 0, 0}, 10.0f)), 0.01f);
    // Nothing ahead.
    EXPECT_EQ(rig.shadows->OcclusionWithFalloff(rig.Ray({3, 0.1f, 0.1f}, {1, 0, 0}, 10.0f)), 0.0f);
    EXPECT_EQ(rig.shadows->OcclusionWithFalloff(rig.Ray({3, 0.1f, 0.1f}, {1, 0, 0}, 0.0f)), 0.0f);
}

TEST(ShadowRayTracer, LeavingBelowTheFloorIsFullyBlocked)
{
    EngineScene s;
    s.scene->SetShowFloor(true);
    TracerRig rig;
    rig.Build(s);
    EXPECT_EQ(rig.shadows->OcclusionWithFalloff(rig.Ray({0, 0, 1}, {0, 0, -1}, 10.0f)), 1.0f);
    EXPECT_EQ(rig.shadows->OcclusionWithFalloff(rig.Ray({0, 0, 1}, {0, 0, 1}, 10.0f)), 0.0f);
}

} // namespace
