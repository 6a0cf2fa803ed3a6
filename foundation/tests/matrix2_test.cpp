// 2D-affine matrices of texture coordinates.
#include "math_expect.h"

#include <cmath>

namespace {

const float kPi = 3.14159265358979f;

TEST(Matrix2, SixValueConstructorRows)
{
    // The six values fill the first two columns row by row; the third column is fixed at 0, 0, 1.
    const Matrix2 m(1, 2, 3, 4, 5, 6);
    const float expected[9] = {1, 2, 0, 3, 4, 0, 5, 6, 1};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(m.k[i], expected[i]) << "element " << i;
    // No padding or extra members: the matrix is exactly nine floats.
    static_assert(sizeof(Matrix2) == 9 * sizeof(float), "");
}

TEST(Matrix2, SixValueMatrixMapsTheUnitPoints)
{
    struct Case
    {
        float a, b, c, d, e, f;
    };
    const Case cases[] = {{1, 0, 0, 1, 0, 0}, {2, 3, -1, 4, 0.5f, -7}, {0, -1, 1, 0, 10, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.a << " " << c.b << " " << c.c << " " << c.d << " " << c.e << " " << c.f);
        const Matrix2 m(c.a, c.b, c.c, c.d, c.e, c.f);
        // The unit points read the rows back: (1, 0) gives row 0 plus the translation, so the
        // second case yields (2 + 0.5, 3 - 7) = (2.5, -4). Tolerance 0 works because the factors
        // are only 0 and 1.
        EXPECT_TRUE(Near(Matrix2::TransformPoint({1, 0}, m), {c.a + c.e, c.b + c.f}, 0));
        EXPECT_TRUE(Near(Matrix2::TransformPoint({0, 1}, m), {c.c + c.e, c.d + c.f}, 0));
        EXPECT_TRUE(Near(Matrix2::TransformPoint({0, 0}, m), {c.e, c.f}, 0));
    }
}

TEST(Matrix2, TransformPointIgnoresTheLastColumn)
{
    Matrix2 identity(1, 0, 0, 1, 0, 0);
    EXPECT_TRUE(Near(Matrix2::TransformPoint({0.3f, -2.5f}, identity), {0.3f, -2.5f}, 0));

    Matrix2 shift(1, 0, 0, 1, 5, 7);
    EXPECT_TRUE(Near(Matrix2::TransformPoint({0.3f, -2.5f}, shift), {5.3f, 4.5f}, 1e-6f));

    // Whatever m2, m5 and m8 hold, nothing changes: no division by a third coordinate.
    Matrix2 odd = shift;
    // With these values the third coordinate would be 0.3 * 3 + 2.5 * 9 + 0 = 23.4, so a division
    // by it would change the result plainly.
    odd.k[2] = 3, odd.k[5] = -9, odd.k[8] = 0;
    EXPECT_TRUE(
        Near(Matrix2::TransformPoint({0.3f, -2.5f}, odd), Matrix2::TransformPoint({0.3f, -2.5f}, shift), 0));
}

TEST(Matrix2, OutParameterFormGivesTheSameBits)
{
    const Matrix2 m(0.7f, -0.2f, 0.3f, 1.9f, 0.125f, -3.5f);
    const TVec2<float> p = {0.1f, 0.9f};
    // Starts with values the transform does not produce, so an output left unwritten shows up.
    TVec2<float> out = {-1, -1};
    EXPECT_EQ(&Matrix2::TransformPoint(out, p, m), &out);
    const TVec2<float> r = Matrix2::TransformPoint(p, m);
    EXPECT_EQ(out.x, r.x);
    EXPECT_EQ(out.y, r.y);
    // Products rounded to float, then summed left to right.
    EXPECT_EQ(r.x, (0.7f * 0.1f + 0.3f * 0.9f) + 0.125f);
    // The output may be the input point.
    TVec2<float> inPlace = p;
    // This holds only if both input coordinates are read before the first output is stored.
    Matrix2::TransformPoint(inPlace, inPlace, m);
    EXPECT_EQ(inPlace.x, r.x);
    EXPECT_EQ(inPlace.y, r.y);
}

TEST(Matrix2, Builders)
{
    // The same matrix is reused for all four builders, so anything left over from the previous one
    // would spoil the next check.
    Matrix2 m;
    Matrix2::Rotation(m, kPi / 2);
    // The tolerance is needed because kPi / 2 is rounded and its cosine is not exactly 0.
    EXPECT_TRUE(Near(Matrix2::TransformPoint({1, 0}, m), {0, -1}, 1e-6f));
    EXPECT_TRUE(Near(Matrix2::TransformPoint({0, 1}, m), {1, 0}, 1e-6f));
    EXPECT_EQ(m.k[8], 1.0f);

    Matrix2::Translation(m, 3, -4);
    EXPECT_TRUE(Near(Matrix2::TransformPoint({1, 1}, m), {4, -3}, 0));
    Matrix2::Scaling(m, 2, 0.5f);
    EXPECT_TRUE(Near(Matrix2::TransformPoint({3, 4}, m), {6, 2}, 0));
    Matrix2::Identity(m);
    EXPECT_TRUE(Near(Matrix2::TransformPoint({3, 4}, m), {3, 4}, 0));
}

TEST(Matrix2, MultiplyAppliesTheLeftFactorFirstAndAllowsAliasing)
{
    Matrix2 scale, move, both;
    Matrix2::Scaling(scale, 2, 3);
    Matrix2::Translation(move, 1, 1);
    Matrix2::Multiply(both, scale, move);
    // Scaling first takes (1, 1) to (2, 3) and the move then to (3, 4); the other order would give
    // (4, 6).
    EXPECT_TRUE(Near(Matrix2::TransformPoint({1, 1}, both), {3, 4}, 0));

    // The full 3x3 product by hand: (1,2,0 | 3,4,0 | 5,6,1) x (0,1,0 | -1,0,0 | 2,2,1).
    const Matrix2 a(1, 2, 3, 4, 5, 6), b(0, 1, -1, 0, 2, 2);
    Matrix2 r;
    Matrix2::Multiply(r, a, b);
    // The last row shows the translation being carried through b: 5 * 0 + 6 * -1 + 1 * 2 = -4 and
    // 5 * 1 + 6 * 0 + 1 * 2 = 7.
    const float expected[9] = {-2, 1, 0, -4, 3, 0, -4, 7, 1};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(r.k[i], expected[i]) << "element " << i;

    // Output shared with either factor must give the same product. Written straight into left, the
    // first element would become -2 while the rest of row 0 still needs the old 1.
    Matrix2 left = a;
    Matrix2::Multiply(left, left, b);
    Matrix2 right = b;
    Matrix2::Multiply(right, a, right);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(left.k[i], expected[i]) << "element " << i;
        EXPECT_EQ(right.k[i], expected[i]) << "element " << i;
    }
}

} // namespace
