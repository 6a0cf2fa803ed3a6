/*
 * Turns the text of a transform attribute into one QTransform with the help of regular
 * expressions. The constructor requires at least one function in the value, cuts the matches into
 * single functions and splits each into its name and number texts. The name selects a static
 * parser, which checks how many parameters there are, converts them and builds one matrix. Each
 * matrix is multiplied into the transform member, so the order of that loop decides the order of
 * mapping.
 */
#include "svg_transform.h"

#include "svg_path_reader.h"

#include <vorta/Exceptions.h>

#include <QRegExp>
#include <cmath>

namespace {

// A function name directly followed by "(", numbers without exponent, ")". QRegExp, not a
// backtracking engine: the nested repetition stays linear.
const char* const kTransformPattern = "(\\w+\\((\\-?\\d+\\.?\\d*[\\s]*,?[\\s]*)+\\))+";
const char* const kFunctionPattern = "(\\w+\\((\\-?\\d+\\.?\\d*[\\s]*,?[\\s]*)+\\))";
const char* const kItemPattern = "([\\w\\.\\-]+)";

QStringList Captures(const QString& pattern, const QString& text)
{
    QRegExp expression(pattern, Qt::CaseInsensitive, QRegExp::RegExp);
    QStringList captures;
    int pos = 0;
    while ((pos = expression.indexIn(text, pos)) != -1) {
        captures.append(expression.cap(1));
        // A step of at least 1 keeps the loop moving even if a pattern matched an empty string.
        pos += std::max(1, expression.matchedLength());
    }
    return captures;
}

// Takes cap(0) because a repeated group keeps only its last repetition: for "translate(1)scale(2)"
// cap(1) of the list pattern would be "scale(2)" alone.
QStringList WholeMatches(const QString& pattern, const QString& text)
{
    QRegExp expression(pattern, Qt::CaseInsensitive, QRegExp::RegExp);
    QStringList matches;
    int pos = 0;
    while ((pos = expression.indexIn(text, pos)) != -1) {
        matches.append(expression.cap(0));
        pos += std::max(1, expression.matchedLength());
    }
    return matches;
}

// pi / 180 in single precision.
constexpr double kSkewDegree = double(0.017453292f);

} // namespace

TransformParser::TransformParser(QString value)
{
    value = value.trimmed();
    if (value.isEmpty())
        return;
    const QStringList matches = WholeMatches(QString::fromLatin1(kTransformPattern), value);
    if (matches.isEmpty())
        throw InvalidParameterException("TransformParser::TransformParser", "trans",
                                        QString("Can't parse string '%1'").arg(value));
    // Functions written back to back form one match; each of them counts.
    QStringList functions;
    for (const QString& match : matches)
        functions += WholeMatches(QString::fromLatin1(kFunctionPattern), match);

    for (const QString& function : functions) {
        // "rotate(90 10 20)" gives rotate, 90, 10, 20. The function pattern demands a name and at
        // least one number, so takeFirst() has an entry and the parsers called here get a
        // parameter.
        QStringList items = Captures(QString::fromLatin1(kItemPattern), function);
        const QString name = items.takeFirst();
        QTransform t;
        // The names are compared with case although the patterns ignore it: "skewx(10)" matches
        // the pattern but ends as an unknown transformation.
        if (name == QLatin1String("matrix"))
            t = ParseMatrix(items);
        else if (name == QLatin1String("translate"))
            t = ParseTranslate(items);
        else if (name == QLatin1String("scale"))
            t = ParseScale(items);
        else if (name == QLatin1String("rotate"))
            t = ParseRotate(items);
        else if (name == QLatin1String("skewX"))
            t = ParseSkewX(items);
        else if (name == QLatin1String("skewY"))
            t = ParseSkewY(items);
        else
            throw InvalidParameterException(
                "TransformParser::TransformParser", "trans",
                QString("Unknown transformation '%1' in line '%2'").arg(name, value));
        // The leftmost function is the outermost: it maps last.
        transform = t * transform;
    }
}

QTransform TransformParser::ParseMatrix(const QStringList& p)
{
    if (p.size() != 6)
        throw InvalidParameterException("TransformParser::ParseMatrix", "p",
                                        "matrix() transformation needs to have exactly 6 parameters");
    const std::vector<double> v = ParseNumbers(p);
    // SVG's parameter order fits this constructor unchanged: x' = v[0] * x + v[2] * y + v[4].
    return QTransform(v[0], v[1], v[2], v[3], v[4], v[5]);
}

QTransform TransformParser::ParseTranslate(const QStringList& p)
{
    if (p.size() > 2)
        throw InvalidParameterException("TransformParser::ParseTranslate", "p",
                                        "translate() transformation needs to have 1 or 2 parameters");
    const std::vector<double> v = ParseNumbers(p);
    // A single parameter moves along x only.
    return QTransform::fromTranslate(v[0], v.size() > 1 ? v[1] : 0.0);
}

QTransform TransformParser::ParseScale(const QStringList& p)
{
    if (p.size() > 2)
        throw InvalidParameterException("TransformParser::ParseScale", "p",
                                        "scale() transformation needs to have 1 or 2 parameters");
    const std::vector<double> v = ParseNumbers(p);
    // A single parameter scales both axes alike, unlike translate(), where the missing one counts
    // as 0.
    return QTransform::fromScale(v[0], v.size() > 1 ? v[1] : v[0]);
}

QTransform TransformParser::ParseRotate(const QStringList& p)
{
    // Two parameters are refused because a centre needs both coordinates.
    if (p.size() == 2 || p.size() > 3)
        throw InvalidParameterException("TransformParser::ParseRotate", "p",
                                        "rotate() transformation needs to have 1 or 3 parameters");
    const std::vector<double> v = ParseNumbers(p);
    QTransform t;
    if (v.size() == 3) {
        // Moved by minus the centre, turned, moved back.
        t.translate(v[1], v[2]);
        t.rotate(v[0]);
        // Each call goes in front of the earlier ones, so this last one acts first: rotate(90 10
        // 0) takes (20, 0) to (10, 0), then (0, 10), then (10, 10).
        t.translate(-v[1], -v[2]);
    } else {
        t.rotate(v[0]);
    }
    return t;
}

QTransform TransformParser::ParseSkewX(const QStringList& p)
{
    if (p.size() > 1)
        throw InvalidParameterException("TransformParser::ParseSkewX", "p",
                                        "skewX() transformation needs to have exactly 1 parameter");
    const std::vector<double> v = ParseNumbers(p);
    // x grows with y: skewX(45) takes (0, 10) to about (10, 10).
    return QTransform(1.0, 0.0, std::tan(v[0] * kSkewDegree), 1.0, 0.0, 0.0);
}

QTransform TransformParser::ParseSkewY(const QStringList& p)
{
    if (p.size() > 1)
        throw InvalidParameterException("TransformParser::ParseSkewY", "p",
                                        "skewY() transformation needs to have exactly 1 parameter");
    const std::vector<double> v = ParseNumbers(p);
    // The factor in the other off-diagonal place makes y grow with x: skewY(45) takes (10, 0) to
    // about (10, 10).
    return QTransform(1.0, std::tan(v[0] * kSkewDegree), 0.0, 1.0, 0.0, 0.0);
}
