/*
 * Turns SVG path text into cubic Bezier segments in two stages. TokenizePathData and ParseCommands
 * first split the whole text into commands, each a letter with its numbers, so a syntax error is
 * thrown before any segment is made. CommandRunner then runs the commands in order: ParseCommand
 * cuts the numbers into groups and hands each group to a drawing method. Those methods share
 * current and lastControl, which carry the pen position and the last handle from one command to
 * the next, so the order of calls decides the result.
 */
#include "svg_path_reader.h"

#include <vorta/Exceptions.h>

namespace {

const char* const kCommandFunction = "CommandRunner::ParseCommand";

// How many numbers one repetition of a command takes. Zero means the letter takes none or is
// unknown, so ParseCommand has to deal with z before it asks. Q, T and A have sizes although
// ParseCommand refuses them later.
int GroupSize(char lower)
{
    switch (lower) {
    case 'm':
    case 'l':
    case 't':
        return 2;
    case 'h':
    case 'v':
        return 1;
    case 'c':
        return 6;
    case 's':
    case 'q':
        return 4;
    case 'a':
        return 7;
    default:
        return 0;
    }
}

} // namespace

bool IsPathWhitespace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') ||
           c == QLatin1Char('\n');
}

bool IsPathCommand(QChar c)
{
    static const QString letters = QStringLiteral("MmZzLlHhVvCcSsQqTtAa");
    return letters.contains(c);
}

QString ScanNumber(const QString& text, int& pos)
{
    const int start = pos;
    bool point = false, exponent = false;
    // A number may end without a separator, because a second point or a sign ends it too. "10-5"
    // gives "10" and leaves pos on the minus; "1.5.5" gives "1.5" and, on the next call, ".5".
    while (pos < text.size()) {
        const QChar c = text[pos];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            ++pos;
        } else if (c == QLatin1Char('.')) {
            if (point || exponent)
                break;
            point = true;
            ++pos;
        } else if (c == QLatin1Char('-') || c == QLatin1Char('+')) {
            const bool first = pos == start;
            // A sign is part of the number at its start or right after the exponent letter, so
            // "1e-5" stays whole.
            const bool afterExponent =
                !first && (text[pos - 1] == QLatin1Char('e') || text[pos - 1] == QLatin1Char('E'));
            if (!first && !afterExponent)
                break;
            ++pos;
        } else if (c == QLatin1Char('e') || c == QLatin1Char('E')) {
            if (exponent)
                break;
            exponent = true;
            ++pos;
        } else {
            break;
        }
    }
    return text.mid(start, pos - start);
}

QVariant GetNextToken(const QString& text, int& pos)
{
    while (pos < text.size() && IsPathWhitespace(text[pos]))
        ++pos;
    if (pos >= text.size())
        return QVariant();
    const QChar c = text[pos];
    if (IsPathCommand(c) || c == QLatin1Char(',')) {
        ++pos;
        return QVariant(c);
    }
    // When the character starts no number the run is empty and pos stays on it, which lets
    // TokenizePathData name the character and its position.
    const QString run = ScanNumber(text, pos);
    if (run.isEmpty())
        return QVariant();
    // The scan also takes runs that are no number, such as "-" or "1e"; the conversion is what
    // rejects them.
    bool ok = false;
    const double value = run.toDouble(&ok);
    if (!ok)
        throw InvalidParameterException("GetNextToken", "str", "Can't parse number in SVG path");
    return QVariant(value);
}

QList<QVariant> TokenizePathData(const QString& text)
{
    QList<QVariant> tokens;
    int pos = 0;
    while (pos < text.size()) {
        const QVariant token = GetNextToken(text, pos);
        if (token.isNull()) {
            // Only trailing whitespace may end the data quietly.
            if (pos < text.size())
                throw InvalidParameterException(
                    "TokenizePathData", "str",
                    QString("Unexpected character '%1' at position %2 in SVG path").arg(text[pos]).arg(pos));
            break;
        }
        tokens.append(token);
    }
    return tokens;
}

// Groups the tokens by letter: "M1,2L3,4" becomes M with 1, 2 and L with 3, 4. Commas after the
// first letter are skipped wherever they stand, and the data must begin with a letter.
std::vector<PathCommand> ParseCommands(const QList<QVariant>& tokens)
{
    std::vector<PathCommand> commands;
    bool letterExpected = true;
    for (int i = 0; i < tokens.size(); ++i) {
        const QVariant& token = tokens[i];
        const bool isChar = token.userType() == QMetaType::QChar;
        if (!letterExpected) {
            if (isChar && token.toChar() == QLatin1Char(','))
                continue;
            if (!isChar) {
                // letterExpected turns false only when a command is stored, so back() has an
                // element here.
                commands.back().args.push_back(token.toDouble());
                continue;
            }
        }
        if (!isChar || !IsPathCommand(token.toChar()))
            throw InvalidParameterException(
                "ParseCommands", "all",
                QString("Element at position %1 must be a command. Got '%2' instead")
                    .arg(i)
                    .arg(token.toString()));
        commands.push_back({char(token.toChar().toLatin1()), {}});
        letterExpected = false;
    }
    return commands;
}

std::vector<double> ParseNumbers(const QStringList& texts)
{
    std::vector<double> numbers;
    numbers.reserve(size_t(texts.size()));
    for (int i = 0; i < texts.size(); ++i) {
        bool ok = false;
        const double value = texts[i].toDouble(&ok);
        if (!ok)
            throw InvalidParameterException(
                "ParseNumbers", "p",
                QString("Can't convert %1 parameter (%2) to double").arg(i).arg(texts[i]));
        numbers.push_back(value);
    }
    return numbers;
}

CommandRunner::CommandRunner() = default;

CommandRunner::CommandRunner(const char* pathData)
{
    // One byte per character, as the data was written.
    const QString text = QString::fromLatin1(pathData);
    for (const PathCommand& command : ParseCommands(TokenizePathData(text)))
        ParseCommand(command);
}

void CommandRunner::ParseCommand(const PathCommand& command)
{
    const char letter = command.letter;
    const bool relative = letter >= 'a' && letter <= 'z';
    // Upper case is shifted to lower so that one switch serves both forms; relative keeps the
    // difference.
    const char lower = char(relative ? letter : letter - 'A' + 'a');
    // Close adds no segment and leaves current alone. It has to return here, since its group size
    // of zero would be refused below as unknown.
    if (lower == 'z')
        return;
    const int group = GroupSize(lower);
    const QString name = QString(QLatin1Char(letter));
    if (group == 0)
        throw InvalidParameterException(kCommandFunction, "cmd", QString("Unknown command '%1'").arg(name));
    const std::vector<double>& a = command.args;
    // Whole groups keep the reads up to a[i + 5] in range: a C with 8 numbers is refused because 8
    // % 6 is 2.
    if (a.size() % size_t(group) != 0)
        throw InvalidParameterException(kCommandFunction, "cmd",
                                        QString("Command '%1' has %2 arguments, should be multiple of %3")
                                            .arg(name)
                                            .arg(a.size())
                                            .arg(group));
    // A letter followed by several groups repeats the command. Each group starts from the current
    // point the previous one left, so "l1,0 1,0" ends two units to the right.
    for (size_t i = 0; i < a.size(); i += size_t(group)) {
        switch (lower) {
        case 'm':
            // Pairs after the first are implicit line-tos, as SVG defines them.
            if (i == 0)
                MoveTo(relative, QPointF(a[i], a[i + 1]));
            else
                LineTo(relative, QPointF(a[i], a[i + 1]));
            break;
        case 'l':
            LineTo(relative, QPointF(a[i], a[i + 1]));
            break;
        case 'h':
            // H and V give one coordinate only. The offset is added here and the other coordinate
            // is taken from current, so LineTo must be told the point is absolute.
            LineTo(false, QPointF(a[i] + (relative ? current.x() : 0.0), current.y()));
            break;
        case 'v':
            LineTo(false, QPointF(current.x(), a[i] + (relative ? current.y() : 0.0)));
            break;
        case 'c':
            CurveTo(relative, QPointF(a[i], a[i + 1]), QPointF(a[i + 2], a[i + 3]),
                    QPointF(a[i + 4], a[i + 5]));
            break;
        case 's':
            SmoothCurveTo(relative, QPointF(a[i], a[i + 1]), QPointF(a[i + 2], a[i + 3]));
            break;
        default:
            throw InvalidParameterException(kCommandFunction, "cmd",
                                            QString("Command '%1' is not yet supported").arg(name));
        }
    }
}

void CommandRunner::MoveTo(bool relative, QPointF p)
{
    if (relative)
        p += current;
    // With lastControl on the current point, a smooth curve that follows starts with a handle of
    // zero length.
    current = lastControl = p;
}

void CommandRunner::LineTo(bool relative, QPointF p)
{
    if (relative)
        p += current;
    segments.emplace_back(current, current, p, p);
    current = lastControl = p;
}

void CommandRunner::CurveTo(bool relative, QPointF c1, QPointF c2, QPointF end)
{
    // All three points are offsets from the start of this curve, so they are resolved before
    // current moves to its end.
    if (relative) {
        c1 += current;
        c2 += current;
        end += current;
    }
    segments.emplace_back(current, c1, c2, end);
    current = end;
    lastControl = c2;
}

void CommandRunner::SmoothCurveTo(bool relative, QPointF c2, QPointF end)
{
    if (relative) {
        c2 += current;
        end += current;
    }
    // The mirror needs the old current and lastControl, so both are updated afterwards. With
    // current at (10,0) and lastControl at (8,3) the first handle is (12,-3).
    segments.emplace_back(current, ReflectPoint(current, lastControl), c2, end);
    current = end;
    lastControl = c2;
}
