// A small repeatable random-number generator: the linear congruential step
// state = state * 214013 + 2531011 (mod 2^32), giving the 15 bits above the lowest 16.
//
// A plain value whose whole state is one 32-bit integer: copy it freely, and give each thread
// its own (it has no lock). Results are the same, bit for bit, in every deliverable.
#pragma once

#include <foundation/Vector.h>

#include <cstdint>

class Random
{
public:
    // Seeded with the low 32 bits of the current time in milliseconds since the epoch, so two
    // generators made in the same millisecond give the same sequence.
    Random();

    // Replaces the state entirely.
    void Seed(uint32_t seed) { m_state = seed; }

    // One step; 0 .. 32767.
    unsigned int Next()
    {
        m_state = m_state * 214013u + 2531011u;
        return (m_state >> 16) & 0x7fffu;
    }

    // One step; 0 .. 1, both ends reachable.
    float NextFloat() { return float(Next()) / 32767.0f; }

    // Three steps; each component (u + u) - 1 of a NextFloat u, in the cube [-1, 1]^3, not
    // normalised.
    TVec3<float> NextVector()
    {
        const float u1 = NextFloat();
        const float u2 = NextFloat();
        const float u3 = NextFloat();
        return {(u1 + u1) - 1.0f, (u2 + u2) - 1.0f, (u3 + u3) - 1.0f};
    }

    static constexpr unsigned int Max() { return 0x7fffu; }

private:
    uint32_t m_state;
};

static_assert(sizeof(Random) == sizeof(uint32_t), "Random is one 32-bit state");
