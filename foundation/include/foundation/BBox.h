// Axis-aligned bounding box. The host passes TBBox<float> across its interfaces: the minimum
// corner followed by the maximum corner, nothing else.
#pragma once

#include <foundation/Vector.h>

#include <limits>

template <typename T> struct TBBox
{
    TVec3<T> min;
    TVec3<T> max;

    // The box that contains nothing: every minimum is the largest value and every maximum the
    // lowest, so that growing it by a first point makes the box of that point.
    static TBBox Empty()
    {
        const T big = std::numeric_limits<T>::max();
        return {{big, big, big}, {-big, -big, -big}};
    }

    // Valid when no minimum exceeds its maximum.
    bool IsValid() const { return min.x <= max.x && min.y <= max.y && min.z <= max.z; }

    void Grow(const TVec3<T>& p)
    {
        min = ComponentMin(min, p);
        max = ComponentMax(max, p);
    }

    void Grow(const TBBox& other)
    {
        min = ComponentMin(min, other.min);
        max = ComponentMax(max, other.max);
    }

    TVec3<T> Center() const { return (min + max) * T(0.5); }

    // The extent of an invalid box counts as zero on every axis.
    TVec3<T> Size() const
    {
        if (!IsValid())
            return {T(0), T(0), T(0)};
        return max - min;
    }
};
