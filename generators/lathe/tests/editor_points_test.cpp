// Points added and deleted in the curve editor, and every kind of editor step undone and redone.
#include "editor_test_support.h"

#include <QGraphicsScene>
#include <QPointer>
#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct Snapshot
{
    std::vector<sCurve> curves;
    std::vector<int> types;
};

Snapshot Take(const Canvas& canvas)
{
    Snapshot s;
    s.curves = canvas.widget->curves();
    for (GraphicsPathItem* segment : canvas.segments())
        s.types.push_back(segment->firstRect()->pointType());
    if (!canvas.segments().empty())
        s.types.push_back(canvas.segments().back()->lastRect()->pointType());
    return s;
}

void ExpectSame(const Snapshot& a, const Snapshot& b)
{
    ExpectCurvesNear(a.curves, b.curves, 1e-6f);
    EXPECT_EQ(a.types, b.types);
}

void SelectSegment(Canvas& canvas, TVec2<float> on)
{
    canvas.Click(canvas.View(canvas.Scene(on)));
}

void AddPointOnTheWall(Canvas& canvas)
{
    canvas.widget->onAddMode();
    canvas.Click(canvas.View(canvas.Scene({3, 3.25f})));
}

TEST(EditorPoints, EveryStepUndoesAndRedoes)
{
    struct Case
    {
        const char* label;
        std::function<void(Canvas&)> action;
    };
    const Case cases[] = {
        {"joint",
         [](Canvas& c) {
             c.control()->selectOnly(c.PointAt({3, 6}));
             c.widget->onMakeSimple();
         }},
        {"replace",
         [](Canvas& c) {
             c.widget->onReplaceCurves({MakeCurve("Cone", {0, 0}, {4, 9})});
         }},
        {"add point", [](Canvas& c) { AddPointOnTheWall(c); }},
        {"delete end point",
         [](Canvas& c) {
             c.control()->selectOnly(c.PointAt({1, 8}));
             c.widget->onDeletePoint();
         }},
        {"delete inner point",
         [](Canvas& c) {
             c.control()->selectOnly(c.PointAt({3, 6}));
             c.widget->onDeletePoint();
         }},
        {"move",
         [](Canvas& c) {
             const QPointF at = c.PointAt({3, 0.5f})->sceneCenter();
             c.Drag(at, at + QPointF(-15, 8));
         }},
        {"single-sided",
         [](Canvas& c) {
             SelectSegment(c, {3, 3.25f});
             c.widget->onMakeDoubleSidedOff();
         }},
        {"material",
         [](Canvas& c) {
             SelectSegment(c, {3, 3.25f});
             c.widget->onPathMaterial("Glass");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Canvas canvas;
        const Snapshot before = Take(canvas);
        c.action(canvas);
        ASSERT_EQ(canvas.stack().count(), 1);
        const Snapshot after = Take(canvas);
        EXPECT_NE(after.curves, before.curves);
        canvas.stack().undo();
        ExpectSame(Take(canvas), before);
        canvas.stack().redo();
        ExpectSame(Take(canvas), after);
        canvas.stack().undo();
        ExpectSame(Take(canvas), before);
    }
}

TEST(EditorPoints, AClickInAddModeSplitsTheSegment)
{
    Canvas canvas;
    QSignalSpy add(canvas.control(), &GraphicsItemControl::addMode);
    const BezierSegment old = canvas.segments()[1]->segment();
    AddPointOnTheWall(canvas);
    ASSERT_EQ(canvas.stack().count(), 1);
    EXPECT_EQ(canvas.points().size(), 5);
    const std::vector<GraphicsPathItem*> segments = canvas.segments();
    ASSERT_EQ(segments.size(), 4u);
    const BezierSegment& first = segments[1]->segment();
    const BezierSegment& second = segments[2]->segment();
    EXPECT_EQ(segments[2]->name(), "Wall");
    EXPECT_TRUE(segments[2]->isDoubleSided());
    // The two halves draw the old curve.
    const double t = 0.5;
    EXPECT_NEAR(Distance(first.P3(), old.PointAt(t)), 0, 0.05);
    for (double u : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        const QPointF p = first.PointAt(u);
        QPointF nearest;
        EXPECT_TRUE(old.HitTest(p, nearest, 1e-3, 1e-3)) << u;
        EXPECT_TRUE(old.HitTest(second.PointAt(u), nearest, 1e-3, 1e-3)) << u;
    }
    // The new point is smooth, selected, and the add mode stays for the next click.
    GraphicsRectItem* added = segments[2]->firstRect();
    EXPECT_EQ(added->pointType(), 1);
    EXPECT_TRUE(added->isSelected());
    EXPECT_TRUE(canvas.control()->isAddMode());
    EXPECT_EQ(add.last().at(0).toBool(), true);

    // Undo gives the old segment back exactly; redo reinserts the same point item.
    canvas.stack().undo();
    EXPECT_EQ(canvas.points().size(), 4);
    EXPECT_EQ(canvas.segments()[1]->segment().P1(), old.P1());
    EXPECT_EQ(canvas.segments()[1]->segment().P3(), old.P3());
    canvas.stack().redo();
    EXPECT_EQ(canvas.segments()[2]->firstRect(), added);
}

TEST(EditorPoints, AClickAwayFromTheCurveEndsTheAddMode)
{
    Canvas canvas;
    QSignalSpy add(canvas.control(), &GraphicsItemControl::addMode);
    QSignalSpy select(canvas.control(), &GraphicsItemControl::selMode);
    canvas.widget->onAddMode();
    canvas.Click(canvas.View(canvas.Scene({20, 20})));
    EXPECT_FALSE(canvas.control()->isAddMode());
    EXPECT_EQ(add.last().at(0).toBool(), false);
    EXPECT_EQ(select.last().at(0).toBool(), true);
    EXPECT_EQ(canvas.stack().count(), 0);

    // A click on an existing point of the segment adds nothing (and, pressed on a point, leaves
    // the add mode).
    canvas.widget->onAddMode();
    canvas.Click(canvas.View(canvas.PointAt({3, 6})->sceneCenter()));
    EXPECT_EQ(canvas.stack().count(), 0);
    EXPECT_EQ(canvas.points().size(), 4);
}

TEST(EditorPoints, DeletingAnInnerPointKeepsTheOuterHandles)
{
    Canvas canvas(
        {MakeCurve("A", {0, 0}, {3, 2}, {1, 0}, {0, 2}), MakeCurve("A", {3, 2}, {1, 6}, {0, 2}, {-2, 1})});
    const BezierSegment a = canvas.segments()[0]->segment();
    const BezierSegment b = canvas.segments()[1]->segment();
    canvas.control()->selectOnly(canvas.PointAt({3, 2}));
    EXPECT_TRUE(canvas.control()->deleteSelectedPoint());
    ASSERT_EQ(canvas.segments().size(), 1u);
    const BezierSegment& merged = canvas.segments()[0]->segment();
    EXPECT_EQ(merged.P0(), a.P0());
    EXPECT_EQ(merged.P1(), a.P1());
    EXPECT_EQ(merged.P2(), b.P2());
    EXPECT_EQ(merged.P3(), b.P3());
    // Two points left: no further deletion.
    canvas.control()->selectOnly(canvas.PointAt({0, 0}));
    EXPECT_FALSE(canvas.control()->deleteSelectedPoint());
    EXPECT_EQ(canvas.stack().count(), 1);

    // Undo restores both segments exactly and selects the restored point.
    canvas.stack().undo();
    ASSERT_EQ(canvas.segments().size(), 2u);
    EXPECT_EQ(canvas.segments()[0]->segment().P2(), a.P2());
    EXPECT_EQ(canvas.segments()[1]->segment().P1(), b.P1());
    EXPECT_TRUE(canvas.PointAt({3, 2})->isSelected());
}

TEST(EditorPoints, DeletingEndPointsShortensTheChain)
{
    // Three points: the last one goes with its segment, then nothing more can go.
    {
        Canvas canvas({MakeCurve("A", {0, 0}, {3, 0}), MakeCurve("B", {3, 0}, {3, 4})});
        canvas.control()->selectOnly(canvas.PointAt({3, 4}));
        EXPECT_TRUE(canvas.control()->deleteSelectedPoint());
        EXPECT_EQ(canvas.points().size(), 2);
        ASSERT_EQ(canvas.widget->curves().size(), 1u);
        EXPECT_EQ(canvas.widget->curves()[0].name, "A");
        canvas.control()->selectOnly(canvas.PointAt({0, 0}));
        EXPECT_FALSE(canvas.control()->deleteSelectedPoint());
    }
    // The start point: the first segment goes and the old second point starts the chain.
    {
        Canvas canvas;
        GraphicsRectItem* second = canvas.PointAt({3, 0.5f});
        canvas.control()->selectOnly(canvas.PointAt({0, 0}));
        EXPECT_TRUE(canvas.control()->deleteSelectedPoint());
        EXPECT_EQ(canvas.control()->startPoint(), second);
        const std::vector<sCurve> curves = canvas.widget->curves();
        ASSERT_EQ(curves.size(), 2u);
        EXPECT_EQ(curves[0].name, "Wall");
        canvas.stack().undo();
        EXPECT_EQ(canvas.widget->curves().size(), 3u);
        EXPECT_TRUE(canvas.PointAt({0, 0})->isSelected());
    }
}

TEST(EditorPoints, ClicksInDeleteMode)
{
    Canvas canvas;
    QSignalSpy remove(canvas.control(), &GraphicsItemControl::delMode);
    canvas.widget->onDelMode();
    // A click on a point deletes it and keeps the delete mode.
    canvas.Click(canvas.View(canvas.PointAt({3, 6})->sceneCenter()));
    EXPECT_EQ(canvas.points().size(), 3);
    EXPECT_TRUE(canvas.control()->isDeleteMode());
    // A click with nothing selected ends it.
    canvas.Click(canvas.View(canvas.Scene({20, 20})));
    EXPECT_FALSE(canvas.control()->isDeleteMode());
    EXPECT_EQ(remove.last().at(0).toBool(), false);
    EXPECT_EQ(canvas.points().size(), 3);
}

TEST(EditorPoints, UndoingAReplacementBringsBackTheSameItems)
{
    Canvas canvas;
    const QVector<GraphicsRectItem*> original = canvas.points();
    canvas.widget->onReplaceCurves({MakeCurve("Cone", {0, 0}, {4, 9})});
    const QVector<GraphicsRectItem*> replaced = canvas.points();
    EXPECT_EQ(replaced.size(), 2);
    for (GraphicsRectItem* point : original)
        EXPECT_FALSE(point->scene());
    canvas.stack().undo();
    EXPECT_EQ(canvas.points(), original);
    for (GraphicsRectItem* point : original)
        EXPECT_EQ(point->scene(), canvas.grid()->editorScene());
    canvas.stack().redo();
    EXPECT_EQ(canvas.points(), replaced);
}

TEST(EditorPoints, AnUndoneAddedPointDiesWithTheNextStep)
{
    Canvas canvas;
    AddPointOnTheWall(canvas);
    QPointer<GraphicsRectItem> added = canvas.segments()[2]->firstRect();
    QPointer<GraphicsPathItem> segment = canvas.segments()[2];
    ASSERT_TRUE(added && segment);
    canvas.stack().undo();
    EXPECT_TRUE(added);
    // A new step drops the undone one, and with it the added point and its segment.
    canvas.control()->selectOnly(canvas.PointAt({3, 6}));
    canvas.widget->onMakeSimple();
    EXPECT_FALSE(added);
    EXPECT_FALSE(segment);
    EXPECT_FALSE(canvas.stack().canRedo());
    EXPECT_EQ(canvas.points().size(), 4);
    EXPECT_FALSE(canvas.grid()->removedPoints().contains(nullptr));
}

TEST(EditorPoints, TheCanvasGoesAwayCleanlyAfterAnyHistory)
{
    // Added, undone, replaced, zoomed, deleted: the editor is destroyed with commands holding
    // items inside and outside the scene.
    Canvas canvas;
    AddPointOnTheWall(canvas);
    canvas.stack().undo();
    canvas.widget->onReplaceCurves(ThreeSegments());
    canvas.grid()->zoomBy(1.5);
    AddPointOnTheWall(canvas);
    canvas.control()->selectOnly(canvas.PointAt({0, 0}));
    canvas.widget->onDeletePoint();
    canvas.stack().undo();
    canvas.stack().undo();
    canvas.stack().undo();
    // Undone a replacement made while zoomed: the items that come back have the current size.
    for (GraphicsRectItem* point : canvas.points())
        EXPECT_NEAR(point->rect().width(), 6.0 / 1.5, 1e-9);
    canvas.owned.reset();

    // Points added one on the other's segment, and the chain's start deleted so that an added
    // point starts it: the segment between the two is theirs to share.
    Canvas shared;
    shared.widget->onAddMode();
    shared.Click(shared.View(shared.segments()[0]->segment().PointAt(0.5)));
    ASSERT_EQ(shared.stack().count(), 1);
    shared.widget->onAddMode();
    shared.Click(shared.View(shared.segments()[1]->segment().PointAt(0.5)));
    ASSERT_EQ(shared.stack().count(), 2);
    shared.control()->selectOnly(shared.PointAt({0, 0}));
    shared.widget->onDeletePoint();
    ASSERT_EQ(shared.stack().count(), 3);
    EXPECT_EQ(shared.widget->curves().size(), 4u);
    shared.owned.reset();
    SUCCEED();
}

} // namespace
