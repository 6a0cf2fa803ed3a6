/*
 * Applies edits to the profile, which is a chain: a point leads to its next segment, and that
 * segment to the point at its end. Requests such as setPointPos or setPathMaterial find the
 * selected item and push a command that holds the old and new state together with this controller;
 * the apply methods set a given state directly and report it. The live and removed point lists
 * belong to the grid and are shared through it. Several slots find the item concerned with
 * sender(), so they have to be reached through a signal.
 */
#include "graphics_item_control.h"

#include "editor_commands.h"
#include "editor_grid.h"
#include "graphics_path_item.h"
#include "graphics_rect_item.h"

#include <vorta/Functions.h>

#include <QGraphicsScene>
#include <algorithm>

GraphicsItemControl::GraphicsItemControl(EditorGrid* grid) : QObject(grid), grid(grid) {}

// Millimetres are measured from the centre of the scene with y upwards, while scene y points down,
// hence the minus sign. The point (0, 0) lands on half the width and half the height.
QPointF GraphicsItemControl::toScene(const QPointF& mm) const
{
    return QPointF(grid->sceneWidth() / 2 + double(mmToPixels(float(mm.x()), float(grid->dpiX()))),
                   grid->sceneHeight() / 2 - double(mmToPixels(float(mm.y()), float(grid->dpiY()))));
}

QPointF GraphicsItemControl::toMillimetres(const QPointF& scene) const
{
    return QPointF(double(pixelsToMM(float(scene.x() - grid->sceneWidth() / 2), float(grid->dpiX()))),
                   double(pixelsToMM(float(grid->sceneHeight() / 2 - scene.y()), float(grid->dpiY()))));
}

// Select mode has no flag of its own; it is the state in which neither adding nor deleting is on.
void GraphicsItemControl::emitMode()
{
    emit selMode(!addMode_ && !deleteMode_);
}

// With false no flag changes and just the current select state is reported again.
void GraphicsItemControl::onSelectMode(bool on)
{
    if (on) {
        addMode_ = false;
        deleteMode_ = false;
        emit addMode(false);
        emit delMode(false);
    }
    emitMode();
}

// Turning this on ends delete mode, but turning it off leaves delete mode as it was. Called with
// true during deletion, it emits addMode(true), delMode(false) and selMode(false).
void GraphicsItemControl::onAddMode(bool on)
{
    addMode_ = on;
    emit addMode(on);
    if (on) {
        deleteMode_ = false;
        emit delMode(false);
    }
    emitMode();
}

void GraphicsItemControl::onDeleteMode(bool on)
{
    deleteMode_ = on;
    emit delMode(on);
    if (on) {
        addMode_ = false;
        emit addMode(false);
    }
    emitMode();
}

// A selected handle counts as its point: the first handle of the next segment and the last handle
// of the previous one both belong to the point between them. The first match in list order is
// returned, or null.
GraphicsRectItem* GraphicsItemControl::selectedPoint() const
{
    for (GraphicsRectItem* q : grid->points()) {
        if (q->isSelected())
            return q;
        if (q->nextPath() && q->nextPath()->firstCurveRect() && q->nextPath()->firstCurveRect()->isSelected())
            return q;
        if (q->prevPath() && q->prevPath()->lastCurveRect() && q->prevPath()->lastCurveRect()->isSelected())
            return q;
    }
    return nullptr;
}

// Accepts a point or a handle. A handle is first traced to its point through the segment that owns
// it: the first handle leads to the start point, the last one to the end point. An item that is
// neither gives null.
GraphicsPathItem* GraphicsItemControl::adjacentPath(GraphicsRectItem* item, bool next) const
{
    if (!item)
        return nullptr;
    GraphicsRectItem* point = nullptr;
    if (grid->points().contains(item)) {
        point = item;
    } else if (GraphicsPathItem* owner = item->ownerPath()) {
        if (owner->firstCurveRect() == item)
            point = owner->firstRect();
        else if (owner->lastCurveRect() == item)
            point = owner->lastRect();
    }
    if (!point)
        return nullptr;
    return next ? point->nextPath() : point->prevPath();
}

// Of the two given segments, only the handles at the shared point are left alone: the far handle
// of next is its last one, that of prev its first. If next and prev are the same segment, both its
// handles stay. With two nulls all handles are hidden.
void GraphicsItemControl::hideOtherHandles(GraphicsPathItem* next, GraphicsPathItem* prev)
{
    for (GraphicsRectItem* q : grid->points()) {
        for (GraphicsPathItem* s : {q->nextPath(), q->prevPath()}) {
            if (!s)
                continue;
            if (s != next && s != prev) {
                s->showFirstCurve(false);
                s->showLastCurve(false);
            } else if (s == next && s != prev) {
                s->showLastCurve(false);
            } else if (s == prev && s != next) {
                s->showFirstCurve(false);
            }
        }
    }
}

void GraphicsItemControl::onShowCurves()
{
    // Called directly instead of through a signal, sender() is null; both neighbours are then null
    // and every handle is hidden.
    GraphicsRectItem* item = qobject_cast<GraphicsRectItem*>(sender());
    GraphicsPathItem* next = adjacentPath(item, true);
    GraphicsPathItem* prev = adjacentPath(item, false);
    hideOtherHandles(next, prev);
    selectPath(nullptr);
    if (next)
        next->showFirstCurve(true);
    if (prev)
        prev->showLastCurve(true);
    GraphicsRectItem* q = selectedPoint();
    if (!q) {
        emit grid->pathPointSelected(false, false);
        return;
    }
    // An end point is reported as not smooth whatever its type, because it has no second segment
    // to form a joint with.
    emit grid->pathPointSelected(true, q->prevPath() && q->nextPath() && q->pointType() == 1);
    emit posSelPoint(toMillimetres(q->sceneCenter()));
}

// Starts from the selection instead of sender(), so it can be called directly. With no point or
// handle selected it hides all handles, which also reports the loss of the point.
void GraphicsItemControl::showSelectedPointCurves()
{
    GraphicsRectItem* q = selectedPoint();
    if (!q) {
        onHideCurves();
        return;
    }
    hideOtherHandles(q->nextPath(), q->prevPath());
    if (q->nextPath())
        q->nextPath()->showFirstCurve(true);
    if (q->prevPath())
        q->prevPath()->showLastCurve(true);
}

void GraphicsItemControl::onHideCurves()
{
    for (GraphicsRectItem* q : grid->points()) {
        for (GraphicsPathItem* s : {q->nextPath(), q->prevPath()}) {
            if (s) {
                s->showFirstCurve(false);
                s->showLastCurve(false);
            }
        }
    }
    emit grid->pathPointSelected(false, false);
}

// The item itself is skipped while the others are cleared, so it does not lose and regain its
// selection. Null clears all points and the handles next to them. Segments are not touched;
// selectPath deals with those.
void GraphicsItemControl::selectOnly(QGraphicsItem* item)
{
    for (GraphicsRectItem* q : grid->points()) {
        if (q != item)
            q->setSelected(false);
        if (q->nextPath() && q->nextPath()->firstCurveRect() && q->nextPath()->firstCurveRect() != item)
            q->nextPath()->firstCurveRect()->setSelected(false);
        if (q->prevPath() && q->prevPath()->lastCurveRect() && q->prevPath()->lastCurveRect() != item)
            q->prevPath()->lastCurveRect()->setSelected(false);
    }
    if (item)
        item->setSelected(true);
}

// Points and handles take precedence over segments: if one is selected in the scene, no segment is
// selected and no signal is sent. Otherwise the given segment is selected and reported, and null
// or an item of another type reports that no segment is selected.
void GraphicsItemControl::selectPath(QGraphicsItem* item)
{
    auto deselectSegments = [this]() {
        for (GraphicsRectItem* q : grid->points()) {
            if (q->nextPath())
                q->nextPath()->setSelected(false);
            if (q->prevPath())
                q->prevPath()->setSelected(false);
        }
    };
    deselectSegments();
    for (QGraphicsItem* selected : grid->editorScene()->selectedItems()) {
        if (qgraphicsitem_cast<GraphicsRectItem*>(selected)) {
            deselectSegments();
            return;
        }
    }
    if (GraphicsPathItem* segment = qgraphicsitem_cast<GraphicsPathItem*>(item)) {
        segment->setSelected(true);
        emit selPath(true, segment->name(), segment->isDoubleSided());
    } else {
        emit selPath(false, QString(), false);
    }
}

void GraphicsItemControl::onPathSelected(bool selected)
{
    if (!selected) {
        emit selPath(false, QString(), false);
        return;
    }
    // Selecting a segment ends point editing, so the handles go first and the point is reported as
    // deselected before the segment is announced.
    onHideCurves();
    if (GraphicsPathItem* segment = qobject_cast<GraphicsPathItem*>(sender()))
        emit selPath(true, segment->name(), segment->isDoubleSided());
}

// Carries a moved item over to the curves. A point drags the start of its next segment and the end
// of its previous one; a handle changes one inner control point and, at a smooth point, the handle
// on the other side as well. Items that are neither a live point nor a known handle change no
// curve.
void GraphicsItemControl::onCurvePos(const QPointF& pos)
{
    GraphicsRectItem* item = qobject_cast<GraphicsRectItem*>(sender());
    if (!item)
        return;
    if (!item->isVisible())
        item->show();
    GraphicsPathItem* next = adjacentPath(item, true);
    GraphicsPathItem* prev = adjacentPath(item, false);
    GraphicsPathItem* owner = item->ownerPath();
    if (grid->points().contains(item)) {
        if (next)
            next->onFirstPos(pos);
        if (prev)
            prev->onLastPos(pos);
        emit posSelPoint(toMillimetres(item->sceneCenter()));
    } else if (owner && owner->firstCurveRect() == item && next) {
        GraphicsRectItem* point = owner->firstRect();
        next->onFirstCurvePos(pos);
        if (point && point->pointType() == 1 && prev) {
            // A smooth point keeps both handles on one line through it.
            QPointF handle = prev->segment().P2();
            MirrorHandle(point->sceneCenter(), pos, handle);
            prev->onLastCurvePos(handle);
        }
    } else if (owner && owner->lastCurveRect() == item && prev) {
        GraphicsRectItem* point = owner->lastRect();
        prev->onLastCurvePos(pos);
        if (point && point->pointType() == 1 && next) {
            QPointF handle = next->segment().P1();
            MirrorHandle(point->sceneCenter(), pos, handle);
            next->onFirstCurvePos(handle);
        }
    }
}

// Works on the selected point, or on the point of a selected handle, and leaves the move to the
// command.
void GraphicsItemControl::setPointPos(const QPointF& mm)
{
    GraphicsRectItem* q = selectedPoint();
    if (!q)
        return;
    const QPointF target = toScene(mm);
    // The rectangle is in item coordinates, so the item position is the target minus the centre of
    // the rectangle. With a centre of (300, 200) and a target of (350, 180) the position becomes
    // (50, -20).
    const QPointF centre = q->rect().center();
    grid->undoStack().push(
        new RectCmd(q, target - centre, q->sceneCenter() - centre, target, q->sceneCenter(), this));
}

// Brings handles and selection into line with the moved item, so the user sees what has changed.
// The neighbours' handles are shown before the move, and the item is selected last.
void GraphicsItemControl::applyPointMove(GraphicsRectItem* item, const QPointF& pos, const QPointF& centre)
{
    GraphicsPathItem* next = adjacentPath(item, true);
    GraphicsPathItem* prev = adjacentPath(item, false);
    hideOtherHandles(next, prev);
    selectPath(nullptr);
    if (next)
        next->showFirstCurve(true);
    if (prev)
        prev->showLastCurve(true);
    item->applyPos(pos, centre);
    selectOnly(item);
}

// Twins are refused, so a click is matched against the original segment alone. The tolerance
// scales with pixelSize(): at 0.5 it is 2 scene units. On a hit, nearest receives the place on the
// curve.
bool GraphicsItemControl::hitTest(const QGraphicsItem* item, const QPointF& pos, QPointF& nearest) const
{
    const GraphicsPathItem* segment = qgraphicsitem_cast<const GraphicsPathItem*>(item);
    if (!segment || segment->isMirror())
        return false;
    const double tolerance = 4.0 * grid->pixelSize();
    return segment->segment().HitTest(pos, nearest, tolerance, tolerance);
}

bool GraphicsItemControl::hoverTest(const QGraphicsItem* item, const QPointF& pos, QPointF& nearest) const
{
    const GraphicsPathItem* segment = qgraphicsitem_cast<const GraphicsPathItem*>(item);
    if (!segment || segment->isMirror())
        return false;
    // Half the tolerance of hitTest, so hovering asks for a closer position than clicking.
    const double tolerance = 2.0 * grid->pixelSize();
    return segment->segment().HitTest(pos, nearest, tolerance, tolerance);
}

// The start is the first listed point without a previous segment. An empty list or a closed loop
// has none and gives null.
GraphicsRectItem* GraphicsItemControl::startPoint() const
{
    for (GraphicsRectItem* q : grid->points())
        if (!q->prevPath())
            return q;
    return nullptr;
}

// Follows each chain from its start point, so the segments come out in drawing order, one chain
// after another. A closed loop has no start and adds nothing.
std::vector<GraphicsPathItem*> GraphicsItemControl::chainSegments() const
{
    std::vector<GraphicsPathItem*> segments;
    const int limit = grid->points().size();
    for (GraphicsRectItem* start : grid->points()) {
        if (start->prevPath())
            continue;
        int steps = 0;
        // A chain of n points has n - 1 segments, so the limit is not reached by a proper chain;
        // it stops the walk if the links run into a circle.
        for (GraphicsRectItem* q = start; q && q->nextPath() && steps <= limit; ++steps) {
            segments.push_back(q->nextPath());
            q = q->nextPath()->lastRect();
        }
    }
    return segments;
}

// Returns the first segment within tolerance in chain order, which need not be the nearest where
// curves cross.
GraphicsPathItem* GraphicsItemControl::pathAt(const QPointF& pos) const
{
    QPointF nearest;
    for (GraphicsPathItem* segment : chainSegments())
        if (hitTest(segment, pos, nearest))
            return segment;
    return nullptr;
}

// Adding the position is enough only for an item without a parent, rotation or scale.
QRectF GraphicsItemControl::sceneRect(const GraphicsRectItem* point)
{
    return point->rect().translated(point->pos());
}

// Handles are not looked at. Where points overlap, the one listed first wins.
GraphicsRectItem* GraphicsItemControl::pointAt(const QPointF& pos) const
{
    for (GraphicsRectItem* q : grid->points())
        if (sceneRect(q).contains(pos))
            return q;
    return nullptr;
}

// An inner point gets both segments reshaped into a smooth or a corner joint; an end point has a
// single segment, which only needs a usable handle on the point's side. The old type is read
// before it is overwritten because the command needs both.
void GraphicsItemControl::setPointSmooth(bool smooth)
{
    GraphicsRectItem* q = selectedPoint();
    if (!q)
        return;
    GraphicsPathItem* prev = q->prevPath();
    GraphicsPathItem* next = q->nextPath();
    const int oldType = q->pointType();
    const int newType = smooth ? 1 : 0;
    q->setPointType(newType);
    if (prev && next) {
        const BezierSegment oldPrev = prev->segment(), oldNext = next->segment();
        // The joint is worked out on copies, so the segments keep their old shape until the
        // command applies the new one.
        BezierSegment newPrev = oldPrev, newNext = oldNext;
        if (smooth)
            BezierSegment::MakeSmoothJoint(newPrev, newNext);
        else
            BezierSegment::MakeCornerJoint(newPrev, newNext);
        grid->undoStack().push(
            new BezierCurveCmd(this, q, oldType, newType, prev, oldPrev, newPrev, next, oldNext, newNext));
    } else if (prev) {
        // EnsureHandle alters the segment in place, so the old shape is copied first. A command is
        // pushed only if it returns true; the missing side is passed as null with empty geometry.
        const BezierSegment oldPrev = prev->segment();
        if (prev->segment().EnsureHandle(false))
            grid->undoStack().push(new BezierCurveCmd(this, q, oldType, newType, prev, oldPrev,
                                                      prev->segment(), nullptr, BezierSegment(),
                                                      BezierSegment()));
    } else if (next) {
        const BezierSegment oldNext = next->segment();
        if (next->segment().EnsureHandle(true))
            grid->undoStack().push(new BezierCurveCmd(this, q, oldType, newType, nullptr, BezierSegment(),
                                                      BezierSegment(), next, oldNext, next->segment()));
    }
}

// Sets one side of a joint change, old or new. The point must not be null, but either segment may
// be, as for an end point.
void GraphicsItemControl::applyJoint(GraphicsRectItem* point, int type, GraphicsPathItem* prev,
                                     const BezierSegment& prevGeometry, GraphicsPathItem* next,
                                     const BezierSegment& nextGeometry)
{
    selectOnly(point);
    point->setPointType(type);
    if (prev) {
        // Assigning the geometry does not redraw the item, so updatePath has to follow.
        prev->segment() = prevGeometry;
        prev->updatePath();
    }
    if (next) {
        next->segment() = nextGeometry;
        next->updatePath();
    }
    emit grid->pathPointSelected(point->isSelected(), type == 1);
    emit posSelPoint(toMillimetres(point->sceneCenter()));
}

// Derives smoothness from the geometry of the two segments meeting at a point. It only raises the
// type to 1: corner joints and end points keep the type they have.
void GraphicsItemControl::updatePointTypes()
{
    for (GraphicsRectItem* q : grid->points())
        if (q->prevPath() && q->nextPath() &&
            BezierSegment::IsSmoothJoint(q->prevPath()->segment(), q->nextPath()->segment()))
            q->setPointType(1);
}

// Looking at next segments alone meets each segment once, at its start point. Only the first
// selected one with a different name is changed, and the command takes the new name before the
// old.
void GraphicsItemControl::setPathMaterial(const QString& name)
{
    for (GraphicsRectItem* q : grid->points()) {
        GraphicsPathItem* s = q->nextPath();
        if (s && s->isSelected() && s->name() != name) {
            grid->undoStack().push(new PathMaterialCmd(this, s, name, s->name()));
            return;
        }
    }
}

void GraphicsItemControl::applyPathMaterial(GraphicsPathItem* segment, const QString& name)
{
    if (!segment)
        return;
    // The segment itself stays selected, so the dialog's panel does not blink away from the
    // user's typing.
    for (QGraphicsItem* item : grid->editorScene()->selectedItems())
        if (item != segment)
            item->setSelected(false);
    // The name is set before the selection, so a report triggered by selecting already carries it.
    // The explicit signal below covers a segment that was selected before and therefore does not
    // change state.
    segment->setName(name);
    segment->setSelected(true);
    emit selPath(true, segment->name(), segment->isDoubleSided());
}

// Works like setPathMaterial, but this command takes the old value before the new one.
void GraphicsItemControl::setDoubleSided(bool on)
{
    for (GraphicsRectItem* q : grid->points()) {
        GraphicsPathItem* s = q->nextPath();
        if (s && s->isSelected() && s->isDoubleSided() != on) {
            grid->undoStack().push(new DoubleSidedPathCmd(this, s, s->isDoubleSided(), on));
            return;
        }
    }
}

void GraphicsItemControl::applyDoubleSided(GraphicsPathItem* segment, bool on)
{
    if (!segment)
        return;
    // The segment itself stays selected, so the dialog's panel does not blink away from the
    // user's typing.
    for (QGraphicsItem* item : grid->editorScene()->selectedItems())
        if (item != segment)
            item->setSelected(false);
    segment->setDoubleSided(on);
    segment->setSelected(true);
    emit selPath(true, segment->name(), segment->isDoubleSided());
}

// Incoming values are in units of 10 mm, so points and tangents are multiplied by 10 on a copy:
// 2.5 becomes 25 mm. Without undo the points are installed at once and the list of removed points
// is emptied.
void GraphicsItemControl::replaceCurves(const std::vector<sCurve>& curves, bool undoable)
{
    std::vector<sCurve> millimetres = curves;
    for (sCurve& c : millimetres)
        for (float* v : {&c.p0.x, &c.p0.y, &c.p1.x, &c.p1.y, &c.t0.x, &c.t0.y, &c.t1.x, &c.t1.y})
            *v *= 10.0f;
    const QVector<GraphicsRectItem*> points = grid->buildItems(millimetres);
    if (undoable)
        grid->undoStack().push(new ReplaceCurvesCmd(this, points, grid->removedPoints()));
    else
        installPoints(points, {});
    // This reads the grid's live points, so it has to come after the new ones are in place.
    updatePointTypes();
}

// Sets an absolute size around the same centre: at a pixelSize() of 1, a square 12 wide gets the
// factor 0.5 and becomes 6 wide.
void GraphicsItemControl::fitToZoom(GraphicsRectItem* point)
{
    // Items kept aside by a command missed the zoom steps made meanwhile.
    const double size = 6.0 * grid->pixelSize();
    auto fit = [size](GraphicsRectItem* item) {
        // An empty rectangle is left alone, since its width is the divisor below.
        if (!item || item->rect().width() <= 0)
            return;
        item->setRect(scaledRect(size / item->rect().width(), item->rect()));
    };
    fit(point);
    if (GraphicsPathItem* s = point->nextPath()) {
        fit(s->firstCurveRect());
        fit(s->lastCurveRect());
    } else if (GraphicsPathItem* s = point->prevPath()) {
        fit(s->firstCurveRect());
        fit(s->lastCurveRect());
    }
}

// Makes the given lists current and puts the live items into the scene. Segments and their handles
// are reached through the point at their end. Removed points are resized too, but not added to the
// scene.
void GraphicsItemControl::installPoints(const QVector<GraphicsRectItem*>& points,
                                        const QVector<GraphicsRectItem*>& removedPoints)
{
    QGraphicsScene* scene = grid->editorScene();
    grid->setPoints(points);
    grid->setRemovedPoints(removedPoints);
    auto add = [scene](QGraphicsItem* item) {
        // An item already in this scene is skipped, because QGraphicsScene warns about adding it
        // again.
        if (item && item->scene() != scene)
            scene->addItem(item);
    };
    for (GraphicsRectItem* q : points) {
        add(q);
        fitToZoom(q);
        if (GraphicsPathItem* prev = q->prevPath()) {
            add(prev);
            add(prev->firstCurveRect());
            add(prev->lastCurveRect());
        }
    }
    for (GraphicsRectItem* q : removedPoints)
        fitToZoom(q);
    emit replaceMaterials();
    // Returning items can bring their selected state with them, so a selected segment is announced
    // again after the materials have been refreshed.
    const QList<QGraphicsItem*> selected = scene->selectedItems();
    if (!selected.isEmpty())
        if (GraphicsPathItem* segment = qgraphicsitem_cast<GraphicsPathItem*>(selected.first()))
            emit selPath(true, segment->name(), segment->isDoubleSided());
}

// The reverse of installPoints: hands out copies of both lists and removes the live items from the
// scene. The grid's own lists stay as they are until new ones are installed. QGraphicsScene gives
// up ownership of a removed item, so the items must be kept track of elsewhere.
void GraphicsItemControl::takePoints(QVector<GraphicsRectItem*>& points,
                                     QVector<GraphicsRectItem*>& removedPoints)
{
    QGraphicsScene* scene = grid->editorScene();
    points = grid->points();
    removedPoints = grid->removedPoints();
    auto take = [scene](QGraphicsItem* item) {
        if (item && item->scene() == scene)
            scene->removeItem(item);
    };
    for (GraphicsRectItem* q : points) {
        if (q->scene() != scene)
            continue;
        take(q);
        if (GraphicsPathItem* prev = q->prevPath()) {
            take(prev);
            take(prev->firstCurveRect());
            take(prev->lastCurveRect());
        }
    }
}

// Scales about the centre, so the point keeps its place: a 6 by 6 square around (100, 50) doubled
// becomes 12 by 12 with its corner at (94, 44).
QRectF GraphicsItemControl::scaledRect(double factor, const QRectF& rect)
{
    QRectF scaled(0, 0, factor * rect.width(), factor * rect.height());
    scaled.moveCenter(rect.center());
    return scaled;
}

// The factor is relative, so a handle visited twice would be scaled twice. Each segment's handles
// are therefore scaled from its start point, and from its end point only if it has no start point.
void GraphicsItemControl::scalePoint(GraphicsRectItem* point, double factor)
{
    point->setRect(scaledRect(factor, point->rect()));
    GraphicsPathItem* handles = nullptr;
    if (point->nextPath())
        handles = point->nextPath();
    else if (point->prevPath() && !point->prevPath()->firstRect())
        handles = point->prevPath();
    if (!handles)
        return;
    for (GraphicsRectItem* handle : {handles->firstCurveRect(), handles->lastCurveRect()})
        if (handle)
            handle->setRect(scaledRect(factor, handle->rect()));
}

// Removed points are scaled along with the live ones, so that one brought back later has the size
// of the others.
void GraphicsItemControl::scalePoints(double factor)
{
    for (GraphicsRectItem* q : grid->points())
        scalePoint(q, factor);
    for (GraphicsRectItem* q : grid->removedPoints())
        scalePoint(q, factor);
}
