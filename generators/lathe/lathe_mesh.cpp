// The lathe mesh: the profile flattened, V assigned along each path, every curve swept into its
// own part, then the discs, the side caps and the inside band.
#include "generator_lathe.h"
#include "lathe_sweep.h"

#include <generatorframe/surface_part.h>

#include <vorta/Materials.h>

#include <QFile>
#include <algorithm>
#include <cmath>

Vertex LatheVertex(const TVec3<float>& position, const TVec3<float>& normal, float u, float v,
                   const TVec3<float>& uDirection, const TVec3<float>& vDirection)
{
    Vertex vertex;
    vertex.pos = position;
    vertex.normal = normal;
    vertex.tangent = TangentAlong(uDirection, normal);
    vertex.binormal = TangentAlong(vDirection, normal);
    vertex.u = u;
    vertex.v = v;
    vertex.mark = -1;
    return vertex;
}

namespace {

// Uses the same tolerance as the cap code, so points merged while the outline is collected are
// also the ones the triangulation would take for one.
bool Near(const TVec2<float>& a, const TVec2<float>& b)
{
    return std::fabs(a.x - b.x) < 0.01f && std::fabs(a.y - b.y) < 0.01f;
}

} // namespace

// Every part that is swept takes its step count from here, so the rims of discs, surface and
// inside band fall on the same angles. A stored 0 becomes 3 and 5000 becomes 1000.
int GeneratorLathe::RotationSteps() const
{
    // A project file may hold any number; the setter's range keeps a build finite.
    return std::min(std::max(segments, 3), 1000);
}

// Turns a mesh over in place by negating the normals and swapping two corners of each triangle.
// Tangents, binormals and texture coordinates stay as they are, and a second call restores the
// mesh.
void FlipFaces(std::vector<Vertex>& vertices, std::vector<quint32>& indices)
{
    for (Vertex& v : vertices)
        v.normal = {-v.normal.x, -v.normal.y, -v.normal.z};
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
        std::swap(indices[i + 1], indices[i + 2]);
}

// Spreads V by arc length over each run of neighbouring curves with the same name. A name that
// returns after another path starts a new run, so the glass below and above a bottle's label each
// get the full range.
void GeneratorLathe::AssignTextureV(const std::vector<sCurve>& profile,
                                    std::vector<std::vector<ProfileSample>>& samples) const
{
    size_t first = 0;
    while (first < profile.size()) {
        size_t end = first + 1;
        while (end < profile.size() && profile[end].name == profile[first].name)
            ++end;

        float length = 0.0f;
        bool started = false;
        TVec2<float> previous{0.0f, 0.0f};
        for (size_t c = first; c < end; ++c) {
            for (ProfileSample& s : samples[c]) {
                // The first sample of a run has no predecessor and adds no length. Later curves
                // continue from the previous curve's last sample, so the doubled sample at a joint
                // gets the same V twice.
                if (!started) {
                    previous = {s.x, s.y};
                    started = true;
                }
                const float dx = s.x - previous.x, dy = s.y - previous.y;
                length += std::sqrt(dx * dx + dy * dy);
                s.v = length;
                previous = {s.x, s.y};
            }
        }
        // A path without length gets V of its start everywhere.
        const float r = length > 0.0f ? 1.0f / length : 0.0f;
        // Lines of 5, 10 and 5 under one name total 20, so the corners get 0.25 and 0.75 with
        // flipTextureMapping, and 0.75 and 0.25 without it.
        for (size_t c = first; c < end; ++c)
            for (ProfileSample& s : samples[c])
                s.v = flipTextureMapping ? s.v * r : 1.0f - s.v * r;
        first = end;
    }
}

// Writes one ring of vertices per sample and joins it to the ring before it. The samples must
// already carry their final normals and V.
void GeneratorLathe::RevolveSamples(std::vector<Vertex>& vertices, std::vector<quint32>& indices,
                                    const std::vector<ProfileSample>& samples) const
{
    const int n = RotationSteps();
    const float f0 = SweepRadians(startAngle);
    const float sweep = SweepRadians(endAngle) - f0;
    const float step = 1.0f / float(n);
    const float half = step * 0.5f;
    // Smooth rings share a vertex between neighbouring facets; hard ones double each inner vertex
    // so that every facet has its own normals. For 3 steps that is 4 or 6 vertices, and the stride
    // of 2 then picks the pairs 0-1, 2-3 and 4-5.
    const int ring = hardVerticalEdges ? 2 * n : n + 1;
    const int stride = hardVerticalEdges ? 2 : 1;
    // u always grows with t, which runs backwards around the axis in a negative sweep, so the
    // tangent has to turn with it.
    const float around = sweep < 0.0f ? -1.0f : 1.0f;
    const float vGrows = flipTextureMapping ? 1.0f : -1.0f;

    const int m = int(samples.size());
    for (int j = 0; j < m; ++j) {
        const ProfileSample& s = samples[j];
        const quint32 b = quint32(vertices.size());
        if (j > 0) {
            // The ring written last. With hardHorizontalEdges this is the second copy of an inner
            // sample, the one that kept its own normals.
            const quint32 p = b - quint32(ring);
            for (int c = 0; c < ring - 1; c += stride) {
                indices.insert(indices.end(), {b + c, b + c + 1, p + c});
                indices.insert(indices.end(), {b + c + 1, p + c + 1, p + c});
            }
        }
        // The profile's direction at the sample, from its normal (dy, -dx).
        const float dx = -s.ny, dy = s.nx;
        auto add = [&](float t, float f, float normalAngle) {
            const float c = std::cos(f), sn = std::sin(f);
            const float cn = std::cos(normalAngle), sm = std::sin(normalAngle);
            vertices.push_back(LatheVertex({s.x * c, s.x * sn, s.y}, {s.nx * cn, s.nx * sm, s.ny}, t, s.v,
                                           {-sn * around, c * around, 0.0f},
                                           {dx * c * vGrows, dx * sn * vGrows, dy * vGrows}));
        };
        for (int i = 0; i <= n; ++i) {
            const float t = float(i) * step;
            const float f = sweep * t + f0;
            if (!hardVerticalEdges) {
                add(t, f, f);
            } else if (i == 0) {
                // A hard facet takes the normal at its middle angle, half a step from either edge.
                // The first and last positions border one facet only and so get a single vertex.
                add(t, f, (t + half) * sweep + f0);
            } else if (i == n) {
                add(t, f, (t - half) * sweep + f0);
            } else {
                add(t, f, (t - half) * sweep + f0);
                add(t, f, (t + half) * sweep + f0);
            }
        }
        // Inner samples end up with two rings, so 4 samples give 1 + 2 + 2 + 1 = 6 rings. The end
        // samples border a single band and need no copy.
        if (hardHorizontalEdges && j > 0 && j < m - 1) {
            // The band from the previous sample takes that sample's normals on both of its rings;
            // the copy starts the next band with this sample's own.
            for (int c = 0; c < ring; ++c)
                vertices.push_back(vertices[b + c]);
            // Runs only after all copies are pushed: the copies must keep the original normals,
            // and the references taken here need a vector that no longer grows.
            for (int c = 0; c < ring; ++c) {
                Vertex& v = vertices[b + c];
                const Vertex& before = vertices[b + c - ring];
                v.normal = before.normal;
                v.tangent = before.tangent;
                v.binormal = before.binormal;
            }
        }
    }
}

// Looks up the sample material named like the path. An empty map means that there is none.
QVariantMap GeneratorLathe::MaterialFor(const QString& name)
{
    const auto cached = materialCache.constFind(name);
    if (cached != materialCache.constEnd())
        return cached.value().toMap();
    // Only the deliverable's own sample materials: the path is always a resource path.
    const QString path = QStringLiteral(":/lathe/samples/%1.mtl").arg(name);
    QVariantMap parameters;
    if (QFile::exists(path))
        parameters = GetDefaultMaterial(path);
    // Misses are stored too, so a name without a material file is looked for only once.
    materialCache.insert(name, parameters);
    return parameters;
}

void GeneratorLathe::BuildMesh(IMeshNodeBuilder* builder)
{
    // Alignment works on a copy, so the stored curves keep their positions.
    std::vector<sCurve> profile = curves;
    if (automaticAlignment && !profile.empty()) {
        float least = profile.front().p0.x;
        // Only the end points count; a curve that bulges further inwards between them does not
        // affect the shift. Tangents are differences and need no change.
        for (const sCurve& c : profile)
            least = std::min({least, c.p0.x, c.p1.x});
        if (least != 0.0f) {
            for (sCurve& c : profile) {
                c.p0.x -= least;
                c.p1.x -= least;
            }
        }
    }

    builder->Begin();
    // Nothing to sweep: the ends below need a first and a last curve.
    if (profile.empty()) {
        builder->End();
        return;
    }

    // Each step of 1 in smoothness divides the tolerance by 1000: 0 gives about 0.63 and 1 about
    // 0.00063. A smaller tolerance keeps more samples.
    const float tolerance = 6.2831855f / std::pow(10.0f, 3.0f * smoothness + 1.0f);
    std::vector<std::vector<ProfileSample>> samples(profile.size());
    for (size_t i = 0; i < profile.size(); ++i)
        FlattenProfileCurve(profile[i], samples[i], tolerance);
    AssignTextureV(profile, samples);

    const TVec2<float> start = profile.front().p0;
    const TVec2<float> finish = profile.back().p1;
    // The ends are told apart by height, so a profile drawn downwards still gets its discs facing
    // outwards. At equal heights the start counts as the top.
    const TVec2<float> top = finish.y > start.y ? finish : start;
    const TVec2<float> bottom = finish.y > start.y ? start : finish;

    std::vector<Vertex> vertices;
    std::vector<quint32> indices;
    auto reset = [&]() {
        vertices.clear();
        indices.clear();
    };

    // An end on the axis has radius 0 and needs no disc. This reads the aligned profile, so a
    // shift onto the axis also removes the disc.
    if (topCap && top.x != 0.0f) {
        reset();
        BuildEndCap(vertices, indices, top, true);
        builder->AddMesh("top", vertices, indices, "Top Cap", QVariantMap());
        if (generateBackfaces) {
            // The buffers are turned over in place and sent again, so the front has to be added
            // before this.
            FlipFaces(vertices, indices);
            builder->AddMesh("top-back", vertices, indices, "Top Cap Back", QVariantMap());
        }
    }
    if (bottomCap && bottom.x != 0.0f) {
        reset();
        BuildEndCap(vertices, indices, bottom, false);
        builder->AddMesh("bottom", vertices, indices, "Bottom Cap", QVariantMap());
        if (generateBackfaces) {
            FlipFaces(vertices, indices);
            builder->AddMesh("bottom-back", vertices, indices, "Bottom Cap Back", QVariantMap());
        }
    }

    std::vector<TVec2<float>> outline;
    for (size_t i = 0; i < profile.size(); ++i) {
        std::vector<ProfileSample>& curveSamples = samples[i];
        if (curveSamples.size() < 2)
            continue;
        for (const ProfileSample& s : curveSamples) {
            const TVec2<float> point{s.x, s.y};
            // Drops the doubled point where two curves meet; a repeated point would give the side
            // caps an edge without length.
            if (outline.empty() || !Near(outline.back(), point))
                outline.push_back(point);
        }
        if (hardVerticalEdges) {
            // Each sample after the first takes the normal of the chord that leads to it, in place
            // of the curve's own. Sample 0 has no chord before it and keeps its normal.
            for (size_t j = 1; j < curveSamples.size(); ++j) {
                const float dx = curveSamples[j].x - curveSamples[j - 1].x;
                const float dy = curveSamples[j].y - curveSamples[j - 1].y;
                const float length = std::sqrt(dx * dx + dy * dy);
                curveSamples[j].nx = length > 0.0f ? dy / length : 0.0f;
                curveSamples[j].ny = length > 0.0f ? -dx / length : 0.0f;
            }
        }
        const sCurve& curve = profile[i];
        const bool twoSided = generateBackfaces || curve.doubleSided;
        reset();
        RevolveSamples(vertices, indices, curveSamples);
        // With a twin both sides exist anyway, so flipNormals matters only for a single-sided
        // curve.
        if (!twoSided && flipNormals)
            FlipFaces(vertices, indices);
        const QString part = QStringLiteral("curve-%1").arg(int(i), 2, 10, QLatin1Char('0'));
        builder->AddMesh(part, vertices, indices, curve.name, MaterialFor(curve.name));
        if (twoSided) {
            FlipFaces(vertices, indices);
            const QString back = curve.name + QStringLiteral(" Back");
            builder->AddMesh(part + QStringLiteral("-back"), vertices, indices, back, MaterialFor(back));
        }
    }

    // A sweep of 359.99 degrees or more counts as a full turn and leaves no open sides. The
    // outline is complete only after the loop above has visited every curve.
    if (caps && !outline.empty() && endAngle - startAngle < 359.99f) {
        // The triangulation needs the closing edge; for a profile whose ends lie apart this is the
        // chord that BuildInside covers with a band.
        if (!Near(outline.front(), outline.back()))
            outline.push_back(outline.front());
        reset();
        BuildSideCap(vertices, indices, outline, startAngle, true);
        BuildSideCap(vertices, indices, outline, endAngle, false);
        NormalizeSideCapTexture(vertices);
        builder->AddMesh("cap", vertices, indices, "Side Cap", QVariantMap());
        if (generateBackfaces) {
            FlipFaces(vertices, indices);
            builder->AddMesh("cap-back", vertices, indices, "Side Cap Back", QVariantMap());
        }

        reset();
        TVec2<float> a = profile.back().p1;
        TVec2<float> b = profile.front().p0;
        // Swapping the ends turns over both the normal and the triangles of the band. BuildInside
        // tests the same flags to keep V in place.
        if (flipNormals && !generateBackfaces)
            std::swap(a, b);
        // Adds nothing when the ends coincide; the part is then still sent, with empty buffers.
        BuildInside(vertices, indices, a, b);
        builder->AddMesh("inside", vertices, indices, "Inside", QVariantMap());
        if (generateBackfaces) {
            FlipFaces(vertices, indices);
            builder->AddMesh("inside-back", vertices, indices, "Inside Back", QVariantMap());
        }
    }

    builder->End();
}
