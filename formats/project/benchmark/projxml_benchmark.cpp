// Saving and loading a project of 10,000 mesh nodes, beside a bare QDomDocument parse and
// serialisation of the same bytes: the format's own cost is the difference.
#include "stand_in_objects.h"
#include "xml_loading_format.h"
#include "xml_saving_format.h"

#include <benchmark/benchmark.h>

#include <QDomDocument>
#include <memory>
#include <vector>

namespace {

// Also the child count that a loaded project is checked against.
constexpr int kMeshNodes = 10000;

// The input shared by all four benchmarks: a scene in memory for saving, and its saved bytes for
// parsing and for the throughput figures.
struct Project
{
    Project()
    {
        RegisterStandInClasses();
        scene.title = "Benchmark";
        scene.root = &root;
        scene.metadata = {{"render.width", 1920}, {"render.height", 1080}};
        root.scene = &scene;
        root.name = "Root";
        for (int i = 0; i < kMeshNodes; ++i) {
            // The vector owns the mesh; the group's child list gets the plain pointer.
            meshes.emplace_back(new StandInMesh);
            StandInMesh* mesh = meshes.back().get();
            mesh->scene = &scene;
            mesh->parentNode = &root;
            mesh->name = QStringLiteral("Box %1").arg(i);
            // Values vary from node to node: mesh 1 is about 10.142857 wide, and mesh 300 has red
            // 44 and green 1.
            mesh->width = 10.0f + float(i) / 7.0f;
            mesh->depth = 1.0 / (i + 1);
            mesh->segments = i % 16;
            mesh->visible = i % 3 != 0;
            mesh->tint = QColor(i % 256, (i / 256) % 256, 128, 200);
            root.children.append(mesh);
        }
        // Must stay last, since it saves the scene as built so far.
        bytes = XmlSavingFormat().Save(&scene, QString());
    }

    StandInScene scene;
    StandInGroup root;
    std::vector<std::unique_ptr<StandInMesh>> meshes;
    QByteArray bytes;
};

// Built on the first call and kept. Each benchmark calls this before its loop, so the building is
// never timed.
Project& TheProject()
{
    static Project project;
    return project;
}

void BM_SaveProject(benchmark::State& state)
{
    Project& project = TheProject();
    XmlSavingFormat saver;
    for (auto _ : state)
        benchmark::DoNotOptimize(saver.Save(&project.scene, QString()));
    state.SetBytesProcessed(int64_t(state.iterations()) * project.bytes.size());
}

void BM_LoadProject(benchmark::State& state)
{
    Project& project = TheProject();
    XmlLoadingFormat loader;
    StandInFactory factory;
    for (auto _ : state) {
        std::unique_ptr<QObject> root(loader.Load(project.bytes, &factory, QString()));
        // Checking and deleting the loaded objects stays out of the measured time.
        state.PauseTiming();
        auto* scene = qobject_cast<StandInScene*>(root.get());
        if (!scene || qobject_cast<StandInGroup*>(scene->root)->children.size() != kMeshNodes)
            state.SkipWithError("the project did not load");
        // The children and the group go before the scene, because both are reached through it.
        for (QObject* child : qobject_cast<StandInGroup*>(scene->root)->children)
            delete child;
        delete scene->root.data();
        // Resetting here keeps the scene's deletion in the pause; left to the end of the loop
        // body, it would run after timing resumes.
        root.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * project.bytes.size());
}

void BM_DomParse(benchmark::State& state)
{
    Project& project = TheProject();
    for (auto _ : state) {
        // A fresh document for each pass; its destruction is timed too, unlike that of the objects
        // in BM_LoadProject.
        QDomDocument document;
        benchmark::DoNotOptimize(document.setContent(project.bytes));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * project.bytes.size());
}

void BM_DomSerialise(benchmark::State& state)
{
    Project& project = TheProject();
    QDomDocument document;
    // Parsed once before the loop, so only writing the text is measured.
    document.setContent(project.bytes);
    for (auto _ : state)
        benchmark::DoNotOptimize(document.toByteArray(1));
    state.SetBytesProcessed(int64_t(state.iterations()) * project.bytes.size());
}

} // namespace

// The project formats run for at least two seconds each, while the bare DOM runs keep the
// library's default minimum.
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DomSerialise)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadProject)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DomParse)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
