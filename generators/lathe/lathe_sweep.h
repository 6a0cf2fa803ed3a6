// The sweep shared by the lathe's surface, discs, side caps and inside band.
#pragma once

#include <vorta/Mesh.h>

#include <cmath>

// Degrees to radians and the quarter turn that puts the sweep angle 0 in the half-plane of +y,
// both in single precision.
constexpr float kLatheDegree = 0.017453292f;
constexpr float kLatheQuarterTurn = 1.5707964f;

inline float SweepRadians(float degrees)
{
    return degrees * kLatheDegree + kLatheQuarterTurn;
}

// A vertex of the lathe: position, normal, u, v and mark -1, with its tangent and binormal
// along the directions in which u and v grow, made tangent to the normal.
Vertex LatheVertex(const TVec3<float>& position, const TVec3<float>& normal, float u, float v,
                   const TVec3<float>& uDirection, const TVec3<float>& vDirection);
