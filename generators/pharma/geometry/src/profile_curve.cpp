/*
 * Flattens the curve in two steps: Subdivide collects parameters in an ordered set, then
 * Tessellate evaluates them in ascending order. Intervals share their end parameters, and the set
 * merges these duplicates.
 */
#include <pharmageometry/profile_curve.h>

#include <cmath>

namespace pharma {

ProfileCurve::ProfileCurve(const TVec2<float>& p0, const TVec2<float>& t0, const TVec2<float>& p1,
                           const TVec2<float>& t1, float tolerance)
    : p0(p0), t0(t0), p1(p1), t1(t1), tolerance(tolerance)
{
}

TVec2<float> ProfileCurve::PointAt(float t) const
{
    const float t2 = t * t;
    const float t3 = t2 * t;
    // At t = 0 only h00 is 1 and at t = 1 only h01, the others being 0, so the ends come out
    // exactly as p0 and p1.
    const float h00 = 2.0f * t3 - 3.0f * t2 + 1.0f;
    const float h10 = t3 - 2.0f * t2 + t;
    const float h01 = -2.0f * t3 + 3.0f * t2;
    const float h11 = t3 - t2;
    return {h00 * p0.x + h10 * t0.x + h01 * p1.x + h11 * t1.x,
            h00 * p0.y + h10 * t0.y + h01 * p1.y + h11 * t1.y};
}

void ProfileCurve::Tessellate(std::vector<TVec2<float>>& out)
{
    parameters.clear();
    parameters.insert(0.0f);
    parameters.insert(1.0f);
    Subdivide(p0, p1, 0.0f, 1.0f);
    out.reserve(out.size() + parameters.size());
    for (float t : parameters)
        out.push_back(PointAt(t));
}

namespace {

// The direction of v, or (0, 0) for a vector without length.
TVec2<float> Direction(const TVec2<float>& v)
{
    const float length = Length(v);
    // The zero vector avoids a division by zero; its dot product is 0, which Subdivide reads as a
    // right angle.
    if (length == 0.0f)
        return {0.0f, 0.0f};
    return v / length;
}

} // namespace

void ProfileCurve::Subdivide(const TVec2<float>& pa, const TVec2<float>& pb, float ta, float tb)
{
    const float tm = (ta + tb) * 0.5f;
    const TVec2<float> pm = PointAt(tm);
    const TVec2<float> d0 = Direction(pm - pa);
    const TVec2<float> chord = pb - pa;
    const TVec2<float> d1 = Direction(chord);
    // A dot product that rounds above 1 gives no angle, and then the test is false.
    const float angle = std::acos(Dot(d0, d1));
    // An angle of 0.1 over a chord of 1 exceeds a tolerance of 0.02, but over a chord of 0.1 it
    // does not.
    if (Length(chord) * angle > tolerance) {
        parameters.insert(ta);
        parameters.insert(tm);
        parameters.insert(tb);
    }
    // Halving stops at 1/128, whose midpoints lie on a 1/256 grid. It goes on below a flat
    // interval because an S-bend can cross its chord at the midpoint.
    if (tb - ta > 0.01f) {
        Subdivide(pa, pm, ta, tm);
        Subdivide(pm, pb, tm, tb);
    }
}

} // namespace pharma
