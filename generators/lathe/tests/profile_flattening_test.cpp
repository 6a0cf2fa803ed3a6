// Profile segments flattened for the lathe: samples with unit normals where the curve turns.
#include "profile_flattening.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

sCurve Segment(TVec2<float> p0, TVec2<float> p1, TVec2<float> t0, TVec2<float> t1)
{
    sCurve c;
    c.name = "Glass";
    c.p0 = p0;
    c.p1 = p1;
    c.t0 = t0;
    c.t1 = t1;
    return c;
}

TEST(ProfileFlattening, StraightSegmentsGiveTheirEndsWithTheOutwardNormal)
{
    struct Case
    {
        const char* label;
        TVec2<float> t0, t1;
    };
    // Even tangents, and tangents of zero whose derivative vanishes at both ends (the chord then
    // gives the normal).
    const Case cases[] = {{"even", {0, 10}, {0, 10}}, {"zero", {0, 0}, {0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<ProfileSample> samples;
        FlattenProfileCurve(Segment({1, 0}, {1, 10}, c.t0, c.t1), samples, 0.0198f);
        ASSERT_EQ(samples.size(), 2u);
        EXPECT_EQ(samples[0].x, 1.0f);
        EXPECT_EQ(samples[0].y, 0.0f);
        EXPECT_EQ(samples[1].x, 1.0f);
        EXPECT_EQ(samples[1].y, 10.0f);
        for (const ProfileSample& s : samples) {
            // Drawn upwards on the positive side: the normal points away from the axis.
            EXPECT_FLOAT_EQ(s.nx, 1.0f);
            EXPECT_NEAR(s.ny, 0.0f, 1e-7);
            EXPECT_EQ(s.v, 0.0f);
        }
    }
}

TEST(ProfileFlattening, AppendsBehindWhatTheListHeld)
{
    std::vector<ProfileSample> samples{{9, 9, 0, 0, 0.5f}};
    FlattenProfileCurve(Segment({1, 0}, {1, 10}, {0, 10}, {0, 10}), samples, 0.1f);
    ASSERT_EQ(samples.size(), 3u);
    EXPECT_EQ(samples[0].x, 9.0f);
    EXPECT_EQ(samples[1].y, 0.0f);
}

TEST(ProfileFlattening, TangentsAreLimitedToThreeChords)
{
    // Chord 10: a tangent of 100 is used as 30. With the limit the curve bulges out to at most
    // (3/4) x (30 / 3) = 7.5 beyond its chord; unlimited it would reach 25.
    std::vector<ProfileSample> limited;
    FlattenProfileCurve(Segment({0, 0}, {0, 10}, {100, 0}, {-100, 0}), limited, 0.001f);
    std::vector<ProfileSample> reference;
    FlattenProfileCurve(Segment({0, 0}, {0, 10}, {30, 0}, {-30, 0}), reference, 0.001f);
    ASSERT_EQ(limited.size(), reference.size());
    float widest = 0;
    for (size_t i = 0; i < limited.size(); ++i) {
        EXPECT_NEAR(limited[i].x, reference[i].x, 1e-4);
        EXPECT_NEAR(limited[i].y, reference[i].y, 1e-4);
        widest = std::max(widest, limited[i].x);
    }
    EXPECT_NEAR(widest, 7.5f, 1e-4);
}

TEST(ProfileFlattening, LowerToleranceNeverGivesFewerSamples)
{
    const sCurve curve = Segment({2, 0}, {3, 12}, {8, 4}, {-5, 6});
    size_t previous = 0;
    for (float tolerance : {0.62831855f, 0.1f, 0.019869f, 0.005f, 0.00062832f}) {
        SCOPED_TRACE(tolerance);
        std::vector<ProfileSample> samples;
        FlattenProfileCurve(curve, samples, tolerance);
        EXPECT_GE(samples.size(), previous);
        previous = samples.size();
        EXPECT_EQ(samples.front().x, 2.0f);
        EXPECT_EQ(samples.back().y, 12.0f);
        for (size_t i = 1; i < samples.size(); ++i)
            EXPECT_NE(samples[i].y, samples[i - 1].y);
        for (const ProfileSample& s : samples)
            EXPECT_NEAR(s.nx * s.nx + s.ny * s.ny, 1.0f, 1e-5);
    }
    EXPECT_GT(previous, 20u);
}

TEST(ProfileFlattening, NormalIsTheQuarterTurnOfTheDerivative)
{
    // Along a quarter circle from (0, -5) around (0, 0) to (5, 0), tangents of the circle: at
    // every sample the normal points away from the centre.
    const float k = 5.0f * 3.0f * 0.55228475f;
    std::vector<ProfileSample> samples;
    FlattenProfileCurve(Segment({0, -5}, {5, 0}, {k, 0}, {0, k}), samples, 0.001f);
    ASSERT_GT(samples.size(), 5u);
    for (const ProfileSample& s : samples) {
        const float r = std::sqrt(s.x * s.x + s.y * s.y);
        EXPECT_NEAR(r, 5.0f, 0.01f);
        EXPECT_NEAR(s.nx, s.x / r, 0.002f);
        EXPECT_NEAR(s.ny, s.y / r, 0.002f);
    }
}

TEST(ProfileFlattening, DegenerateSegmentSitsAtItsPointWithoutNormal)
{
    std::vector<ProfileSample> samples;
    FlattenProfileCurve(Segment({3, 4}, {3, 4}, {0, 0}, {0, 0}), samples, 0.01f);
    ASSERT_EQ(samples.size(), 2u);
    for (const ProfileSample& s : samples) {
        EXPECT_EQ(s.x, 3.0f);
        EXPECT_EQ(s.y, 4.0f);
        EXPECT_EQ(s.nx, 0.0f);
        EXPECT_EQ(s.ny, 0.0f);
    }
}

TEST(ProfileFlattening, HitTestWithinATenth)
{
    const sCurve line = Segment({1, 0}, {1, 10}, {0, 10}, {0, 10});
    struct Case
    {
        TVec2<float> p;
        bool hit;
    };
    const Case cases[] = {{{1.05f, 5}, true}, {{1.2f, 5}, false}, {{1, 10.08f}, true}, {{1, -0.2f}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
        EXPECT_EQ(ProfileCurveHitTest(line, c.p), c.hit);
    }
}

} // namespace
