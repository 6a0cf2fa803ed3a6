/*
 * Answers time queries from a replaceable source and falls back to a process-wide monotonic timer,
 * started on first use, while that source is empty.
 */
#include "render_clock.h"

#include <QElapsedTimer>

namespace {

std::function<qint64()>& Source()
{
    static std::function<qint64()> source;
    return source;
}

qint64 SystemNow()
{
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer.elapsed();
}

} // namespace

qint64 RenderClock::Now()
{
    return Source() ? Source()() : SystemNow();
}

void RenderClock::SetSource(const std::function<qint64()>& source)
{
    Source() = source;
}
