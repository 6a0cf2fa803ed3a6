/*
 * Implements the script colour type, whose components are clamped to 0..1 by the JSColorF
 * constructor and by each setter. Arithmetic works on unclamped floats and hands the result to
 * Make, which wraps a new object, so the operands do not change. Only color() with three or four
 * numbers decides between byte and unit scale; the setters and the arithmetic just clamp.
 */
#include "js_color.h"

#include "script_arguments.h"

#include <QColor>
#include <QRegExp>
#include <cmath>

namespace {

const float kByteScale = 0.003921569f; // 1 / 255

ColorF Clamped(float r, float g, float b, float a)
{
    return ColorF{ClampColorComponent(r), ClampColorComponent(g), ClampColorComponent(b),
                  ClampColorComponent(a)};
}

// Infinity has a zero fraction and counts as whole; NaN does not.
bool IsWhole(float v)
{
    float whole = 0.0f;
    return std::modf(v, &whole) == 0.0f;
}

} // namespace

float ClampColorComponent(float v)
{
    // Written as a negated comparison so that NaN, for which every ordered comparison is false,
    // also becomes 0.
    if (!(v > 0.0f))
        return 0.0f;
    if (v >= 1.0f)
        return 1.0f;
    return v;
}

// Chooses one scale for all four values: they are taken as bytes if all are whole and at least one
// is above 1. So (255, 128, 0, 255) becomes about (1, 0.502, 0, 1), while (1, 1, 1, 1) stays as it
// is. With (1.5, 0, 0, 1) the fraction rules out bytes, and 1.5 is clamped to 1. An alpha of 1
// beside byte colours is divided as well and ends near 0.004.
void normalizeColorComponents(float& r, float& g, float& b, float& a)
{
    float* c[4] = {&r, &g, &b, &a};
    for (float* v : c) {
        // Negative values are zeroed before the test, so -0.5 counts as a whole 0 and does not
        // prevent byte scaling.
        if (*v < 0.0f)
            *v = 0.0f;
    }
    bool whole = true;
    bool aboveOne = false;
    for (float* v : c) {
        whole = whole && IsWhole(*v);
        aboveOne = aboveOne || *v > 1.0f;
    }
    if (whole && aboveOne) {
        for (float* v : c)
            *v *= kByteScale;
    }
    for (float* v : c)
        *v = ClampColorComponent(*v);
}

JSColorF::JSColorF(const ColorF& c) : colour(Clamped(c.r, c.g, c.b, c.a)) {}

void JSColorF::setR(float v)
{
    colour.r = ClampColorComponent(v);
}

void JSColorF::setG(float v)
{
    colour.g = ClampColorComponent(v);
}

void JSColorF::setB(float v)
{
    colour.b = ClampColorComponent(v);
}

void JSColorF::setA(float v)
{
    colour.a = ClampColorComponent(v);
}

QScriptValue JSColorF::Make(float r, float g, float b, float a)
{
    return WrapScriptObject(engine(), new JSColorF(ColorF{r, g, b, a}));
}

QScriptValue JSColorF::add(const QScriptValue& v)
{
    const JSColorF* o = parseScriptValueToObject<JSColorF>(v, "add()", "color", engine());
    if (!o)
        return QScriptValue();
    const ColorF& c = o->colour;
    // Alpha takes part as well, and sums above 1 are clamped by the constructor: 0.6 + 0.7 gives
    // 1.
    return Make(colour.r + c.r, colour.g + c.g, colour.b + c.b, colour.a + c.a);
}

QScriptValue JSColorF::sub(const QScriptValue& v)
{
    const JSColorF* o = parseScriptValueToObject<JSColorF>(v, "sub()", "color", engine());
    if (!o)
        return QScriptValue();
    const ColorF& c = o->colour;
    // Subtracting one opaque colour from another gives alpha 1 - 1 = 0, a fully transparent
    // result.
    return Make(colour.r - c.r, colour.g - c.g, colour.b - c.b, colour.a - c.a);
}

QScriptValue JSColorF::mul(const QScriptValue& v)
{
    // Only real numbers are accepted; a numeric string such as "2" raises the error.
    if (!v.isNumber())
        return context()->throwError("mul(): invalid parameter, float expected");
    const float f = float(v.toNumber());
    return Make(colour.r * f, colour.g * f, colour.b * f, colour.a * f);
}

QScriptValue JSColorF::div(const QScriptValue& v)
{
    if (!v.isNumber())
        return context()->throwError("div(): invalid parameter, float expected");
    const float f = float(v.toNumber());
    // The test follows the narrowing to float, so a divisor such as 1e-50, which becomes 0 there,
    // is refused too.
    if (f == 0.0f)
        return context()->throwError("div(): division by zero");
    const float inverse = 1.0f / f;
    return Make(colour.r * inverse, colour.g * inverse, colour.b * inverse, colour.a * inverse);
}

QScriptValue JSColorF::equals(const QScriptValue& v)
{
    const JSColorF* o = parseScriptValueToObject<JSColorF>(v, "equals()", "color", engine());
    if (!o)
        return QScriptValue();
    const ColorF& c = o->colour;
    // Wide enough for float rounding, yet far below one byte step of about 0.0039, so neighbouring
    // byte colours still differ.
    const float tolerance = 0.0001f;
    return QScriptValue(std::fabs(colour.r - c.r) <= tolerance && std::fabs(colour.g - c.g) <= tolerance &&
                        std::fabs(colour.b - c.b) <= tolerance && std::fabs(colour.a - c.a) <= tolerance);
}

QScriptValue JSColorF::clone()
{
    return Make(colour.r, colour.g, colour.b, colour.a);
}

QString JSColorF::toString() const
{
    return QStringLiteral("color(%1, %2, %3, %4)")
        .arg(double(colour.r))
        .arg(double(colour.g))
        .arg(double(colour.b))
        .arg(double(colour.a));
}

// Chooses the form by argument count alone: four or three numbers, or one string. Other counts,
// including none, raise an error.
QScriptValue colorConstructor(QScriptContext* context, QScriptEngine* engine)
{
    const int count = context->argumentCount();
    auto allNumbers = [context](int n) {
        for (int i = 0; i < n; ++i) {
            if (!context->argument(i).isNumber())
                return false;
        }
        return true;
    };
    auto number = [context](int i) { return float(context->argument(i).toNumber()); };

    if (count == 4) {
        if (!allNumbers(4))
            return context->throwError(
                "unsupported parameters, expected color(float r, float g, float b, float a)");
        float r = number(0), g = number(1), b = number(2), a = number(3);
        normalizeColorComponents(r, g, b, a);
        return colorToScriptValue(ColorF{r, g, b, a}, engine);
    }
    if (count == 3) {
        if (!allNumbers(3))
            return context->throwError("unsupported parameters, expected color(float r, float g, float b)");
        // Alpha starts at 1, which is whole and not above 1, so it cannot sway the choice of
        // scale.
        float r = number(0), g = number(1), b = number(2), a = 1.0f;
        normalizeColorComponents(r, g, b, a);
        // Byte scaling would have turned a into about 0.004, so a literal 1 is passed to keep the
        // colour opaque.
        return colorToScriptValue(ColorF{r, g, b, 1.0f}, engine);
    }
    if (count == 1) {
        const QScriptValue text = context->argument(0);
        if (!text.isString())
            return context->throwError("unsupported parameter, expected color(\"#RRGGBB\")");
        static const QRegExp pattern(QStringLiteral("#[0-9A-Fa-f]{6}"));
        const QString s = text.toString();
        // exactMatch requires the whole string to fit, so "#FFF" and colour names that QColor
        // would understand are refused here.
        if (!pattern.exactMatch(s))
            return context->throwError(QStringLiteral("can't parse \"%1\" as \"#RRGGBB\"").arg(s));
        QColor parsed;
        parsed.setNamedColor(s);
        // These are known to be bytes and are scaled directly: "#FF8000" gives about (1, 0.502,
        // 0). The guess in normalizeColorComponents would read "#010101" as three full units and
        // return white.
        return colorToScriptValue(ColorF{float(parsed.red()) * kByteScale, float(parsed.green()) * kByteScale,
                                         float(parsed.blue()) * kByteScale, 1.0f},
                                  engine);
    }
    return context->throwError(QStringLiteral("color() doesn't accept %1 parameters").arg(count));
}

// Out-of-range components are accepted here, as the JSColorF constructor clamps them.
QScriptValue colorToScriptValue(const ColorF& colour, QScriptEngine* engine)
{
    return WrapScriptObject(engine, new JSColorF(colour));
}
