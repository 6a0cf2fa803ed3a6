#include "rounded_box_corner_patch.h"

#include "box_mesh.h"

#include <cmath>

namespace {

// The direction made tangent to the surface at the normal (zero stays zero).
RoundedVec3 TangentAlong(const RoundedVec3& direction, const RoundedVec3& normal)
{
    return Normalized(direction - normal * Dot(direction, normal));
}

} // namespace

const RoundedBoxAngles& RoundedBoxAngles::Table()
{
    static const RoundedBoxAngles table = [] {
        RoundedBoxAngles t;
        const float pi = 3.14159265358979f;
        for (int i = 0; i < kCount; ++i) {
            t.angle[i] = (float(i) * pi) * 0.03125f;
            t.cosine[i] = std::cos(t.angle[i]);
            t.sine[i] = std::sin(t.angle[i]);
        }
        return t;
    }();
    return table;
}

quint32 RoundedBoxPart::Add(const RoundedVec3& position, const RoundedVec3& normal, const RoundedVec2& uv)
{
    Vertex v;
    v.pos = position;
    v.normal = normal;
    v.tangent = TangentAlong(uDirection, normal);
    v.binormal = TangentAlong(vDirection, normal);
    v.u = uv.x;
    v.v = uv.y;
    v.mark = -1;
    vertices.push_back(v);
    return quint32(vertices.size() - 1);
}

void RoundedBoxPart::Triangle(quint32 a, quint32 b, quint32 c)
{
    AddTriangleWithArea(vertices, indices, a, b, c);
}

void AddTorusPatch(RoundedBoxPart& part, const RoundedVec3& C, const RoundedVec3& A, const RoundedVec3& B,
                   const RoundedVec3& X, const RoundedVec2& t0, const RoundedVec2& t1, const RoundedVec2& t2,
                   const RoundedVec2& t3, int first, int last, float R1, float R2)
{
    const RoundedBoxAngles& table = RoundedBoxAngles::Table();
    const quint32 start = part.Next();
    for (int i = first; i <= last; ++i) {
        const float t = float(i - first) / float(last - first);
        const RoundedVec3 W = A * table.cosine[i] + B * table.sine[i];
        const RoundedVec2 left = LerpUV(t0, t2, t);
        const RoundedVec2 right = LerpUV(t1, t3, t);
        for (int n = 0; n <= 8; ++n) {
            const float sinPhi = table.sine[8 + n];
            const float cosPhi = table.cosine[8 + n];
            const float rho = R2 * sinPhi + (R1 - R2);
            part.Add(C + W * rho + X * (R2 * cosPhi), W * sinPhi + X * cosPhi,
                     LerpUV(left, right, float(n) / 8.0f));
        }
    }
    for (int row = 0; row < last - first; ++row) {
        const quint32 r = start + quint32(9 * row);
        for (quint32 n = 0; n < 8; ++n) {
            part.Triangle(r + n, r + n + 1, r + n + 9);
            part.Triangle(r + n + 9, r + n + 1, r + n + 10);
        }
    }
}

void AddBlendPatch(RoundedBoxPart& part, const RoundedVec3& C, const RoundedVec3& A, const RoundedVec3& B,
                   const RoundedVec3& X, const RoundedVec2& t0, const RoundedVec2& t1, const RoundedVec2& t2,
                   const RoundedVec2& t3, int first, int last, float R1, float R2)
{
    if (R2 == 0.0f)
        return;
    const RoundedBoxAngles& table = RoundedBoxAngles::Table();
    const quint32 start = part.Next();
    const quint32 columns = quint32(last - first + 1);
    for (int r = 8; r <= 16; ++r) {
        const float sigma = float(r) * R1 / 16.0f;
        const float rho = R2 * table.sine[r] + sigma;
        const RoundedVec3 centre = C + X * (R2 * table.cosine[r]) - (A + B) * sigma;
        const RoundedVec3 normalAlongX = X * table.cosine[r];
        const float t = float(r - 8) / 8.0f;
        const RoundedVec2 left = LerpUV(t0, t2, t);
        const RoundedVec2 right = LerpUV(t1, t3, t);
        for (int n = first; n <= last; ++n) {
            const RoundedVec3 W = A * table.cosine[n] + B * table.sine[n];
            part.Add(centre + W * rho, normalAlongX + W * table.sine[r],
                     LerpUV(left, right, float(n - first) / float(last - first)));
        }
    }
    for (quint32 row = 0; row < 8; ++row) {
        const quint32 cur = start + row * columns;
        const quint32 next = cur + columns;
        for (quint32 c = 0; c + 1 < columns; ++c) {
            part.Triangle(cur + c, next + c, cur + c + 1);
            part.Triangle(cur + c + 1, next + c, next + c + 1);
        }
    }
}
