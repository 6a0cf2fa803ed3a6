// The built plug-in with the real kd-tree ray tracer: "Quick Render..." renders a small scene in
// the rendering dialog, the result is saved through the result panel, and a picture of the
// dialog in its result state is kept in the build folder for people to look at.
#include <vortatest/built_plugin.h>

#include <hostcore/document.h>
#include <hostcore/host_scene.h>
#include <vortatest/mesh_fixtures.h>
#include <vortatest/test_host.h>

#include <vorta/Images.h>
#include <vorta/Render.h>
#include <vorta/Scene.h>
#include <vorta/Settings.h>

#include <QDialog>
#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>

namespace {

const int kWidth = 320;
const int kHeight = 240;

QVariantMap Matte(const char* tint)
{
    return {{"diffuse-tint", QString::fromLatin1(tint)},
            {"opacity", "1"},
            {"specular-level", "0"},
            {"reflection-level", "0"}};
}

class EndToEndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kdcaster.plugin) << kdcaster.loader.errorString().toStdString();
        ASSERT_TRUE(rendersteps.plugin) << rendersteps.loader.errorString().toStdString();
        host.App().InitializePlugins({kdcaster.plugin, rendersteps.plugin});
        ASSERT_TRUE(host.Context()->Renderers()->RendererIds().contains("renderer.builtin.raytracer"));
        document = host.NewDocument(true);
        ui = host.WindowOf(document);
        HostScene* scene = document->HostSceneObject();
        AddBoxNode(scene, QStringLiteral("Box"), {{-1.0f, -1.0f, 0.0f}, {1.0f, 1.0f, 1.5f}},
                   QStringLiteral("Box"), Matte("0.9,0.4,0.1"));
        AddBoxNode(scene, QStringLiteral("Lid"), {{-0.6f, -0.6f, 1.5f}, {0.6f, 0.6f, 1.9f}},
                   QStringLiteral("Lid"), Matte("0.2,0.5,0.9"));
        INode* light = scene->GetRoot()->AddLight(QStringLiteral("Light"));
        qobject_cast<ITransformations*>(light)->SetTranslation({-3.0f, -2.0f, 5.0f}, false);
        scene->GetCamera()->SetAll({0.0f, 0.0f, 0.8f}, false, 7.0f, 35.0f, 25.0f, 40.0f, 4.0f / 3.0f, 0.0f,
                                   1.0f);
        scene->SetMetadata(QStringLiteral("render.width"), kWidth);
        scene->SetMetadata(QStringLiteral("render.height"), kHeight);
        host.Context()->Settings()->SetValue(QStringLiteral("Render/Draft"), true);
    }

    BuiltPlugin kdcaster{"kdcaster"};
    BuiltPlugin rendersteps{"rendersteps"};
    TestHost host;
    Document* document = nullptr;
    RecordingUserInterface* ui = nullptr;
};

TEST_F(EndToEndTest, QuickRenderWithTheRayTracerAndSaveThePicture)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString saved = folder.filePath(QStringLiteral("box.png"));
    const QString artifacts = QDir(qEnvironmentVariable("CARTANA_BINARY_DIR", QDir::currentPath()))
                                  .filePath(QStringLiteral("test-artifacts"));
    ASSERT_TRUE(QDir().mkpath(artifacts));
    const QString screenshot = QDir(artifacts).filePath(QStringLiteral("rendersteps_result_dialog.png"));

    QString className;
    QStringList logLines;
    ui->execCallback = [&](QDialog* dialog) {
        className = QString::fromLatin1(dialog->metaObject()->className());
        dialog->show();
        // The ray tracer renders on its worker threads and reports on this one.
        EXPECT_TRUE(QTest::qWaitFor([dialog] { return dialog->windowTitle() == "Rendering done"; }, 60000));
        QPushButton* save = dialog->findChild<QPushButton*>(QStringLiteral("save"));
        EXPECT_TRUE(save);
        if (!save)
            return int(QDialog::Rejected);
        ui->savePath = saved;
        save->click();
        QTest::qWait(50);
        const QImage picture = dialog->grab().toImage();
        EXPECT_TRUE(picture.save(screenshot, "PNG"));
        // The log, as the result panel shows it.
        dialog->findChild<QPushButton*>(QStringLiteral("log"))->click();
        if (auto* list = dialog->findChild<QListWidget*>(QStringLiteral("log"))) {
            for (int i = 0; i < list->count(); ++i)
                logLines << list->item(i)->text();
        }
        dialog->reject();
        return int(dialog->result());
    };
    ui->FindAction(QStringLiteral("Quick Render..."))->trigger();
    ASSERT_EQ(ui->execCount, 1);
    EXPECT_EQ(className, "RenderingDialog");
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("|").toStdString();

    // The ray tracer's own lines, each after a time of day.
    const QStringList expected{"Render started",    "Generating scene tree",
                               "Rendering preview", "Rendering draft quality image",
                               "Rendering done",    "Done"};
    int found = 0;
    for (const QString& line : logLines) {
        if (found < expected.size() && line.endsWith(": " + expected[found]))
            ++found;
    }
    EXPECT_EQ(found, expected.size()) << logLines.join("\n").toStdString();
    ASSERT_FALSE(logLines.isEmpty());
    EXPECT_TRUE(logLines.last().contains(": Elapsed time: "));

    const QImage picture(saved, "PNG");
    ASSERT_EQ(picture.size(), QSize(kWidth, kHeight));
    std::set<QRgb> colours;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            colours.insert(picture.pixel(x, y));
    // Two boxes, their shading, shadows and the ground: far from one flat colour.
    EXPECT_GT(colours.size(), 20u);
    // The orange box faces the camera in the middle of the picture.
    const QColor middle = picture.pixelColor(kWidth / 2, kHeight * 5 / 8);
    EXPECT_GT(middle.red(), middle.blue());

    // The same rendering made directly through the host gives the same picture.
    QVariantMap props{{"width", kWidth}, {"height", kHeight}, {"draft", true}};
    std::unique_ptr<IRender> direct(host.Context()->Renderers()->CreateRendering(
        QStringLiteral("renderer.builtin.raytracer"), document->Scene(), nullptr, props));
    direct->Start(false);
    IImage* image = direct->GetResult(72);
    ASSERT_NE(image, nullptr);
    const QImage reference = QImage(image->GetBytes(), image->GetWidth(), image->GetHeight(),
                                    image->GetWidth() * 4, QImage::Format_ARGB32)
                                 .copy();
    image->Release();
    // The ray tracer samples at random, so two renderings agree up to their noise: close on
    // average, and nearly every pixel near its counterpart.
    double total = 0.0;
    int far = 0;
    for (int y = 0; y < reference.height(); ++y) {
        for (int x = 0; x < reference.width(); ++x) {
            const QColor a = picture.pixelColor(x, y);
            const QColor b = reference.pixelColor(x, y);
            const int d = std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                                    std::abs(a.blue() - b.blue())});
            total += d;
            far += d > 64;
        }
    }
    const double pixels = double(reference.width()) * reference.height();
    EXPECT_LT(total / pixels, 10.0);
    EXPECT_LT(far, int(pixels * 0.02));

    const QImage kept(screenshot);
    EXPECT_FALSE(kept.isNull());
    EXPECT_GE(kept.width(), 650);
}

} // namespace
