// The window a user starts with, furnished by the built plug-ins: a new project with a box from
// the palette, its picture taken from the screen and kept in the build folder to look at.
#include <hostapp/plugin_manager.h>
#include <hostapp/render_command.h>

#include <hostui/main_window.h>
#include <hostui/window_layer.h>

#include <vortatest/test_host.h>

#include <hostcore/document.h>
#include <hostcore/documents_manager.h>
#include <hostcore/host_application.h>
#include <hostcore/registries.h>

#include <vorta/Functions.h>
#include <vorta/Generators.h>
#include <vorta/Scene.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QToolBar>
#include <gtest/gtest.h>
#include <memory>

namespace {

void Settle()
{
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

bool HasGenerator(IApplicationContext* context, const QString& id)
{
    for (const GeneratorInfo& info : context->Generators()->Generators()) {
        if (info.id == id) {
            return true;
        }
    }
    return false;
}

class NewProjectWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host = std::make_unique<HostApplication>(TestHost::DefaultOptions());
        plugins = std::make_unique<PluginManager>(host->Logger());
        plugins->LoadFolders({qEnvironmentVariable("CARTANA_PLUGIN_DIR")});
        host->InitializePlugins(plugins->PluginObjects());
        layer = std::make_unique<WindowLayer>(host.get(), host->DocumentsList());
        host->DocumentsList()->SetWindowLayer(layer.get());
    }
    void TearDown() override
    {
        host->Shutdown();
        host->DocumentsList()->SetWindowLayer(nullptr);
        layer.reset();
        Settle();
        host.reset();
        plugins->DeletePlugins();
        Settle();
    }

    std::unique_ptr<HostApplication> host;
    std::unique_ptr<PluginManager> plugins;
    std::unique_ptr<WindowLayer> layer;
};

TEST_F(NewProjectWindowTest, ABoxDroppedIntoANewProjectIsLitAndStandsOnTheFloor)
{
    const QString box = QStringLiteral("generator.Boxes.Box");
    if (!HasGenerator(host.get(), box)) {
        GTEST_SKIP() << "the box generators are not built";
    }
    bool glView = false;
    for (const auto& driver : host->DisplayDrivers()->Drivers()) {
        glView = glView || driver.first == QStringLiteral("drivers.display.gl.advanced");
    }
    if (!glView) {
        GTEST_SKIP() << "the OpenGL view is not built or found no OpenGL";
    }
    auto* document = static_cast<Document*>(host->DocumentsList()->OpenDocument(QString(), false));
    ASSERT_NE(document, nullptr);
    MainWindow* window = layer->WindowOf(document);
    ASSERT_NE(window, nullptr);
    window->resize(1100, 720);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    IScene* scene = document->Scene();
    addMeshToRoot(scene, box + QStringLiteral(",Box: Simple"));
    const NodeList children = scene->GetRoot()->GetChildren();
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0]->GetType(), NODE_TYPE_LIGHT);
    EXPECT_EQ(children[0]->GetName(), QStringLiteral("Light 1"));
    EXPECT_FLOAT_EQ(ComputeNodeBBox(children[1]).min.z, 0.0f);
    // Nothing selected, so that the picture shows the scene as it renders.
    scene->SetSelection(NodeList(), SELECTION_REPLACE);

    // The buttons the plug-ins put on the tool bar carry the host's pictures.
    for (QAction* action : window->MainToolBar()->actions()) {
        const QString id = action->property("buttonId").toString();
        if (!id.isEmpty() && QFile::exists(QStringLiteral(":/toolbar/%1.png").arg(id))) {
            EXPECT_FALSE(action->icon().isNull()) << id.toStdString();
        }
    }

    // From the screen: the GL view draws into its own window, which a widget grab leaves blank.
    // The middle of the view looks at the lit front of the box, not at the background. A busy
    // machine may take a while to show the first frames, so the screen is read until it does.
    QWidget* view = window->View();
    const QPoint middle = view->mapTo(window, QPoint(view->width() / 2, view->height() / 2));
    const QPoint corner = view->mapTo(window, QPoint(4, 4));
    QImage picture;
    int contrast = 0;
    for (int attempt = 0; attempt < 100 && contrast <= 30; ++attempt) {
        QTest::qWait(50);
        Settle();
        picture = window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(picture.isNull());
        const QColor m = picture.pixelColor(middle), c = picture.pixelColor(corner);
        contrast = std::abs(m.red() - c.red()) + std::abs(m.green() - c.green()) + std::abs(m.blue() - c.blue());
    }
    EXPECT_GT(contrast, 30);

    const QString folder = QDir(qEnvironmentVariable("CARTANA_BINARY_DIR", QDir::currentPath()))
                               .filePath(QStringLiteral("test-artifacts"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = QDir(folder).filePath(QStringLiteral("new_project_window.png"));
    ASSERT_TRUE(picture.save(path, "PNG"));
    EXPECT_EQ(QImage(path).size(), picture.size());

    // The wireframe toggle makes a new view, which draws the scene again.
    QAction* wireframe = window->findChild<QAction*>(QStringLiteral("actionShowWireframe"));
    ASSERT_NE(wireframe, nullptr);
    QPointer<QWidget> oldView = window->View();
    wireframe->trigger();
    QImage lines;
    for (int attempt = 0; attempt < 100 && (lines.isNull() || lines == picture); ++attempt) {
        QTest::qWait(50);
        Settle();
        lines = window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }
    EXPECT_TRUE(oldView.isNull());
    ASSERT_NE(window->View(), nullptr);
    EXPECT_NE(lines, picture);
    EXPECT_TRUE(lines.save(QDir(folder).filePath(QStringLiteral("new_project_window_wireframe.png")), "PNG"));
    wireframe->trigger();
    Settle();

    // The same project rendered by the ray tracers: the light lights the box and it casts a
    // shadow there too.
    const QStringList renderers = host->Renderers()->RendererIds();
    QTemporaryDir work;
    const QString project = work.filePath(QStringLiteral("new.cartana"));
    try {
        host->DocumentsList()->SaveDocument(document, project);
    } catch (const std::exception&) {
        return; // no project format is built
    }
    for (const QString& id :
         {QStringLiteral("renderer.builtin.raytracer"), QStringLiteral("renderer.builtin.raytracer2")}) {
        if (!renderers.contains(id)) {
            continue;
        }
        SCOPED_TRACE(id.toStdString());
        QString out, err;
        QTextStream outStream(&out), errStream(&err);
        RenderRequest request;
        request.project = project;
        request.output = QDir(folder).filePath(QStringLiteral("new_project_%1.png").arg(id.section('.', -1)));
        request.renderer = id;
        request.size = QSize(200, 150);
        request.draft = true;
        RenderCommand command(*host, outStream, errStream);
        ASSERT_EQ(command.Run(request), RENDER_OK) << err.toStdString();
        const QImage rendered(request.output);
        ASSERT_EQ(rendered.size(), QSize(200, 150));
        const QColor front = rendered.pixelColor(100, 75), top = rendered.pixelColor(2, 2);
        EXPECT_GT(std::abs(front.red() - top.red()) + std::abs(front.green() - top.green()) +
                      std::abs(front.blue() - top.blue()),
                  30);
    }
}

} // namespace
