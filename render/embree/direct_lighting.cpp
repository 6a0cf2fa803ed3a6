// Light reaching a shaded point: soft shadows of point lights through partly transparent and
// absorbing bodies, highlights, and the ambient term darkened by a short sky-visibility test.
#include "ray_scene.h"

#include <algorithm>
#include <cmath>

namespace rayfleet {

namespace {

// Occlusion from which a shadow ray counts as blocked, and surface opacity from which a sky ray
// goes no further.
constexpr float kOpaque = 0.99607843f;
// Far more surfaces than any query meets; ends a query should numbers ever stall it.
constexpr int kMaxSteps = 4096;

// Brightness left of white light after the distance inside the material. The exponent has no minus
// sign, so a channel fades with distance only where its absorption value is negative.
float AbsorptionLuminance(const ShadingMaterial& m, float distance)
{
    const TVec3<float>& k = m.Absorption();
    return Luminance(std::exp(k.x * distance), std::exp(k.y * distance), std::exp(k.z * distance));
}

// Blends the triangle's corner coordinates with the hit's barycentric u and v. A primitive id
// beyond the triangle list gives 0, 0 instead of reading past its end.
TVec2<float> HitUV(const RayMeshPart& part, const TracerRay& ray)
{
    if (ray.PrimitiveId() >= part.triangles.size())
        return {0.0f, 0.0f};
    const TriangleRecord& t = part.triangles[ray.PrimitiveId()];
    return Interpolate(t.uv, ray.hit.hit.u, ray.hit.hit.v);
}

} // namespace

// Takes one random point on each light per call, so soft shadows only appear once many samples are
// averaged. Either output may be null; without lightOut no sky ray is traced.
void RayScene::DirectLighting(const HitRecord& hit, Random& rng, const TracerRay& ray, float* lightOut,
                              float* specularOut) const
{
    // Lifted off the surface along the normal, so that the shadow and sky rays do not hit the
    // surface they start from.
    const TVec3<float> P = hit.position + hit.normal * 0.01f;
    const TVec3<float> dir = ray.Direction();
    bool lambert;
    float specAmount = 0.0f;
    float specExponent = 256.0f;
    if (hit.part) {
        const ShadingMaterial& m = hit.part->material;
        lambert = m.DiffuseLighting();
        specAmount = m.ReflectionAmount(hit.uv, hit.normal, dir, ray.CurrentIndex());
        // A blur of 0 gives 2 to the power 8, an exponent of 256 and a tight highlight; a blur of
        // 1 gives 2 to the power 4, or 16, and a wide one.
        specExponent = std::pow(2.0f, (2.0f - m.ReflectionBlurAt(hit.uv)) * 4.0f);
    } else {
        lambert = diffuseFloorLighting_;
    }
    const bool highlights = hit.part && specAmount > 0.0f;

    float diffuseSum = 0.0f, specularSum = 0.0f;
    for (const LightRecord& light : lights_) {
        float att = 1.0f;
        if (light.attenuationEnabled) {
            // Measured from the light's centre, not from the random point chosen below. With start
            // 2, end 10 and distance 4, x is 6 / 8 = 0.75, and a power of 2 turns it into 0.5625.
            const float dist = Length(light.position - P);
            const float range = light.attenuationEnd - light.attenuationStart;
            // An empty range is a hard edge at its end.
            float x = range > 0.0f ? (light.attenuationEnd - dist) / range
                                   : (dist <= light.attenuationEnd ? 1.0f : 0.0f);
            x = std::clamp(x, 0.0f, 1.0f);
            // 0 to the power 0 would light points beyond the end.
            att = x > 0.0f ? std::pow(x, light.attenuationPower) : 0.0f;
            // The negated comparison also skips a value that is not a number.
            if (!(att > 0.0f))
                continue;
        }
        const TVec3<float> r = Normalized(rng.NextVector());
        const float s = rng.NextFloat();
        // A radius of 0 puts the point at the light's position each time, which gives hard shadow
        // edges.
        const TVec3<float> lp = light.position + r * (s * light.radius);
        const TVec3<float> toLight = lp - P;
        const float dist = Length(toLight);
        // A light exactly at the point keeps the zero vector instead of dividing by zero; its
        // cosine is then 0 and the light is skipped.
        const TVec3<float> L = dist > 0.0f ? toLight / dist : toLight;
        const float cosine = Dot(L, hit.normal);
        if (!(cosine > 0.0f))
            continue;
        // Traced only after the cheap range and facing tests, since the shadow ray is the costly
        // step.
        const float visibility = light.castShadows ? ShadowTransmission(P, L, dist) : 1.0f;
        const float e = att * light.intensity * visibility;
        if (!(e > 0.0f))
            continue;
        // Without Lambert shading the cosine only decides whether the light counts, not how
        // strongly.
        diffuseSum += lambert ? cosine * e : e;
        if (highlights) {
            // Mirrors the light direction about the normal. The viewer lies towards -dir, so the
            // highlight peaks where R points that way.
            const TVec3<float> R = Normalized(hit.normal * (2.0f * Dot(hit.normal, L)) - L);
            const float c = std::clamp(-Dot(R, dir), 0.0f, 1.0f);
            specularSum += std::pow(c, specExponent) * e;
        }
    }
    if (lightOut) {
        float ambient = ambientLevel_;
        if (skylightLevel_ > 0.0f && ambientLevel_ > 0.0f) {
            TVec3<float> r = rng.NextVector();
            if (Dot(r, hit.normal) < 0.0f)
                r = -r;
            const float v = SkyVisibility(P, Normalized(r));
            // Full visibility leaves the ambient level as it is. With a skylight level of 0.5 and
            // a visibility of 0.2, the factor is 1 - 0.8 * 0.5 = 0.6.
            ambient = ambientLevel_ * (1.0f + (v - 1.0f) * skylightLevel_);
        }
        *lightOut = diffuseSum + ambient;
    }
    if (specularOut)
        *specularOut = specAmount * specularSum;
}

// Walks from surface to surface towards the light and returns the share of light that gets
// through. Occlusion is added up, not multiplied: two surfaces of alpha 0.3 leave 0.4.
float RayScene::ShadowTransmission(const TVec3<float>& point, const TVec3<float>& direction,
                                   float distance) const
{
    TracerRay ray(point, direction, 32, true, distance);
    float occlusion = 0.0f;
    int inside = 0;
    for (int step = 0; step < kMaxSteps; ++step) {
        Intersect(ray);
        if (!ray.Hit() || ray.GeometryId() >= parts_.size())
            break;
        const RayMeshPart& part = *parts_[ray.GeometryId()];
        const ShadingMaterial& m = part.material;
        if (!m.Transparent())
            return 0.0f;
        occlusion += m.DiffuseColor(HitUV(part, ray)).a;
        if (occlusion >= kOpaque)
            return 0.0f;
        // The count still describes the stretch just crossed, from TNear to this hit. Within a
        // body, mode 0 blocks all light, mode 1 adds the absorbed share, and other modes add
        // nothing.
        if (inside > 0) {
            if (m.AbsorptionMode() == 0)
                return 0.0f;
            if (m.AbsorptionMode() == 1) {
                occlusion += 1.0f - AbsorptionLuminance(m, ray.TFar() - ray.TNear());
                if (occlusion >= kOpaque)
                    return 0.0f;
            }
        }
        // Updated only after the test above, which needs the state before this surface. Front
        // faces enter a body, back faces leave it, and thin objects have no inside.
        if (!m.ThinObject())
            inside += ray.backFace ? -1 : 1;
        // Starts just past the hit so that the same surface is not found again. The far end is set
        // anew because a hit shortens it to the hit distance.
        ray.SetTNear(ray.TFar() + 0.001f);
        ray.SetTFar(distance);
        ray.ClearHit();
        if (ray.TNear() >= distance)
            break;
    }
    return 1.0f - occlusion;
}

// Looks at most 10 units along d and returns how open the way is. Nearby surfaces darken more than
// distant ones.
float RayScene::SkyVisibility(const TVec3<float>& point, const TVec3<float>& d) const
{
    TracerRay ray(point, d, 32, true, 10.0f);
    float occlusion = 0.0f;
    int inside = 0;
    const RayMeshPart* last = nullptr;
    for (int step = 0; step < kMaxSteps; ++step) {
        Intersect(ray);
        if (!ray.Hit() || ray.GeometryId() >= parts_.size())
            break;
        const RayMeshPart& part = *parts_[ray.GeometryId()];
        const ShadingMaterial& m = part.material;
        last = &part;
        float a = 1.0f;
        if (m.Transparent()) {
            const float alpha = m.DiffuseColor(HitUV(part, ray)).a;
            a = alpha;
            if (alpha < 1.0f && inside > 0) {
                if (m.AbsorptionMode() == 0)
                    a = 1.0f;
                else if (m.AbsorptionMode() == 1)
                    a = 1.0f - AbsorptionLuminance(m, ray.TFar() - ray.TNear()) + alpha;
            }
        }
        // The weight falls linearly to 0 at 10 units: an opaque surface at distance 4 adds 0.6 and
        // leaves a visibility of 0.4.
        const float next = occlusion + (1.0f - 0.1f * ray.TFar()) * a;
        if (next > 1.0f)
            return 0.0f;
        if (a >= kOpaque)
            return 1.0f - next;
        occlusion = next;
        if (!m.ThinObject())
            inside += ray.backFace ? -1 : 1;
        ray.SetTNear(ray.TFar() + 0.0001f);
        ray.SetTFar(10.0f);
        ray.ClearHit();
        if (ray.TNear() >= 10.0f)
            break;
    }
    // The floor is tested as the plane z = 0, by whether the ray's end lies below it. From height
    // 2 with d.z = -0.5 the end is at -3 and the crossing at distance 4, which adds 0.6.
    if (!floorHidden_ && point.z + ray.TFar() * d.z < 0.0f) {
        const float tf = -point.z / d.z;
        if (tf < 10.0f)
            occlusion += 1.0f - 0.1f * tf;
        return occlusion > 1.0f ? 0.0f : 1.0f - occlusion;
    }
    // The ray ended inside a body, so the last stretch is charged too, with the material of the
    // last surface met.
    if (last && inside > 0) {
        const ShadingMaterial& m = last->material;
        if (m.AbsorptionMode() == 0) {
            occlusion += 1.0f;
        } else if (m.AbsorptionMode() == 1) {
            const float add = 1.0f - AbsorptionLuminance(m, ray.TFar() - ray.TNear());
            if (add > 0.0f)
                occlusion += add;
        }
    }
    return occlusion > 1.0f ? 0.0f : 1.0f - occlusion;
}

} // namespace rayfleet
