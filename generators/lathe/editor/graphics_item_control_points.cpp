// The controller's operations that change the number of points: a click in add mode splits the
// segment under it, a delete removes the selected point. Removed items are hidden and kept,
// still linked, so that undo can put them back.
#include "editor_commands.h"
#include "editor_grid.h"
#include "graphics_item_control.h"
#include "graphics_path_item.h"
#include "graphics_rect_item.h"

#include <QGraphicsLineItem>
#include <QGraphicsScene>

// Delete mode is tested first, so it wins if both flags are set. The position is not used then:
// the click removes the selected point, wherever it lands.
void GraphicsItemControl::clickAt(const QPointF& pos)
{
    if (deleteMode_) {
        // Two points mean one segment, so the click only ends the mode. Starting from four points,
        // two clicks can each delete one and the third ends up here.
        if (grid->points().size() < 3) {
            deleteMode_ = false;
            emit delMode(false);
            emitMode();
            return;
        }
        GraphicsRectItem* q = selectedPoint();
        onDeletePoint(q);
        // A click that deleted a point keeps the delete mode; one with nothing selected ends it.
        deleteMode_ = q != nullptr;
        emit delMode(deleteMode_);
        if (deleteMode_) {
            addMode_ = false;
            emit addMode(false);
        }
        emitMode();
    } else if (addMode_) {
        onAddPoint(pos);
    }
}

// Projects the click onto the curve, splits the curve there and builds a new item for the second
// half. The command receives both halves, and the old curve for undo.
void GraphicsItemControl::onAddPoint(const QPointF& pos)
{
    GraphicsPathItem* s = pathAt(pos);
    if (!s) {
        addMode_ = false;
        emit addMode(false);
        emitMode();
        return;
    }
    // A click on an end point's square adds nothing and leaves the mode on. Splitting there would
    // give a piece of almost no length.
    if ((s->firstRect() && sceneRect(s->firstRect()).contains(pos)) ||
        (s->lastRect() && sceneRect(s->lastRect()).contains(pos)))
        return;
    // The reach follows the zoom: with a pixel size of 0.5 it is 2.0 scene units.
    const double tolerance = 4.0 * grid->pixelSize();
    QPointF nearest;
    if (!s->segment().HitTest(pos, nearest, tolerance, tolerance))
        return;
    // This must be a copy: segment() returns a reference to geometry that is changed in place, and
    // undo needs the curve from before the split.
    const BezierSegment old = s->segment();
    const double t = old.NearestParameter(nearest, tolerance);
    BezierSegment first, second;
    old.Split(t, first, second);

    GraphicsPathItem* added = grid->addSegment(second.P0(), second.P1(), second.P2(), second.P3());
    added->setName(s->name());
    added->setDoubleSided(s->isDoubleSided());
    GraphicsRectItem* point = added->firstRect();
    point->setPointType(BezierSegment::IsSmoothJoint(first, second) ? 1 : 0);
    grid->undoStack().push(new AddPointCmd(this, s, point, old, first, second));

    addMode_ = true;
    emit addMode(true);
    deleteMode_ = false;
    emit delMode(false);
    emit selMode(false);
}

bool GraphicsItemControl::deleteSelectedPoint()
{
    // A profile keeps at least one segment.
    if (grid->points().size() < 3)
        return false;
    GraphicsRectItem* q = selectedPoint();
    onDeletePoint(q);
    return q != nullptr;
}

void GraphicsItemControl::onDeletePoint(GraphicsRectItem* q)
{
    if (!q)
        return;
    onHideCurves();
    GraphicsPathItem* prev = q->prevPath();
    GraphicsPathItem* next = q->nextPath();
    if (!prev || !next) {
        if (!prev && !next)
            return;
        grid->undoStack().push(new DelHalfPathPointCmd(this, q));
        return;
    }
    // Merging loses a.P2, a.P3, b.P0 and b.P1, and they cannot be worked out again from the merged
    // curve. Both curves are therefore copied for undo.
    const BezierSegment a = prev->segment();
    const BezierSegment b = next->segment();
    // The merged segment keeps the outer handles exactly as they were.
    const BezierSegment merged(a.P0(), a.P1(), b.P2(), b.P3());
    grid->undoStack().push(new DelPointCmd(this, q, a, b, merged));
}

// Moves the point from the live list to the removed one. The check keeps a point that is retired
// twice from being listed twice.
void GraphicsItemControl::retirePoint(GraphicsRectItem* q)
{
    grid->points().removeAll(q);
    if (!grid->removedPoints().contains(q))
        grid->removedPoints().append(q);
}

// The point returns at the end of the live list, not at its old place. Its place along the profile
// comes from its links to segments.
void GraphicsItemControl::revivePoint(GraphicsRectItem* q)
{
    if (!grid->points().contains(q))
        grid->points().append(q);
    grid->removedPoints().removeAll(q);
}

// Needs a point with a segment on both sides. The previous segment takes over the merged curve and
// the far end point, while the next one is hidden with the point.
void GraphicsItemControl::removeInnerPoint(GraphicsRectItem* q, const BezierSegment& merged)
{
    retirePoint(q);
    onHideCurves();
    selectOnly(nullptr);
    GraphicsPathItem* prev = q->prevPath();
    GraphicsPathItem* next = q->nextPath();
    GraphicsRectItem* end = next->lastRect();
    // Only this side is cut. The point keeps its link to the hidden next segment, from which
    // restoreInnerPoint finds it again, and removePoint then picks that segment and not the
    // previous one, which is still in use.
    q->setPrevPath(nullptr);
    next->setLastRect(nullptr);
    q->hide();
    next->hide();
    prev->setLastRect(end);
    end->setPrevPath(prev);
    prev->segment() = merged;
    prev->updatePath();
    end->notifyPos();
}

// Undoes removeInnerPoint. The previous segment and the end point are passed in because the
// removal cut the point's ways to them.
void GraphicsItemControl::restoreInnerPoint(GraphicsRectItem* q, GraphicsRectItem* end,
                                            GraphicsPathItem* prev, const BezierSegment& prevGeometry,
                                            const BezierSegment& nextGeometry)
{
    revivePoint(q);
    GraphicsPathItem* next = q->nextPath();
    q->setPrevPath(prev);
    prev->setLastRect(q);
    end->setPrevPath(next);
    next->setLastRect(end);
    // Both geometries are set before either redraw, since updatePath builds the path, lines and
    // handles from them.
    prev->segment() = prevGeometry;
    next->segment() = nextGeometry;
    prev->updatePath();
    next->updatePath();
    q->show();
    next->show();
    q->notifyPos();
    end->notifyPos();
    selectOnly(q);
    showSelectedPointCurves();
}

// Needs a point with a segment on at least one side. In a chain A, B, C, removing C hides the
// segment from B to C and makes B the new end; C keeps its link to that segment.
void GraphicsItemControl::removeEndPoint(GraphicsRectItem* q)
{
    retirePoint(q);
    onHideCurves();
    selectOnly(nullptr);
    GraphicsRectItem* other = nullptr;
    if (GraphicsPathItem* prev = q->prevPath()) {
        other = prev->firstRect();
        other->setNextPath(nullptr);
        prev->setFirstRect(nullptr);
        prev->hide();
    } else {
        GraphicsPathItem* next = q->nextPath();
        other = next->lastRect();
        other->setPrevPath(nullptr);
        next->setLastRect(nullptr);
        next->hide();
    }
    q->hide();
    other->notifyPos();
}

// The argument that is not null tells on which side the segment lies and which neighbour to link
// again. The geometry was not touched by the removal, so no redraw is needed.
void GraphicsItemControl::restoreEndPoint(GraphicsRectItem* q, GraphicsRectItem* prevEnd,
                                          GraphicsRectItem* nextEnd)
{
    revivePoint(q);
    if (prevEnd) {
        GraphicsPathItem* s = q->prevPath();
        prevEnd->setNextPath(s);
        s->setFirstRect(prevEnd);
        s->show();
    } else if (nextEnd) {
        GraphicsPathItem* s = q->nextPath();
        nextEnd->setPrevPath(s);
        s->setLastRect(nextEnd);
        s->show();
    }
    q->show();
    q->notifyPos();
    selectOnly(q);
    showSelectedPointCurves();
}

void GraphicsItemControl::removePoint(GraphicsRectItem* q)
{
    if (!q || tearingDown)
        return;
    // An end point has just one segment. An inner point taken out by removeInnerPoint has no
    // previous link left, so its own hidden segment is chosen.
    GraphicsPathItem* s = q->prevPath() ? q->prevPath() : q->nextPath();
    if (s) {
        // Nothing else refers to the segment's handles: they go with it.
        GraphicsRectItem* handles[] = {s->firstCurveRect(), s->lastCurveRect()};
        if (s->scene())
            s->scene()->removeItem(s);
        delete s;
        for (GraphicsRectItem* handle : handles) {
            if (!handle)
                continue;
            if (handle->scene())
                handle->scene()->removeItem(handle);
            delete handle;
        }
    }
    if (q->scene())
        q->scene()->removeItem(q);
    // Both lists are purged before the delete, so neither keeps a pointer to freed memory.
    grid->points().removeAll(q);
    grid->removedPoints().removeAll(q);
    delete q;
}
