// One profile segment while the profile is edited or read from and written to SVG: a cubic
// Bezier curve in double precision with a lazily built cache of flattened samples and their box.
#pragma once

#include "lathe_curve.h"

#include <QPointF>
#include <vector>

struct BezierSample
{
    double t;
    QPointF point;
};

class BezierSegment
{
public:
    // All four points at the origin, an empty and clean cache; a placeholder callers assign.
    BezierSegment();
    // c0 = p0, c1 = p0 + t0 / 3, c2 = p1 - t1 / 3, c3 = p1, in single precision.
    explicit BezierSegment(const sCurve& curve);
    BezierSegment(const QPointF& c0, const QPointF& c1, const QPointF& c2, const QPointF& c3);

    void SetPoints(const QPointF& c0, const QPointF& c1, const QPointF& c2, const QPointF& c3);
    // The Hermite form: t0 = 3 (c1 - c0), t1 = 3 (c3 - c2), rounded to single precision.
    sCurve ToCurve(const QString& name, bool doubleSided) const;

    QPointF P0() const { return c0; }
    QPointF P1() const { return c1; }
    QPointF P2() const { return c2; }
    QPointF P3() const { return c3; }
    void SetP0(const QPointF& p);
    void SetP1(const QPointF& p);
    void SetP2(const QPointF& p);
    void SetP3(const QPointF& p);

    QPointF PointAt(double t) const;
    // Box of the flattened samples (not of the control points).
    void Bounds(QPointF& min, QPointF& max) const;
    // Whether p lies within across of the flattened curve, reaching along beyond its ends;
    // nearest gets the closest point of the first polyline piece hit.
    bool HitTest(const QPointF& p, QPointF& nearest, double across, double along) const;
    // The parameter among 100 x (samples) + 1 even steps whose point lies nearest p, scanning
    // from the start and stopping once the scan has come within r and then left it again.
    double NearestParameter(const QPointF& p, double r) const;
    // Two segments that together trace this one, meeting at t (rounded to single precision).
    void Split(double t, BezierSegment& first, BezierSegment& second) const;

    void Scale(double factor);
    // y becomes a - (y - b): the levels a and b trade places.
    void FlipVertical(double a, double b);
    // Gives a handle not longer than 20 a horizontal length of 20, pointing towards the other
    // end's side; returns whether it changed.
    bool EnsureHandle(bool atStart);

    // Joints of a segment a ending where b starts; both are changed in place.
    static void MakeSmoothJoint(BezierSegment& a, BezierSegment& b);
    static void MakeCornerJoint(BezierSegment& a, BezierSegment& b);
    static bool IsSmoothJoint(const BezierSegment& a, const BezierSegment& b);
    // b's start handle repeats a's end handle within a distance of 1 (a's handle not vanishing).
    static bool IsMirroredJoint(const BezierSegment& a, const BezierSegment& b);

    // The flattened samples, ascending in t, refreshed when stale.
    const std::vector<BezierSample>& Samples() const;
    bool IsDirty() const { return dirty; }

private:
    void MarkDirty() { dirty = true; }
    void UpdateCache() const;
    void Refresh() const
    {
        if (dirty)
            UpdateCache();
    }

    QPointF c0, c1, c2, c3;
    mutable std::vector<BezierSample> samples;
    mutable double minX = 0, minY = 0, maxX = 0, maxY = 0;
    mutable bool dirty = false;
};

// Points the handle straight away from the opposite point through the anchor, keeping its
// distance from the anchor. Nothing changes when the opposite point lies on the anchor, where
// no direction is defined.
void MirrorHandle(const QPointF& anchor, const QPointF& opposite, QPointF& handle);

// 2 center - p: the reflected previous handle of a smooth curveto.
inline QPointF ReflectPoint(const QPointF& center, const QPointF& p)
{
    return 2.0 * center - p;
}
