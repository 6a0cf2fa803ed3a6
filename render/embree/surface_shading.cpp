// The colour of one camera sample: surfaces with diffuse light, reflection, transparency and
// refraction through nested media, bump mapping and highlights, and the floor plane as a
// shadow-catching, optionally reflecting ground.
#include "ray_scene.h"

#include <algorithm>
#include <cmath>

namespace rayfleet {

namespace {

// n must have unit length. The direction (1, 0, -1) on a normal (0, 0, 1) becomes (1, 0, 1).
TVec3<float> Reflect(const TVec3<float>& d, const TVec3<float>& n)
{
    return d - n * (2.0f * Dot(d, n));
}

// direction + random offset scaled by blur, kept on the side of direction, normalised.
TVec3<float> Blurred(const TVec3<float>& direction, float blur, Random& rng)
{
    // The sum is turned round if the offset pushed it to the far side. Its length is left as it
    // comes out, and the callers normalise.
    TVec3<float> b = direction + rng.NextVector() * blur;
    if (Dot(direction, b) < 0.0f)
        b = -b;
    return b;
}

} // namespace

Color4 RayScene::Trace(const TVec3<float>& origin, const TVec3<float>& direction, Random& random) const
{
    // The stack of entered media lives here because the recursion below uses it and ends before
    // this function returns.
    MediumEntry stack[kMediumStackSize];
    TracerRay ray(origin, direction, preview_ ? 8 : 64, false, 4096.0f);
    ray.mediumStack = stack;
    HitRecord hit;
    Shade(ray, hit, random);
    return hit.colour;
}

// Tells how much light survives the ray's path through the innermost medium, as a colour and as
// its luminance. The length is taken from the ray, so TFar has to be final before the call.
std::pair<Color4, float> RayScene::MediumTransmittance(const TracerRay& ray) const
{
    const RayMeshPart* top =
        ray.mediumDepth > 0 && ray.mediumStack ? ray.mediumStack[ray.mediumDepth - 1].part : nullptr;
    if (!top || top->material.AbsorptionMode() == 2)
        return {{1.0f, 1.0f, 1.0f, 1.0f}, 1.0f};
    if (top->material.AbsorptionMode() == 0)
        return {{0.0f, 0.0f, 0.0f, 1.0f}, 0.0f};
    const float d = ray.TFar() - ray.TNear();
    const TVec3<float>& k = top->material.Absorption();
    const Color4 t{std::exp(k.x * d), std::exp(k.y * d), std::exp(k.z * d), 1.0f};
    return {t, Luminance(t)};
}

// Finds what the ray meets and leaves its colour in hit, calling itself through the reflection,
// refraction and floor functions. False means that the ray left the scene; hit.colour then holds
// the background or environment, which callers may replace.
bool RayScene::Shade(TracerRay& ray, HitRecord& hit, Random& rng) const
{
    Intersect(ray);
    const TVec3<float> origin = ray.Origin();
    const TVec3<float> direction = ray.Direction();
    bool floor = false;
    if (!ray.Hit()) {
        if (direction.z >= 0.0f || floorHidden_) {
            hit.colour = environment_.Lookup(direction, ray.secondary);
            return false;
        }
        floor = true;
    } else if (ray.GeometryId() >= parts_.size()) {
        // A hit on geometry without a mesh part gets a fixed dark grey.
        hit.colour = {0.25f, 0.25f, 0.25f, 1.0f};
        return true;
    } else {
        hit.position = origin + direction * ray.TFar();
        // Geometry below the floor plane is hidden by the floor.
        if (!floorHidden_ && hit.position.z < -0.0001f && direction.z < 0.0f)
            floor = true;
    }

    if (floor) {
        // The floor is the plane z = 0: from height 2 with direction.z = -0.5, t is 4. Both ways
        // here require a negative direction.z, so the division is never by zero.
        const float t = -origin.z / direction.z;
        hit.position = origin + direction * t;
        hit.position.z = 0.0f;
        hit.part = nullptr;
        hit.normal = {0.0f, 0.0f, 1.0f};
        hit.backFace = false;
        hit.geometryId = -1;
        // The ray may have ended at geometry below the floor. Its end is moved up first, so that
        // the medium is measured only as far as the floor.
        ray.SetTFar(t);
        const auto medium = MediumTransmittance(ray);
        hit.colour = medium.first * ShadeFloor(hit, ray, rng);
        return true;
    }

    const auto medium = MediumTransmittance(ray);
    const Color4& T = medium.first;
    const float lum = medium.second;
    const RayMeshPart* part = parts_[ray.GeometryId()];
    const ShadingMaterial& m = part->material;
    const float u = ray.hit.hit.u, v = ray.hit.hit.v;
    const bool haveTriangle = ray.PrimitiveId() < part->triangles.size();
    if (haveTriangle) {
        const TriangleRecord& tri = part->triangles[ray.PrimitiveId()];
        hit.normal = Normalized(Interpolate(tri.normal, u, v));
        hit.uv = Interpolate(tri.uv, u, v);
    }
    hit.backFace = ray.backFace;
    hit.part = part;
    hit.geometryId = int(ray.GeometryId());

    if (!hit.backFace) {
        hit.colour = m.DiffuseColor(hit.uv);
        TVec3<float> n;
        if (haveTriangle && m.BumpNormalAt(hit.uv, n)) {
            const TriangleRecord& tri = part->triangles[ray.PrimitiveId()];
            const float b = m.BumpLevel();
            // The level blends between the flat normal (0, 0, 1) and the one from the map. At
            // level 0.5, (0.6, 0, 0.8) becomes (0.3, 0, 0.9), and at 0 the surface normal remains.
            const TVec3<float> nb{n.x * b, n.y * b, (n.z - 1.0f) * b + 1.0f};
            hit.normal = Normalized(Interpolate(tri.tangent, u, v) * nb.x +
                                    Interpolate(tri.binormal, u, v) * nb.y + hit.normal * nb.z);
        }
    } else {
        // Zero alpha on a back face, together with R = 0 below, makes transmit 1, so a ray inside
        // an object goes entirely to TraceRefraction.
        hit.colour = {0.0f, 0.0f, 0.0f, 0.0f};
    }

    float R = hit.backFace ? 0.0f : m.ReflectionAmount(hit.uv, hit.normal, direction, ray.CurrentIndex());
    // The three shares add up to 1. Opacity 0.25 with R = 0.2 gives transmit = 0.75 * 0.8 = 0.6
    // and leaves 0.2 for diffuse.
    float transmit = (1.0f - hit.colour.a) * (1.0f - R);
    const float diffuse = (1.0f - R) - transmit;
    // The preview follows one branch instead of two, picked in proportion to its share. With R =
    // 0.2 and transmit = 0.6, reflection is chosen a quarter of the time and then counts 0.8,
    // which averages to the same 0.2.
    if (preview_ && ray.weight <= 1.0f && R > 0.0f && transmit > 0.0f) {
        const float x = rng.NextFloat();
        const float p = R / (R + transmit);
        if (x < p) {
            R = R + transmit;
            transmit = 0.0f;
        } else {
            transmit = R + transmit;
            R = 0.0f;
        }
    }

    float light = 1.0f, specular = 0.0f;
    if (!hit.backFace) {
        // Diffuse light is skipped where it would hardly show; light then stays 1. Highlights are
        // asked for regardless.
        const bool lit = lum * diffuse > 0.001f && !ray.Exhausted();
        DirectLighting(hit, rng, ray, lit ? &light : nullptr, &specular);
    }
    hit.colour.r *= light * diffuse;
    hit.colour.g *= light * diffuse;
    hit.colour.b *= light * diffuse;
    hit.colour.a = diffuse;
    if (R > 0.0f)
        hit.colour += TraceReflection(ray, hit, rng, lum * R) * R;
    if (transmit > 0.0f)
        hit.colour += TraceRefraction(ray, hit, rng, lum * transmit) * transmit;
    // The medium in front dims all that was gathered so far, while the highlight is added
    // afterwards with the reflection tint.
    hit.colour = hit.colour * T;
    if (specular > 0.0f) {
        const Color4& tint = m.ReflectionTint();
        hit.colour.r += tint.r * specular;
        hit.colour.g += tint.g * specular;
        hit.colour.b += tint.b * specular;
    }
    return true;
}

Color4 RayScene::TraceReflection(const TracerRay& ray, const HitRecord& hit, Random& rng, float factor) const
{
    const TVec3<float> direction = ray.Direction();
    // An exhausted ray ends the recursion with what lies in its own direction, so the picture gets
    // a plausible colour instead of a black spot.
    if (ray.Exhausted())
        return environment_.Lookup(direction, ray.secondary);
    const ShadingMaterial& m = hit.part->material;
    TVec3<float> R = Reflect(direction, hit.normal);
    const float blur = m.ReflectionBlurAt(hit.uv);
    if (blur > 0.0f)
        R = Normalized(Blurred(R, blur, rng));
    const Color4& tint = m.ReflectionTint();
    if (m.PhysicalReflection()) {
        // The start is lifted off the surface along the normal, so that the reflected ray does not
        // hit the same spot again.
        TracerRay child(ray, hit.position + hit.normal * 0.001f, R, 1000.0f, factor);
        child.secondary = true;
        HitRecord childHit;
        const bool ok = Shade(child, childHit, rng);
        // On a miss the colour already comes from the environment; the material's own map replaces
        // it if there is one.
        if (!ok)
            m.LookupReflectionMap(-R, childHit.colour);
        return childHit.colour * tint;
    }
    Color4 c;
    if (m.LookupReflectionMap(-R, c))
        return c * tint;
    return tint;
}

Color4 RayScene::TraceRefraction(const TracerRay& ray, const HitRecord& hit, Random& rng, float factor) const
{
    const TVec3<float> direction = ray.Direction();
    if (ray.Exhausted())
        return environment_.Lookup(direction, ray.secondary);
    const ShadingMaterial& m = hit.part->material;
    TVec3<float> out = direction;
    int op = 0;
    if (!m.ThinObject()) {
        const bool entering = !hit.backFace;
        // The ratio of the index on the incoming side to the one beyond: 1 / 1.5 on entering glass
        // from air, 1.5 on leaving it.
        const float eta =
            entering ? ray.CurrentIndex() / m.RefractionIndex() : m.RefractionIndex() / ray.OuterIndex();
        const TVec3<float> rawN = entering ? hit.normal : -hit.normal;
        const TVec3<float> d = Normalized(direction);
        const TVec3<float> n = Normalized(rawN);
        const float c = -Dot(d, n);
        // k is the squared cosine of the refracted angle. Leaving glass at 45 degrees gives 1 -
        // 0.5 * 2.25 = -0.125: no refracted ray exists, t stays zero and the ray is mirrored back
        // inside.
        const float k = 1.0f - (1.0f - c * c) * eta * eta;
        TVec3<float> t{0.0f, 0.0f, 0.0f};
        if (k > 0.0f)
            t = d * eta + n * (eta * c - std::sqrt(std::fabs(k)));
        if (t.x == 0.0f && t.y == 0.0f && t.z == 0.0f) {
            out = direction - rawN * (2.0f * Dot(rawN, direction));
            op = 0;
        } else {
            out = t;
            // op records the change of medium: 1 on entering, -1 on leaving, and 0 for thin
            // objects and total reflection, where the ray stays in the medium it was in.
            op = entering ? 1 : -1;
        }
    }
    const float blur = m.RefractionBlur();
    if (blur > 0.0f)
        out = Blurred(out, blur, rng);
    out = Normalized(out);
    // The offset follows the new direction rather than the normal, since the ray may go on through
    // the surface or turn back from it.
    TracerRay child(ray, hit.position + out * 0.001f, out, 1000.0f, factor);
    child.UpdateStack(op, uint32_t(hit.geometryId), hit.part);
    HitRecord childHit;
    Shade(child, childHit, rng);
    return childHit.colour;
}

// The floor has no colour of its own: it shows the background, darkened by shadow and optionally
// overlaid with a reflection. Fully lit and without reflection it cannot be told from the
// background.
Color4 RayScene::ShadeFloor(const HitRecord& hit, const TracerRay& ray, Random& rng) const
{
    const TVec3<float> direction = ray.Direction();
    const Color4 bg = environment_.Lookup(direction, ray.secondary);
    float L = 0.0f, specular = 0.0f;
    DirectLighting(hit, rng, ray, &L, &specular);
    if (floorReflection_) {
        TVec3<float> R{direction.x, direction.y, -direction.z};
        if (floorReflectionBlur_ > 0.0f) {
            TVec3<float> b = Blurred(R, floorReflectionBlur_, rng);
            // Blur must not send the reflected ray below the floor.
            b.z = std::fabs(b.z);
            R = Normalized(b);
        }
        TracerRay child(ray, hit.position + TVec3<float>{0.0f, 0.0f, 0.0001f}, R, 1000.0f,
                        floorReflectionLevel_);
        child.secondary = true;
        HitRecord childHit;
        const bool ok = Shade(child, childHit, rng);
        Color4 c = bg;
        if (ok) {
            float a = childHit.colour.a * floorReflectionLevel_;
            // Reflections fade with the height of what they show: at decay 0.5, a point 2 units up
            // keeps half its strength.
            if (a > 0.0f)
                a *= std::pow(1.0f - floorReflectionDecay_, std::fabs(childHit.position.z) * 0.5f);
            if (a > 0.0f) {
                const float keep = bg.a * (1.0f - a);
                c = {bg.r * keep + childHit.colour.r * a, bg.g * keep + childHit.colour.g * a,
                     bg.b * keep + childHit.colour.b * a, keep + a};
            }
        }
        if (L < 1.0f) {
            // The shadow is a black layer of opacity 1 - L over c. For L = 0.25 an opaque c keeps
            // a quarter of its colour and alpha 1; a fully transparent one gives black with alpha
            // 0.75.
            const float alpha = c.a * L + (1.0f - L);
            const float s = alpha != 0.0f ? L * c.a / alpha : 0.0f;
            return {c.r * s, c.g * s, c.b * s, alpha};
        }
        return c;
    }
    if (L == 1.0f)
        return bg;
    // A transparent background still receives the shadow: L = 0.4 gives black with alpha 0.6.
    return {bg.r * L, bg.g * L, bg.b * L, std::clamp(bg.a + std::clamp(1.0f - L, 0.0f, 1.0f), 0.0f, 1.0f)};
}

} // namespace rayfleet
