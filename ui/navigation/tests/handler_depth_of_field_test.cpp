// The focus pick: a Control+Alt click sets the focal distance to the scene point under it.
#include "gizmo_fixture.h"

#include "handler_depth_of_field.h"

namespace {

// Builds on the gizmo fixture, so the focus pick shares the view with the gizmo and the camera
// handler and their order can be tested.
class FocusPickTest : public GizmoTest
{
protected:
    void SetUp() override
    {
        GizmoTest::SetUp();
        // From (-100, 0, 0) along +x: the box's face x = -5 is 95 away at the view centre.
        PlaceCamera({0, 0, 0}, 100.0f, 0.0f, 0.0f, 35.0f, 1.0f);
        focus = std::make_unique<HandlerDepthOfField>(scene, ui);
    }
    // Takes the focus pick out of the view before the base clears up, the reverse of the order in
    // SetUp.
    void TearDown() override
    {
        focus.reset();
        GizmoTest::TearDown();
    }

    std::unique_ptr<HandlerDepthOfField> focus;
};

// Listeners are sorted by rising priority: the gizmo's 20, the camera handler's 100, then 200
// here.
TEST_F(FocusPickTest, IsAskedLastOfTheViewsListeners)
{
    EXPECT_EQ(focus->GetPriority(), 200);
    const auto listeners = ui->events.Listeners();
    ASSERT_EQ(listeners.size(), 3u);
    EXPECT_EQ(listeners[0], gizmo.get());
    EXPECT_EQ(listeners[1], cameraHandler.get());
    EXPECT_EQ(listeners[2], focus.get());
    focus.reset();
    EXPECT_EQ(ui->events.Listeners().size(), 2u);
}

// The distance on the box is 100 - 5 = 95, and a ray that meets nothing gives 1000. Control and
// Alt must be the exact set of modifiers, so adding Shift refuses the click.
TEST_F(FocusPickTest, ControlAltClicksSetTheDistanceToTheSurfaceOrAThousand)
{
    struct Case
    {
        const char* what;
        QPoint at;
        int button;
        Qt::KeyboardModifiers modifiers;
        bool taken;
        float focal;
    };
    const Case cases[] = {
        {"on the box", {256, 256}, Qt::LeftButton, Qt::ControlModifier | Qt::AltModifier, true, 95.0f},
        {"beside everything", {5, 5}, Qt::LeftButton, Qt::ControlModifier | Qt::AltModifier, true, 1000.0f},
        {"with Shift too",
         {256, 256},
         Qt::LeftButton,
         Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier,
         false,
         60.0f},
        {"Control only", {256, 256}, Qt::LeftButton, Qt::ControlModifier, false, 60.0f},
        {"Alt only", {256, 256}, Qt::LeftButton, Qt::AltModifier, false, 60.0f},
        {"right button", {256, 256}, Qt::RightButton, Qt::ControlModifier | Qt::AltModifier, false, 60.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set afresh for each case, so that a refused click shows as an untouched 60 and not as an
        // earlier case's result.
        camera->SetFocalDistance(60.0f);
        EXPECT_EQ(focus->OnClick(c.button, c.at, c.modifiers), c.taken);
        EXPECT_NEAR(camera->GetFocalDistance(), c.focal, 1e-3);
        // Depth of field stays as it was.
        EXPECT_FALSE(camera->GetDepthOfField());
    }
}

// Clicks go through the view here, which asks the listeners in order. Control+Alt gets past the
// gizmo because the gizmo refuses that pair, and Shift alone is refused by each of them.
TEST_F(FocusPickTest, TheViewRoutesEachClickToItsListener)
{
    struct Case
    {
        Qt::KeyboardModifiers modifiers;
        int taker; // 0 gizmo, 2 focus pick, -1 none
    };
    const Case cases[] = {
        {Qt::ControlModifier | Qt::AltModifier, 2},
        {Qt::ControlModifier, 0},
        {Qt::NoModifier, 0},
        {Qt::ShiftModifier, -1},
    };
    // The order matches the taker numbers in the table.
    IDisplayEventsListener* listeners[3] = {gizmo.get(), cameraHandler.get(), focus.get()};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.modifiers));
        IDisplayEventsListener* taker = ui->events.Click(Qt::LeftButton, QPoint(256, 256), c.modifiers);
        EXPECT_EQ(taker, c.taker < 0 ? nullptr : listeners[c.taker]);
    }
    // The first case set this; the three later clicks have left it alone.
    EXPECT_NEAR(camera->GetFocalDistance(), 95.0f, 1e-3);
}

} // namespace
