/*
 * Converts a picture's crop between three forms: fractions of the picture, edges in whole picture
 * pixels, and a frame on the zoomed display. EdgesFromCrop and FrameFromEdges lead from a stored
 * crop to the screen, EdgesFromFrame and CommittedCrop lead back. FitZoom and StepZoom choose the
 * zoom percentage those frames depend on. The functions keep no state, so the caller holds the
 * current step, zoom and edges.
 */
#include "crop_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace crop {

int Nearest(double value)
{
    // Halves go up for negative values too: 2.5 gives 3 and -2.5 gives -2.
    return static_cast<int>(std::floor(value + 0.5));
}

int ZoomForStep(int step)
{
    int zoom = 100;
    const double factor = step > 0 ? 1.25 : 0.8;
    // Rounds after every step, giving 125, 156, 195 upwards and 80, 64, 51, 41 downwards. Starting
    // from 100 each time gives a step the same zoom however it was reached.
    for (int i = 0; i < std::abs(step); ++i)
        zoom = Nearest(zoom * factor);
    return zoom;
}

ZoomState StepZoom(int step, bool in)
{
    const int next = in ? step + 1 : step - 1;
    const int zoom = ZoomForStep(next);
    // At a limit the step stays but the zoom becomes the limit itself, so the pair may differ from
    // ZoomForStep(step).
    if (zoom > kMaxZoom)
        return {step, kMaxZoom};
    if (zoom < kMinZoom)
        return {step, kMinZoom};
    return {next, zoom};
}

ZoomState FitZoom(const QSize& picture)
{
    const bool wide = picture.width() >= picture.height();
    const int side = wide ? picture.width() : picture.height();
    const int room = wide ? kMinimumWindowSize.width() : kMinimumWindowSize.height();
    if (side <= room)
        return {0, 100};
    // Only the longer side is fitted. If it is 1000 and the room 500, fit is 50; 51 is still too
    // large, so the loop ends at step -4 with 41, unless kMinZoom stops it earlier.
    const int fit = room * 100 / side;
    ZoomState state{0, 100};
    while (state.zoom > fit) {
        const int lower = ZoomForStep(state.step - 1);
        if (lower < kMinZoom)
            break;
        state = {state.step - 1, lower};
    }
    return state;
}

QSize DisplayedSize(const QSize& picture, int zoom)
{
    if (zoom == 100)
        return picture;
    return QSize(Nearest(picture.width() * zoom / 100.0), Nearest(picture.height() * zoom / 100.0));
}

QRectF NormalisedCrop(const QRectF& crop)
{
    // Negative positions become 0, sizes lose their sign, and a size of zero means the full side.
    const float x = crop.x() > 0 ? static_cast<float>(crop.x()) : 0.0f;
    const float y = crop.y() > 0 ? static_cast<float>(crop.y()) : 0.0f;
    float w = std::fabs(static_cast<float>(crop.width()));
    float h = std::fabs(static_cast<float>(crop.height()));
    if (w == 0.0f)
        w = 1.0f;
    if (h == 0.0f)
        h = 1.0f;
    return QRectF(x, y, w, h);
}

Edges EdgesFromCrop(const QRectF& crop, const QSize& picture)
{
    const float x = static_cast<float>(crop.x());
    const float y = static_cast<float>(crop.y());
    const float w = static_cast<float>(crop.width());
    const float h = static_cast<float>(crop.height());
    const float width = static_cast<float>(picture.width());
    const float height = static_cast<float>(picture.height());
    const auto clamp = [](float value, int maximum) {
        // Fractions of a pixel are cut off, and a crop reaching past the picture ends at its
        // border.
        return std::min(std::max(static_cast<int>(value), 0), maximum);
    };
    return {clamp(width * x, picture.width()), clamp(height * y, picture.height()),
            clamp(width * (x + w), picture.width()), clamp(height * (y + h), picture.height())};
}

QRectF CommittedCrop(const Edges& edges, const QSize& picture)
{
    const float width = static_cast<float>(picture.width());
    const float height = static_cast<float>(picture.height());
    // An edge at 0 skips the division, so an empty picture with zero edges gives zeros.
    const float x = edges.left > 0 ? edges.left / width : 0.0f;
    const float y = edges.top > 0 ? edges.top / height : 0.0f;
    const float w = edges.right > 0 ? (edges.right - edges.left) / width : 0.0f;
    const float h = edges.bottom > 0 ? (edges.bottom - edges.top) / height : 0.0f;
    return QRectF(x, y, w, h);
}

Edges EdgesFromFrame(const QRect& frame, int zoom, const QSize& picture)
{
    const double scale = 100.0 / zoom;
    // The frame counts from the displayed picture's corner, whereas FrameFromEdges adds the
    // position of imageRect.
    return {Nearest(frame.x() * scale), Nearest(frame.y() * scale),
            std::min(Nearest((frame.x() + frame.width()) * scale), picture.width()),
            std::min(Nearest((frame.y() + frame.height()) * scale), picture.height())};
}

QRect FrameFromEdges(const Edges& edges, int zoom, const QRect& imageRect)
{
    const double l = edges.left * zoom / 100.0;
    const double t = edges.top * zoom / 100.0;
    const double r = edges.right * zoom / 100.0;
    const double b = edges.bottom * zoom / 100.0;
    // Adds a pixel when rounding cut off part of the far edge: at zoom 80, edges 10 and 103 become
    // 8 and 82.4, so the width is 82 - 8 + 1 = 75.
    int width = Nearest(r) - Nearest(l) + (r - Nearest(r) > 0 ? 1 : 0);
    int height = Nearest(b) - Nearest(t) + (b - Nearest(b) > 0 ? 1 : 0);
    width = std::min(width, imageRect.width());
    height = std::min(height, imageRect.height());
    return QRect(imageRect.x() + Nearest(l), imageRect.y() + Nearest(t), width, height);
}

} // namespace crop
