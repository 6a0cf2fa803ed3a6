// The application log from many threads at once, and the lines it keeps.
#include <hostcore/host_logger.h>

#include <QThread>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Four threads write 500 lines each without any locking of their own, so keeping all 2000 is up to
// the logger.
TEST(HostLoggerTest, LinesFromManyThreadsAreAllKeptWhole)
{
    HostLogger logger;
    logger.SetEchoToStandardError(false);
    const int threads = 4, lines = 500;
    std::vector<std::unique_ptr<QThread>> workers;
    for (int t = 0; t < threads; ++t) {
        // t is captured by value because the loop changes it while the threads run. The logger is
        // shared by reference and outlives them, since all are waited for below.
        workers.emplace_back(QThread::create([&logger, t]() {
            for (int i = 0; i < lines; ++i)
                logger.Info(QStringLiteral("thread %1 line %2").arg(t).arg(i));
        }));
        workers.back()->start();
    }
    // Lines may be read only after every thread has ended, or the count would depend on timing.
    for (auto& w : workers)
        w->wait();
    const QList<LogLine> kept = logger.Lines();
    ASSERT_EQ(kept.size(), threads * lines);
    // Each thread's lines stay in its own order.
    std::vector<int> next(threads, 0);
    for (const LogLine& line : kept) {
        const QStringList words = line.text.split(QLatin1Char(' '));
        ASSERT_EQ(words.size(), 4);
        const int t = words[1].toInt();
        EXPECT_EQ(words[3].toInt(), next[t]++);
    }
}

TEST(HostLoggerTest, KeepsTheNewestLinesOnly)
{
    HostLogger logger;
    logger.SetEchoToStandardError(false);
    // Five lines too many are written, numbered from 0, so 0 to 4 must be dropped and "5" becomes
    // the oldest.
    for (int i = 0; i < HostLogger::kMaxKeptLines + 5; ++i)
        logger.Error(QString::number(i));
    const QList<LogLine> kept = logger.Lines();
    ASSERT_EQ(kept.size(), HostLogger::kMaxKeptLines);
    EXPECT_EQ(kept.first().text, QStringLiteral("5"));
    EXPECT_TRUE(kept.last().Format().contains(QStringLiteral(": Error: ")));
}

TEST(HostLoggerTest, ALineStampedByItsSenderGetsNoSecondTime)
{
    // The line's own time, 09:05:07, shows in the result only when the text does not already begin
    // with a time.
    const QTime at(9, 5, 7);
    // A stamp counts only at the very start, with digits in place and a colon after it. For an
    // error the level goes between the sender's time and the message.
    struct Case
    {
        const char* text;
        LogLevel level;
        const char* formatted;
    } cases[] = {
        {"19:53:15: Job done", LogLevel::Info, "19:53:15: Job done"},
        {"19:53:15: Job failed", LogLevel::Error, "19:53:15: Error: Job failed"},
        {"Job 12:30:00: queued", LogLevel::Info, "09:05:07: Job 12:30:00: queued"},
        {"19:53:15 no colon", LogLevel::Info, "09:05:07: 19:53:15 no colon"},
        {"1x:53:15: not a time", LogLevel::Info, "09:05:07: 1x:53:15: not a time"},
        {"", LogLevel::Warning, "09:05:07: Warning: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const LogLine line{at, c.level, QString::fromLatin1(c.text)};
        EXPECT_EQ(line.Format(), QString::fromLatin1(c.formatted));
    }
}

} // namespace
