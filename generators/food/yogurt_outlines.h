// The cross-section outlines of the yogurt pack: a rounded rectangle and a circle, both with a
// start angle that turns their seam (point 0) and the origin of u around them. Point i lies in
// the direction (-sin a, cos a), a = i / n x 2 pi + start angle: counter-clockwise seen from +z.
#pragma once

#include <foundation/Math.h>
#include <pharmageometry/shapes.h>

namespace food {

class RoundedRectangle : public pharma::IShape
{
public:
    // Half width hx (along x) and half length hy (along y), corner radii rx and ry.
    RoundedRectangle(float startAngle, float halfWidth, float halfLength, float radiusX, float radiusY);

    // Each point is where the ray from the centre in its direction meets the outline; the
    // point's normal is that direction, and u runs with the length along the outline.
    void SetSegments(uint64_t segments) override;

private:
    float startAngle;
    float hx, hy, rx, ry;
};

class Circle : public pharma::IShape
{
public:
    explicit Circle(float startAngle);

    void SetSegments(uint64_t segments) override;

private:
    float startAngle;
};

// Where segment p0-p1 meets segment q0-q1: t along p0-p1 and the point, true when they meet.
bool IntersectSegments(const TVec2<float>& p0, const TVec2<float>& p1, const TVec2<float>& q0,
                       const TVec2<float>& q1, float& t, TVec2<float>& point);

} // namespace food
