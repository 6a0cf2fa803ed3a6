/*
 * Keeps one cubic curve as four control points and derives everything else from them on demand.
 * Edits write the points and raise the dirty flag; the next query that needs the flattened curve
 * rebuilds samples and box together, so several edits in a row cost one rebuild. Point evaluation,
 * splitting and the joint tests work straight from the control points. Code added here that moves
 * a control point has to mark the segment dirty, or hit tests and bounds go on answering for the
 * old shape.
 */
#include "bezier_segment.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <set>

namespace {

double Length(const QPointF& v)
{
    return std::sqrt(v.x() * v.x() + v.y() * v.y());
}

double LengthSquared(const QPointF& v)
{
    return v.x() * v.x() + v.y() * v.y();
}

QPointF Unit(const QPointF& v)
{
    // A zero vector comes back as (0, 0) instead of dividing by zero.
    const double length = Length(v);
    return length > 0 ? v / length : QPointF(0, 0);
}

double Dot(const QPointF& a, const QPointF& b)
{
    return a.x() * b.x() + a.y() * b.y();
}

QPointF Bezier(const QPointF& c0, const QPointF& c1, const QPointF& c2, const QPointF& c3, double t)
{
    const double s = 1.0 - t;
    return s * s * s * c0 + 3.0 * s * s * t * c1 + 3.0 * s * t * t * c2 + t * t * t * c3;
}

// The single-precision third of a Hermite tangent added to a point.
QPointF Handle(const TVec2<float>& point, const TVec2<float>& tangent, float sign)
{
    const float third = 0.33333334f;
    const float x = point.x + sign * (tangent.x * third);
    const float y = point.y + sign * (tangent.y * third);
    return QPointF(x, y);
}

// Turn of one degree per unit of chord length.
constexpr double kTurnTolerance = 0.017453292519943295;

// a and b are the curve points at t0 and t1, handed down so that each call evaluates just the
// midpoint. The set sorts the parameters and merges the ends that neighbouring intervals share;
// halving from 0 and 1 gives exact binary fractions, so equal parameters really compare equal.
void Subdivide(const QPointF& c0, const QPointF& c1, const QPointF& c2, const QPointF& c3,
               std::set<double>& parameters, const QPointF& a, const QPointF& b, double t0, double t1)
{
    const double m = (t0 + t1) * 0.5;
    const QPointF pm = Bezier(c0, c1, c2, c3, m);
    const QPointF u = Unit(pm - a);
    const QPointF w = b - a;
    const QPointF v = Unit(w);
    // A dot product pushed outside -1..1 by rounding gives NaN, which never passes the test.
    const float angle = float(std::acos(Dot(u, v)));
    // The longer the chord, the smaller the turn it tolerates: half a degree (0.0087) on a chord
    // of length 1 passes as flat, while on a chord of 100 it gives 0.87 and adds the three
    // parameters.
    if (Length(w) * angle > kTurnTolerance) {
        parameters.insert(t0);
        parameters.insert(m);
        parameters.insert(t1);
    }
    // Recursion does not depend on the test above, since an S-shaped or closed curve can have its
    // midpoint on the chord and still bend in the halves. Widths run 1, 1/2 and so on to 1/128,
    // which is below 0.01 and is tested but not halved, so samples lie at least 1/256 apart and
    // number at most 257.
    if (t1 - t0 > 0.01) {
        Subdivide(c0, c1, c2, c3, parameters, a, pm, t0, m);
        Subdivide(c0, c1, c2, c3, parameters, pm, b, m, t1);
    }
}

} // namespace

BezierSegment::BezierSegment() = default;

BezierSegment::BezierSegment(const sCurve& curve)
    : c0(curve.p0.x, curve.p0.y), c1(Handle(curve.p0, curve.t0, 1.0f)), c2(Handle(curve.p1, curve.t1, -1.0f)),
      c3(curve.p1.x, curve.p1.y), dirty(true)
{
}

BezierSegment::BezierSegment(const QPointF& c0, const QPointF& c1, const QPointF& c2, const QPointF& c3)
    : c0(c0), c1(c1), c2(c2), c3(c3), dirty(true)
{
}

void BezierSegment::SetPoints(const QPointF& p0, const QPointF& p1, const QPointF& p2, const QPointF& p3)
{
    c0 = p0;
    c1 = p1;
    c2 = p2;
    c3 = p3;
    MarkDirty();
}

sCurve BezierSegment::ToCurve(const QString& name, bool doubleSided) const
{
    // The inverse of the constructor from sCurve: a handle 10 long becomes a tangent 30 long.
    // Rounding to float means a round trip may shift points slightly.
    sCurve curve;
    curve.name = name;
    curve.doubleSided = doubleSided;
    curve.p0 = {float(c0.x()), float(c0.y())};
    curve.p1 = {float(c3.x()), float(c3.y())};
    curve.t0 = {float(3.0 * (c1.x() - c0.x())), float(3.0 * (c1.y() - c0.y()))};
    curve.t1 = {float(3.0 * (c3.x() - c2.x())), float(3.0 * (c3.y() - c2.y()))};
    return curve;
}

void BezierSegment::SetP0(const QPointF& p)
{
    c0 = p;
    MarkDirty();
}

void BezierSegment::SetP1(const QPointF& p)
{
    c1 = p;
    MarkDirty();
}

void BezierSegment::SetP2(const QPointF& p)
{
    c2 = p;
    MarkDirty();
}

void BezierSegment::SetP3(const QPointF& p)
{
    c3 = p;
    MarkDirty();
}

QPointF BezierSegment::PointAt(double t) const
{
    return Bezier(c0, c1, c2, c3, t);
}

// Rebuilds samples and box in one pass. It is const and writes mutable members, so even read-only
// queries change the object, and threads sharing a segment need a lock.
void BezierSegment::UpdateCache() const
{
    samples.clear();
    // Both ends are seeded because a straight curve adds no parameters of its own; a refreshed
    // cache therefore holds at least two samples.
    std::set<double> parameters{0.0, 1.0};
    Subdivide(c0, c1, c2, c3, parameters, c0, c3, 0.0, 1.0);
    samples.reserve(parameters.size());
    // Starting from the opposite extremes lets the first sample set all four sides.
    minX = minY = DBL_MAX;
    maxX = maxY = -DBL_MAX;
    for (double t : parameters) {
        const QPointF point = PointAt(t);
        samples.push_back({t, point});
        if (point.x() < minX)
            minX = point.x();
        if (point.y() < minY)
            minY = point.y();
        if (point.x() > maxX)
            maxX = point.x();
        if (point.y() > maxY)
            maxY = point.y();
    }
    dirty = false;
}

// The reference points into the cache: its contents change at the first query after an edit, so
// don't hold iterators across one.
const std::vector<BezierSample>& BezierSegment::Samples() const
{
    Refresh();
    return samples;
}

void BezierSegment::Bounds(QPointF& min, QPointF& max) const
{
    Refresh();
    min = QPointF(minX, minY);
    max = QPointF(maxX, maxY);
}

bool BezierSegment::HitTest(const QPointF& p, QPointF& nearest, double across, double along) const
{
    Refresh();
    // The box grows by the larger reach, so this quick rejection can't drop a point that the piece
    // test below would accept.
    const double grow = std::max(across, along);
    if (minX > p.x() + grow || p.x() - grow > maxX || minY > p.y() + grow || p.y() - grow > maxY)
        return false;
    // A default-constructed segment counts as clean with no samples, and its all-zero box can let
    // a point near the origin get this far.
    if (samples.size() < 2)
        return false;
    for (size_t i = 0; i + 1 < samples.size(); ++i) {
        const QPointF s = samples[i].point;
        const QPointF d = samples[i + 1].point - s;
        const double length = Length(d);
        const QPointF u = length > 0 ? d / length : d;
        const QPointF w = p - s;
        const double crossDistance = std::fabs(u.x() * w.y() - u.y() * w.x());
        const double alongDistance = u.x() * w.x() + u.y() * w.y();
        // The reach along applies to each piece, not just to the ends of the whole curve. With a
        // piece of length 10 and along 3, a point at 12 is accepted, and the clamp below puts
        // nearest at the piece's end.
        if (crossDistance <= across && alongDistance >= -along && alongDistance <= length + along) {
            const float f = alongDistance <= 0 ? 0.0f : float(std::min(alongDistance, length) / length);
            nearest = s + d * double(f);
            return true;
        }
    }
    return false;
}

double BezierSegment::NearestParameter(const QPointF& p, double r) const
{
    Refresh();
    // A straight curve with two samples is scanned in 200 steps, and a strongly bent one more
    // finely. The steps are even in t, not in distance along the curve.
    const size_t steps = 100 * samples.size();
    double best = DBL_MAX;
    double result = 0.0;
    bool inside = false;
    const double r2 = r * r;
    for (size_t i = 0; i <= steps; ++i) {
        const double t = double(i) / double(steps);
        const QPointF exact = PointAt(t);
        const QPointF q(float(exact.x()), float(exact.y()));
        const double d2 = LengthSquared(q - p);
        if (d2 < r2)
            inside = true;
        // The strict comparison keeps the earliest of equally near parameters. The early stop
        // means that where the curve passes p twice within r, the first pass wins even if the
        // second is nearer.
        if (d2 < best) {
            best = d2;
            result = t;
        } else if (d2 > r2 && inside) {
            break;
        }
    }
    return result;
}

// De Casteljau's construction: repeated interpolation at t yields the control points of both
// halves, which share the point s exactly. For (0,0), (0,1), (1,1), (1,0) at 0.5, r0 is (0.25,
// 0.75), r1 is (0.75, 0.75) and s is (0.5, 0.75). first is written before c3 is read for second,
// so first must not be this segment.
void BezierSegment::Split(double t, BezierSegment& first, BezierSegment& second) const
{
    const double f = float(t);
    const QPointF q0 = c0 + (c1 - c0) * f;
    const QPointF q1 = c1 + (c2 - c1) * f;
    const QPointF q2 = c2 + (c3 - c2) * f;
    const QPointF r0 = q0 + (q1 - q0) * f;
    const QPointF r1 = q1 + (q2 - q1) * f;
    const QPointF s = r0 + (r1 - r0) * f;
    first = BezierSegment(c0, q0, r0, s);
    second = BezierSegment(s, r1, q2, c3);
}

void BezierSegment::Scale(double factor)
{
    c0 *= factor;
    c1 *= factor;
    c2 *= factor;
    c3 *= factor;
    MarkDirty();
}

void BezierSegment::FlipVertical(double a, double b)
{
    // With a = 0 and b = 100, a y of 30 becomes 70.
    for (QPointF* c : {&c0, &c1, &c2, &c3})
        c->setY(a - (c->y() - b));
    MarkDirty();
}

bool BezierSegment::EnsureHandle(bool atStart)
{
    // Equal x counts as leftward. For ends (0, 0) and (100, 50), the start handle becomes (20, 0)
    // and the end handle (80, 50).
    const double towards = c3.x() > c0.x() ? 1.0 : -1.0;
    if (atStart) {
        if (LengthSquared(c1 - c0) > 400.0)
            return false;
        c1 = c0 + QPointF(20.0 * towards, 0.0);
    } else {
        if (LengthSquared(c3 - c2) > 400.0)
            return false;
        c2 = c3 + QPointF(-20.0 * towards, 0.0);
    }
    MarkDirty();
    return true;
}

// Afterwards both handles are equally long and opposite. a's handle decides if it is longer than
// 1, otherwise b's; the one that decides also supplies the shared point.
void BezierSegment::MakeSmoothJoint(BezierSegment& a, BezierSegment& b)
{
    const QPointF d = a.c3 - a.c2;
    const QPointF e = b.c1 - b.c0;
    if (LengthSquared(d) > 1.0) {
        b.c0 = a.c3;
        b.c1 = b.c0 + d;
    } else if (Length(e) > 1.0) {
        a.c3 = b.c0;
        a.c2 = a.c3 - e;
    } else {
        // With both handles too short to give a direction, a horizontal one is made from the
        // longer chord: chords of 100 and 50 give handles of 30.
        const double length = 0.3 * std::max(Length(b.c0 - b.c3), Length(a.c0 - a.c3));
        a.c3 = b.c0;
        a.c2 = a.c3 - QPointF(length, 0.0);
        b.c1 = b.c0 + QPointF(length, 0.0);
    }
    a.MarkDirty();
    b.MarkDirty();
}

void BezierSegment::MakeCornerJoint(BezierSegment& a, BezierSegment& b)
{
    const double length = Length(a.c3 - a.c2);
    // Keeps the handle between 10 and 50: lengths 4, 30 and 80 give 10, 30 and 50. a then arrives
    // along x and b leaves along positive y, a right angle.
    const double handle = length <= 10.0 ? 10.0 : std::min(length, 50.0);
    b.c0 = a.c3;
    a.c2 = a.c3 - QPointF(handle, 0.0);
    b.c1 = b.c0 + QPointF(0.0, handle);
    a.MarkDirty();
    b.MarkDirty();
}

bool BezierSegment::IsSmoothJoint(const BezierSegment& a, const BezierSegment& b)
{
    auto unit = [](const QPointF& v) {
        const float x = float(v.x()), y = float(v.y());
        const float length = std::sqrt(x * x + y * y);
        return length > 0 ? TVec2<float>{x / length, y / length} : TVec2<float>{0.0f, 0.0f};
    };
    const TVec2<float> ua = unit(a.c3 - a.c2);
    const TVec2<float> ub = unit(b.c1 - b.c0);
    // Compares directions and ignores lengths; 0.999 is the cosine of about 2.6 degrees. A
    // vanishing handle becomes (0, 0), so its joint never counts as smooth.
    return double(ua.x * ub.x + ua.y * ub.y) > 0.999;
}

bool BezierSegment::IsMirroredJoint(const BezierSegment& a, const BezierSegment& b)
{
    const QPointF d = a.c3 - a.c2;
    if (LengthSquared(d) < 0.0001)
        return false;
    return LengthSquared(b.c0 + d - b.c1) < 1.0;
}

void MirrorHandle(const QPointF& anchor, const QPointF& opposite, QPointF& handle)
{
    const QPointF away = anchor - opposite;
    const double distance = Length(away);
    // The dragged handle on the point gives no direction; dividing by its distance would write
    // NaN into the profile.
    if (!(distance > 1e-9))
        return;
    // With the anchor at (0, 0), the opposite point at (3, 4) and a handle 10 long, the handle
    // moves to (-6, -8).
    handle = anchor + away * (Length(handle - anchor) / distance);
}
