// The transform gizmo's commands, picking, handle hit tests and drags, in the host's scene.
#include "gizmo_fixture.h"

#include <hostcore/host_node.h>

#include <QKeySequence>
#include <cmath>

namespace {

const TVec3<float> X{1, 0, 0};
const TVec3<float> Y{0, 1, 0};
const TVec3<float> Z{0, 0, 1};

// A unit vector in the xy plane at an angle counted from x towards y, so 90 gives (0, 1, 0) up to
// rounding. Multiplied by a radius it is a point on the ring about z.
TVec3<float> Planar(float degrees)
{
    const float a = degrees * float(M_PI) / 180.0f;
    return {std::cos(a), std::sin(a), 0.0f};
}

// The gizmo comes before the camera handler, so a press on a handle drags the gizmo and does not
// orbit.
TEST_F(GizmoTest, JoinsTheViewWithPriority20)
{
    EXPECT_EQ(gizmo->GetPriority(), 20);
    const auto listeners = ui->events.Listeners();
    ASSERT_EQ(listeners.size(), 2u);
    EXPECT_EQ(listeners[0], gizmo.get());
    gizmo.reset();
    EXPECT_EQ(ui->events.Listeners().size(), 1u);
}

// The menu has its separator first and the tool bar has it last, so command i is menu[1 + i] but
// toolbar[i]. Both must hold the same action object, which keeps the check marks in step.
TEST_F(GizmoTest, FiveCheckableModeCommandsInTheMenuAndTheToolBar)
{
    struct Command
    {
        const char* text;
        const char* shortcut;
        const char* buttonId;
        GizmoMode mode;
    };
    const Command commands[] = {
        {"Selection", "1", "gizmoselect", GizmoMode::Selection},
        {"Translation", "2", "gizmomove", GizmoMode::Translation},
        {"Rotation", "3", "gizmorotate", GizmoMode::Rotation},
        {"Scale", "4", "gizmoscale", GizmoMode::Scale},
        {"Camera Center", "5", "gizmocamera", GizmoMode::CameraCenter},
    };
    // The menu: the gizmo's separator and its five commands (20), then the camera's separator.
    const auto menu = ui->ActionsAt("Scene");
    ASSERT_EQ(menu.size(), 7u);
    EXPECT_TRUE(menu[0].action->isSeparator());
    EXPECT_EQ(menu[0].priority, 20);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(commands[i].text);
        QAction* action = menu[1 + i].action;
        ASSERT_TRUE(action);
        EXPECT_EQ(menu[1 + i].priority, 20);
        EXPECT_EQ(action->text(), commands[i].text);
        EXPECT_EQ(action->shortcut(), QKeySequence(commands[i].shortcut));
        EXPECT_EQ(action->property("buttonId").toString(), commands[i].buttonId);
        EXPECT_TRUE(action->isCheckable());
        EXPECT_EQ(action->isChecked(), i == 0);
        EXPECT_EQ(gizmo->ModeAction(commands[i].mode), action);
        // Guards the index below, since the tool bar's size is not checked until after the loop.
        ASSERT_LT(size_t(i), ui->toolbar.size());
        EXPECT_EQ(ui->toolbar[i].action, action);
        EXPECT_EQ(ui->toolbar[i].order, 10);
        EXPECT_EQ(ui->toolbar[i].buttonId, commands[i].buttonId);
    }
    ASSERT_EQ(ui->toolbar.size(), 6u);
    EXPECT_TRUE(ui->toolbar[5].action->isSeparator());
    EXPECT_EQ(ui->toolbar[5].order, 10);
    EXPECT_EQ(menu[6].priority, 30);

    EXPECT_EQ(gizmo->Mode(), GizmoMode::Selection);
    // Runs backwards because Selection is already on: the first trigger then makes a real change,
    // and Selection is chosen from another mode at the end. After each trigger exactly one action
    // may be checked.
    for (int i = 4; i >= 0; --i) {
        menu[1 + i].action->trigger();
        EXPECT_EQ(gizmo->Mode(), commands[i].mode);
        for (int j = 0; j < 5; ++j)
            EXPECT_EQ(menu[1 + j].action->isChecked(), j == i) << commands[i].text << " then " << j;
    }
}

// The steps build on one another: each expected selection is the starting point of the next step.
// A plain click replaces the selection, or empties it over nothing. Control toggles the node, so
// it adds the other box in the fourth step and removes it in the last. Alt removes. Refused clicks
// must leave the selection as it was.
TEST_F(GizmoTest, ClicksSelectWithTheHostsModes)
{
    MeshNode* other = AddBoxNode(scene, "Other", TBBox<float>{{-2, -2, -2}, {2, 2, 2}});
    // Moved 30 along y, so that the two boxes lie apart and each can be hit on its own.
    Transform(other)->SetTranslation({0, 30, 0}, false);
    const QPoint onBox = At({0, 0, 0});
    const QPoint onOther = At({0, 30, 0});
    const QPoint onNothing(5, 5);
    Select(nullptr);

    struct Step
    {
        QPoint at;
        int button;
        Qt::KeyboardModifiers modifiers;
        bool taken;
        std::vector<INode*> selection;
    };
    const Step steps[] = {
        {onBox, Qt::LeftButton, Qt::NoModifier, true, {box}},
        {onNothing, Qt::LeftButton, Qt::NoModifier, true, {}},
        {onBox, Qt::LeftButton, Qt::NoModifier, true, {box}},
        {onOther, Qt::LeftButton, Qt::ControlModifier, true, {box, other}},
        {onBox, Qt::LeftButton, Qt::AltModifier, true, {other}},
        {onNothing, Qt::LeftButton, Qt::ControlModifier, true, {other}},
        {onBox, Qt::LeftButton, Qt::ShiftModifier, false, {other}},
        {onBox, Qt::LeftButton, Qt::ControlModifier | Qt::AltModifier, false, {other}},
        {onBox, Qt::RightButton, Qt::NoModifier, false, {other}},
        {onOther, Qt::LeftButton, Qt::ControlModifier, true, {}},
    };
    int index = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "step " << index++);
        EXPECT_EQ(gizmo->OnClick(s.button, s.at, s.modifiers), s.taken);
        EXPECT_EQ(scene->GetSelection(), s.selection);
    }
}

// The point at 0.85 of the axis length lies on the x arrow in Translation mode. In Selection mode
// the same point must give no handle, and the press falls through to the camera handler.
TEST_F(GizmoTest, SelectionModeHasNoHandlesAndLeavesPressesToTheCamera)
{
    Select(box);
    Frame();
    const float length = AxisLengthAt({0, 0, 0});
    ui->events.Hover(At(X * (0.85f * length)));
    EXPECT_EQ(gizmo->ActiveHandle(), -1);
    PressAndLetGo(At(X * (0.85f * length)));
    EXPECT_EQ(pressTaker, cameraHandler.get());
    // Puts the pointer back on the spot, so that the mode change below has a position to test
    // without another mouse move.
    ui->events.Hover(At(X * (0.85f * length)));

    // Choosing a mode tests the handles under the pointer at once.
    Choose(GizmoMode::Translation);
    EXPECT_EQ(gizmo->ActiveHandle(), 0);
    EXPECT_EQ(ui->events.Press(Qt::LeftButton, At(X * (0.85f * length))), gizmo.get());
}

// The sizes are worked out when a frame is drawn, in world units for the camera's current
// distance. Drawing again after each change of distance keeps the gizmo the same size on the
// screen.
TEST_F(GizmoTest, SizesFollowTheFrameAndStayTheSameOnTheScreen)
{
    Select(box);
    // Before the first frame every size is 0 and nothing can be grabbed.
    Choose(GizmoMode::Translation);
    EXPECT_EQ(gizmo->Sizes().axisLength, 0.0f);
    // At the fixture's distance of 100 an axis is about 18.5 units long, so 15 is a point the x
    // arrow will cover once a frame has been drawn.
    ui->events.Hover(At(X * 15.0f));
    EXPECT_EQ(gizmo->ActiveHandle(), -1);
    EXPECT_FALSE(gizmo->OnMousePress(Qt::LeftButton, At(X * 15.0f), Qt::NoModifier));
    EXPECT_FALSE(gizmo->Pressed());

    for (float distance : {100.0f, 250.0f, 40.0f}) {
        SCOPED_TRACE(distance);
        camera->SetDistance(distance);
        Frame();
        const float length = AxisLengthAt({0, 0, 0});
        // 150 pixels along the view, measured independently of the gizmo.
        EXPECT_NEAR(length / WorldPerPixel(camera, {0, 0, 0}, viewSize), 150.0, 0.01);
        const GizmoSizes& sizes = gizmo->Sizes();
        EXPECT_NEAR(sizes.axisLength, length, length * 1e-4);
        // With the axis at 150 pixels, length / 300 is half a pixel. That makes the tolerance 6
        // pixels, the ring's width 10, a box's half size 7.5 and a square's side 30.
        EXPECT_NEAR(sizes.pickTolerance, length * 12 / 300, length * 1e-4);
        EXPECT_NEAR(sizes.ringRadius, length, length * 1e-4);
        EXPECT_NEAR(sizes.ringWidth, length * 20 / 300, length * 1e-4);
        EXPECT_NEAR(sizes.boxHalfSize, length * 15 / 300, length * 1e-4);
        EXPECT_NEAR(sizes.squareSize, length * 60 / 300, length * 1e-4);
    }
}

// Handles 0 to 2 are the arrows along X, Y and Z; 3 to 5 are the squares, numbered by the axis
// they leave out. Points at 0.8 of a square's side are 0.16 of the axis length from each shaft,
// outside the pick tolerance of 0.04.
TEST_F(GizmoTest, TranslationHandlesAreHitWhereTheyLie)
{
    // Seen from high enough above that the squares do not hide each other.
    PlaceCamera({3, -2, 1}, 100.0f, 30.0f, 60.0f, 35.0f, 1.0f);
    // The node stands at the camera's orbit centre and away from the world's origin, so offsets
    // must be taken from the node.
    Transform(box)->SetTranslation({3, -2, 1}, false);
    Select(box);
    Choose(GizmoMode::Translation);
    Frame();
    const TVec3<float> o = Origin(box);
    const float length = AxisLengthAt(o);
    const float square = length * 0.2f;
    struct Case
    {
        const char* what;
        TVec3<float> offset;
        int handle;
    };
    const Case cases[] = {
        {"X arrow", X * (0.85f * length), 0},
        {"X shaft", X * (0.3f * length), 0},
        {"Y arrow", Y * (0.85f * length), 1},
        {"Z arrow", Z * (0.85f * length), 2},
        {"YZ square", (Y + Z) * (0.8f * square), 3},
        {"ZX square", (Z + X) * (0.8f * square), 4},
        {"XY square", (X + Y) * (0.8f * square), 5},
        {"beyond the X arrow", X * (1.2f * length), -1},
        {"behind the origin", X * (-0.5f * length), -1},
        {"beside the X arrow", X * (0.6f * length) + Y * (0.15f * length), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui->events.Hover(At(o + c.offset));
        EXPECT_EQ(gizmo->ActiveHandle(), c.handle);
    }
}

// Each drag starts on a handle and moves along that handle's axis or in its plane, so the node
// should follow by the same vector. In the XY case it goes from (3, -2, 1) by (3, -2, 0) to (6,
// -4, 1).
TEST_F(GizmoTest, TranslationDragsMoveTheNodeByWhatThePointerMoved)
{
    PlaceCamera({3, -2, 1}, 100.0f, 30.0f, 60.0f, 35.0f, 1.0f);
    Transform(box)->SetTranslation({3, -2, 1}, false);
    Select(box);
    Choose(GizmoMode::Translation);
    Frame();
    const TVec3<float> o = Origin(box);
    const float length = AxisLengthAt(o);
    // The pointer sits on whole pixels, so a drag can only be as exact as that. The tolerances are
    // given in world units per pixel at the node's depth.
    const double pixel = WorldPerPixel(camera, o, viewSize);
    struct Case
    {
        const char* what;
        TVec3<float> grab;
        TVec3<float> move;
    };
    const Case cases[] = {
        {"along X", X * (0.6f * length), X * 4.0f},
        {"along Y, backwards", Y * (0.6f * length), Y * -6.0f},
        {"along Z", Z * (0.6f * length), Z * 2.5f},
        {"in the XY plane", (X + Y) * (0.16f * length), TVec3<float>{3, -2, 0}},
        {"in the YZ plane", (Y + Z) * (0.16f * length), TVec3<float>{0, 1.5f, -2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Transform(box)->SetTranslation({3, -2, 1}, false);
        Drag(o + c.grab, o + c.grab + c.move);
        EXPECT_EQ(pressTaker, gizmo.get());
        ExpectNear(Transform(box)->GetTranslation(), TVec3<float>{3, -2, 1} + c.move, 3 * pixel);
        // The other coordinates do not drift.
        Release(o + c.grab + c.move);
        // The release drops the grab and the active handle together, so nothing stays lit until
        // the pointer moves again.
        EXPECT_FALSE(gizmo->Pressed());
        EXPECT_EQ(gizmo->ActiveHandle(), -1);
        Frame();
    }
}

TEST_F(GizmoTest, ControlSwitchesTranslationToTheParentsAxes)
{
    // A parent turned a quarter about z and scaled 2: its x axis is the world's y.
    INode* group = scene->GetRoot()->AddGroup("Parent");
    Transform(group)->SetRotation({0, 0, 90}, false);
    Transform(group)->SetScale({2, 2, 2}, false);
    MeshNode* child = AddBoxNode(scene, "Child", TBBox<float>{{-1, -1, -1}, {1, 1, 1}}, "Default", {},
                                 dynamic_cast<HostNode*>(group));
    Select(child);
    Choose(GizmoMode::Translation);
    Frame();
    const float length = AxisLengthAt({0, 0, 0});
    const TVec3<float> onWorldY = Y * (0.85f * length);
    ui->events.Hover(At(onWorldY));
    // World axes are the default, so this is the Y handle. With Control the same arrow is the
    // parent's X, which the quarter turn has laid along the world's y.
    EXPECT_EQ(gizmo->ActiveHandle(), 1);
    ui->events.Hover(At(onWorldY), Qt::ControlModifier);
    EXPECT_EQ(gizmo->ActiveHandle(), 0);

    // Dragged 7 along the world's y, which is 3.5 along the parent's x.
    Drag(Y * (0.6f * length), Y * (0.6f * length + 7.0f), Qt::ControlModifier);
    EXPECT_EQ(pressTaker, gizmo.get());
    const double pixel = WorldPerPixel(camera, {0, 0, 0}, viewSize);
    // The node's translation is kept in the parent's units: 7 / 2 = 3.5 along its x. The world
    // position checked next must still be the full 7 along y.
    ExpectNear(Transform(child)->GetTranslation(), {3.5f, 0, 0}, 2 * pixel);
    ExpectNear(Origin(child), {0, 7, 0}, 3 * pixel);
}

// A scale of 0 along z leaves the parent's matrix without an inverse, so a movement in the world
// cannot be turned into the parent's coordinates. The gizmo still takes the press, but translation
// and rotation must stay exactly as they were, which is why they are compared without a tolerance.
TEST_F(GizmoTest, ADragUnderAParentWithoutInverseLeavesTheNodeAlone)
{
    INode* group = scene->GetRoot()->AddGroup("Flat");
    Transform(group)->SetScale({1, 1, 0}, false);
    MeshNode* child = AddBoxNode(scene, "Child", TBBox<float>{{-1, -1, -1}, {1, 1, 1}}, "Default", {},
                                 dynamic_cast<HostNode*>(group));
    Transform(child)->SetTranslation({5, 0, 0}, false);
    Select(child);
    Choose(GizmoMode::Translation);
    Frame();
    const TVec3<float> o = Origin(child);
    ASSERT_NEAR(o.x, 5.0f, 1e-5);
    const float length = AxisLengthAt(o);
    Drag(o + X * (0.6f * length), o + X * (0.6f * length + 4.0f));
    ASSERT_EQ(pressTaker, gizmo.get());
    EXPECT_EQ(Transform(child)->GetTranslation(), (TVec3<float>{5, 0, 0}));
    Release(o);

    // Flattened along z, the object keeps only its x ring.
    Choose(GizmoMode::Rotation);
    Frame();
    // Both points lie in the plane x = 0 at 0.95 of the ring's radius, within the band that can be
    // grabbed, at 0.8 and 1.3 radians from y towards z.
    const TVec3<float> from{0, 0.95f * length * std::cos(0.8f), 0.95f * length * std::sin(0.8f)};
    const TVec3<float> to{0, 0.95f * length * std::cos(1.3f), 0.95f * length * std::sin(1.3f)};
    Drag(o + from, o + to);
    ASSERT_EQ(pressTaker, gizmo.get());
    EXPECT_EQ(gizmo->ActiveHandle(), 0);
    EXPECT_EQ(Transform(child)->GetRotation(), (TVec3<float>{0, 0, 0}));
}

// The handles belong to a single node. With two selected the press goes to the camera handler in
// each mode, and the selection keeps both.
TEST_F(GizmoTest, TwoSelectedNodesGiveNoHandles)
{
    MeshNode* other = AddBoxNode(scene, "Other", TBBox<float>{{-1, -1, -1}, {1, 1, 1}});
    scene->SetSelection(NodeList{box, other}, SELECTION_REPLACE);
    for (GizmoMode mode : {GizmoMode::Translation, GizmoMode::Rotation, GizmoMode::Scale}) {
        Choose(mode);
        Frame();
        ui->events.Hover(At(X * 15.0f));
        EXPECT_EQ(gizmo->ActiveHandle(), -1) << int(mode);
        PressAndLetGo(At(X * 15.0f));
        EXPECT_EQ(pressTaker, cameraHandler.get()) << int(mode);
        EXPECT_EQ(scene->GetSelection().size(), 2u);
    }
}

// The node's yaw must be the end angle minus the start angle, with its sign: 165 - 45 = 120 and
// 110 - 200 = -90. The last case does not sweep at all and must not turn the node.
TEST_F(GizmoTest, RotationRingsTurnTheNodeByTheAngleSwept)
{
    Select(box);
    Choose(GizmoMode::Rotation);
    Frame();
    const float radius = AxisLengthAt({0, 0, 0});
    struct Case
    {
        float from, to;
        float yaw;
    };
    // The starts at 45 and 200 degrees keep clear of the axes, where the x and y rings cross the z
    // ring and another handle could be hit.
    const Case cases[] = {{45, 75, 30}, {45, 165, 120}, {45, 0, -45}, {200, 110, -90}, {45, 45, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        Transform(box)->SetRotation({0, 0, 0}, false);
        // Drawn after the rotation is reset, so that each sweep starts with the rings at rest.
        Frame();
        Drag(Planar(c.from) * (0.95f * radius), Planar(c.to) * (0.95f * radius));
        ASSERT_EQ(pressTaker, gizmo.get());
        EXPECT_EQ(gizmo->ActiveHandle(), 2);
        const TVec3<float> r = Transform(box)->GetRotation();
        EXPECT_NEAR(r.x, 0.0f, 0.5f);
        EXPECT_NEAR(r.y, 0.0f, 0.5f);
        EXPECT_NEAR(r.z, c.yaw, 0.5f);
        Release(Planar(c.to) * (0.95f * radius));
    }
}

TEST_F(GizmoTest, RingsFollowTheObjectUnlessControlAsksForTheWorldAxes)
{
    // Turned a quarter about z, the object's y axis lies along the world's -x.
    Transform(box)->SetRotation({0, 0, 90}, false);
    Select(box);
    Choose(GizmoMode::Rotation);
    Frame();
    const float radius = AxisLengthAt({0, 0, 0});
    // A point of the plane x = 0, inside the rings' band.
    const TVec3<float> onPlaneX = (Y + Z) * (0.95f * radius / std::sqrt(2.0f));
    ui->events.Hover(At(onPlaneX));
    // The object's y ring stands at right angles to its y axis and so fills the world's plane x =
    // 0. With Control the ring in that plane is the world's x ring, handle 0.
    EXPECT_EQ(gizmo->ActiveHandle(), 1);
    ui->events.Hover(At(onPlaneX), Qt::ControlModifier);
    EXPECT_EQ(gizmo->ActiveHandle(), 0);
    // Nothing between the rings.
    ui->events.Hover(At((Y + Z) * (0.5f * radius / std::sqrt(2.0f))));
    EXPECT_EQ(gizmo->ActiveHandle(), -1);
}

// The factor is the end's distance from the origin over the start's, and it multiplies the scale
// the node had at the press. X from 2 by 1.5 gives 3. A ring drag from 0.95 to 1.9 of the length
// doubles each part, so (2, 1, 1) becomes (4, 2, 2). Dragging the Z box through the origin would
// give -1, which is held at 0.001.
TEST_F(GizmoTest, ScaleBoxesAndRingScaleTheNode)
{
    Transform(box)->SetScale({2, 1, 1}, false);
    Select(box);
    Choose(GizmoMode::Scale);
    Frame();
    const float length = AxisLengthAt({0, 0, 0});
    const float arm = length - length * 15 / 300; // where the axis boxes sit
    // The matrix's second row is a direction across the view. The ring is grabbed along it,
    // because the outer ring is met at its full radius there.
    const TVec3<float> viewLeft{camera->GetMatrix().m[4], camera->GetMatrix().m[5], camera->GetMatrix().m[6]};
    struct Case
    {
        const char* what;
        TVec3<float> from, to;
        int handle;
        TVec3<float> scale;
    };
    const Case cases[] = {
        {"X box out", X * arm, X * (1.5f * arm), 0, {3, 1, 1}},
        {"Y box in", Y * arm, Y * (0.5f * arm), 1, {2, 0.5f, 1}},
        {"Z box through the origin", Z * arm, Z * (-arm), 2, {2, 1, 0.001f}},
        {"ring out", viewLeft * (0.95f * length), viewLeft * (1.9f * length), 4, {4, 2, 2}},
        {"ring in", viewLeft * (0.95f * length), viewLeft * (0.475f * length), 4, {1, 0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Transform(box)->SetScale({2, 1, 1}, false);
        Drag(c.from, c.to);
        ASSERT_EQ(pressTaker, gizmo.get());
        EXPECT_EQ(gizmo->ActiveHandle(), c.handle);
        const TVec3<float> s = Transform(box)->GetScale();
        // The tolerance is 3 per cent of the expected scale's length, as an error of a pixel
        // weighs more the larger the factor is.
        ExpectNear(s, c.scale, 0.03 * Length(c.scale));
        Release(c.to);
        // The factors describe the drag in progress, so they return to 1 at the release while the
        // node keeps its new scale.
        EXPECT_EQ(gizmo->ScaleFactors(), (TVec3<float>{1, 1, 1}));
    }
}

// The factor is 1 - dy / 200, with dy counted downwards: 100 gives 0.5 and -300 gives 2.5. At 200
// it would be 0 and at 1000 it would be -4, and both are held at 0.001, so the node never becomes
// flat or mirrored by the drag.
TEST_F(GizmoTest, TheCentreBoxScalesByTwoHundredPixelsAUnitAndNeverBelowAThousandth)
{
    Select(box);
    Choose(GizmoMode::Scale);
    Frame();
    const QPoint centre = At({0, 0, 0});
    struct Case
    {
        int dy;
        float factor;
    };
    const Case cases[] = {{100, 0.5f}, {-100, 1.5f}, {-300, 2.5f}, {200, 0.001f}, {1000, 0.001f}, {0, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dy);
        Transform(box)->SetScale({1, 2, 4}, false);
        ui->events.Hover(centre);
        EXPECT_EQ(gizmo->ActiveHandle(), 3);
        ASSERT_EQ(ui->events.Press(Qt::LeftButton, centre), gizmo.get());
        // The 37 pixels sideways must make no difference; the vertical movement alone counts.
        ui->events.Move(Qt::LeftButton, centre + QPoint(37, c.dy));
        ExpectNear(gizmo->ScaleFactors(), TVec3<float>{1, 1, 1} * c.factor, 1e-5);
        ExpectNear(Transform(box)->GetScale(), TVec3<float>{1, 2, 4} * c.factor, 1e-4);
        ui->events.Release(Qt::LeftButton, centre + QPoint(37, c.dy));
    }
}

TEST_F(GizmoTest, AScalePressAlongTheAxisLineGivesNoInfiniteFactor)
{
    // Looking exactly along +x at a node mirrored in x: the pick ray through the view centre
    // runs along the node's x axis and hits that axis's box first.
    PlaceCamera({0, 0, 0}, 100.0f, 0.0f, 0.0f, 35.0f, 1.0f);
    // Mirroring turns the node's x axis towards the camera, so its box stands in front of the
    // centre box.
    Transform(box)->SetScale({-1, 1, 1}, false);
    Select(box);
    Choose(GizmoMode::Scale);
    Frame();
    const QPoint centre(256, 256);
    ui->events.Hover(centre);
    ASSERT_EQ(gizmo->ActiveHandle(), 0);
    ASSERT_EQ(ui->events.Press(Qt::LeftButton, centre), gizmo.get());
    ui->events.Move(Qt::LeftButton, centre + QPoint(40, 10));
    EXPECT_TRUE(Finite(gizmo->ScaleFactors()));
    // A ray along the axis fixes no single point on it, so there is no starting distance to divide
    // by. The factor must stay at exactly 1.
    EXPECT_EQ(gizmo->ScaleFactors().x, 1.0f);
    EXPECT_TRUE(Finite(Transform(box)->GetScale()));
    Frame();
    // A value that is not finite could also reach the drawing, so the arguments of the recorded
    // calls are checked as well.
    for (const RecordingDisplayDraw::Call& call : draw.calls) {
        for (float value : call.args)
            ASSERT_TRUE(std::isfinite(value)) << call.name.toStdString();
    }
}

// Entering this mode empties the selection, and that change must not send the gizmo back to
// Selection mode. The drag is gathered in the gizmo's own matrix, where element 12 is the movement
// along x, and is handed to the camera at the release.
TEST_F(GizmoTest, CameraCentreModeMovesTheOrbitCentreAtTheRelease)
{
    Select(box);
    Choose(GizmoMode::CameraCenter);
    EXPECT_TRUE(scene->GetSelection().empty());
    EXPECT_TRUE(gizmo->ModeAction(GizmoMode::CameraCenter)->isChecked());
    Frame();
    const float length = AxisLengthAt({0, 0, 0});
    const double pixel = WorldPerPixel(camera, {0, 0, 0}, viewSize);

    Drag(X * (0.6f * length), X * (0.6f * length + 8.0f));
    ASSERT_EQ(pressTaker, gizmo.get());
    // The camera waits for the release; only the gizmo has moved.
    EXPECT_EQ(camera->GetCenter(), (TVec3<float>{0, 0, 0}));
    EXPECT_NEAR(gizmo->DragMatrix().m[12], 8.0f, 3 * pixel);
    Release(X * (0.6f * length + 8.0f));
    ExpectNear(camera->GetCenter(), {8, 0, 0}, 3 * pixel);
    // Besides the centre, the camera must keep its distance, angles, lens and focal distance.
    EXPECT_FLOAT_EQ(camera->GetDistance(), 100.0f);
    EXPECT_FLOAT_EQ(camera->GetHAngle(), 30.0f);
    EXPECT_FLOAT_EQ(camera->GetVAngle(), 25.0f);
    EXPECT_FLOAT_EQ(camera->GetFov(), 35.0f);
    EXPECT_FLOAT_EQ(camera->GetAspect(), 1.0f);
    EXPECT_FLOAT_EQ(camera->GetFocalDistance(), 60.0f);

    // Selecting something returns to the selection mode.
    Select(box);
    EXPECT_EQ(gizmo->Mode(), GizmoMode::Selection);
    EXPECT_TRUE(gizmo->ModeAction(GizmoMode::Selection)->isChecked());
    EXPECT_FALSE(gizmo->ModeAction(GizmoMode::CameraCenter)->isChecked());
}

// Nothing lies under this point and no handle changes, yet a frame must still be asked for.
TEST_F(GizmoTest, HoverAsksForANewFrame)
{
    const int before = ui->events.updateCount;
    ui->events.Hover(QPoint(10, 10));
    EXPECT_GT(ui->events.updateCount, before);
}

} // namespace
