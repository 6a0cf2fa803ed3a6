// 4x4 matrix builders, products, inverse and vector transforms.
#include "math_expect.h"

#include <cmath>
#include <cstring>

namespace {

// Reference product in double precision, written out independently of the library.
Matrix ReferenceProduct(const Matrix& a, const Matrix& b)
{
    // Elements are row-major: row r, column c sits at m[4 * r + c]. Each sum is kept in double and
    // rounded to float once, on the store, so the reference carries less rounding error than a
    // product summed in float.
    Matrix r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += double(a.m[4 * row + k]) * double(b.m[4 * k + col]);
            r.m[4 * row + col] = float(sum);
        }
    return r;
}

// Determinant 57, so it can be inverted. Its fourth column is not (0, 0, 0, 1), so code that
// assumes an affine matrix gives wrong results on it.
const Matrix kGeneral = MakeMatrix({1, 2, 3, 0.5f, 4, 5, 6, -1, 7, 8, 10, 2, 1, -1, 2, 1});
// An affine matrix for row vectors: x goes to y, y to -2x, z to 3z, and then (5, 6, 7) is added.
const Matrix kOther = MakeMatrix({0, 1, 0, 0, -2, 0, 0, 0, 0, 0, 3, 0, 5, 6, 7, 1});

TEST(MatrixBuilders, WriteEveryElement)
{
    struct Case
    {
        const char* name;
        // The captureless lambdas below convert to this plain function pointer. With no declared
        // return type they deduce a value, so the matrix is copied out before the local m is gone.
        Matrix (*build)();
        Matrix expected;
    };
    const Case cases[] = {
        {"identity",
         [] {
             // Starting from the sentinel instead of an uninitialised matrix makes an element the
             // builder forgets to write show up as a mismatch.
             Matrix m = Sentinel();
             return Matrix::Identity(m);
         },
         IdentityMatrix()},
        {"translation",
         [] {
             Matrix m = Sentinel();
             // The offset belongs in row 3, elements 12 to 14, because a point is a row vector
             // multiplied from the left.
             return Matrix::Translation(m, {10, 20, 30});
         },
         MakeMatrix({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1})},
        {"scaling",
         [] {
             Matrix m = Sentinel();
             return Matrix::Scaling(m, {2, 3, 4});
         },
         MakeMatrix({2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(BitEqual(c.build(), c.expected));
    }
}

TEST(MatrixBuilders, SetTranslationWritesOnlyTheTranslation)
{
    Matrix m = Sentinel();
    Matrix& r = Matrix::SetTranslation(m, {-1, -2, -3});
    // The setter must return its own argument, not a copy, so that calls can be chained on it.
    EXPECT_EQ(&r, &m);
    Matrix expected = Sentinel();
    expected.m[12] = -1, expected.m[13] = -2, expected.m[14] = -3;
    EXPECT_TRUE(BitEqual(m, expected));
}

TEST(MatrixBuilders, ScaleAxesActsBeforeTheMatrix)
{
    // Scaling from the left multiplies whole rows: row 0 by 2, row 1 by -1, row 2 by 0.5, so 7, 8,
    // 10 becomes 3.5, 4, 5.
    Matrix m = kGeneral;
    Matrix& r = Matrix::ScaleAxes(m, {2, -1, 0.5f});
    EXPECT_EQ(&r, &m);
    Matrix s;
    Matrix::Scaling(s, {2, -1, 0.5f});
    // Row 3 and the fourth column stay as they were.
    EXPECT_TRUE(Near(m, MakeMatrix({2, 4, 6, 0.5f, -4, -5, -6, -1, 3.5f, 4, 5, 2, 1, -1, 2, 1})));
    // The full product also scales the fourth column: element 3 becomes 2 * 0.5 = 1, while
    // ScaleAxes leaves it at 0.5. That is why the loop compares the 3x3 part alone.
    Matrix reference = ReferenceProduct(s, kGeneral);
    for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10})
        EXPECT_FLOAT_EQ(m.m[i], reference.m[i]) << "element " << i;
}

TEST(MatrixTranspose, SwapsRowsAndColumns)
{
    Matrix in = Sentinel();
    Matrix out = Sentinel(-50);
    Matrix::Transposed(out, in);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(out.m[4 * r + c], in.m[4 * c + r]) << r << "," << c;

    // The loop above has checked out element by element, so it can serve as the expected value for
    // the in-place and aliased forms. Both need care, since writing element 1 before reading it
    // would lose the value due in element 4.
    Matrix inPlace = Sentinel();
    Matrix::Transpose(inPlace);
    EXPECT_TRUE(BitEqual(inPlace, out));

    Matrix aliased = Sentinel();
    Matrix::Transposed(aliased, aliased);
    EXPECT_TRUE(BitEqual(aliased, out));
}

TEST(MatrixMultiply, MatchesTheReferenceProduct)
{
    Matrix out = Sentinel();
    Matrix::Multiply(out, kGeneral, kOther);
    // The tolerance covers the difference between float and double sums. The hand-worked elements
    // below come to 7, 7 and 13, small integers that float holds exactly.
    EXPECT_TRUE(Near(out, ReferenceProduct(kGeneral, kOther), 1e-4f));
    // By hand: row 3 of kGeneral (1, -1, 2, 1) times kOther.
    EXPECT_FLOAT_EQ(out.m[12], 1 * 0 + -1 * -2 + 2 * 0 + 1 * 5);
    EXPECT_FLOAT_EQ(out.m[13], 1 * 1 + 0 + 0 + 1 * 6);
    EXPECT_FLOAT_EQ(out.m[14], 2 * 3 + 7);
}

// The output may be either operand or both. Without a temporary, the first store would turn a.m[0]
// from 1 into -1.5, and the next element of row 0 would come out as 1.5 instead of 4.
TEST(MatrixMultiply, AliasingGivesTheSameResult)
{
    Matrix expected;
    Matrix::Multiply(expected, kGeneral, kOther);

    Matrix a = kGeneral;
    Matrix::Multiply(a, a, kOther);
    EXPECT_TRUE(BitEqual(a, expected));

    Matrix b = kOther;
    Matrix::Multiply(b, kGeneral, b);
    EXPECT_TRUE(BitEqual(b, expected));

    Matrix square;
    Matrix::Multiply(square, kGeneral, kGeneral);
    Matrix both = kGeneral;
    Matrix::Multiply(both, both, both);
    EXPECT_TRUE(BitEqual(both, square));
}

TEST(MatrixMultiply, TheLeftFactorActsFirst)
{
    Matrix move, scale, both;
    Matrix::Translation(move, {1, 0, 0});
    Matrix::Scaling(scale, {2, 2, 2});
    // The order matters: scaling first would take (1, 1, 1) to (2, 2, 2) and then to (3, 2, 2).
    Matrix::Multiply(both, move, scale);
    TVec3<float> p = {1, 1, 1};
    Matrix::TransformPoint(p, both);
    // Moved to (2, 1, 1), then doubled.
    EXPECT_TRUE(Near(p, {4, 2, 2}));
}

TEST(MatrixInverse, InvertibleMatricesGiveTheIdentityBack)
{
    Matrix rotation;
    // The axis (1, 2, 2) has length 3, so this also relies on the builder normalising it.
    Matrix::RotationAroundAxisAtPoint(rotation, {1, 2, 2}, {3, -1, 0.5f}, 0.7f);
    Matrix perspective;
    Matrix::Perspective(perspective, 60, 1.5f, 0.1f, 100);
    struct Case
    {
        const char* name;
        Matrix m;
    };
    const Case cases[] = {
        {"identity", IdentityMatrix()},
        {"scaling", MakeMatrix({2, 0, 0, 0, 0, -4, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1})},
        {"rotation about a pivot", rotation},
        {"general", kGeneral},
        {"perspective", perspective},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Matrix inv = Sentinel();
        EXPECT_TRUE(Matrix::Inverse(inv, c.m));
        // In exact arithmetic one order of the product implies the other, but rounding errors
        // differ between them, so both are held to the tolerance.
        EXPECT_TRUE(Near(ReferenceProduct(c.m, inv), IdentityMatrix(), 1e-4f));
        EXPECT_TRUE(Near(ReferenceProduct(inv, c.m), IdentityMatrix(), 1e-4f));

        Matrix aliased = c.m;
        EXPECT_TRUE(Matrix::Inverse(aliased, aliased));
        // Inverting in place must give the very same bits, which fails if an input element is
        // overwritten while a later one still depends on it.
        EXPECT_TRUE(BitEqual(aliased, inv));
    }
}

TEST(MatrixInverse, OfATranslationIsTheOppositeTranslation)
{
    Matrix t, inv, expected;
    Matrix::Translation(t, {10, -20, 30});
    Matrix::Inverse(inv, t);
    Matrix::Translation(expected, {-10, 20, -30});
    // A tolerance of zero works here because the determinant is 1 and the offsets are small
    // integers, so nothing is rounded.
    EXPECT_TRUE(Near(inv, expected, 0.0f));
}

TEST(MatrixInverse, ScalingInvertsEachAxis)
{
    Matrix s, inv;
    // Powers of two have exact reciprocals in binary, 0.5, 0.25 and -2, so the comparison below
    // can ask for zero error.
    Matrix::Scaling(s, {2, 4, -0.5f});
    Matrix::Inverse(inv, s);
    EXPECT_TRUE(Near(inv, MakeMatrix({0.5f, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, -2, 0, 0, 0, 0, 1}), 0.0f));
}

// A zero determinant is reported through the return value, and the output keeps what it held. A
// caller can therefore preload a fallback, and an in-place call that fails still has its input.
TEST(MatrixInverse, SingularMatricesLeaveTheOutputAlone)
{
    struct Case
    {
        const char* name;
        Matrix m;
    };
    const Case cases[] = {
        {"all zeros", MakeMatrix({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
        // Row 1 is twice row 0; integer entries keep the determinant exactly 0.
        {"dependent rows", MakeMatrix({1, 2, 3, 4, 2, 4, 6, 8, 0, 1, 0, 0, 0, 0, 1, 1})},
        {"flattened axis", MakeMatrix({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Matrix out = Sentinel();
        EXPECT_FALSE(Matrix::Inverse(out, c.m));
        EXPECT_TRUE(BitEqual(out, Sentinel()));

        Matrix aliased = c.m;
        EXPECT_FALSE(Matrix::Inverse(aliased, aliased));
        EXPECT_TRUE(BitEqual(aliased, c.m));
    }
}

// NaN compares unequal to zero, so the singularity test lets it through. True therefore means "not
// exactly singular" and does not promise a finite result.
TEST(MatrixInverse, ANaNDeterminantIsNotZeroAndGoesOn)
{
    Matrix m = IdentityMatrix();
    m.m[0] = std::nanf("");
    Matrix out = Sentinel();
    EXPECT_TRUE(Matrix::Inverse(out, m));
    EXPECT_TRUE(std::isnan(out.m[0]));
}

TEST(MatrixOrthonormalize, HandCase)
{
    // Columns col0 = (2, 0, 0), col1 = (1, 3, 0), col2 = (9, 9, 9); row 3 and column 3 marked.
    Matrix m = MakeMatrix({2, 1, 9, 0.25f, 0, 3, 9, 0.5f, 0, 0, 9, 0.75f, 11, 12, 13, 14});
    // Column 0 becomes (1, 0, 0). Column 1 loses its part along it, (1, 3, 0) - (1, 0, 0) = (0, 3,
    // 0), and is scaled to (0, 1, 0). Column 2 ends up perpendicular to both.
    Matrix& r = Matrix::Orthonormalize(m);
    EXPECT_EQ(&r, &m);
    EXPECT_TRUE(Near(m, MakeMatrix({1, 0, 0, 0.25f, 0, 1, 0, 0.5f, 0, 0, 1, 0.75f, 11, 12, 13, 14})));
}

TEST(MatrixOrthonormalize, GivesARightHandedOrthonormalBasis)
{
    Matrix m = kGeneral;
    Matrix::Orthonormalize(m);
    // The basis vectors are the columns of the 3x3 part, so their components lie four elements
    // apart.
    const TVec3<float> c0 = {m.m[0], m.m[4], m.m[8]};
    const TVec3<float> c1 = {m.m[1], m.m[5], m.m[9]};
    const TVec3<float> c2 = {m.m[2], m.m[6], m.m[10]};
    EXPECT_NEAR(Length(c0), 1.0f, 1e-5f);
    EXPECT_NEAR(Length(c1), 1.0f, 1e-5f);
    EXPECT_NEAR(Length(c2), 1.0f, 1e-5f);
    EXPECT_NEAR(Dot(c0, c1), 0.0f, 1e-5f);
    EXPECT_NEAR(Dot(c0, c2), 0.0f, 1e-5f);
    EXPECT_NEAR(Dot(c1, c2), 0.0f, 1e-5f);
    // The 3x3 part of kGeneral has determinant -3, a left-handed set of columns. A result of +1
    // shows that the third column follows the cross product of the first two and not its own
    // original side.
    EXPECT_NEAR(Dot(Cross(c0, c1), c2), 1.0f, 1e-5f);
    // Column 0 keeps its direction: (1, 4, 7) / |(1, 4, 7)|.
    EXPECT_TRUE(Near(c0, TVec3<float>{1, 4, 7} / std::sqrt(66.0f)));
    // Column 1 stays in the plane of the first two columns, on the same side.
    EXPECT_NEAR(Dot(Cross(TVec3<float>{1, 4, 7}, TVec3<float>{2, 5, 8}), c1), 0.0f, 1e-4f);
    // Lying in the plane still allows two opposite directions; the positive dot product rules out
    // the flipped one.
    EXPECT_GT(Dot(c1, TVec3<float>{2, 5, 8}), 0.0f);
    for (int i : {3, 7, 11, 12, 13, 14, 15})
        EXPECT_EQ(m.m[i], kGeneral.m[i]) << "element " << i;
}

TEST(MatrixOrthonormalize, ZeroColumnsStayZeroWithoutNaN)
{
    // Columns 0 and 1 have no length to divide by, and 0 / 0 would be NaN. Column 2, (5, 5, 5), is
    // not kept either: it must come out as zero.
    Matrix m = MakeMatrix({0, 0, 5, 0, 0, 0, 5, 0, 0, 0, 5, 0, 0, 0, 0, 1});
    Matrix::Orthonormalize(m);
    for (int i = 0; i < 16; ++i)
        EXPECT_FALSE(std::isnan(m.m[i])) << "element " << i;
    EXPECT_TRUE(Near(TVec3<float>{m.m[2], m.m[6], m.m[10]}, {0, 0, 0}));
}

TEST(MatrixVectorTransforms, TranslationMovesPointsButNotDirections)
{
    Matrix t;
    Matrix::Translation(t, {10, 20, 30});
    TVec3<float> p = {1, 2, 3};
    EXPECT_EQ(&Matrix::TransformPoint(p, t), &p);
    // A point counts as having w = 1 and picks up row 3; a direction counts as w = 0 and does not.
    EXPECT_TRUE(Near(p, {11, 22, 33}, 0.0f));
    TVec3<float> d = {1, 2, 3};
    EXPECT_EQ(&Matrix::RotateVector(d, t), &d);
    EXPECT_TRUE(Near(d, {1, 2, 3}, 0.0f));
}

TEST(MatrixVectorTransforms, GeneralMatrixByHand)
{
    // kGeneral: rows (1, 2, 3, 0.5), (4, 5, 6, -1), (7, 8, 10, 2), (1, -1, 2, 1).
    struct Case
    {
        const char* name;
        // The vector is passed by value, so the transforms that work in place change the lambda's
        // copy and each case starts from the same input.
        TVec3<float> (*apply)(TVec3<float>);
        TVec3<float> expected;
    };
    // For v = (1, 0, 2), rotating gives row 0 + 2 * row 2 = (15, 18, 23), and a point adds row 3,
    // (1, -1, 2). The transposed form takes dot products with the rows, (7, 16, 27), and the 3x4
    // form adds the fourth column, (0.5, -1, 2).
    const Case cases[] = {
        {"rotate vector", [](TVec3<float> v) { return Matrix::RotateVector(v, kGeneral); }, {15, 18, 23}},
        {"transform point", [](TVec3<float> v) { return Matrix::TransformPoint(v, kGeneral); }, {16, 17, 25}},
        {"transposed in place",
         [](TVec3<float> v) { return Matrix::RotateVectorTransposedInPlace(v, kGeneral); },
         {7, 16, 27}},
        {"transform 3x4", [](TVec3<float> v) { return TransformPoint3x4(v, kGeneral); }, {7.5f, 15, 29}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Near(c.apply({1, 0, 2}), c.expected, 0.0f));
    }

    const TVec3<float> v = {1, 0, 2};
    TVec3<float> out = {-9, -9, -9};
    EXPECT_EQ(&Matrix::RotateVectorTransposed(out, kGeneral, v), &out);
    EXPECT_TRUE(Near(out, {7, 16, 27}, 0.0f));
    EXPECT_TRUE(Near(v, {1, 0, 2}, 0.0f));

    TVec4 h = {1, 0, 2, 1};
    EXPECT_EQ(&Matrix::TransformVec4(h, kGeneral), &h);
    // w is 0.5 + 2 * 2 + 1 = 5.5. TransformPoint gave the same x, y and z above, so it does not
    // divide by w.
    EXPECT_TRUE(Near(h, {16, 17, 25, 5.5f}, 0.0f));
    TVec4 ht = {1, 0, 2, 1};
    Matrix::TransformVec4Transposed(ht, kGeneral);
    EXPECT_TRUE(Near(ht, {7.5f, 15, 29, 6}, 0.0f));
}

TEST(MatrixVectorTransforms, TransposedRotationOfTheInverseKeepsNormalsPerpendicular)
{
    // A non-uniform scale followed by a rotation: normals need the inverse transpose.
    Matrix scale, rotation, m, inverse;
    Matrix::Scaling(scale, {3, 1, 0.5f});
    Matrix::RotationAroundAxisAtPoint(rotation, {0, 0, 1}, {0, 0, 0}, 0.4f);
    Matrix::Multiply(m, scale, rotation);
    // A failed inverse leaves its output unwritten, so the test must stop here and not go on with
    // a matrix that was never filled in.
    ASSERT_TRUE(Matrix::Inverse(inverse, m));

    // The plane x + y + z = 0 holds the directions (1, -1, 0) and (0, 1, -1).
    TVec3<float> a = {1, -1, 0}, b = {0, 1, -1}, n = {1, 1, 1};
    Matrix::RotateVector(a, m);
    Matrix::RotateVector(b, m);
    // Multiplying by the inverse transpose keeps dot products. With the scale alone, a becomes (3,
    // -1, 0) and n becomes (1/3, 1, 2), whose product is 0; scaling n like a direction would give
    // (3, 1, 0.5) and a product of 8.
    Matrix::RotateVectorTransposedInPlace(n, inverse);
    EXPECT_NEAR(Dot(n, a), 0.0f, 1e-5f);
    EXPECT_NEAR(Dot(n, b), 0.0f, 1e-5f);
}

TEST(MatrixLayout, IsSixteenPackedFloats)
{
    static_assert(sizeof(Matrix) == 16 * sizeof(float), "");
    Matrix m;
    Matrix::Translation(m, {1, 2, 3});
    EXPECT_EQ(m(3, 0), 1.0f);
    EXPECT_EQ(m(3, 2), 3.0f);
    // The call operator takes row, then column: (2, 1) is element 4 * 2 + 1 = 9.
    EXPECT_EQ(&m(2, 1), &m.m[9]);
}

} // namespace
