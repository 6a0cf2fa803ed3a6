/*
 * Fills the array by part number, so entry 0, "Left", comes from ":/boxes/material_left.mtl" and
 * lines up with BoxPartNames().
 */
#include "box_materials.h"

#include <vorta/Materials.h>

std::array<QVariantMap, BOX_PART_COUNT> BoxPartMaterials()
{
    std::array<QVariantMap, BOX_PART_COUNT> materials;
    for (int part = 0; part < BOX_PART_COUNT; ++part)
        materials[part] =
            GetDefaultMaterial(QStringLiteral(":/boxes/material_") + BoxPartNames()[part].toLower() + ".mtl");
    return materials;
}
