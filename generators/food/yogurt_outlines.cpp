/*
 * Builds closed outlines as n + 1 points in evenly spaced directions, and finds where two segments
 * meet. Both SetSegments methods take their directions from one helper, so outlines with the same
 * start angle and count have matching points. The rounded rectangle first makes a fixed polyline
 * and then cuts it with one ray per direction; the circle needs neither step. A call with the
 * count already held keeps the points.
 */
#include "yogurt_outlines.h"

#include <algorithm>
#include <cmath>

namespace food {

namespace {

constexpr float kTwoPi = 6.2831855f;

// At i = n the angle is a full turn past that of i = 0, so the last point closes the outline.
TVec2<float> Direction(uint64_t i, uint64_t n, float startAngle)
{
    const float a = float(i) / float(n) * kTwoPi + startAngle;
    return {-std::sin(a), std::cos(a)};
}

} // namespace

bool IntersectSegments(const TVec2<float>& p0, const TVec2<float>& p1, const TVec2<float>& q0,
                       const TVec2<float>& q1, float& t, TVec2<float>& point)
{
    if (std::min(p0.x, p1.x) > std::max(q0.x, q1.x) || std::min(q0.x, q1.x) > std::max(p0.x, p1.x))
        return false;
    if (std::min(p0.y, p1.y) > std::max(q0.y, q1.y) || std::min(q0.y, q1.y) > std::max(p0.y, p1.y))
        return false;
    // In double precision: the rays of the rounded rectangle are 1000 units long and meet its
    // polyline at its own corners, where single precision misses both neighbouring segments.
    const double dx = double(p1.x) - p0.x, dy = double(p1.y) - p0.y;
    const double ex = double(q1.x) - q0.x, ey = double(q1.y) - q0.y;
    const double c = dx * ey - dy * ex;
    // Parallel segments have no single meeting point, so even overlapping ones count as not
    // meeting.
    if (c == 0.0)
        return false;
    const double wx = double(q0.x) - p0.x, wy = double(q0.y) - p0.y;
    // Crossing p0 + s d = q0 + r e with e removes r. For the ray (0, 0)-(0, 1000) and the edge (1,
    // 2)-(-1, 2), s = 4 / 2000 = 0.002 and the point is (0, 2).
    const double s = (wx * ey - wy * ex) / c;
    // Written before the range check, so t can change although the result is false.
    t = float(s);
    if (s < 0.0 || s > 1.0)
        return false;
    const double px = p0.x + s * dx, py = p0.y + s * dy;
    point = {float(px), float(py)};
    return (px - q1.x) * (px - q0.x) + (py - q1.y) * (py - q0.y) <= 0.0;
}

RoundedRectangle::RoundedRectangle(float startAngle, float halfWidth, float halfLength, float radiusX,
                                   float radiusY)
    : startAngle(startAngle), hx(halfWidth), hy(halfLength), rx(radiusX), ry(radiusY)
{
}

void RoundedRectangle::SetSegments(uint64_t n)
{
    if (n == segments)
        return;
    // A quarter from the middle of the top edge over the upper left corner to the middle of
    // the left edge, mirrored into the closed outline.
    TVec2<float> quarter[35];
    quarter[0] = {0.0f, hy};
    for (int k = 0; k <= 32; ++k) {
        const float theta = float(k) * 1.5707964f * 0.03125f;
        quarter[k + 1] = {-(rx * std::sin(theta)) - (hx - rx), ry * std::cos(theta) + (hy - ry)};
    }
    quarter[34] = {-hx, 0.0f};
    TVec2<float> outline[137];
    // The mirrored runs below share their ends: 34 is the left middle, 68 the bottom, 102 the
    // right, and 136 repeats the top.
    for (int i = 0; i <= 33; ++i)
        outline[i] = quarter[i];
    for (int i = 0; i <= 34; ++i) {
        const TVec2<float> q = quarter[i];
        outline[68 - i] = {q.x, -q.y};
        outline[68 + i] = {-q.x, -q.y};
        outline[136 - i] = {-q.x, q.y};
    }

    segments = n;
    points.assign(n + 1, pharma::ShapePoint{0, 0, 0, 0, 0});
    // k carries over from ray to ray: rays and polyline turn the same way, so the search resumes
    // at the last segment hit. The wrap from 136 to 1 lets the start angle lie anywhere.
    int k = 1;
    for (uint64_t i = 0; i <= n; ++i) {
        const TVec2<float> d = Direction(i, n, startAngle);
        pharma::ShapePoint& p = points[i];
        p.nx = d.x;
        p.ny = d.y;
        const TVec2<float> far{1000.0f * d.x, 1000.0f * d.y};
        for (int tries = 0; tries < 137; ++tries) {
            float t = 0.0f;
            TVec2<float> hit{};
            if (IntersectSegments({0.0f, 0.0f}, far, outline[k - 1], outline[k], t, hit)) {
                p.x = hit.x;
                p.y = hit.y;
                break;
            }
            k = k == 136 ? 1 : k + 1;
        }
    }
    float length = 0.0f;
    points[0].u = 0.0f;
    // Chord lengths are summed and divided by the total, so u ends at 1 where point 0, at the same
    // place, has 0.
    for (uint64_t i = 1; i <= n; ++i) {
        length += std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y);
        points[i].u = length;
    }
    if (length > 0.0f)
        for (pharma::ShapePoint& p : points)
            p.u /= length;
}

Circle::Circle(float startAngle) : startAngle(startAngle) {}

void Circle::SetSegments(uint64_t n)
{
    if (n == segments)
        return;
    segments = n;
    points.assign(n + 1, pharma::ShapePoint{0, 0, 0, 0, 0});
    for (uint64_t i = 0; i <= n; ++i) {
        const TVec2<float> d = Direction(i, n, startAngle);
        points[i] = {d.x, d.y, d.x, d.y, float(i) / float(n)};
    }
}

} // namespace food
