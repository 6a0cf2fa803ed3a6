// A gizmo (and the camera handler behind it) in a 512 x 512 view of a scene with one box, the
// camera looking at the origin from above and aside.
#pragma once

#include "navigation_fixture.h"

#include "handler_camera.h"
#include "handler_gizmo.h"

#include <hostcore/mesh_node.h>
#include <vortatest/recording_display_draw.h>

#include <vorta/Functions.h>

#include <QAction>
#include <cmath>
#include <memory>

class GizmoTest : public NavigationTest
{
protected:
    GizmoTest() : NavigationTest(QSize(512, 512)) {}

    void SetUp() override
    {
        NavigationTest::SetUp();
        PlaceCamera({0.0f, 0.0f, 0.0f}, 100.0f, 30.0f, 25.0f, 35.0f, 1.0f);
        box = AddBoxNode(scene, "Box", TBBox<float>{{-5, -5, -5}, {5, 5, 5}});
        gizmo = std::make_unique<HandlerGizmo>(scene, ui);
        cameraHandler = std::make_unique<HandlerCamera>(scene, ui, host.Context()->Settings());
    }

    void TearDown() override
    {
        cameraHandler.reset();
        gizmo.reset();
    }

    void Select(INode* node) { scene->SetSelection(node ? NodeList{node} : NodeList{}, SELECTION_REPLACE); }
    static ITransformations* Transform(INode* node) { return qobject_cast<ITransformations*>(node); }
    void Choose(GizmoMode mode) { gizmo->ModeAction(mode)->trigger(); }
    // One frame of the view: the gizmo draws and takes its sizes from it.
    void Frame()
    {
        draw.Clear();
        gizmo->OnDraw(&draw);
    }
    QPoint At(const TVec3<float>& world) const { return PixelOf(camera, world, viewSize); }
    TVec3<float> Origin(INode* node) const
    {
        Matrix m;
        GetNodeGlobalMatrix(m, node);
        return {m.m[12], m.m[13], m.m[14]};
    }
    // The axis length: 150 pixels at the depth of the point (half the view height spans
    // depth * tan(fov / 2) here, the frame filling the square view).
    float AxisLengthAt(const TVec3<float>& p) const
    {
        const Matrix& m = camera->GetMatrix();
        const float depth = (p.x - m.m[12]) * m.m[0] + (p.y - m.m[13]) * m.m[1] + (p.z - m.m[14]) * m.m[2];
        return 150.0f * depth * std::tan(camera->GetFov() * float(M_PI) / 360.0f) / (viewSize.width() / 2.0f);
    }
    // Hover, then drag from one world point to the other with the left button.
    void Drag(const TVec3<float>& from, const TVec3<float>& to,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        ui->events.Hover(At(from), modifiers);
        pressTaker = ui->events.Press(Qt::LeftButton, At(from), modifiers);
        ui->events.Move(Qt::LeftButton, At(to), modifiers);
    }
    // A press that ends far from where it began, so that no click follows.
    void PressAndLetGo(const QPoint& at)
    {
        pressTaker = ui->events.Press(Qt::LeftButton, at);
        ui->events.Move(Qt::LeftButton, at + QPoint(50, 50));
        ui->events.Release(Qt::LeftButton, at + QPoint(50, 50));
    }
    void Release(const TVec3<float>& at) { ui->events.Release(Qt::LeftButton, At(at)); }

    MeshNode* box = nullptr;
    std::unique_ptr<HandlerGizmo> gizmo;
    std::unique_ptr<HandlerCamera> cameraHandler;
    RecordingDisplayDraw draw;
    IDisplayEventsListener* pressTaker = nullptr;
};

inline void ExpectNear(const TVec3<float>& actual, const TVec3<float>& expected, double tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
