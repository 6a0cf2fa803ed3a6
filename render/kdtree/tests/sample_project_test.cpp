// The shipped sample project, loaded with the real plug-ins and rendered in both qualities.
#include <hostapp/plugin_manager.h>
#include <hostcore/host_application.h>

#include <vorta/IApplicationContext.h>
#include <vorta/Images.h>
#include <vorta/Render.h>
#include <vorta/Scene.h>
#include <vorta/UserInterface.h>

#include <gtest/gtest.h>

#include <QDir>

#include <memory>
#include <set>

namespace {

// Runs the application end to end: it loads three plug-ins into a host, opens the sample project
// and renders it at 80 x 50 pixels, once as draft and once not. The plug-ins must be loaded and
// initialized before the project is opened, since they supply its format, its generators and the
// renderer. Source and plug-in directories come from environment variables.
TEST(SampleProject, RendersInDraftAndPrintQuality)
{
    const QString source = qEnvironmentVariable("CARTANA_SOURCE_DIR");
    const QString plugins = qEnvironmentVariable("CARTANA_PLUGIN_DIR");
    ASSERT_FALSE(source.isEmpty());
    const QString project = QDir(source).filePath(QStringLiteral("samples/boxes.cartana"));
    ASSERT_TRUE(QFileInfo::exists(project));

    HostApplicationOptions options;
    // With scanning off, the plug-ins in play are the ones loaded by file name below.
    options.scanPlugins = false;
    options.memorySettings = true;
    options.logToStandardError = false;
    HostApplication host(options);
    PluginManager manager(host.Logger());
    // Only what the sample needs: the box generators, the project format and the ray tracer.
    for (const char* name : {"libcartonry.so", "libprojxml.so", "libkdcaster.so"})
        ASSERT_TRUE(manager.LoadFile(QDir(plugins).filePath(QString::fromLatin1(name)))) << name;
    host.InitializePlugins(manager.PluginObjects());
    ASSERT_TRUE(host.Renderers()->RendererIds().contains(QStringLiteral("renderer.builtin.raytracer")));

    IDocumentContext* document = host.LoadDocument(project);
    ASSERT_NE(document, nullptr);
    IScene* scene = document->Scene();
    ASSERT_FALSE(scene->GetRoot()->GetChildren().empty());

    for (const bool draft : {true, false}) {
        SCOPED_TRACE(draft);
        QVariantMap props{{"width", 80}, {"height", 50}, {"draft", draft}};
        std::unique_ptr<IRender> render(host.Renderers()->CreateRendering(
            QStringLiteral("renderer.builtin.raytracer"), scene, nullptr, props));
        QList<int> done;
        QObject::connect(render.get(), &IRender::done, [&](eRenderExitCode c) { done.append(int(c)); });
        render->Start(false);
        // No event loop runs between Start and this check, so the signal must have arrived before
        // Start returned, exactly once and with code 0.
        EXPECT_EQ(done, (QList<int>{0}));
        IImage* image = render->GetResult(72);
        ASSERT_NE(image, nullptr);
        // Boxes, shadows and the background: many different colours, all opaque.
        std::set<uint32_t> colours;
        const uint8_t* px = image->GetBytes();
        for (int i = 0; i < 80 * 50; ++i) {
            // Packs the first three bytes of a pixel into one key; the fourth, alpha, is checked
            // on its own.
            colours.insert(uint32_t(px[4 * i]) | uint32_t(px[4 * i + 1]) << 8 |
                           uint32_t(px[4 * i + 2]) << 16);
            ASSERT_EQ(px[4 * i + 3], 255);
        }
        // An image filled with one colour would leave a single entry in the set.
        EXPECT_GT(colours.size(), 100u);
        image->Release();
    }
    // The plug-ins go last: the document and the host may still hold objects whose code lives in
    // those libraries.
    document->Release();
    host.Shutdown();
    manager.DeletePlugins();
}

} // namespace
