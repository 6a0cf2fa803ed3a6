// The rounded box's mesh: a closed box whose four vertical edges, four top edges and four
// bottom edges each have their own radius. Each of the six faces is one part holding its flat
// region, half of each of its four rounded edges (up to the 45 degree line where it meets the
// neighbouring face) and its share of the four corners; "Inside" repeats all six facing inwards.
// The box is centred at the origin: x across (width), y in depth (length, front at -y), z up.
#pragma once

#include "box_mesh.h"
#include "rounded_box_corner_patch.h"

#include <array>

// Radii by parameter index: the vertical edges at (-x, -y), (-x, +y), (+x, +y), (+x, -y), then the
// four top edges and the four bottom edges.
using RoundedBoxRadii = std::array<float, 6>;

// The radius of each of the twelve edges as the mesh uses it: 0...3 the vertical edges, 4...7 the
// top edges (along y at -x, along x at +y, along y at +x, along x at -y), 8...11 the bottom edges
// in the same order. Vertical radii are limited to min(width, length) / 2 - 0.01, the others
// also to height / 2 - 0.01, so every flat region keeps at least 0.02 in each direction. A
// vertical radius that equals the top or bottom radius is lowered by 0.001, so that at each
// corner one radius is the largest or exactly two share it; a radius of 0.001 or less is lowered
// to 0, and a sharp edge meeting a sharp edge stays sharp.
std::array<float, 12> RoundedBoxEdgeRadii(float width, float height, float length,
                                          const RoundedBoxRadii& radii);

// The six outer parts, in the order "Left", "Right", "Front", "Back", "Bottom", "Top". Their
// triangles run clockwise seen from outside.
std::array<RoundedBoxPart, 6> BuildRoundedBoxFaces(float width, float height, float length,
                                                   const RoundedBoxRadii& radii);

// The inner surface: the six parts' vertices in part order with negated normals, and their
// triangles reversed.
void BuildRoundedBoxInside(const std::array<RoundedBoxPart, 6>& faces, std::vector<Vertex>& vertices,
                           std::vector<quint32>& indices);

// Begin, the six faces and "Inside" with the materials of their names, End.
void BuildRoundedBoxMesh(float width, float height, float length, const RoundedBoxRadii& radii,
                         const std::array<QVariantMap, BOX_PART_COUNT>& materials, IMeshNodeBuilder* builder);
