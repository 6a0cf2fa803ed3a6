// "cartana render" with the OpenGL still renderer: a saved project becomes a picture, and a
// run without a usable display fails with a message instead of writing a blank picture.
#include <vortatest/mesh_fixtures.h>
#include <vortatest/test_host.h>

#include <hostcore/document.h>
#include <hostcore/documents_manager.h>
#include <hostcore/free_camera.h>
#include <hostcore/host_application.h>
#include <hostcore/host_scene.h>

#include <vorta/IPlugin.h>

#include <QDir>
#include <QImage>
#include <QPluginLoader>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the built cartana program as a child process and judges it by its exit code, its output and
// the picture file it leaves. The fixture saves a small project with a red box through a host in
// this process, and Run starts the program on that file with a chosen Qt platform. The last test
// skips the fixture and renders the sample project from the source tree. Programs are started from
// the folder BinaryDir gives, which falls back to the current directory when the variable is not
// set.
QString BinaryDir()
{
    return qEnvironmentVariable("CARTANA_BINARY_DIR", QDir::currentPath());
}

// A failed ASSERT in SetUp keeps the test body from running, so the tests can count on a saved
// project.
class RenderCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        // This host lives only until SetUp returns; what passes to the child process is the
        // project file.
        TestHost host;
        QPluginLoader projxml(
            QDir(qEnvironmentVariable("CARTANA_PLUGIN_DIR")).filePath(QStringLiteral("libprojxml.so")));
        auto* plugin = qobject_cast<IPlugin*>(projxml.instance());
        ASSERT_NE(plugin, nullptr) << projxml.errorString().toStdString();
        // The plug-in is initialised before the document is created and saved, and SaveDocument
        // below relies on that order.
        plugin->Initialize(host.Context());
        Document* document = host.NewDocument(false);
        HostScene* scene = document->HostSceneObject();
        QVariantMap red;
        red.insert(QStringLiteral("diffuse-tint"), QStringLiteral("#ff0000"));
        red.insert(QStringLiteral("reflection-level"), QStringLiteral("0"));
        AddBoxNode(scene, QStringLiteral("Box"), {{-1, -1, 0}, {1, 1, 2}}, QStringLiteral("Red"), red);
        scene->Camera()->SetAll({0, 0, 1}, false, 10, 90, 20, 40, 4.0f / 3.0f, 0, 10);
        project = work.filePath(QStringLiteral("sample.cartana"));
        host.App().DocumentsList()->SaveDocument(document, project);
        // The outcome of the save is judged by the file, as nothing is read from the call itself.
        ASSERT_TRUE(QFileInfo::exists(project));
    }

    // Starts the program, waits up to 60 seconds and returns its exit code. A timeout is recorded
    // as a failure without ending the test, since a function returning a value cannot use ASSERT.
    int Run(const QStringList& arguments, const QString& platform, QString* output = nullptr)
    {
        QProcess process;
        // The child starts from a copy of this process's environment, so changes made here do not
        // leak into other tests.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        if (platform == QLatin1String("offscreen")) {
            // No X server at all: no GL context can be made.
            environment.remove(QStringLiteral("DISPLAY"));
        }
        // Makes Qt's xcb platform create its contexts through GLX; the offscreen platform does not
        // read it.
        environment.insert(QStringLiteral("QT_XCB_GL_INTEGRATION"), QStringLiteral("xcb_glx"));
        environment.insert(QStringLiteral("CARTANA_SETTINGS"), work.filePath(QStringLiteral("settings.ini")));
        process.setProcessEnvironment(environment);
        process.start(QDir(BinaryDir()).filePath(QStringLiteral("bin/cartana")), arguments);
        EXPECT_TRUE(process.waitForFinished(60000));
        // Standard output comes first and errors after it, so the text does not show how the two
        // were interleaved.
        if (output) {
            *output =
                QString::fromLocal8Bit(process.readAllStandardOutput() + process.readAllStandardError());
        }
        return process.exitCode();
    }

    // The folder and what is in it, project, settings and pictures, are removed when the fixture
    // is destroyed.
    QTemporaryDir work;
    QString project;
};

TEST_F(RenderCommandTest, AProjectIsRenderedToAPicture)
{
    const QString picture = work.filePath(QStringLiteral("out.png"));
    QString output;
    const int code =
        Run({QStringLiteral("render"), project, QStringLiteral("-o"), picture, QStringLiteral("--renderer"),
             QStringLiteral("renderer.gl.advanced"), QStringLiteral("--size"), QStringLiteral("80x60")},
            QStringLiteral("xcb"), &output);
    ASSERT_EQ(code, 0) << output.toStdString();
    const QImage image(picture);
    ASSERT_EQ(image.size(), QSize(80, 60));
    // A copy is kept in the binary folder because the original goes with the temporary one.
    image.save(QDir(BinaryDir()).filePath(QStringLiteral("test-artifacts/vistagl_render_command.png")));
    // The red box in the middle, on the grey floor that fills the rest of the frame.
    const QColor middle = image.pixelColor(40, 30);
    // Red must lead green by more than 20, so a grey or blank frame fails here.
    EXPECT_GT(middle.red(), middle.green() + 20);
    // A pixel near the lower left corner, on the last row but one of 60. Nearly equal channels
    // mean grey, and its green must exceed that of the red box.
    const QColor corner = image.pixelColor(1, 58);
    EXPECT_NEAR(corner.red(), corner.green(), 3);
    EXPECT_NEAR(corner.green(), corner.blue(), 3);
    EXPECT_GT(corner.green(), middle.green());
    EXPECT_TRUE(output.contains(QStringLiteral("100%"))) << output.toStdString();
}

TEST_F(RenderCommandTest, WithoutAGlDisplayTheRunFailsAndWritesNoPicture)
{
    const QString picture = work.filePath(QStringLiteral("none.png"));
    QString output;
    const int code =
        Run({QStringLiteral("render"), project, QStringLiteral("-o"), picture, QStringLiteral("--renderer"),
             QStringLiteral("renderer.gl.advanced"), QStringLiteral("--size"), QStringLiteral("32x32")},
            QStringLiteral("offscreen"), &output);
    EXPECT_NE(code, 0) << output.toStdString();
    // The exit code alone is not enough: a file left behind could be taken for a finished picture.
    EXPECT_FALSE(QFileInfo::exists(picture));
}

} // namespace

namespace {

// QT_QPA_PLATFORM is not set here, so the child uses whatever platform the surrounding environment
// selects.
TEST(SampleRenderTest, TheSampleProjectIsRenderedWithTheOpenGlRenderer)
{
    const QString sample =
        QDir(qEnvironmentVariable("CARTANA_SOURCE_DIR")).filePath(QStringLiteral("samples/boxes.cartana"));
    if (!QFileInfo::exists(sample)) {
        GTEST_SKIP() << "no sample project";
    }
    QTemporaryDir work;
    const QString picture = work.filePath(QStringLiteral("boxes.png"));
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_XCB_GL_INTEGRATION"), QStringLiteral("xcb_glx"));
    environment.insert(QStringLiteral("CARTANA_SETTINGS"), work.filePath(QStringLiteral("settings.ini")));
    process.setProcessEnvironment(environment);
    process.start(QDir(BinaryDir()).filePath(QStringLiteral("bin/cartana")),
                  {QStringLiteral("render"), sample, QStringLiteral("-o"), picture,
                   QStringLiteral("--renderer"), QStringLiteral("renderer.gl.advanced"),
                   QStringLiteral("--size"), QStringLiteral("160x120")});
    // An ASSERT, because the exit code and the picture mean nothing until the process has ended.
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QImage image(picture);
    ASSERT_EQ(image.size(), QSize(160, 120));
    // Boxes with their pictures: many colours, not a blank frame.
    QSet<QRgb> colours;
    // Every fourth pixel both ways gives 40 x 30 = 1200 samples. The mask drops alpha and the low
    // four bits of each channel, so 0x81 and 0x8e both count as 0x80 and slight noise does not
    // pass for many colours.
    for (int y = 0; y < image.height(); y += 4) {
        for (int x = 0; x < image.width(); x += 4) {
            colours.insert(image.pixel(x, y) & 0xf0f0f0);
        }
    }
    EXPECT_GT(colours.size(), 20);
}

} // namespace
