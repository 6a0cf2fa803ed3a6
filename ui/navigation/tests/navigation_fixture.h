// A windowed document of the stand-in host whose view events the tests drive by hand, and an
// independent projection of world points to view pixels to check the handlers against.
#pragma once

#include <hostcore/document.h>
#include <hostcore/host_scene.h>
#include <vortatest/mesh_fixtures.h>
#include <vortatest/test_host.h>

#include <vorta/Scene.h>

#include <QPoint>
#include <QPointF>
#include <QSize>
#include <cmath>
#include <gtest/gtest.h>

// Where a world point shows in a view of the given size: the camera's frame fitted inside the
// view (its height filling the view when the frame is narrower, else its width), pixel rows
// downwards. Worked from the camera's rows (forward, left, up, eye) and its field of view.
inline QPointF ProjectToView(const IFreeCamera* camera, const TVec3<float>& point, const QSize& view)
{
    const Matrix& m = camera->GetMatrix();
    const double fwd[3] = {m.m[0], m.m[1], m.m[2]};
    const double left[3] = {m.m[4], m.m[5], m.m[6]};
    const double up[3] = {m.m[8], m.m[9], m.m[10]};
    const double rel[3] = {point.x - m.m[12], point.y - m.m[13], point.z - m.m[14]};
    auto dot = [&](const double* a) { return a[0] * rel[0] + a[1] * rel[1] + a[2] * rel[2]; };
    const double depth = dot(fwd);
    const double right = -dot(left);
    const double height = dot(up);
    const double t = std::tan(camera->GetFov() * M_PI / 360.0);
    const double viewAspect = double(view.width()) / view.height();
    double sx, sy;
    if (camera->GetAspect() <= viewAspect) {
        sy = 1.0 / t;
        sx = sy / viewAspect;
    } else {
        sx = 1.0 / (t * camera->GetAspect());
        sy = sx * viewAspect;
    }
    return QPointF(view.width() * 0.5 * (1.0 + sx * right / depth),
                   view.height() * 0.5 * (1.0 - sy * height / depth));
}

inline QPoint PixelOf(const IFreeCamera* camera, const TVec3<float>& point, const QSize& view)
{
    return ProjectToView(camera, point, view).toPoint();
}

// World units per pixel at the depth of the point, measured across the view.
inline double WorldPerPixel(const IFreeCamera* camera, const TVec3<float>& point, const QSize& view)
{
    const Matrix& m = camera->GetMatrix();
    const TVec3<float> left{m.m[4], m.m[5], m.m[6]};
    const QPointF a = ProjectToView(camera, point, view);
    const QPointF b = ProjectToView(camera, point + left, view);
    return 1.0 / std::hypot(a.x() - b.x(), a.y() - b.y());
}

class NavigationTest : public ::testing::Test
{
protected:
    explicit NavigationTest(QSize view = QSize(640, 480)) : viewSize(view) {}

    void SetUp() override
    {
        document = host.NewDocument(true);
        ui = host.WindowOf(document);
        ASSERT_TRUE(ui);
        ui->events.size = viewSize;
        scene = document->HostSceneObject();
        camera = scene->GetCamera();
    }

    // Puts the camera where a test wants it, all nine values at once.
    void PlaceCamera(const TVec3<float>& centre, float distance, float h, float v, float fov = 35.0f,
                     float aspect = -1.0f)
    {
        if (aspect < 0.0f)
            aspect = float(viewSize.width()) / float(viewSize.height());
        camera->SetAll(centre, false, distance, h, v, fov, aspect, 0.5f, 60.0f);
    }

    TestHost host;
    QSize viewSize;
    Document* document = nullptr;
    RecordingUserInterface* ui = nullptr;
    HostScene* scene = nullptr;
    IFreeCamera* camera = nullptr;
};

inline ::testing::AssertionResult Finite(const TVec3<float>& v)
{
    if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << v.x << ", " << v.y << ", " << v.z << ") is not finite";
}
