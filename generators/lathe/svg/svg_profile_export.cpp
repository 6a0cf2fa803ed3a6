/*
 * Builds an SVG document from profile curves or named segments. WriteCurvesSvg converts curves to
 * named segments and passes them to WriteSvgDocument, which measures the extent in centimetres,
 * lays the segments out in points, groups them into paths and then writes the XML. The id
 * functions turn a profile name into a valid XML id that UnescapeSvgId can decode. The input order
 * is kept, because neighbouring segments decide how paths are formed.
 */
#include "svg_profile_export.h"

#include "svg_path_writer.h"
#include "svg_profile_namespace.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QMap>
#include <QXmlStreamWriter>
#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// Points per centimetre.
constexpr double kPointsPerCentimetre = 28.346456692913385;
// Centimetres of page beyond the profile's greatest x and y.
constexpr double kMargin = 5.0;

} // namespace

QByteArray WriteCurvesSvg(const std::vector<sCurve>& curves)
{
    std::vector<sNamedSegment> segments;
    segments.reserve(curves.size());
    for (const sCurve& c : curves)
        segments.push_back({c.name, c.doubleSided, BezierSegment(c)});
    return WriteSvgDocument(segments);
}

QByteArray WriteSvgDocument(const std::vector<sNamedSegment>& segments)
{
    // Without any segment there is no extent: the page is the margin alone.
    double maxX = segments.empty() ? 0.0 : -DBL_MAX;
    // Starting at the lowest double lets a profile that lies wholly below zero still set the
    // extent.
    double maxY = segments.empty() ? 0.0 : -DBL_MAX;
    for (const sNamedSegment& s : segments) {
        QPointF min, max;
        s.segment.Bounds(min, max);
        maxX = std::max(maxX, max.x());
        maxY = std::max(maxY, max.y());
    }
    // Rounded up to whole points: a greatest x of 10 gives (10 + 5) * 28.3465 = 425.2, so the page
    // is 426 wide.
    const int width = int(std::ceil((maxX + kMargin) * kPointsPerCentimetre));
    const int height = int(std::ceil((maxY + kMargin) * kPointsPerCentimetre));

    std::vector<sSvgPath> paths;
    for (const sNamedSegment& s : segments) {
        // Only the path before is compared, so segments named A, B, A make three paths, not two.
        if (paths.empty() || paths.back().name != s.name || paths.back().doubleSided != s.doubleSided)
            paths.push_back({s.name, s.doubleSided, {}});
        BezierSegment laidOut = s.segment;
        // The height is in points, so the scaling has to come before the flip.
        laidOut.Scale(kPointsPerCentimetre);
        laidOut.FlipVertical(height, 0.0);
        paths.back().segments.push_back(laidOut);
    }

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter xml(&buffer);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeDTD(QStringLiteral("<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1 Tiny//EN\" "
                                "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11-tiny.dtd\">"));
    xml.writeComment(
        QStringLiteral(" Generator: Cartana, version %1 ").arg(QCoreApplication::applicationVersion()));
    xml.writeStartElement(QStringLiteral("svg"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.1"));
    xml.writeAttribute(QStringLiteral("baseProfile"), QStringLiteral("tiny"));
    xml.writeDefaultNamespace(QStringLiteral("http://www.w3.org/2000/svg"));
    xml.writeNamespace(QStringLiteral("http://www.w3.org/1999/xlink"), QStringLiteral("xlink"));
    xml.writeNamespace(QString::fromLatin1(ProfileNamespaceUri()),
                       QString::fromLatin1(ProfileNamespacePrefix()));
    xml.writeAttribute(QStringLiteral("width"), QStringLiteral("%1px").arg(width));
    xml.writeAttribute(QStringLiteral("height"), QStringLiteral("%1px").arg(height));
    xml.writeAttribute(QStringLiteral("viewBox"), QStringLiteral("0 0 %1 %2").arg(width).arg(height));
    xml.writeStartElement(QStringLiteral("g"));
    xml.writeAttribute(QStringLiteral("stroke"), QStringLiteral("#000"));
    xml.writeAttribute(QStringLiteral("stroke-linecap"), QStringLiteral("round"));
    xml.writeAttribute(QStringLiteral("fill-opacity"), QStringLiteral("0"));
    // Ids must be unique in a document. The count of earlier paths with the same name gives "A"
    // for the first and "A_1_" for the second.
    QMap<QString, int> repeats;
    for (const sSvgPath& path : paths) {
        xml.writeStartElement(QStringLiteral("path"));
        if (!path.name.isEmpty()) {
            const int n = repeats.value(path.name, 0);
            xml.writeAttribute(QStringLiteral("id"), MakeSvgId(path.name, n));
            repeats.insert(path.name, n + 1);
        }
        // The flag is written only when set; ReadDoubleSided takes a missing attribute as false.
        if (path.doubleSided)
            xml.writeAttribute(QString::fromLatin1(ProfileNamespaceUri()), QStringLiteral("double-sided"),
                               QStringLiteral("1"));
        xml.writeAttribute(QStringLiteral("d"), WritePathData(path.segments));
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    buffer.close();
    // The bytes end with a newline whether or not the writer has already put one there.
    if (!bytes.endsWith('\n'))
        bytes.append('\n');
    return bytes;
}

// The start characters of an XML name, less the underscore. Leaving it out makes MakeSvgId escape
// each underscore of a name as "_x5f_", so a plain one in an id belongs to an escape or a repeat
// suffix. Surrogates fall outside the ranges, so a character beyond 16 bits is escaped as two
// halves.
bool IsIdStartChar(ushort c)
{
    if (c == '_')
        return false;
    return c == ':' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0xD6) ||
           (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
           (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
           (c >= 0xFDF0 && c <= 0xFFFD);
}

// Characters allowed after the first. The underscore is refused here too, since the rest is left
// to IsIdStartChar.
bool IsIdChar(ushort c)
{
    if (c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 || (c >= 0x300 && c <= 0x36F) ||
        (c >= 0x203F && c <= 0x2040))
        return true;
    return IsIdStartChar(c);
}

QString EscapeIdChar(ushort c)
{
    return QStringLiteral("_x%1_").arg(uint(c), 0, 16);
}

QString MakeSvgId(const QString& name, int repeat)
{
    QString id;
    for (int i = 0; i < name.size(); ++i) {
        const ushort unit = name[i].unicode();
        // Digits, points and hyphens may not come first, so "1st" becomes "_x31_st" while "a1"
        // stays as it is.
        const bool allowed = i == 0 ? IsIdStartChar(unit) : IsIdChar(unit);
        id += allowed ? QString(QChar(unit)) : EscapeIdChar(unit);
    }
    // The suffix goes on after the escaping, so its underscores stay plain and UnescapeSvgId can
    // recognise it.
    if (repeat > 0)
        id += QStringLiteral("_%1_").arg(repeat);
    return id;
}
