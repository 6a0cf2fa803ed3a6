/*
 * Writes a run of cubic segments as short SVG path text. WritePathData walks the segments while
 * tracking the point the text has reached, starts a new subpath where there is a gap, and picks a
 * line or curve command for each segment. Format and PathNumber produce the numbers, and Compact
 * drops the commas that a minus sign makes needless.
 */
#include "svg_path_writer.h"

#include <cfloat>
#include <cmath>

QString PathNumber(double value)
{
    // Negative zero compares equal to zero, so only the sign bit tells them apart.
    if (value == 0.0 && std::signbit(value))
        return QStringLiteral("-0");
    return QString::number(value, 'g', 6);
}

namespace {

QString Format(const char* pattern, std::initializer_list<double> values)
{
    QString text = QString::fromLatin1(pattern);
    // Each arg call fills the lowest marker left, so the values must come in the order of %1, %2
    // and so on.
    for (double v : values)
        text = text.arg(PathNumber(v));
    return text;
}

bool Straight(const BezierSegment& s)
{
    // Only handles lying on their end points count as straight, which is the form LineTo builds.
    const double tolerance = 1e-12;
    return std::fabs(s.P0().x() - s.P1().x()) <= tolerance &&
           std::fabs(s.P0().y() - s.P1().y()) <= tolerance &&
           std::fabs(s.P2().x() - s.P3().x()) <= tolerance && std::fabs(s.P2().y() - s.P3().y()) <= tolerance;
}

// A minus sign separates numbers by itself.
QString Compact(QString text)
{
    return text.replace(QLatin1String(",-"), QLatin1String("-"));
}

} // namespace

QString WritePathData(const std::vector<BezierSegment>& segments)
{
    if (segments.empty())
        return QString();
    QString text;
    // A start this far away makes the first gap huge, so the text begins with M.
    QPointF last(DBL_MAX, DBL_MAX);
    for (size_t i = 0; i < segments.size(); ++i) {
        const BezierSegment& s = segments[i];
        const QPointF c0 = s.P0(), c1 = s.P1(), c2 = s.P2(), c3 = s.P3();
        const double gapX = c0.x() - last.x(), gapY = c0.y() - last.y();
        bool moved = false;
        // The squared gap is compared, so a jump of more than 0.1 units starts a new subpath.
        if (gapX * gapX + gapY * gapY > 0.01) {
            text += Format("M%1,%2", {c0.x(), c0.y()});
            last = c0;
            moved = true;
        }
        if (!Straight(s)) {
            // The smooth form depends on the handle of the preceding curve, which an M in between
            // would discard.
            if (!moved && i > 0 && BezierSegment::IsMirroredJoint(segments[i - 1], s))
                text += Format("s%1,%2,%3,%4",
                               {c2.x() - last.x(), c2.y() - last.y(), c3.x() - last.x(), c3.y() - last.y()});
            else
                text +=
                    Format("c%1,%2,%3,%4,%5,%6", {c1.x() - last.x(), c1.y() - last.y(), c2.x() - last.x(),
                                                  c2.y() - last.y(), c3.x() - last.x(), c3.y() - last.y()});
        } else {
            QString absolute, relative;
            if (c0.y() == c3.y()) {
                absolute = Format("H%1", {c3.x()});
                relative = Format("h%1", {c3.x() - last.x()});
            } else if (c0.x() == c3.x()) {
                absolute = Format("V%1", {c3.y()});
                relative = Format("v%1", {c3.y() - last.y()});
            } else {
                absolute = Compact(Format("L%1,%2", {c3.x(), c3.y()}));
                relative = Compact(Format("l%1,%2", {c3.x() - last.x(), c3.y() - last.y()}));
            }
            // The shorter text wins and a tie goes to the relative form: from x 100 to 105 "h5"
            // beats "H105", while from 100 to 5 "H5" beats "h-95".
            text += absolute.size() < relative.size() ? absolute : relative;
        }
        last = c3;
    }
    return Compact(text);
}
