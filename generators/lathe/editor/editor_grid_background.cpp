// The canvas's background: the margin, the drawing area of 2000 x 2000 mm, grid lines spaced by
// the zoom, white axis lines, and the ruler ticks recorded while the lines are drawn.
#include "editor_grid.h"

#include <vorta/Functions.h>

#include <QPainter>
#include <QScrollBar>
#include <cmath>

double EditorGrid::gridStepMm() const
{
    const double s = transform().m11();
    if (s > 4.0)
        return 0.5;
    // The float 1.8f widens to slightly less than 1.8, so a scale of exactly 1.8 held as a double
    // already takes the 1 mm step.
    if (s > double(1.8f))
        return 1.0;
    if (s > 0.5)
        return 5.0;
    return 10.0;
}

double EditorGrid::gridStepPixelsX() const
{
    return double(mmToPixels(float(gridStepMm()), float(physicalX)));
}

double EditorGrid::gridStepPixelsY() const
{
    return double(mmToPixels(float(gridStepMm()), float(physicalY)));
}

void EditorGrid::drawBackground(QPainter* painter, const QRectF&)
{
    // EditorWidget sets DontSavePainterState on the view, so the pen and the composition mode
    // changed here must be put back before the items are painted.
    painter->save();
    painter->setPen(majorLinePen);
    painter->fillRect(QRectF(0, 0, int(width + 100), int(height + 100)), outerColor);
    painter->fillRect(QRectF(100, 100, int(width - 200), int(height - 200)), areaColor);
    // Lighten keeps the larger value of each colour channel, so a line can brighten the fill below
    // it but not darken it.
    painter->setCompositionMode(QPainter::CompositionMode_Lighten);

    const QRectF sceneArea = sceneRect();
    drawVerticalLines(painter, double(mmToPixels(float(gridStepMm()), float(physicalDpiX()))),
                      sceneArea.width(), physicalX, 2000.0);
    drawHorizontalLines(painter, double(mmToPixels(float(gridStepMm()), float(physicalDpiY()))),
                        sceneArea.height(), physicalY, 2000.0);
    painter->restore();
    // The ticks are collected while the lines are drawn, so they can be sent only after both
    // passes.
    emitUnits();
}

// Walks from the left margin to the right one, two steps at a time. The counter k starts at 5,
// which makes the first line major, then runs 1 to 4 before the next major line. Nothing is drawn
// if the scene is too narrow to hold both 100-unit margins.
void EditorGrid::drawVerticalLines(QPainter* painter, double step, double sceneRectWidth, double dpi,
                                   double range)
{
    const double last = std::ceil(sceneRectWidth - 100);
    if (last < 100)
        return;
    const double s = transform().m11();
    const double viewHeight = viewport()->height();
    int k = 5;
    for (double x = 100; x <= last; x += 2 * step) {
        // The loop bound is rounded up, so the last line is pulled back to stay inside the drawing
        // area.
        const double xl = std::min(x, std::floor(width - 100));
        QLineF line(xl, 100, xl, std::floor(height - 100));
        if (k == 5) {
            // Major lines reach past the scene when the view is larger than it.
            if (viewHeight > height * s)
                line = QLineF(xl, -viewHeight / s, xl, viewHeight / s);
            else
                line = QLineF(xl, 0, xl, height);
        }
        const double value = double(pixelsToMM(float(x - 100), float(dpi))) - range / 2;
        drawGridLine(painter, k, line, value);
        k = k == 5 ? 1 : k + 1;
    }
    // Lines outside the view leave no tick, so one more major tick is added beyond each end, which
    // lets the rulers cover the stretch up to the view's edge. With a 5 mm step and a first major
    // tick at -300, the extra one is -350.
    if (unitsDirty) {
        const CoordUnit* first = nullptr;
        const CoordUnit* lastMajor = nullptr;
        for (const CoordUnit& tick : horizontalRulerUnits) {
            if (!tick.major)
                continue;
            if (!first)
                first = &tick;
            lastMajor = &tick;
        }
        if (first) {
            // These are copies because addXEdgeUnit prepends to the list that both pointers point
            // into, which can move its elements.
            const CoordUnit front = *first, back = *lastMajor;
            addXEdgeUnit(front, 10 * step, dpi);
            addXEdgeUnit(back, -10 * step, dpi);
        }
    }
}

// The counterpart of drawVerticalLines, with the same counter and margins. Values fall as y grows
// because scene y points down.
void EditorGrid::drawHorizontalLines(QPainter* painter, double step, double sceneRectHeight, double dpi,
                                     double range)
{
    const double last = std::ceil(sceneRectHeight - 100);
    if (last < 100)
        return;
    const double s = transform().m11();
    const double viewWidth = viewport()->width();
    int k = 5;
    for (double y = 100; y <= last; y += 2 * step) {
        const double yl = std::min(y, std::floor(height - 100));
        QLineF line(100, yl, std::floor(width - 100), yl);
        if (k == 5) {
            if (viewWidth > width * s)
                line = QLineF(-0.5 * viewWidth / s, yl, viewWidth / s, yl);
            else
                line = QLineF(0, yl, width, yl);
        }
        const double value = range / 2 - double(pixelsToMM(float(y - 100), float(dpi)));
        drawGridLine(painter, k, line, value);
        k = k == 5 ? 1 : k + 1;
    }
    if (unitsDirty) {
        const CoordUnit* first = nullptr;
        const CoordUnit* lastMajor = nullptr;
        for (const CoordUnit& tick : verticalRulerUnits) {
            if (!tick.major)
                continue;
            if (!first)
                first = &tick;
            lastMajor = &tick;
        }
        if (first) {
            const CoordUnit front = *first, back = *lastMajor;
            addYEdgeUnit(front, 10 * step, dpi);
            addYEdgeUnit(back, -10 * step, dpi);
        }
    }
}

// A line outside the visible part of the drawing area is skipped together with its tick. The major
// pen is the one drawBackground left set, so the other two cases switch pens and restore it.
void EditorGrid::drawGridLine(QPainter* painter, int k, const QLineF& line, double value)
{
    const QRectF visible = mapToScene(viewport()->rect()).boundingRect();
    const bool vertical = line.y1() != line.y2();
    if (vertical) {
        const double x = line.x1();
        if (x < std::max(visible.left(), 100.0) || x > std::min(width - 100, visible.right()))
            return;
    } else {
        const double y = line.y1();
        if (y < std::max(visible.top(), 100.0) || y > std::min(height - 100, visible.bottom()))
            return;
    }
    // Both sides are rounded up because the line position is a sum of float steps and may miss the
    // exact centre by a fraction.
    const bool axis = (vertical && std::ceil(line.x1()) == std::ceil(width / 2)) ||
                      (!vertical && std::ceil(line.y1()) == std::ceil(height / 2));
    if (axis) {
        painter->save();
        painter->setPen(axisPen);
        painter->drawLine(line);
        painter->restore();
        addUnit(line, true, value);
    } else if (k != 5) {
        painter->save();
        painter->setPen(minorLinePen);
        painter->drawLine(line);
        painter->restore();
        addUnit(line, false, value);
    } else {
        painter->drawLine(line);
        addUnit(line, true, value);
    }
}

void EditorGrid::addUnit(const QLineF& line, bool major, double value)
{
    if (!unitsDirty)
        return;
    CoordUnit tick;
    // The position is stored in global coordinates so that another widget can map it into its own.
    tick.pos = viewport()->mapToGlobal(mapFromScene(line.p1()));
    // Neighbouring lines are at least 1 mm apart, so rounding removes the float error without
    // giving two lines the same value.
    tick.value = qreal(qRound(value));
    tick.major = major;
    const bool vertical = line.y1() != line.y2();
    if (vertical)
        horizontalRulerUnits.append(tick);
    else
        verticalRulerUnits.append(tick);
}

// A positive delta puts the new tick to the left with a smaller value, a negative one to the right
// with a larger value. Both are prepended, so the list is not in order of position.
void EditorGrid::addXEdgeUnit(const CoordUnit& tick, double delta, double dpi)
{
    const QPointF scene = mapToScene(viewport()->mapFromGlobal(tick.pos));
    CoordUnit edge;
    edge.pos = viewport()->mapToGlobal(mapFromScene(QPointF(scene.x() - delta, 100)));
    edge.value = tick.value - double(pixelsToMM(float(delta), float(dpi)));
    edge.major = true;
    // The range test uses the rounded value, so a tick at 1000.2 through float error still counts
    // as 1000.
    const int rounded = qRound(edge.value);
    if (rounded >= -1000 && rounded <= 1000)
        horizontalRulerUnits.prepend(edge);
}

// Here a positive delta moves up, where values are larger, so the converted distance is added
// instead of subtracted.
void EditorGrid::addYEdgeUnit(const CoordUnit& tick, double delta, double dpi)
{
    const QPointF scene = mapToScene(viewport()->mapFromGlobal(tick.pos));
    CoordUnit edge;
    edge.pos = viewport()->mapToGlobal(mapFromScene(QPointF(100, scene.y() - delta)));
    edge.value = tick.value + double(pixelsToMM(float(delta), float(dpi)));
    edge.major = true;
    const int rounded = qRound(edge.value);
    if (rounded >= -1000 && rounded <= 1000)
        verticalRulerUnits.prepend(edge);
}
