// One part of a book's template model as the book keeps it between builds, and the operations on
// the collected parts that every book shares: the box of the parts, centring the model, and the
// piecewise-linear remap of texture u through an arc-length table.
#pragma once

#include <vorta/Mesh.h>

#include <QString>
#include <QVariantMap>
#include <vector>

// Pairs (u, s) in increasing u: a texture u of the model and the normalised arc length of the
// cover at that u.
struct ArcLengthKey
{
    float u;
    float s;
};
using ArcLengthTable = std::vector<ArcLengthKey>;

struct BookPart
{
    // The part name as the model emits it.
    QString name;
    QString material;
    QVariantMap parameters;
    // The part as received; only centring moves them.
    std::vector<Vertex> source;
    // What a build scales, deforms and emits; a copy of the source at collection.
    std::vector<Vertex> working;
    std::vector<quint32> indices;
    // Whether the part is emitted; chosen before every build.
    bool enabled = true;
    // Box of the source positions at collection (empty without vertices).
    TBBox<float> box = TBBox<float>::Empty();
    // The owner's table this part's texture u is remapped with, or null.
    ArcLengthTable* table = nullptr;
};

// Box of the positions; empty for no vertices.
TBBox<float> PositionsBox(const std::vector<Vertex>& vertices);

// Extents of a box; all three 0 when it is empty (a minimum above its maximum on any axis).
TVec3<float> BoxExtents3(const TBBox<float>& box);

// Moves the source vertices of all parts so that the model is centred in x, centred in y on the
// vertices of the spine side (the first 5 % of the x range) and stands on z = 0; the parts'
// boxes and the model box follow. The model box's y range becomes that of the spine side.
void RecentreParts(std::vector<BookPart>& parts, TBBox<float>& modelBox);

// Replaces each vertex's u by the table's piecewise-linear value; a u below the first key follows
// the first segment, one above the last key is kept. Tables of fewer than two keys change nothing.
void RemapU(std::vector<Vertex>& vertices, const ArcLengthTable& table);
