// The text of plain values in the file: numbers as the shortest text that reads back to the
// same number, colours with their alpha, and QVariant's text for everything else.
#include "value_text.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDateTime>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Compares representations instead of values, since 0.0f == -0.0f holds although their bits are
// 0x00000000 and 0x80000000. Copying with memcpy avoids the undefined behaviour of reading a float
// through an integer pointer.
quint32 Bits(float f)
{
    quint32 bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

quint64 Bits(double d)
{
    quint64 bits;
    std::memcpy(&bits, &d, sizeof bits);
    return bits;
}

} // namespace

// Checks each value in both directions: the exact text, then the bits after reading that text back
// through QVariant, the conversion ValueText promises to survive.
TEST(ValueText, FloatsAreWrittenShortest)
{
    struct Case
    {
        float value;
        const char* text;
    };
    // Expected texts worked out by hand: the fewest significant digits whose nearest float
    // is the value itself.
    const Case cases[] = {
        {7.817253f, "7.817253"}, // six digits ("7.81725") would read back as another float
        {1234.567f, "1234.567"}, // six digits would give 1234.57
        {0.5f, "0.5"},
        {0.1f, "0.1"},
        {1.0f / 3.0f, "0.33333334"}, // needs eight digits
        {16777216.0f, "16777216"},   // 2^24: "1.677722e+07" would be 16777220
        {1e10f, "1e+10"},
        {-2.5f, "-2.5"},
        {100.0f, "100"},
        {0.0f, "0"},
        {-0.0f, "-0"},
        {1e-45f, "1e-45"}, // smallest subnormal
        {FLT_MIN, "1.1754944e-38"},
        {FLT_MAX, "3.402823466e+38"}, // Qt refuses "3.4028235e+38" and "3.40282347e+38" as out of range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = ValueText(QVariant(c.value));
        EXPECT_EQ(text, QString::fromLatin1(c.text));
        bool ok = false;
        EXPECT_EQ(Bits(QVariant(text).toFloat(&ok)), Bits(c.value));
        // A refused text must fail the test in its own right, as an out-of-range one would.
        EXPECT_TRUE(ok);
    }
}

TEST(ValueText, EveryFloatOfAWideSampleReadsBackBitForBit)
{
    // Walks bit patterns across the whole finite range, subnormals included.
    int checked = 0;
    // Stops below 0x7f800000, the pattern of infinity, and starts at 1, the smallest subnormal.
    // The step is 4854347, which gives 441 patterns.
    for (quint64 bits = 1; bits < 0x7f800000u; bits += 7919 * 613) {
        float value;
        const quint32 pattern = quint32(bits);
        std::memcpy(&value, &pattern, sizeof value);
        // Negating sets the sign bit, so the negative half of the range is covered without walking
        // it.
        for (float v : {value, -value}) {
            const QString text = FloatText(v);
            bool ok = false;
            const float back = QVariant(text).toFloat(&ok);
            ASSERT_TRUE(ok) << text.toStdString();
            ASSERT_EQ(Bits(back), Bits(v)) << text.toStdString();
            // The longest layout, 17 digits with a sign, a point and an exponent such as e-38,
            // takes 23 characters.
            ASSERT_LE(text.size(), 25);
            ++checked;
        }
    }
    // Guards against a loop that silently covers too little: 441 patterns with two signs make 882
    // checks.
    EXPECT_GT(checked, 800);
}

// Covers the separate double path, where a third needs 16 digits and the largest double 17.
// Negative zero is included because its sign needs handling apart from Qt's number formatting.
TEST(ValueText, DoublesAreWrittenShortest)
{
    struct Case
    {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0.1, "0.1"},
        {1.0 / 3.0, "0.3333333333333333"},
        {123456789.0, "123456789"},
        {1e21, "1e+21"},
        {-0.0, "-0"},
        {5e-324, "5e-324"},
        {DBL_MAX, "1.7976931348623157e+308"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = ValueText(QVariant(c.value));
        EXPECT_EQ(text, QString::fromLatin1(c.text));
        EXPECT_EQ(Bits(QVariant(text).toDouble()), Bits(c.value));
    }
}

// Infinities go in as floats and NaN as a double, so both overload paths reach the shared text for
// non-finite numbers.
TEST(ValueText, NonFiniteNumbersReadBack)
{
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(ValueText(QVariant(inf)), QStringLiteral("inf"));
    EXPECT_EQ(ValueText(QVariant(-inf)), QStringLiteral("-inf"));
    EXPECT_EQ(QVariant(ValueText(QVariant(-inf))).toFloat(), -inf);
    const QString nan = ValueText(QVariant(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_EQ(nan, QStringLiteral("nan"));
    // NaN compares unequal even to itself, so an equality check could not pass here.
    EXPECT_TRUE(std::isnan(QVariant(nan).toDouble()));
}

TEST(ValueText, ColoursKeepTheirAlpha)
{
    struct Case
    {
        QColor colour;
        const char* text;
    };
    // Alpha comes first and is written only when it isn't 255: alpha 0x80 gives "#80123456", while
    // opaque red keeps six digits. Transparent black needs all eight, or it would read back as
    // opaque.
    const Case cases[] = {
        {QColor(255, 0, 0), "#ff0000"},
        {QColor(0x12, 0x34, 0x56, 0x80), "#80123456"},
        {QColor(0, 0, 0, 0), "#00000000"},
        {QColor(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = ValueText(QVariant(c.colour));
        EXPECT_EQ(text, QString::fromLatin1(c.text));
        const QColor back(text);
        EXPECT_EQ(back.isValid(), c.colour.isValid());
        // An invalid colour has only its validity to compare; its empty text must give an invalid
        // colour again, not black.
        if (c.colour.isValid()) {
            EXPECT_EQ(back.rgba(), c.colour.rgba());
        }
    }
}

TEST(ValueText, OtherValuesUseTheirOwnText)
{
    struct Case
    {
        QVariant value;
        const char* text;
    };
    // The integers lie outside the signed 32-bit range on purpose, so a narrowing conversion would
    // change their text. Markup characters stay unescaped in this text, lists and maps give empty
    // text, and a local date and time keeps its milliseconds without an offset.
    const Case cases[] = {
        {QVariant(42), "42"},
        {QVariant(qint64(-9000000000LL)), "-9000000000"},
        {QVariant(uint(4294967295u)), "4294967295"},
        {QVariant(true), "true"},
        {QVariant(false), "false"},
        {QVariant(QStringLiteral("Box <1> & \"2\"")), "Box <1> & \"2\""},
        {QVariant(QString()), ""},
        {QVariant(), ""},
        {QVariant(QVariantList{1, 2}), ""},
        {QVariant(QVariantMap{{"a", 1}}), ""},
        {QVariant(QDateTime(QDate(2014, 5, 6), QTime(7, 8, 9))), "2014-05-06T07:08:09.000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ValueText(c.value), QString::fromUtf8(c.text));
    }
}
