// The default materials of the procedural boxes (simple and rounded), one per part.
#pragma once

#include "box_mesh.h"

#include <QVariantMap>
#include <array>

// In part order, each read from ":/boxes/material_" + the part name in lower case + ".mtl".
std::array<QVariantMap, BOX_PART_COUNT> BoxPartMaterials();
