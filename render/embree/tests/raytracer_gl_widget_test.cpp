// The live view in a real GL context (run under xvfb-run): ticks, the pass limit, coalesced
// rebuilds, grabs and the overlay primitives drawn over the picture.
#include "engine.h"
#include "plugin_context.h"
#include "raytracer_gl_widget.h"
#include "tracer_rig.h"

#include <vortatest/capturing_logger.h>

#include <vorta/IApplicationContext.h>
#include <vorta/Images.h>

#include <QApplication>
#include <QTest>

#include <cmath>

#include <gtest/gtest.h>

using rayfleet::RaytracerGLWidget;

namespace {

class NoEvents : public IDisplayEvents
{
public:
    IDisplayDriver* GetDisplayDriver() override { return nullptr; }
    void AddEventsListener(IDisplayEventsListener*) override {}
    void RemoveEventsListener(IDisplayEventsListener*) override {}
    void Update() override {}
    // Draws a box when asked to.
    void DrawOverlays(IDisplayDraw* draw) override
    {
        ++overlays;
        if (drawBox)
            draw->DrawBox({{-0.5f, -0.5f, 0.5f}, {0.5f, 0.5f, 1.5f}}, {200, 200, 200, 255});
    }
    int overlays = 0;
    bool drawBox = false;
};

// Opens the GL hooks to the test.
class OpenView : public RaytracerGLWidget
{
public:
    using RaytracerGLWidget::resizeGL;
};

struct ViewRig
{
    TracerRig scene;
    NoEvents events;
    CapturingLogger logger;
    std::unique_ptr<OpenView> view;

    ViewRig(int w, int h)
    {
        rayfleet::SetPluginContext(scene.host.Context());
        view.reset(new OpenView);
        view->Attach(scene.scene, &events, &logger);
        view->resize(w, h);
        view->show();
        QApplication::setActiveWindow(view.get());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    ~ViewRig()
    {
        view.reset();
        rayfleet::SetPluginContext(nullptr);
    }
    void Tick() { QMetaObject::invokeMethod(view.get(), "onPreviewTimer", Qt::DirectConnection); }
};

TEST(RaytracerGLWidgetTest, TicksRenderUpToThirtyPreparationsAndChangesStartOver)
{
    ViewRig rig(160, 120);
    AddBoxNode(rig.scene.scene, QStringLiteral("box"), {{-1, -1, 0}, {1, 1, 2}});
    EXPECT_EQ(rig.view->Timer().interval(), 100);
    for (int i = 0; i < 40; ++i)
        rig.Tick();
    rayfleet::Engine* engine = rig.view->GetEngine();
    engine->WaitForPass();
    EXPECT_EQ(engine->Rebuilds(), 1);
    EXPECT_EQ(engine->Frame().PrepareCount(), 30);
    EXPECT_EQ(engine->Frame().RenderWidth(), 160);

    // Moving a node many times within one tick rebuilds once, and passes start again.
    INode* box = rig.scene.scene->GetRoot()->GetChildren().back();
    for (int i = 0; i < 5; ++i)
        qobject_cast<ITransformations*>(box)->SetTranslation({float(i), 0.0f, 0.0f}, false);
    EXPECT_TRUE(rig.view->SceneDirty());
    rig.Tick();
    engine->WaitForPass();
    EXPECT_EQ(engine->Rebuilds(), 2);
    EXPECT_EQ(engine->Frame().PrepareCount(), 1);
    EXPECT_EQ(engine->Frame().RenderWidth(), 40);
}

TEST(RaytracerGLWidgetTest, GrabIsTheCameraFrameInTheMiddleOfTheView)
{
    struct Case
    {
        float aspect;
        int w, h;
    } cases[] = {{1.0f, 600, 600}, {2.0f, 800, 400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.aspect);
        ViewRig rig(800, 600);
        rig.scene.scene->GetCamera()->SetAspect(c.aspect);
        rig.Tick();
        rig.view->GetEngine()->WaitForPass();
        rig.view->repaint();
        IImage* image = rig.view->GrabImage();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->GetWidth(), c.w);
        EXPECT_EQ(image->GetHeight(), c.h);
        const uchar* px = image->GetBytes();
        for (int i = 0; i < c.w * c.h; i += 997)
            EXPECT_EQ(int(px[4 * i + 3]), 255) << i;
        image->Release();
        EXPECT_GT(rig.events.overlays, 0);
    }
}

TEST(RaytracerGLWidgetTest, PictureIsDrawnTopRowFirstWithOverlaysOnTop)
{
    ViewRig rig(200, 200);
    // Floor shown and fully lit: the lower half shows the floor, here darkened by a lamp at
    // a slant; the upper half the background.
    rig.scene.scene->SetShowFloor(true);
    rig.scene.scene->SetBackgroundColor({0.0f, 0.0f, 1.0f, 1.0f});
    rig.scene.scene->GetCamera()->SetParameters({0.0f, 0.0f, 1.0f}, false, 10.0f, 0.0f, 0.0f, 60.0f, 1.0f,
                                                0.0f, 1.0f);
    rig.scene.AddLight({0.0f, 30.0f, 1.0f}, 0.5f);
    for (int i = 0; i < 25; ++i)
        rig.Tick();
    rig.view->GetEngine()->WaitForPass();
    rig.view->repaint();
    IImage* image = rig.view->GrabImage();
    ASSERT_NE(image, nullptr);
    const uchar* px = image->GetBytes();
    const int w = image->GetWidth(), h = image->GetHeight();
    const uchar* top = px + 4 * (5 * w + w / 2);
    const uchar* bottom = px + 4 * ((h - 5) * w + w / 2);
    EXPECT_GT(int(top[0]), 240); // blue background at the top
    EXPECT_LT(int(bottom[0]), int(top[0]));
    image->Release();

    // A box drawn by the host over the picture, shaded by the fixed light.
    rig.events.drawBox = true;
    rig.view->repaint();
    IImage* withBox = rig.view->GrabImage();
    ASSERT_NE(withBox, nullptr);
    const uchar* c = withBox->GetBytes() + 4 * ((h / 2) * w + w / 2);
    // The -x face looks at the eye: 200 x (0.65 - 0.35 x 0.577) = 89.6 in every channel.
    EXPECT_NEAR(int(c[0]), 89, 2);
    EXPECT_NEAR(int(c[1]), 89, 2);
    EXPECT_NEAR(int(c[2]), 89, 2);
    withBox->Release();
}

TEST(RaytracerGLWidgetTest, InactiveWindowRefinesOnlyForElevenTicksAfterAChange)
{
    ViewRig rig(160, 120);
    rig.Tick(); // the first scene build
    rayfleet::Engine* engine = rig.view->GetEngine();
    QApplication::setActiveWindow(nullptr);
    ASSERT_FALSE(rig.view->isActiveWindow());
    // The build gave 11 steps; the first tick used one of them.
    for (int i = 0; i < 15; ++i)
        rig.Tick();
    engine->WaitForPass();
    EXPECT_EQ(engine->Frame().PrepareCount(), 11);
    EXPECT_FALSE(engine->HasPendingSteps());
    // A change made from elsewhere gives 11 more ticks, starting over with a rebuild.
    AddBoxNode(rig.scene.scene, QStringLiteral("box"), {{-1, -1, 0}, {1, 1, 2}});
    for (int i = 0; i < 15; ++i)
        rig.Tick();
    engine->WaitForPass();
    EXPECT_EQ(engine->Rebuilds(), 2);
    EXPECT_EQ(engine->Frame().PrepareCount(), 11);
}

TEST(RaytracerGLWidgetTest, CollapsedViewKeepsItsLastSize)
{
    ViewRig rig(160, 120);
    rig.Tick();
    rayfleet::Engine* engine = rig.view->GetEngine();
    EXPECT_EQ(engine->Width(), 160);
    rig.view->makeCurrent();
    rig.view->resizeGL(160, 0);
    rig.Tick();
    engine->WaitForPass();
    EXPECT_EQ(engine->Width(), 160);
    EXPECT_EQ(engine->Height(), 120);
    const auto extents = engine->Scene().GetCamera().GetExtents();
    EXPECT_TRUE(std::isfinite(extents.first));
    EXPECT_TRUE(std::isfinite(extents.second));
}

} // namespace
