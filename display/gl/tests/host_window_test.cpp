// The plug-in in a real host: the hardware check and its registrations, and the view in a
// document window showing a box from the box generators, saved as a picture.
#include <GL/glew.h>

#include "advanced_gl_widget.h"
#include "display_advanced_gl.h"
#include "plugin_context.h"

#include <vortatest/test_host.h>

#include <hostcore/document.h>
#include <hostcore/documents_manager.h>
#include <hostcore/free_camera.h>
#include <hostcore/host_application.h>
#include <hostcore/host_logger.h>
#include <hostcore/host_scene.h>
#include <hostcore/light_node.h>
#include <hostcore/mesh_node.h>
#include <hostcore/registries.h>
#include <hostui/main_window.h>
#include <hostui/window_layer.h>

#include <vorta/Display.h>
#include <vorta/IPlugin.h>

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPluginLoader>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Runs the plug-in inside a HostApplication whose documents list opens its windows through a
// WindowLayer. The tests follow the start-up report in the host's log, the place of the registered
// driver among others, and a box drawn in a shown window. Settle is used once a window is shown
// and again at tear-down: processEvents does not deliver deferred deletions by itself, so they are
// sent explicitly, and several rounds handle events that earlier ones have posted. The first and
// last tests need a working OpenGL driver, since they require the hardware check to pass.
void Settle()
{
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The plug-in is a plain member, so it outlives the host, which TearDown destroys before the
// fixture itself goes.
class HostWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host = std::make_unique<HostApplication>(TestHost::DefaultOptions());
        // The layer is built from the host and its documents list, so the host comes first; the
        // list then gets a plain pointer to a layer it does not own.
        layer = std::make_unique<WindowLayer>(host.get(), host->DocumentsList());
        host->DocumentsList()->SetWindowLayer(layer.get());
    }
    void TearDown() override
    {
        // The order matters: the host shuts down while the layer is still attached, the list then
        // drops its pointer, and after that the layer and the host are destroyed. Resetting the
        // layer earlier would leave the list pointing at a deleted object.
        host->Shutdown();
        host->DocumentsList()->SetWindowLayer(nullptr);
        layer.reset();
        host.reset();
        Settle();
        // The application context is cleared after Settle, so deletions still pending from this
        // test run before it goes and the next test starts without it.
        vistagl::SetApplicationContext(nullptr);
    }
    QStringList Log() const { return host->HostLog()->FormattedLines(); }
    // Gives the index of the first line containing the text, or -1 when there is none.
    int LogIndex(const QString& text) const
    {
        const QStringList lines = Log();
        for (int i = 0; i < lines.size(); ++i) {
            if (lines[i].contains(text)) {
                return i;
            }
        }
        return -1;
    }

    std::unique_ptr<HostApplication> host;
    std::unique_ptr<WindowLayer> layer;
    DisplayAdvancedGL plugin;
};

TEST_F(HostWindowTest, TheHardwareCheckReportsAndRegistersTheView)
{
    plugin.Initialize(host.get());
    ASSERT_TRUE(plugin.Supported());
    // This expectation holds on a machine whose driver does not name Intel.
    EXPECT_FALSE(plugin.IntelGraphics());
    const char* order[] = {"Advanced OpenGL check hardware support:",
                           "Setting OpenGL context...",
                           "Getting OpenGL info...",
                           "OpenGL version: ",
                           "OpenGL vendor: ",
                           "OpenGL renderer: ",
                           "GLSL version: ",
                           "OpenGL extensions:",
                           " - Frame buffer: ARB-based",
                           " - glCopyTexImage2D: SUPPORTED",
                           " - Depth textures: SUPPORTED",
                           " - Cube map textures: SUPPORTED",
                           " - Mipmap generation: SUPPORTED"};
    // Starting at -1 makes a missing first text fail too, because LogIndex then returns -1 and -1
    // is not greater than -1. Later texts must be found below the line of the one before.
    int previous = -1;
    for (const char* text : order) {
        const int index = LogIndex(QLatin1String(text));
        EXPECT_GT(index, previous) << text;
        previous = index;
    }
    const auto drivers = host->DisplayDrivers()->Drivers();
    ASSERT_FALSE(drivers.isEmpty());
    EXPECT_EQ(drivers.front().first, QStringLiteral("drivers.display.gl.advanced"));
    EXPECT_EQ(drivers.front().second, QStringLiteral("Advanced GL"));
}

TEST_F(HostWindowTest, TheRegistrationsCarryTheirTitlesOrderAndKind)
{
    // A rival driver between the two order values: the view goes before it, except on Intel
    // graphics.
    struct Case
    {
        bool intel;
        int ourPlace;
    } cases[] = {{false, 0}, {true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.intel);
        // A fresh application for each case keeps the registries empty but for the rival and our
        // own entries; the fixture's host is not used here.
        HostApplication application(TestHost::DefaultOptions());
        application.DisplayDrivers()->RegisterDisplayDriver(QStringLiteral("drivers.test.rival"),
                                                            QStringLiteral("Rival"), 200);
        // The Intel flag is passed in by hand, so both orders are tested whatever driver the
        // machine has.
        DisplayAdvancedGL::Register(&application, c.intel);
        const auto drivers = application.DisplayDrivers()->Drivers();
        // Stops the test before the list is indexed with a place of 0 or 1.
        ASSERT_EQ(drivers.size(), 2);
        EXPECT_EQ(drivers[c.ourPlace].first, QStringLiteral("drivers.display.gl.advanced"));
        EXPECT_EQ(drivers[c.ourPlace].second, QStringLiteral("Advanced GL"));
        EXPECT_EQ(application.PropertiesPages()->Pages(),
                  QStringList{QStringLiteral("properties.page.AdvancedGL")});
        EXPECT_EQ(application.Renderers()->RendererIds(),
                  QStringList{QStringLiteral("renderer.gl.advanced")});
        EXPECT_EQ(application.Renderers()->RendererTitles(), QStringList{QStringLiteral("OpenGL Advanced")});
        EXPECT_EQ(application.RenderersList()->RendererKind(QStringLiteral("renderer.gl.advanced")), 2);
        application.Shutdown();
    }
}

TEST_F(HostWindowTest, ABoxShowsInTheWindowOverTheFloorAndIsSavedAsAPicture)
{
    plugin.Initialize(host.get());
    ASSERT_TRUE(plugin.Supported());
    // Destroying a QPluginLoader does not unload its library, so the generator's code is still
    // there when TearDown shuts the host down after this local has gone.
    QPluginLoader boxes(
        QDir(qEnvironmentVariable("CARTANA_PLUGIN_DIR")).filePath(QStringLiteral("libcartonry.so")));
    auto* boxesPlugin = qobject_cast<IPlugin*>(boxes.instance());
    ASSERT_NE(boxesPlugin, nullptr) << boxes.errorString().toStdString();
    // Must come before CreateMesh below, which asks for a box generator by its id.
    boxesPlugin->Initialize(host.get());

    Document* document = host->DocumentsList()->NewDocument(true);
    MainWindow* window = layer->WindowOf(document);
    ASSERT_NE(window, nullptr);
    // The cast succeeds only if the window took this plug-in's view as its own.
    auto* view = qobject_cast<AdvancedGLWidget*>(window->View());
    ASSERT_NE(view, nullptr);
    HostScene* scene = document->HostSceneObject();
    MeshNode* box = scene->CreateMesh(QStringLiteral("Box"), QStringLiteral("generator.Boxes.Box"));
    scene->AddNode(box, nullptr);
    LightNode* light = scene->CreateLight(QStringLiteral("Light"));
    scene->AddNode(light, nullptr);
    const TBBox<float> bounds = box->GetBBox();
    ASSERT_TRUE(bounds.IsValid());
    const TVec3<float> size = bounds.max - bounds.min;
    // Light and camera are placed in multiples of the longest side, so the picture does not depend
    // on the box's default size. For a box from (0, 0, 0) to (10, 20, 30) the extent is 30, the
    // light stands at (-30, -60, 60) and the camera gets 90.
    const float extent = std::max(size.x, std::max(size.y, size.z));
    light->SetCastShadows(false);
    light->SetTranslation({bounds.min.x - extent, bounds.min.y - 2 * extent, bounds.max.z + extent}, false);
    const TVec3<float> centre = (bounds.min + bounds.max) * 0.5f;
    scene->Camera()->SetAll(centre, false, extent * 3.0f, 60, 20, 40, 4.0f / 3.0f, 0, extent * 3.0f);

    window->resize(900, 640);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // Lets the pending paint and resize events run, as the renderer is expected to exist from here
    // on.
    Settle();
    ASSERT_NE(view->Renderer(), nullptr);

    QImage picture = window->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // The view is rendered separately and painted over its own place in the grabbed window, so the
    // saved picture shows the frame whatever the grab caught there.
    const QImage frame = view->RenderOffscreen(view->width(), view->height());
    ASSERT_FALSE(frame.isNull());
    {
        // The inner block ends the painter before the picture is saved; an image should not be
        // used elsewhere while a painter is active on it.
        QPainter painter(&picture);
        painter.drawImage(view->mapTo(window, QPoint(0, 0)), frame);
    }
    // The box in the middle of the view is neither the background nor the floor.
    const QColor middle = frame.pixelColor(frame.width() / 2, frame.height() / 2);
    const QColor corner = frame.pixelColor(2, 2);
    // The differences of the three channels are added up. (120, 100, 90) against (100, 95, 85)
    // gives 20 + 5 + 5 = 30, which is just not enough.
    EXPECT_GT(std::abs(middle.red() - corner.red()) + std::abs(middle.green() - corner.green()) +
                  std::abs(middle.blue() - corner.blue()),
              30);
    EXPECT_TRUE(Log().filter(QStringLiteral("Failed")).isEmpty()) << Log().join('\n').toStdString();

    const QString folder = QDir(qEnvironmentVariable("CARTANA_BINARY_DIR", QDir::currentPath()))
                               .filePath(QStringLiteral("test-artifacts"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = QDir(folder).filePath(QStringLiteral("vistagl_host_window.png"));
    ASSERT_TRUE(picture.save(path, "PNG"));
    // Reading the file back shows that it decodes, not merely that save reported success.
    EXPECT_EQ(QImage(path).size(), picture.size());
}

} // namespace
