/*
 * Treats a ray as a finite segment. Trace returns the fraction of it at which a box is entered, 0
 * when it starts inside and 1 on a miss, and Clip can cut the segment at such a fraction.
 */
#include <vorta/Functions.h>

#include <algorithm>
#include <cmath>

Ray::Ray(const TVec3<float>& origin_, const TVec3<float>& end_) : origin(origin_), end(end_) {}

float Ray::Trace(const TBBox<float>& box) const
{
    // Slab test of the segment's parameter range [0, 1] against each axis.
    float enter = 0.0f;
    float leave = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float o = origin[axis];
        const float d = end[axis] - o;
        const float lo = box.min[axis];
        const float hi = box.max[axis];
        if (lo > hi)
            return 1.0f; // an empty box
        // Parallel to this pair of planes: dividing would fail, so the origin must already lie
        // between them.
        if (d == 0.0f) {
            if (o < lo || o > hi)
                return 1.0f;
            continue;
        }
        float t0 = (lo - o) / d;
        float t1 = (hi - o) / d;
        if (t0 > t1)
            std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave)
            return 1.0f;
    }
    return enter;
}

// Scales from the origin: t = 0.25 leaves a segment of length 8 with length 2.
void Ray::Clip(float t)
{
    end = origin + (end - origin) * t;
}
