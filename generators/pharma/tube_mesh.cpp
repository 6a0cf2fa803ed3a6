#include "tube_mesh.h"

#include "generator_tube.h"
#include "pharma_models.h"

#include <generatorframe/parameter_command.h>
#include <pharmageometry/loft.h>
#include <pharmageometry/shapes.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kEllipseSteps = 256;
constexpr int kBodyRings = 21;
constexpr int kBlendRings = 17;

Vertex RingVertex(const TVec2<float>& p, float z, float u, float v)
{
    Vertex vertex{};
    vertex.pos = {p.x, p.y, z};
    vertex.u = u;
    vertex.v = v;
    vertex.mark = -1;
    return vertex;
}

} // namespace

void TubeSection(TubeSectionPoints& out, int segments, float R, float s)
{
    const float a = (1.5707964f * R - R) * s + R;
    const float b = (0.001f - R) * s + R;
    std::array<TVec2<float>, kEllipseSteps + 1> p;
    for (int k = 0; k <= kEllipseSteps; ++k) {
        const float angle = float(k) * 0.024543693f;
        p[size_t(k)] = {-a * std::cos(angle), -b * std::sin(angle)};
    }
    std::array<float, kEllipseSteps> lengths;
    float perimeter = 0.0f;
    for (int k = 0; k < kEllipseSteps; ++k) {
        lengths[size_t(k)] = Length(p[size_t(k) + 1] - p[size_t(k)]);
        perimeter += lengths[size_t(k)];
    }
    const float step = perimeter / float(segments);

    // Equal arc length: the segment index and the length before it carry from sample to sample.
    int k = 0;
    float acc = 0.0f;
    for (int i = 0; i < kTubeSectionPoints - 1; ++i) {
        float d = float(i) * step - acc;
        // Rounding must not walk past the last segment.
        while (k < kEllipseSteps - 1 && lengths[size_t(k)] < d) {
            acc += lengths[size_t(k)];
            d -= lengths[size_t(k)];
            ++k;
        }
        const float len = lengths[size_t(k)];
        const float f = len > 0.0f ? d / len : 0.0f;
        out[size_t(i)] = p[size_t(k)] + (p[size_t(k) + 1] - p[size_t(k)]) * f;
    }
    out[kTubeSectionPoints - 1] = out[0];

    if (s == 1.0f) {
        for (int i = 1; i <= 89; ++i)
            out[size_t(i)].y = -0.03f;
        for (int i = 91; i <= 179; ++i)
            out[size_t(i)].y = 0.03f;
    }
}

void BuildTubeBody(float R, float L, float e, float B, std::vector<Vertex>& vertices,
                   std::vector<quint32>& indices)
{
    const size_t first = vertices.size();
    vertices.reserve(first + size_t(kBodyRings * kTubeSectionPoints));
    indices.reserve(indices.size() + size_t((kBodyRings - 2) * (kTubeSectionPoints - 1) * 6));

    std::array<float, kTubeSectionPoints> vs;
    for (int i = 0; i < kTubeSectionPoints; ++i)
        vs[size_t(i)] = float(i) * 0.0055555557f;
    const float k = L / (L + B);

    TubeSectionPoints out;
    for (int j = 0; j < kBlendRings; ++j) {
        const float t = float(j) * 0.0625f;
        const float p = std::pow(t, e);
        const float z = (p - 0.5f) * L;
        const float s = j <= 15 ? 0.9f * t : 1.0f;
        const float u = p * k;
        TubeSection(out, kTubeSectionPoints - 1, R, s);
        for (int i = 0; i < kTubeSectionPoints; ++i)
            vertices.push_back(RingVertex(out[size_t(i)], z, u, vs[size_t(i)]));
    }

    // Twenty ridges across the seal's width, the two sheets alike, none at the edges.
    for (int i = 0; i < kTubeSectionPoints; ++i) {
        const float w = i <= 90 ? vs[size_t(i)] : 1.0f - vs[size_t(i)];
        out[size_t(i)].y += std::sin(w * 3.1415927f * 80.0f) * 0.02f;
    }
    for (int i = 0; i < kTubeSectionPoints; ++i)
        vertices.push_back(RingVertex(out[size_t(i)], L / 2.0f, k, vs[size_t(i)]));
    for (int ring = 0; ring < 2; ++ring)
        for (int i = 0; i < kTubeSectionPoints; ++i)
            vertices.push_back(RingVertex(out[size_t(i)], L / 2.0f + B, 1.0f, vs[size_t(i)]));
    for (int i = 0; i < kTubeSectionPoints; ++i)
        vertices.push_back(RingVertex({out[size_t(i)].x, 0.0f}, L / 2.0f + B, 1.0f, vs[size_t(i)]));

    std::vector<Vertex> body(vertices.begin() + std::ptrdiff_t(first), vertices.end());
    pharma::ComputeRingNormals(body, size_t(kTubeSectionPoints));
    std::copy(body.begin(), body.end(), vertices.begin() + std::ptrdiff_t(first));

    // The two equal rings at the end of the seal are not joined: the last one only gives the
    // end face its normals.
    for (int r = 0; r < kBodyRings - 1; ++r) {
        if (r == 18)
            continue;
        for (int i = 0; i < kTubeSectionPoints - 1; ++i) {
            const quint32 a = quint32(first) + quint32(r * kTubeSectionPoints + i);
            indices.insert(indices.end(), {a, a + 182, a + 1});
            indices.insert(indices.end(), {a, a + 181, a + 182});
        }
    }
}

void GeneratorTube::PlaceHead(std::vector<Vertex>& vertices) const
{
    const float L = AtLeast(0.1f, length);
    for (Vertex& v : vertices) {
        v.pos.x = -v.pos.x;
        v.pos.z = 0.5f * L - v.pos.z;
        v.normal.x = -v.normal.x;
        v.normal.z = -v.normal.z;
        const float u = v.u;
        v.u = v.v;
        v.v = 1.0f - u;
    }
}

void GeneratorTube::BuildMesh(IMeshNodeBuilder* builder)
{
    // A record may hold values the setters never give (a volume above 1 makes the first ring
    // infinite, a diameter of 0 makes the sections NaN): the build keeps the setters' bounds.
    const float L = AtLeast(0.1f, length);
    const float D = AtLeast(0.1f, diameter);
    const float B = AtLeast(0.1f, bottomLength);
    const float hh = AtLeast(0.1f, headHeight);
    const float nl = AtLeast(0.1f, neckLength);
    const float R = D * 0.5f;
    const float e = 1.0f + ClampUnit(volume) * -0.95f;
    const float m = std::min(D, AtLeast(0.1f, neckDiameter));
    const float r = m * 0.5f;

    // The cap model is read before the build starts, so that a failure leaves no build open.
    if (capTypeIdx >= 1 && !capModel)
        capModel = LoadPharmaModel(CapModelPath(GetCapType()), materials);

    builder->Begin();
    if (capTypeIdx >= 1 && capModel) {
        const TBBox<float> box = capModel->BoundingBox();
        const float H = box.IsValid() ? box.max.z - box.min.z : 0.0f;
        // Mirrored in x and z: the model's +z points away from the body; a model without height
        // keeps its own.
        capModel->Scale({-0.1f * m, 0.1f * m, -HeightFactor(AtLeast(0.1f, capHeight), H)});
        capModel->Translate({0.0f, 0.0f, -0.5f * L - hh - nl});
        capModel->EmitMeshes(builder);
    }

    std::vector<Vertex> bodyVertices;
    std::vector<quint32> bodyIndices;
    BuildTubeBody(R, L, e, B, bodyVertices, bodyIndices);
    builder->AddMesh("Label", bodyVertices, bodyIndices, "Label", materials.value("Label").toMap());

    // Every station's tangent is zero: hard edges between shoulder, neck, tip, orifice wall and
    // floor.
    pharma::Circle circle(180);
    const float inner = r - 0.2f * r;
    const float tip = L + hh + nl;
    const pharma::LoftStation stations[] = {
        {&circle, R, L, 0.0f, 0.0f},
        {&circle, r, L + hh, 0.0f, 0.0f},
        {&circle, r, tip, 0.0f, 0.0f},
        {&circle, inner, tip, 0.0f, 0.0f},
        {&circle, inner, tip - 0.2f * r, 0.0f, 0.0f},
        {&circle, 0.0f, tip - 0.2f * r, 0.0f, 0.0f},
    };
    std::vector<Vertex> headVertices;
    std::vector<quint32> headIndices;
    pharma::LoftShapes(headVertices, headIndices, 6, stations, true, true);
    PlaceHead(headVertices);
    builder->AddMesh("Head", headVertices, headIndices, "Head", materials.value("Head").toMap());
    builder->End();
}
