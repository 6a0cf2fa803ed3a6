// The bottle's mesh: the glass swept from a profile of 14 points (outside, lip, inside), the
// liquid cut at its level, the label and its back face, and the cap model set on the lip.
#include "generator_bottle.h"

#include "pharma_models.h"
#include "revolve_profile.h"

#include <vorta/Models.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kRing = kRevolveRing;

// The heights and radii every part of one build is placed by.
struct BottleLayout
{
    float R;   // outer radius of the body
    float rb;  // radius of the rounded base edge
    float p;   // height of the raised centre of the base
    float rn;  // outer radius of the neck
    float Lh;  // label height, 0 without a label
    float yS;  // top of the straight wall
    float yN;  // foot of the neck
    float yT;  // top of the lip
    float yLb; // lower edge of the label
    float yLt; // upper edge of the label
    float Rl;  // radius of the label
};

void SetV(std::vector<Vertex>& vertices, float (*rule)(float v, float total), float total)
{
    for (Vertex& vertex : vertices)
        vertex.v = rule(vertex.v, total);
}

float FromTop(float v, float total)
{
    return 1.0f - v / total;
}

float FromBottom(float v, float total)
{
    return v / total;
}

QVariantMap MaterialOf(const QVariantMap& materials, const QString& name)
{
    return materials.value(name).toMap();
}

// Rings of 33 vertices stored one after another.
struct Rings
{
    std::vector<Vertex> vertices;

    size_t Count() const { return vertices.size() / kRing; }
    float Z(size_t ring) const { return vertices[ring * kRing].pos.z; }
};

// Moves ring `top` to where the surface between ring `below` and it crosses the level.
void CutRingAtLevel(Rings& rings, size_t below, size_t top, float level)
{
    const float zBelow = rings.Z(below), zTop = rings.Z(top);
    float s = (level - zBelow) / (zTop - zBelow);
    s = std::min(1.0f, std::max(0.0f, s));
    for (int k = 0; k < kRing; ++k) {
        const Vertex& a = rings.vertices[below * kRing + size_t(k)];
        Vertex& b = rings.vertices[top * kRing + size_t(k)];
        b.pos = a.pos + (b.pos - a.pos) * s;
        b.u = a.u + (b.u - a.u) * s;
        b.v = a.v + (b.v - a.v) * s;
        const TVec3<float> n = a.normal + (b.normal - a.normal) * s;
        const float length = Length(n);
        b.normal = length != 0.0f ? n / length : TVec3<float>{0.0f, 0.0f, 0.0f};
    }
}

} // namespace

void GeneratorBottle::BuildMesh(IMeshNodeBuilder* builder)
{
    builder->Begin();

    if (capTypeIdx > 0 && !capModel)
        capModel = LoadPharmaModel(CapModelPath(GetCapType()), materials);

    BottleLayout b;
    b.R = diameter * 0.5f;
    b.rb = bottomCurve * diameter * 0.25f;
    b.p = 0.05f * diameter;
    b.rn = std::min(diameter, neckDiameter) * 0.5f;
    b.Lh = showLabel ? labelHeight : 0.0f;
    b.yS = std::max(height - neckHeight - b.rb - topHeight, b.Lh) + b.rb;
    b.yN = b.yS + topHeight;
    b.yT = b.yN + neckHeight;
    b.yLb = (b.rb + b.yS - b.Lh) * 0.5f;
    b.yLt = b.Lh + b.yLb;
    b.Rl = replaceGlassWithLabel ? b.R : b.R + 0.01f;

    const float R = b.R, rb = b.rb, p = b.p, rn = b.rn;
    const float shoulderTop = 3.0f * topCurve * topHeight;
    const float shoulderNeck = 3.0f * neckCurve * topHeight;
    // Outside 1 … 7, inside 8 … 14; the glass is 0.1 thick at the wall, the lip and the floor.
    const ProfilePoint profile[14] = {
        {0.0f, p, 2.0f * (R - rb - p), 0.0f},
        {R - rb - p, 0.0f, 2.0f * p, 0.0f},
        {R - rb, 0.0f, 2.0f * rb, 0.0f},
        {R, rb, 0.0f, 2.0f * rb},
        {R, b.yS, 0.0f, shoulderTop},
        {rn, b.yN, 0.0f, shoulderNeck},
        {rn, b.yT, 0.0f, 0.15f},
        {rn - 0.1f, b.yT, 0.0f, -0.15f},
        {rn - 0.1f, b.yN - 0.05f, 0.0f, -shoulderNeck},
        {R - 0.1f, b.yS - 0.05f, 0.0f, -shoulderTop},
        {R - 0.1f, rb + 0.1f, 0.0f, -2.0f * rb},
        {R - rb - 0.1f, 0.1f, -2.0f * rb, 0.0f},
        {R - rb - p - 0.1f, 0.1f, -2.0f * p, 0.0f},
        {0.0f, p + 0.1f, -2.0f * (R - rb - p), 0.0f},
    };

    // Body.
    {
        std::vector<Vertex> vertices;
        std::vector<quint32> indices;
        float v = 0.0f;
        std::vector<ProfilePoint> list(profile, profile + 14);
        if (replaceGlassWithLabel && showLabel) {
            // The label stands in for the outer glass between its edges.
            std::vector<ProfilePoint> lower(profile, profile + 4);
            lower.push_back({R, b.yLb, 0.0f, 0.0f});
            RevolveProfile(vertices, indices, lower.size(), lower.data(), true, v);
            v += b.Lh;
            list.assign(1, ProfilePoint{R, b.yLt, 0.0f, 0.0f});
            list.insert(list.end(), profile + 4, profile + 14);
        }
        RevolveProfile(vertices, indices, list.size(), list.data(), true, v);
        SetV(vertices, FromTop, v);
        builder->AddMesh("Body", vertices, indices, "Body", MaterialOf(materials, "Body"));
    }

    // Liquid: the inside from the floor's centre up to the level.
    if (showLiquid) {
        int found = -1;
        for (int i = 7; i < 14; ++i) {
            if (profile[i].y < liquidLevel) {
                found = i;
                break;
            }
        }
        if (found >= 0) {
            std::vector<ProfilePoint> liquid;
            for (int i = 13; i >= std::max(found - 1, 7); --i) {
                const ProfilePoint& q = profile[i];
                liquid.push_back({std::max(q.x - 0.01f, 0.0f), q.y, -q.tx, -q.ty});
            }
            Rings rings;
            std::vector<quint32> unused;
            float v = 0.0f;
            RevolveProfile(rings.vertices, unused, liquid.size(), liquid.data(), false, v);

            // Top cut: the first ring below the level, counted down from the second highest.
            size_t count = rings.Count();
            for (size_t a = count >= 2 ? count - 2 : 0; count >= 2; --a) {
                if (rings.Z(a) < liquidLevel) {
                    if (rings.Z(a + 1) > liquidLevel)
                        CutRingAtLevel(rings, a, a + 1, liquidLevel);
                    count = a + 2;
                    break;
                }
                if (a == 0)
                    break;
            }
            rings.vertices.resize(count * kRing);

            // Bottom cut: the raised centre of the base above the level is left out.
            for (size_t r = 1; r + 1 < count; ++r) {
                if (rings.Z(r) < liquidLevel) {
                    rings.vertices.erase(rings.vertices.begin(),
                                         rings.vertices.begin() + std::ptrdiff_t((r - 1) * kRing));
                    count -= r - 1;
                    break;
                }
            }

            if (count >= 2) {
                std::vector<Vertex>& vertices = rings.vertices;
                std::vector<quint32> indices;
                for (size_t r = 1; r < count; ++r) {
                    const quint32 base = quint32(r * kRing);
                    for (quint32 k = 0; k < quint32(kRing - 1); ++k) {
                        indices.insert(indices.end(), {base + k, base + k + 1, base + k - kRing});
                        indices.insert(indices.end(),
                                       {base + k + 1, base + k - (kRing - 1), base + k - kRing});
                    }
                }
                // Away from the glass, so the two surfaces do not fight.
                for (Vertex& vertex : vertices)
                    vertex.pos = vertex.pos - vertex.normal * 0.01f;
                const float vFirst = vertices.front().v, vLast = vertices.back().v;
                const float span = vLast - vFirst;
                for (Vertex& vertex : vertices)
                    vertex.v = span != 0.0f ? (vLast - vertex.v) / span : 0.0f;

                // The surface: a disc, or an annulus around the raised centre.
                const size_t top = (count - 1) * kRing;
                const float rTop = vertices[top].pos.y;
                const float zTop = vertices.back().pos.z;
                const quint32 a = quint32(vertices.size());
                for (int ring = 0; ring < 2; ++ring) {
                    for (int k = 0; k < kRing; ++k) {
                        Vertex vertex{};
                        const Vertex& from = vertices[(ring == 0 ? 0 : top) + size_t(k)];
                        vertex.pos = ring == 0 ? TVec3<float>{from.pos.x, from.pos.y, zTop} : from.pos;
                        vertex.normal = {0.0f, 0.0f, 1.0f};
                        vertex.u = rTop != 0.0f ? 0.5f + vertex.pos.x * 0.5f / rTop : 0.5f;
                        vertex.v = rTop != 0.0f ? 0.5f + vertex.pos.y * 0.5f / rTop : 0.5f;
                        vertex.mark = -1;
                        vertices.push_back(vertex);
                    }
                }
                for (quint32 k = 0; k < quint32(kRing - 1); ++k) {
                    indices.insert(indices.end(), {a + k, a + k + 1, a + k + kRing});
                    indices.insert(indices.end(), {a + k + kRing, a + k + 1, a + k + kRing + 1});
                }
                builder->AddMesh("Liquid", vertices, indices, "Liquid", MaterialOf(materials, "Liquid"));
            }
        }
    }

    // Label and its back face, which faces the axis and shows the picture the right way round
    // from inside.
    if (showLabel) {
        {
            const ProfilePoint edges[2] = {{b.Rl, b.yLb, 0.0f, 0.0f}, {b.Rl, b.yLt, 0.0f, 0.0f}};
            std::vector<Vertex> vertices;
            std::vector<quint32> indices;
            float v = 0.0f;
            RevolveProfile(vertices, indices, 2, edges, false, v);
            SetV(vertices, FromTop, v);
            builder->AddMesh("Label", vertices, indices, "Label", MaterialOf(materials, "Label"));
        }
        {
            const ProfilePoint edges[2] = {{b.Rl, b.yLt, 0.0f, 0.0f}, {b.Rl, b.yLb, 0.0f, 0.0f}};
            std::vector<Vertex> vertices;
            std::vector<quint32> indices;
            float v = 0.0f;
            RevolveProfile(vertices, indices, 2, edges, false, v);
            SetV(vertices, FromBottom, v);
            for (Vertex& vertex : vertices)
                vertex.u = 1.0f - vertex.u;
            builder->AddMesh("Label Back", vertices, indices, "Label Back",
                             MaterialOf(materials, "Label Back"));
        }
    }

    // Cap: a model 10 units across standing on z = 0, brought to the neck and the cap height
    // and set on the lip.
    if (capModel) {
        const float s = std::min(diameter, neckDiameter) * 0.1f;
        const TBBox<float> box = capModel->BoundingBox();
        const float ez = box.IsValid() ? box.max.z - box.min.z : 0.0f;
        capModel->Scale({s, s, HeightFactor(capHeight, ez)});
        capModel->Translate({0.0f, 0.0f, b.yT});
        capModel->EmitMeshes(builder);
    }

    builder->End();
}
