// SVG path data written compactly from one path's cubic segments (document units): relative
// values where shorter, line commands for straight segments, the smooth form where a curve
// continues the previous one.
#pragma once

#include "../bezier_segment.h"

#include <QString>
#include <vector>

QString WritePathData(const std::vector<BezierSegment>& segments);

// A number as the path data writes it: %g of the C locale (six significant digits), "-0" for
// negative zero.
QString PathNumber(double value);
