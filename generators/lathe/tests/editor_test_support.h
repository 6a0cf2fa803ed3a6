// Driving the curve editor's canvas in tests: a canvas on screen (offscreen platform), mouse
// events at scene positions, and the profile's items.
#pragma once

#include "editor/editor_grid.h"
#include "editor/editor_widget.h"
#include "editor/graphics_item_control.h"
#include "editor/graphics_path_item.h"
#include "editor/graphics_rect_item.h"
#include "lathe_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <cmath>
#include <memory>

// A chain of three segments in centimetres: a curved bottom from the axis, a straight wall and
// a curved shoulder; the joints meet exactly.
inline std::vector<sCurve> ThreeSegments()
{
    return {MakeCurve("Bottom", {0, 0}, {3, 0.5f}, {2, 0}, {2, 1}),
            MakeCurve("Wall", {3, 0.5f}, {3, 6}, {0, 4}, {0, 4}, true),
            MakeCurve("Shoulder", {3, 6}, {1, 8}, {0, 3}, {-3, 0})};
}

struct Canvas
{
    explicit Canvas(const std::vector<sCurve>& curves = ThreeSegments())
        : owned(std::make_unique<EditorWidget>(curves)), widget(owned.get())
    {
        widget->resize(900, 700);
        widget->show();
        QApplication::processEvents();
    }
    // Drives a canvas that a dialog holds.
    explicit Canvas(EditorWidget* existing) : widget(existing) {}

    EditorGrid* grid() const { return widget->grid(); }
    GraphicsItemControl* control() const { return grid()->control(); }
    QVector<GraphicsRectItem*>& points() const { return grid()->points(); }
    std::vector<GraphicsPathItem*> segments() const { return control()->chainSegments(); }
    UndoStack& stack() const { return grid()->undoStack(); }

    // Scene position of a point of the profile in centimetres.
    QPointF Scene(TVec2<float> cm) const { return control()->toScene(QPointF(cm.x * 10.0, cm.y * 10.0)); }

    // The viewport position of a scene point, scrolled into view first.
    QPoint View(const QPointF& scene) const
    {
        grid()->ensureVisible(QRectF(scene - QPointF(5, 5), QSizeF(10, 10)), 50, 50);
        return grid()->mapFromScene(scene);
    }

    void Send(QEvent::Type type, const QPoint& pos, Qt::MouseButton button, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        QWidget* viewport = grid()->viewport();
        QMouseEvent event(type, pos, viewport->mapToGlobal(pos), button, buttons, modifiers);
        QApplication::sendEvent(viewport, &event);
    }
    void Press(const QPoint& pos) const
    {
        Send(QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton);
    }
    void Move(const QPoint& pos, bool held = true) const
    {
        Send(QEvent::MouseMove, pos, Qt::NoButton, held ? Qt::LeftButton : Qt::NoButton);
    }
    void Release(const QPoint& pos) const
    {
        Send(QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
    }
    void Click(const QPoint& pos) const
    {
        Press(pos);
        Release(pos);
    }
    // Drags from one scene point to another in a few steps; returns where the mouse ended in
    // the scene (the view's whole pixels round the target).
    QPointF Drag(const QPointF& from, const QPointF& to) const
    {
        const QPoint a = View(from);
        const QPoint b = grid()->mapFromScene(to);
        Press(a);
        for (int i = 1; i <= 4; ++i)
            Move(a + (b - a) * i / 4);
        Release(b);
        return grid()->mapToScene(b);
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        QTest::keyClick(grid(), key, modifiers);
    }

    // The live point at a profile position (in centimetres), or null.
    GraphicsRectItem* PointAt(TVec2<float> cm) const { return control()->pointAt(Scene(cm)); }

    std::unique_ptr<EditorWidget> owned;
    EditorWidget* widget;
};

inline double Distance(const QPointF& a, const QPointF& b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// Profiles equal up to the rounding of the conversions to millimetres and scene pixels.
inline void ExpectCurvesNear(const std::vector<sCurve>& actual, const std::vector<sCurve>& expected,
                             float tolerance = 2e-4f)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(i);
        const sCurve &a = actual[i], &e = expected[i];
        EXPECT_EQ(a.name, e.name);
        EXPECT_EQ(a.doubleSided, e.doubleSided);
        EXPECT_NEAR(a.p0.x, e.p0.x, tolerance);
        EXPECT_NEAR(a.p0.y, e.p0.y, tolerance);
        EXPECT_NEAR(a.p1.x, e.p1.x, tolerance);
        EXPECT_NEAR(a.p1.y, e.p1.y, tolerance);
        EXPECT_NEAR(a.t0.x, e.t0.x, 4 * tolerance);
        EXPECT_NEAR(a.t0.y, e.t0.y, 4 * tolerance);
        EXPECT_NEAR(a.t1.x, e.t1.x, 4 * tolerance);
        EXPECT_NEAR(a.t1.y, e.t1.y, 4 * tolerance);
    }
}
