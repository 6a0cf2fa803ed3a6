#include "material_ray_tracer.h"

#include "kdtree_trace.h"
#include "render_scene.h"
#include "rendering_material.h"
#include "scene_environment.h"
#include "scene_materials.h"

#include <cmath>

MaterialRayTracer::MaterialRayTracer(const RenderScene& scene, RayMailbox& mailbox, IRayIdGenerator& ids,
                                     bool draft, bool depthOfField)
    : mailbox_(mailbox), ids_(ids), scene_(scene), draft_(draft), depthOfField_(depthOfField)
{
}

// Plain shading: the diffuse colour lit from the eye.
bool MaterialRayTracer::Trace(const RayRecord& ray, HitRecord& hit, ColorRGBA& out)
{
    if (!FindNearestHit(*scene_.tree, ray, hit, mailbox_)) {
        scene_.environment->Lookup(ray.direction, ray.secondary != 0, out);
        return false;
    }
    const IRenderingMaterial* material =
        scene_.materials ? scene_.materials->GetMaterial(hit.triangle) : nullptr;
    ColorRGBA c{0.8f, 0.8f, 0.8f, 1.0f};
    if (material)
        material->GetDiffuse(hit.uv, c);
    const float light = 0.3f + 0.7f * std::fabs(Dot(Normalized(hit.normal), Normalized(ray.direction)));
    out = {c.r * light, c.g * light, c.b * light, 1.0f};
    return true;
}
