// Rejection sampling of the unit disc and ball from the C library's rand().
#include <foundation/RandomPoints.h>

#include <cstdlib>

// Each coordinate is rand() * 2^-30 - 1, uniform in [-1, 1] only when rand() covers 0 .. 2^31 - 1;
// with a smaller range every point would fall outside and the loops would never end.
static_assert(RAND_MAX == 2147483647, "RandomInDisc needs rand() in 0 .. 2^31 - 1");

namespace {

float RandomCoordinate()
{
    return float(std::rand()) * (1.0f / 1073741824.0f) - 1.0f;
}

} // namespace

TVec2<float>& RandomInDisc(TVec2<float>& out)
{
    do {
        out.x = RandomCoordinate();
        out.y = RandomCoordinate();
    } while (out.x * out.x + out.y * out.y > 1.0f);
    return out;
}

TVec3<float>& RandomInSphere(TVec3<float>& out)
{
    do {
        out.x = RandomCoordinate();
        out.y = RandomCoordinate();
        out.z = RandomCoordinate();
    } while (out.x * out.x + out.y * out.y + out.z * out.z > 1.0f);
    return out;
}
