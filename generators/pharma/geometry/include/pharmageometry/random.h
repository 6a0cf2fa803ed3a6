// The seeded random numbers and the 2D point transform of the generator geometry. Both are the
// foundation's own (the ray tracers use the same ones), so every deliverable gets the same
// numbers bit for bit; this header only brings them to the generators' namespace.
#pragma once

#include <foundation/Matrix2.h>
#include <foundation/Random.h>

namespace pharma {

using ::Matrix2;
using ::Random;

} // namespace pharma
