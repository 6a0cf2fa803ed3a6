/*
 * Turns the dragging of a small square into position signals and, at the end, one undo command. A
 * press records where the drag began, each move emits the current point, and the release compares
 * the two and pushes a RectCmd if anything changed. notifyPos and applyPos emit the same signal,
 * so receivers follow changes made by code as they follow the mouse.
 */
#include "graphics_rect_item.h"

#include "editor_commands.h"
#include "editor_grid.h"

#include <QCursor>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <cmath>

GraphicsRectItem::GraphicsRectItem(qreal x, qreal y, qreal width, qreal height, const QColor& normal,
                                   const QColor& selected, int pointType, EditorGrid* grid,
                                   QGraphicsItem* parent)
    : QGraphicsRectItem(x, y, width, height, parent), normal(normal), selected(selected), grid(grid),
      type_(pointType)
{
    setCursor(Qt::ArrowCursor);
}

QPointF GraphicsRectItem::sceneCenter() const
{
    return pos() + rect().center();
}

void GraphicsRectItem::notifyPos()
{
    emit fireCurvePos(sceneCenter());
}

// The reported point is passed separately because for a handle it is the mouse position, which
// need not be the square's centre.
void GraphicsRectItem::applyPos(const QPointF& position, const QPointF& point)
{
    setPos(position);
    emit fireCurvePos(point);
}

QPointF GraphicsRectItem::Centre(QGraphicsSceneMouseEvent* event) const
{
    return owner ? event->scenePos() : sceneCenter();
}

void GraphicsRectItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsRectItem::mousePressEvent(event);
    pressPosition = scenePos();
    pressCentre = Centre(event);
}

void GraphicsRectItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    // The base class moves the item first, so an end point reports its new centre and not the
    // previous one.
    QGraphicsRectItem::mouseMoveEvent(event);
    emit fireCurvePos(Centre(event));
}

void GraphicsRectItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsRectItem::mouseReleaseEvent(event);
    const QPointF position = scenePos();
    const QPointF centre = Centre(event);
    // A click without a drag changes neither value and leaves no entry on the undo stack.
    auto same = [](double a, double b) { return std::fabs(a - b) <= 1e-12; };
    if (same(position.x(), pressPosition.x()) && same(position.y(), pressPosition.y()) &&
        same(centre.x(), pressCentre.x()) && same(centre.y(), pressCentre.y()))
        return;
    if (grid)
        grid->undoStack().push(
            new RectCmd(this, position, pressPosition, centre, pressCentre, grid->control()));
}

void GraphicsRectItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->fillRect(rect(), isSelected() ? selected : normal);
}

QVariant GraphicsRectItem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    const QVariant result = QGraphicsRectItem::itemChange(change, value);
    if (change == ItemSelectedHasChanged && value.canConvert<int>()) {
        if (value.toInt() != 0) {
            // A selected square rises above the handles shown at 2, so it stays on top where they
            // overlap.
            setZValue(3.0);
            emit fireShowCurves();
        } else {
            setZValue(2.0);
        }
    }
    return result;
}
