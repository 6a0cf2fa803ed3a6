/*
 * Shades a ray recursively. Trace looks for the nearest hit in the tree or on the floor plane z =
 * 0, splits the light there into reflected, transmitted and surface shares, and blends what each
 * share brings. Spawn makes the child rays for the first two, and these go back through Trace,
 * with the weight shrinking and the bounce count growing until a cutoff answers with the
 * environment. Shadow catchers leave this path early and tint the environment instead. Mailbox, id
 * generator and random source are shared by the whole recursion and change as it runs.
 */
#include "material_ray_tracer.h"

#include "kdtree_trace.h"
#include "render_scene.h"
#include "rendering_material.h"
#include "scene_environment.h"
#include "scene_lighting.h"
#include "scene_materials.h"

#include <algorithm>
#include <cmath>

namespace {

// A reflection whose share falls below this returns transparent black. The weight limit below
// works differently: a ray under it gets the environment colour, so deep paths don't end in black.
constexpr float kMinimumBranch = 0.003921569f; // 1 / 255
constexpr float kMinimumWeight = 0.01f;

inline float Clamp01(float x)
{
    return std::min(std::max(x, 0.0f), 1.0f);
}

} // namespace

MaterialRayTracer::MaterialRayTracer(const RenderScene& scene, RayMailbox& mailbox, IRayIdGenerator& ids,
                                     bool draft, bool depthOfField, IComputeLighting& lighting)
    : mailbox_(mailbox), ids_(ids), scene_(scene), lighting_(lighting), draft_(draft),
      depthOfField_(depthOfField)
{
}

ColorRGBA MaterialRayTracer::Environment(const RayRecord& ray) const
{
    ColorRGBA c;
    scene_.environment->Lookup(ray.direction, ray.secondary != 0, c);
    return c;
}

bool MaterialRayTracer::Trace(const RayRecord& R, HitRecord& H, ColorRGBA& out)
{
    const IRenderingMaterial* floor = scene_.floor;
    bool onFloor = false;
    if (FindNearestHit(*scene_.tree, R, H, mailbox_)) {
        // The small tolerance keeps geometry resting on the floor visible; without it, rounding a
        // hit to just under zero would let the floor cover it.
        if (H.position.z < -0.0001f && floor)
            onFloor = true; // the floor hides what lies below it
        else
            H.material = scene_.materials->GetMaterial(H.triangle);
    } else {
        // The tree found nothing, so the ray can meet the floor only by heading down. Level and
        // rising rays, and scenes with no floor, get the environment.
        if (R.direction.z >= 0.0f || !floor) {
            out = Environment(R);
            return false;
        }
        onFloor = true;
    }
    if (onFloor) {
        const TVec3f& d = R.direction;
        const TVec3f& o = R.origin;
        // A ray that starts below the floor and runs level with it never meets it.
        if (d.z == 0.0f) {
            out = Environment(R);
            return false;
        }
        // Solves o.z + s * d.z = 0. From height 2 with d.z = -0.5, s is 4, so the hit lies four
        // direction lengths along the ray. The division relies on the level-ray test above.
        const float s = -o.z / d.z;
        H.material = floor;
        H.normal = {0.0f, 0.0f, 1.0f};
        H.tangent = {1.0f, 0.0f, 0.0f};
        H.binormal = {0.0f, 1.0f, 0.0f};
        H.uv = {0.0f, 0.0f};
        H.exit = false;
        H.triangle = nullptr;
        H.position = {o.x + s * d.x, o.y + s * d.y, 0.0f};
    }
    const IRenderingMaterial* m = H.material;
    if (!m) {
        out = Environment(R);
        return false;
    }

    // Absorption by the medium the ray has travelled through.
    ColorRGBA T{1.0f, 1.0f, 1.0f, 1.0f};
    // Luminance of T. It scales only the weights handed to child rays, so branches behind a dark
    // medium get fewer samples or are dropped; the colour itself is multiplied by T once, at the
    // end.
    float L = 1.0f;
    if (R.insideCount > 0 || H.exit) {
        // On exit the distance just covered lay inside the object being left, so its own material
        // absorbs. Otherwise it is the medium the ray was carrying.
        const IRenderingMaterial* medium = H.exit ? m : R.medium;
        if (medium) {
            const int mode = medium->GetAbsorptionMode();
            if (mode == 1) {
                const float delta = Distance(R.origin, H.position);
                const TVec3<float>& k = medium->GetAbsorption();
                // The exponent has no minus sign, so a coefficient must be negative to darken:
                // -0.5 over a distance of 2 gives exp(-1), about 0.37. Alpha stays 1, so
                // absorption never alters coverage.
                T = {std::exp(k.x * delta), std::exp(k.y * delta), std::exp(k.z * delta), 1.0f};
                L = Luminance(T);
            } else if (mode == 0) {
                T = {0.0f, 0.0f, 0.0f, 1.0f};
                L = 0.0f;
            }
        }
    }

    H.view = Normalized(-R.direction);
    H.normal = Normalized(H.normal);

    ColorRGBA c{0.0f, 0.0f, 0.0f, 0.0f};
    // On exit c keeps alpha 0 and ReflectionAmount returns 0, which makes t = 1 and f = 0: the
    // back side of a surface passes everything on and adds no colour of its own.
    if (!H.exit) {
        TVec3f perturbation;
        if (m->GetNormalPerturbation(H.uv, perturbation)) {
            const TVec3f bumped =
                H.tangent * perturbation.x + H.binormal * perturbation.y + H.normal * perturbation.z;
            // The bump level blends between the plain normal (0) and the perturbed one (1). The
            // blend is shorter than a unit vector, and the reflection and refraction formulas need
            // unit length, hence the second normalization.
            H.normal = Normalized(H.normal + (bumped - H.normal) * m->GetBumpLevel());
        }
        m->GetDiffuse(H.uv, c);
    }

    const float r = m->HasReflection() ? ReflectionAmount(H, Normalized(R.direction)) : 0.0f;
    // r, t and f add up to 1. With r = 0.2 and a diffuse alpha of 0.75, t = 0.25 * 0.8 = 0.2 and f
    // = 0.8 - 0.2 = 0.6.
    const float t = (1.0f - c.a) * (1.0f - r);
    const float f = (1.0f - r) - t;

    float light = 1.0f;
    float specular = 0.0f;
    if (!H.exit) {
        // Diffuse light is requested only where it can show: the ray still counts and the surface
        // share is noticeable, or a shadow catcher needs it for its shadow. Otherwise null is
        // passed and light keeps its 1. Specular is requested either way.
        const bool wanted = R.weight > kMinimumWeight && (L * f > 0.001f || m->IsShadowCatcher());
        lighting_.Compute(H, wanted ? &light : nullptr, &specular);
    }

    // Has to follow the lighting call, because light is the shadow that gets drawn. The false
    // result tells reflection callers that no real surface was met.
    if (!H.exit && m->IsShadowCatcher()) {
        ShadowCatcher(R, H, light, out);
        return false;
    }

    out = {c.r * light * f, c.g * light * f, c.b * light * f, f};
    if (r > 0.0f)
        out += TraceReflection(L * r, R, H) * r;
    if (t > 0.0f)
        out += TraceTransmission(L * t, R, H) * t;
    // Highlights are added on top of the three shares and leave alpha alone, so a channel can rise
    // above 1 here. Coming before the product with T, they are absorbed like the rest.
    if (specular > 0.0f) {
        const ColorRGBA& sc = m->GetSpecularColor();
        out.r += specular * sc.r;
        out.g += specular * sc.g;
        out.b += specular * sc.b;
    }
    out = out * T;
    return true;
}

// Shows the environment darkened by the shadow, with alpha raised so that the shadow survives on a
// transparent background. With light 0.7 over an environment of alpha 0, the plain path gives
// alpha 0.3.
void MaterialRayTracer::ShadowCatcher(const RayRecord& R, const HitRecord& H, float light, ColorRGBA& out)
{
    out = Environment(R);
    const IRenderingMaterial* m = H.material;
    if (!m->HasReflection()) {
        out.r *= light;
        out.g *= light;
        out.b *= light;
        const float s = Clamp01(1.0f - light);
        out.a = Clamp01(out.a + s);
        return;
    }
    const float r2 = ReflectionAmount(H, Normalized(R.direction));
    const ColorRGBA q = TraceShadowCatcherReflection(r2, R, H);
    if (q.a > 0.0f) {
        // Lays the reflection over the environment. q.a already contains the reflected fraction
        // r2, so r2 must not be multiplied in again.
        const float keep = (1.0f - q.a) * out.a;
        out.r = q.r * q.a + out.r * keep;
        out.g = q.g * q.a + out.g * keep;
        out.b = q.b * q.a + out.b * keep;
        out.a = (1.0f - q.a) * out.a + q.a;
    }
    if (light < 1.0f) {
        const float s = 1.0f - light;
        // Lays a black layer of opacity s over the result. Light 0.75 on an opaque background
        // gives A = 1 and scale 0.75; at alpha 0.5, A is 0.625 and scale 0.6. The zero test guards
        // the division.
        const float A = (1.0f - s) * out.a + s;
        const float scale = A != 0.0f ? (1.0f - s) * out.a / A : 0.0f;
        out.r *= scale;
        out.g *= scale;
        out.b *= scale;
        out.a = A;
    }
}

float MaterialRayTracer::ReflectionAmount(const HitRecord& H, const TVec3f& d)
{
    if (H.exit)
        return 0.0f;
    const IRenderingMaterial* m = H.material;
    float r;
    if (!m->IsFresnelReflection()) {
        r = m->GetReflectionLevel();
    } else {
        const float n = m->GetRefractionIndex();
        // The clamp absorbs rounding that pushes the dot product past 1, and the absolute value
        // makes the result independent of which side the normal faces.
        const float cosI = std::fabs(std::min(std::max(Dot(d, H.normal), -1.0f), 1.0f));
        const float sinT = (1.0f / n) * std::sqrt(std::max(0.0f, 1.0f - cosI * cosI));
        const float sin2T = sinT * sinT;
        // Almost no refracted ray is left, so the surface counts as a full mirror and only the
        // mask limits it. This needs an index near or below 1.
        if (sin2T > 0.9999f)
            return m->GetReflectionMask(H.uv);
        const float cosT = std::sqrt(1.0f - sin2T);
        const float rs = (n * cosT - cosI) / (cosI + n * cosT);
        const float rp = (cosT - n * cosI) / (n * cosI + cosT);
        r = (rs * rs + rp * rp) * 0.5f;
    }
    return r * m->GetReflectionMask(H.uv);
}

int MaterialRayTracer::SampleCount(int samples, float product, float blur) const
{
    // Written as a negated comparison so that a NaN blur also ends at one sample. With depth of
    // field one is enough as well, since outside draft SubSample averages 32 camera rays.
    if (draft_ || depthOfField_ || !(blur >= 0.01f))
        return 1;
    // The product is the sample setting scaled by the ray's weight, so faint rays branch less: 16
    // samples at weight 0.3 give 4.8, cut to 4. A result under 2 becomes 1, and the setting is the
    // upper limit.
    const int s = int(product);
    return s < 2 ? 1 : std::min(s, samples);
}

// Builds a child that inherits medium, inside count and secondary flag; callers overwrite what
// their branch changes. The fresh id matters because the mailbox is keyed by ray id. Weights
// multiply down the path: 0.5 and then 0.4 leave 0.2. The sampled mark passes to all descendants.
RayRecord MaterialRayTracer::Spawn(const RayRecord& parent, const HitRecord& hit, const TVec3f& offset,
                                   const TVec3f& direction, float w, int count) const
{
    RayRecord ray;
    ray.id = ids_.Next();
    ray.bounceDepth = parent.bounceDepth + 1;
    ray.insideCount = parent.insideCount;
    ray.secondary = parent.secondary;
    ray.weight = parent.weight * w;
    ray.sampled = uint8_t(count > 1 || parent.sampled);
    ray.medium = parent.medium;
    // The small offset lifts the start off the surface so that the child doesn't hit it again at
    // once. Set also works out the slopes, so a later change of direction would need them
    // recomputed.
    ray.Set(hit.position + offset * 0.001f, direction, 1000.0f);
    return ray;
}

// Averages one or more mirrored rays. The result is not yet scaled by w, which only steers weight
// and cutoffs; Trace multiplies by r. Past the weight or bounce limit it returns the environment
// as seen along the incoming ray.
ColorRGBA MaterialRayTracer::TraceReflection(float w, const RayRecord& R, const HitRecord& H)
{
    if (R.weight < kMinimumWeight || R.bounceDepth > kMaximumBounces)
        return Environment(R);
    ColorRGBA result{0.0f, 0.0f, 0.0f, 0.0f};
    if (w < kMinimumBranch)
        return result;
    const IRenderingMaterial* m = H.material;
    const float blur = m->GetReflectionBlur(H.uv);
    const int N = m->GetReflectionSamples();
    const int count = SampleCount(N, float(N) * R.weight, blur);
    const bool physical = m->IsPhysicalReflection();
    // Mirror direction d - 2(d.n)n. It needs the unit normal prepared in Trace and keeps the
    // length of the incoming direction.
    const TVec3f M = R.direction - H.normal * (2.0f * Dot(R.direction, H.normal));

    ColorRGBA sum{0.0f, 0.0f, 0.0f, 0.0f};
    int hits = 0;
    for (int i = 0; i < count; ++i) {
        TVec3f dir = M;
        if (blur > 0.0f) {
            dir = M + random_.NextVector() * blur;
            // A large random offset can turn the ray against the mirror direction; flipping it
            // brings it back into the same half space.
            if (Dot(dir, M) < 0.0f)
                dir = -dir;
        }
        ColorRGBA sample{0.0f, 0.0f, 0.0f, 0.0f};
        bool traced = false;
        if (physical) {
            RayRecord ray = Spawn(R, H, H.normal, dir, w, count);
            ray.secondary = 1;
            ray.medium = m;
            HitRecord hit;
            traced = Trace(ray, hit, sample);
        }
        // The reflection texture stands in when nothing is traced or when Trace met no real
        // surface. If there is no texture, a traced ray keeps the environment colour Trace wrote,
        // while an untraced one becomes white.
        if (!physical || !traced) {
            ColorRGBA texture;
            if (m->GetReflectionColor(-dir, texture))
                sample = texture;
            else if (!physical)
                sample = {1.0f, 1.0f, 1.0f, 1.0f};
        }
        if (sample.a > 0.0f && sample.a * w > 0.0f) {
            sum += sample;
            ++hits;
        }
    }
    if (sum.a > 0.0f) {
        // Colour is averaged over the samples that contributed, alpha over all taken. Four opaque
        // hits out of eight keep their full colour at alpha 0.5. A positive sum.a guarantees that
        // hits isn't zero.
        result = {sum.r / float(hits), sum.g / float(hits), sum.b / float(hits), sum.a / float(count)};
        result = result * m->GetReflectionTint();
    }
    return result;
}

// Differs from TraceReflection in that misses are dropped instead of showing the environment,
// which ShadowCatcher has already put underneath. The returned alpha includes w.
ColorRGBA MaterialRayTracer::TraceShadowCatcherReflection(float w, const RayRecord& R, const HitRecord& H)
{
    if (R.weight < kMinimumWeight || R.bounceDepth > kMaximumBounces)
        return Environment(R);
    ColorRGBA result{0.0f, 0.0f, 0.0f, 0.0f};
    if (w < kMinimumBranch)
        return result;
    const IRenderingMaterial* m = H.material;
    const float blur = m->GetReflectionBlur(H.uv);
    const int N = m->GetReflectionSamples();
    const int count = SampleCount(N, float(N) * R.weight, blur);
    const float decay = m->GetReflectionDecay();
    const TVec3f M = R.direction - H.normal * (2.0f * Dot(R.direction, H.normal));

    ColorRGBA sum{0.0f, 0.0f, 0.0f, 0.0f};
    int hits = 0;
    for (int i = 0; i < count; ++i) {
        TVec3f dir = M;
        if (blur > 0.0f) {
            dir = M + random_.NextVector() * blur;
            if (Dot(dir, M) < 0.0f)
                dir = -dir;
        }
        dir = Normalized(dir);
        RayRecord ray = Spawn(R, H, H.normal, dir, w, count);
        ray.secondary = 1;
        ray.medium = m;
        HitRecord hit;
        ColorRGBA sample;
        if (!Trace(ray, hit, sample))
            continue; // misses and shadow catchers add nothing
        float a = sample.a * w;
        // Fades reflections with the height of the reflected point. With decay 0.5, a hit at
        // height 4 keeps 0.5 squared, a quarter of its alpha.
        if (decay > 0.0f && a > 0.0f)
            a *= std::pow(1.0f - decay, std::fabs(hit.position.z) * 0.5f);
        if (sample.a > 0.0f && a > 0.0f) {
            sum += ColorRGBA{sample.r, sample.g, sample.b, a};
            ++hits;
        }
    }
    if (sum.a > 0.0f)
        result = {sum.r / float(hits), sum.g / float(hits), sum.b / float(hits), sum.a / float(count)};
    return result;
}

ColorRGBA MaterialRayTracer::TraceTransmission(float w, const RayRecord& R, const HitRecord& H)
{
    const IRenderingMaterial* m = H.material;
    if (m->IsShadowCatcher() || R.weight < kMinimumWeight || R.bounceDepth > kMaximumBounces)
        return Environment(R);
    const float blur = m->GetRefractionBlur();
    const int N = m->GetRefractionSamples();
    // Unlike the reflection branches, w also enters the sample count: 16 samples at weight 1 and w
    // = 0.5 give 8.
    const int count = SampleCount(N, float(N) * R.weight * w, blur);

    // The refraction formula expects a normal that opposes the ray, so the normal is turned round
    // on exit.
    TVec3f side = H.exit ? -H.normal : H.normal;
    int inside = R.insideCount;
    const IRenderingMaterial* medium = m;
    const TVec3f d = Normalized(R.direction);
    const TVec3f n = Normalized(side);
    TVec3f D;
    if (m->IsThinObject()) {
        D = R.direction;
    } else {
        // Ratio of the index being left to the one being entered, with 1 assumed outside the
        // object: 1/n going in, n coming out.
        float eta = m->GetRefractionIndex();
        if (!H.exit)
            eta = 1.0f / eta;
        const float c = -Dot(d, n);
        // A value of k at or below 0 means no refracted ray exists, and the zero vector marks that
        // for the test below. Leaving index 1.5 with c = 0.5 gives k = 1 - 0.75 * 2.25 = -0.69.
        // Entering with the same c gives 0.67, and the ray bends.
        const float k = 1.0f - (1.0f - c * c) * eta * eta;
        D = k <= 0.0f ? TVec3f{0.0f, 0.0f, 0.0f} : n * (c * eta - std::sqrt(std::fabs(k))) + d * eta;
    }
    if (D != TVec3f{0.0f, 0.0f, 0.0f}) {
        // Thin objects have no interior, so crossing one leaves the count alone. For the others it
        // must rise and fall in pairs, since Trace applies the carried medium only while it is
        // above 0.
        if (!m->IsThinObject())
            inside += H.exit ? -1 : 1;
    } else {
        // Total internal reflection: the ray stays inside, in the medium it came through.
        D = d - n * (2.0f * Dot(d, n));
        // The reflected ray leaves on the opposite side, so side turns too. Otherwise the blur
        // test below would flip every sample back through the surface.
        side = -side;
        medium = R.medium;
    }

    ColorRGBA sum{0.0f, 0.0f, 0.0f, 0.0f};
    int hits = 0;
    for (int i = 0; i < count; ++i) {
        TVec3f dir = D;
        if (blur > 0.0f) {
            dir = D + random_.NextVector() * (blur * 0.07f);
            if (Dot(dir, side) > 0.0f)
                dir = -dir;
            dir = Normalized(dir);
        }
        // The start is moved along the ray itself, not along the normal, which puts it past the
        // surface in the direction of travel, whether entering, leaving or reflecting.
        RayRecord ray = Spawn(R, H, dir, dir, w, count);
        ray.insideCount = inside;
        ray.medium = medium;
        HitRecord hit;
        ColorRGBA sample;
        // The result is ignored on purpose: on a miss, sample holds the environment, which is what
        // should be seen through the object.
        Trace(ray, hit, sample);
        if (sample.a > 0.0f) {
            sum += sample;
            ++hits;
        }
    }
    ColorRGBA result{0.0f, 0.0f, 0.0f, 0.0f};
    if (sum.a > 0.0f)
        result = {sum.r / float(hits), sum.g / float(hits), sum.b / float(hits), sum.a / float(count)};
    return result;
}
