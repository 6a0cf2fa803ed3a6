/*
 * Turns a cubic Hermite segment into a polyline fine enough to revolve or to test for a hit.
 * FlattenProfileCurve limits the tangents and builds a temporary ProfileFlattener, whose
 * constructor does all the work. Repeated halving first collects parameters in an ordered set,
 * then each one is evaluated for its position and normal. The hit test goes through the same
 * flattening and measures against the resulting chords.
 */
#include "profile_flattening.h"

#include <cmath>

namespace {

float Length(const TVec2<float>& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

TVec2<float> Unit(const TVec2<float>& v)
{
    const float length = Length(v);
    return length > 0.0f ? TVec2<float>{v.x / length, v.y / length} : TVec2<float>{0.0f, 0.0f};
}

TVec2<float> Minus(const TVec2<float>& a, const TVec2<float>& b)
{
    return {a.x - b.x, a.y - b.y};
}

// Shortens without turning: with a limit of 6, a tangent of length 8 is scaled by 0.75. When both
// ends of a segment coincide the limit is 0, so its tangents vanish and it shrinks to a point.
TVec2<float> Limited(const TVec2<float>& tangent, float limit)
{
    const float length = Length(tangent);
    if (length > limit) {
        const float factor = limit / length;
        return {tangent.x * factor, tangent.y * factor};
    }
    return tangent;
}

} // namespace

void FlattenProfileCurve(const sCurve& curve, std::vector<ProfileSample>& samples, float tolerance)
{
    // Keeps the Bezier handles within one chord of their points.
    const float limit = 3.0f * Length(Minus(curve.p1, curve.p0));
    ProfileFlattener(curve.p0, Limited(curve.t0, limit), curve.p1, Limited(curve.t1, limit), tolerance,
                     samples);
}

ProfileFlattener::ProfileFlattener(const TVec2<float>& p0, const TVec2<float>& t0, const TVec2<float>& p1,
                                   const TVec2<float>& t1, float tolerance,
                                   std::vector<ProfileSample>& samples)
    : p0(p0), t0(t0), p1(p1), t1(t1), tolerance(tolerance)
{
    // Both ends are always kept, so even a straight segment yields two samples. The set sorts the
    // parameters and drops repeats; halving from 0 and 1 gives exact floats, so shared ends
    // compare equal.
    parameters.insert(0.0f);
    parameters.insert(1.0f);
    Subdivide(p0, p1, 0.0f, 1.0f);

    samples.reserve(samples.size() + parameters.size());
    for (float t : parameters) {
        const TVec2<float> position = Point(t);
        TVec2<float> derivative = Derivative(t);
        // A zero end tangent makes the derivative vanish at that end.
        if (Length(derivative) < 0.001f)
            derivative = Minus(p1, p0);
        const TVec2<float> u = Unit(derivative);
        samples.push_back({position.x, position.y, u.y, -u.x, 0.0f});
    }
}

// At t 0 and 1 the weights are exactly 1 and 0, so a segment ends precisely on its points.
TVec2<float> ProfileFlattener::Point(float t) const
{
    const float t2 = t * t, t3 = t2 * t;
    const float h00 = 2.0f * t3 - 3.0f * t2 + 1.0f;
    const float h10 = t3 - 2.0f * t2 + t;
    const float h01 = -2.0f * t3 + 3.0f * t2;
    const float h11 = t3 - t2;
    return {h00 * p0.x + h10 * t0.x + h01 * p1.x + h11 * t1.x,
            h00 * p0.y + h10 * t0.y + h01 * p1.y + h11 * t1.y};
}

TVec2<float> ProfileFlattener::Derivative(float t) const
{
    const float t2 = t * t;
    const float d00 = 6.0f * t2 - 6.0f * t;
    const float d10 = 3.0f * t2 - 4.0f * t + 1.0f;
    const float d01 = -6.0f * t2 + 6.0f * t;
    const float d11 = 3.0f * t2 - 2.0f * t;
    return {d00 * p0.x + d10 * t0.x + d01 * p1.x + d11 * t1.x,
            d00 * p0.y + d10 * t0.y + d01 * p1.y + d11 * t1.y};
}

void ProfileFlattener::Subdivide(const TVec2<float>& a, const TVec2<float>& b, float from, float to)
{
    const float m = (from + to) * 0.5f;
    const TVec2<float> pm = Point(m);
    const TVec2<float> d1 = Unit(Minus(pm, a));
    const TVec2<float> d2 = Unit(Minus(b, a));
    const float angle = std::acos(d1.x * d2.x + d1.y * d2.y);
    // For a small angle and a central midpoint this is about twice the midpoint's distance from
    // the chord: a chord of 10 at 0.01 radians gives 0.1.
    if (Length(Minus(b, a)) * angle > tolerance) {
        parameters.insert(from);
        parameters.insert(m);
        parameters.insert(to);
    }
    // Halving goes on even where the piece looks flat, because an S-shaped curve can have its
    // midpoint on the chord. The tolerance decides only what is kept; the depth is fixed, ending
    // at pieces of 1/128.
    if (to - from > 0.01f) {
        Subdivide(a, pm, from, m);
        Subdivide(pm, b, m, to);
    }
}

bool ProfileCurveHitTest(const sCurve& curve, const TVec2<float>& point)
{
    std::vector<ProfileSample> samples;
    FlattenProfileCurve(curve, samples, 0.01f);
    if (samples.size() < 2)
        return false;
    for (size_t i = 0; i + 1 < samples.size(); ++i) {
        const TVec2<float> s{samples[i].x, samples[i].y};
        const TVec2<float> d = Minus({samples[i + 1].x, samples[i + 1].y}, s);
        const float length = Length(d);
        const TVec2<float> u = length > 0.0f ? TVec2<float>{d.x / length, d.y / length} : d;
        const TVec2<float> w = Minus(point, s);
        const float across = std::fabs(u.x * w.y - u.y * w.x);
        const float along = u.x * w.x + u.y * w.y;
        // The hit zone is a rectangle around the chord, 0.1 wider on every side. For a chord from
        // (0, 0) to (0, 10), the point (0.05, 10.08) hits and (0.2, 5) misses.
        if (across <= 0.1f && along >= -0.1f && along <= length + 0.1f)
            return true;
    }
    return false;
}
