// SVG path data ("d" attributes) read into cubic segments in the element's own coordinates:
// move, line, horizontal and vertical line, cubic and smooth cubic curve, absolute and relative.
// Close is accepted and changes nothing; quadratic curves and arcs are refused.
#pragma once

#include "../bezier_segment.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

// One command as written: its letter (upper case absolute, lower case relative) and every
// number up to the next letter.
struct PathCommand
{
    char letter;
    std::vector<double> args;
};

bool IsPathWhitespace(QChar c);
bool IsPathCommand(QChar c);
// The run of number characters from pos; pos ends on the first character not taken.
QString ScanNumber(const QString& text, int& pos);
// The next token from pos: a QChar (command letter or comma), a double, or null at the end or
// before a character that starts no token. Throws InvalidParameterException for a number that
// does not convert.
QVariant GetNextToken(const QString& text, int& pos);
// Every token in order. Throws InvalidParameterException for a character that starts no token,
// rather than silently dropping the rest of the path.
QList<QVariant> TokenizePathData(const QString& text);
std::vector<PathCommand> ParseCommands(const QList<QVariant>& tokens);
// Each text by the C-locale conversion; throws InvalidParameterException for the first that
// does not convert.
std::vector<double> ParseNumbers(const QStringList& texts);

class CommandRunner
{
public:
    CommandRunner();
    // Reads the whole path data (8-bit text, one byte per character). Throws
    // InvalidParameterException on the first error.
    explicit CommandRunner(const char* pathData);

    int SegmentCount() const { return int(segments.size()); }
    const BezierSegment& Segment(int i) const { return segments[size_t(i)]; }

    void ParseCommand(const PathCommand& command);

    void MoveTo(bool relative, QPointF p);
    // A straight segment is a cubic with handles of zero length: (start, start, end, end).
    void LineTo(bool relative, QPointF p);
    void CurveTo(bool relative, QPointF c1, QPointF c2, QPointF end);
    // The first handle is the mirror of the last curve's second handle about the current point.
    void SmoothCurveTo(bool relative, QPointF c2, QPointF end);

    QPointF current;
    // The second handle of the last C or S; after M, L, H and V the current point.
    QPointF lastControl;
    std::vector<BezierSegment> segments;
};
