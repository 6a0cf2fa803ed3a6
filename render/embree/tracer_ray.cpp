/*
 * Traces single rays through Embree and carries the state a path hands from one ray to the next.
 * Intersect is the entry point: it calls Run, which passes the ray to IntersectionFilter through
 * the context, and may call Run again with the filter accepting only mesh hits of the opposite
 * facing. The medium stack kept by UpdateStack helps decide which of two close surfaces counts,
 * and it also supplies the refraction indices.
 */
#include "tracer_ray.h"

#include "ray_scene.h"

#include <algorithm>

namespace rayfleet {

namespace {

// The context handed through Embree to the filter, which reads the path state from it (the
// ray pointer the filter receives need not be ours).
struct TracerContext
{
    // Must stay the first member, because the filter casts Embree's context pointer straight back
    // to TracerContext.
    RTCIntersectContext context;
    TracerRay* ray;
};

void InitRay(RTCRayHit& rh, const TVec3<float>& o, const TVec3<float>& d, float tfar)
{
    rh.ray.org_x = o.x;
    rh.ray.org_y = o.y;
    rh.ray.org_z = o.z;
    rh.ray.dir_x = d.x;
    rh.ray.dir_y = d.y;
    rh.ray.dir_z = d.z;
    rh.ray.tnear = 0.0f;
    rh.ray.tfar = tfar;
    rh.ray.time = 0.0f;
    rh.ray.mask = 0xFFFFFFFFu;
    rh.ray.id = 0;
    rh.ray.flags = 0;
    rh.hit.Ng_x = rh.hit.Ng_y = rh.hit.Ng_z = 0.0f;
    rh.hit.u = rh.hit.v = 0.0f;
    rh.hit.geomID = RTC_INVALID_GEOMETRY_ID;
    rh.hit.primID = RTC_INVALID_GEOMETRY_ID;
    rh.hit.instID[0] = RTC_INVALID_GEOMETRY_ID;
}

// Embree's geometric normal follows the right-hand rule; the system's front faces are
// clockwise, so a hit is a back face when the flipped normal faces along the ray.
inline bool IsBackFace(float ngx, float ngy, float ngz, float dx, float dy, float dz)
{
    // A zero dot product counts as a back face. Normal (0, 0, 1) with direction (0, 0, -1) gives
    // -1, flipped to 1: a back face.
    return -(ngx * dx + ngy * dy + ngz * dz) >= 0.0f;
}

} // namespace

TracerRay::TracerRay(const TVec3<float>& origin, const TVec3<float>& direction, int depth_, bool shadow,
                     float tfar)
    : shadowRay(shadow), depth(depth_)
{
    InitRay(hit, origin, direction, tfar);
}

// The child shares the parent's medium array but has its own mediumDepth. Weights multiply along
// the path: factors 0.1 and 0.05 from weight 1 give 0.005, below the 0.01 limit in Exhausted.
TracerRay::TracerRay(const TracerRay& parent, const TVec3<float>& origin, const TVec3<float>& direction,
                     float tfar, float factor)
    : mediumStack(parent.mediumStack), shadowRay(parent.shadowRay), secondary(parent.secondary),
      depth(parent.depth - 1), weight(factor * parent.weight), mediumDepth(parent.mediumDepth)
{
    InitRay(hit, origin, direction, tfar);
}

void TracerRay::ClearHit()
{
    hit.hit.geomID = RTC_INVALID_GEOMETRY_ID;
    hit.hit.primID = RTC_INVALID_GEOMETRY_ID;
    hit.hit.instID[0] = RTC_INVALID_GEOMETRY_ID;
}

// Being in no medium, or in an entry without a part, counts as index 1.
float TracerRay::CurrentIndex() const
{
    if (mediumDepth < 1 || !mediumStack || !mediumStack[mediumDepth - 1].part)
        return 1.0f;
    return mediumStack[mediumDepth - 1].part->material.RefractionIndex();
}

float TracerRay::OuterIndex() const
{
    if (mediumDepth < 2 || !mediumStack || !mediumStack[mediumDepth - 2].part)
        return 1.0f;
    return mediumStack[mediumDepth - 2].part->material.RefractionIndex();
}

void TracerRay::UpdateStack(int op, uint32_t geometryId, const RayMeshPart* part)
{
    // The depth stays within 0 to kMediumStackSize, so the last slot a push can fill is index 63.
    const int n = mediumDepth + op;
    if (n < 0 || n > kMediumStackSize)
        return;
    if (op > 0) {
        if (!mediumStack)
            return;
        mediumStack[mediumDepth] = {geometryId, part};
    }
    mediumDepth = n;
}

void IntersectionFilter(const RTCFilterFunctionNArguments* args)
{
    const TracerRay* ray = reinterpret_cast<const TracerContext*>(args->context)->ray;
    for (unsigned i = 0; i < args->N; ++i) {
        if (args->valid[i] != -1)
            continue;
        if (args->geometryUserPtr) {
            // On the second trace, a candidate facing the same way as the first hit is rejected
            // and Embree keeps searching.
            if (!ray->firstTrace) {
                const bool back =
                    IsBackFace(RTCHitN_Ng_x(args->hit, args->N, i), RTCHitN_Ng_y(args->hit, args->N, i),
                               RTCHitN_Ng_z(args->hit, args->N, i), ray->hit.ray.dir_x, ray->hit.ray.dir_y,
                               ray->hit.ray.dir_z);
                if (back == ray->firstFacing)
                    args->valid[i] = 0;
            }
        } else if (ray->shadowRay || ray->weight < 1.0f || ray->secondary) {
            // Overlays show only to camera rays.
            args->valid[i] = 0;
        }
    }
}

void TracerRay::Run(RTCScene scene, size_t partCount)
{
    TracerContext tc;
    rtcInitIntersectContext(&tc.context);
    tc.ray = this;
    // Embree leaves the hit fields alone on a miss, so an earlier geomID would otherwise read as a
    // new hit.
    ClearHit();
    rtcIntersect1(scene, &tc.context, &hit);
    // Facing and overlay worked out from the final hit (the filter sees candidates only).
    if (Hit()) {
        overlayHit = hit.hit.geomID >= partCount;
        backFace = !overlayHit && IsBackFace(hit.hit.Ng_x, hit.hit.Ng_y, hit.hit.Ng_z, hit.ray.dir_x,
                                             hit.ray.dir_y, hit.ray.dir_z);
    } else {
        overlayHit = false;
        backFace = false;
    }
}

void TracerRay::Intersect(RTCScene scene, size_t partCount)
{
    overlayHit = false;
    firstTrace = true;
    if (!scene) {
        ClearHit();
        return;
    }
    Run(scene, partCount);
    if (overlayHit || !Hit() || (mediumDepth == 0 && !backFace))
        return;

    // A back face outside any medium, or any hit inside one: look once more just around the
    // hit for a surface of the other facing.
    const RTCHit first = hit.hit;
    const float tnear0 = hit.ray.tnear;
    const float t0 = hit.ray.tfar;
    const bool firstBack = backFace;
    firstTrace = false;
    firstFacing = backFace;
    // For a first hit at 5 the window is 4.99 to 5.1, but it does not start before the caller's
    // tnear.
    hit.ray.tnear = std::max(t0 - 0.01f, tnear0);
    hit.ray.tfar = t0 + 0.1f;
    ClearHit();
    Run(scene, partCount);
    hit.ray.tnear = tnear0;
    firstTrace = true;

    auto restore = [&]() {
        hit.hit = first;
        hit.ray.tfar = t0;
        backFace = firstBack;
        overlayHit = false;
    };
    if (overlayHit)
        return;
    if (!Hit()) {
        restore();
        return;
    }
    const float t1 = hit.ray.tfar;
    // Outside any medium the front face replaces the back face, even when it lies almost 0.1
    // farther on.
    if (mediumDepth == 0 && !backFace)
        return;
    if (t1 < t0 - 0.0001f)
        return;
    // Inside a medium, distances more than 0.0001 apart are settled by the nearer hit: 5.05 loses
    // to 5.
    if (t1 > t0 + 0.0001f) {
        restore();
        return;
    }
    // The surfaces coincide, so the one belonging to the innermost medium wins.
    if (mediumStack && mediumDepth > 0) {
        const uint32_t top = mediumStack[mediumDepth - 1].geometryId;
        if (top == hit.hit.geomID)
            return;
        if (top == first.geomID) {
            restore();
            return;
        }
    }
    // With no match on the innermost medium, the front face wins.
    if (!backFace)
        return;
    restore();
}

} // namespace rayfleet
