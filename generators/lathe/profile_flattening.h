// Profile segments turned into short polylines before the lathe revolves them: samples where
// the curve turns, each with the unit profile normal and a slot for texture V. Single precision.
#pragma once

#include "lathe_curve.h"

#include <set>
#include <vector>

struct ProfileSample
{
    float x;
    float y;
    // The unit tangent turned a quarter clockwise: (dy, -dx).
    float nx;
    float ny;
    // 0 when flattened; set by the mesh builder.
    float v;
};

// Appends the samples of one segment in ascending parameter order. Tangents longer than three
// chords are shortened to that before sampling. The higher the tolerance, the fewer samples.
void FlattenProfileCurve(const sCurve& curve, std::vector<ProfileSample>& samples, float tolerance);

// The flattening of one Hermite segment, done by the constructor.
class ProfileFlattener
{
public:
    ProfileFlattener(const TVec2<float>& p0, const TVec2<float>& t0, const TVec2<float>& p1,
                     const TVec2<float>& t1, float tolerance, std::vector<ProfileSample>& samples);

private:
    TVec2<float> Point(float t) const;
    TVec2<float> Derivative(float t) const;
    void Subdivide(const TVec2<float>& a, const TVec2<float>& b, float t0, float t1);

    TVec2<float> p0, t0, p1, t1;
    float tolerance;
    std::set<float> parameters;
};

// Whether the point lies within 0.1 of the segment flattened with the tolerance 0.01.
bool ProfileCurveHitTest(const sCurve& curve, const TVec2<float>& point);
