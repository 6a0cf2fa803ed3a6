// The built orbitnav plug-in in the stand-in host: what it gives each document window.
#include <vortatest/built_plugin.h>

#include <hostcore/document.h>
#include <hostcore/documents_manager.h>
#include <vortatest/test_host.h>

#include <vorta/Scene.h>
#include <vorta/Settings.h>

#include <QAction>
#include <QApplication>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Starts orbitnav alone, without the OpenGL plug-in, in a host whose windows record what they are
// given. The plug-in is initialized here, before a test opens its document, and is declared ahead
// of the host so that it outlives it.
class OrbitnavPluginTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(orbitnav.plugin) << orbitnav.loader.errorString().toStdString();
        host.App().InitializePlugins({orbitnav.plugin});
    }

    BuiltPlugin orbitnav{"orbitnav"};
    TestHost host;
};

TEST_F(OrbitnavPluginTest, IsThePluginObjectOfItsLibrary)
{
    EXPECT_TRUE(orbitnav.object->inherits("MouseAndCameraPlugin"));
    EXPECT_EQ(orbitnav.object->metaObject()->className(), QStringLiteral("MouseAndCameraPlugin"));
    // A plug-in loader hands out one root object per library, so this must be the same pointer and
    // not merely the same class.
    EXPECT_EQ(orbitnav.loader.instance(), orbitnav.object);
    EXPECT_EQ(orbitnav.loader.metaData().value("IID").toString(), "com.quorvex.cartana.IPlugin");
    EXPECT_EQ(orbitnav.loader.metaData().value("MetaData").toObject().value("deliverable").toString(),
              "orbitnav");
}

TEST_F(OrbitnavPluginTest, EveryWindowGetsTheHandlersAndTheCameraPane)
{
    Document* document = host.NewDocument(true);
    RecordingUserInterface* ui = host.WindowOf(document);
    ASSERT_TRUE(ui);

    std::vector<int> priorities;
    // The comparison covers order as well as values: the listeners must be listed from 20 up to
    // 200.
    for (IDisplayEventsListener* listener : ui->events.Listeners())
        priorities.push_back(listener->GetPriority());
    EXPECT_EQ(priorities, (std::vector<int>{20, 100, 200}));

    // The handlers are looked for among the scene's children by class name, which needs none of
    // the plug-in's headers. Other children may be there too, in whatever order.
    QStringList handlers;
    for (QObject* child : document->Scene()->children())
        handlers << child->metaObject()->className();
    EXPECT_TRUE(handlers.contains("HandlerGizmo"));
    EXPECT_TRUE(handlers.contains("HandlerCamera"));
    EXPECT_TRUE(handlers.contains("HandlerDepthOfField"));

    ASSERT_EQ(ui->panels.size(), 1u);
    EXPECT_EQ(ui->panels[0].side, 1);
    EXPECT_EQ(ui->panels[0].order, 50);
    EXPECT_TRUE(ui->panels[0].scrollable);
    EXPECT_EQ(ui->panels[0].buttonId, "camera");
    EXPECT_TRUE(ui->panels[0].widget->inherits("CameraSettings"));
    EXPECT_TRUE(ui->panels[0].widget->inherits("QFrame"));

    QStringList toolbar;
    for (const auto& button : ui->toolbar)
        toolbar << button.buttonId;
    EXPECT_EQ(toolbar,
              (QStringList{"gizmoselect", "gizmomove", "gizmorotate", "gizmoscale", "gizmocamera", ""}));
    EXPECT_TRUE(ui->FindAction("Camera Center"));

    // The wheel goes to the camera, with the application's setting.
    host.Context()->Settings()->SetValue("MainWindow/InvertMouseWheelZoom", false);
    // The setting changes after the window got its handlers, so it must be read when the wheel
    // turns. With inversion off, a notch of 120 divides the distance by 1.07: 107 / 1.07 = 100.
    IFreeCamera* camera = document->Scene()->GetCamera();
    camera->SetDistance(107.0f);
    ui->events.Wheel(120, QPoint(10, 10));
    EXPECT_NEAR(camera->GetDistance(), 100.0f, 1e-3);
}

TEST_F(OrbitnavPluginTest, AWindowlessDocumentGetsNothing)
{
    Document* document = host.NewDocument(false);
    // The scene may have other children; only class names that start with Handler count against
    // it.
    for (QObject* child : document->Scene()->children())
        EXPECT_FALSE(QByteArray(child->metaObject()->className()).startsWith("Handler"));
}

TEST_F(OrbitnavPluginTest, ClosingTheDocumentTakesTheHandlersAway)
{
    Document* document = host.NewDocument(true);
    RecordingUserInterface* ui = host.WindowOf(document);
    // Makes sure there are handlers to take away, or the rest would prove nothing.
    ASSERT_EQ(ui->events.Listeners().size(), 3u);
    // The host deletes the window before the scene and its handlers.
    host.App().DocumentsList()->CloseDocument(document);
    // Runs the deletions that closing left for later while the plug-in is still loaded. From here
    // on document and ui must not be used.
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(host.App().DocumentsList()->Documents().isEmpty());
}

} // namespace
