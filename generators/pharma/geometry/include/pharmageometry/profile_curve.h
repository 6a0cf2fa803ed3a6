// One cubic Hermite segment of a 2D profile, flattened into a polyline whose density follows
// its bend. The bottle flattens with the tolerance 0.005; the tube and the food generators with
// 0.02.
#pragma once

#include <foundation/Vector.h>

#include <set>
#include <vector>

namespace pharma {

class ProfileCurve
{
public:
    ProfileCurve(const TVec2<float>& p0, const TVec2<float>& t0, const TVec2<float>& p1,
                 const TVec2<float>& t1, float tolerance);

    // Appends the flattened points behind what `out` holds; the first appended point is p0 and
    // the last p1.
    void Tessellate(std::vector<TVec2<float>>& out);

    // Fills the parameter set over [ta, tb], whose end points are pa and pb. The recursion
    // always goes down to intervals of at most 0.01; the flatness test only decides which
    // parameters enter the set.
    void Subdivide(const TVec2<float>& pa, const TVec2<float>& pb, float ta, float tb);

    // The point at parameter t (0 … 1), in single precision.
    TVec2<float> PointAt(float t) const;

    // The parameters of the last flattening, ascending.
    const std::set<float>& Parameters() const { return parameters; }

private:
    TVec2<float> p0, t0, p1, t1;
    std::set<float> parameters;
    float tolerance;
};

// The flattening tolerances of the generators that use the curve.
constexpr float kBottleProfileTolerance = 0.005f;
constexpr float kLoftProfileTolerance = 0.02f;

} // namespace pharma
