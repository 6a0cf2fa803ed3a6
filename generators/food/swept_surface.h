// Closed surfaces swept along a profile: an outline scaled and lifted along a chain of keys
// joined by cubic Hermite curves, changing from one key's outline into the next one's.
#pragma once

#include <vorta/Mesh.h>

#include <cstdint>
#include <vector>

namespace pharma {
class IShape;
}

namespace food {

// Every outline of a sweep has this many segments; each ring has one vertex more.
constexpr int kSweepSegments = 128;
constexpr int kSweepRing = kSweepSegments + 1;

struct SweepKey
{
    const pharma::IShape* outline; // not owned; 128 segments
    float x;                       // scale of the outline
    float y;                       // height (scene z)
    float tangentX, tangentY;      // Hermite tangent of the (x, y) profile
};

// Appends the surface: rings of 129 vertices (shared where a key's tangent is not zero, twice
// at a crease), v along the profile normalised to 0..1 (1..0 when flipV), normals across the
// rings; triangles clockwise seen from the side the normals point to, in reverse order when
// reverseTriangles.
void BuildSweptSurface(std::vector<Vertex>& vertices, std::vector<uint32_t>& indices, int count,
                       const SweepKey* keys, bool reverseTriangles, bool flipV);

} // namespace food
