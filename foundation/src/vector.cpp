// Vector helpers that are not one-liners.
#include <foundation/Vector.h>

#include <cmath>

TVec3<float>& AnyPerpendicular(TVec3<float>& v)
{
    const float ax = std::fabs(v.x), ay = std::fabs(v.y), az = std::fabs(v.z);
    const float x = v.x, y = v.y, z = v.z;
    // v x (e x v) for the axis e of the smallest absolute component.
    if (ay >= ax && az >= ax)
        v = {y * y + z * z, -x * y, -x * z};
    else if (az >= ay)
        v = {-x * y, z * z + x * x, -y * z};
    else
        v = {-x * z, -y * z, x * x + y * y};
    const float len = Length(v);
    if (len != 0.0f)
        v /= len;
    return v;
}
