// The monotonic clock behind the rendering dialog's timings (elapsed time, remaining time, the
// preview refresh interval). Tests step it by hand instead of waiting.
#pragma once

#include <QtGlobal>
#include <functional>

namespace RenderClock {

// Milliseconds since an arbitrary start.
qint64 Now();
// Replaces the clock; an empty function brings back the system's monotonic clock.
void SetSource(const std::function<qint64()>& source);

} // namespace RenderClock

// Time since the last Start, on RenderClock.
class Stopwatch
{
public:
    void Start() { start_ = RenderClock::Now(); }
    qint64 Elapsed() const { return RenderClock::Now() - start_; }

private:
    qint64 start_ = 0;
};
