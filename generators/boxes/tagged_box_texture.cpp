/*
 * Lays a picture over a part by measuring the part's bounding box and setting u and v to each
 * vertex's relative position in it, v growing as z falls. For "Tag" the height comes from the tag
 * position instead.
 */
#include "tagged_box_texture.h"

#include <limits>

float TaggedFrontShare(float tagPosition)
{
    return 0.72932327f * tagPosition + 0.20300752f;
}

bool IsReprojectedMaterial(const QString& material)
{
    return material == QLatin1String("Front") || material == QLatin1String("Tag") ||
           material == QLatin1String("Left") || material == QLatin1String("Right");
}

namespace {

// (value - from) / extent, or 0 for a part without extent on that axis.
float Ratio(float value, float from, float extent)
{
    return extent != 0.0f ? (value - from) / extent : 0.0f;
}

} // namespace

std::vector<Vertex> ReprojectTaggedPart(const QString& material, const std::vector<Vertex>& vertices,
                                        float tagPosition, float boxHeight)
{
    const float big = std::numeric_limits<float>::max();
    TVec3<float> lo{big, big, big}, hi{-big, -big, -big};
    for (const Vertex& v : vertices) {
        lo = ComponentMin(lo, v.pos);
        hi = ComponentMax(hi, v.pos);
    }
    TVec3<float> extent{0.0f, 0.0f, 0.0f};
    // With no vertices, lo and hi still hold their start values and the difference would overflow.
    if (!vertices.empty())
        extent = hi - lo;

    const bool isTag = material == QLatin1String("Tag");
    const bool isLeft = material == QLatin1String("Left");
    const int across = (isTag || material == QLatin1String("Front")) ? 0 : 1;
    // At tag position 0.5 the front share is about 0.568, so a box of height 10 gives the tag's
    // picture about 4.32.
    const float vertical = isTag ? (1.0f - TaggedFrontShare(tagPosition)) * boxHeight : extent.z;

    std::vector<Vertex> result(vertices);
    for (Vertex& v : result) {
        // "Left" runs against y: u is 0 at the largest y and 1 at the smallest.
        v.u = isLeft ? Ratio(hi.y, v.pos.y, extent.y) : Ratio(v.pos[across], lo[across], extent[across]);
        v.v = Ratio(hi.z, v.pos.z, vertical);
    }
    return result;
}
