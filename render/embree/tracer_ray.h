// The tracer's ray: Embree's single-ray record followed by the path state (depth, weight, the
// media the ray is inside), with the intersection that resolves coplanar and back faces.
#pragma once

#include "color4.h"

#include <foundation/Vector.h>

#include <embree3/rtcore.h>

#include <cstddef>
#include <cstdint>

namespace rayfleet {

struct RayMeshPart;

// One body a ray is inside.
struct MediumEntry
{
    uint32_t geometryId;
    const RayMeshPart* part;
};

constexpr int kMediumStackSize = 64;

struct HitRecord
{
    TVec3<float> position{0.0f, 0.0f, 0.0f};
    TVec3<float> normal{0.0f, 0.0f, 1.0f};
    TVec2<float> uv{0.0f, 0.0f};
    bool backFace = false;
    const RayMeshPart* part = nullptr; // none for the floor
    int geometryId = -1;
    Color4 colour{0.0f, 0.0f, 0.0f, 0.0f};
};

struct TracerRay
{
    // A new ray: no hit, no media, weight 1.
    TracerRay(const TVec3<float>& origin, const TVec3<float>& direction, int depth, bool shadowRay,
              float tfar);
    // A child of parent: one level deeper, weight factor times the parent's, same media.
    TracerRay(const TracerRay& parent, const TVec3<float>& origin, const TVec3<float>& direction, float tfar,
              float factor);

    TVec3<float> Origin() const { return {hit.ray.org_x, hit.ray.org_y, hit.ray.org_z}; }
    TVec3<float> Direction() const { return {hit.ray.dir_x, hit.ray.dir_y, hit.ray.dir_z}; }
    bool Hit() const { return hit.hit.geomID != RTC_INVALID_GEOMETRY_ID; }
    uint32_t GeometryId() const { return hit.hit.geomID; }
    uint32_t PrimitiveId() const { return hit.hit.primID; }
    float TNear() const { return hit.ray.tnear; }
    float TFar() const { return hit.ray.tfar; }
    void SetTNear(float t) { hit.ray.tnear = t; }
    void SetTFar(float t) { hit.ray.tfar = t; }
    void ClearHit();

    bool Exhausted() const { return weight < 0.01f || depth < 1; }
    // Index of refraction of the medium the ray is in, and of the one around it.
    float CurrentIndex() const;
    float OuterIndex() const;
    // op -1 leaves, +1 enters (geometryId, part), 0 keeps; ignored beyond 0..64 entries.
    void UpdateStack(int op, uint32_t geometryId, const RayMeshPart* part);

    // Intersection with the re-trace policy; geometry ids at or beyond partCount are overlays.
    void Intersect(RTCScene scene, size_t partCount);

    alignas(16) RTCRayHit hit;
    MediumEntry* mediumStack = nullptr;
    bool shadowRay = false;
    bool backFace = false;
    bool overlayHit = false;
    bool firstTrace = true;
    bool firstFacing = false;
    bool secondary = false;
    int depth = 0;
    float weight = 1.0f;
    int mediumDepth = 0;

private:
    void Run(RTCScene scene, size_t partCount);
};

// Set on every geometry of a ray scene; the user data is the mesh part, null for overlays.
void IntersectionFilter(const RTCFilterFunctionNArguments* args);

} // namespace rayfleet
