/*
 * Keeps one cubic segment as four control points and derives from them the drawn path, the handle
 * lines and the handle positions. The position slots change the control points first and then
 * redraw through updatePath or updateCurves. A segment that is not a mirror then emits its new
 * path, and onFlipAndSetPath turns such a path into the reflected one of a twin. Selection is
 * reported by a signal and shown by colour, and mouse presses count only near the stroke.
 */
#include "graphics_path_item.h"

#include "graphics_item_control.h"
#include "graphics_rect_item.h"

#include <QGraphicsLineItem>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

GraphicsPathItem::GraphicsPathItem(const QPainterPath& path, const QPen& pen, bool mirror,
                                   GraphicsItemControl* control, QGraphicsItem* parent)
    : QGraphicsPathItem(path, parent), control(control), mirror(mirror)
{
    setPen(pen);
    // Qt stores a move-to and one cubic-to as four elements: the start, two control points and the
    // end. A shorter path leaves the geometry at its default.
    if (path.elementCount() >= 4) {
        geometry.SetPoints(path.elementAt(0), path.elementAt(1), path.elementAt(2), path.elementAt(3));
    }
}

void GraphicsPathItem::curveRects(GraphicsRectItem*& firstOut, GraphicsRectItem*& lastOut) const
{
    firstOut = firstHandle;
    lastOut = lastHandle;
}

// Either line may be null; the methods that use them test each one.
void GraphicsPathItem::setLines(QGraphicsLineItem* firstLine, QGraphicsLineItem* lastLine)
{
    firstHandleLine = firstLine;
    lastHandleLine = lastLine;
    if (firstHandleLine)
        firstHandleLine->hide();
    if (lastHandleLine)
        lastHandleLine->hide();
}

void GraphicsPathItem::setCurveRects(GraphicsRectItem* firstRectItem, GraphicsRectItem* lastRectItem)
{
    firstHandle = firstRectItem;
    lastHandle = lastRectItem;
    if (firstHandle)
        firstHandle->hide();
    if (lastHandle)
        lastHandle->hide();
}

QPainterPath GraphicsPathItem::SegmentPath() const
{
    QPainterPath path;
    path.moveTo(geometry.P0());
    path.cubicTo(geometry.P1(), geometry.P2(), geometry.P3());
    return path;
}

void GraphicsPathItem::updatePath()
{
    const QPainterPath path = SegmentPath();
    setPath(path);
    if (firstHandleLine)
        firstHandleLine->setLine(QLineF(geometry.P0(), geometry.P1()));
    // The line runs from the end point to the handle, so its p1 is the end point. updateCurves
    // relies on that order.
    if (lastHandleLine)
        lastHandleLine->setLine(QLineF(geometry.P3(), geometry.P2()));
    // Subtracting the rectangle's centre puts that centre on the control point wherever the
    // rectangle lies in the item. With a centre of (12, 12) and P1 at (50, 30) the position is
    // (38, 18).
    if (firstHandle)
        firstHandle->setPos(geometry.P1() - firstHandle->rect().center());
    if (lastHandle)
        lastHandle->setPos(geometry.P2() - lastHandle->rect().center());
    // A mirror stays silent, so changes travel only from the segment to its twin.
    if (!mirror)
        emit newPath(path);
}

void GraphicsPathItem::updateCurves()
{
    if (firstHandleLine)
        firstHandleLine->setLine(QLineF(firstHandleLine->line().p1(), geometry.P1()));
    if (lastHandleLine)
        lastHandleLine->setLine(QLineF(lastHandleLine->line().p1(), geometry.P2()));
    const QPainterPath path = SegmentPath();
    setPath(path);
    for (auto [handle, point] :
         {std::make_pair(firstHandle, geometry.P1()), std::make_pair(lastHandle, geometry.P2())}) {
        if (!handle)
            continue;
        // The rectangle is centred on the item's origin at its old size, so the position set here
        // is also its centre. A 6 by 6 handle gets the rectangle (-3, -3, 6, 6).
        const QRectF r = handle->rect();
        handle->setPos(point);
        handle->setRect(QRectF(-r.width() / 2, -r.height() / 2, r.width(), r.height()));
    }
    if (!mirror)
        emit newPath(path);
}

void GraphicsPathItem::showFirstCurve(bool show)
{
    if (firstHandleLine) {
        firstHandleLine->setZValue(1.0);
        firstHandleLine->setVisible(show);
    }
    if (firstHandle) {
        // A visible handle lies above its line, which stays at 1, so it is drawn over the line and
        // gets the mouse first.
        firstHandle->setZValue(show ? 2.0 : 1.0);
        firstHandle->setVisible(show);
    }
}

void GraphicsPathItem::showLastCurve(bool show)
{
    if (lastHandleLine) {
        lastHandleLine->setZValue(1.0);
        lastHandleLine->setVisible(show);
    }
    if (lastHandle) {
        lastHandle->setZValue(show ? 2.0 : 1.0);
        lastHandle->setVisible(show);
    }
}

// P1 must move before P0, because the offset is taken from the old P0. With P0 (10, 0), P1 (15, 5)
// and a new position (20, 0), P1 becomes (25, 5); in the other order it would stay at (15, 5).
void GraphicsPathItem::onFirstPos(const QPointF& pos)
{
    // The handle keeps its offset from the point.
    geometry.SetP1(geometry.P1() - geometry.P0() + pos);
    geometry.SetP0(pos);
    updatePath();
}

// The same order rule holds here: P2 is moved while P3 still has its old value.
void GraphicsPathItem::onLastPos(const QPointF& pos)
{
    geometry.SetP2(geometry.P2() - geometry.P3() + pos);
    geometry.SetP3(pos);
    updatePath();
}

void GraphicsPathItem::onFirstCurvePos(const QPointF& pos)
{
    // A position that arrives while the handle line is hidden is ignored, so only a handle on
    // display can bend the curve.
    if (!firstHandleLine || !firstHandleLine->isVisible())
        return;
    geometry.SetP1(pos);
    updateCurves();
}

void GraphicsPathItem::onLastCurvePos(const QPointF& pos)
{
    if (!lastHandleLine || !lastHandleLine->isVisible())
        return;
    geometry.SetP2(pos);
    updateCurves();
}

void GraphicsPathItem::onFlipAndSetPath(const QPainterPath& path)
{
    // Fewer than four elements cannot hold a cubic, so the twin keeps its former shape.
    if (path.elementCount() <= 3)
        return;
    QPointF points[4];
    for (int i = 0; i < 4; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        // Reflection changes x only: with the axis at 100, an x of 130 becomes 70.
        points[i] = QPointF(2.0 * axis - e.x, e.y);
    }
    geometry.SetPoints(points[0], points[1], points[2], points[3]);
    QPainterPath flipped;
    flipped.moveTo(points[0]);
    flipped.cubicTo(points[1], points[2], points[3]);
    setPath(flipped);
}

void GraphicsPathItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    if (!mirror) {
        QPen current = pen();
        current.setColor(isSelected() ? selected : normal);
        setPen(current);
    }
    // Selection shows by colour only, never by the dashed outline.
    QStyleOptionGraphicsItem plain(*option);
    plain.state &= ~QStyle::State_Selected;
    QGraphicsPathItem::paint(painter, &plain, widget);
}

QVariant GraphicsPathItem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    const QVariant result = QGraphicsPathItem::itemChange(change, value);
    // This change is reported after the selection has taken effect, so a receiver that asks
    // isSelected() gets the new state.
    if (change == ItemSelectedHasChanged && value.canConvert<int>())
        emit firePathSelected(value.toInt() != 0);
    return result;
}

bool GraphicsPathItem::TakesMouse(QGraphicsSceneMouseEvent* event) const
{
    if (!control)
        return false;
    QPointF nearest;
    return control->hitTest(this, event->scenePos(), nearest) && !control->isAddMode();
}

void GraphicsPathItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (TakesMouse(event))
        QGraphicsPathItem::mousePressEvent(event);
    else
        event->ignore();
}

void GraphicsPathItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (TakesMouse(event))
        QGraphicsPathItem::mouseReleaseEvent(event);
    else
        event->ignore();
}
