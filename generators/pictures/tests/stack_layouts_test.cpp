// The arrangements of picture cards: the pile and its lift, the twist, the disorder, the card
// leaning against the pile and the fan on the floor.
#include "image_card_mesh.h"
#include "stack_layouts.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const float kPi = 3.14159265f;

ImageMeshPartList LyingCard(float width = 25, float height = 18, float thickness = 0.03f,
                            float corner = 0.02f)
{
    ImageMeshPartList card;
    MeshCreator_ImageStack creator(width, height, thickness, corner);
    creator.Build(card);
    return card;
}

// The parts of card `index` of an arrangement of cards with `perCard` parts each.
ImageMeshPartList CardOf(const ImageMeshPartList& result, int index, int perCard)
{
    return result.mid(index * perCard, perCard);
}

TBBox<float> Bounds(const ImageMeshPartList& list)
{
    return PartListBounds(list);
}

TVec3<float> Centre(const ImageMeshPartList& list)
{
    const TBBox<float> box = Bounds(list);
    return (box.min + box.max) / 2.0f;
}

// Every position of `moved` is `f` of the same position of `card` (the parts in the same order).
template <typename F>
void ExpectEveryPositionMoved(const ImageMeshPartList& card, const ImageMeshPartList& moved, F f,
                              float tolerance)
{
    ASSERT_EQ(moved.size(), card.size());
    for (int k = 0; k < card.size(); ++k) {
        ASSERT_EQ(moved[k].name, card[k].name);
        ASSERT_EQ(moved[k].positions.size(), card[k].positions.size());
        for (size_t j = 0; j < card[k].positions.size(); ++j) {
            const TVec3<float> want = f(card[k].positions[j]);
            const TVec3<float> got = moved[k].positions[j];
            ASSERT_NEAR(got.x, want.x, tolerance) << k << " " << j;
            ASSERT_NEAR(got.y, want.y, tolerance) << k << " " << j;
            ASSERT_NEAR(got.z, want.z, tolerance) << k << " " << j;
        }
    }
}

// The point turned by angle about the vertical line through the pivot (counter-clockwise seen
// from above).
TVec3<float> TurnedAboutZ(const TVec3<float>& p, const TVec3<float>& pivot, float angle)
{
    const float dx = p.x - pivot.x, dy = p.y - pivot.y;
    return {pivot.x + dx * std::cos(angle) - dy * std::sin(angle),
            pivot.y + dx * std::sin(angle) + dy * std::cos(angle), p.z};
}

TEST(StackLayoutsTest, APileWithoutTwistOrDisorderLiftsEachCardByItsThicknessAndTheSpace)
{
    struct Case
    {
        const char* name;
        float thickness, space;
        int count, perCard;
        float top; // highest z of the pile
    };
    const Case cases[] = {
        {"defaults", 0.03f, 0.01f, 20, 3, 0.775f},          {"one card", 0.03f, 0.01f, 1, 3, 0.015f},
        {"wide gaps", 0.5f, 2.0f, 4, 3, 0.25f + 3 * 2.5f},  {"no thickness", 0.0f, 0.01f, 20, 2, 0.19f},
        {"no thickness, no space", 0.0f, 0.0f, 5, 2, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ImageMeshPartList card = LyingCard(25, 18, c.thickness);
        ASSERT_EQ(card.size(), c.perCard);
        ImageMeshPartList pile;
        LayoutStack(pile, card, c.count, 0.0f, c.space, 0.0f);
        ASSERT_EQ(pile.size(), c.count * c.perCard);
        const TBBox<float> box = Bounds(pile);
        EXPECT_NEAR(box.min.z, -c.thickness / 2, 1e-6f);
        EXPECT_NEAR(box.max.z, c.top, 1e-5f);
        for (int i = 0; i < c.count; ++i) {
            const float lift = i * (c.thickness + c.space);
            ExpectEveryPositionMoved(
                card, CardOf(pile, i, c.perCard),
                [&](const TVec3<float>& p) {
                    return p + TVec3<float>{0, 0, lift};
                },
                1e-5f);
        }
        for (const ImageMeshPart& part : pile)
            EXPECT_NE(part.name, "Border");
    }
}

TEST(StackLayoutsTest, ALayoutAppendsToWhatTheListHolds)
{
    const ImageMeshPartList card = LyingCard();
    ImageMeshPartList result = card;
    LayoutStack(result, card, 2, 0.0f, 0.01f, 0.0f);
    LayoutFan(result, card, 2, 0.0f, 0.01f, 0.5f);
    LayoutStackPlusOne(result, card, 2, 0.0f, 0.01f, 0.5f);
    EXPECT_EQ(result.size(), 3 * (1 + 2 + 2 + 3));
    EXPECT_EQ(result[0].positions, card[0].positions);
}

TEST(StackLayoutsTest, TheTwistTurnsEachCardFurtherAboutTheCardsVerticalMiddleLine)
{
    struct Case
    {
        float twist; // as the layout receives it, divided by 100
        int count;
    };
    const Case cases[] = {{1.0f, 2}, {1.0f, 20}, {-0.5f, 5}, {0.25f, 3}};
    const ImageMeshPartList card = LyingCard();
    const TVec3<float> pivot{0, 9, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.twist) + " x " + std::to_string(c.count));
        ImageMeshPartList pile;
        LayoutStack(pile, card, c.count, 0.0f, 0.01f, c.twist);
        for (int i = 0; i < c.count; ++i) {
            const float angle = i * c.twist * kPi / c.count;
            const float lift = i * 0.04f;
            ExpectEveryPositionMoved(
                card, CardOf(pile, i, 3),
                [&](const TVec3<float>& p) {
                    return TurnedAboutZ(p, pivot, angle) + TVec3<float>{0, 0, lift};
                },
                2e-4f);
        }
    }
    // Two cards at twist 100: the second lies across the first, turned by a quarter turn.
    ImageMeshPartList pile;
    LayoutStack(pile, card, 2, 0.0f, 0.01f, 1.0f);
    const TBBox<float> second = Bounds(CardOf(pile, 1, 3));
    EXPECT_NEAR(second.max.x - second.min.x, 18, 1e-3f);
    EXPECT_NEAR(second.max.y - second.min.y, 25, 1e-3f);
    EXPECT_NEAR(Centre(CardOf(pile, 1, 3)).x, 0, 1e-4f);
    EXPECT_NEAR(Centre(CardOf(pile, 1, 3)).y, 9, 1e-4f);
}

TEST(StackLayoutsTest, NoDisorderAndNoTwistLeaveTheMatrixAlone)
{
    Matrix M;
    Matrix::Translation(M, {1, 2, 3});
    const Matrix before = M;
    EXPECT_FALSE(DisorderTransform({0.0f, 0.0f, 0.1f}, 7, {0, 9, 0}, M));
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(M.m[k], before.m[k]);
    // A twist alone turns without a shift.
    ASSERT_TRUE(DisorderTransform({0.0f, 0.5f, 0.1f}, 3, {0, 9, 0}, M));
    TVec3<float> pivot{0, 9, 0}, p{1, 9, 0.5f};
    Matrix::TransformPoint(pivot, M);
    Matrix::TransformPoint(p, M);
    EXPECT_NEAR(pivot.x, 0, 1e-6f);
    EXPECT_NEAR(pivot.y, 9, 1e-6f);
    EXPECT_NEAR(std::atan2(p.y - 9, p.x), 1.5f, 1e-5f);
    EXPECT_FLOAT_EQ(p.z, 0.5f);
}

TEST(StackLayoutsTest, TheFirstCardsDisorderAtFullStrength)
{
    // x = 0.123: a turn of sin(0.123) x 0.1 and a shift of 0.019 cos(0.123) along x and y.
    Matrix M;
    ASSERT_TRUE(DisorderTransform({1.0f, 0.0f, 0.1f}, 0, {0, 9, 0}, M));
    TVec3<float> pivot{0, 9, 0}, p{1, 9, 0};
    Matrix::TransformPoint(pivot, M);
    Matrix::TransformPoint(p, M);
    EXPECT_NEAR(pivot.x, 0.018856f, 2e-6f);
    EXPECT_NEAR(pivot.y - 9, 0.018856f, 2e-6f);
    EXPECT_NEAR(std::atan2(p.y - pivot.y, p.x - pivot.x), 0.01227f, 1e-5f);
}

TEST(StackLayoutsTest, TheDisorderTurnsAndShiftsWithinItsBoundsWithoutTiltingAndRepeatsItself)
{
    const TVec3<float> pivot{0, 9, 0};
    for (float d : {0.25f, 0.5f, 1.0f}) {
        int turned = 0;
        for (int i = 0; i < 100; ++i) {
            SCOPED_TRACE(std::to_string(d) + " card " + std::to_string(i));
            Matrix M, again;
            ASSERT_TRUE(DisorderTransform({d, 0.0f, 0.1f}, i, pivot, M));
            ASSERT_TRUE(DisorderTransform({d, 0.0f, 0.1f}, i, pivot, again));
            for (int k = 0; k < 16; ++k)
                ASSERT_EQ(M.m[k], again.m[k]);
            TVec3<float> c = pivot, p = pivot + TVec3<float>{1, 0, 0}, up{0, 0, 1};
            Matrix::TransformPoint(c, M);
            Matrix::TransformPoint(p, M);
            Matrix::RotateVector(up, M);
            EXPECT_LE(std::fabs(c.x - pivot.x), 0.019f * d + 1e-6f);
            EXPECT_LE(std::fabs(c.y - pivot.y), 0.019f * d + 1e-6f);
            EXPECT_FLOAT_EQ(c.z, 0.0f);
            const float angle = std::atan2(p.y - c.y, p.x - c.x);
            EXPECT_LE(std::fabs(angle), 0.1f * d + 1e-6f);
            EXPECT_NEAR(up.z, 1, 1e-6f);
            if (std::fabs(angle) > 0.01f * d)
                ++turned;
        }
        // Pseudo-random, not one turn for every card.
        EXPECT_GT(turned, 30);
    }
}

TEST(StackLayoutsTest, ADisorderedPileKeepsItsCardsAtTheirHeights)
{
    const ImageMeshPartList card = LyingCard();
    ImageMeshPartList pile;
    LayoutStack(pile, card, 20, 1.0f, 0.01f, 0.0f);
    ASSERT_EQ(pile.size(), 60);
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        const TBBox<float> box = Bounds(CardOf(pile, i, 3));
        EXPECT_NEAR(box.min.z, -0.015f + i * 0.04f, 1e-5f);
        EXPECT_NEAR(box.max.z, 0.015f + i * 0.04f, 1e-5f);
        const TVec3<float> c = Centre(CardOf(pile, i, 3));
        // The turn moves the box's corners, so its centre moves by the shift and a little more.
        EXPECT_LE(std::fabs(c.x), 0.05f);
        EXPECT_LE(std::fabs(c.y - 9), 0.05f);
    }
}

TEST(StackLayoutsTest, TheExtraCardLeansAgainstThePileFromInFront)
{
    struct Case
    {
        const char* name;
        int count;
        float space, distance;
        float theta;  // hand-computed lean
        float frontY; // lowest y of the leaning card
    };
    const Case cases[] = {
        // q = 0.505, hinge at y = -9.09: the top face's front edge (y 0, z 0.775) is steepest.
        {"defaults", 20, 0.01f, 0.5f, std::atan(0.775f / 9.09f), -9.09f},
        // q = 0.01: the hinge 0.18 in front; the top front edge at z 0.095 is within reach.
        {"close", 3, 0.01f, 0.0f, std::atan(0.095f / 0.18f), -0.18f},
        // q = 1: the hinge a card length in front; every raised pile point is out of reach.
        {"far", 100, 0.01f, 1.0f, 0.0f, -18.0f},
        // Cards 1.03 apart: the top of card 15 (z 15.465 at y 0) is the highest within reach.
        {"tall", 100, 1.0f, 0.5f, std::atan(15.465f / 9.09f), -9.09f},
    };
    const ImageMeshPartList card = LyingCard();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageMeshPartList result;
        LayoutStackPlusOne(result, card, c.count, 0.0f, c.space, c.distance);
        ASSERT_EQ(result.size(), 3 * (c.count + 1));
        const ImageMeshPartList pile = result.mid(0, 3 * c.count);
        const ImageMeshPartList leaning = CardOf(result, c.count, 3);
        const float q = c.distance * 0.99f + 0.01f;
        EXPECT_NEAR(q * 18, -c.frontY, 1e-5f);
        const float theta = LeanAngle(pile, 18, q);
        EXPECT_NEAR(theta, c.theta, 1e-4f);
        // The card is the flat card turned about its lower edge by theta and moved to the hinge.
        ExpectEveryPositionMoved(
            card, leaning,
            [&](const TVec3<float>& p) {
                return TVec3<float>{
                    p.x, p.y * std::cos(theta) - p.z * std::sin(theta) + c.frontY + 0.015f * std::sin(theta),
                    p.y * std::sin(theta) + p.z * std::cos(theta)};
            },
            2e-4f);
        // Leaning on the pile: no pile point within the card's reach lies above the card's plane.
        const TVec3<float> hinge{0, c.frontY, 0};
        for (const ImageMeshPart& part : pile)
            for (const TVec3<float>& p : part.positions) {
                const float dy = p.y - hinge.y;
                if (dy * dy + p.z * p.z > 18 * 18)
                    continue;
                ASSERT_LE(p.z, dy * std::tan(theta) + 1e-4f);
            }
    }
}

TEST(StackLayoutsTest, LeanAngleOfNothingOrOfPointsBelowTheHingeIsZero)
{
    EXPECT_EQ(LeanAngle({}, 18, 0.5f), 0.0f);
    ImageMeshPart low;
    low.positions = {{0, 0, -1}, {0, 5, -0.5f}};
    low.name = "Image";
    EXPECT_EQ(LeanAngle({low}, 18, 0.5f), 0.0f);
    // A point out of reach does not count; one just within does.
    ImageMeshPart far;
    far.positions = {{0, 0, -1}, {0, 20, 5}, {3, 9.1f, 1}};
    far.name = "Image";
    // py = 0 - 0.5 x 18 = -9: (0, 20, 5) is 29.4 away, (3, 9.1, 1) 18.13, both out of reach.
    EXPECT_EQ(LeanAngle({far}, 18, 0.5f), 0.0f);
    far.positions.push_back({0, 8.9f, 1});
    EXPECT_NEAR(LeanAngle({far}, 18, 0.5f), std::atan(1 / 17.9f), 1e-6f);
}

// The direction card i of a fan points to, read off its centre: the card's middle lies h out
// from the fan's common point before the turn.
float FanAngle(const ImageMeshPartList& cardParts)
{
    const TVec3<float> c = Centre(cardParts);
    return std::atan2(-c.x, c.y);
}

// How far card's front face is tilted from lying flat.
float Tilt(const ImageMeshPartList& cardParts)
{
    for (const ImageMeshPart& part : cardParts)
        if (part.name == "Image")
            return std::acos(std::min(1.0f, part.normals.front().z));
    return -1;
}

TEST(StackLayoutsTest, TheFanSpreadsTheCardsRoundACommonPointWithFallingTilt)
{
    struct Case
    {
        const char* name;
        int count;
        float space, spread;
        float S; // half opening, by hand
        float T; // largest tilt, by hand: asin(space / 18) x 10
    };
    const Case cases[] = {
        {"defaults", 20, 0.01f, 0.5f, 1.0877875f, 0.0055556f},
        {"closed", 10, 0.01f, 0.0f, 0.05f, 0.0055556f},
        {"open", 7, 1.0f, 1.0f, 2.125575f, 0.5558417f},
        {"one card", 1, 1.0f, 0.5f, 1.0877875f, 0.5558417f},
    };
    const ImageMeshPartList card = LyingCard();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageMeshPartList fan;
        LayoutFan(fan, card, c.count, 0.0f, c.space, c.spread);
        ASSERT_EQ(fan.size(), 3 * c.count);
        for (int i = 0; i < c.count; ++i) {
            SCOPED_TRACE(i);
            const ImageMeshPartList one = CardOf(fan, i, 3);
            const float f = float(i) / c.count;
            EXPECT_NEAR(FanAngle(one), -c.S + 2 * c.S * f, 2e-3f);
            EXPECT_NEAR(Tilt(one), (1 - f) * c.T, 2e-4f);
            // Each card touches the floor and stays above it.
            EXPECT_NEAR(Bounds(one).min.z, 0, 1e-5f);
            // Its middle lies one card height from the common point.
            const TVec3<float> centre = Centre(one);
            EXPECT_NEAR(std::hypot(centre.x, centre.y), 18, 0.05f);
        }
    }
}

TEST(StackLayoutsTest, AFanWithoutSpaceLiesFlatWithItsBackOnTheFloor)
{
    const ImageMeshPartList card = LyingCard();
    ImageMeshPartList fan;
    LayoutFan(fan, card, 5, 0.0f, 0.0f, 0.5f);
    for (const ImageMeshPart& part : fan) {
        for (const TVec3<float>& p : part.positions) {
            if (part.name == "Back")
                ASSERT_NEAR(p.z, 0, 1e-6f);
            else if (part.name == "Image")
                ASSERT_NEAR(p.z, 0.03f, 1e-6f);
            else
                ASSERT_TRUE(p.z > -1e-6f && p.z < 0.03f + 1e-6f);
        }
    }
}

TEST(StackLayoutsTest, AFanDisordersEachCardAboutItsOwnMiddle)
{
    const ImageMeshPartList card = LyingCard();
    ImageMeshPartList calm, disordered;
    LayoutFan(calm, card, 10, 0.0f, 0.0f, 0.5f);
    LayoutFan(disordered, card, 10, 1.0f, 0.0f, 0.5f);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        // Still on the floor and within the disorder's reach of the calm card.
        const ImageMeshPartList a = CardOf(calm, i, 3), b = CardOf(disordered, i, 3);
        EXPECT_NEAR(Bounds(b).min.z, 0, 1e-5f);
        EXPECT_NEAR(Bounds(b).max.z, 0.03f, 1e-5f);
        EXPECT_LE(std::fabs(FanAngle(b) - FanAngle(a)), 0.1f * 0.5f);
        EXPECT_LE(Length(Centre(b) - Centre(a)), 0.03f);
    }
}

TEST(StackLayoutsTest, AFanWhoseSpaceExceedsTheCardStaysFinite)
{
    // A gap wider than the card would give every card a tilt without value.
    const ImageMeshPartList card = LyingCard(2, 0.5f);
    ImageMeshPartList fan;
    LayoutFan(fan, card, 4, 0.5f, 50.0f, 0.5f);
    ASSERT_EQ(fan.size(), 12);
    for (const ImageMeshPart& part : fan) {
        for (const TVec3<float>& p : part.positions)
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        for (const TVec3<float>& n : part.normals)
            ASSERT_TRUE(std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z));
    }
}

} // namespace
