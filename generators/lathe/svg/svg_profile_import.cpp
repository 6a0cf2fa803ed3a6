/*
 * Reads an SVG document into one continuous chain of profile curves. ReadCurvesSvg parses the XML,
 * and CollectSvgSegments walks the groups, gathers paths and lines in page coordinates and turns y
 * upward. SegmentsToCurves and JoinCurves then make curves and order them end to end, and only
 * after that are the coordinates scaled to centimetres. Transforms are passed down the recursion,
 * while one segment list is shared and appended to in document order. Input that can't be read or
 * joined ends in an exception, not a partial result.
 */
#include "svg_profile_import.h"

#include "svg_path_reader.h"
#include "svg_profile_namespace.h"
#include "svg_transform.h"

#include <vorta/Exceptions.h>

#include <QDomDocument>
#include <QRegExp>
#include <cfloat>
#include <list>

namespace {

// Centimetres per point.
constexpr float kCentimetresPerPoint = 0.035277776f;

BezierSegment Mapped(const BezierSegment& s, const QTransform& t)
{
    return BezierSegment(t.map(s.P0()), t.map(s.P1()), t.map(s.P2()), t.map(s.P3()));
}

QString IdName(const QDomElement& element)
{
    if (!element.hasAttribute("id"))
        return QStringLiteral("Untitled");
    return UnescapeSvgId(element.attribute("id"));
}

// End points closer than 0.01 user units meet.
bool Meet(const TVec2<float>& a, const TVec2<float>& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y;
    const float d2 = dx * dx + dy * dy;
    return double(d2) < 0.0001;
}

} // namespace

std::vector<sCurve> ReadCurvesSvg(const QByteArray& bytes)
{
    QDomDocument document;
    QString error;
    // Namespace processing is switched on because ReadDoubleSided looks its attribute up by
    // namespace URI.
    if (!document.setContent(bytes, true, &error))
        throw LoadingException(QString("Error loading XML:\n%1").arg(error));
    const QDomElement root = document.documentElement();
    if (root.nodeName() != QLatin1String("svg"))
        throw LoadingException(
            QString("Invalid file format.\nThe root node is '%1' instead of 'svg'").arg(root.nodeName()));

    // Joining comes before the scaling because Meet's tolerance is in user units; in centimetres
    // the same 0.01 would be about 28 times as loose.
    std::vector<sCurve> curves = JoinCurves(SegmentsToCurves(CollectSvgSegments(root)));
    for (sCurve& c : curves) {
        for (float* v : {&c.p0.x, &c.p0.y, &c.p1.x, &c.p1.y, &c.t0.x, &c.t0.y, &c.t1.x, &c.t1.y})
            *v *= kCentimetresPerPoint;
    }
    return curves;
}

std::vector<sNamedSegment> CollectSvgSegments(const QDomElement& root)
{
    std::vector<sNamedSegment> segments;
    WalkSvgElement(root, QTransform(), segments);

    double top = 0, bottom = 0;
    if (root.hasAttribute("viewBox")) {
        const std::vector<double> box = ParseViewBox(root.attribute("viewBox"));
        // The box holds x, y, width and height, and only the vertical pair matters: "0 0 426 300"
        // gives top 0 and bottom 300.
        top = box[1];
        bottom = box[1] + box[3];
    } else {
        // Without a viewBox the drawing's own extent takes its place. If there are no segments
        // these extreme values stay, but the flip loop then has nothing to use them on.
        top = DBL_MAX;
        bottom = -DBL_MAX;
        for (const sNamedSegment& s : segments) {
            QPointF min, max;
            s.segment.Bounds(min, max);
            top = std::min(top, min.y());
            bottom = std::max(bottom, max.y());
        }
    }
    // Profiles run upwards; SVG's y runs down the page.
    for (sNamedSegment& s : segments)
        s.segment.FlipVertical(top, bottom);
    return segments;
}

void WalkSvgElement(const QDomElement& element, const QTransform& parent,
                    std::vector<sNamedSegment>& segments)
{
    // Qt applies the left factor first, so the element's own transform acts before its parent's. A
    // point (1,0) under scale(2) inside a group with translate(10,0) goes to (2,0) and then
    // (12,0); the other order would give (22,0).
    const QTransform transform = ElementTransform(element) * parent;
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        const QString name = child.nodeName();
        // Only groups are descended into, so shapes inside other elements are ignored. Each callee
        // adds its child's own transform, so the one passed on must not contain it yet.
        if (name == QLatin1String("g"))
            WalkSvgElement(child, transform, segments);
        else if (name == QLatin1String("path"))
            ReadSvgPath(child, transform, segments);
        else if (name == QLatin1String("line"))
            ReadSvgLine(child, transform, segments);
    }
}

QTransform ElementTransform(const QDomElement& element)
{
    if (!element.hasAttribute("transform"))
        return QTransform();
    return TransformParser(element.attribute("transform")).transform;
}

void ReadSvgPath(const QDomElement& element, const QTransform& parent, std::vector<sNamedSegment>& segments)
{
    const QTransform transform = ElementTransform(element) * parent;
    const QString name = IdName(element);
    if (!element.hasAttribute("d"))
        throw LoadingException("Can't parse 'path' tag: it contains no 'd' attribute");
    // The runner works in the path's own coordinates and the transform is applied to the finished
    // segments. The temporary UTF-8 bytes live until the constructor returns, which is long enough
    // as it copies the text.
    const CommandRunner runner(element.attribute("d").toUtf8().constData());
    const bool doubleSided = ReadDoubleSided(element);
    for (const BezierSegment& s : runner.segments)
        segments.push_back({name, doubleSided, Mapped(s, transform)});
}

void ReadSvgLine(const QDomElement& element, const QTransform& parent, std::vector<sNamedSegment>& segments)
{
    const QTransform transform = ElementTransform(element) * parent;
    const QString name = IdName(element);
    for (const char* attribute : {"x1", "x2", "y1", "y2"})
        if (!element.hasAttribute(attribute))
            throw LoadingException(
                "Can't parse 'line' tag: standard attributes are missing (x1, x2, y1, y2)");
    double values[4];
    // This order, unlike that of the check above, puts the values together as two points.
    const char* order[] = {"x1", "y1", "x2", "y2"};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = element.attribute(order[i]).toDouble(&ok);
        if (!ok)
            throw LoadingException(QString("Can't convert line '%1' attribute to double").arg(order[i]));
    }
    const QPointF a = transform.map(QPointF(values[0], values[1]));
    const QPointF b = transform.map(QPointF(values[2], values[3]));
    // The handles sit on the end points, the same form LineTo gives a straight segment.
    segments.push_back({name, ReadDoubleSided(element), BezierSegment(a, a, b, b)});
}

// Accepts true, yes, false and no in either case, and otherwise an integer, where nonzero means
// true. The "1" that WriteSvgDocument writes is read this way; text that is no integer counts as
// false.
bool ReadDoubleSided(const QDomElement& element)
{
    const QString uri = QString::fromLatin1(ProfileNamespaceUri());
    if (!element.hasAttributeNS(uri, "double-sided"))
        return false;
    const QString value = element.attributeNS(uri, "double-sided");
    if (value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
        value.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0)
        return true;
    if (value.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 ||
        value.compare(QLatin1String("no"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const int number = value.toInt(&ok);
    return ok && number != 0;
}

QString UnescapeSvgId(const QString& id)
{
    QString name = id;
    // The suffix is cut before decoding. Otherwise a name that really ends in "_1_", written as
    // "_x5f_1_x5f_", would lose its end once decoded.
    const QRegExp repeat(QStringLiteral("_\\d+_$"), Qt::CaseSensitive);
    const int tail = repeat.indexIn(name);
    if (tail != -1)
        name.truncate(tail);
    if (name.isEmpty())
        return name;
    QRegExp escape(QStringLiteral("_x([\\da-f]+)_"), Qt::CaseInsensitive);
    int pos = 0;
    while ((pos = escape.indexIn(name, pos)) != -1) {
        bool ok = false;
        const uint value = escape.cap(1).toUInt(&ok, 16);
        // A QChar holds 16 bits, so a larger value is left as the text it was.
        if (ok && value < 0x10000)
            name.replace(pos, escape.matchedLength(), QChar(ushort(value)));
        // Stepping past the decoded character keeps it from starting another escape:
        // "_x5f_x41_x5f_" decodes to "_x41_" and not to "A_". It also moves the search on when
        // nothing was replaced.
        pos += 1;
        if (pos >= name.size())
            break;
    }
    return name;
}

std::vector<double> ParseViewBox(const QString& value)
{
    // Letters are let through so that "1e3" stays one token; ParseNumbers refuses those that are
    // no number.
    QRegExp token(QStringLiteral("([\\w\\.\\-]+)\\s*,?\\s*"), Qt::CaseInsensitive);
    QStringList tokens;
    int pos = 0;
    while ((pos = token.indexIn(value, pos)) != -1) {
        tokens.append(token.cap(1));
        pos += std::max(1, token.matchedLength());
    }
    if (tokens.size() != 4)
        throw LoadingException(
            "Invalid 'viewBox' attribute: must be 4 numbers separated by spaces or commas");
    return ParseNumbers(tokens);
}

std::vector<sCurve> SegmentsToCurves(const std::vector<sNamedSegment>& segments)
{
    std::vector<sCurve> curves;
    curves.reserve(segments.size());
    for (const sNamedSegment& s : segments)
        curves.push_back(s.segment.ToCurve(s.name, s.doubleSided));
    return curves;
}

// Grows a chain from the first curve, at either end, until the pool is empty. Curves 0-1, 2-3, 1-2
// come out as 0-1, 1-2, 2-3. Directions are kept: a curve fits only where its end meets the
// chain's start or its start meets the chain's end. Each pass attaches one curve or throws, so the
// loop ends.
std::vector<sCurve> JoinCurves(const std::vector<sCurve>& curves)
{
    if (curves.size() < 2)
        return curves;
    std::list<sCurve> chain{curves.front()};
    std::list<sCurve> pool(curves.begin() + 1, curves.end());
    while (!pool.empty()) {
        bool attached = false;
        for (auto it = pool.begin(); it != pool.end(); ++it) {
            if (Meet(it->p1, chain.front().p0)) {
                sCurve c = *it;
                // The chain's point replaces the nearly equal one, so neighbours share exactly the
                // same joint.
                c.p1 = chain.front().p0;
                chain.push_front(c);
                pool.erase(it);
                attached = true;
                // The erased iterator is no longer valid, so the scan must stop and begin again; a
                // curve passed over earlier may fit now.
                break;
            }
            if (Meet(it->p0, chain.back().p1)) {
                sCurve c = *it;
                c.p0 = chain.back().p1;
                chain.push_back(c);
                pool.erase(it);
                attached = true;
                break;
            }
        }
        if (!attached)
            throw LoadingException(
                "The file contains several independent curves that can't be joined into a single one.");
    }
    return std::vector<sCurve>(chain.begin(), chain.end());
}
