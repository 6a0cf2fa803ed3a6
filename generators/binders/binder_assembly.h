// The mesh of a comb, wire or coil binder from the sections of its template: the cover panel and
// its spine strip of hole tiles, the leaves with their own strip, the binding's rings repeated
// along the spine, the back cover mirrored from the front, and the front cover turned open.
#pragma once

#include "mesh_part_group.h"

#include <QString>
#include <array>

struct BinderShape
{
    int kind = 0;       // 0 comb, 1 wire, 2 coil
    float width = 8.4f; // of one cover
    float height = 12.0f;
    float coverAngle = 0.0f; // 0 closed .. 1 opened flat
};

// Appends to the output, in order, the front cover ("Front", "Inside"), the back cover ("Back",
// "Inside"), the binding ("Coil"; the generator names a comb's "Comb") and the leaves ("Leaves", "Paper"),
// centred across on the leaves and the binding. bindingNames are the kind's seven template part names.
void AssembleBinder(const MeshPartGroup& templateGroup, const std::array<QString, 7>& bindingNames,
                    const BinderShape& shape, MeshPartGroup& output);
