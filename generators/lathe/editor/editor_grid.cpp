/*
 * Graphics view that turns profile curves into editable scene items and reads them back as curves.
 * Each editable segment gets a mirrored twin about the vertical centre of the scene, and points,
 * handles and segments are wired by signals to one controller, which holds the chain and the add
 * and delete modes. Mouse and key events go to the base view first, then to the controller or the
 * undo stack. Zooming rescales the view and shrinks or grows the points the opposite way, so
 * pixel, the scene size of one screen pixel, has to stay in step with the transform.
 */
#include "editor_grid.h"

#include "graphics_item_control.h"
#include "graphics_path_item.h"
#include "graphics_rect_item.h"

#include <vorta/Functions.h>

#include <QApplication>
#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <cmath>

namespace {

// A cosmetic pen keeps its width in screen pixels, so lines stay equally thin at every zoom.
QPen CosmeticPen(const QColor& color, double width)
{
    QPen pen(color);
    pen.setWidthF(width);
    pen.setCosmetic(true);
    return pen;
}

} // namespace

EditorGrid::EditorGrid(const std::vector<sCurve>& curves, QWidget* parent)
    : QGraphicsView(parent), majorLinePen(CosmeticPen(QColor(84, 131, 187), 1)),
      minorLinePen(CosmeticPen(QColor(22, 86, 160), 1)), axisPen(CosmeticPen(Qt::white, 1)),
      segmentPen(CosmeticPen(Qt::white, 2)), twinPen(CosmeticPen(QColor(58, 112, 176), 2))
{
    physicalX = physicalDpiX();
    physicalY = physicalDpiY();
    // The scene spans 2000 mm at the screen's physical resolution plus 200 units. It is computed
    // before the scene is made, and addTwin later mirrors about half of this width.
    width = double(mmToPixels(2000.0f, float(physicalX)) + 200.0f);
    height = double(mmToPixels(2000.0f, float(physicalY)) + 200.0f);
    graphicsScene = new QGraphicsScene(0, 0, width, height, this);
    setScene(graphicsScene);
    controller = new GraphicsItemControl(this);
    controller->replaceCurves(curves, false);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    addMarker.setRect(0, 0, 6, 6);
    addMarker.setBrush(Qt::white);
    addMarker.setPen(QPen(Qt::white));
    addMarker.hide();
    addMarker.setZValue(5);
    // addItem hands the marker to the scene although it is a member of this view, so the
    // destructor has to take it out again before deleting the scene.
    graphicsScene->addItem(&addMarker);
}

EditorGrid::~EditorGrid()
{
    // The override cursor belongs to the whole application and would outlast this widget.
    releaseArrowCursor();
    // First the commands, then the items only commands kept, then the marker (a member), then the
    // scene with the rest.
    controller->beginTeardown();
    stack.clear();
    // Clearing the stack may already have deleted some items, and their QPointers then read null.
    // Items still in a scene are left for the scene to delete; deleting them here as well is not
    // needed.
    for (const QPointer<QObject>& made : madeItems) {
        if (!made)
            continue;
        QGraphicsItem* item = dynamic_cast<QGraphicsItem*>(made.data());
        if (item && !item->scene())
            delete item;
    }
    graphicsScene->removeItem(&addMarker);
    delete graphicsScene;
    graphicsScene = nullptr;
}

std::vector<sCurve> EditorGrid::curves() const
{
    std::vector<sCurve> result;
    for (const GraphicsPathItem* segment : controller->chainSegments())
        result.push_back(curveFromPath(segment));
    return result;
}

// Converts the four Bezier control points to end points and tangents, each tangent being three
// times the step between neighbouring control points. With c0.x at 10 mm and c1.x at 16 mm, the
// scaled values are 1.0 and 1.6, so t0.x is 1.8. The division by ten has no counterpart in
// buildItems, which passes its coordinates to toScene as they are.
sCurve EditorGrid::curveFromPath(const GraphicsPathItem* segment) const
{
    const BezierSegment& s = segment->segment();
    auto profile = [this](const QPointF& p) {
        const QPointF mm = controller->toMillimetres(p);
        return QPointF(mm.x() / 10.0, mm.y() / 10.0);
    };
    const QPointF c0 = profile(s.P0()), c1 = profile(s.P1()), c2 = profile(s.P2()), c3 = profile(s.P3());
    sCurve curve;
    curve.name = segment->name();
    curve.doubleSided = segment->isDoubleSided();
    curve.p0 = {float(c0.x()), float(c0.y())};
    // The end point comes from the fourth control point, c3; c1 and c2 only shape the tangents.
    curve.p1 = {float(c3.x()), float(c3.y())};
    curve.t0 = {float(3.0 * (c1.x() - c0.x())), float(3.0 * (c1.y() - c0.y()))};
    curve.t1 = {float(3.0 * (c3.x() - c2.x())), float(3.0 * (c3.y() - c2.y()))};
    return curve;
}

GraphicsPathItem* EditorGrid::makePathItem(const QPointF& c0, const QPointF& c1, const QPointF& c2,
                                           const QPointF& c3, bool twin)
{
    QPainterPath path;
    path.moveTo(c0);
    path.cubicTo(c1, c2, c3);
    GraphicsPathItem* item = new GraphicsPathItem(path, twin ? twinPen : segmentPen, twin, controller);
    decoratePathItem(item);
    return item;
}

void EditorGrid::decoratePathItem(GraphicsPathItem* item)
{
    item->setSelectedColor(selectedColor);
    item->setNormalColor(normalColor);
    // A mirror gets colours but no handles, no selection and no entry in madeItems, because
    // addTwin makes it a child that is deleted with its segment.
    if (item->isMirror())
        return;
    const BezierSegment& s = item->segment();
    QPen linePen(selectedColor);
    linePen.setWidthF(1.0);
    linePen.setCosmetic(true);
    // Handles are first placed with their top left corner on the control point, so their centre is
    // 3 units further on: a handle at (100, 50) has its centre at (103, 53), where the line ends
    // until updatePath runs.
    const QPointF centre(3, 3);
    QGraphicsLineItem* firstLine = new QGraphicsLineItem(QLineF(s.P0(), s.P1() + centre), item);
    QGraphicsLineItem* lastLine = new QGraphicsLineItem(QLineF(s.P3(), s.P2() + centre), item);
    firstLine->setPen(linePen);
    lastLine->setPen(linePen);
    GraphicsRectItem* firstHandle = makePointItem(s.P1().x(), s.P1().y(), 6);
    GraphicsRectItem* lastHandle = makePointItem(s.P2().x(), s.P2().y(), 6);
    for (GraphicsRectItem* handle : {firstHandle, lastHandle}) {
        handle->setOwnerPath(item);
        handle->setZValue(1);
    }
    item->setFlag(QGraphicsItem::ItemIsSelectable);
    item->setLines(firstLine, lastLine);
    item->setCurveRects(firstHandle, lastHandle);
    // Handles and lines centred on the control points themselves.
    item->updatePath();
    item->setZValue(1);
    connect(item, &GraphicsPathItem::firePathSelected, controller, &GraphicsItemControl::onPathSelected);
    madeItems.append(item);
}

// x and y give the top left corner, not the centre, so callers placing a 6 unit point on a curve
// end subtract 3. Every point is recorded in madeItems for the destructor.
GraphicsRectItem* EditorGrid::makePointItem(double x, double y, double size)
{
    GraphicsRectItem* point = new GraphicsRectItem(x, y, size, size, normalColor, selectedColor, 0, this);
    point->setFlags(QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemIsSelectable |
                    QGraphicsItem::ItemIsFocusable);
    point->setZValue(3);
    connect(point, &GraphicsRectItem::fireCurvePos, controller, &GraphicsItemControl::onCurvePos);
    connect(point, &GraphicsRectItem::fireShowCurves, controller, &GraphicsItemControl::onShowCurves);
    connect(point, &GraphicsRectItem::fireHideCurves, controller, &GraphicsItemControl::onHideCurves);
    madeItems.append(point);
    return point;
}

// Reflects x about the middle of the scene and keeps y: with a width of 1000, x = 600 becomes 400.
// The newPath connection makes the twin follow later changes of its segment.
void EditorGrid::addTwin(GraphicsPathItem* segment)
{
    const BezierSegment& s = segment->segment();
    auto mirrored = [this](const QPointF& p) { return QPointF(width - p.x(), p.y()); };
    GraphicsPathItem* twin =
        makePathItem(mirrored(s.P0()), mirrored(s.P1()), mirrored(s.P2()), mirrored(s.P3()), true);
    twin->setMirrorAxis(width / 2);
    twin->setParentItem(segment);
    connect(segment, &GraphicsPathItem::newPath, twin, &GraphicsPathItem::onFlipAndSetPath);
}

// Builds linked segments and points and returns the points; putting them into the scene is left to
// the caller. Two curves (0,0)-(10,0) and (10,0)-(10,20) give three points, the middle one being
// the end of the first and the start of the second.
QVector<GraphicsRectItem*> EditorGrid::buildItems(const std::vector<sCurve>& curvesMm)
{
    QVector<GraphicsRectItem*> made;
    const float third = 0.33333334f;
    for (const sCurve& c : curvesMm) {
        const QPointF p0 = controller->toScene(QPointF(c.p0.x, c.p0.y));
        // A control point lies a third of the tangent away from its end point, the inverse of the
        // factor 3 in curveFromPath.
        const QPointF c1 = controller->toScene(QPointF(c.p0.x + c.t0.x * third, c.p0.y + c.t0.y * third));
        const QPointF c2 = controller->toScene(QPointF(c.p1.x - c.t1.x * third, c.p1.y - c.t1.y * third));
        const QPointF p3 = controller->toScene(QPointF(c.p1.x, c.p1.y));

        GraphicsPathItem* segment = makePathItem(p0, c1, c2, p3, false);
        segment->setName(c.name);
        segment->setDoubleSided(c.doubleSided);
        addTwin(segment);

        // Curves that meet exactly share their point.
        const QPointF corner = p0 - QPointF(3, 3);
        GraphicsRectItem* start = nullptr;
        for (GraphicsRectItem* point : made) {
            if (point->rect().topLeft() == corner) {
                start = point;
                break;
            }
        }
        if (!start) {
            start = makePointItem(corner.x(), corner.y(), 6);
            made.append(start);
        }
        start->setNextPath(segment);
        segment->setFirstRect(start);

        // The end always gets a new point, so an outline that returns to its start has separate
        // first and last points there.
        GraphicsRectItem* end = makePointItem(p3.x() - 3, p3.y() - 3, 6);
        made.append(end);
        end->setPrevPath(segment);
        segment->setLastRect(end);
    }
    // Sized after linking, because the search above compares corners of the unscaled 6 unit
    // rectangles. pixel brings new points to the size that existing ones have at the current zoom.
    for (GraphicsRectItem* point : made)
        controller->scalePoint(point, pixel);
    return made;
}

// Creates a segment directly in the scene with a start point but no end point, which the caller
// has to link. The handles are added one by one as they are not children of the segment, unlike
// the lines and the twin.
GraphicsPathItem* EditorGrid::addSegment(const QPointF& c0, const QPointF& c1, const QPointF& c2,
                                         const QPointF& c3)
{
    GraphicsPathItem* segment = makePathItem(c0, c1, c2, c3, false);
    addTwin(segment);
    GraphicsRectItem* start = makePointItem(c0.x() - 3, c0.y() - 3, 6);
    start->setNextPath(segment);
    segment->setFirstRect(start);
    livePoints.append(start);
    controller->scalePoint(start, pixel);
    graphicsScene->addItem(start);
    graphicsScene->addItem(segment);
    graphicsScene->addItem(segment->firstCurveRect());
    graphicsScene->addItem(segment->lastCurveRect());
    return segment;
}

void EditorGrid::zoomIn()
{
    zoomBy(1.0 + buttonZoomStep);
}

void EditorGrid::zoomOut()
{
    // Dividing by the zoom in factor makes one step out cancel one step in: with a step of 0.25
    // the factors are 1.25 and 0.8.
    zoomBy(1.0 / (1.0 + buttonZoomStep));
}

// A step that would leave the scale range of 0.1 to 20 is dropped whole, not clamped to the limit.
// With factor 2, a 6 unit point shrinks to 3 units and still covers the same screen area, and
// pixel going from 1 to 0.5 reports 200 percent.
void EditorGrid::zoomBy(double factor)
{
    const double scaled = transform().m11() * factor;
    if (scaled < double(0.1f) || scaled > 20.0)
        return;
    scale(factor, factor);
    const double r = 1.0 / factor;
    // Points, handles and the marker keep their size on screen.
    controller->scalePoints(r);
    addMarker.setRect(GraphicsItemControl::scaledRect(r, addMarker.rect()));
    invalidateUnits();
    for (GraphicsRectItem* q : livePoints)
        q->notifyPos();
    pixel *= r;
    emit zoom(100.0 / pixel);
}

void EditorGrid::invalidateUnits()
{
    horizontalRulerUnits.clear();
    verticalRulerUnits.clear();
    unitsDirty = true;
}

void EditorGrid::emitUnits()
{
    if (!unitsDirty)
        return;
    // Lowered before the signals, so a slot that leads back here does not send again, and one that
    // invalidates the units keeps its request.
    unitsDirty = false;
    emit visibleHUnits(horizontalRulerUnits);
    emit visibleVUnits(verticalRulerUnits);
}

// Qt stacks override cursors, so the flag makes sure that repeated mouse moves push one cursor,
// which one restore removes.
void EditorGrid::showArrowCursor()
{
    if (!arrowCursorSet) {
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        arrowCursorSet = true;
    }
}

void EditorGrid::releaseArrowCursor()
{
    if (arrowCursorSet) {
        QApplication::restoreOverrideCursor();
        arrowCursorSet = false;
    }
}

void EditorGrid::mousePressEvent(QMouseEvent* event)
{
    QGraphicsView::mousePressEvent(event);
    if (controller->pointAt(mapToScene(event->pos()))) {
        // Pressing on a point leaves the add mode.
        addMarker.hide();
        controller->onAddMode(false);
    }
}

void EditorGrid::mouseMoveEvent(QMouseEvent* event)
{
    QGraphicsView::mouseMoveEvent(event);
    const bool editing = controller->isAddMode() || controller->isDeleteMode();
    // Dragging with the left button in an editing mode cancels the click, so the release neither
    // adds nor deletes a point.
    if ((event->buttons() & Qt::LeftButton) && editing)
        clickWithoutDrag = false;
    const QPointF p = mapToScene(event->pos());
    QPointF nearest;
    if (controller->isAddMode()) {
        for (GraphicsPathItem* segment : controller->chainSegments()) {
            GraphicsRectItem* start = segment->firstRect();
            GraphicsRectItem* end = segment->lastRect();
            // A dragged item changes its pos and not its rect, so both are needed to find where
            // the point is now. Over a point the marker is hidden, since nothing is to be inserted
            // there.
            const bool onPoint = (start && start->rect().translated(start->pos()).contains(p)) ||
                                 (end && end->rect().translated(end->pos()).contains(p));
            if (onPoint) {
                addMarker.hide();
                return;
            }
            if (controller->hitTest(segment, p, nearest)) {
                // Puts the centre of the marker on the nearest curve position; the centre is read
                // from the rect because zooming resizes it.
                addMarker.setPos(nearest - addMarker.rect().center());
                addMarker.show();
                showArrowCursor();
                return;
            }
        }
        releaseArrowCursor();
        addMarker.hide();
    } else if (!controller->isDeleteMode()) {
        for (GraphicsPathItem* segment : controller->chainSegments()) {
            if (controller->hoverTest(segment, p, nearest)) {
                showArrowCursor();
                return;
            }
        }
        releaseArrowCursor();
    }
}

void EditorGrid::mouseReleaseEvent(QMouseEvent* event)
{
    QGraphicsView::mouseReleaseEvent(event);
    const bool editing = controller->isAddMode() || controller->isDeleteMode();
    if (clickWithoutDrag && editing) {
        addMarker.hide();
        controller->clickAt(mapToScene(event->pos()));
        if (graphicsScene->selectedItems().isEmpty())
            controller->onHideCurves();
    } else if (graphicsScene->selectedItems().isEmpty()) {
        controller->onHideCurves();
    }
    // Rearmed after every release, so that a drag affects just the click it belongs to.
    clickWithoutDrag = true;
}

void EditorGrid::wheelEvent(QWheelEvent* event)
{
    const QPoint angle = event->angleDelta();
    // Falls back to the horizontal angle for wheels or modifiers that report sideways movement.
    const int delta = angle.y() != 0 ? angle.y() : angle.x();
    if (delta == 0)
        return;
    event->accept();
    double factor = 1.0 + std::abs(delta) * wheelDeltaUnit * wheelZoomStep;
    // The reciprocal lets equal turns up and down cancel out. The base class is not called, so the
    // wheel zooms without scrolling.
    if (delta < 0)
        factor = 1.0 / factor;
    zoomBy(factor);
}

void EditorGrid::keyPressEvent(QKeyEvent* event)
{
    QGraphicsView::keyPressEvent(event);
    // The comparison is exact: Ctrl+Shift+Z does not undo, and Ctrl+Delete does not reach the
    // delete branch below.
    if (event->modifiers() == Qt::ControlModifier) {
        if (event->key() == Qt::Key_Z)
            stack.undo();
        else if (event->key() == Qt::Key_Y)
            stack.redo();
    } else if (event->key() == Qt::Key_Delete) {
        controller->deleteSelectedPoint();
    }
}

void EditorGrid::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    invalidateUnits();
}

// Scrolling, like resizing, changes the visible part of the scene, so the ruler units have to be
// collected again.
void EditorGrid::scrollContentsBy(int dx, int dy)
{
    QGraphicsView::scrollContentsBy(dx, dy);
    invalidateUnits();
}

void EditorGrid::leaveEvent(QEvent* event)
{
    releaseArrowCursor();
    QGraphicsView::leaveEvent(event);
}

// A widget can be hidden while the mouse is still over it, so the cursor is released here as well
// as on leaving.
void EditorGrid::hideEvent(QHideEvent* event)
{
    releaseArrowCursor();
    QGraphicsView::hideEvent(event);
}
