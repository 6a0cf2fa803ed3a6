/*
 * Builds the box from eight inner corners, set in from the outer ones by the radius: every point
 * of a side is an inner corner plus r times a unit direction, which is also its normal.
 * BuildBoxMesh limits the radius, has BuildSide fill one part per face and hands each to the
 * builder, then makes the inner surface from the six finished parts. Neighbouring sides share no
 * vertices; they meet at the 45 degree seams because they use the same inner corners and angles.
 */
#include "box_mesh.h"

#include <generatorframe/surface_part.h>

#include <algorithm>
#include <cmath>

namespace {

using Vec3 = TVec3<float>;

const int kSteps = 8; // 45 degrees in steps of 5.625
const float kPi = 3.14159265358979f;

struct Face
{
    // Clockwise as seen from outside. Neighbours in the list, last and first included, differ in
    // exactly one bit, which Towards relies on.
    int corners[4];
    int axis; // of the normal
    float sign;
};

// Corner c: bit 0 the +x side, bit 1 the +y side, bit 2 the +z side.
const Face kFaces[6] = {
    {{6, 4, 0, 2}, 0, -1.0f}, // Left
    {{5, 7, 3, 1}, 0, 1.0f},  // Right
    {{4, 5, 1, 0}, 1, -1.0f}, // Front
    {{7, 6, 2, 3}, 1, 1.0f},  // Back
    {{0, 1, 3, 2}, 2, -1.0f}, // Bottom
    {{6, 7, 5, 4}, 2, 1.0f},  // Top
};

Vec3 Axis(int axis, float sign)
{
    Vec3 v{0.0f, 0.0f, 0.0f};
    v[axis] = sign;
    return v;
}

// The unit vector from corner a to the neighbouring corner b, taken from the corner numbers so
// that it stays defined when the two inner corners coincide.
Vec3 Towards(int a, int b)
{
    // Corners 6 and 4 differ in bit 1, which is clear in 4, so Towards(6, 4) is -y.
    const int bit = a ^ b;
    const int axis = bit == 1 ? 0 : (bit == 2 ? 1 : 2);
    return Axis(axis, (b & bit) ? 1.0f : -1.0f);
}

// r divided by the whole width of the face in one direction; 0 for a face without width.
float Margin(float r, float inner)
{
    // A width of 15 with r = 0.2 leaves inner = 14.6 and a margin of 0.2 / 15, about 0.013.
    const float whole = 2.0f * r + inner;
    return whole > 0.0f ? 0.5f - 0.5f * inner / whole : 0.0f;
}

void BuildSide(const Face& face, const Vec3 inner[8], float r, SurfacePart& part)
{
    const Vec3 N = Axis(face.axis, face.sign);
    Vec3 P[4];
    for (int k = 0; k < 4; ++k)
        P[k] = inner[face.corners[k]];
    part.uDirection = Towards(face.corners[0], face.corners[1]);
    part.vDirection = Towards(face.corners[0], face.corners[3]);

    const float mu = Margin(r, Length(P[1] - P[0]));
    const float mv = Margin(r, Length(P[3] - P[0]));
    const TVec2<float> UV[4] = {{mu, mv}, {1.0f - mu, mv}, {1.0f - mu, 1.0f - mv}, {mu, 1.0f - mv}};
    // Texture step per radian away from the face, one per side. As r times the angle is arc
    // length, the picture keeps the flat region's scale around the bend.
    const TVec2<float> O[4] = {{0.0f, -mv}, {mu, 0.0f}, {0.0f, mv}, {-mu, 0.0f}};

    const quint32 b = part.Add(P[0] + N * r, N, UV[0]);
    part.Add(P[1] + N * r, N, UV[1]);
    // P[3] goes in before P[2], so b + 2 is P[3] and b + 3 is P[2] in the triangles below.
    part.Add(P[3] + N * r, N, UV[3]);
    part.Add(P[2] + N * r, N, UV[2]);
    part.Triangle(b, b + 1, b + 3);
    part.Triangle(b + 3, b + 2, b);
    // With sharp edges the six flat faces already close the box, and bands or corner patches would
    // have no area.
    if (r == 0.0f)
        return;

    float angle[kSteps + 1], cosA[kSteps + 1], sinA[kSteps + 1];
    for (int n = 0; n <= kSteps; ++n) {
        // Pi / 32 is 45 degrees divided by kSteps = 8, so the two must change together.
        angle[n] = float(n) * kPi / 32.0f;
        cosA[n] = std::cos(angle[n]);
        sinA[n] = std::sin(angle[n]);
    }

    for (int k = 0; k < 4; ++k) {
        const int prev = (k + 3) % 4, next = (k + 1) % 4;
        const Vec3 B = Towards(face.corners[prev], face.corners[k]);
        const Vec3 C = Towards(face.corners[next], face.corners[k]);

        // Half band of side k, from the face to the 45 degree seam.
        const quint32 band = quint32(part.vertices.size());
        for (int n = 0; n <= kSteps; ++n) {
            const Vec3 d = N * cosA[n] + B * sinA[n];
            part.Add(P[k] + d * r, d, UV[k] + O[k] * angle[n]);
            part.Add(P[next] + d * r, d, UV[next] + O[k] * angle[n]);
        }
        for (quint32 n = 0; n < quint32(kSteps); ++n) {
            const quint32 a0 = band + 2 * n, b0 = a0 + 1, a1 = a0 + 2, b1 = a0 + 3;
            part.Triangle(a0, a1, b0);
            part.Triangle(b0, a1, b1);
        }

        // The face's third of the rounded corner at Pk.
        const quint32 patch = quint32(part.vertices.size());
        for (int i = 0; i <= kSteps; ++i) {
            for (int j = 0; j <= kSteps; ++j) {
                // Row i = 0 repeats this side's band end and j = 0 the previous side's, which
                // leaves no gap. At i = j = 8 all three weights are 0.5: the corner's diagonal,
                // where three faces meet.
                Vec3 d = N * (cosA[i] * cosA[j]) + B * (cosA[i] * sinA[j]) + C * (sinA[i] * cosA[j]);
                d = Normalized(d);
                // Each square root is 1 where the other angle is 0, so the texture matches the
                // bands along both borders.
                const TVec2<float> uv = UV[k] + O[k] * (angle[j] * std::sqrt(cosA[i])) +
                                        O[prev] * (angle[i] * std::sqrt(cosA[j]));
                part.Add(P[k] + d * r, d, uv);
            }
        }
        // The 9 is the row length, kSteps + 1.
        auto V = [patch](int i, int j) { return patch + quint32(9 * i + j); };
        for (int i = 0; i < kSteps; ++i) {
            for (int j = 0; j < kSteps; ++j) {
                part.Triangle(V(i + 1, j), V(i, j + 1), V(i, j));
                part.Triangle(V(i + 1, j + 1), V(i, j + 1), V(i + 1, j));
            }
        }
    }
}

} // namespace

// The order must follow BoxPart, since names, materials and faces are all indexed by part number.
const std::array<QString, BOX_PART_COUNT>& BoxPartNames()
{
    static const std::array<QString, BOX_PART_COUNT> names = {
        QStringLiteral("Left"),   QStringLiteral("Right"), QStringLiteral("Front"),  QStringLiteral("Back"),
        QStringLiteral("Bottom"), QStringLiteral("Top"),   QStringLiteral("Inside"),
    };
    return names;
}

void BuildBoxMesh(float width, float height, float length, float radius,
                  const std::array<QVariantMap, BOX_PART_COUNT>& materials, IMeshNodeBuilder* builder)
{
    builder->Begin();

    const float hw = width / 2.0f, hl = length / 2.0f, hh = height / 2.0f;
    // A radius of 5 on a 15 x 20 x 3 box becomes 1.5; the inner corners then coincide in y and the
    // front face has no flat height-by-length neighbours left at its sides.
    const float r = std::min({radius, hw, hl, hh});
    Vec3 inner[8];
    for (int c = 0; c < 8; ++c) {
        inner[c] = {(c & 1) ? hw - r : r - hw, (c & 2) ? hl - r : r - hl, (c & 4) ? hh - r : r - hh};
    }

    // Kept until all six are done, because the inner surface is made from them.
    SurfacePart sides[6];
    size_t insideVertices = 0, insideIndices = 0;
    for (int f = 0; f < 6; ++f) {
        BuildSide(kFaces[f], inner, r, sides[f]);
        builder->AddMesh(BoxPartNames()[f], sides[f].vertices, sides[f].indices, BoxPartNames()[f],
                         materials[f]);
        insideVertices += sides[f].vertices.size();
        insideIndices += sides[f].indices.size();
    }

    std::vector<Vertex> vertices;
    std::vector<quint32> indices;
    vertices.reserve(insideVertices);
    indices.reserve(insideIndices);
    for (const SurfacePart& side : sides)
        AppendFacingInwards(side.vertices, side.indices, vertices, indices);
    const QString& inside = BoxPartNames()[BOX_PART_INSIDE];
    builder->AddMesh(inside, vertices, indices, inside, materials[BOX_PART_INSIDE]);

    builder->End();
}
