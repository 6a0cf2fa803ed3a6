// What the nearest-hit search reports, with the fields the material tracer adds.
#pragma once

#include "ray.h"

struct SceneTriangle;
class IRenderingMaterial;

struct HitRecord
{
    // Empty: no triangle, t = 1, every vector 0 (a constructor rather than default member
    // values, for the same reason as RayRecord's).
    HitRecord()
        : position{0.0f, 0.0f, 0.0f}, normal{0.0f, 0.0f, 0.0f}, tangent{0.0f, 0.0f, 0.0f},
          binormal{0.0f, 0.0f, 0.0f}, uv{0.0f, 0.0f}, t(1.0f), beta(0.0f), gamma(0.0f), triangle(nullptr),
          exit(false), material(nullptr), view{0.0f, 0.0f, 0.0f}
    {
    }

    TVec3f position;
    TVec3f normal;
    TVec3f tangent;
    TVec3f binormal;
    TVec2f uv;
    // In units of the ray's segment.
    float t;
    float beta;
    float gamma;
    const SceneTriangle* triangle;
    // The best hit is a back face, met from behind.
    bool exit;
    const IRenderingMaterial* material;
    // The negated, normalised ray direction.
    TVec3f view;
};
