// Loose values read from settings, scenes and job files.
#include <vorta/Functions.h>

#include <QStringList>
#include <gtest/gtest.h>
#include <limits>

// Numbers count as true when they differ from zero, so negatives and fractions such as 0.5 pass.
// Text goes by a short list of words in any case instead: "2" is false although a number such as 3
// is true, and padding is not trimmed away.
TEST(QVariantToBool, Table)
{
    struct
    {
        const char* name;
        QVariant value;
        bool expected;
    } cases[] = {
        {"bool true", QVariant(true), true},
        {"bool false", QVariant(false), false},
        {"int 0", QVariant(0), false},
        {"int 1", QVariant(1), true},
        {"int -1", QVariant(-1), true},
        {"uint 3", QVariant(3u), true},
        {"long long 0", QVariant(qlonglong(0)), false},
        {"large unsigned", QVariant(qulonglong(1) << 63), true},
        {"double 0", QVariant(0.0), false},
        {"double 0.5", QVariant(0.5), true},
        {"float -0.25", QVariant(-0.25f), true},
        {"\"true\"", QVariant("true"), true},
        {"\"TRUE\"", QVariant("TRUE"), true},
        {"\"Yes\"", QVariant("Yes"), true},
        {"\"on\"", QVariant("on"), true},
        {"\"1\"", QVariant("1"), true},
        {"\"false\"", QVariant("false"), false},
        {"\"0\"", QVariant("0"), false},
        {"\"no\"", QVariant("no"), false},
        {"\"2\"", QVariant("2"), false},
        {"\"\"", QVariant(""), false},
        {"\" true\" (padded)", QVariant(" true"), false},
        {"bytes \"yes\"", QVariant(QByteArray("yes")), true},
        {"invalid", QVariant(), false},
        {"list", QVariant(QStringList{"true"}), false},
    };
    // The row's name goes into the trace because a failed EXPECT_EQ would print only two booleans.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(QVariantToBool(k.value), k.expected);
    }
}

TEST(MillisecondsToQTime, ClockTimeOfTheDuration)
{
    EXPECT_EQ(millisecondsToQTime(0), QTime(0, 0, 0, 0));
    // 3723004 is 1 * 3600000 + 2 * 60000 + 3 * 1000 + 4.
    EXPECT_EQ(millisecondsToQTime(3723004), QTime(1, 2, 3, 4));
    EXPECT_EQ(millisecondsToQTime(3723004).toString("h:mm:ss"), "1:02:03");
    // Past a day the clock wraps, as QTime does.
    EXPECT_EQ(millisecondsToQTime(qint64(25) * 3600000 + 61001), QTime(1, 1, 1, 1));
    // This value is far beyond the int in which QTime counts milliseconds, so it stands for
    // durations that cannot simply be narrowed.
    EXPECT_TRUE(millisecondsToQTime(std::numeric_limits<qint64>::max()).isValid());
}

TEST(Units, MillimetresAndPixels)
{
    // 25.4 mm are one inch, so the result equals the resolution.
    EXPECT_FLOAT_EQ(mmToPixels(25.4f, 300), 300);
    EXPECT_FLOAT_EQ(mmToPixels(10, 72), 28.346457f);
    EXPECT_FLOAT_EQ(pixelsToMM(600, 300), 50.8f);
    // 3.5 mm at 150 dpi are about 20.67 pixels; rounding to whole pixels on the way would lose the
    // 3.5.
    EXPECT_FLOAT_EQ(pixelsToMM(mmToPixels(3.5f, 150), 150), 3.5f);
}
