/*
 * Estimates the light reaching a hit point by firing shadow rays at random points inside each
 * spherical light. The sample counts are worked out once per light at construction and read back
 * by light index, so the light list must keep its order afterwards. For each light the samples
 * yield a plain average, which scales the highlight, and a cosine-weighted one, which becomes the
 * diffuse light unless the material turns the weighting off. Compute advances the random generator
 * it keeps, so its results depend on earlier calls.
 */
#include "direct_lighting.h"

#include "rendering_material.h"
#include "scene_lights.h"
#include "shadow_ray_tracer.h"

#include <algorithm>
#include <cmath>

IDirectLighting* CreateDirectLighting(const ISceneLights& lights, ITraceShadowRay& shadows,
                                      IRayIdGenerator& ids, int quality)
{
    if (lights.GetLightCount() == 0)
        return new DirectLightImpl_Disabled;
    return new DirectLightImpl_Full(lights, shadows, ids, quality);
}

DirectLightImpl_Full::Sampling DirectLightImpl_Full::SamplingFor(float radius, int quality)
{
    const int s = int(radius * 24.0f);
    Sampling p;
    // The count grows with the radius and is capped through quality: radius 1 with quality 16
    // gives s = 24, then int(16 * 1.3 + 1) = 21 samples, an early-exit mark of 10 and a scale of
    // 2.1.
    p.samples = s < 2 ? 2 : int(float(std::min(s, quality)) * 1.3000001f + 1.0f);
    p.earlyExit = std::max(p.samples / 2, 2);
    // With two samples the mark would fall on the last one; moving it past the end switches the
    // early exit off.
    if (p.earlyExit == p.samples)
        p.earlyExit = p.samples + 1;
    p.inverseSamples = 1.0f / float(p.samples);
    p.scale = float(p.samples) / float(p.earlyExit);
    return p;
}

DirectLightImpl_Full::DirectLightImpl_Full(const ISceneLights& lights, ITraceShadowRay& shadows,
                                           IRayIdGenerator& ids, int quality)
    : shadows_(shadows), ids_(ids), lights_(lights)
{
    for (size_t i = 0; i < lights.GetLightCount(); ++i)
        table_.push_back(SamplingFor(lights.GetLight(i).radius, quality));
}

float DirectLightImpl_Full::Attenuation(const LightRecord& light, float distance)
{
    const float range = light.attenuationEnd - light.attenuationStart;
    float a;
    if (range > 0.0f)
        a = (light.attenuationEnd - distance) / range;
    else // a start that is not below the end: a hard edge at the end
        a = distance < light.attenuationEnd ? 1.0f : 0.0f;
    // Clamping comes before pow because a negative base with a fractional power gives NaN. With
    // start 2, end 10, power 2 and distance 4, a is 0.75 and the result 0.5625.
    a = std::min(std::max(a, 0.0f), 1.0f);
    return std::pow(a, light.attenuationPower);
}

void DirectLightImpl_Full::Compute(const HitRecord& hit, float* diffuse, float* specular)
{
    const IRenderingMaterial* material = hit.material;
    const float level = material ? material->GetSpecularLevel(hit.uv) : 0.0f;
    const float exponent = std::exp2(((material ? material->GetGlossiness() : 0.0f) + 1.0f) * 4.0f);
    const bool cosineWeighted = material ? material->GetDiffuseLighting() : true;
    float diffuseSum = 0.0f;
    float specularSum = 0.0f;

    const size_t count = std::min(lights_.GetLightCount(), table_.size());
    for (size_t l = 0; l < count; ++l) {
        const LightRecord& light = lights_.GetLight(l);
        const Sampling& p = table_[l];
        float visSum = 0.0f;
        float diffSum = 0.0f;
        for (int k = 0; k < p.samples; ++k) {
            const TVec3f u = Normalized(random_.NextVector());
            const float rho = random_.NextFloat() * light.radius;
            const TVec3f P = light.position + u * rho;
            TVec3f v = P - hit.position;
            const float d = Normalize(v);
            const float cosine = Dot(hit.normal, v);
            if (cosine <= 0.0f)
                continue;
            float w = 1.0f;
            if (light.castsShadows) {
                RayRecord shadow;
                shadow.id = ids_.Next();
                // The origin is lifted along the normal so that the ray does not hit the surface
                // it starts from.
                shadow.Set(hit.position + hit.normal * 0.01f, v, d);
                w = 1.0f - shadows_.Occlusion(shadow);
            }
            visSum += w;
            diffSum += cosineWeighted ? cosine * w : w;
            // Every sample so far agreed with this one: the point is fully lit or fully shadowed.
            if (k + 1 == p.earlyExit && std::fabs(w * float(k + 1) - visSum) < 0.001f) {
                // The division by n still follows, so a sum over m samples is stretched by n / m:
                // 10 lit samples out of 21 become 21, then 1.
                visSum *= p.scale;
                diffSum *= p.scale;
                break;
            }
        }
        float visibility = visSum * p.inverseSamples * light.intensity;
        float lightDiffuse = diffSum * p.inverseSamples * light.intensity;
        if (light.attenuationEnabled) {
            const float a = Attenuation(light, Distance(light.position, hit.position));
            visibility *= a;
            lightDiffuse *= a;
        }
        diffuseSum += lightDiffuse;
        if (level > 0.0f) {
            // Phong highlight of the light's centre.
            const TVec3f v = Normalized(light.position - hit.position);
            const float nv = Dot(hit.normal, v);
            if (nv > 0.0f) {
                const TVec3f R = hit.normal * (2.0f * nv) - v;
                const float rv = std::min(std::max(Dot(R, hit.view), 0.0f), 1.0f);
                specularSum += std::pow(rv, exponent) * level * visibility;
            }
        }
    }
    *diffuse = diffuseSum;
    *specular = specularSum;
}
