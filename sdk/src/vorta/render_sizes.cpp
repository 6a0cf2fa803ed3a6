/*
 * Computes picture sizes, window sizes and progress times for rendering. The functions are
 * independent of each other and keep no state.
 */
#include <vorta/Functions.h>

#include <algorithm>
#include <cmath>

namespace {
const int kMaxRenderSide = 8192;
const int kDefaultRenderWidth = 800;
} // namespace

QSize AdjustResolution(const QSize& size, float aspect, bool flag)
{
    Q_UNUSED(flag);
    // The negated test also catches NaN.
    if (!(aspect > 0.0f) || !std::isfinite(aspect))
        aspect = 4.0f / 3.0f;
    int w = size.width();
    int h = size.height();
    // With neither side given and an aspect of 4:3, this leads to 800 x 600.
    if (w <= 0 && h <= 0)
        w = kDefaultRenderWidth;
    // Computed in double, so a huge side cannot overflow the int before it is clamped.
    if (h <= 0)
        h = int(std::min(double(kMaxRenderSide), double(w) / aspect + 0.5));
    else if (w <= 0)
        w = int(std::min(double(kMaxRenderSide), double(h) * aspect + 0.5));
    return QSize(std::clamp(w, 1, kMaxRenderSide), std::clamp(h, 1, kMaxRenderSide));
}

QSize GetOptimalRenderWindowSize(const QSize& image, const QSize& minimum, const QSize& maximum,
                                 int extraHeight)
{
    double w = image.width();
    double h = image.height();
    const double maxW = maximum.width();
    const double maxH = maximum.height() - extraHeight;
    if (w > 0 && h > 0) {
        // The factor is at most 1, so a picture is not enlarged, and a limit of zero or less is
        // ignored. A 1600 x 1200 picture with a maximum of 1000 x 900 and 100 extra gets
        // min(0.625, 0.667), giving 1000 x 750 and a window 850 high.
        const double scale = std::min({1.0, maxW > 0 ? maxW / w : 1.0, maxH > 0 ? maxH / h : 1.0});
        w *= scale;
        h *= scale;
    } else {
        w = 0;
        h = 0;
    }
    // The minimum is applied last and so wins over the maximum.
    const int width = std::max(int(std::lround(w)), minimum.width());
    const int height = std::max(int(std::lround(h)), minimum.height());
    return QSize(width, height + extraHeight);
}

// Extrapolates linearly: 30000 ms at 25 per cent means 120000 in all, so 90000 remain.
sRenderingTimes GetRenderingTimes(quint64 finishedMs, quint64 taskElapsedMs, int totalTasks, int currentTask,
                                  int percent)
{
    sRenderingTimes times{};
    times.taskElapsed = taskElapsedMs;
    // Nothing is known about the rest before the first per cent; past 100 nothing remains.
    if (percent > 0 && percent < 100)
        times.taskRemaining = taskElapsedMs * 100 / quint64(percent) - taskElapsedMs;
    times.totalElapsed = finishedMs + taskElapsedMs;
    if (currentTask > 0 && totalTasks > currentTask) {
        // The expected time of the first currentTask tasks, the running one included; their
        // average stands for each task to come. In task 2 of 4 with 60 s finished, 30 s elapsed
        // and 30 s remaining, that is 120 s, so 30 + 2 * 120 / 2 = 150 s remain.
        const quint64 soFar = finishedMs + taskElapsedMs + times.taskRemaining;
        times.totalRemaining =
            times.taskRemaining + quint64(totalTasks - currentTask) * soFar / quint64(currentTask);
    } else {
        times.totalRemaining = times.taskRemaining;
    }
    return times;
}
