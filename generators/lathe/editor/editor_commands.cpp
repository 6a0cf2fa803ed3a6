/*
 * Each command records the state before and after one edit and, on undo or redo, passes the
 * matching half to the controller, which changes the items. QUndoStack calls redo when a command
 * is pushed, so constructors just record and the edit itself happens in that first redo. The
 * controller is held as a plain pointer and has to outlive the stack.
 */
#include "editor_commands.h"

#include "graphics_item_control.h"
#include "graphics_path_item.h"
#include "graphics_rect_item.h"

// Takes the old state before the new one for both segments; the four geometries share a type, so a
// swapped pair would compile and make undo and redo trade places.
BezierCurveCmd::BezierCurveCmd(GraphicsItemControl* control, GraphicsRectItem* point, int oldType,
                               int newType, GraphicsPathItem* prev, const BezierSegment& oldPrev,
                               const BezierSegment& newPrev, GraphicsPathItem* next,
                               const BezierSegment& oldNext, const BezierSegment& newNext)
    : control(control), point(point), oldType(oldType), newType(newType), prev(prev), next(next),
      oldPrev(oldPrev), newPrev(newPrev), oldNext(oldNext), newNext(newNext)
{
}

void BezierCurveCmd::undo()
{
    control->applyJoint(point, oldType, prev, oldPrev, next, oldNext);
}

void BezierCurveCmd::redo()
{
    control->applyJoint(point, newType, prev, newPrev, next, newNext);
}

namespace {

// QPointer resets itself to null when its object is deleted, which lets Alive tell later which
// points still exist.
ReplaceCurvesCmd::Points Guarded(const QVector<GraphicsRectItem*>& points)
{
    ReplaceCurvesCmd::Points guarded;
    for (GraphicsRectItem* point : points)
        guarded.append(point);
    return guarded;
}

QVector<GraphicsRectItem*> Alive(const ReplaceCurvesCmd::Points& points)
{
    QVector<GraphicsRectItem*> alive;
    for (GraphicsRectItem* point : points)
        if (point)
            alive.append(point);
    return alive;
}

} // namespace

// oldPoints and oldRemoved start empty and are filled by the first redo, which takes out whatever
// profile is installed at that moment.
ReplaceCurvesCmd::ReplaceCurvesCmd(GraphicsItemControl* control, const QVector<GraphicsRectItem*>& newPoints,
                                   const QVector<GraphicsRectItem*>& newRemoved)
    : control(control), newPoints(Guarded(newPoints)), newRemoved(Guarded(newRemoved))
{
}

// Taking comes before installing, or the controller would hand back the points just put in. The
// lists taken are saved for the opposite direction, so each undo or redo refreshes what the next
// one installs.
void ReplaceCurvesCmd::Swap(Points& takenPoints, Points& takenRemoved, const Points& points,
                            const Points& removed)
{
    QVector<GraphicsRectItem*> taken, takenOut;
    control->takePoints(taken, takenOut);
    takenPoints = Guarded(taken);
    takenRemoved = Guarded(takenOut);
    control->installPoints(Alive(points), Alive(removed));
}

void ReplaceCurvesCmd::undo()
{
    Swap(newPoints, newRemoved, oldPoints, oldRemoved);
}

void ReplaceCurvesCmd::redo()
{
    Swap(oldPoints, oldRemoved, newPoints, newRemoved);
}

// endPoint is read from split here, before the first redo, so the command has to be built while
// split still ends at its original last point.
AddPointCmd::AddPointCmd(GraphicsItemControl* control, GraphicsPathItem* split, GraphicsRectItem* newPoint,
                         const BezierSegment& oldGeometry, const BezierSegment& first,
                         const BezierSegment& second)
    : control(control), newPoint(newPoint), endPoint(split->lastRect()), split(split),
      oldGeometry(oldGeometry), first(first), second(second)
{
}

// Runs whether the command was last done or undone.
AddPointCmd::~AddPointCmd()
{
    control->removePoint(newPoint);
}

// Adding and deleting an inner point mirror each other: this undo makes the same controller call
// as DelPointCmd's redo, and the other way round.
void AddPointCmd::undo()
{
    control->removeInnerPoint(newPoint, oldGeometry);
}

void AddPointCmd::redo()
{
    control->restoreInnerPoint(newPoint, endPoint, split, first, second);
}

// The neighbours are looked up now, while the segment is still attached. A side without a segment
// stores null, and undo passes both on.
DelHalfPathPointCmd::DelHalfPathPointCmd(GraphicsItemControl* control, GraphicsRectItem* point)
    : control(control), point(point), nextEnd(point->nextPath() ? point->nextPath()->lastRect() : nullptr),
      prevEnd(point->prevPath() ? point->prevPath()->firstRect() : nullptr)
{
}

void DelHalfPathPointCmd::undo()
{
    control->restoreEndPoint(point, prevEnd, nextEnd);
}

void DelHalfPathPointCmd::redo()
{
    control->removeEndPoint(point);
}

// The point must have a segment on both sides: nextPath() is dereferenced without a check. The far
// end and previous segment are recorded here because undo needs them after the merge.
DelPointCmd::DelPointCmd(GraphicsItemControl* control, GraphicsRectItem* point,
                         const BezierSegment& prevGeometry, const BezierSegment& nextGeometry,
                         const BezierSegment& merged)
    : control(control), point(point), endPoint(point->nextPath()->lastRect()), prevSegment(point->prevPath()),
      prevGeometry(prevGeometry), nextGeometry(nextGeometry), merged(merged)
{
}

void DelPointCmd::undo()
{
    control->restoreInnerPoint(point, endPoint, prevSegment, prevGeometry, nextGeometry);
}

void DelPointCmd::redo()
{
    control->removeInnerPoint(point, merged);
}

// New values come before old ones here, the reverse of BezierCurveCmd.
RectCmd::RectCmd(GraphicsRectItem* item, const QPointF& newPosition, const QPointF& oldPosition,
                 const QPointF& newCentre, const QPointF& oldCentre, GraphicsItemControl* control)
    : item(item), newPosition(newPosition), oldPosition(oldPosition), newCentre(newCentre),
      oldCentre(oldCentre), control(control)
{
}

void RectCmd::undo()
{
    control->applyPointMove(item, oldPosition, oldCentre);
}

void RectCmd::redo()
{
    control->applyPointMove(item, newPosition, newCentre);
}

DoubleSidedPathCmd::DoubleSidedPathCmd(GraphicsItemControl* control, GraphicsPathItem* segment, bool oldFlag,
                                       bool newFlag)
    : control(control), segment(segment), oldFlag(oldFlag), newFlag(newFlag)
{
}

void DoubleSidedPathCmd::undo()
{
    control->applyDoubleSided(segment, oldFlag);
}

void DoubleSidedPathCmd::redo()
{
    control->applyDoubleSided(segment, newFlag);
}

// Takes the new name first, whereas DoubleSidedPathCmd takes the old flag first; both arguments
// are strings, so the compiler won't notice a mix-up.
PathMaterialCmd::PathMaterialCmd(GraphicsItemControl* control, GraphicsPathItem* segment,
                                 const QString& newName, const QString& oldName)
    : control(control), segment(segment), newName(newName), oldName(oldName)
{
}

void PathMaterialCmd::undo()
{
    control->applyPathMaterial(segment, oldName);
}

void PathMaterialCmd::redo()
{
    control->applyPathMaterial(segment, newName);
}
