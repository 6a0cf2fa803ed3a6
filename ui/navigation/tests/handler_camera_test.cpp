// The camera's mouse handling against the host's camera: orbit angles per pixel and their
// limits, pans that keep the scene under the pointer, wheel zoom and its setting.
#include "navigation_fixture.h"

#include "handler_camera.h"
#include "space_key_state.h"

#include <vorta/Settings.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <memory>

namespace {

// The receiver is made at the first call and kept for later ones. sendEvent delivers before it
// returns, so a SpaceKeyState can be asked right after the call.
void SendSpace(QEvent::Type type, bool autoRepeat = false)
{
    static QWidget receiver;
    QKeyEvent event(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), autoRepeat);
    QCoreApplication::sendEvent(&receiver, &event);
}

// Members are destroyed in reverse order, so the handler goes before the space key state declared
// above it.
class CameraHandlerTest : public NavigationTest
{
protected:
    // The base must run first, since it provides the scene, ui and host passed to the handler.
    // Tests then start from centre (0, 0, 5), distance 60, horizontal angle 60 and vertical angle
    // 20, the numbers their expected values are worked out from.
    void SetUp() override
    {
        NavigationTest::SetUp();
        PlaceCamera({0.0f, 0.0f, 5.0f}, 60.0f, 60.0f, 20.0f);
        handler = std::make_unique<HandlerCamera>(scene, ui, host.Context()->Settings());
    }

    SpaceKeyState space;
    std::unique_ptr<HandlerCamera> handler;
};

// The size is asserted before the list is indexed. Resetting the handler shows that its destructor
// takes it out of the view's listeners.
TEST_F(CameraHandlerTest, JoinsTheViewWithPriority100AndLeavesIt)
{
    EXPECT_EQ(handler->GetPriority(), 100);
    ASSERT_EQ(ui->events.Listeners().size(), 1u);
    EXPECT_EQ(ui->events.Listeners()[0], handler.get());
    handler.reset();
    EXPECT_TRUE(ui->events.Listeners().empty());
}

TEST_F(CameraHandlerTest, AddsASeparatorToTheSceneMenu)
{
    const auto actions = ui->ActionsAt("Scene");
    ASSERT_EQ(actions.size(), 1u);
    ASSERT_TRUE(actions[0].action);
    EXPECT_TRUE(actions[0].action->isSeparator());
    EXPECT_EQ(actions[0].priority, 30);
}

TEST_F(CameraHandlerTest, TakesOnlyPlainLeftPresses)
{
    struct Case
    {
        int button;
        Qt::KeyboardModifiers modifiers;
        bool taken;
    };
    // The modifiers must equal none exactly: even the keypad flag, which is no key held by the
    // user, turns a press away.
    const Case cases[] = {
        {Qt::LeftButton, Qt::NoModifier, true},
        {Qt::LeftButton, Qt::ShiftModifier, false},
        {Qt::LeftButton, Qt::ControlModifier, false},
        {Qt::LeftButton, Qt::AltModifier, false},
        {Qt::LeftButton, Qt::MetaModifier, false},
        {Qt::LeftButton, Qt::KeypadModifier, false},
        {Qt::LeftButton, Qt::ControlModifier | Qt::AltModifier, false},
        {Qt::RightButton, Qt::NoModifier, false},
        {Qt::MiddleButton, Qt::NoModifier, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "button " << c.button << " modifiers " << int(c.modifiers));
        IDisplayEventsListener* taker = ui->events.Press(c.button, QPoint(100, 100), c.modifiers);
        EXPECT_EQ(taker == handler.get(), c.taken);
        // The move and the release are sent for refused presses too, to show that a drag the
        // handler did not take leaves the angles at 60 and 20.
        ui->events.Move(c.button, QPoint(140, 130), c.modifiers);
        ui->events.Release(c.button, QPoint(140, 130), c.modifiers);
        if (!c.taken) {
            EXPECT_FLOAT_EQ(camera->GetHAngle(), 60.0f);
            EXPECT_FLOAT_EQ(camera->GetVAngle(), 20.0f);
        }
        // The one taken press has turned the camera by now, so it is put back for the cases that
        // follow.
        PlaceCamera({0.0f, 0.0f, 5.0f}, 60.0f, 60.0f, 20.0f);
    }
}

// The vertical limits apply to the result: 20 + 0.35 * 200 is exactly 90, 20 + 0.35 * 400 = 160
// becomes 90, and 20 - 0.35 * 316 = -90.6 becomes -90.
TEST_F(CameraHandlerTest, OrbitTurnsByAThirdOfADegreePerPixelFromThePressAngles)
{
    struct Case
    {
        int dx, dy;
        float h, v;
    };
    // h = 60 - 0.35 dx, v = 20 + 0.35 dy, v within [-90, 90].
    const Case cases[] = {
        {10, 0, 56.5f, 20.0f},    {-20, 0, 67.0f, 20.0f},    {0, 10, 60.0f, 23.5f},
        {3, -4, 58.95f, 18.6f},   {0, 200, 60.0f, 90.0f},    {0, 400, 60.0f, 90.0f},
        {0, -316, 60.0f, -90.0f}, {0, -1000, 60.0f, -90.0f}, {100, 0, 25.0f, 20.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "drag " << c.dx << ", " << c.dy);
        PlaceCamera({0.0f, 0.0f, 5.0f}, 60.0f, 60.0f, 20.0f);
        ASSERT_EQ(ui->events.Press(Qt::LeftButton, QPoint(300, 200)), handler.get());
        // Several moves: each one is measured from the press, not from the move before.
        ui->events.Move(Qt::LeftButton, QPoint(300 + c.dx / 2, 200 - c.dy));
        // For the drag (3, -4) the first move is (1, 4) and gives 21.4 vertically; this one gives
        // 20 - 1.4 = 18.6, counted again from the press.
        ui->events.Move(Qt::LeftButton, QPoint(300 + c.dx, 200 + c.dy));
        EXPECT_NEAR(camera->GetHAngle(), c.h, 1e-4);
        EXPECT_NEAR(camera->GetVAngle(), c.v, 1e-4);
        ui->events.Release(Qt::LeftButton, QPoint(300 + c.dx, 200 + c.dy));
    }
}

TEST_F(CameraHandlerTest, HorizontalAngleIsHandedOnWithoutBound)
{
    // 60 + 0.35 * 1000 = 410 degrees, which the camera folds to 50.
    ui->events.Press(Qt::LeftButton, QPoint(600, 200));
    ui->events.Move(Qt::LeftButton, QPoint(-400, 200));
    EXPECT_NEAR(camera->GetHAngle(), 50.0f, 1e-3);
}

// The comparison is exact on purpose. An offset of zero from the press gives the stored angles
// back unchanged, while adding up steps could leave a rounding error. The moves between stay
// inside the vertical limits, at 81.95 and -62.95 degrees.
TEST_F(CameraHandlerTest, ReturningToThePressPointGivesThePressAnglesBack)
{
    ui->events.Press(Qt::LeftButton, QPoint(320, 240));
    ui->events.Move(Qt::LeftButton, QPoint(111, 417));
    ui->events.Move(Qt::LeftButton, QPoint(500, 3));
    ui->events.Move(Qt::LeftButton, QPoint(320, 240));
    EXPECT_EQ(camera->GetHAngle(), 60.0f);
    EXPECT_EQ(camera->GetVAngle(), 20.0f);
}

// One camera set-up for the pan test: the frame's aspect, the orbit centre, and the horizontal and
// vertical angles in degrees.
struct PanCase
{
    float aspect;
    TVec3<float> centre;
    float h, v;
};

// Joins the camera fixture, with its handler and space key state, to a PanCase parameter.
class CameraPanTest : public CameraHandlerTest, public ::testing::WithParamInterface<PanCase>
{
};

// Pans from the projected orbit centre and projects that same world point again after each move.
// It has to land on the pointer, which checks the pan's scale and direction without repeating the
// handler's own arithmetic.
TEST_P(CameraPanTest, ThePointUnderThePointerFollowsIt)
{
    const PanCase& c = GetParam();
    PlaceCamera(c.centre, 80.0f, c.h, c.v, 35.0f, c.aspect);
    // The orbit centre shows in the middle of the view.
    const QPointF start = ProjectToView(camera, c.centre, viewSize);
    ASSERT_NEAR(start.x(), 320.0, 1e-3);
    ASSERT_NEAR(start.y(), 240.0, 1e-3);

    // Space goes down before the press, because the press is where the handler chooses between pan
    // and orbit.
    SendSpace(QEvent::KeyPress);
    ASSERT_EQ(ui->events.Press(Qt::LeftButton, QPoint(320, 240)), handler.get());
    EXPECT_TRUE(handler->PanMode());
    // The path doubles back and crosses the starting point, so an error that grew from move to
    // move or depended on direction would show against the 0.05 pixel tolerance.
    const QPoint path[] = {{370, 210}, {300, 300}, {101, 77}};
    for (const QPoint& pointer : path) {
        ui->events.Move(Qt::LeftButton, pointer);
        const QPointF shown = ProjectToView(camera, c.centre, viewSize);
        EXPECT_NEAR(shown.x(), pointer.x(), 0.05) << "pointer at " << pointer.x() << ", " << pointer.y();
        EXPECT_NEAR(shown.y(), pointer.y(), 0.05) << "pointer at " << pointer.x() << ", " << pointer.y();
    }
    // A pan moves the centre only.
    EXPECT_FLOAT_EQ(camera->GetDistance(), 80.0f);
    EXPECT_FLOAT_EQ(camera->GetHAngle(), c.h);
    EXPECT_FLOAT_EQ(camera->GetVAngle(), c.v);
    SendSpace(QEvent::KeyRelease);
}

// The view's middle is (320, 240), so it is 640 by 480. The aspects are the same as the view's,
// wider and narrower, since a pan must allow for a camera frame that does not fill the view's
// shape. The angles include a negative vertical one.
INSTANTIATE_TEST_SUITE_P(FramesAndViews, CameraPanTest,
                         ::testing::Values(PanCase{4.0f / 3.0f, {0.0f, 0.0f, 5.0f}, 60.0f, 20.0f},
                                           PanCase{2.0f, {10.0f, -4.0f, 2.0f}, -135.0f, 45.0f},
                                           PanCase{0.5f, {-3.0f, 7.0f, 0.0f}, 10.0f, -30.0f}));

TEST_F(CameraHandlerTest, SpaceDecidesAtThePressForTheWholeDrag)
{
    // Held only after the press began: still an orbit.
    ui->events.Press(Qt::LeftButton, QPoint(320, 240));
    SendSpace(QEvent::KeyPress);
    ui->events.Move(Qt::LeftButton, QPoint(330, 240));
    // Ten pixels to the right turn the camera by 3.5 degrees, from 60 to 56.5, and the centre
    // stays put as in any orbit.
    EXPECT_NEAR(camera->GetHAngle(), 56.5f, 1e-4);
    EXPECT_EQ(camera->GetCenter(), (TVec3<float>{0.0f, 0.0f, 5.0f}));
    ui->events.Release(Qt::LeftButton, QPoint(330, 240));

    // Held at the press and let go during the drag: still a pan.
    ui->events.Press(Qt::LeftButton, QPoint(320, 240));
    SendSpace(QEvent::KeyRelease);
    ui->events.Move(Qt::LeftButton, QPoint(350, 240));
    // As an orbit these 30 pixels would have taken another 10.5 degrees off. The angle stays at
    // 56.5 and the centre moves instead.
    EXPECT_NEAR(camera->GetHAngle(), 56.5f, 1e-4);
    EXPECT_NE(camera->GetCenter(), (TVec3<float>{0.0f, 0.0f, 5.0f}));
}

// Calls the handler directly, so that the test decides when it learns the view's size. With a size
// of 0 there is no scale from pixels to world units, and the press is still taken while the centre
// stays where it was.
TEST_F(CameraHandlerTest, APanBeforeTheViewHasASizeLeavesTheCameraAlone)
{
    handler->OnResize(QSize(0, 0));
    SendSpace(QEvent::KeyPress);
    ASSERT_TRUE(handler->OnMousePress(Qt::LeftButton, QPoint(0, 0), Qt::NoModifier));
    handler->OnMouseMove(Qt::LeftButton, QPoint(25, -10), Qt::NoModifier);
    EXPECT_EQ(camera->GetCenter(), (TVec3<float>{0.0f, 0.0f, 5.0f}));
    EXPECT_TRUE(Finite(camera->GetCenter()));
    SendSpace(QEvent::KeyRelease);

    // Once the view has its size the pan works from the latest position on.
    handler->OnResize(viewSize);
    SendSpace(QEvent::KeyPress);
    ASSERT_TRUE(handler->OnMousePress(Qt::LeftButton, QPoint(320, 240), Qt::NoModifier));
    handler->OnMouseMove(Qt::LeftButton, QPoint(330, 240), Qt::NoModifier);
    // The pointer went 10 pixels right of the middle, so the old centre must now show at x = 330.
    EXPECT_NEAR(ProjectToView(camera, {0.0f, 0.0f, 5.0f}, viewSize).x(), 330.0, 0.05);
    SendSpace(QEvent::KeyRelease);
}

// The distance is multiplied by 1.07 to the power of delta / 120, with the sign turned round when
// the setting is false, and then held within 1 to 900. So 850 * 1.07 = 909.5 ends at 900, and -360
// with the setting off gives 1.5 * 1.07^3 = 1.8375645. The limits apply even to a delta of 0,
// which brings 950 down to 900.
TEST_F(CameraHandlerTest, WheelScalesTheDistanceBySevenPerCentANotchWithinItsLimits)
{
    struct Case
    {
        bool invert;
        int delta;
        float start;
        float expected;
    };
    // 1.07^1 = 1.07, 1.07^2 = 1.1449, 1.07^0.5 = 1.034408.
    const Case cases[] = {
        {true, 120, 60.0f, 64.2f},   {true, -120, 60.0f, 56.074766f}, {false, 120, 60.0f, 56.074766f},
        {false, -120, 60.0f, 64.2f}, {true, 240, 60.0f, 68.694f},     {true, 60, 100.0f, 103.4408f},
        {true, 0, 60.0f, 60.0f},     {true, 120, 850.0f, 900.0f},     {true, 120, 900.0f, 900.0f},
        {true, -120, 1.0f, 1.0f},    {true, 0, 950.0f, 900.0f},       {false, -360, 1.5f, 1.8375645f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "invert " << c.invert << " delta " << c.delta << " from " << c.start);
        host.Context()->Settings()->SetValue("MainWindow/InvertMouseWheelZoom", c.invert);
        camera->SetDistance(c.start);
        // Shows that the camera itself accepts the starting value, 950 included, so the limit seen
        // below comes from the wheel handling.
        ASSERT_FLOAT_EQ(camera->GetDistance(), c.start);
        EXPECT_EQ(ui->events.Wheel(c.delta, QPoint(10, 10)), handler.get());
        // The tolerance grows with the distance, since a float's rounding does too.
        EXPECT_NEAR(camera->GetDistance(), c.expected, c.expected * 2e-6);
    }
}

TEST_F(CameraHandlerTest, TheInvertSettingIsReadAtStartAndFollowed)
{
    // Not written: the default, true.
    EXPECT_TRUE(handler->InvertWheelZoom());

    host.Context()->Settings()->SetValue("MainWindow/InvertMouseWheelZoom", false);
    camera->SetDistance(60.0f);
    ui->events.Wheel(120, QPoint());
    EXPECT_NEAR(camera->GetDistance(), 60.0f / 1.07f, 1e-4);

    // Other keys change nothing.
    host.Context()->Settings()->SetValue("MainWindow/ShowFloorGrid", true);
    // This key is the beginning of the real one. Setting it to true would turn the zoom round if
    // keys were compared by prefix.
    host.Context()->Settings()->SetValue("MainWindow/InvertMouseWheel", true);
    EXPECT_FALSE(handler->InvertWheelZoom());

    host.Context()->Settings()->SetValue("MainWindow/InvertMouseWheelZoom", true);
    camera->SetDistance(60.0f);
    ui->events.Wheel(120, QPoint());
    EXPECT_NEAR(camera->GetDistance(), 64.2f, 1e-4);

    // A handler made while the setting is false starts with it.
    host.Context()->Settings()->SetValue("MainWindow/InvertMouseWheelZoom", false);
    // No change of the setting follows, so the value must have been read by the constructor.
    HandlerCamera second(scene, ui, host.Context()->Settings());
    EXPECT_FALSE(second.InvertWheelZoom());
}

// IsHeld is static and answers from the living instance, so one is made before the first event is
// sent.
TEST(SpaceKeyStateTest, FollowsTheSpaceKeyButNotItsAutoRepeat)
{
    SpaceKeyState state;
    EXPECT_FALSE(SpaceKeyState::IsHeld());
    SendSpace(QEvent::KeyPress);
    EXPECT_TRUE(SpaceKeyState::IsHeld());
    // While held, auto-repeat sends releases and presses.
    SendSpace(QEvent::KeyRelease, true);
    EXPECT_TRUE(SpaceKeyState::IsHeld());
    SendSpace(QEvent::KeyRelease);
    EXPECT_FALSE(SpaceKeyState::IsHeld());

    // Other keys are not the space bar.
    QWidget receiver;
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QCoreApplication::sendEvent(&receiver, &other);
    EXPECT_FALSE(SpaceKeyState::IsHeld());

    // Losing the keyboard to another application forgets the key.
    SendSpace(QEvent::KeyPress);
    // The key's release goes to the application that now has the keyboard and never arrives here.
    // Without this reset the space bar would count as held from then on.
    QEvent deactivate(QEvent::ApplicationDeactivate);
    QCoreApplication::sendEvent(qApp, &deactivate);
    EXPECT_FALSE(SpaceKeyState::IsHeld());
}

// Each instance keeps what it has seen itself. The inner one is made after the press and answers
// no; when its scope ends, the first answers again, and it still remembers the press.
TEST(SpaceKeyStateTest, TheNewestInstanceAnswersAndNoneMeansNotHeld)
{
    EXPECT_FALSE(SpaceKeyState::IsHeld());
    auto first = std::make_unique<SpaceKeyState>();
    SendSpace(QEvent::KeyPress);
    {
        SpaceKeyState second;
        // It has seen no press yet.
        EXPECT_FALSE(SpaceKeyState::IsHeld());
    }
    EXPECT_TRUE(SpaceKeyState::IsHeld());
    // The key is still down at this point, but with no instance left the answer is no.
    first.reset();
    EXPECT_FALSE(SpaceKeyState::IsHeld());
    SendSpace(QEvent::KeyRelease);
}

} // namespace
