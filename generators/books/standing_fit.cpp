#include "standing_fit.h"

namespace {

// (value - from) / (to - from) clamped to 0 ... 1; NaN gives 0. Without a span, the middle.
float Ramp(float value, float from, float to)
{
    if (!(to > from))
        return 0.5f;
    const float t = (value - from) / (to - from);
    if (!(t > 0.0f))
        return 0.0f;
    return t > 1.0f ? 1.0f : t;
}

} // namespace

std::vector<Vertex> FitStandingVertices(const std::vector<Vertex>& source, const StandingFit& fit)
{
    const TVec3<float> e = BoxExtents3(fit.modelBox);
    const TVec3<float> lo = fit.modelBox.IsValid() ? fit.modelBox.min : TVec3<float>{0.0f, 0.0f, 0.0f};
    const float f = fit.rigidFraction;
    // A model without a spine thickness cannot be given one: it keeps its scale.
    const float s = e.y > 0.0f ? fit.thickness / e.y : 1.0f;

    const float x0 = (lo.x + f * e.x) * s, x1 = (lo.x + (1 - f) * e.x) * s;
    const float dx = (fit.width - e.x * s) / 2;
    const float z0 = (lo.z + f * e.z) * s, z1 = (lo.z + (1 - f) * e.z) * s;
    const float dz = fit.height - e.z * s;

    std::vector<Vertex> out = source;
    for (Vertex& v : out) {
        v.pos = v.pos * s;
        const float tx = Ramp(v.pos.x, x0, x1);
        v.pos.x = v.pos.x + tx * 2 * dx - dx;
        const float tz = Ramp(v.pos.z, z0, z1);
        v.pos.z = v.pos.z + tz * dz;
        if (s != 0.0f) {
            const TVec3<float> n = v.normal * (1.0f / s);
            const float length = Length(n);
            if (length > 0.0f)
                v.normal = n / length;
        }
    }
    return out;
}
