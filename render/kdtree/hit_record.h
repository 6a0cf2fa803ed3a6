// What the nearest-hit search reports, with the fields the material tracer adds.
#pragma once

#include "ray.h"

struct SceneTriangle;
class IRenderingMaterial;

struct HitRecord
{
    TVec3f position{0.0f, 0.0f, 0.0f};
    TVec3f normal{0.0f, 0.0f, 0.0f};
    TVec3f tangent{0.0f, 0.0f, 0.0f};
    TVec3f binormal{0.0f, 0.0f, 0.0f};
    TVec2f uv{0.0f, 0.0f};
    // In units of the ray's segment.
    float t = 1.0f;
    float beta = 0.0f;
    float gamma = 0.0f;
    const SceneTriangle* triangle = nullptr;
    // The best hit is a back face, met from behind.
    bool exit = false;
    const IRenderingMaterial* material = nullptr;
    // The negated, normalised ray direction.
    TVec3f view{0.0f, 0.0f, 0.0f};
};
