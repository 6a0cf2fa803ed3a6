// kd-tree build time at about 10k, 100k and 1M triangles, and nearest-hit rays per second of
// our traversal against Embree 3's rtcIntersect1 on the same scene and the same rays.
#include "kdtree_build.h"
#include "kdtree_trace.h"

#include <benchmark/benchmark.h>
#include <embree3/rtcore.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace {

// Three indices make a triangle. The triangles of a sphere are contiguous: they run from its entry
// in firstTriangleOfNode up to the next entry, or to the end of the mesh for the last sphere.
struct Mesh
{
    std::vector<TVec3f> vertices;
    std::vector<uint32_t> indices;
    std::vector<size_t> firstTriangleOfNode; // one entry per sphere
};

// Spheres of about 1000 triangles each, scattered over a 40 x 40 x 6 floor area like a
// shelf of packages: count spheres give about count thousand triangles.
Mesh Spheres(int count)
{
    Mesh mesh;
    // The fixed seed gives the same mesh for the same count on every call, so both tracers get the
    // same scene although each benchmark may generate its own copy.
    std::mt19937 rng(2024);
    std::uniform_real_distribution<float> xy(-20.0f, 20.0f);
    std::uniform_real_distribution<float> z(0.0f, 6.0f);
    std::uniform_real_distribution<float> radius(0.3f, 1.2f);
    const int stacks = 20;
    const int slices = 25; // 2 * 20 * 25 = 1000 triangles
    for (int s = 0; s < count; ++s) {
        const TVec3f c{xy(rng), xy(rng), z(rng)};
        const float r = radius(rng);
        const uint32_t base = uint32_t(mesh.vertices.size());
        // Both loops include their end value, which makes 21 x 26 = 546 vertices a sphere. The
        // last column repeats the first at the seam, so the index formula below needs no
        // wrap-around.
        for (int i = 0; i <= stacks; ++i) {
            const float phi = 3.14159265f * float(i) / float(stacks);
            for (int j = 0; j <= slices; ++j) {
                const float theta = 6.2831853f * float(j) / float(slices);
                mesh.vertices.push_back(c + TVec3f{r * std::sin(phi) * std::cos(theta),
                                                   r * std::sin(phi) * std::sin(theta), r * std::cos(phi)});
            }
        }
        mesh.firstTriangleOfNode.push_back(mesh.indices.size() / 3);
        for (int i = 0; i < stacks; ++i) {
            for (int j = 0; j < slices; ++j) {
                // Rows are 26 vertices long: for i = 1 and j = 2, a is base + 28 and b, one row
                // further, base + 54.
                const uint32_t a = base + uint32_t(i * (slices + 1) + j);
                const uint32_t b = a + uint32_t(slices + 1);
                // Splits the quad into two triangles. In the rows at the poles one edge of the
                // quad shrinks to a point, so 50 of the 1000 triangles have next to no area.
                mesh.indices.insert(mesh.indices.end(), {a, a + 1, b, a + 1, b + 1, b});
            }
        }
    }
    return mesh;
}

// Fills the store as the build task does (one mesh node per sphere, upper box faces as
// planes) and builds the tree.
void BuildOurs(const Mesh& mesh, kdTreeTrace& tree)
{
    TriangleStore& store = tree.GetTriangleStore();
    store.Clear();
    const size_t triangles = mesh.indices.size() / 3;
    for (size_t node = 0; node < mesh.firstTriangleOfNode.size(); ++node) {
        // The last node has no successor to mark its end and runs to the last triangle.
        const size_t end =
            node + 1 < mesh.firstTriangleOfNode.size() ? mesh.firstTriangleOfNode[node + 1] : triangles;
        TBBox<float> box = TBBox<float>::Empty();
        for (size_t t = mesh.firstTriangleOfNode[node]; t < end; ++t) {
            const TVec3f& a = mesh.vertices[mesh.indices[3 * t]];
            const TVec3f& b = mesh.vertices[mesh.indices[3 * t + 1]];
            const TVec3f& c = mesh.vertices[mesh.indices[3 * t + 2]];
            auto tri = std::make_unique<SceneTriangle>(int64_t(node), 0, a, b, c);
            // Has to happen before the move below, which leaves tri empty.
            box.Grow(tri->box);
            store.Add(std::move(tri));
        }
        // One plane per axis, at the upper face of the box only, so a scene of 1000 spheres brings
        // 3000 planes.
        store.AddPlane(0, box.max.x);
        store.AddPlane(1, box.max.y);
        store.AddPlane(2, box.max.z);
    }
    store.SetFast(true);
    // Done once all nodes have added their planes and before the build reads them.
    store.SortPlanes();
    BuildTree(&tree);
}

// The two lists run in parallel: entry i of both makes ray i.
struct Rays
{
    std::vector<TVec3f> origins;
    std::vector<TVec3f> directions; // unit
};

// Camera-like rays from above one corner of the scene towards its middle.
Rays MakeRays(size_t count)
{
    Rays rays;
    // Seeded like the mesh, so the two traversal benchmarks fire the same rays.
    std::mt19937 rng(77);
    std::uniform_real_distribution<float> spread(-0.6f, 0.6f);
    // Spheres reach no further than 21.2 from the middle in x and y, so the eye lies outside all
    // of them.
    const TVec3f eye{-30.0f, -30.0f, 18.0f};
    const TVec3f forward = Normalized(TVec3f{0.0f, 0.0f, 2.0f} - eye);
    const TVec3f left = Normalized(Cross(TVec3f{0, 0, 1}, forward));
    // Needs no normalizing, as forward and left are perpendicular unit vectors.
    const TVec3f up = Cross(forward, left);
    for (size_t i = 0; i < count; ++i) {
        rays.origins.push_back(eye);
        // Offsets of up to 0.6 on a unit forward vector open the view by about 31 degrees to each
        // side.
        rays.directions.push_back(Normalized(forward + left * spread(rng) + up * spread(rng)));
    }
    return rays;
}

// Far longer than the scene is wide, so it cuts off no hit. Both tracers use the same limit.
constexpr float kRayLength = 4096.0f;
// 65536 rays make one pass, which is one benchmark iteration.
constexpr size_t kRayCount = 1 << 16;

// These maps carry results from the benchmarks and the reporter to the summary in main. They are
// keyed by sphere count, and since std::map is sorted the tables come out from small to large. In
// g_hits, entry 0 is ours and entry 1 Embree's.
std::map<int, double> g_ourRate;
// The trees the build benchmark made, kept for the traversal benchmark of the same size.
std::map<int, std::unique_ptr<kdTreeTrace>> g_trees;
std::map<int, double> g_embreeRate;
std::map<int, double> g_buildSeconds;
std::map<int, size_t> g_triangles;
std::map<int, int> g_hits[2];

// The mesh is made outside the timed loop. The time covers filling the store and sorting the
// planes as well as building the tree.
void BM_KdTreeBuild(benchmark::State& state)
{
    const int spheres = int(state.range(0));
    const Mesh mesh = Spheres(spheres);
    for (auto _ : state) {
        auto tree = std::make_unique<kdTreeTrace>();
        const auto t0 = std::chrono::steady_clock::now();
        BuildOurs(mesh, *tree);
        // Measured by hand because the summary needs plain seconds; a further iteration would
        // overwrite the value and the tree.
        g_buildSeconds[spheres] =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        benchmark::DoNotOptimize(tree->Nodes().data());
        g_trees[spheres] = std::move(tree);
    }
    g_triangles[spheres] = mesh.indices.size() / 3;
    state.counters["triangles"] = double(mesh.indices.size() / 3);
}

void BM_KdTreeNearestHit(benchmark::State& state)
{
    const int spheres = int(state.range(0));
    // Looking up a missing size inserts an empty pointer. That happens when a filter leaves out
    // the build benchmark, and the tree is then built here, outside the timed loop.
    std::unique_ptr<kdTreeTrace>& built = g_trees[spheres];
    if (!built) {
        built = std::make_unique<kdTreeTrace>();
        BuildOurs(Spheres(spheres), *built);
    }
    const kdTreeTrace& tree = *built;
    const Rays rays = MakeRays(kRayCount);
    // Sized by the triangle count of this very tree, so it cannot be shared between sizes.
    RayMailbox mailbox(tree.GetTriangleStore().Count());
    uint64_t id = 0;
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (size_t i = 0; i < kRayCount; ++i) {
            RayRecord ray;
            // The id keeps rising over all passes, so no two rays that use this mailbox have the
            // same one.
            ray.id = id++;
            ray.origin = rays.origins[i];
            ray.SetDirection(rays.directions[i], kRayLength);
            HitRecord hit;
            hits += FindNearestHit(tree, ray, hit, mailbox) ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
    // The counter restarts with each pass, so this is the number of hits of one pass and does not
    // depend on how many iterations were run.
    g_hits[0][spheres] = hits;
    const double rate = double(state.iterations()) * double(kRayCount);
    state.counters["rays/s"] = benchmark::Counter(rate, benchmark::Counter::kIsRate);
    // Only reserves the entry; SummaryReporter replaces the zero when the finished run is
    // reported.
    g_ourRate[spheres] = 0.0; // filled from the timing below
    state.SetItemsProcessed(int64_t(rate));
}

void BM_EmbreeNearestHit(benchmark::State& state)
{
    const int spheres = int(state.range(0));
    const Mesh mesh = Spheres(spheres);
    RTCDevice device = rtcNewDevice(nullptr);
    RTCScene scene = rtcNewScene(device);
    RTCGeometry geometry = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
    // Embree allocates the buffer and the geometry owns it, so the mesh is copied in and nothing
    // here has to be freed.
    auto* vertices = static_cast<float*>(rtcSetNewGeometryBuffer(
        geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 3 * sizeof(float), mesh.vertices.size()));
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        vertices[3 * i] = mesh.vertices[i].x;
        vertices[3 * i + 1] = mesh.vertices[i].y;
        vertices[3 * i + 2] = mesh.vertices[i].z;
    }
    auto* indices = static_cast<uint32_t*>(rtcSetNewGeometryBuffer(
        geometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 3 * sizeof(uint32_t), mesh.indices.size() / 3));
    std::copy(mesh.indices.begin(), mesh.indices.end(), indices);
    rtcCommitGeometry(geometry);
    rtcAttachGeometry(scene, geometry);
    // Attaching gave the scene its own reference, so this one can go before the scene is
    // committed.
    rtcReleaseGeometry(geometry);
    // Builds Embree's acceleration structure, ahead of the timed loop.
    rtcCommitScene(scene);

    const Rays rays = MakeRays(kRayCount);
    RTCIntersectContext context;
    rtcInitIntersectContext(&context);
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (size_t i = 0; i < kRayCount; ++i) {
            RTCRayHit rh;
            rh.ray.org_x = rays.origins[i].x;
            rh.ray.org_y = rays.origins[i].y;
            rh.ray.org_z = rays.origins[i].z;
            rh.ray.dir_x = rays.directions[i].x;
            rh.ray.dir_y = rays.directions[i].y;
            rh.ray.dir_z = rays.directions[i].z;
            rh.ray.tnear = 0.0f;
            rh.ray.tfar = kRayLength;
            rh.ray.mask = 0xFFFFFFFFu;
            rh.ray.time = 0.0f;
            rh.ray.flags = 0;
            // Embree leaves geomID untouched on a miss. Without this reset the hit count below
            // would read an indeterminate value.
            rh.hit.geomID = RTC_INVALID_GEOMETRY_ID;
            rh.hit.instID[0] = RTC_INVALID_GEOMETRY_ID;
            rtcIntersect1(scene, &context, &rh);
            hits += rh.hit.geomID != RTC_INVALID_GEOMETRY_ID ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
    g_hits[1][spheres] = hits;
    const double rate = double(state.iterations()) * double(kRayCount);
    state.counters["rays/s"] = benchmark::Counter(rate, benchmark::Counter::kIsRate);
    state.SetItemsProcessed(int64_t(rate));
    // The scene goes first, as it was created on the device.
    rtcReleaseScene(scene);
    rtcReleaseDevice(device);
}

// Collects each run's rays per second for the summary.
class SummaryReporter : public benchmark::ConsoleReporter
{
public:
    // Notes the rates for the summary and then prints the runs as usual. Build runs carry no
    // "rays/s" counter and are passed over.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            const std::string name = run.benchmark_name();
            const auto it = run.counters.find("rays/s");
            if (it == run.counters.end())
                continue;
            // "BM_Name/<spheres>[/...]"
            const auto slash = name.find('/');
            // For "BM_KdTreeNearestHit/100" this reads 100; atoi stops at a further slash. A
            // benchmark with this counter therefore needs the sphere count as its first argument.
            const int spheres = std::atoi(name.c_str() + slash + 1);
            // The time comes in the unit the benchmark was registered with, so dividing by 1e9 is
            // right only for kNanosecond. A pass of 65,536,000 ns gives 0.065536 s and so
            // 1,000,000 rays per second.
            const double seconds = run.GetAdjustedRealTime() / 1e9; // per iteration (ns unit)
            const double rate = double(kRayCount) / seconds;
            if (name.find("Embree") != std::string::npos)
                g_embreeRate[spheres] = rate;
            else
                g_ourRate[spheres] = rate;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

// Registered first so that its trees are ready for the traversal runs.
BENCHMARK(BM_KdTreeBuild)->Arg(10)->Arg(100)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);
// Has to keep the nanosecond unit, as the reporter's conversion counts on it; the same goes for
// the Embree line.
BENCHMARK(BM_KdTreeNearestHit)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_EmbreeNearestHit)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kNanosecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nkd-tree build (one run each)\n");
    for (const auto& [spheres, seconds] : g_buildSeconds)
        std::printf("  %9zu triangles  %8.3f s\n", g_triangles[spheres], seconds);
    std::printf("\nnearest hit, single rays, one thread (%zu rays a pass)\n", kRayCount);
    std::printf("  %9s  %14s  %14s  %8s  %s\n", "triangles", "kd-tree rays/s", "Embree rays/s", "ratio",
                "hits (ours/Embree)");
    // Prints only sizes that both tracers ran, so a filtered run may leave the table empty. A
    // ratio above 1 means our traversal is faster, and the hit counts side by side show whether
    // the two agree on the scene.
    for (const auto& [spheres, ours] : g_ourRate) {
        const auto e = g_embreeRate.find(spheres);
        if (e == g_embreeRate.end())
            continue;
        std::printf("  %9d  %14.0f  %14.0f  %8.3f  %d/%d\n", spheres * 1000, ours, e->second,
                    ours / e->second, g_hits[0][spheres], g_hits[1][spheres]);
    }
    benchmark::Shutdown();
    return 0;
}
