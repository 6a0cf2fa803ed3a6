// The crop window's arithmetic: the zoom ladder, the opening zoom, and the conversions between
// picture pixels (the spin boxes), displayed pixels (the zoomed picture) and the relative
// crop rectangle of a material.
#pragma once

#include <QRect>
#include <QRectF>
#include <QSize>

namespace crop {

// Bounds of the zoom in percent; a step beyond them shows the bound and keeps the step.
const int kMaxZoom = 1000;
const int kMinZoom = 3;
// The window's minimum size, which the opening zoom fits the picture into.
const QSize kMinimumWindowSize(810, 550);

// Nearest integer, halves up.
int Nearest(double value);

// Zoom in percent of ladder step s: 100 multiplied |s| times by 1.25 (s > 0) or 0.8 (s < 0),
// rounded after each multiplication.
int ZoomForStep(int step);

struct ZoomState
{
    int step;
    int zoom;
};

// One step in or out from step, with the bounds applied.
ZoomState StepZoom(int step, bool in);
// The opening zoom of a picture: 100 when its longer side fits the minimum window side, else
// the largest ladder zoom not above the fit (at least the lowest ladder zoom).
ZoomState FitZoom(const QSize& picture);

// The picture's size at a zoom.
QSize DisplayedSize(const QSize& picture, int zoom);

// Crop edges in picture pixels, right and bottom exclusive.
struct Edges
{
    int left;
    int top;
    int right;
    int bottom;
};

// A material's crop as the window takes it: negative positions count as 0, sizes by their
// magnitude, a size of 0 as 1.
QRectF NormalisedCrop(const QRectF& crop);
// The spin box values of a (normalised) relative crop, truncated and clamped to the picture.
Edges EdgesFromCrop(const QRectF& crop, const QSize& picture);
// The relative crop that Commit reports for the spin box values.
QRectF CommittedCrop(const Edges& edges, const QSize& picture);
// Spin box values of a frame in displayed pixels (relative to the picture's top-left).
Edges EdgesFromFrame(const QRect& frame, int zoom, const QSize& picture);
// The frame in label coordinates for the spin box values at a zoom, the picture drawn at
// imageRect; its size is capped at the picture's displayed size.
QRect FrameFromEdges(const Edges& edges, int zoom, const QRect& imageRect);

} // namespace crop
