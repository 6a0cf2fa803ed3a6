// The simple box's mesh: six sides, each a flat face with its half of the four rounded edges
// and its share of the four rounded corners around it, and an inner surface that repeats them
// facing inwards.
#pragma once

#include <vorta/Mesh.h>

#include <QString>
#include <QVariantMap>
#include <array>
#include <vector>

// Parts in build order; "Inside" last.
enum BoxPart
{
    BOX_PART_LEFT = 0,
    BOX_PART_RIGHT,
    BOX_PART_FRONT,
    BOX_PART_BACK,
    BOX_PART_BOTTOM,
    BOX_PART_TOP,
    BOX_PART_INSIDE,
    BOX_PART_COUNT
};

// "Left", "Right", "Front", "Back", "Bottom", "Top", "Inside": part and material names.
const std::array<QString, BOX_PART_COUNT>& BoxPartNames();

// Begin, the seven parts centred at the origin (x width, y length, z height), End. The radius is
// limited to half of the smallest dimension.
void BuildBoxMesh(float width, float height, float length, float radius,
                  const std::array<QVariantMap, BOX_PART_COUNT>& materials, IMeshNodeBuilder* builder);
