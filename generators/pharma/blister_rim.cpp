// The rim of the blister pack: the strip of width r that the rim cells give up, filled with
// edge pieces along the sides and rounded corner pieces, each as front foil and back foil.
#include "generator_pills.h"

#include <generatorframe/template_model.h>

#include <cmath>
#include <utility>

namespace {

// Lays one edge model and one corner model around the pack again and again. For each slot a piece
// is sized, turned and moved into `fitted`, then emitted as front foil, mirrored below itself and
// emitted as back foil. The placed state lives in the shared part, so each placement must be
// emitted before the next one overwrites it. Heights come from the fitted pill cell, which
// therefore has to be fitted before the rim is built.
constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;

// Edge pieces at the two ends of a side leave r to the corners; a side of one cell leaves both.
float Cut(int k, int n, float r)
{
    if (n == 1)
        return 2.0f * r;
    return k == 0 || k == n - 1 ? r : 0.0f;
}

// Turns the winding of each triangle, (0, 1, 2) becoming (2, 1, 0). The back foil needs this
// because mirroring in z would otherwise leave its triangles facing inwards.
std::vector<quint32> Reversed(const std::vector<quint32>& indices)
{
    std::vector<quint32> reversed = indices;
    for (size_t t = 0; t + 2 < reversed.size(); t += 3)
        std::swap(reversed[t], reversed[t + 2]);
    return reversed;
}

} // namespace

// Needs both a Front and a Back part in pillParts; the two callers here ask HasCell() first. The
// levels are read from the fitted boxes, so they follow the current size of the cell.
void GeneratorPills::FoilLevels(float& thickness, float& zTop) const
{
    const PillMeshPart* front = pillParts.FindByMaterial("Front");
    const PillMeshPart* back = pillParts.FindByMaterial("Back");
    // The back holds every vertex of the front, so this is never positive; a rim piece scaled by
    // a negative height would be turned inside out while its normals stay, so it takes the size.
    thickness = std::fabs(front->fittedBox.min.z - back->fittedBox.max.z);
    zTop = front->fittedBox.max.z;
}

// Puts the left, upper, top corner of the piece's box on `target`. `size` is meant before the
// turn: a piece 0.5 wide and 2 long turned by a quarter covers 2 in x and 0.5 in y.
void GeneratorPills::PlacePiece(PillMeshPart& part, const TVec3<float>& target, float angle,
                                const TVec3<float>& size)
{
    // Starts from the untouched model each time, so scales, turns and flipped normals of the
    // previous slot do not pile up.
    part.fittedBox = part.box;
    part.fitted = part.vertices;
    // An axis along which the model has no extent cannot be sized; it keeps its scale.
    const TVec3<float> factors = ScaleFactors(BoxExtents(part.fittedBox), size);
    Matrix S;
    Matrix::Scaling(S, factors);
    for (Vertex& v : part.fitted)
        Matrix::TransformPoint(v.pos, S);
    part.fittedBox = TransformedBox(part.fittedBox, S);

    if (!(angle == 0.0f)) {
        Matrix R;
        Matrix::RotationAroundAxisAtPoint(R, {0.0f, 0.0f, 1.0f}, part.fittedBox.min, angle);
        // The box is axis-aligned and has to be regrown from the turned vertices. The pivot does
        // not affect the final place, since the shift below is measured from this new box.
        part.fittedBox = TBBox<float>::Empty();
        for (Vertex& v : part.fitted) {
            Matrix::TransformPoint(v.pos, R);
            Matrix::RotateVector(v.normal, R);
            part.fittedBox.Grow(v.pos);
        }
    }

    const TVec3<float> d =
        target - TVec3<float>{part.fittedBox.min.x, part.fittedBox.max.y, part.fittedBox.max.z};
    for (Vertex& v : part.fitted)
        v.pos += d;
    part.fittedBox.min += d;
    part.fittedBox.max += d;
}

void GeneratorPills::PlaceEdge(const TVec3<float>& target, float angle, float width, float length,
                               float thickness)
{
    if (edgeParts.IsEmpty())
        return;
    // Front and back foil share the thickness, so each piece takes half; MirrorToBack adds the
    // other half beneath.
    PlacePiece(*edgeParts.Parts().front(), target, angle, {width, length, thickness * 0.5f});
}

void GeneratorPills::PlaceCorner(const TVec3<float>& target, float angle, float size, float thickness)
{
    if (cornerParts.IsEmpty())
        return;
    PlacePiece(*cornerParts.Parts().front(), target, angle, {size, size, thickness * 0.5f});
}

// Mirrors the placed piece in the plane of its own underside, so z becomes 2 * (zt - depth) - z.
// With the top at 1 and a depth of 0.2, the top goes to 0.6 and the underside stays at 0.8, where
// the two foils meet.
void GeneratorPills::MirrorToBack(MeshNodeBuilderProxy& proxy)
{
    if (proxy.IsEmpty())
        return;
    PillMeshPart& p = *proxy.Parts().front();
    const float zt = p.fittedBox.max.z;
    const float depth = BoxExtents(p.fittedBox).z;
    Matrix down, flip, up, M;
    Matrix::Translation(down, {0.0f, 0.0f, -zt});
    Matrix::Scaling(flip, {1.0f, 1.0f, -1.0f});
    Matrix::Translation(up, {0.0f, 0.0f, zt - 2.0f * depth});
    // The factors apply from left to right: top to zero, flip, then back up less twice the depth.
    Matrix::Multiply(M, down, flip);
    Matrix::Multiply(M, M, up);
    for (Vertex& v : p.fitted) {
        Matrix::TransformPoint(v.pos, M);
        Matrix::RotateVector(v.normal, M);
    }
    p.fittedBox = TransformedBox(p.fittedBox, M);
}

void GeneratorPills::EmitRimPiece(MeshNodeBuilderProxy& proxy, const TBBox<float>& pack,
                                  const QString& frontName, const QString& backName,
                                  const std::vector<quint32>& reversed, IMeshNodeBuilder* builder)
{
    PillMeshPart& part = *proxy.Parts().front();
    // Each rim piece carries the parameters of its own foil material.
    std::vector<Vertex> front = part.fitted;
    // The texture coordinates are mapped before Bend moves the vertices, for the front and the
    // back alike.
    MapUV(front, pack, tileFront, false);
    Bend(front);
    builder->AddMesh(frontName, front, part.indices, "Front", materials.value("Front").toMap());

    MirrorToBack(proxy);
    MapUV(part.fitted, pack, tileBack, true);
    Bend(part.fitted);
    builder->AddMesh(backName, part.fitted, reversed, "Back", materials.value("Back").toMap());
}

void GeneratorPills::BuildEdges(const TBBox<float>& pack, float cellW, float r, float cellH,
                                IMeshNodeBuilder* builder)
{
    if (edgeParts.IsEmpty() || !HasCell())
        return;
    float t = 0.0f, zTop = 0.0f;
    FoilLevels(t, zTop);
    // Placing changes vertices but not indices, so one reversed list serves all the edge pieces.
    const std::vector<quint32> reversed = Reversed(edgeParts.Parts().front()->indices);
    const float W = float(columns) * cellW;
    const float H = float(rows) * cellH;

    for (int i = 0; i < rows; ++i) {
        // Upper end of the piece; only the first row starts r lower, below the corner. With three
        // rows of 2 and r = 0.5, the pieces run 2.5 to 1, 1 to -1 and -1 to -2.5, without gaps.
        const float y = H / 2.0f - (i == 0 ? r : 0.0f) - float(i) * cellH;
        PlaceEdge({W / 2.0f - r, y, zTop}, 0.0f, r, cellH - Cut(i, rows, r), t);
        EmitRimPiece(edgeParts, pack, "Front Right Edge", "Bottom Right Edge", reversed, builder);
    }
    for (int i = 0; i < rows; ++i) {
        const float y = H / 2.0f - (i == 0 ? r : 0.0f) - float(i) * cellH;
        // The model fits the right side unturned; half a turn brings its outer side to the left.
        PlaceEdge({-W / 2.0f, y, zTop}, kPi, r, cellH - Cut(i, rows, r), t);
        EmitRimPiece(edgeParts, pack, "Front Left Edge", "Bottom Left Edge", reversed, builder);
    }
    for (int j = 0; j < columns; ++j) {
        const float x = -W / 2.0f + (j == 0 ? r : 0.0f) + float(j) * cellW;
        // After a quarter turn the piece's length runs along x, so the cell width goes in as its
        // length.
        PlaceEdge({x, H / 2.0f, zTop}, kHalfPi, r, cellW - Cut(j, columns, r), t);
        EmitRimPiece(edgeParts, pack, "Front Top Edge", "Back Top Edge", reversed, builder);
    }
    for (int j = 0; j < columns; ++j) {
        const float x = -W / 2.0f + (j == 0 ? r : 0.0f) + float(j) * cellW;
        // The target is the upper edge of the strip, hence r above the bottom of the pack.
        PlaceEdge({x, -H / 2.0f + r, zTop}, -kHalfPi, r, cellW - Cut(j, columns, r), t);
        EmitRimPiece(edgeParts, pack, "Front Bottom Edge", "Back Bottom Edge", reversed, builder);
    }
}

void GeneratorPills::BuildCorners(const TBBox<float>& pack, float cellW, float r, float cellH,
                                  IMeshNodeBuilder* builder)
{
    if (cornerParts.IsEmpty() || !HasCell())
        return;
    float t = 0.0f, zTop = 0.0f;
    FoilLevels(t, zTop);
    const std::vector<quint32> reversed = Reversed(cornerParts.Parts().front()->indices);
    const float W = float(columns) * cellW;
    const float H = float(rows) * cellH;
    struct Corner
    {
        float angle;
        TVec3<float> target;
        const char* front;
        const char* back;
    };
    // Each target is the upper left of an r by r square in its corner, which is why the right-hand
    // ones step in by r and the bottom ones step up by r. The unturned model is the top right
    // corner.
    const Corner corners[] = {
        {0.0f, {W / 2.0f - r, H / 2.0f, zTop}, "Front Top Right", "Back Top Right"},
        {kHalfPi, {-W / 2.0f, H / 2.0f, zTop}, "Front Top Left", "Back Top Left"},
        {-kHalfPi, {W / 2.0f - r, -H / 2.0f + r, zTop}, "Front Bottom Right", "Back Bottom Right"},
        {kPi, {-W / 2.0f, -H / 2.0f + r, zTop}, "Front Bottom Left", "Back Bottom Left"},
    };
    for (const Corner& c : corners) {
        PlaceCorner(c.target, c.angle, r, t);
        EmitRimPiece(cornerParts, pack, c.front, c.back, reversed, builder);
    }
}
