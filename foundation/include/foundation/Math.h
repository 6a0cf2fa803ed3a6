// The math library: vectors, 4x4 and 2D-affine matrices, boxes, rotations, view and projection
// matrices, frustum tests, curves, the tangent basis and random numbers.
//
// The host passes Matrix, TVec2<float>, TVec3<float> and TBBox<float> across its interfaces and
// OpenGL loads Matrix unchanged, so the layouts of those types are binding:
//   TVec2 {x, y}, TVec3 {x, y, z}, TVec4 {x, y, z, w} (float), TBBox {min, max},
//   Matrix {float m[16]} (m[4 * r + c], row vectors, translation in row 3),
//   Matrix2 {float k[9]} (rows (a, b, 0), (c, d, 0), (e, f, 1)).
#pragma once

#include <foundation/BBox.h>
#include <foundation/Curves.h>
#include <foundation/Frustum.h>
#include <foundation/Matrix.h>
#include <foundation/Matrix2.h>
#include <foundation/Random.h>
#include <foundation/RandomPoints.h>
#include <foundation/Rotation.h>
#include <foundation/TangentBasis.h>
#include <foundation/Vector.h>
