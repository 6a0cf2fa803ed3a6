// Profiles read from SVG documents: the geometry of every path and line element, their names
// (from the ids) and double-sided flags, joined into one chain and converted from points to
// centimetres.
#pragma once

#include "../bezier_segment.h"
#include "../lathe_curve.h"

#include <QByteArray>
#include <QDomElement>
#include <QString>
#include <QTransform>
#include <vector>

// One segment of the import, in the root's user space with every transform applied.
struct sNamedSegment
{
    QString name;
    bool doubleSided = false;
    BezierSegment segment;
};

// Throws LoadingException or InvalidParameterException (both Exception) with a message for the
// user. An empty list means the document holds no usable path or line.
std::vector<sCurve> ReadCurvesSvg(const QByteArray& document);

// The steps of ReadCurvesSvg, in call order.
std::vector<sNamedSegment> CollectSvgSegments(const QDomElement& root);
void WalkSvgElement(const QDomElement& element, const QTransform& parent,
                    std::vector<sNamedSegment>& segments);
QTransform ElementTransform(const QDomElement& element);
void ReadSvgPath(const QDomElement& element, const QTransform& parent, std::vector<sNamedSegment>& segments);
void ReadSvgLine(const QDomElement& element, const QTransform& parent, std::vector<sNamedSegment>& segments);
bool ReadDoubleSided(const QDomElement& element);
// Drops a repeat suffix "_<digits>_" and decodes "_x<hex>_" escapes.
QString UnescapeSvgId(const QString& id);
// x, y, width, height.
std::vector<double> ParseViewBox(const QString& value);
std::vector<sCurve> SegmentsToCurves(const std::vector<sNamedSegment>& segments);
// Orders the curves into one chain by their end points, snapping each joint; throws
// LoadingException when they do not form one.
std::vector<sCurve> JoinCurves(const std::vector<sCurve>& curves);
