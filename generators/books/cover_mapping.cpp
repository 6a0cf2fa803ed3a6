/*
 * Computes texture coordinates from the fitted shape of the enabled parts of one material. The
 * flat projection writes u and v at once. The wrapped case writes v but only prepares a table for
 * u, which the parts point at until a later remap applies it, so the table must outlive that use.
 */
#include "cover_mapping.h"

#include <limits>
#include <map>

void ProjectPlanarUV(std::vector<BookPart>& parts, const QString& material, bool mirrored)
{
    TBBox<float> box = TBBox<float>::Empty();
    // One box covers all parts of the material, so they share a single picture instead of each
    // repeating it.
    for (const BookPart& part : parts)
        if (part.enabled && part.material == material)
            box.Grow(PositionsBox(part.working));
    if (!box.IsValid())
        return;
    const float width = box.max.x - box.min.x;
    const float height = box.max.z - box.min.z;
    for (BookPart& part : parts) {
        if (!part.enabled || part.material != material)
            continue;
        for (Vertex& v : part.working) {
            // A part without extent along an axis gets 0 there instead of 0 / 0.
            const float across = mirrored ? box.max.x - v.pos.x : v.pos.x - box.min.x;
            v.u = width > 0.0f ? across / width : 0.0f;
            v.v = height > 0.0f ? (box.max.z - v.pos.z) / height : 0.0f;
        }
    }
}

void BuildArcLengthTable(std::vector<BookPart>& parts, const QString& material, ArcLengthTable& table)
{
    const float big = std::numeric_limits<float>::max();
    float zmin = big, zmax = -big;
    for (const BookPart& part : parts)
        if (part.enabled && part.material == material)
            for (const Vertex& v : part.working) {
                zmin = std::min(zmin, v.pos.z);
                zmax = std::max(zmax, v.pos.z);
            }
    const float dz = zmax - zmin;

    table.clear();
    // Ordered by u, which gives the table its increasing keys. Each u keeps one position, the
    // lowest in the band, so vertices stacked above each other do not add length.
    std::map<float, TVec3<float>> middle;
    for (BookPart& part : parts) {
        if (part.material != material)
            continue;
        if (!part.enabled) {
            part.table = nullptr;
            continue;
        }
        const float low = zmin + 0.45f * dz, high = zmin + 0.55f * dz;
        for (Vertex& v : part.working) {
            v.v = dz > 0.0f ? (zmax - v.pos.z) / dz : 0.0f;
            if (v.pos.z < low || v.pos.z > high)
                continue;
            auto found = middle.find(v.u);
            if (found == middle.end())
                middle.emplace(v.u, v.pos);
            else if (v.pos.z < found->second.z)
                found->second = v.pos;
        }
        // Set even if the table ends up empty; users check its size before remapping.
        part.table = &table;
    }
    if (middle.empty())
        return;

    float length = 0.0f;
    const TVec3<float>* previous = nullptr;
    // Sums the distances between neighbours in u. Positions (0, 0), (3, 0) and (3, 1) in x and y
    // at equal z give lengths 0, 3 and 4, which the division below turns into 0, 0.75 and 1.
    for (const auto& entry : middle) {
        if (previous)
            length += Length(entry.second - *previous);
        table.push_back({entry.first, length});
        previous = &entry.second;
    }
    // Positions that all coincide give no lengths to normalise by; an empty table leaves u alone.
    if (!(length > 0.0f)) {
        table.clear();
        return;
    }
    for (ArcLengthKey& key : table)
        key.s /= length;
}
