// The camera pane: the camera's own properties list, kept up to date with every change.
#include "navigation_fixture.h"

#include "camera_settings.h"
#include "handler_camera.h"

#include <vortaui/PropertiesList.h>
#include <vortaui/Widgets.h>

#include <QLayout>
#include <QSignalSpy>

namespace {

class CameraSettingsTest : public NavigationTest
{
};

TEST_F(CameraSettingsTest, ShowsTheCamerasListUnderItsTitle)
{
    CameraSettings pane(document, host.Context());
    EXPECT_EQ(pane.property("buttonId").toString(), "camera");
    // An assertion, because the lines below dereference the list.
    ASSERT_TRUE(pane.List());
    EXPECT_EQ(pane.List()->object(), camera);
    // As a child of the pane the list is destroyed together with it.
    EXPECT_EQ(pane.List()->parent(), &pane);
    EXPECT_EQ(pane.windowTitle(), pane.List()->windowTitle());
    EXPECT_FALSE(pane.windowTitle().isEmpty());
    ASSERT_TRUE(pane.layout());
    EXPECT_EQ(pane.layout()->contentsMargins(), QMargins(0, 0, 0, 0));
    EXPECT_EQ(pane.layout()->spacing(), 0);
    EXPECT_EQ(pane.layout()->indexOf(pane.List()), 0);
    ASSERT_TRUE(pane.List()->helper());
    EXPECT_EQ(pane.List()->helper()->GetDocumentContext(), document);
    EXPECT_EQ(pane.List()->helper()->GetApplicationContext(), host.Context());
}

TEST_F(CameraSettingsTest, OrbitingUpdatesTheShownAnglesWhileTheDragGoesOn)
{
    PlaceCamera({0, 0, 5}, 60.0f, 60.0f, 20.0f);
    CameraSettings pane(document, host.Context());
    HandlerCamera handler(scene, ui, host.Context()->Settings());
    auto* h = pane.List()->findChild<InputLineSlider*>("hAngle");
    // findChild looks the sliders up by object name and gives null when a name is absent, so both
    // are checked before use.
    auto* v = pane.List()->findChild<InputLineSlider*>("vAngle");
    ASSERT_TRUE(h && v) << "the host's camera list shows its angles";
    EXPECT_NEAR(h->Value(), 60.0f, 0.01);

    // The spy starts after the camera has been placed, so only the signals of the drag are
    // counted.
    QSignalSpy changes(camera, &IFreeCamera::changed);
    ui->events.Press(Qt::LeftButton, QPoint(300, 200));
    ui->events.Move(Qt::LeftButton, QPoint(320, 200));
    // 20 pixels to the right take off 0.35 degrees each: 60 - 20 * 0.35 = 53.
    EXPECT_NEAR(h->Value(), 53.0f, 0.01);
    ui->events.Move(Qt::LeftButton, QPoint(320, 240));
    // Only y changed in this move: 20 + 40 * 0.35 = 34.
    EXPECT_NEAR(v->Value(), 34.0f, 0.01);
    // Two signals for a press and two moves, with the button still down: the pane follows without
    // waiting for a release.
    EXPECT_EQ(changes.count(), 2);

    // Changes from anywhere else show too.
    camera->SetDistance(123.0f);
    EXPECT_NEAR(pane.List()->findChild<InputLineSlider*>("distance")->Value(), 123.0f, 0.01);
}

} // namespace
