// The curve editor's canvas: the profile as items and back, zooming, dragging points and
// handles, joints, names and flags, selection reports and the keys.
#include "editor_test_support.h"

#include <vorta/Functions.h>

#include <QGraphicsScene>
#include <QSignalSpy>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

TEST(EditorCanvas, SceneSizeFollowsThePhysicalDpi)
{
    Canvas canvas;
    EditorGrid* grid = canvas.grid();
    // 2000 mm at the screen's own resolution plus 200 pixels. The sum is formed in float and
    // widened afterwards, because the comparison is exact.
    EXPECT_EQ(grid->sceneWidth(), double(mmToPixels(2000.0f, float(grid->physicalDpiX())) + 200.0f));
    EXPECT_EQ(grid->sceneHeight(), double(mmToPixels(2000.0f, float(grid->physicalDpiY())) + 200.0f));
    EXPECT_EQ(grid->editorScene()->sceneRect(), QRectF(0, 0, grid->sceneWidth(), grid->sceneHeight()));
    // The axis is the vertical line through the middle; y grows upwards.
    EXPECT_DOUBLE_EQ(canvas.Scene({0, 0}).x(), grid->sceneWidth() / 2);
    // Scene y runs downwards, so a higher profile point has the smaller scene y.
    EXPECT_LT(canvas.Scene({0, 1}).y(), canvas.Scene({0, 0}).y());
    // Filling the scene with the profile must not leave a step the user could undo.
    EXPECT_EQ(grid->undoStack().count(), 0);
}

TEST(EditorCanvas, TheProfileComesBackFromItsItems)
{
    // The default profile has its joints at (0, 0), (3, 0.5), (3, 6) and (1, 8), in centimetres.
    // The tests below look up points by these values.
    Canvas canvas;
    // Joints that meet exactly share one point: four points for three segments.
    EXPECT_EQ(canvas.points().size(), 4);
    EXPECT_EQ(canvas.segments().size(), 3u);
    ExpectCurvesNear(canvas.widget->curves(), ThreeSegments());
    // Every segment has its twin on the other side of the axis.
    for (GraphicsPathItem* segment : canvas.segments()) {
        ASSERT_EQ(segment->childItems().size(), 3);
        GraphicsPathItem* twin = nullptr;
        // The cast gives null for children of another item type, so the loop picks out the path
        // among the three.
        for (QGraphicsItem* child : segment->childItems())
            if (GraphicsPathItem* path = qgraphicsitem_cast<GraphicsPathItem*>(child))
                twin = path;
        ASSERT_TRUE(twin);
        EXPECT_TRUE(twin->isMirror());
        const QPointF start = twin->path().elementAt(0);
        // Mirroring about the axis at half the scene width w maps x to w - x.
        EXPECT_NEAR(start.x(), canvas.grid()->sceneWidth() - segment->segment().P0().x(), 1e-9);
    }
}

TEST(EditorCanvas, CurvesThatDoNotMeetExactlyComeBackAsRuns)
{
    // The ends are 0.01 cm apart. That is enough to keep two separate points there, so two
    // segments have four points instead of three.
    const std::vector<sCurve> apart{MakeCurve("A", {0, 0}, {3, 0}), MakeCurve("B", {3.01f, 0}, {3, 5})};
    Canvas canvas(apart);
    EXPECT_EQ(canvas.points().size(), 4);
    // Both runs, in list order: nothing of the profile is lost on the way back.
    ExpectCurvesNear(canvas.widget->curves(), apart);
}

TEST(EditorCanvas, ZoomStepsAndTheirLimits)
{
    {
        Canvas canvas;
        QSignalSpy zoom(canvas.grid(), &EditorGrid::zoom);
        canvas.widget->onIncreaseScale();
        ASSERT_EQ(zoom.count(), 1);
        // The signal carries the zoom in percent: one step takes 100 to 110.
        EXPECT_NEAR(zoom.last().at(0).toDouble(), 110.0, 1e-6);
        // With the step above this makes 31 steps, a scale of about 19.2. One more would give
        // about 21.1 and is refused: no signal and no change of the scale.
        for (int i = 1; i < 31; ++i)
            canvas.widget->onIncreaseScale();
        EXPECT_EQ(zoom.count(), 31);
        const double scale = canvas.grid()->transform().m11();
        canvas.widget->onIncreaseScale();
        EXPECT_EQ(zoom.count(), 31);
        EXPECT_EQ(canvas.grid()->transform().m11(), scale);
    }
    {
        Canvas canvas;
        QSignalSpy zoom(canvas.grid(), &EditorGrid::zoom);
        // The 25th step is refused: 24 steps down leave a scale of about 0.1015, and another would
        // give about 0.092.
        for (int i = 0; i < 25; ++i)
            canvas.widget->onDecreaseScale();
        EXPECT_EQ(zoom.count(), 24);
        // The base is 1 plus 0.1 in single precision. A plain 1.1 would be off by about 3e-9 here,
        // more than the tolerance allows.
        EXPECT_NEAR(canvas.grid()->transform().m11(), std::pow(1.1000000014901161, -24), 1e-9);
    }
}

TEST(EditorCanvas, TheWheelZoomsInStepsOfFivePercentANotch)
{
    Canvas canvas;
    QSignalSpy zoom(canvas.grid(), &EditorGrid::zoom);
    auto wheel = [&canvas](QPoint delta) {
        const QPoint at(100, 100);
        // The pixel delta stays empty and only the angle delta is filled, where 120 stands for one
        // notch. The event goes to the viewport, which is where a graphics view receives its wheel
        // input.
        QWheelEvent event(at, canvas.grid()->viewport()->mapToGlobal(at), QPoint(), delta, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(canvas.grid()->viewport(), &event);
    };
    wheel({0, 120});
    ASSERT_EQ(zoom.count(), 1);
    EXPECT_NEAR(canvas.grid()->transform().m11(), 1.0 + 120 * double(1.0f / 120.0f) * double(0.05f), 1e-12);
    // Two notches back, and sideways wheels zoom too.
    wheel({0, -240});
    wheel({120, 0});
    EXPECT_EQ(zoom.count(), 3);
    // Zooming back divides: two notches give a factor of 1 / 1.1, not 0.9, and the step grows
    // linearly with the delta, so it is 1.1 and not 1.05 squared. The sideways notch then
    // multiplies by 1.05 again.
    EXPECT_NEAR(canvas.grid()->transform().m11(), 1.05 / 1.1 * 1.05, 1e-6);
    // A wheel event without any delta must not report a zoom.
    wheel({0, 0});
    EXPECT_EQ(zoom.count(), 3);
}

TEST(EditorCanvas, ItemsKeepTheirSizeOnScreenWhileZooming)
{
    Canvas canvas;
    canvas.grid()->zoomBy(2.0);
    // The size of one screen pixel in scene units, the inverse of the scale. Item sizes and hit
    // tolerances follow from it.
    EXPECT_DOUBLE_EQ(canvas.grid()->pixelSize(), 0.5);
    for (GraphicsRectItem* point : canvas.points()) {
        // 3 scene units at 200 % are 6 pixels on screen, the size the next check confirms.
        EXPECT_DOUBLE_EQ(point->rect().width(), 3.0);
        EXPECT_DOUBLE_EQ(point->rect().width() * canvas.grid()->transform().m11(), 6.0);
    }
    for (GraphicsPathItem* segment : canvas.segments())
        EXPECT_DOUBLE_EQ(segment->firstCurveRect()->rect().width(), 3.0);
    // Hit tolerances are 4 screen pixels: 2 scene units at 200 %.
    GraphicsPathItem* wall = canvas.segments()[1];
    // Halfway up the upright wall between (3, 0.5) and (3, 6), so a sideways offset is the
    // distance from the curve.
    const QPointF middle = canvas.Scene({3, 3.25f});
    QPointF nearest;
    EXPECT_TRUE(canvas.control()->hitTest(wall, middle + QPointF(1.9, 0), nearest));
    EXPECT_FALSE(canvas.control()->hitTest(wall, middle + QPointF(2.1, 0), nearest));
    // Hovering is stricter than hitting: 2 screen pixels, which is 1 scene unit at this zoom. Each
    // pair of offsets lies just inside and just outside its limit.
    EXPECT_TRUE(canvas.control()->hoverTest(wall, middle + QPointF(0.9, 0), nearest));
    EXPECT_FALSE(canvas.control()->hoverTest(wall, middle + QPointF(1.1, 0), nearest));
}

TEST(EditorCanvas, DraggingAnEndPointMovesBothSegments)
{
    Canvas canvas;
    QSignalSpy position(canvas.control(), &GraphicsItemControl::posSelPoint);
    GraphicsPathItem* wall = canvas.segments()[1];
    GraphicsPathItem* shoulder = canvas.segments()[2];
    GraphicsRectItem* joint = canvas.PointAt({3, 6});
    ASSERT_TRUE(joint);
    const QPointF start = joint->sceneCenter();
    // The handles are kept as offsets from the joint, since the drag moves the joint and both
    // handles together and only the differences stay constant.
    const QPointF handleOffset = wall->segment().P2() - wall->segment().P3();
    const QPointF shoulderHandle = shoulder->segment().P1() - shoulder->segment().P0();
    canvas.Drag(start, start + QPointF(20, -12));

    const QPointF moved = joint->sceneCenter();
    EXPECT_NEAR(Distance(moved, start + QPointF(20, -12)), 0, 1e-9);
    EXPECT_NEAR(Distance(wall->segment().P3(), moved), 0, 1e-9);
    EXPECT_NEAR(Distance(shoulder->segment().P0(), moved), 0, 1e-9);
    // The handles keep their offsets from the point.
    EXPECT_NEAR(Distance(wall->segment().P2() - wall->segment().P3(), handleOffset), 0, 1e-9);
    EXPECT_NEAR(Distance(shoulder->segment().P1() - shoulder->segment().P0(), shoulderHandle), 0, 1e-9);
    // The dialog hears the position in millimetres after every step.
    ASSERT_GE(position.count(), 4);
    const QPointF mm = position.last().at(0).toPointF();
    EXPECT_NEAR(Distance(mm, canvas.control()->toMillimetres(moved)), 0, 1e-4);
    // The whole drag is one undo step although the position was reported several times on the way.
    EXPECT_EQ(canvas.stack().count(), 1);

    canvas.stack().undo();
    EXPECT_NEAR(Distance(joint->sceneCenter(), start), 0, 1e-9);
    ExpectCurvesNear(canvas.widget->curves(), ThreeSegments());
}

TEST(EditorCanvas, PressingAPointWithoutMovingIsNoStep)
{
    Canvas canvas;
    GraphicsRectItem* joint = canvas.PointAt({3, 6});
    // Press and release at the same spot: the point is selected, but an unchanged position must
    // not reach the undo stack.
    canvas.Click(canvas.View(joint->sceneCenter()));
    EXPECT_TRUE(joint->isSelected());
    EXPECT_EQ(canvas.stack().count(), 0);
}

TEST(EditorCanvas, HandlesOfASmoothPointStayOnOneLine)
{
    Canvas canvas;
    GraphicsPathItem* wall = canvas.segments()[1];
    GraphicsPathItem* shoulder = canvas.segments()[2];
    GraphicsRectItem* joint = canvas.PointAt({3, 6});
    // Both tangents are vertical there: a smooth point.
    ASSERT_EQ(joint->pointType(), 1);
    canvas.Click(canvas.View(joint->sceneCenter()));
    ASSERT_TRUE(shoulder->firstCurveRect()->isVisible());
    ASSERT_TRUE(wall->lastCurveRect()->isVisible());
    // Only the two handles that meet at the selected point appear, so the far joint of the
    // neighbouring segment stays without one.
    EXPECT_FALSE(canvas.segments()[0]->lastCurveRect()->isVisible());

    const QPointF anchor = joint->sceneCenter();
    const double length = Distance(wall->segment().P2(), anchor);
    const QPointF handle = shoulder->segment().P1();
    const QPointF mouse = canvas.Drag(handle, handle + QPointF(16, 0));
    const QPointF dragged = shoulder->segment().P1();
    // The handle's control point follows the mouse exactly.
    EXPECT_NEAR(Distance(dragged, mouse), 0, 1e-9);
    // Mouse positions are whole view pixels, so the drag can end up to a pixel away from the
    // wanted target. The check above therefore uses the position that was really reached.
    EXPECT_NEAR(Distance(dragged, handle + QPointF(16, 0)), 0, 1.0);
    const QPointF opposite = wall->segment().P2();
    // Mirroring turns the opposite handle but keeps its own length. It does not take over the
    // length of the dragged one.
    EXPECT_NEAR(Distance(opposite, anchor), length, 1e-9);
    // Straight through the point, on the far side.
    const QPointF a = dragged - anchor, b = opposite - anchor;
    // A cross product of 0 puts both handles on one line through the point, and the negative dot
    // product puts them on opposite sides of it.
    EXPECT_NEAR(a.x() * b.y() - a.y() * b.x(), 0, 1e-6);
    EXPECT_LT(a.x() * b.x() + a.y() * b.y(), 0);

    // Onto the point itself: no direction to mirror along, nothing becomes NaN.
    GraphicsRectItem* grip = shoulder->firstCurveRect();
    // The move is applied directly, because a drag in whole pixels could not place the handle
    // exactly on the point.
    grip->applyPos(anchor, anchor);
    EXPECT_EQ(shoulder->segment().P1(), anchor);
    // Without a direction the opposite handle keeps the place the drag gave it.
    EXPECT_EQ(wall->segment().P2(), opposite);
    for (const sCurve& c : canvas.widget->curves())
        for (float v : {c.t0.x, c.t0.y, c.t1.x, c.t1.y})
            EXPECT_TRUE(std::isfinite(v));
}

TEST(EditorCanvas, ACornerPointMovesOneHandleOnly)
{
    Canvas canvas;
    GraphicsPathItem* bottom = canvas.segments()[0];
    GraphicsPathItem* wall = canvas.segments()[1];
    GraphicsRectItem* corner = canvas.PointAt({3, 0.5f});
    ASSERT_EQ(corner->pointType(), 0);
    canvas.Click(canvas.View(corner->sceneCenter()));
    const QPointF before = bottom->segment().P2();
    const QPointF handle = wall->segment().P1();
    const QPointF mouse = canvas.Drag(handle, handle + QPointF(12, 5));
    EXPECT_NEAR(Distance(wall->segment().P1(), mouse), 0, 1e-9);
    // Compared exactly: at a corner the neighbour's handle is not touched at all, not even by a
    // recomputation.
    EXPECT_EQ(bottom->segment().P2(), before);
    EXPECT_EQ(canvas.stack().count(), 1);
}

TEST(EditorCanvas, JointsMadeByTheButtons)
{
    struct Case
    {
        const char* label;
        bool smooth;
        QPointF incoming; // a.c2 - a.c3, scene units
        QPointF outgoing; // b.c1 - b.c0
        QPointF expectedIncoming;
        QPointF expectedOutgoing;
    };
    // A corner takes the length of the incoming handle, held between 10 and 50: 80 becomes 50, (3,
    // 4) with length 5 becomes 10, and 30 stays. A smooth joint negates the incoming handle if it
    // is longer than 1. In the last row that one is only 0.5 long, so the outgoing (0, -2) is used
    // instead.
    const Case cases[] = {
        {"corner from 80", false, {0, 80}, {5, -5}, {-50, 0}, {0, 50}},
        {"corner from 5", false, {3, 4}, {5, -5}, {-10, 0}, {0, 10}},
        {"corner from 30", false, {0, 30}, {5, -5}, {-30, 0}, {0, 30}},
        {"smooth copies the incoming handle", true, {7, 24}, {0, -3}, {7, 24}, {-7, -24}},
        {"smooth copies the outgoing handle", true, {0.3, 0.4}, {0, -2}, {0, 2}, {0, -2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh canvas for each row, so that the undo count of 1 belongs to this row alone.
        Canvas canvas;
        GraphicsPathItem* wall = canvas.segments()[1];
        GraphicsPathItem* shoulder = canvas.segments()[2];
        GraphicsRectItem* joint = canvas.PointAt({3, 6});
        BezierSegment& a = wall->segment();
        BezierSegment& b = shoulder->segment();
        // The handles are set on the segments themselves, past the undo stack. The button's
        // command is then the only step, and undoing it must lead back to exactly these values.
        a.SetP2(a.P3() + c.incoming);
        b.SetP1(b.P0() + c.outgoing);
        const BezierSegment oldA = a, oldB = b;
        const int oldType = joint->pointType();
        canvas.control()->selectOnly(joint);
        canvas.control()->setPointSmooth(c.smooth);
        EXPECT_EQ(joint->pointType(), c.smooth ? 1 : 0);
        ASSERT_EQ(canvas.stack().count(), 1);
        EXPECT_NEAR(Distance(a.P2() - a.P3(), c.expectedIncoming), 0, 1e-6);
        EXPECT_NEAR(Distance(b.P1() - b.P0(), c.expectedOutgoing), 0, 1e-6);
        canvas.stack().undo();
        EXPECT_EQ(a.P2(), oldA.P2());
        EXPECT_EQ(b.P1(), oldB.P1());
        EXPECT_EQ(joint->pointType(), oldType);
    }
    // Both handles shorter than 1: horizontal handles of 0.3 times the longer chord.
    Canvas canvas;
    GraphicsPathItem* wall = canvas.segments()[1];
    GraphicsPathItem* shoulder = canvas.segments()[2];
    wall->segment().SetP2(wall->segment().P3() + QPointF(0, 0.5));
    shoulder->segment().SetP1(shoulder->segment().P0() + QPointF(0.5, 0));
    // The chord is the straight distance between a segment's two ends. Both handles get their
    // length from the longer one, pointing away from each other along x.
    const double chord = std::max(Distance(wall->segment().P0(), wall->segment().P3()),
                                  Distance(shoulder->segment().P0(), shoulder->segment().P3()));
    canvas.control()->selectOnly(canvas.PointAt({3, 6}));
    // The point is smooth already; the button still rebuilds its handles.
    canvas.control()->setPointSmooth(true);
    EXPECT_NEAR(Distance(wall->segment().P2() - wall->segment().P3(), QPointF(-0.3 * chord, 0)), 0, 1e-6);
    EXPECT_NEAR(Distance(shoulder->segment().P1() - shoulder->segment().P0(), QPointF(0.3 * chord, 0)), 0,
                1e-6);
}

TEST(EditorCanvas, EndPointsGetAStandardHandleOnlyWhenShort)
{
    Canvas canvas;
    GraphicsPathItem* bottom = canvas.segments()[0];
    GraphicsRectItem* start = canvas.PointAt({0, 0});
    // The first point of the chain has no segment before it, so only one handle can be adjusted.
    ASSERT_TRUE(start && !start->prevPath());
    // A handle of 30: nothing changes and nothing is pushed, but the type does change.
    bottom->segment().SetP1(bottom->segment().P0() + QPointF(0, -30));
    canvas.control()->selectOnly(start);
    canvas.control()->setPointSmooth(true);
    EXPECT_EQ(canvas.stack().count(), 0);
    EXPECT_EQ(start->pointType(), 1);
    EXPECT_EQ(bottom->segment().P1(), bottom->segment().P0() + QPointF(0, -30));
    // A handle of 10 becomes 20 long, horizontal, towards the other end.
    bottom->segment().SetP1(bottom->segment().P0() + QPointF(0, -10));
    // The other type follows the same rule for its handle at an end point: too short, so replaced.
    canvas.control()->setPointSmooth(false);
    EXPECT_EQ(canvas.stack().count(), 1);
    EXPECT_EQ(bottom->segment().P1(), bottom->segment().P0() + QPointF(20, 0));
}

TEST(EditorCanvas, SelectingASegmentReportsItsNameAndFlag)
{
    Canvas canvas;
    QSignalSpy selected(canvas.control(), &GraphicsItemControl::selPath);
    QSignalSpy point(canvas.grid(), &EditorGrid::pathPointSelected);
    // The middle of the wall, well away from the points at its ends, so that the press reaches the
    // segment itself.
    canvas.Click(canvas.View(canvas.Scene({3, 3.25f})));
    GraphicsPathItem* wall = canvas.segments()[1];
    ASSERT_TRUE(wall->isSelected());
    ASSERT_FALSE(selected.isEmpty());
    // The arguments are whether a segment is selected, its name and its double-sided flag. The
    // last report is read because a click may send more than one.
    EXPECT_EQ(selected.last().at(0).toBool(), true);
    EXPECT_EQ(selected.last().at(1).toString(), "Wall");
    EXPECT_EQ(selected.last().at(2).toBool(), true);
    // All handles hidden while a segment is selected.
    for (GraphicsPathItem* segment : canvas.segments()) {
        EXPECT_FALSE(segment->firstCurveRect()->isVisible());
        EXPECT_FALSE(segment->lastCurveRect()->isVisible());
    }
    // A point selected afterwards clears the segment selection.
    canvas.Click(canvas.View(canvas.PointAt({1, 8})->sceneCenter()));
    EXPECT_FALSE(wall->isSelected());
    EXPECT_EQ(selected.last().at(0).toBool(), false);
    EXPECT_EQ(point.last().at(0).toBool(), true);

    // A press inside the bulge of a curved segment, far from its stroke, selects nothing.
    canvas.Click(canvas.View(canvas.Scene({2.2f, 7.2f})));
    EXPECT_FALSE(canvas.segments()[2]->isSelected());
}

TEST(EditorCanvas, NamesAndFlagsOfTheSelectedSegment)
{
    Canvas canvas;
    GraphicsPathItem* wall = canvas.segments()[1];
    canvas.Click(canvas.View(canvas.Scene({3, 3.25f})));
    ASSERT_TRUE(wall->isSelected());
    // The wall already has this name and flag. Setting equal values must not push a step, so the
    // count stays at 0 until something really changes.
    canvas.control()->setPathMaterial("Wall");
    canvas.control()->setDoubleSided(true);
    EXPECT_EQ(canvas.stack().count(), 0);
    canvas.widget->onPathMaterial("Glass");
    canvas.widget->onMakeDoubleSidedOff();
    EXPECT_EQ(canvas.stack().count(), 2);
    EXPECT_EQ(wall->name(), "Glass");
    EXPECT_FALSE(wall->isDoubleSided());
    // Changing the name or flag must keep the selection, otherwise the second command would have
    // had no segment to work on.
    EXPECT_TRUE(wall->isSelected());
    canvas.stack().undo();
    canvas.stack().undo();
    EXPECT_EQ(wall->name(), "Wall");
    EXPECT_TRUE(wall->isDoubleSided());
}

TEST(EditorCanvas, MovingAPointByNumbers)
{
    Canvas canvas;
    // Nothing selected, or only a segment: nothing happens.
    canvas.widget->setPointPos(10, 10);
    canvas.Click(canvas.View(canvas.Scene({3, 3.25f})));
    canvas.widget->setPointPos(10, 10);
    EXPECT_EQ(canvas.stack().count(), 0);

    GraphicsRectItem* joint = canvas.PointAt({3, 6});
    canvas.Click(canvas.View(joint->sceneCenter()));
    canvas.widget->setPointPos(25.5, 70.25);
    EXPECT_EQ(canvas.stack().count(), 1);
    const QPointF mm = canvas.control()->toMillimetres(joint->sceneCenter());
    // The input is in millimetres, while the curves read back below are in centimetres: 25.5
    // becomes 2.55.
    EXPECT_NEAR(mm.x(), 25.5, 1e-3);
    EXPECT_NEAR(mm.y(), 70.25, 1e-3);
    const std::vector<sCurve> curves = canvas.widget->curves();
    // The joint is the end of curve 1 and the start of curve 2, and both must carry the new
    // position.
    EXPECT_NEAR(curves[1].p1.x, 2.55f, 1e-4);
    EXPECT_NEAR(curves[2].p0.y, 7.025f, 1e-4);
}

TEST(EditorCanvas, TheEditorsOwnKeys)
{
    Canvas canvas;
    GraphicsRectItem* joint = canvas.PointAt({3, 6});
    const QPointF start = joint->sceneCenter();
    canvas.Drag(start, start + QPointF(10, 10));
    // index() is read and not count(), since undoing a step lowers the index but leaves the step
    // on the stack for redo.
    ASSERT_EQ(canvas.stack().index(), 1);
    canvas.Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(canvas.stack().index(), 0);
    canvas.Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(canvas.stack().index(), 1);
    // With Shift added the key is not taken as undo: the index would otherwise fall to 0. The same
    // holds for Z without Ctrl.
    canvas.Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(canvas.stack().index(), 1);
    canvas.Key(Qt::Key_Z);
    EXPECT_EQ(canvas.stack().index(), 1);

    // Delete removes the selected point; Backspace does not.
    canvas.control()->selectOnly(joint);
    canvas.Key(Qt::Key_Backspace);
    EXPECT_EQ(canvas.points().size(), 4);
    canvas.Key(Qt::Key_Delete);
    // Removing the joint between two segments leaves three of the four points.
    EXPECT_EQ(canvas.points().size(), 3);
}

TEST(EditorCanvas, TheArrowCursorDoesNotOutliveTheCanvas)
{
    {
        Canvas canvas;
        // Moves over the wall without a button pressed, which is enough to set the cursor.
        canvas.Move(canvas.View(canvas.Scene({3, 3.25f})), false);
        ASSERT_TRUE(QApplication::overrideCursor());
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ArrowCursor);
        // Override cursors belong to the whole application, so the canvas has to take its own back
        // when the mouse leaves it.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(canvas.grid(), &leave);
        EXPECT_FALSE(QApplication::overrideCursor());
        // Set once more, and this time no leave event follows: the end of the block destroys the
        // canvas, which must then remove the cursor itself.
        canvas.Move(canvas.View(canvas.Scene({3, 3.25f})), false);
        ASSERT_TRUE(QApplication::overrideCursor());
    }
    EXPECT_FALSE(QApplication::overrideCursor());
}

} // namespace
