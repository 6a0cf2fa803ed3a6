// Navigation in the host's OpenGL view driven by Qt's mouse, wheel and key events: orbit, pan
// and zoom, and the gizmo's handles grabbed where the view shows them.
#include "host_window_fixture.h"

#include <hostcore/mesh_node.h>
#include <vortatest/mesh_fixtures.h>

#include <vorta/Settings.h>

#include <QDir>
#include <cmath>

namespace {

// The index of an axis is also the index of its colour channel in IsAxisColour: x red, y green, z
// blue.
const TVec3<float> kAxes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

class ViewNavigationTest : public HostWindowTest
{
protected:
    // Gives null for a node without the ITransformations interface, so call it only on nodes that
    // have one, as the boxes here do.
    ITransformations* Transform(INode* node) const { return qobject_cast<ITransformations*>(node); }

    // The parameter along the axis through origin whose point shows nearest to the pixel.
    float AxisParameterAt(const TVec3<float>& origin, const TVec3<float>& axis, const QPointF& pixel) const
    {
        // Tries each point from -40 to 40 in steps of 0.005 and keeps the one that projects
        // closest to the pixel. This is slow but owes nothing to the gizmo's own arithmetic, so it
        // can serve as the expected value. A pixel beyond that range gives a value at its end, and
        // the sampled points must lie in front of the camera, as they do from 90 units away.
        float best = 0.0f;
        double bestDistance = 1e30;
        for (float t = -40.0f; t <= 40.0f; t += 0.005f) {
            const QPointF p = ProjectToView(camera, origin + axis * t, viewSize);
            const double d = std::hypot(p.x() - pixel.x(), p.y() - pixel.y());
            if (d < bestDistance) {
                bestDistance = d;
                best = t;
            }
        }
        return best;
    }
};

bool IsAxisColour(QRgb c, int axis)
{
    // The axis's own channel must be strong and the other two weak: (200, 30, 30) passes for axis
    // 0, while a light grey such as (200, 200, 200) fails for all three.
    const int values[3] = {qRed(c), qGreen(c), qBlue(c)};
    return values[axis] > 100 && values[(axis + 1) % 3] < 60 && values[(axis + 2) % 3] < 60;
}

// The pixel of the axis's colour farthest from the origin pixel: the tip of its arrow or its box.
QPoint FarthestOfColour(const QImage& frame, int axis, const QPoint& origin)
{
    // Stays at (-1, -1) when the colour is nowhere in the frame, which callers check through x.
    QPoint best(-1, -1);
    int bestDistance = -1;
    for (int y = 0; y < frame.height(); ++y) {
        // Reading the row as QRgb needs a 32-bit image, which Frame delivers.
        const QRgb* line = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
        for (int x = 0; x < frame.width(); ++x) {
            if (!IsAxisColour(line[x], axis))
                continue;
            // Squared distances order the pixels just as well as true ones and stay in whole
            // numbers.
            const int d = (x - origin.x()) * (x - origin.x()) + (y - origin.y()) * (y - origin.y());
            if (d > bestDistance) {
                bestDistance = d;
                best = QPoint(x, y);
            }
        }
    }
    return best;
}

// A pixel of the axis's colour near the point, searched outwards.
QPoint NearestOfColour(const QImage& frame, int axis, const QPoint& around)
{
    // The square grows from the point itself to 11 pixels each way. A smaller square has already
    // failed when the next is tried, so a hit is nearest by the larger of its x and y offsets, not
    // by straight distance.
    for (int r = 0; r < 12; ++r)
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                const QPoint p = around + QPoint(dx, dy);
                // The bounds test comes first because pixel() may not be asked for a point outside
                // the image.
                if (frame.rect().contains(p) && IsAxisColour(frame.pixel(p), axis))
                    return p;
            }
    return QPoint(-1, -1);
}

TEST_F(ViewNavigationTest, ALeftDragOrbitsAThirdOfADegreePerPixelUpToTheVerticalLimits)
{
    PlaceCamera({0, 0, 5}, 60.0f, 60.0f, 20.0f);
    const QPoint start = Centre();
    // Drag is not used here because the angles are checked while the button is still down.
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, start);
    QTest::mouseMove(view, start + QPoint(40, 0));
    // The rate is 0.35 degrees a pixel: 40 pixels to the right take 14 from 60.
    EXPECT_NEAR(camera->GetHAngle(), 46.0f, 1e-3);
    EXPECT_NEAR(camera->GetVAngle(), 20.0f, 1e-3);
    QTest::mouseMove(view, start + QPoint(-20, 100));
    // Offsets count from the press, not from the last move: 60 + 20 * 0.35 = 67 and 20 + 100 *
    // 0.35 = 55.
    EXPECT_NEAR(camera->GetHAngle(), 67.0f, 1e-3);
    EXPECT_NEAR(camera->GetVAngle(), 55.0f, 1e-3);
    QTest::mouseMove(view, start + QPoint(-20, 300));
    // 20 + 300 * 0.35 would be 125, so the angle stops at 90.
    EXPECT_NEAR(camera->GetVAngle(), 90.0f, 1e-3);
    // Beyond the top of the view the drag still belongs to the camera.
    QTest::mouseMove(view, start + QPoint(-20, -300));
    EXPECT_NEAR(camera->GetVAngle(), -85.0f, 1e-3);
    QTest::mouseMove(view, start + QPoint(-20, -400));
    EXPECT_NEAR(camera->GetVAngle(), -90.0f, 1e-3);
    QTest::mouseMove(view, start);
    // Back at the press point the angles are exactly the first ones, although the drag ran into
    // both limits. Adding up small changes from move to move would have lost what the limits cut
    // off.
    EXPECT_EQ(camera->GetHAngle(), 60.0f);
    EXPECT_EQ(camera->GetVAngle(), 20.0f);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, start);

    // A press with Shift is not the camera's.
    QTest::mousePress(view, Qt::LeftButton, Qt::ShiftModifier, start);
    QTest::mouseMove(view, start + QPoint(40, 40));
    QTest::mouseRelease(view, Qt::LeftButton, Qt::ShiftModifier, start + QPoint(40, 40));
    EXPECT_EQ(camera->GetHAngle(), 60.0f);
    EXPECT_EQ(camera->GetVAngle(), 20.0f);
}

TEST_F(ViewNavigationTest, TheWheelZoomsWithinItsLimitsAndTheSettingTurnsItAround)
{
    PlaceCamera({0, 0, 5}, 60.0f, 60.0f, 20.0f);
    Wheel(120);
    // With the setting untouched, a positive notch moves the camera away: 60 * 1.07 = 64.2.
    EXPECT_NEAR(camera->GetDistance(), 64.2f, 1e-3);
    Wheel(-240);
    // Two notches in one event count as two steps, and 1.07 * 1.07 = 1.1449.
    EXPECT_NEAR(camera->GetDistance(), 64.2f / 1.1449f, 1e-3);

    host->Settings()->SetValue("MainWindow/InvertMouseWheelZoom", false);
    camera->SetDistance(60.0f);
    Wheel(120);
    EXPECT_NEAR(camera->GetDistance(), 60.0f / 1.07f, 1e-3);

    camera->SetDistance(890.0f);
    // With inversion off, a negative notch moves away: 890 * 1.07 = 952.3 is held at 900, and
    // another notch leaves it there. At the near end, 1.02 / 1.07 is about 0.95 and is held at 1.
    Wheel(-120);
    EXPECT_EQ(camera->GetDistance(), 900.0f);
    Wheel(-120);
    EXPECT_EQ(camera->GetDistance(), 900.0f);
    camera->SetDistance(1.02f);
    Wheel(120);
    EXPECT_EQ(camera->GetDistance(), 1.0f);
}

TEST_F(ViewNavigationTest, APanWithTheSpaceBarKeepsThePointUnderThePointer)
{
    const TVec3<float> centre{2, -3, 4};
    PlaceCamera(centre, 80.0f, 35.0f, 30.0f);
    const QPoint start = At(centre);
    // The orbit centre shows in the middle of the view; one pixel is allowed for rounding.
    ASSERT_LE((start - Centre()).manhattanLength(), 1);
    QTest::keyPress(view, Qt::Key_Space);
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, start);
    // The space bar matters at the press alone: it is released before the first move, and the drag
    // must go on as a pan.
    QTest::keyRelease(view, Qt::Key_Space);
    for (const QPoint& pointer : {start + QPoint(60, -25), start + QPoint(-90, 70), start + QPoint(5, 140)}) {
        QTest::mouseMove(view, pointer);
        const QPointF shown = ProjectToView(camera, centre, viewSize);
        // The pointer took hold at start, which may be a pixel off the middle where the centre
        // really shows, so that offset is carried along.
        EXPECT_NEAR(shown.x(), pointer.x() + (Centre().x() - start.x()), 1.0);
        EXPECT_NEAR(shown.y(), pointer.y() + (Centre().y() - start.y()), 1.0);
    }
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, start + QPoint(5, 140));
    // A pan moves the centre and must leave the distance and the angle as they were.
    EXPECT_FLOAT_EQ(camera->GetDistance(), 80.0f);
    EXPECT_FLOAT_EQ(camera->GetHAngle(), 35.0f);
}

TEST_F(ViewNavigationTest, GizmoArrowsAreGrabbedWhereTheyAreDrawnAndMoveTheBoxAlongTheirAxis)
{
    MeshNode* box = AddBoxNode(scene, "Box", TBBox<float>{{-4, -4, -4}, {4, 4, 4}});
    // Seen from this angle none of the three axes points straight at the camera, so each arrow has
    // a usable length on the screen.
    PlaceCamera({0, 0, 0}, 90.0f, 30.0f, 25.0f);
    // A click on the box selects it.
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, At({0, 0, 0}));
    Settle();
    ASSERT_EQ(scene->GetSelection(), NodeList{box});
    QAction* translation = Command("Translation");
    ASSERT_TRUE(translation);
    translation->trigger();
    Settle();

    // Turns pixel tolerances into world units. In a view 650 pixels high, 2 * 90 * tan(17.5°) /
    // 650 is about 0.087, so four pixels are about 0.35.
    const double pixel = WorldPerPixel(camera, {0, 0, 0}, viewSize);
    for (int axis = 0; axis < 3; ++axis) {
        SCOPED_TRACE(axis);
        // The drag along the previous axis moved the box and the gizmo with it, so both go back to
        // the origin before the next frame is grabbed.
        Transform(box)->SetTranslation({0, 0, 0}, false);
        Settle();
        const QImage frame = Frame();
        // Pixels found in the frame are used as mouse positions, which holds only if both have the
        // same size.
        ASSERT_EQ(frame.size(), viewSize);
        const QPoint origin = At({0, 0, 0});
        const QPoint tip = FarthestOfColour(frame, axis, origin);
        ASSERT_GE(tip.x(), 0) << "no arrow drawn in the axis's colour";
        // The arrow ends 150 pixels from the origin on the screen when seen across.
        const QPoint expectedTip = At(kAxes[axis] * float(150 * pixel));
        // A step of one pixel along the projected axis. It comes from the projection because the
        // farthest coloured pixel need not lie on the axis itself.
        const QPointF along = QPointF(expectedTip - origin) /
                              std::hypot(expectedTip.x() - origin.x(), expectedTip.y() - origin.y());
        // Three quarters of the way out is clear of the origin, where the arrows meet. The search
        // then moves the point onto a pixel that is really drawn.
        const QPoint grab = NearestOfColour(frame, axis, origin + ((tip - origin) * 3) / 4);
        ASSERT_GE(grab.x(), 0);
        const QPoint to = grab + (along * 40.0).toPoint();
        // The box should move by the difference between the two points, not jump to the pointer:
        // grabbed at 9 and released at 12.5, it moves 3.5. Using the rounded pixels keeps rounding
        // out of the comparison.
        const float expected =
            AxisParameterAt({0, 0, 0}, kAxes[axis], to) - AxisParameterAt({0, 0, 0}, kAxes[axis], grab);
        // A very small expected move could pass the tolerance below without the box having moved.
        ASSERT_GT(expected, 1.0f);

        Drag(grab, to);
        const TVec3<float> moved = Transform(box)->GetTranslation();
        EXPECT_NEAR(moved[axis], expected, 4 * pixel);
        EXPECT_NEAR(moved[(axis + 1) % 3], 0.0f, 1e-4);
        EXPECT_NEAR(moved[(axis + 2) % 3], 0.0f, 1e-4);
    }
    // The box stayed selected throughout.
    EXPECT_EQ(scene->GetSelection(), NodeList{box});
}

TEST_F(ViewNavigationTest, ScaleBoxesAreGrabbedWhereTheyAreDrawn)
{
    MeshNode* box = AddBoxNode(scene, "Box", TBBox<float>{{-4, -4, -4}, {4, 4, 4}});
    PlaceCamera({0, 0, 0}, 90.0f, 30.0f, 25.0f);
    // Selects directly, since picking with the mouse is not what is tested here.
    scene->SetSelection(NodeList{box}, SELECTION_REPLACE);
    QAction* scale = Command("Scale");
    ASSERT_TRUE(scale);
    scale->trigger();
    Settle();
    const QImage frame = Frame();
    const QPoint origin = At({0, 0, 0});
    const QPoint outer = FarthestOfColour(frame, 0, origin);
    ASSERT_GE(outer.x(), 0);
    // The middle of the x box: a little inside its far end.
    const QPoint grab = NearestOfColour(frame, 0, origin + (outer - origin) * 9 / 10);
    ASSERT_GE(grab.x(), 0);
    // Half as far again from the origin doubles... one and a half times the x scale.
    const QPoint to = origin + (grab - origin) * 3 / 2;
    // Scaling follows the ratio of the two distances from the origin, not their difference. It is
    // measured along the axis because perspective makes 1.5 times the pixels something other than
    // 1.5 times the length.
    const float factor =
        AxisParameterAt({0, 0, 0}, kAxes[0], to) / AxisParameterAt({0, 0, 0}, kAxes[0], grab);
    Drag(grab, to);
    const TVec3<float> s = Transform(box)->GetScale();
    EXPECT_NEAR(s.x, factor, 0.05);
    EXPECT_FLOAT_EQ(s.y, 1.0f);
    EXPECT_FLOAT_EQ(s.z, 1.0f);
}

TEST_F(ViewNavigationTest, TheCameraCentreGizmoMovesTheOrbitCentreOnRelease)
{
    PlaceCamera({0, 0, 0}, 90.0f, 30.0f, 25.0f);
    QAction* centreMode = Command("Camera Center");
    ASSERT_TRUE(centreMode);
    // Nothing is selected and the scene has no box, so the handles found below belong to the orbit
    // centre.
    centreMode->trigger();
    Settle();
    const QImage frame = Frame();
    const QPoint origin = At({0, 0, 0});
    const QPoint tip = FarthestOfColour(frame, 1, origin);
    ASSERT_GE(tip.x(), 0);
    const QPoint grab = NearestOfColour(frame, 1, origin + (tip - origin) * 3 / 4);
    // A third of the arrow farther out: from 90 of 120 pixels to 130.
    const QPoint to = grab + (tip - origin) / 3;
    // Worked out before the drag, since moving the orbit centre changes the camera that the
    // projection uses.
    const float expected =
        AxisParameterAt({0, 0, 0}, kAxes[1], to) - AxisParameterAt({0, 0, 0}, kAxes[1], grab);
    Drag(grab, to);
    const double pixel = WorldPerPixel(camera, {0, 0, 0}, viewSize);
    EXPECT_NEAR(camera->GetCenter().x, 0.0f, 1e-4);
    EXPECT_NEAR(camera->GetCenter().y, expected, 4 * pixel);
    EXPECT_NEAR(camera->GetCenter().z, 0.0f, 1e-4);
    EXPECT_FLOAT_EQ(camera->GetDistance(), 90.0f);
}

} // namespace
