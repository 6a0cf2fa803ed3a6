// The names every job of the deliverable shares: padded frame numbers, picture file names,
// the quality word and default names from the clock.
#include "job_conventions.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

TEST(FrameNames, PaddedToTheDigitsOfTheCount)
{
    struct
    {
        unsigned index, count;
        const char* expected;
    } cases[] = {
        {7, 9, "7"},       {7, 10, "07"},   {7, 100, "007"}, {1, 1, "1"},
        {0, 1000, "0000"}, {5, 999, "005"}, {16, 16, "16"},  {1, 16, "01"},
        {123, 10, "123"},  {10, 10, "10"},  {3, 0, "3"},     {42, 4294967295u, "0000000042"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + " of " + std::to_string(c.count));
        EXPECT_EQ(PaddedFrameNumber(c.index, c.count), c.expected);
    }
}

TEST(FrameNames, TaskOutputFileNames)
{
    struct
    {
        const char* jobName;
        const char* suffix;
        const char* expected;
    } cases[] = {
        {"", "", "image.png"},
        {"", "-3", "image-3.png"},
        // Without a job name the suffix is taken as it is.
        {"", "-a:b", "image-a:b.png"},
        {"Shelf shots", "", "Shelf shots.png"},
        {"a/b:c", "-0?1", "a_b_c-0_1.png"},
        {"Final.", "-01", "Final-01.png"},
        {"%2 wide", "-1", "%2 wide-1.png"},
        // Nothing is left of the name once made safe: a picture still gets a name.
        {"...", "-2", "image-2.png"},
        {"  ", "", "image.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.jobName);
        EXPECT_EQ(TaskOutputFileName(QString::fromLatin1(c.jobName), QString::fromLatin1(c.suffix)),
                  c.expected);
    }
    EXPECT_EQ(TaskOutputFileName(static_cast<RenderingParametersPanel*>(nullptr), QStringLiteral("-7")),
              "image-7.png");
}

TEST(FrameNames, QualityWords)
{
    EXPECT_EQ(QualityWord(true), "Draft Mode");
    EXPECT_EQ(QualityWord(false), "Production Mode");
}

TEST(FrameNames, DefaultNamesTakeDateAndTimeFromOneReading)
{
    int readings = 0;
    SetJobClock([&readings] {
        ++readings;
        return QDateTime(QDate(2015, 3, 3), QTime(14, 5, 9));
    });
    EXPECT_EQ(DefaultJobName(QStringLiteral("render later %1 %2")), "render later 03.03.15 14:05:09");
    EXPECT_EQ(readings, 1);
    SetJobClock([] { return QDateTime(QDate(2009, 12, 31), QTime(23, 59, 59)); });
    EXPECT_EQ(DefaultJobName(QStringLiteral("turntable animation %1 %2")),
              "turntable animation 31.12.09 23:59:59");
    SetJobClock({});
    EXPECT_LE(qAbs(JobClockNow().secsTo(QDateTime::currentDateTime())), 5);
}

} // namespace
