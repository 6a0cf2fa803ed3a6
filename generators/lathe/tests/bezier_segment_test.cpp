// Profile segments in double precision: conversion from and to the stored record, the sample
// cache, hit tests, the nearest parameter, splitting and the joint rules.
#include "bezier_segment.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

BezierSegment Straight()
{
    return BezierSegment(QPointF(0, 0), QPointF(1, 0), QPointF(2, 0), QPointF(3, 0));
}

double Length(const QPointF& v)
{
    return std::hypot(v.x(), v.y());
}

TEST(BezierSegment, FromCurveAndBackKeepsEndsAndTangents)
{
    sCurve curve;
    curve.name = "Glass";
    curve.p0 = {1.5f, -2.0f};
    curve.p1 = {4.0f, 7.25f};
    curve.t0 = {3.0f, 9.0f};
    curve.t1 = {-6.0f, 1.5f};
    const BezierSegment s(curve);
    // The handles are a third of the tangents away, computed in single precision.
    EXPECT_DOUBLE_EQ(s.P1().x(), double(1.5f + 3.0f * 0.33333334f));
    EXPECT_DOUBLE_EQ(s.P1().y(), double(-2.0f + 9.0f * 0.33333334f));
    EXPECT_DOUBLE_EQ(s.P2().x(), double(4.0f - -6.0f * 0.33333334f));
    EXPECT_DOUBLE_EQ(s.P2().y(), double(7.25f - 1.5f * 0.33333334f));

    const sCurve back = s.ToCurve("Label", true);
    EXPECT_EQ(back.name, "Label");
    EXPECT_TRUE(back.doubleSided);
    EXPECT_EQ(back.p0.x, curve.p0.x);
    EXPECT_EQ(back.p0.y, curve.p0.y);
    EXPECT_EQ(back.p1.x, curve.p1.x);
    EXPECT_EQ(back.p1.y, curve.p1.y);
    EXPECT_NEAR(back.t0.x, curve.t0.x, 1e-5);
    EXPECT_NEAR(back.t0.y, curve.t0.y, 1e-5);
    EXPECT_NEAR(back.t1.x, curve.t1.x, 1e-5);
    EXPECT_NEAR(back.t1.y, curve.t1.y, 1e-5);
}

TEST(BezierSegment, StraightSegmentWithEvenHandlesCachesItsEndsOnly)
{
    const BezierSegment s = Straight();
    EXPECT_TRUE(s.IsDirty());
    const std::vector<BezierSample>& samples = s.Samples();
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_EQ(samples[0].t, 0.0);
    EXPECT_EQ(samples[1].t, 1.0);
    EXPECT_FALSE(s.IsDirty());
    QPointF min, max;
    s.Bounds(min, max);
    EXPECT_EQ(min, QPointF(0, 0));
    EXPECT_EQ(max, QPointF(3, 0));
}

TEST(BezierSegment, DefaultSegmentIsCleanAndAChangeMakesItDirty)
{
    BezierSegment s;
    EXPECT_FALSE(s.IsDirty());
    s.SetP2(QPointF(1, 1));
    EXPECT_TRUE(s.IsDirty());
}

TEST(BezierSegment, CurvedSegmentKeepsSamplesWhereItTurnsWithinItsBox)
{
    // A half-circle-like arch: samples stay on the curve, ascending, and its box is that of the
    // samples (the top of the arch lies at 0.75 times the handle height).
    const BezierSegment s(QPointF(0, 0), QPointF(0, 10), QPointF(10, 10), QPointF(10, 0));
    const std::vector<BezierSample>& samples = s.Samples();
    ASSERT_GT(samples.size(), 10u);
    for (size_t i = 1; i < samples.size(); ++i)
        EXPECT_LT(samples[i - 1].t, samples[i].t);
    for (const BezierSample& sample : samples) {
        EXPECT_NEAR(Length(sample.point - s.PointAt(sample.t)), 0.0, 1e-12);
        // Only parameters of the 1/128 lattice can enter the cache.
        EXPECT_DOUBLE_EQ(sample.t * 128, std::round(sample.t * 128));
    }
    QPointF min, max;
    s.Bounds(min, max);
    EXPECT_DOUBLE_EQ(max.y(), 7.5);
    EXPECT_DOUBLE_EQ(min.x(), 0.0);
    EXPECT_DOUBLE_EQ(max.x(), 10.0);
}

TEST(BezierSegment, HitTestAgainstAHorizontalLine)
{
    const BezierSegment line(QPointF(0, 0), QPointF(0, 0), QPointF(10, 0), QPointF(10, 0));
    struct Case
    {
        QPointF p;
        bool hit;
        QPointF nearest;
    };
    const Case cases[] = {
        {{5, 0.5}, true, {5, 0}}, {{10.5, 0}, true, {10, 0}}, {{-0.5, 0}, true, {0, 0}},
        {{5, 2}, false, {}},      {{11.5, 0}, false, {}},     {{5, -1}, true, {5, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x() << "," << c.p.y());
        QPointF nearest(-99, -99);
        EXPECT_EQ(line.HitTest(c.p, nearest, 1, 1), c.hit);
        if (c.hit)
            EXPECT_NEAR(Length(nearest - c.nearest), 0.0, 1e-6);
        else
            EXPECT_EQ(nearest, QPointF(-99, -99));
    }
}

TEST(BezierSegment, NearestParameterFromTheStart)
{
    const BezierSegment line(QPointF(0, 0), QPointF(0, 0), QPointF(10, 0), QPointF(10, 0));
    // Two samples: 200 steps. The start point is nearest itself.
    EXPECT_EQ(line.NearestParameter(QPointF(0, 0), 1), 0.0);
    // A point above the middle: the line's parameter is not its arc length (the handles sit at
    // the ends), so the nearest sampled parameter solves x(t) = 5, that is t = 0.5.
    EXPECT_NEAR(line.NearestParameter(QPointF(5, 0.1), 1), 0.5, 0.005);
    // Scanned beyond the radius after entering it: the scan stops, so a point at the far end
    // with a tiny radius still gives its own parameter.
    EXPECT_NEAR(line.NearestParameter(QPointF(10, 0), 0.01), 1.0, 0.005);
}

TEST(BezierSegment, NearestParameterStopsOnceTheScanLeavesTheRadius)
{
    // A hairpin: the curve passes near (5, 0) twice. Scanning from the start, the first pass is
    // within the radius, so the later (even closer) pass is never reached.
    const BezierSegment hairpin(QPointF(0, 0.5), QPointF(13.333, 0.5), QPointF(13.333, -0.4),
                                QPointF(0, -0.4));
    const double t = hairpin.NearestParameter(QPointF(5, -0.4), 1.0);
    EXPECT_LT(t, 0.5);
}

TEST(BezierSegment, SplitAtHalfOfAStraightSegment)
{
    BezierSegment first, second;
    Straight().Split(0.5, first, second);
    EXPECT_EQ(first.P0(), QPointF(0, 0));
    EXPECT_EQ(first.P3(), QPointF(1.5, 0));
    EXPECT_EQ(second.P0(), QPointF(1.5, 0));
    EXPECT_EQ(second.P3(), QPointF(3, 0));
    EXPECT_TRUE(first.IsDirty());
    EXPECT_TRUE(second.IsDirty());
    // Together they trace the curve: the halves' points at their own parameters equal the
    // original's at the mapped ones.
    const BezierSegment curve(QPointF(0, 0), QPointF(2, 6), QPointF(7, -3), QPointF(9, 1));
    curve.Split(0.25, first, second);
    for (double u : {0.0, 0.3, 0.7, 1.0}) {
        EXPECT_NEAR(Length(first.PointAt(u) - curve.PointAt(0.25 * u)), 0, 1e-12);
        EXPECT_NEAR(Length(second.PointAt(u) - curve.PointAt(0.25 + 0.75 * u)), 0, 1e-12);
    }
}

TEST(BezierSegment, ScaleAndFlipVertical)
{
    BezierSegment s(QPointF(1, 2), QPointF(3, 4), QPointF(5, 6), QPointF(7, 8));
    s.Scale(2);
    EXPECT_EQ(s.P3(), QPointF(14, 16));
    s.FlipVertical(100, 10);
    // y becomes a - (y - b).
    EXPECT_EQ(s.P0(), QPointF(2, 106));
    EXPECT_EQ(s.P3(), QPointF(14, 94));
}

TEST(BezierSegment, CornerJointHandleLength)
{
    struct Case
    {
        double incoming;
        double expected;
    };
    const Case cases[] = {{5, 10}, {10, 10}, {30, 30}, {80, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.incoming);
        BezierSegment a(QPointF(-100, 0), QPointF(-90, 0), QPointF(0, -c.incoming), QPointF(0, 0));
        BezierSegment b(QPointF(0, 0), QPointF(3, 3), QPointF(90, 0), QPointF(100, 0));
        BezierSegment::MakeCornerJoint(a, b);
        // a arrives horizontally from the left, b leaves along +y.
        EXPECT_EQ(a.P2(), QPointF(-c.expected, 0));
        EXPECT_EQ(b.P1(), QPointF(0, c.expected));
        EXPECT_EQ(b.P0(), a.P3());
        EXPECT_TRUE(a.IsDirty() && b.IsDirty());
    }
}

TEST(BezierSegment, SmoothJointRules)
{
    // a's end handle longer than 1: b's start handle copies it, and b starts at a's end.
    {
        BezierSegment a(QPointF(-10, 0), QPointF(-8, 0), QPointF(-3, -4), QPointF(0, 0));
        BezierSegment b(QPointF(0.2, 0), QPointF(0.2, 0), QPointF(8, 0), QPointF(10, 0));
        BezierSegment::MakeSmoothJoint(a, b);
        EXPECT_EQ(b.P0(), QPointF(0, 0));
        EXPECT_EQ(b.P1(), QPointF(3, 4));
    }
    // a's handle short, b's longer than 1: a takes b's vector, and ends at b's start.
    {
        BezierSegment a(QPointF(-10, 0), QPointF(-8, 0), QPointF(0.1, 0), QPointF(0, 0));
        BezierSegment b(QPointF(0, 1), QPointF(0, 3), QPointF(8, 0), QPointF(10, 0));
        BezierSegment::MakeSmoothJoint(a, b);
        EXPECT_EQ(a.P3(), QPointF(0, 1));
        EXPECT_EQ(a.P2(), QPointF(0, -1));
        EXPECT_TRUE(BezierSegment::IsSmoothJoint(a, b));
    }
    // Both shorter than 1: horizontal handles of 0.3 times the longer chord (b's, 20 long).
    {
        BezierSegment a(QPointF(-10, 0), QPointF(-8, 0), QPointF(0, 0.5), QPointF(0, 0));
        BezierSegment b(QPointF(0, 0), QPointF(0.5, 0), QPointF(18, 0), QPointF(20, 0));
        BezierSegment::MakeSmoothJoint(a, b);
        EXPECT_EQ(a.P2(), QPointF(-6, 0));
        EXPECT_EQ(b.P1(), QPointF(6, 0));
    }
}

TEST(BezierSegment, EnsureHandle)
{
    struct Case
    {
        double handle;
        bool changed;
    };
    // The test is for longer than 20: exactly 20 is replaced (by the same length, horizontal).
    const Case cases[] = {{20, true}, {20.5, false}, {3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handle);
        BezierSegment s(QPointF(0, 0), QPointF(0, c.handle), QPointF(50, -c.handle), QPointF(50, 0));
        EXPECT_EQ(s.EnsureHandle(true), c.changed);
        EXPECT_EQ(s.EnsureHandle(false), c.changed);
        if (c.changed) {
            // Pointing towards the other end's side.
            EXPECT_EQ(s.P1(), QPointF(20, 0));
            EXPECT_EQ(s.P2(), QPointF(30, 0));
        } else {
            EXPECT_EQ(s.P1(), QPointF(0, c.handle));
        }
    }
    // Both ends at one x: the start handle points to -x, the end handle to +x.
    BezierSegment upright(QPointF(5, 0), QPointF(5, 0), QPointF(5, 10), QPointF(5, 10));
    EXPECT_TRUE(upright.EnsureHandle(true));
    EXPECT_TRUE(upright.EnsureHandle(false));
    EXPECT_EQ(upright.P1(), QPointF(-15, 0));
    EXPECT_EQ(upright.P2(), QPointF(25, 10));
}

TEST(BezierSegment, JointTests)
{
    const BezierSegment a(QPointF(-10, 0), QPointF(-5, 0), QPointF(-2, 0), QPointF(0, 0));
    const BezierSegment along(QPointF(0, 0), QPointF(4, 0), QPointF(8, 1), QPointF(10, 0));
    const BezierSegment bent(QPointF(0, 0), QPointF(4, 1), QPointF(8, 1), QPointF(10, 0));
    const BezierSegment noHandle(QPointF(0, 0), QPointF(0, 0), QPointF(8, 1), QPointF(10, 0));
    EXPECT_TRUE(BezierSegment::IsSmoothJoint(a, along));
    EXPECT_FALSE(BezierSegment::IsSmoothJoint(a, bent));
    EXPECT_FALSE(BezierSegment::IsSmoothJoint(a, noHandle));

    // Mirrored: b's start handle repeats a's end handle (2, 0) within a distance of 1.
    const BezierSegment mirrored(QPointF(0, 0), QPointF(2.5, 0.5), QPointF(8, 1), QPointF(10, 0));
    const BezierSegment farOff(QPointF(0, 0), QPointF(3.5, 0), QPointF(8, 1), QPointF(10, 0));
    EXPECT_TRUE(BezierSegment::IsMirroredJoint(a, mirrored));
    EXPECT_FALSE(BezierSegment::IsMirroredJoint(a, farOff));
    const BezierSegment tiny(QPointF(-10, 0), QPointF(-5, 0), QPointF(-0.005, 0), QPointF(0, 0));
    const BezierSegment tinyNext(QPointF(0, 0), QPointF(0.005, 0), QPointF(8, 1), QPointF(10, 0));
    EXPECT_FALSE(BezierSegment::IsMirroredJoint(tiny, tinyNext));
}

TEST(BezierSegment, MirrorHandleKeepsItsLengthAndIgnoresAPointOnTheAnchor)
{
    QPointF handle(10, 3);
    MirrorHandle(QPointF(10, 0), QPointF(10, 5), handle);
    EXPECT_NEAR(Length(handle - QPointF(10, -3)), 0, 1e-12);
    handle = QPointF(4, 4);
    MirrorHandle(QPointF(0, 0), QPointF(3, 0), handle);
    EXPECT_NEAR(Length(handle - QPointF(-std::sqrt(32.0), 0)), 0, 1e-12);

    // The dragged handle on the point gives no direction: the handle stays, no NaN.
    handle = QPointF(2, 7);
    MirrorHandle(QPointF(1, 1), QPointF(1, 1), handle);
    EXPECT_EQ(handle, QPointF(2, 7));
    EXPECT_EQ(ReflectPoint(QPointF(10, 0), QPointF(10, 10)), QPointF(10, -10));
}

} // namespace
