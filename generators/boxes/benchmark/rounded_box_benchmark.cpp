// Building the rounded box's mesh: the default box, and the finest build, in which every face
// carries the most pieces (rounded corners in its flat region, a dome at each corner of the top
// and bottom, four bands a face).
#include "rounded_box_mesh.h"

#include <benchmark/benchmark.h>

namespace {

// Counts what it is given, as a host's builder would copy it.
class CountingBuilder : public IMeshNodeBuilder
{
public:
    void Begin() override { vertices = 0; }
    void AddMesh(const QString&, const std::vector<Vertex>& v, const std::vector<quint32>&, const QString&,
                 const QVariantMap&) override
    {
        vertices += v.size();
    }
    void End() override {}

    size_t vertices = 0;
};

void BuildMesh(benchmark::State& state, const RoundedBoxRadii& radii)
{
    const std::array<QVariantMap, BOX_PART_COUNT> materials;
    CountingBuilder builder;
    for (auto _ : state) {
        BuildRoundedBoxMesh(15.0f, 20.0f, 3.0f, radii, materials, &builder);
        benchmark::DoNotOptimize(builder.vertices);
    }
    state.counters["vertices"] = double(builder.vertices);
}

void BM_DefaultBox(benchmark::State& state)
{
    BuildMesh(state, {0.9f, 0.9f, 0.9f, 0.9f, 0.2f, 0.2f});
}

// The tessellation is fixed, so the finest build is the one with the most pieces: vertical radii
// above the top and bottom radii (domes and elbows everywhere, no triangle dropped).
void BM_FinestBox(benchmark::State& state)
{
    BuildMesh(state, {1.4f, 1.4f, 1.4f, 1.4f, 0.7f, 0.7f});
}

void BM_FacesOnly(benchmark::State& state)
{
    for (auto _ : state) {
        auto faces = BuildRoundedBoxFaces(15.0f, 20.0f, 3.0f, {1.4f, 1.4f, 1.4f, 1.4f, 0.7f, 0.7f});
        benchmark::DoNotOptimize(faces[0].vertices.data());
    }
}

} // namespace

BENCHMARK(BM_DefaultBox);
BENCHMARK(BM_FinestBox);
BENCHMARK(BM_FacesOnly);

BENCHMARK_MAIN();
