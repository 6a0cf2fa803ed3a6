/*
 * Measures how much light is blocked by marching a ray from surface to surface. Both methods sum
 * the alpha of transparent surfaces and the absorption inside solid ones, and count entries and
 * exits to know whether the ray is inside. Occlusion treats blockers alike at any distance, while
 * OcclusionWithFalloff weights surfaces by their distance from the origin. Each march ends after
 * kMaximumHits surfaces at the latest.
 */
#include "shadow_ray_tracer.h"

#include "kdtree_trace.h"
#include "render_scene.h"
#include "rendering_material.h"
#include "scene_materials.h"

#include <cmath>

namespace {

// What is left after travelling distance inside an absorbing medium.
float AbsorbedFraction(const IRenderingMaterial* medium, float distance)
{
    const TVec3<float>& k = medium->GetAbsorption();
    // This is the lost share, one minus the luminance of exp(k * distance); k has to be negative
    // for a longer path to absorb more.
    return 1.0f - Luminance(std::exp(k.x * distance), std::exp(k.y * distance), std::exp(k.z * distance));
}

} // namespace

RayRecord ShadowRayTracer::MarchRay(const RayRecord& from, const TVec3f& origin, float length,
                                    int insideCount)
{
    RayRecord s;
    // Every step is a new ray with its own id, though all steps share one mailbox.
    s.id = ids_.Next();
    s.bounceDepth = from.bounceDepth;
    s.insideCount = insideCount;
    s.secondary = 0;
    s.sampled = 0;
    s.weight = 1.0f;
    s.medium = nullptr;
    s.Set(origin, from.direction, length);
    return s;
}

float ShadowRayTracer::Occlusion(const RayRecord& ray)
{
    // Any hit settles the common cases cheaply: none means 0, an opaque one means 1. Only a
    // transparent blocker needs the ordered march below.
    const SceneTriangle* blocker = FindAnyHit(*scene_.tree, ray, mailbox_);
    if (!blocker)
        return 0.0f;
    const IRenderingMaterial* material = scene_.materials->GetMaterial(blocker);
    if (!material || !material->IsTransparent())
        return 1.0f;

    // A transparent blocker: march through everything along the ray, beyond its end too.
    TVec3f p = ray.origin;
    float occ = 0.0f;
    int inside = 0;
    for (int hits = 0; hits < kMaximumHits; ++hits) {
        const RayRecord s = MarchRay(ray, p, 10000.0f, ray.insideCount);
        HitRecord hit;
        if (!FindNearestHit(*scene_.tree, s, hit, mailbox_))
            return occ;
        const IRenderingMaterial* m = scene_.materials->GetMaterial(hit.triangle);
        if (!m || !m->IsTransparent())
            return 1.0f;
        ColorRGBA c;
        m->GetDiffuseNearest(hit.uv, c);
        // Alphas add up rather than multiply: two surfaces of 0.3 block 0.6.
        occ += c.a;
        if (occ >= kAlmostOpaque)
            return 1.0f;
        // inside still describes the stretch before this surface, since it is updated only
        // afterwards. Mode 0 blocks fully there, mode 1 absorbs by distance, and other modes add
        // nothing.
        if (inside > 0) {
            const int mode = m->GetAbsorptionMode();
            if (mode == 0)
                return 1.0f;
            if (mode == 1) {
                occ += AbsorbedFraction(m, Distance(p, hit.position));
                if (occ >= kAlmostOpaque)
                    return 1.0f;
            }
        }
        // Thin objects have no interior, so crossing them leaves the count alone.
        if (!m->IsThinObject())
            inside += hit.exit ? -1 : 1;
        // Starts just past the surface so that the next search does not find it again.
        p = hit.position + ray.direction * 0.0001f;
    }
    return occ;
}

float ShadowRayTracer::OcclusionWithFalloff(const RayRecord& ray)
{
    const float L = ray.length;
    // Also rejects NaN, and protects the division by L below.
    if (!(L > 0.0f))
        return 0.0f;
    TVec3f p = ray.origin;
    float remaining = L;
    float travelled = 0.0f;
    float occ = 0.0f;
    int inside = 0;
    const IRenderingMaterial* last = nullptr;
    const TVec3f end = ray.origin + ray.segment;
    for (int hits = 0; remaining > 0.0f && hits < kMaximumHits;) {
        const RayRecord s = MarchRay(ray, p, remaining, 0);
        HitRecord hit;
        if (!FindNearestHit(*scene_.tree, s, hit, mailbox_)) {
            // Leaving the scene below the floor counts as fully blocked.
            if (scene_.floor && end.z < 0.0f)
                return 1.0f;
            // The ray ends inside an object with no exit surface found, so the last material
            // crossed stands for the medium up to the end.
            if (inside <= 0 || !last)
                return occ;
            switch (last->GetAbsorptionMode()) {
            case 0:
                return 1.0f;
            case 1:
                return occ + AbsorbedFraction(last, Distance(p, end));
            default:
                return occ;
            }
        }
        // hit.t is a fraction of the remaining segment, not of the whole ray: t 0.5 with 6 left is
        // a distance of 3.
        const float dt = hit.t * remaining;
        const IRenderingMaterial* m = scene_.materials->GetMaterial(hit.triangle);
        float f = 1.0f;
        if (m && m->IsTransparent()) {
            ColorRGBA c;
            m->GetDiffuseNearest(hit.uv, c);
            f = c.a;
            if (c.a < 1.0f && inside > 0) {
                const int mode = m->GetAbsorptionMode();
                if (mode == 0)
                    f = 1.0f;
                else if (mode == 1)
                    f = c.a + AbsorbedFraction(m, Distance(p, hit.position));
            }
        }
        travelled += dt;
        // With L 10, an opaque hit at 2.5 adds 0.75, and alpha 0.4 at 5 adds 0.2.
        occ += (1.0f - travelled / L) * f;
        if (occ > 1.0f)
            return 1.0f;
        // Nothing behind a nearly opaque surface can matter, so the sum is final.
        if (f >= kAlmostOpaque)
            return occ;
        if (m && !m->IsThinObject())
            inside += hit.exit ? -1 : 1;
        last = m;
        if (++hits == kMaximumHits)
            return occ;
        p = hit.position + ray.direction * 0.001f;
        // The skipped gap counts as travelled, keeping travelled and remaining in step with p.
        travelled += 0.001f;
        remaining = remaining - dt - 0.001f;
    }
    return occ;
}
