// Comparisons for the math tests: element-wise with an absolute tolerance, printing the
// whole value on failure.
#pragma once

#include <foundation/Math.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <ostream>

// Gives the math tests printable values, tolerant and bitwise comparisons, and ready-made
// matrices. The Near and BitEqual functions return an AssertionResult for use inside EXPECT_TRUE,
// and on failure they print both operands through the stream operators here. Everything is inline
// so that several test sources can include the header.
inline std::ostream& operator<<(std::ostream& os, const TVec2<float>& v)
{
    return os << "(" << v.x << ", " << v.y << ")";
}
inline std::ostream& operator<<(std::ostream& os, const TVec3<float>& v)
{
    return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline std::ostream& operator<<(std::ostream& os, const TVec4& v)
{
    return os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}
inline std::ostream& operator<<(std::ostream& os, const Matrix& m)
{
    os << "[";
    // Commas separate values, a bar ends each of the first three rows, and the bracket closes
    // after element 15.
    for (int i = 0; i < 16; ++i)
        os << m.m[i] << (i == 15 ? "]" : (i % 4 == 3 ? " | " : ", "));
    return os;
}

// The bound is inclusive, so a tolerance of 0 asks for equal values, with 0 and -0 counting as
// equal. A NaN on either side fails, because its comparison is false.
inline ::testing::AssertionResult Near(const TVec2<float>& a, const TVec2<float>& b, float tol = 1e-5f)
{
    if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " differs from " << b << " by more than " << tol;
}

inline ::testing::AssertionResult Near(const TVec3<float>& a, const TVec3<float>& b, float tol = 1e-5f)
{
    if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " differs from " << b << " by more than " << tol;
}

inline ::testing::AssertionResult Near(const TVec4& a, const TVec4& b, float tol = 1e-5f)
{
    if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol &&
        std::fabs(a.w - b.w) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " differs from " << b << " by more than " << tol;
}

inline ::testing::AssertionResult Near(const Matrix& a, const Matrix& b, float tol = 1e-5f)
{
    for (int i = 0; i < 16; ++i) {
        // Written as a negated <= so that a NaN difference is reported; testing for > tol would
        // let it pass.
        if (!(std::fabs(a.m[i] - b.m[i]) <= tol))
            return ::testing::AssertionFailure()
                   << "element " << i << ": " << a << " differs from " << b << " by more than " << tol;
    }
    return ::testing::AssertionSuccess();
}

// Stricter than Near with tolerance 0: 0 and -0 differ here, while two NaNs with the same bits
// match.
inline ::testing::AssertionResult BitEqual(const Matrix& a, const Matrix& b)
{
    for (int i = 0; i < 16; ++i) {
        if (std::memcmp(&a.m[i], &b.m[i], sizeof(float)) != 0)
            return ::testing::AssertionFailure() << "element " << i << ": " << a << " is not " << b;
    }
    return ::testing::AssertionSuccess();
}

// A matrix from sixteen values in memory order (row by row).
inline Matrix MakeMatrix(std::initializer_list<float> values)
{
    Matrix r;
    // The index follows the list, not the array, so callers must pass exactly sixteen values.
    int i = 0;
    for (float v : values)
        r.m[i++] = v;
    return r;
}

inline Matrix IdentityMatrix()
{
    return MakeMatrix({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
}

// A matrix filled with a pattern that no builder writes, to see which elements are touched.
inline Matrix Sentinel(float base = 100.0f)
{
    Matrix r;
    // Each element gets its own value, 100 to 115 by default, so an element a function left alone
    // can be recognised by its position.
    for (int i = 0; i < 16; ++i)
        r.m[i] = base + float(i);
    return r;
}
