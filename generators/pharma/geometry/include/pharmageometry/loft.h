// A surface swept through stations along the axis: at each station a cross-section scaled by its
// radius at its height, joined to the next station by a cubic Hermite segment of the profile.
#pragma once

#include <vorta/Mesh.h>

#include <cstdint>
#include <vector>

namespace pharma {

class IShape;

// One station of a loft profile. The shape is not owned; the tangent (along the radius, along z)
// is the end tangent of the segments that meet at the station.
struct LoftStation
{
    const IShape* shape;
    float radius;
    float z;
    float tangentRadius;
    float tangentZ;
};

// Every ring of a loft has this many vertices, so every shape must have 180 segments.
constexpr int kLoftRingVertices = 181;

// Normals of a surface made of rings of ringSize vertices laid one after the other, each ring
// closed (its last point repeats its first): at point i, the cross product of the difference of
// its neighbours in the ring and the difference of the same point in the previous and the next
// ring (the first and the last ring stand in for their missing neighbour), normalised; zero
// where that product is zero.
void ComputeRingNormals(std::vector<Vertex>& vertices, size_t ringSize);

// Appends the loft's rings and triangles, then rewrites v (arc length along the profile, 0 at
// the first ring and 1 at the last, reversed with flipV) and the normals of every vertex in
// `vertices`, and with reverseTriangles reverses the order of every triangle in `indices`.
// A station whose tangent is (0, 0) starts its segment with a ring of its own: a hard edge.
// Throws InvalidParameterException for a station whose shape has fewer than 181 points.
void LoftShapes(std::vector<Vertex>& vertices, std::vector<quint32>& indices, size_t stationCount,
                const LoftStation* stations, bool reverseTriangles, bool flipV);

} // namespace pharma
