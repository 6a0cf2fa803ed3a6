// vec3 and color: constructors, arithmetic, comparisons and string forms.
#include "script_fixture.h"

#include "js_color.h"

namespace {

// Tables of short scripts are run one row at a time, and the text each gives is compared with the
// expected text. Values and Errors share one loop and differ only in whether the script's result
// or its error message is compared. The rows of a table run in the same fixture object, so scripts
// that need variables declare and set their own. The last test leaves scripts aside and calls
// normalizeColorComponents directly, to check the rule that the colour constructor rows show from
// outside.
struct ValueCase
{
    const char* script;
    const char* value;
};

// The member pointer evaluate selects ScriptTest::Value or ScriptTest::Error, so both kinds of
// table go through the same loop. The range is half-open: end is one past the last row.
void ExpectValues(ScriptTest* test, const ValueCase* begin, const ValueCase* end,
                  QString (ScriptTest::*evaluate)(const QString&))
{
    for (const ValueCase* c = begin; c != end; ++c) {
        // All rows fail at the same source line, so the trace names the script that was running.
        SCOPED_TRACE(c->script);
        EXPECT_EQ((test->*evaluate)(c->script), c->value);
    }
}

class VectorColourValues : public ScriptTest
{
protected:
    // Taking the array by reference lets the compiler deduce N, so a table cannot be passed with a
    // wrong length.
    template <size_t N> void Values(const ValueCase (&cases)[N])
    {
        ExpectValues(this, cases, cases + N, &ScriptTest::Value);
    }
    // A row whose script raises nothing fails as well, because Error then returns something other
    // than the expected message.
    template <size_t N> void Errors(const ValueCase (&cases)[N])
    {
        ExpectValues(this, cases, cases + N, &ScriptTest::Error);
    }
};

TEST_F(VectorColourValues, VectorsFromThreeNumbersOrOne)
{
    // Components print with six significant digits, so 1234567 becomes 1.23457e+06. Assigning '5'
    // to a component converts it, although the constructor refuses strings.
    const ValueCase cases[] = {
        {"String(vec3(2, 0.5, 0))", "vec3(2, 0.5, 0)"},
        {"String(vec3(7))", "vec3(7, 7, 7)"},
        {"String(vec3(-1.25, 1e6, 1234567))", "vec3(-1.25, 1e+06, 1.23457e+06)"},
        {"var v = vec3(1, 2, 3); v.x = 4; v.z = '5'; String(v)", "vec3(4, 2, 5)"},
    };
    Values(cases);
}

TEST_F(VectorColourValues, VectorConstructorRefusals)
{
    // The number of arguments is judged first: 0, 2 or 4 gives a message with both forms. With 1
    // or 3 the types are judged, and the message names only the form of that length.
    const ValueCase cases[] = {
        {"vec3()", "unsupported parameters, expected vec3(float, float, float) or vec3(float)"},
        {"vec3(1, 2)", "unsupported parameters, expected vec3(float, float, float) or vec3(float)"},
        {"vec3(1, 2, 3, 4)", "unsupported parameters, expected vec3(float, float, float) or vec3(float)"},
        {"vec3('5')", "unsupported parameters, expected vec3(float)"},
        {"vec3(1, '2', 3)", "unsupported parameters, expected vec3(float, float, float)"},
    };
    Errors(cases);
}

TEST_F(VectorColourValues, VectorArithmetic)
{
    // normalize() changes the vector itself and returns its old length: (3, 4, 0) gives 5 and
    // becomes (0.6, 0.8, 0). normalized() leaves it alone and returns a new one. A zero vector
    // stays zero in both instead of being divided by its length. The dot row is 4 - 10 + 18 = 12,
    // and equals() has no tolerance wide enough for a difference of 0.0001.
    const ValueCase cases[] = {
        {"vec3(3, 4, 0).length", "5"},
        {"var v = vec3(3, 4, 0); var l = v.normalize(); l + ' ' + v", "5 vec3(0.6, 0.8, 0)"},
        {"var z = vec3(0, 0, 0); z.normalize() + ' ' + z", "0 vec3(0, 0, 0)"},
        {"String(vec3(0, 0, 0).normalized())", "vec3(0, 0, 0)"},
        {"var v = vec3(0, 0, 2); var n = v.normalized(); n + ' ' + v", "vec3(0, 0, 1) vec3(0, 0, 2)"},
        {"String(vec3(1, 0, 0).cross(vec3(0, 1, 0)))", "vec3(0, 0, 1)"},
        {"String(vec3(0, 1, 0).cross(vec3(1, 0, 0)))", "vec3(0, 0, -1)"},
        {"vec3(1, 2, 3).dot(vec3(4, -5, 6))", "12"},
        {"String(vec3(1, 2, 3).add(vec3(1, 1, 1)))", "vec3(2, 3, 4)"},
        {"String(vec3(1, 2, 3).sub(vec3(1, 1, 1)))", "vec3(0, 1, 2)"},
        {"String(vec3(1, 2, 3).mul(2))", "vec3(2, 4, 6)"},
        {"String(vec3(1, 2, 4).div(4))", "vec3(0.25, 0.5, 1)"},
        {"var a = vec3(1, 2, 3); var b = a.clone(); b.x = 9; a + ' ' + b", "vec3(1, 2, 3) vec3(9, 2, 3)"},
        {"vec3(1, 2, 3).equals(vec3(1, 2, 3))", "true"},
        {"vec3(1, 2, 3).equals(vec3(1, 2, 3.0001))", "false"},
        // Operands stay as they were.
        {"var a = vec3(1, 1, 1); a.add(vec3(1, 1, 1)); a.mul(3); String(a)", "vec3(1, 1, 1)"},
    };
    Values(cases);
}

TEST_F(VectorColourValues, VectorArgumentRefusals)
{
    // 1e-50 is not zero as a script number but is smaller than any positive float, so it is
    // refused like 0. Having x, y and z is not enough to pass as a vec3, and the message quotes
    // the argument's own string form.
    const ValueCase cases[] = {
        {"vec3(1, 2, 3).div(0)", "div(): division by zero"},
        {"vec3(1, 2, 3).div(1e-50)", "div(): division by zero"},
        {"vec3(1, 2, 3).div('2')", "div(): invalid parameter, float expected"},
        {"vec3(1, 2, 3).mul(vec3(1))", "mul(): invalid parameter, float expected"},
        {"vec3(1, 2, 3).add([1, 2, 3])", "add(): invalid parameter '1,2,3', vec3 expected"},
        {"vec3(1, 2, 3).sub(5)", "sub(): invalid parameter '5', vec3 expected"},
        {"vec3(1, 2, 3).dot(color(1, 0, 0))", "dot(): invalid parameter 'color(1, 0, 0, 1)', vec3 expected"},
        {"vec3(1, 2, 3).cross({x: 1, y: 0, z: 0})",
         "cross(): invalid parameter '[object Object]', vec3 expected"},
        {"vec3(1, 2, 3).equals(color(1, 0, 0))",
         "equals(): invalid parameter 'color(1, 0, 0, 1)', vec3 expected"},
    };
    Errors(cases);
}

TEST_F(VectorColourValues, ColoursFromNumbersOrHexText)
{
    // In color(0.5, 2, 0) the fraction rules out bytes, so 2 is clamped to 1; in color(255, 128,
    // 0) the values are divided by 255, giving 128 / 255 = 0.50196 for green. color(1, 0, 0) has
    // nothing above 1 and stays full red. Setting one component only clamps, so c.r = 2 gives 1,
    // not 2 / 255.
    const ValueCase cases[] = {
        {"String(color(1, 0.5, 0.25, 1))", "color(1, 0.5, 0.25, 1)"},
        {"String(color(1, 0, 0))", "color(1, 0, 0, 1)"},
        {"String(color(0.5, 2, 0))", "color(0.5, 1, 0, 1)"},
        {"String(color(-1, 0.5, 2))", "color(0, 0.5, 1, 1)"},
        {"String(color(255, 0, 0, 255))", "color(1, 0, 0, 1)"},
        // Whole numbers with one above 1 are bytes, the alpha too.
        {"var c = color(255, 0, 0, 1); c.a > 0.0039 && c.a < 0.0040", "true"},
        {"var c = color(255, 128, 0); c.g > 0.5019 && c.g < 0.5020 && c.r == 1 && c.a == 1", "true"},
        {"var c = color('#FF8000'); c.g > 0.5019 && c.g < 0.5020 && c.r == 1 && c.b == 0 && c.a == 1",
         "true"},
        {"color('#ff8000').equals(color('#FF8000'))", "true"},
        {"String(color('#000000'))", "color(0, 0, 0, 1)"},
        {"var c = color(0, 0, 0); c.r = 2; c.g = -1; c.b = 0.25; String(c)", "color(1, 0, 0.25, 1)"},
        {"var c = color(0, 0, 0); c.r = 255; c.r", "1"},
    };
    Values(cases);
}

TEST_F(VectorColourValues, ColourConstructorRefusals)
{
    // The count is checked before the types. A single argument must be text made of '#' and
    // exactly six hex digits, so five digits, seven digits and colour names are all refused.
    const ValueCase cases[] = {
        {"color()", "color() doesn't accept 0 parameters"},
        {"color(1, 2)", "color() doesn't accept 2 parameters"},
        {"color(1, 2, 3, 4, 5)", "color() doesn't accept 5 parameters"},
        {"color(1, 0, '0')", "unsupported parameters, expected color(float r, float g, float b)"},
        {"color(1, 0, 0, '1')", "unsupported parameters, expected color(float r, float g, float b, float a)"},
        {"color(5)", "unsupported parameter, expected color(\"#RRGGBB\")"},
        {"color('FF8000')", "can't parse \"FF8000\" as \"#RRGGBB\""},
        {"color('#FF800')", "can't parse \"#FF800\" as \"#RRGGBB\""},
        {"color('#FF80001')", "can't parse \"#FF80001\" as \"#RRGGBB\""},
        {"color('red')", "can't parse \"red\" as \"#RRGGBB\""},
    };
    Errors(cases);
}

TEST_F(VectorColourValues, ColourArithmeticIsClampedAlphaIncluded)
{
    // Each component is clamped after the operation: 0.9 + 0.2 gives 1, and 0.5 - 0.75 gives 0.
    // Unlike vec3, equals() allows a small difference per component: 0.00009 passes and 0.0002
    // does not.
    const ValueCase cases[] = {
        {"String(color(0.9, 0.9, 0.9, 1).add(color(0.2, 0.4, 0.6, 1)))", "color(1, 1, 1, 1)"},
        {"String(color(0.5, 0.5, 0.5, 1).sub(color(0.75, 0.25, 0, 0.5)))", "color(0, 0.25, 0.5, 0.5)"},
        {"String(color(0.25, 0.5, 0.75, 0.5).mul(2))", "color(0.5, 1, 1, 1)"},
        {"String(color(0.5, 1, 0, 1).div(2))", "color(0.25, 0.5, 0, 0.5)"},
        {"color(0.5, 0.5, 0.5, 1).equals(color(0.50009, 0.5, 0.49991, 1))", "true"},
        {"color(0.5, 0.5, 0.5, 1).equals(color(0.5002, 0.5, 0.5, 1))", "false"},
        {"var a = color(0.5, 0.5, 0.5); var b = a.clone(); b.r = 0; a + ' ' + b",
         "color(0.5, 0.5, 0.5, 1) color(0, 0.5, 0.5, 1)"},
    };
    Values(cases);
}

TEST_F(VectorColourValues, ColourArgumentRefusals)
{
    // equals() raises an error for another type instead of returning false, and true is not taken
    // as the number 1.
    const ValueCase cases[] = {
        {"color(1, 1, 1).div(0)", "div(): division by zero"},
        {"color(1, 1, 1).div(true)", "div(): invalid parameter, float expected"},
        {"color(1, 1, 1).mul('2')", "mul(): invalid parameter, float expected"},
        {"color(1, 1, 1).add(vec3(1))", "add(): invalid parameter 'vec3(1, 1, 1)', color expected"},
        {"color(1, 1, 1).equals(5)", "equals(): invalid parameter '5', color expected"},
        {"color(1, 1, 1).equals(vec3(1))", "equals(): invalid parameter 'vec3(1, 1, 1)', color expected"},
    };
    Errors(cases);
}

struct NormalizeCase
{
    // Components in the order r, g, b, a, before and after the call.
    float in[4];
    float out[4];
};

TEST(ColourComponents, NormalizeReadsBytesOnlyWhenAllAreWholeAndOneExceedsOne)
{
    // One byte step, 1 / 255, as a float.
    const float b = 0.003921569f;
    const NormalizeCase cases[] = {
        {{1, 0, 0, 1}, {1, 0, 0, 1}},
        {{255, 128, 0, 255}, {1, 128 * b, 0, 1}},
        {{255, 0, 0, 1}, {1, 0, 0, b}},
        {{0.5f, 2, 0, 1}, {0.5f, 1, 0, 1}},
        {{-1, 0.5f, 2, 1}, {0, 0.5f, 1, 1}},
        // Negatives are cleared before the test, so -3 does not stop byte reading.
        {{-3, 2, 0, 1}, {0, 2 * b, 0, b}},
    };
    for (const NormalizeCase& c : cases) {
        // The function rewrites its arguments in place, so it gets a copy and the table row stays
        // unchanged.
        float v[4] = {c.in[0], c.in[1], c.in[2], c.in[3]};
        normalizeColorComponents(v[0], v[1], v[2], v[3]);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            // The comparison allows a few units in the last place, as 128 * b may round
            // differently from the function's own arithmetic.
            EXPECT_FLOAT_EQ(v[i], c.out[i]);
        }
    }
}

} // namespace
