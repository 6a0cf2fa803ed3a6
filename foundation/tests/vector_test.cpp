// Vector operators, AnyPerpendicular and bounding boxes.
#include "math_expect.h"

#include <cmath>
#include <cstddef>

namespace {

// The sizes leave no room for padding and the offsets pin each type's last member, so a change of
// layout stops the build; only the index checks below run.
TEST(Vector, LayoutsArePackedAndInOrder)
{
    static_assert(sizeof(TVec2<float>) == 8, "");
    static_assert(sizeof(TVec3<float>) == 12, "");
    static_assert(sizeof(TVec4) == 16, "");
    static_assert(sizeof(TBBox<float>) == 24, "");
    static_assert(offsetof(TVec3<float>, z) == 8, "");
    static_assert(offsetof(TVec4, w) == 12, "");
    static_assert(offsetof(TBBox<float>, max) == 12, "");
    TVec3<float> v = {1, 2, 3};
    EXPECT_EQ(v[0], 1.0f);
    EXPECT_EQ(v[1], 2.0f);
    EXPECT_EQ(v[2], 3.0f);
    // Writing by index must reach the named member, so operator[] has to give a reference, not a
    // copy.
    v[2] = 7;
    EXPECT_EQ(v.z, 7.0f);
}

TEST(Vector, ArithmeticByHand)
{
    // These values and the results up to Cross are exact in binary, which is why Near can take a
    // tolerance of 0.
    const TVec3<float> a = {1, 2, 3}, b = {-4, 0.5f, 2};
    EXPECT_TRUE(Near(a + b, {-3, 2.5f, 5}, 0));
    EXPECT_TRUE(Near(a - b, {5, 1.5f, 1}, 0));
    EXPECT_TRUE(Near(-a, {-1, -2, -3}, 0));
    EXPECT_TRUE(Near(a * 2, {2, 4, 6}, 0));
    EXPECT_TRUE(Near(0.5 * a, {0.5f, 1, 1.5f}, 0));
    EXPECT_TRUE(Near(a / 4, {0.25f, 0.5f, 0.75f}, 0));
    EXPECT_FLOAT_EQ(Dot(a, b), -4 + 1 + 6);
    // (2*2 - 3*0.5, 3*-4 - 1*2, 1*0.5 - 2*-4)
    EXPECT_TRUE(Near(Cross(a, b), {2.5f, -14, 8.5f}, 0));
    EXPECT_FLOAT_EQ(Length(TVec3<float>{2, 3, 6}), 7);
    EXPECT_FLOAT_EQ(Distance(TVec3<float>{1, 1, 1}, TVec3<float>{3, 4, 7}), 7);
    EXPECT_TRUE(Near(Lerp(a, b, 0.5f), {-1.5f, 1.25f, 2.5f}, 0));
    EXPECT_TRUE(Near(ComponentMin(a, b), {-4, 0.5f, 2}, 0));
    EXPECT_TRUE(Near(ComponentMax(a, b), {1, 2, 3}, 0));

    // Adding b and taking a away leaves b, then 2 / 4 halves it: c ends at (-2, 0.25, 1) without
    // rounding.
    TVec3<float> c = a;
    c += b;
    c -= a;
    c *= 2;
    c /= 4;
    EXPECT_TRUE(Near(c, b * 0.5f, 0));
    EXPECT_TRUE(c != a);
    EXPECT_TRUE(a == (TVec3<float>{1, 2, 3}));

    const TVec2<float> p = {3, 4}, q = {1, -2};
    EXPECT_TRUE(Near(p + q, {4, 2}, 0));
    EXPECT_TRUE(Near(p - q, {2, 6}, 0));
    EXPECT_FLOAT_EQ(Dot(p, q), -5);
    EXPECT_FLOAT_EQ(Cross(p, q), -10);
    EXPECT_FLOAT_EQ(Length(p), 5);
}

// Normalize works in place and returns the length from before the division; Normalized returns the
// result instead. A zero vector has no direction, and dividing it by its length would give NaN.
TEST(Vector, NormalisingKeepsZeroVectorsZero)
{
    TVec3<float> v = {0, 3, 4};
    EXPECT_FLOAT_EQ(Normalize(v), 5);
    EXPECT_TRUE(Near(v, {0, 0.6f, 0.8f}));
    TVec3<float> zero = {0, 0, 0};
    EXPECT_FLOAT_EQ(Normalize(zero), 0);
    EXPECT_TRUE(Near(zero, {0, 0, 0}, 0));
    EXPECT_TRUE(Near(Normalized(TVec3<float>{0, 0, 0}), {0, 0, 0}, 0));
    EXPECT_TRUE(Near(Normalized(TVec2<float>{0, -2}), {0, -1}, 0));
}

TEST(AnyPerpendicular, Table)
{
    const float s6 = std::sqrt(6.0f);
    struct Case
    {
        TVec3<float> in, expected;
    };
    // The axis of the input's smallest component by magnitude is made orthogonal to the input,
    // then normalised. Signs must not count: in (3, -4, 0) the smallest is z, not y.
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}},
        {{0, 0, 1}, {1, 0, 0}},
        {{0, 1, 0}, {1, 0, 0}},
        {{0, 0, 0}, {0, 0, 0}},
        // Ties go to x: (y^2 + z^2, -xy, -xz) = (2, -1, -1).
        {{1, 1, 1}, {2 / s6, -1 / s6, -1 / s6}},
        // y smallest: (-xy, z^2 + x^2, -yz) = (-5, 50, -5) / |.|.
        {{5, 1, 5}, TVec3<float>{-5, 50, -5} / std::sqrt(2550.0f)},
        // z smallest: (-xz, -yz, x^2 + y^2) = (0, 0, 25).
        {{3, -4, 0}, {0, 0, 1}},
        // A tie between y and z with x larger goes to y.
        {{-2, 1, 1}, TVec3<float>{2, 5, -1} / std::sqrt(30.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "input " << c.in);
        // AnyPerpendicular overwrites its argument and returns a reference to it, so a copy goes
        // in and c.in stays intact for the dot product.
        TVec3<float> v = c.in;
        EXPECT_EQ(&AnyPerpendicular(v), &v);
        EXPECT_TRUE(Near(v, c.expected));
        EXPECT_NEAR(Dot(v, c.in), 0.0f, 1e-5f);
    }
}

TEST(BBox, EmptyGrowAndValidity)
{
    // An empty box is inverted, min at the largest float and max at the lowest, so the first point
    // grown replaces both. Size must report 0 here, since max - min would overflow to minus
    // infinity.
    TBBox<float> box = TBBox<float>::Empty();
    EXPECT_FALSE(box.IsValid());
    EXPECT_EQ(box.min.x, 3.4028235e38f);
    EXPECT_EQ(box.max.z, -3.4028235e38f);
    EXPECT_TRUE(Near(box.Size(), {0, 0, 0}, 0));

    // One point makes a valid box of size 0, so validity has to accept min equal to max.
    box.Grow(TVec3<float>{1, 2, 3});
    EXPECT_TRUE(box.IsValid());
    EXPECT_TRUE(Near(box.min, {1, 2, 3}, 0));
    EXPECT_TRUE(Near(box.max, {1, 2, 3}, 0));

    box.Grow(TVec3<float>{-1, 5, 0});
    EXPECT_TRUE(Near(box.min, {-1, 2, 0}, 0));
    EXPECT_TRUE(Near(box.max, {1, 5, 3}, 0));

    box.Grow(TBBox<float>{{0, 0, 0}, {4, 1, 1}});
    EXPECT_TRUE(Near(box.min, {-1, 0, 0}, 0));
    EXPECT_TRUE(Near(box.max, {4, 5, 3}, 0));
    EXPECT_TRUE(Near(box.Size(), {5, 5, 3}, 0));
    EXPECT_TRUE(Near(box.Center(), {1.5f, 2.5f, 1.5f}, 0));

    // Growing by an empty box changes nothing.
    TBBox<float> copy = box;
    copy.Grow(TBBox<float>::Empty());
    EXPECT_TRUE(Near(copy.min, box.min, 0));
    EXPECT_TRUE(Near(copy.max, box.max, 0));
}

} // namespace
