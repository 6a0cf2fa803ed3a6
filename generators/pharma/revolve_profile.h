// The sweep of a profile of Hermite control points around the z axis, as the bottle builds its
// glass, liquid and label.
#pragma once

#include <vorta/Mesh.h>

#include <vector>

// A profile point: x the radius, y the height, and the tangent of the segments meeting there.
struct ProfilePoint
{
    float x;
    float y;
    float tx;
    float ty;
};

// Vertices per ring: 32 steps around the axis and the seam vertex repeating the first.
constexpr int kRevolveRing = 33;

// Appends one ring of 33 vertices per flattened profile point and 64 triangles between
// consecutive rings of a segment, clockwise seen from the normals' side; the normals, over the
// rings of this call, point out of the surface where the profile rises and down where it moves
// away from the axis. A point whose tangent is (0, 0) starts its segment with a ring of its own
// (a crease). v is the arc length along the profile, read from and added to `v`; with `reverse`
// the triangles this call appended are listed last first.
void RevolveProfile(std::vector<Vertex>& vertices, std::vector<quint32>& indices, size_t count,
                    const ProfilePoint* points, bool reverse, float& v);
