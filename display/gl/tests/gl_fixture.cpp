/*
 * Keeps one GL context for the whole test program and builds a new host, captured log and scene
 * for each test. A test places boxes, lights and the camera in the scene, and Render draws it
 * through a view that is made on first use. The colour helpers at the end turn the resulting image
 * into numbers that tests can compare.
 */
#include "gl_fixture.h"

#include "framebuffer_functions.h"
#include "plugin_context.h"

#include <vortatest/mesh_fixtures.h>

#include <hostcore/free_camera.h>
#include <hostcore/light_node.h>
#include <hostcore/mesh_node.h>

#include <QGLWidget>

QGLWidget* GlTest::shared = nullptr;

void GlTest::SetUpTestSuite()
{
    // Runs once for each test suite, so later suites reuse the context made by the first.
    if (shared) {
        return;
    }
    shared = new QGLWidget(nullptr, nullptr, Qt::WindowFlags());
    ASSERT_TRUE(shared->isValid()) << "no GL context: run under xvfb-run with QT_XCB_GL_INTEGRATION=xcb_glx";
    shared->makeCurrent();
    // GLEW looks up its entry points in the current context, so makeCurrent comes before it and
    // the framebuffer table after it.
    ASSERT_EQ(glewInit(), GLenum(GLEW_OK));
    vistagl::Framebuffers().Init();
}

void GlTest::MakeSharedCurrent()
{
    shared->makeCurrent();
}

void GlTest::SetUp()
{
    ASSERT_TRUE(shared && shared->isValid());
    host.reset(new TestHost);
    context.reset(new CapturingContext(host->Context()));
    vistagl::SetApplicationContext(context.get());
    scene = host->NewScene();
    LookAt({0, 0, 1}, 10, 90, 20);
}

void GlTest::TearDown()
{
    // The view was attached to the scene and the log, so it goes before their owners. Its context
    // goes with it, hence the shared one is made current next.
    view.reset();
    MakeSharedCurrent();
    host.reset();
    vistagl::SetApplicationContext(nullptr);
    context.reset();
}

void GlTest::LookAt(const TVec3<float>& centre, float distance, float h, float v, float fov, float aspect)
{
    scene->Camera()->SetAll(centre, false, distance, h, v, fov, aspect, 0.0f, distance);
}

MeshNode* GlTest::AddBox(const QString& name, const TBBox<float>& box, const QString& colour, float opacity,
                         QVariantMap extra)
{
    QVariantMap parameters;
    parameters.insert(QStringLiteral("diffuse-tint"), colour);
    parameters.insert(QStringLiteral("opacity"), QString::number(opacity));
    parameters.insert(QStringLiteral("reflection-level"), QStringLiteral("0"));
    parameters.insert(QStringLiteral("reflection-blur"), QStringLiteral("0"));
    parameters.insert(QStringLiteral("specular-level"), QStringLiteral("0"));
    // Inserted last, so a key given in extra replaces the default set above.
    for (auto it = extra.cbegin(); it != extra.cend(); ++it) {
        parameters.insert(it.key(), it.value());
    }
    return AddBoxNode(scene, name, box, name, parameters);
}

LightNode* GlTest::AddLight(const TVec3<float>& position, bool castShadows)
{
    LightNode* light = scene->CreateLight(QStringLiteral("Light"));
    scene->AddNode(light, nullptr);
    light->SetCastShadows(castShadows);
    light->SetTranslation(position, false);
    return light;
}

AdvancedGLWidget* GlTest::MakeView()
{
    view.reset(new AdvancedGLWidget);
    view->Attach(scene, &events, &context->log);
    view->makeCurrent();
    return view.get();
}

QImage GlTest::Render(int width, int height)
{
    if (!view) {
        MakeView();
    }
    return view->RenderOffscreen(width, height);
}

QColor MeanColour(const QImage& image, int x, int y, int radius)
{
    int r = 0, g = 0, b = 0, n = 0;
    for (int j = y - radius; j <= y + radius; ++j) {
        for (int i = x - radius; i <= x + radius; ++i) {
            // Pixels outside the image are neither added nor counted, so a square over the edge
            // gives the mean of its inner part. If none is inside, the result is an invalid
            // colour.
            if (i < 0 || j < 0 || i >= image.width() || j >= image.height()) {
                continue;
            }
            const QColor c = image.pixelColor(i, j);
            r += c.red();
            g += c.green();
            b += c.blue();
            ++n;
        }
    }
    return n ? QColor(r / n, g / n, b / n) : QColor();
}

int Brightness(const QColor& colour)
{
    return colour.red() + colour.green() + colour.blue();
}
