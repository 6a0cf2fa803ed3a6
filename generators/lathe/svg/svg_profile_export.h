// Profiles written as SVG 1.1 Tiny documents that ReadCurvesSvg reads back: centimetres to
// points, y turned downward, the page sized from the profile's extent plus 5 cm, one path per
// run of curves with one name and flag.
#pragma once

#include "svg_profile_import.h"

#include <QByteArray>
#include <QString>
#include <vector>

// One path element of the document.
struct sSvgPath
{
    QString name;
    bool doubleSided = false;
    std::vector<BezierSegment> segments;
};

QByteArray WriteCurvesSvg(const std::vector<sCurve>& curves);
QByteArray WriteSvgDocument(const std::vector<sNamedSegment>& segments);

// The id of a path: the name with characters that XML names do not allow escaped, and "_n_"
// appended for the n-th repeat of a name.
QString MakeSvgId(const QString& name, int repeat);
bool IsIdStartChar(ushort unit);
bool IsIdChar(ushort unit);
QString EscapeIdChar(ushort unit);
