// Hermite and Catmull-Rom curves, and bicubic sampling of a wrapping grid.
#include <foundation/Curves.h>

namespace {

struct HermiteWeights
{
    float h00, h10, h01, h11;
};

// The weights of p0, m0, p1 and m1 in that order. h00 + h01 is 1, so moving both points moves the
// curve with them; t = 0.5 gives 0.5, 0.125, 0.5, -0.125.
HermiteWeights Hermite(float t)
{
    const float t2 = t * t;
    const float t3 = t2 * t;
    return {2.0f * t3 - 3.0f * t2 + 1.0f, t3 - 2.0f * t2 + t, -2.0f * t3 + 3.0f * t2, t3 - t2};
}

// Adds or subtracts size at most once, so i must lie in [-size, 2 * size). With size 8, -1 becomes
// 7 and 9 becomes 1.
int WrapOnce(int i, int size)
{
    if (i < 0)
        return i + size;
    if (i >= size)
        return i - size;
    return i;
}

} // namespace

// Each component is read before it is written, so out may be one of the inputs. t is not clamped.
TVec3<float>& HermiteInterpolate(TVec3<float>& out, const TVec3<float>& p0, const TVec3<float>& m0,
                                 const TVec3<float>& p1, const TVec3<float>& m1, float t)
{
    const HermiteWeights h = Hermite(t);
    out.x = h.h00 * p0.x + h.h10 * m0.x + h.h01 * p1.x + h.h11 * m1.x;
    out.y = h.h00 * p0.y + h.h10 * m0.y + h.h01 * p1.y + h.h11 * m1.y;
    out.z = h.h00 * p0.z + h.h10 * m0.z + h.h01 * p1.z + h.h11 * m1.z;
    return out;
}

TVec2<float>& HermiteInterpolate(TVec2<float>& out, const TVec2<float>& p0, const TVec2<float>& m0,
                                 const TVec2<float>& p1, const TVec2<float>& m1, float t)
{
    const HermiteWeights h = Hermite(t);
    out.x = h.h00 * p0.x + h.h10 * m0.x + h.h01 * p1.x + h.h11 * m1.x;
    out.y = h.h00 * p0.y + h.h10 * m0.y + h.h01 * p1.y + h.h11 * m1.y;
    return out;
}

// Passes through p1 at t = 0 and p2 at t = 1. At t = 0.5 the weights of p0..p3 are -0.0625,
// 0.5625, 0.5625, -0.0625; the negative ones let the result overshoot the samples.
float CatmullRom(float p0, float p1, float p2, float p3, float t)
{
    const float t2 = t * t;
    const float t3 = t2 * t;
    const float u = 1.0f - t;
    return 0.5f * ((2.0f - 5.0f * t2 + 3.0f * t3) * p1 + (4.0f * t2 + t - 3.0f * t3) * p2 - u * u * t * p0 -
                   u * t2 * p3);
}

float CatmullRom(const float p[4], float t)
{
    return CatmullRom(p[0], p[1], p[2], p[3], t);
}

// Each row of four is reduced along u first, then the four results along v; u = v = 0 gives p[5].
float BicubicCatmullRom(const float p[16], float u, float v)
{
    float rows[4];
    for (int i = 0; i < 4; ++i)
        rows[i] = CatmullRom(p + 4 * i, u);
    return CatmullRom(rows, v);
}

float WrappedGridFetch(int x, int y, int width, int height, const float* grid)
{
    return grid[WrapOnce(y, height) * width + WrapOnce(x, width)];
}

float SampleGridBicubic(int width, int height, const float* grid, float x, float y)
{
    // For x in [0, width) and y in [0, height), with both sizes at least 2, one wrap is enough for
    // the four neighbours. With width 8, x = 7.25 reads columns 6, 7, 0, 1 with fx = 0.25.
    const int ix = int(x);
    const int iy = int(y);
    const float fx = x - float(ix);
    const float fy = y - float(iy);
    float rows[4];
    for (int r = 0; r < 4; ++r) {
        const int row = iy - 1 + r;
        rows[r] = CatmullRom(WrappedGridFetch(ix - 1, row, width, height, grid),
                             WrappedGridFetch(ix, row, width, height, grid),
                             WrappedGridFetch(ix + 1, row, width, height, grid),
                             WrappedGridFetch(ix + 2, row, width, height, grid), fx);
    }
    return CatmullRom(rows, fy);
}
