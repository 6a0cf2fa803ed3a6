// Routing of view events to listeners by the hub.
#include <hostui/display_events_hub.h>

#include <vortatest/capturing_logger.h>
#include <vortatest/recording_display_draw.h>

#include <vorta/Exceptions.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Every call a listener receives, as "name:event", in one log shared by all listeners.
using CallLog = std::vector<std::string>;

// A listener whose answers are set by the take... flags and which records what it was told. All
// flags start as false, so a new listener is active but refuses everything it is offered.
class FakeListener : public IDisplayEventsListener
{
public:
    FakeListener(std::string name, int priority, CallLog& log)
        : name(std::move(name)), priority(priority), log(log)
    {
    }

    int GetPriority() const override { return priority; }
    bool IsActive() const override { return active; }
    void OnResize(const QSize& size) override
    {
        // Sizes are kept as a list, not just the last one, so that tests can count how often a
        // listener was told.
        sizes.push_back(size);
        Note("resize");
    }
    bool OnClick(int button, const QPoint& pos, const Qt::KeyboardModifiers&) override
    {
        lastButton = button;
        lastPos = pos;
        Note("click");
        return takeClick;
    }
    bool OnDoubleClick(int button, const QPoint&, const Qt::KeyboardModifiers&) override
    {
        lastButton = button;
        Note("double");
        return takeDouble;
    }
    void OnHover(const QPoint& pos, const Qt::KeyboardModifiers&) override
    {
        lastPos = pos;
        Note("hover");
    }
    bool OnMousePress(int button, const QPoint& pos, const Qt::KeyboardModifiers& modifiers) override
    {
        lastButton = button;
        lastPos = pos;
        lastModifiers = modifiers;
        // Noted before the hook and the throw, so the log shows the call even when the listener
        // fails.
        Note("press");
        if (onPress) {
            onPress();
        }
        if (throwOnPress) {
            throw Exception(QStringLiteral("press refused loudly"));
        }
        return takePress;
    }
    void OnMouseMove(int buttons, const QPoint& pos, const Qt::KeyboardModifiers&) override
    {
        lastButtons = buttons;
        lastPos = pos;
        Note("move");
    }
    void OnMouseRelease(int button, const QPoint& pos, const Qt::KeyboardModifiers&) override
    {
        lastButton = button;
        lastPos = pos;
        Note("release");
    }
    bool OnWheel(int delta, const QPoint&, const Qt::KeyboardModifiers&) override
    {
        lastDelta = delta;
        Note("wheel");
        return takeWheel;
    }
    bool OnDragMove(const QMimeData* data) override
    {
        Note("dragmove");
        // Needs both the flag and the shape format, so a willing listener still refuses plain
        // text.
        return takeDrag && data && data->hasFormat(QStringLiteral("text/cartana-shape"));
    }
    bool OnDrop(const QPoint& pos, const QMimeData*) override
    {
        lastPos = pos;
        Note("drop");
        return takeDrop;
    }
    void OnDraw(IDisplayDraw*) override { Note("draw"); }

    void Note(const char* what) { log.push_back(name + ":" + what); }

    std::string name;
    int priority;
    CallLog& log;
    bool active = true;
    bool takePress = false;
    bool takeClick = false;
    bool takeDouble = false;
    bool takeWheel = false;
    bool takeDrag = false;
    bool takeDrop = false;
    bool throwOnPress = false;
    std::function<void()> onPress;
    int lastButton = 0;
    int lastButtons = 0;
    int lastDelta = 0;
    QPoint lastPos;
    Qt::KeyboardModifiers lastModifiers;
    std::vector<QSize> sizes;
};

// The entries of the log that end in ":what", in order.
CallLog Only(const CallLog& log, const std::string& what)
{
    CallLog result;
    for (const std::string& entry : log) {
        // The length check keeps the index below in range. The colon must come right before the
        // word: "camera:press" has it at index 6, while "drop:dragmove" does not count as "move"
        // because a "g" stands there.
        if (entry.size() > what.size() + 1 &&
            entry.compare(entry.size() - what.size(), what.size(), what) == 0 &&
            entry[entry.size() - what.size() - 1] == ':') {
            result.push_back(entry);
        }
    }
    return result;
}

// Holds a hub without a view, so tests call its routing methods directly and listeners get no size
// on joining unless a test sets a view.
class HubTest : public ::testing::Test
{
protected:
    // The reference stays valid when more listeners are added: the vector may move its pointers,
    // but not the objects they own.
    FakeListener& Add(const std::string& name, int priority)
    {
        listeners.push_back(std::make_unique<FakeListener>(name, priority, log));
        hub.AddEventsListener(listeners.back().get());
        return *listeners.back();
    }

    // Declared before the listeners, so it is destroyed after them; they hold a reference to it.
    CallLog log;
    DisplayEventsHub hub;
    std::vector<std::unique_ptr<FakeListener>> listeners;
};

TEST_F(HubTest, PressIsOfferedInIncreasingPriorityUntilOneTakesIt)
{
    // Joined out of order, and two of equal priority: they keep the order they joined in.
    FakeListener& camera = Add("camera", 100);
    FakeListener& drop = Add("drop", 10);
    FakeListener& gizmo = Add("gizmo", 20);
    FakeListener& pick = Add("pick", 200);
    FakeListener& second = Add("second", 20);
    // Both would take the press, but the camera at 100 comes before the picker at 200, which is
    // therefore not asked.
    camera.takePress = true;
    pick.takePress = true;

    EXPECT_TRUE(hub.MousePress(1, QPoint(5, 5), Qt::NoModifier));
    EXPECT_EQ(Only(log, "press"), (CallLog{"drop:press", "gizmo:press", "second:press", "camera:press"}));
    (void)drop;
    (void)gizmo;
    (void)second;
}

// Every listener is asked before the hub reports that the press was refused.
TEST_F(HubTest, PressNobodyTakesIsRefused)
{
    Add("a", 1);
    Add("b", 2);
    EXPECT_FALSE(hub.MousePress(1, QPoint(0, 0), Qt::NoModifier));
    EXPECT_EQ(Only(log, "press").size(), 2u);
}

// The press decides who owns the drag: the camera gets the moves and the release, and neither the
// gizmo before it nor the picker after it hears of them.
TEST_F(HubTest, TheListenerThatTookThePressAloneGetsTheDrag)
{
    FakeListener& gizmo = Add("gizmo", 20);
    FakeListener& camera = Add("camera", 100);
    FakeListener& pick = Add("pick", 200);
    camera.takePress = true;

    hub.MousePress(1, QPoint(10, 10), Qt::NoModifier);
    hub.MouseMove(1, QPoint(30, 12), Qt::NoModifier);
    hub.MouseMove(1, QPoint(60, 14), Qt::NoModifier);
    hub.MouseRelease(1, QPoint(60, 14), Qt::NoModifier);

    const CallLog moves = Only(log, "move");
    EXPECT_EQ(moves, (CallLog{"camera:move", "camera:move"}));
    EXPECT_EQ(Only(log, "release"), (CallLog{"camera:release"}));
    EXPECT_EQ(camera.lastPos, QPoint(60, 14));
    // The buttons of a move are a bit mask, and 1 is the left button alone.
    EXPECT_EQ(camera.lastButtons, 1);
    // No hover while the drag lasted.
    EXPECT_TRUE(Only(log, "hover").empty());
    (void)gizmo;
    (void)pick;
}

// Hover returns nothing, so no listener can stop it; it goes to all of them, lowest priority
// first.
TEST_F(HubTest, MovesWithoutButtonsAreHoverForEveryListener)
{
    Add("a", 30);
    Add("b", 10);
    hub.MouseMove(0, QPoint(4, 4), Qt::NoModifier);
    EXPECT_EQ(Only(log, "hover"), (CallLog{"b:hover", "a:hover"}));
}

// No press came before this move, so there is no captor, and because a button is down it is not
// hover either.
TEST_F(HubTest, MovesWithButtonsFromOutsideTheViewGoNowhere)
{
    Add("a", 30);
    hub.MouseMove(1, QPoint(4, 4), Qt::NoModifier);
    EXPECT_TRUE(log.empty());
}

// The distance must be below 4, so 3 pixels along an axis is a click and exactly 4 is not. It is
// measured diagonally: (103, 103) is only 3 away on each axis, but about 4.24 in all.
TEST_F(HubTest, AReleaseNearItsPressIsAClick)
{
    struct Case
    {
        QPoint release;
        bool click;
    };
    // The threshold is a distance of 4 pixels from the press at (100, 100).
    const Case cases[] = {
        {{100, 100}, true},  {{103, 100}, true},  {{100, 97}, true},   {{102, 103}, true}, // sqrt(13)
        {{104, 100}, false}, {{100, 104}, false}, {{103, 103}, false},                     // sqrt(18)
        {{96, 100}, false},  {{150, 180}, false},
    };
    FakeListener& listener = Add("l", 10);
    listener.takeClick = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "release at " << c.release.x() << "," << c.release.y());
        // Each case presses and releases anew, so entries of the previous one must not be counted.
        log.clear();
        hub.MousePress(1, QPoint(100, 100), Qt::NoModifier);
        hub.MouseRelease(1, c.release, Qt::NoModifier);
        EXPECT_EQ(Only(log, "click").size(), c.click ? 1u : 0u);
    }
}

// Taking the press does not give the camera the click: that is offered afresh from the lowest
// priority. The gizmo at 20 takes it before the camera at 100 is asked.
TEST_F(HubTest, ClickIsOfferedInPriorityOrderUntilTrueAfterTheRelease)
{
    FakeListener& camera = Add("camera", 100);
    FakeListener& gizmo = Add("gizmo", 20);
    FakeListener& pick = Add("pick", 200);
    camera.takePress = true;
    gizmo.takeClick = true;

    hub.MousePress(2, QPoint(7, 8), Qt::NoModifier);
    hub.MouseRelease(2, QPoint(8, 8), Qt::NoModifier);

    // The release reaches the captor first; the click then stops at the gizmo.
    EXPECT_EQ(Only(log, "release"), (CallLog{"camera:release"}));
    EXPECT_EQ(Only(log, "click"), (CallLog{"gizmo:click"}));
    EXPECT_EQ(gizmo.lastButton, 2);
    (void)pick;
}

TEST_F(HubTest, AClickNeedsNoListenerToHaveTakenThePress)
{
    // A Control-click that the camera refuses still selects through the gizmo.
    FakeListener& gizmo = Add("gizmo", 20);
    Add("camera", 100);
    gizmo.takeClick = true;
    // The refused press is still remembered as the starting point, since the release below counts
    // as a click.
    EXPECT_FALSE(hub.MousePress(1, QPoint(1, 1), Qt::ControlModifier));
    hub.MouseRelease(1, QPoint(1, 1), Qt::ControlModifier);
    EXPECT_EQ(Only(log, "click"), (CallLog{"gizmo:click"}));
}

// While button 1 holds the drag, button 2 can neither start another nor end this one.
TEST_F(HubTest, ReleaseOfAnotherButtonDoesNotEndTheDrag)
{
    FakeListener& camera = Add("camera", 100);
    camera.takePress = true;
    hub.MousePress(1, QPoint(0, 0), Qt::NoModifier);
    // Refused without asking anyone, which is why the log has a single press at the end.
    EXPECT_FALSE(hub.MousePress(2, QPoint(0, 0), Qt::NoModifier));
    hub.MouseRelease(2, QPoint(0, 0), Qt::NoModifier);
    // 3 is buttons 1 and 2 together; the move still goes to the camera.
    hub.MouseMove(3, QPoint(20, 0), Qt::NoModifier);
    hub.MouseRelease(1, QPoint(20, 0), Qt::NoModifier);
    EXPECT_EQ(Only(log, "press").size(), 1u);
    EXPECT_EQ(Only(log, "move"), (CallLog{"camera:move"}));
    EXPECT_EQ(Only(log, "release"), (CallLog{"camera:release"}));
    // The camera was told only of button 1, so the release of button 2 did not reach it.
    EXPECT_EQ(camera.lastButton, 1);
}

TEST_F(HubTest, InactiveListenersAreSkipped)
{
    FakeListener& asleep = Add("asleep", 1);
    FakeListener& awake = Add("awake", 2);
    asleep.active = false;
    for (FakeListener* l : {&asleep, &awake}) {
        // Both would take everything, so only the inactive state can explain why the first one is
        // silent.
        l->takePress = l->takeClick = l->takeDouble = l->takeWheel = l->takeDrag = l->takeDrop = true;
    }
    QMimeData shape;
    shape.setData(QStringLiteral("text/cartana-shape"), "generator.Boxes.Box,Box;");
    RecordingDisplayDraw draw;

    hub.MousePress(1, QPoint(0, 0), Qt::NoModifier);
    hub.MouseRelease(1, QPoint(0, 0), Qt::NoModifier);
    hub.DoubleClick(1, QPoint(0, 0), Qt::NoModifier);
    hub.Wheel(120, QPoint(0, 0), Qt::NoModifier);
    hub.MouseMove(0, QPoint(3, 3), Qt::NoModifier);
    hub.DragMove(&shape);
    hub.Drop(QPoint(0, 0), &shape);
    hub.DrawOverlays(&draw);

    for (const std::string& entry : log) {
        // rfind with position 0 can match only at the start, so this checks that no entry begins
        // with the sleeper's name.
        EXPECT_NE(entry.rfind("asleep:", 0), 0u) << entry;
    }
    // One entry for each call above, in the same order; the release gives two, first the release
    // itself and then the click.
    EXPECT_EQ(log, (CallLog{"awake:press", "awake:release", "awake:click", "awake:double", "awake:wheel",
                            "awake:hover", "awake:dragmove", "awake:drop", "awake:draw"}));
}

// The low listener refuses but is still asked, the middle one takes each event, and the high one
// is never reached although it would take them too.
TEST_F(HubTest, WheelDoubleClickDragAndDropStopAtTheFirstTaker)
{
    FakeListener& low = Add("low", 10);
    FakeListener& mid = Add("mid", 20);
    FakeListener& high = Add("high", 30);
    mid.takeWheel = mid.takeDouble = mid.takeDrag = mid.takeDrop = true;
    high.takeWheel = high.takeDouble = high.takeDrag = high.takeDrop = true;
    QMimeData shape;
    shape.setData(QStringLiteral("text/cartana-shape"), "x,y;");

    EXPECT_TRUE(hub.Wheel(-240, QPoint(0, 0), Qt::NoModifier));
    EXPECT_TRUE(hub.DoubleClick(1, QPoint(0, 0), Qt::NoModifier));
    EXPECT_TRUE(hub.DragMove(&shape));
    EXPECT_TRUE(hub.Drop(QPoint(9, 9), &shape));
    EXPECT_EQ(log, (CallLog{"low:wheel", "mid:wheel", "low:double", "mid:double", "low:dragmove",
                            "mid:dragmove", "low:drop", "mid:drop"}));
    // The sign of the wheel delta arrives unchanged.
    EXPECT_EQ(mid.lastDelta, -240);
    // The fake records no position for the wheel or the double click, so this one comes from the
    // drop.
    EXPECT_EQ(mid.lastPos, QPoint(9, 9));
    (void)low;
}

TEST_F(HubTest, DragOfAnUnknownKindIsRefused)
{
    FakeListener& drop = Add("drop", 10);
    // The flag makes the listener willing, so the refusal below comes from the missing format.
    drop.takeDrag = true; // only for "text/cartana-shape"
    QMimeData text;
    text.setText(QStringLiteral("hello"));
    EXPECT_FALSE(hub.DragMove(&text));
}

// Drawing goes to every listener. Those with higher priority draw later and so end up on top of
// what earlier ones drew.
TEST_F(HubTest, OverlaysAreDrawnInIncreasingPriority)
{
    Add("camera", 100);
    Add("drop", 10);
    Add("gizmo", 20);
    RecordingDisplayDraw draw;
    hub.DrawOverlays(&draw);
    EXPECT_EQ(log, (CallLog{"drop:draw", "gizmo:draw", "camera:draw"}));
}

TEST_F(HubTest, SizesGoToEveryListenerAndAJoinerIsToldTheCurrentSize)
{
    QWidget view;
    view.resize(320, 200);
    // The view is set before anyone joins, so each listener is told 320 x 200 as soon as it is
    // added.
    hub.SetView(&view, nullptr);
    FakeListener& early = Add("early", 10);
    FakeListener& asleep = Add("asleep", 5);
    asleep.active = false;
    ASSERT_EQ(early.sizes.size(), 1u);
    EXPECT_EQ(early.sizes[0], QSize(320, 200));

    view.resize(640, 480);
    QResizeEvent resize(QSize(640, 480), QSize(320, 200));
    // The view is never shown, and Qt holds back the resize event of a hidden widget, so the test
    // sends one itself.
    QApplication::sendEvent(&view, &resize);

    // The inactive one keeps the size it will need when it wakes up.
    ASSERT_EQ(asleep.sizes.size(), 2u);
    EXPECT_EQ(asleep.sizes.back(), QSize(640, 480));
    EXPECT_EQ(early.sizes.back(), QSize(640, 480));

    FakeListener& late = Add("late", 50);
    ASSERT_EQ(late.sizes.size(), 1u);
    EXPECT_EQ(late.sizes[0], QSize(640, 480));
}

// There is no view to take a size from, so the hub says nothing instead of reporting an empty
// size.
TEST_F(HubTest, WithoutAViewAJoinerGetsNoSize)
{
    FakeListener& l = Add("l", 1);
    EXPECT_TRUE(l.sizes.empty());
}

// Leaving ends the capture, and the rest of the drag is not handed on: the picker gets neither the
// moves nor the release.
TEST_F(HubTest, AListenerLeavingDuringItsDragGetsNothingMore)
{
    FakeListener& camera = Add("camera", 100);
    FakeListener& pick = Add("pick", 200);
    camera.takePress = true;
    hub.MousePress(1, QPoint(0, 0), Qt::NoModifier);
    hub.RemoveEventsListener(&camera);
    hub.MouseMove(1, QPoint(10, 0), Qt::NoModifier);
    hub.MouseRelease(1, QPoint(10, 0), Qt::NoModifier);
    EXPECT_EQ(Only(log, "move").size(), 0u);
    EXPECT_EQ(Only(log, "release").size(), 0u);
    EXPECT_EQ(hub.ListenerCount(), 1);
    (void)pick;
}

// The first listener removes the second while the press is being offered, so the hub has to check
// membership again as it goes and not rely on the list it started with.
TEST_F(HubTest, AListenerRemovedByAnotherDuringAnOfferIsNotAsked)
{
    FakeListener& first = Add("first", 1);
    FakeListener& second = Add("second", 2);
    first.onPress = [&] { hub.RemoveEventsListener(&second); };
    hub.MousePress(1, QPoint(0, 0), Qt::NoModifier);
    EXPECT_EQ(Only(log, "press"), (CallLog{"first:press"}));
}

// Add() has already joined the listener, so this second call must leave a single entry.
TEST_F(HubTest, AListenerJoiningTwiceIsAskedOnce)
{
    FakeListener& once = Add("once", 1);
    hub.AddEventsListener(&once);
    hub.MousePress(1, QPoint(0, 0), Qt::NoModifier);
    EXPECT_EQ(Only(log, "press").size(), 1u);
    EXPECT_EQ(hub.ListenerCount(), 1);
}

// The throwing listener neither stops the offer nor lets the exception out of the hub: the camera
// is asked next and takes the press, and the message goes to the logger.
TEST_F(HubTest, AnExceptionFromAListenerIsLoggedAndCountsAsARefusal)
{
    CapturingLogger logger;
    hub.SetLogger(&logger);
    FakeListener& loud = Add("loud", 10);
    FakeListener& camera = Add("camera", 100);
    loud.throwOnPress = true;
    camera.takePress = true;
    EXPECT_TRUE(hub.MousePress(1, QPoint(0, 0), Qt::NoModifier));
    EXPECT_EQ(Only(log, "press"), (CallLog{"loud:press", "camera:press"}));
    EXPECT_TRUE(logger.Contains(QStringLiteral("press refused loudly")));
}

// ---- the Qt events of the view widget, through the event filter

class HubWidgetTest : public HubTest
{
protected:
    // The view is set before a test adds listeners, so each log starts with a "resize" entry for
    // every listener that joins.
    void SetUp() override
    {
        view.resize(400, 300);
        hub.SetView(&view, nullptr);
    }
    void SendMouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPoint pos,
                   Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMouseEvent event(type, pos, view.mapToGlobal(pos), button, buttons, modifiers);
        // Delivered synchronously, so the hub's event filter has run by the time the call returns.
        QApplication::sendEvent(&view, &event);
    }
    QWidget view;
};

TEST_F(HubWidgetTest, MouseEventsOfTheViewAreRouted)
{
    FakeListener& camera = Add("camera", 100);
    camera.takePress = true;
    SendMouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, {10, 20}, Qt::ShiftModifier);
    // The hub passes Qt's button value as a number; the right button is 2.
    EXPECT_EQ(camera.lastButton, 2);
    EXPECT_EQ(camera.lastPos, QPoint(10, 20));
    EXPECT_EQ(camera.lastModifiers, Qt::ShiftModifier);
    SendMouse(QEvent::MouseMove, Qt::NoButton, Qt::RightButton, {40, 20});
    EXPECT_EQ(camera.lastButtons, 2);
    SendMouse(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, {40, 20});
    // With the drag over and no button down, the same kind of Qt event now arrives as hover.
    SendMouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, {41, 21});
    // No click follows the release, because it is 30 pixels from the press.
    EXPECT_EQ(log,
              (CallLog{"camera:resize", "camera:press", "camera:move", "camera:release", "camera:hover"}));
    // Without tracking, Qt sends moves only while a button is down, and hover would never reach
    // the listeners.
    EXPECT_TRUE(view.hasMouseTracking());
}

// The horizontal angle counts only when the vertical one is zero: (30, -360) gives -360, and (-15,
// 0) gives -15.
TEST_F(HubWidgetTest, WheelUsesTheVerticalAngleElseTheHorizontal)
{
    struct Case
    {
        QPoint angle;
        int delta;
    };
    const Case cases[] = {
        {{0, 120}, 120}, {{0, -240}, -240}, {{120, 0}, 120}, {{30, -360}, -360}, {{-15, 0}, -15}};
    FakeListener& camera = Add("camera", 100);
    camera.takeWheel = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "angle " << c.angle.x() << "," << c.angle.y());
        QWheelEvent event(QPointF(5, 5), QPointF(view.mapToGlobal(QPoint(5, 5))), QPoint(), c.angle,
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&view, &event);
        EXPECT_EQ(camera.lastDelta, c.delta);
    }
}

// Entering is decided by the listeners' answer to OnDragMove, so the shape is accepted and the
// plain text refused, although the same listener is asked.
TEST_F(HubWidgetTest, ADragIsAcceptedOnlyWhenAListenerWantsIt)
{
    FakeListener& drop = Add("drop", 10);
    drop.takeDrag = true;
    drop.takeDrop = true;
    QMimeData shape;
    shape.setData(QStringLiteral("text/cartana-shape"), "generator.Boxes.Box,Box;");
    QMimeData text;
    text.setText(QStringLiteral("plain"));

    QDragEnterEvent wanted(QPoint(5, 5), Qt::CopyAction, &shape, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &wanted);
    EXPECT_TRUE(wanted.isAccepted());

    QDragEnterEvent unwanted(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &unwanted);
    EXPECT_FALSE(unwanted.isAccepted());

    QDropEvent dropped(QPointF(12, 34), Qt::CopyAction, &shape, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &dropped);
    EXPECT_TRUE(dropped.isAccepted());
    // The event carries a floating-point position, which reaches the listener as whole pixels.
    EXPECT_EQ(drop.lastPos, QPoint(12, 34));
}

TEST_F(HubWidgetTest, AViewReplacedIsNoLongerFiltered)
{
    FakeListener& l = Add("l", 1);
    QWidget other;
    other.resize(10, 10);
    hub.SetView(&other, nullptr);
    // Removes the sizes logged so far, so that only the move sent to the old view could leave an
    // entry.
    log.clear();
    SendMouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, {1, 1});
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(hub.View(), &other);
    (void)l;
}

} // namespace
