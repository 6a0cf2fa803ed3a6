// Uniformly distributed random points in the unit disc and the unit ball, drawn from the C
// library's rand() (whose global state they use and never seed).
#pragma once

#include <foundation/Vector.h>

// Rejection sampling: each coordinate rand() * 2^-30 - 1 until x^2 + y^2 <= 1. Returns out.
TVec2<float>& RandomInDisc(TVec2<float>& out);
// The same in three coordinates, until x^2 + y^2 + z^2 <= 1. Returns out.
TVec3<float>& RandomInSphere(TVec3<float>& out);
