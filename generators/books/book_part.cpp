/*
 * Measures and centres the collected parts of a book's model and remaps their texture u. Centring
 * moves source vertices together with the boxes that describe them, so both stay in step, while
 * the remap works on whatever vertices it is given, using a table sorted by u.
 */
#include "book_part.h"

#include <limits>

TBBox<float> PositionsBox(const std::vector<Vertex>& vertices)
{
    TBBox<float> box = TBBox<float>::Empty();
    for (const Vertex& v : vertices)
        box.Grow(v.pos);
    return box;
}

TVec3<float> BoxExtents3(const TBBox<float>& box)
{
    // An inverted axis would otherwise give a huge negative extent; RecentreParts leaves y that
    // way when it finds no spine vertices.
    if (box.min.x > box.max.x || box.min.y > box.max.y || box.min.z > box.max.z)
        return {0.0f, 0.0f, 0.0f};
    return box.max - box.min;
}

void RecentreParts(std::vector<BookPart>& parts, TBBox<float>& modelBox)
{
    if (parts.empty())
        return;
    const float minX = modelBox.min.x, maxX = modelBox.max.x;
    // For x from 0 to 10 the spine side is x below 0.5. The comparison is strict, so a model
    // without x extent has no spine side.
    const float t = minX + 0.05f * (maxX - minX);
    const float big = std::numeric_limits<float>::max();
    float lowY = big, highY = -big;
    for (const BookPart& part : parts)
        for (const Vertex& v : part.source)
            if (v.pos.x < t) {
                lowY = std::min(lowY, v.pos.y);
                highY = std::max(highY, v.pos.y);
            }
    const bool spineFound = lowY <= highY;
    const TVec3<float> offset{-(minX + maxX) / 2, spineFound ? -(lowY + highY) / 2 : 0.0f, -modelBox.min.z};

    modelBox.min.x += offset.x;
    modelBox.max.x += offset.x;
    // Without a spine side the y range stays empty.
    modelBox.min.y = spineFound ? lowY + offset.y : big;
    modelBox.max.y = spineFound ? highY + offset.y : -big;
    modelBox.max.z += offset.z;
    modelBox.min.z = 0.0f;

    for (BookPart& part : parts) {
        // An empty box has no position to shift.
        if (part.box.IsValid()) {
            part.box.min = part.box.min + offset;
            part.box.max = part.box.max + offset;
        }
        for (Vertex& v : part.source)
            v.pos = v.pos + offset;
    }
}

void RemapU(std::vector<Vertex>& vertices, const ArcLengthTable& table)
{
    if (vertices.empty() || table.size() < 2)
        return;
    for (Vertex& v : vertices) {
        // Finds the first key at or above u, starting at the second so that a segment always lies
        // before it. With keys (0, 0) and (0.5, 0.8), u 0.25 gives t 0.5 and becomes 0.4.
        for (size_t k = 1; k < table.size(); ++k) {
            if (table[k].u < v.u)
                continue;
            const ArcLengthKey& a = table[k - 1];
            const ArcLengthKey& b = table[k];
            const float span = b.u - a.u;
            const float t = span != 0.0f ? (v.u - a.u) / span : 0.0f;
            v.u = a.s + t * (b.s - a.s);
            break;
        }
    }
}
