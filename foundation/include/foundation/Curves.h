// Cubic curves and bicubic sampling of a wrapping grid of floats.
#pragma once

#include <foundation/Vector.h>

// Cubic Hermite point between p0 (t = 0) and p1 (t = 1) with tangents m0 and m1. Returns out.
TVec3<float>& HermiteInterpolate(TVec3<float>& out, const TVec3<float>& p0, const TVec3<float>& m0,
                                 const TVec3<float>& p1, const TVec3<float>& m1, float t);
TVec2<float>& HermiteInterpolate(TVec2<float>& out, const TVec2<float>& p0, const TVec2<float>& m0,
                                 const TVec2<float>& p1, const TVec2<float>& m1, float t);

// Uniform Catmull-Rom value between p[1] (t = 0) and p[2] (t = 1).
float CatmullRom(const float p[4], float t);
float CatmullRom(float p0, float p1, float p2, float p3, float t);

// Catmull-Rom over a 4x4 patch: each row p[4i .. 4i + 3] at u, then the four rows at v.
float BicubicCatmullRom(const float p[16], float u, float v);

// The value of a row-major width x height grid at column x, row y, each wrapped once into the
// grid (so indices must lie within one width or height of it).
float WrappedGridFetch(int x, int y, int width, int height, const float* grid);

// Bicubic Catmull-Rom sample of a grid that repeats in both directions; the integer
// coordinates are the sample points.
float SampleGridBicubic(int width, int height, const float* grid, float x, float y);
