// The tube's body: a round section at the shoulder blended ring by ring into the flat crimped
// seal. Tube space: the axis is z, the shoulder ring at z = -L/2, the seal from L/2 to L/2 + B,
// the flattened body and the seal in the x-z plane (width along x, thickness along y).
#pragma once

#include <vorta/Mesh.h>

#include <array>
#include <vector>

// Points of one body section, the last repeating the first.
constexpr int kTubeSectionPoints = 181;
using TubeSectionPoints = std::array<TVec2<float>, kTubeSectionPoints>;

// The section of radius R at blend s: s = 0 is the circle, s = 1 the flat seal (half-width
// pi R / 2 so that its perimeter stays close to the circle's, two sheets 0.06 apart joined at
// their edges). Point 0 lies on the -x side; the points run through the -y side to the +x side
// (point 90) and back through the +y side, at equal arc length. segments is the count the arc
// length is divided into; the tube passes 180.
void TubeSection(TubeSectionPoints& out, int segments, float R, float s);

// Appends the body (21 rings of 181 vertices, 19 bands of triangles) for radius R, length L,
// ring spacing exponent e and seal length B; u runs from 0 at the shoulder to 1 at the end of
// the seal, v once around the section.
void BuildTubeBody(float R, float L, float e, float B, std::vector<Vertex>& vertices,
                   std::vector<quint32>& indices);
