#include "rounded_box_mesh.h"

#include "rounded_box_corner.h"

#include <algorithm>

namespace {

struct FaceLayout
{
    int corners[4]; // box corners P0...P3: bit 0 +x, bit 1 +y, bit 2 +z
    int sideEdges[4];
    int thirdEdges[4]; // the edge at corner k that runs along neither side
    int axis;          // of the normal
    float sign;
};

const FaceLayout kFaces[6] = {
    {{6, 4, 0, 2}, {4, 0, 8, 1}, {5, 7, 11, 9}, 0, -1.0f},  // Left
    {{5, 7, 3, 1}, {6, 2, 10, 3}, {7, 5, 9, 11}, 0, 1.0f},  // Right
    {{4, 5, 1, 0}, {7, 3, 11, 0}, {4, 6, 10, 8}, 1, -1.0f}, // Front
    {{7, 6, 2, 3}, {5, 1, 9, 2}, {6, 4, 8, 10}, 1, 1.0f},   // Back
    {{0, 1, 3, 2}, {11, 10, 9, 8}, {0, 3, 2, 1}, 2, -1.0f}, // Bottom
    {{6, 7, 5, 4}, {5, 6, 7, 4}, {1, 2, 3, 0}, 2, 1.0f},    // Top
};

// One step of keeping a vertical radius apart from the top or bottom radius it equals. A radius
// with no room for the step becomes sharp, and a sharp one stays sharp: lowering it below 0
// would push the side faces out past the box and leave the box open.
float Separated(float radius)
{
    if (radius > 0.001f || radius < 0.0f)
        return radius - 0.001f;
    return 0.0f;
}

RoundedBoxFace LayOutFace(const FaceLayout& layout, const std::array<float, 12>& R, const RoundedVec3& half)
{
    RoundedBoxFace face;
    face.N = RoundedVec3{0.0f, 0.0f, 0.0f};
    face.N[layout.axis] = layout.sign;
    for (int k = 0; k < 4; ++k) {
        const int c = layout.corners[k];
        face.P[k] =
            RoundedVec3{(c & 1) ? half.x : -half.x, (c & 2) ? half.y : -half.y, (c & 4) ? half.z : -half.z};
        face.E[k] = R[layout.sideEdges[k]];
        face.F[k] = R[layout.thirdEdges[k]];
    }
    for (int k = 0; k < 4; ++k)
        face.D[k] = Normalized(face.P[RoundedBoxFace::Next(k)] - face.P[k]);
    for (int k = 0; k < 4; ++k) {
        const int p = RoundedBoxFace::Prev(k), n = RoundedBoxFace::Next(k);
        face.Q[k] = face.P[k] + face.D[k] * face.E[p] + face.D[n] * face.E[k];
    }

    // The texture spans the flat region plus half the arc (radius x pi / 4) of each band.
    const float* E = face.E;
    const float q = kRoundedQuarterPi;
    const float Lu = Length(face.P[1] - face.P[0]);
    const float Lv = Length(face.P[3] - face.P[0]);
    const float Su = Lu - E[1] - E[3] + (E[1] + E[3]) * q;
    const float Sv = Lv - E[0] - E[2] + (E[0] + E[2]) * q;
    const float m0 = E[0] * q / Sv, m1 = E[1] * q / Su, m2 = E[2] * q / Sv, m3 = E[3] * q / Su;
    face.U[0] = RoundedVec2{m3, m0};
    face.U[1] = RoundedVec2{1.0f - m1, m0};
    face.U[2] = RoundedVec2{1.0f - m1, 1.0f - m2};
    face.U[3] = RoundedVec2{m3, 1.0f - m2};
    face.O[0] = RoundedVec2{0.0f, -m0};
    face.O[1] = RoundedVec2{m1, 0.0f};
    face.O[2] = RoundedVec2{0.0f, m2};
    face.O[3] = RoundedVec2{-m3, 0.0f};

    for (int k = 0; k < 4; ++k) {
        const int p = RoundedBoxFace::Prev(k), n = RoundedBoxFace::Next(k);
        const float Ek = E[k];
        const bool startShifts = (Ek > E[p] && Ek == face.F[k]) || (Ek == E[p] && face.F[k] < Ek);
        face.alpha[k] = startShifts ? face.F[k] - E[p] : 0.0f;
        const bool endShifts = (Ek > E[n] && Ek == face.F[n]) || (Ek == E[n] && face.F[n] < E[n]);
        face.beta[k] = endShifts ? face.F[n] - E[n] : 0.0f;
    }
    return face;
}

// The flat region: a fan over its four corners, each a quarter circle of radius F - E where the
// third edge is rounder than both sides there.
void AddFlatRegion(RoundedBoxPart& part, const RoundedBoxFace& face)
{
    const RoundedBoxAngles& table = RoundedBoxAngles::Table();
    const quint32 first = part.Next();
    for (int k = 0; k < 4; ++k) {
        const int p = RoundedBoxFace::Prev(k), n = RoundedBoxFace::Next(k);
        const float Fk = face.F[k];
        if (Fk > face.E[k] && Fk > face.E[p]) {
            const RoundedVec3 a = Normalized(face.Q[k] - face.Q[p]);
            const RoundedVec3 b = Normalized(face.Q[n] - face.Q[k]);
            const float d = Fk - face.E[k];
            const RoundedVec2 ga = face.Gradient(p);
            const RoundedVec2 gb = face.Gradient(k);
            for (int i = 0; i < RoundedBoxAngles::kCount; ++i) {
                const float along = (table.sine[i] - 1.0f) * d;
                const float inward = (1.0f - table.cosine[i]) * d;
                part.Add(face.Q[k] + a * along + b * inward, face.N, face.U[k] + ga * along + gb * inward);
            }
        } else {
            part.Add(face.Q[k], face.N, face.U[k]);
        }
    }
    for (quint32 i = first + 2; i < part.Next(); ++i)
        part.Triangle(first, i - 1, i);
}

// The corner piece at P[k] where one radius is strictly the largest of the three.
void AddStrictCorner(RoundedBoxPart& part, const RoundedBoxFace& face, int k)
{
    const int p = RoundedBoxFace::Prev(k);
    const float Ek = face.E[k], Ep = face.E[p], Fk = face.F[k];
    if (Fk > Ek && Fk > Ep)
        AddDome(part, face, k);
    else if (Ek > Ep && Ek > Fk)
        AddElbowOfSide(part, face, k);
    else if (Ep > Ek && Ep > Fk)
        AddElbowOfPreviousSide(part, face, k);
}

// The corner piece at P[k] where exactly two radii share the largest value.
void AddSharedCorner(RoundedBoxPart& part, const RoundedBoxFace& face, int k)
{
    const int p = RoundedBoxFace::Prev(k);
    const float Ek = face.E[k], Ep = face.E[p], Fk = face.F[k];
    if (Ek == Ep && Ek > Fk && Ek != 0.0f)
        AddBowl(part, face, k);
    else if (Ek == Fk && Ek > Ep)
        AddBlendOfSide(part, face, k);
    else if (Ep == Fk && Ep > Ek)
        AddBlendOfPreviousSide(part, face, k);
}

// The half band of side k, from the face to the 45 degree line; its ends slant by alpha and
// beta where a corner piece of the shared kind continues it.
void AddBand(RoundedBoxPart& part, const RoundedBoxFace& face, int k)
{
    const RoundedBoxAngles& table = RoundedBoxAngles::Table();
    const int p = RoundedBoxFace::Prev(k), n = RoundedBoxFace::Next(k);
    const float Ek = face.E[k];
    RoundedVec3 Qa = face.Q[k] - face.N * Ek;
    RoundedVec3 Qb = face.Q[n] - face.N * Ek;
    RoundedVec2 ta = face.U[k];
    RoundedVec2 tb = face.U[n];
    const RoundedVec2 g = (tb - ta) / Length(Qb - Qa);

    // Where the third edge is rounder than the band, the corner piece takes the band's place.
    if (face.F[k] > Ek && face.F[k] != face.E[p]) {
        Qa += face.D[k] * (face.F[k] - Ek);
        ta += g * (face.F[k] - Ek);
    }
    if (face.F[n] > Ek && face.F[n] != face.E[n]) {
        Qb -= face.D[k] * (face.F[n] - Ek);
        tb -= g * (face.F[n] - Ek);
    }
    if (Ek == 0.0f)
        return;

    const float L = Length(Qb - Qa);
    const RoundedVec3 e = Normalized(Qb - Qa);
    const RoundedVec2 span = (tb - ta) / L;
    const float alpha = face.alpha[k], beta = face.beta[k];
    const quint32 s = part.Next();
    for (int j = 0; j <= 8; ++j) {
        const RoundedVec3 nj = face.N * table.cosine[j] + face.D[p] * table.sine[j];
        const RoundedVec2 across = face.O[k] * (float(j) / 8.0f);
        part.Add(Qa + e * (float(j) * alpha / 16.0f) + nj * Ek, nj,
                 ta + across + span * (float(j) * (alpha / 16.0f)));
        part.Add(Qb - e * (float(j) * beta / 16.0f) + nj * Ek, nj,
                 tb + across - span * (float(j) * (beta / 16.0f)));
    }
    for (quint32 j = 0; j < 8; ++j) {
        const quint32 b = s + 2 * j;
        part.Triangle(b, b + 2, b + 1);
        part.Triangle(b + 1, b + 2, b + 3);
    }
}

} // namespace

std::array<float, 12> RoundedBoxEdgeRadii(float width, float height, float length,
                                          const RoundedBoxRadii& radii)
{
    const float m1 = std::min(width, length) * 0.5f - 0.01f;
    const float m2 = std::min(height * 0.5f - 0.01f, m1);
    const float top = std::min(radii[4], m2);
    const float bottom = std::min(radii[5], m2);

    std::array<float, 12> R;
    for (int e = 0; e < 4; ++e) {
        float r = std::min(radii[e], m1);
        if (r == top)
            r = Separated(r);
        if (r == bottom)
            r = Separated(r);
        // Lowered away from the bottom radius onto the top one: one more step.
        if (r == top && r > 0.0f)
            r = Separated(r);
        R[e] = r;
        R[4 + e] = top;
        R[8 + e] = bottom;
    }
    return R;
}

std::array<RoundedBoxPart, 6> BuildRoundedBoxFaces(float width, float height, float length,
                                                   const RoundedBoxRadii& radii)
{
    const std::array<float, 12> R = RoundedBoxEdgeRadii(width, height, length, radii);
    const RoundedVec3 half{width / 2.0f, length / 2.0f, height / 2.0f};

    std::array<RoundedBoxPart, 6> parts;
    for (int f = 0; f < 6; ++f) {
        const RoundedBoxFace face = LayOutFace(kFaces[f], R, half);
        RoundedBoxPart& part = parts[f];
        part.vertices.reserve(752);
        part.indices.reserve(3 * 1154);
        part.uDirection = face.D[0];
        part.vDirection = -face.D[3];

        AddFlatRegion(part, face);
        for (int k = 0; k < 4; ++k) {
            AddStrictCorner(part, face, k);
            AddSharedCorner(part, face, k);
            AddBand(part, face, k);
        }
    }
    return parts;
}

void BuildRoundedBoxInside(const std::array<RoundedBoxPart, 6>& faces, std::vector<Vertex>& vertices,
                           std::vector<quint32>& indices)
{
    size_t vertexCount = 0, indexCount = 0;
    for (const RoundedBoxPart& part : faces) {
        vertexCount += part.vertices.size();
        indexCount += part.indices.size();
    }
    vertices.clear();
    indices.clear();
    vertices.reserve(vertexCount);
    indices.reserve(indexCount);
    for (const RoundedBoxPart& part : faces)
        AppendFacingInwards(part.vertices, part.indices, vertices, indices);
}

void BuildRoundedBoxMesh(float width, float height, float length, const RoundedBoxRadii& radii,
                         const std::array<QVariantMap, BOX_PART_COUNT>& materials, IMeshNodeBuilder* builder)
{
    builder->Begin();
    const std::array<RoundedBoxPart, 6> faces = BuildRoundedBoxFaces(width, height, length, radii);
    for (int f = 0; f < 6; ++f) {
        const QString& name = BoxPartNames()[f];
        builder->AddMesh(name, faces[f].vertices, faces[f].indices, name, materials[f]);
    }
    std::vector<Vertex> vertices;
    std::vector<quint32> indices;
    BuildRoundedBoxInside(faces, vertices, indices);
    const QString& inside = BoxPartNames()[BOX_PART_INSIDE];
    builder->AddMesh(inside, vertices, indices, inside, materials[BOX_PART_INSIDE]);
    builder->End();
}
