/*
 * Combines direct light with an ambient term dimmed by skylight occlusion. SceneLighting asks its
 * direct lighting and its skylight for each hit; the full skylight averages shadow rays over the
 * hemisphere, while the disabled one reports it as fully open.
 */
#include "scene_lighting.h"

#include "scene_lights.h"
#include "shadow_ray_tracer.h"

int SkylightSamples(int quality)
{
    // The cast truncates: quality 4 gives 6.2, so 6 samples. Quality 0 still gives 1, which keeps
    // the sample average finite.
    return int(float(quality) * 1.3000001f + 1.0f);
}

ISkylight* CreateSkylight(int32_t mode, IRayIdGenerator& ids, ITraceShadowRay& shadows, int quality)
{
    if (mode == 2)
        return new SkylightImpl_Full(ids, shadows, SkylightSamples(quality));
    return new SkylightImpl_Disabled;
}

SkylightImpl_Full::SkylightImpl_Full(IRayIdGenerator& ids, ITraceShadowRay& shadows, int samples)
    : ids_(ids), shadows_(shadows), inverseSamples_(1.0f / float(samples)), samples_(samples)
{
}

float SkylightImpl_Full::Compute(const HitRecord& hit)
{
    float sum = 0.0f;
    for (int i = 0; i < samples_; ++i) {
        TVec3f d = random_.NextVector();
        // Directions below the surface are mirrored, so every sample falls in the hemisphere
        // around the normal.
        if (Dot(d, hit.normal) < 0.0f)
            d = -d;
        RayRecord ray;
        ray.id = ids_.Next();
        // The 0.001 offset along the normal keeps the ray from hitting its own surface.
        ray.Set(hit.position + hit.normal * 0.001f, d, 10.0f);
        sum += one_ - shadows_.OcclusionWithFalloff(ray);
    }
    return sum * inverseSamples_;
}

// Skylight mode and both levels are read once here; later changes to them do not reach this
// object.
SceneLighting::SceneLighting(const ISceneLights& lights, ITraceShadowRay& shadows, IRayIdGenerator& ids,
                             int lightQuality, int skyQuality)
    : shadows_(shadows), direct_(CreateDirectLighting(lights, shadows, ids, lightQuality)),
      skylight_(CreateSkylight(lights.GetSkylightMode(), ids, shadows, skyQuality)),
      skylightLevel_(lights.GetSkylightLevel()), ambientLevel_(lights.GetAmbientLevel())
{
}

void SceneLighting::Compute(const HitRecord& hit, float* light, float* specular)
{
    float diffuse = 0.0f;
    float spec = 0.0f;
    direct_->Compute(hit, &diffuse, &spec);
    *specular = spec;
    if (light) {
        // With sky 0.25, skylight level 0.5 and ambient level 0.4, the ambient part is (-0.75 *
        // 0.5 + 1) * 0.4 = 0.25.
        const float sky = skylight_->Compute(hit);
        *light = (((sky - 1.0f) * skylightLevel_ + 1.0f) * ambientLevel_ + diffuse) * scale_;
    }
}
