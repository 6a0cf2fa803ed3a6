// Camera samples a second through RayScene::Trace: a lit box on the shown floor, and the same
// box in glass (refraction through an absorbing body).
#include "ray_scene.h"

#include <vortatest/mesh_fixtures.h>
#include <vortatest/test_host.h>

#include <hostcore/host_scene.h>
#include <hostcore/mesh_node.h>
#include <vorta/Materials.h>
#include <vorta/Scene.h>

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

// Scene set-up and the build stay outside the state loop, so only making a camera ray and tracing
// it is timed.
void TraceBox(benchmark::State& state, bool glass)
{
    TestHost host;
    HostScene* scene = host.NewScene();
    scene->SetShowFloor(true);
    scene->GetCamera()->SetParameters({0.0f, 0.0f, 0.5f}, false, 6.0f, 20.0f, 20.0f, 50.0f, 1.0f, 0.0f, 1.0f);
    MeshNode* box = AddBoxNode(scene, QStringLiteral("box"), {{-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 1.0f}});
    if (glass) {
        IMaterial* m = box->GetMaterials().front();
        m->SetOpacity(0.1f);
        m->SetRefractionIndex(1.5f);
        m->SetRefractionAttenuation(2.0f);
        m->SetRefractionTransmittance({0.6f, 0.8f, 1.0f, 1.0f});
    }
    INode* light = scene->GetRoot()->AddLight(QStringLiteral("light"));
    qobject_cast<ITransformations*>(light)->SetTranslation({2.0f, -2.0f, 4.0f}, false);
    rayfleet::RayScene rays(false);
    rays.Build(scene, false);
    // Follows Build, the same order as in Engine::RebuildScene, and has to precede the loop, which
    // takes its rays from this camera.
    rays.UpdateEnvironmentAndCamera(1.0f, scene);
    Random random;
    // A fixed seed starts each run with the same random sequence, which keeps results comparable.
    random.Seed(1);
    int i = 0;
    for (auto _ : state) {
        // Steps through a 64 by 64 grid over the picture: i = 65 gives u = 1/64 and v = 1/64, and
        // after 4096 samples the grid starts again.
        const float u = float(i % 64) / 64.0f, v = float((i / 64) % 64) / 64.0f;
        TVec3<float> o, d;
        rays.GetCamera().GenerateRay(o, d, random, u, v);
        // Keeps the compiler from dropping a trace whose result is not used.
        benchmark::DoNotOptimize(rays.Trace(o, d, random));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_TraceOpaqueBox(benchmark::State& state)
{
    TraceBox(state, false);
}
void BM_TraceGlassBox(benchmark::State& state)
{
    TraceBox(state, true);
}
BENCHMARK(BM_TraceOpaqueBox);
BENCHMARK(BM_TraceGlassBox);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
