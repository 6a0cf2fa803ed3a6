// The built plug-in in the stand-in host: its registrations, and the shipped sample project
// rendered through the renderers registry.
#include <hostapp/plugin_manager.h>
#include <hostcore/host_application.h>

#include <vorta/Display.h>
#include <vorta/IApplicationContext.h>
#include <vorta/Images.h>
#include <vorta/Render.h>
#include <vorta/Scene.h>
#include <vorta/UserInterface.h>

#include <QDir>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

// Both folders come from the environment, and the existence check on the sample project ends the
// test early when it can't be reached from there.
TEST(RayfleetPlugin, RegistersItsRendererAndPageAndRendersTheSampleProject)
{
    const QString source = qEnvironmentVariable("CARTANA_SOURCE_DIR");
    const QString plugins = qEnvironmentVariable("CARTANA_PLUGIN_DIR");
    const QString project = QDir(source).filePath(QStringLiteral("samples/boxes.cartana"));
    ASSERT_TRUE(QFileInfo::exists(project));

    HostApplicationOptions options;
    options.scanPlugins = false;
    options.memorySettings = true;
    options.logToStandardError = false;
    HostApplication host(options);
    PluginManager manager(host.Logger());
    // A failed load ends the test at once with the library's name in the message.
    // InitializePlugins comes after the loop so that it gets the objects of the three libraries
    // together.
    for (const char* name : {"libcartonry.so", "libprojxml.so", "librayfleet.so"})
        ASSERT_TRUE(manager.LoadFile(QDir(plugins).filePath(QString::fromLatin1(name)))) << name;
    host.InitializePlugins(manager.PluginObjects());

    const QString id = QStringLiteral("renderer.builtin.raytracer2");
    // indexOf gives -1 for an unknown id, so the assertion must come before the index is used on
    // the titles, which run parallel to the ids.
    const int at = host.Renderers()->RendererIds().indexOf(id);
    ASSERT_GE(at, 0);
    EXPECT_EQ(host.Renderers()->RendererTitles().at(at), QStringLiteral("Raytracer 2 (Beta)"));
    EXPECT_TRUE(host.PropertiesPages()->Pages().contains(QStringLiteral("properties.page.Raytracer2")));
    EXPECT_TRUE(host.DisplayDrivers()->Drivers().contains(
        qMakePair(QStringLiteral("drivers.display.raytracer2"), QStringLiteral("Raytracer 2 (Beta)"))));

    IDocumentContext* document = host.LoadDocument(project);
    ASSERT_NE(document, nullptr);
    QVariantMap props{{"width", 80}, {"height", 50}};
    std::unique_ptr<IRender> render(host.Renderers()->CreateRendering(id, document->Scene(), nullptr, props));
    QList<int> done;
    // Connected before Start, because the blocking render emits done before it returns; a later
    // connection would leave the list empty.
    QObject::connect(render.get(), &IRender::done, [&](eRenderExitCode c) { done.append(int(c)); });
    render->Start(false);
    // Comparing the whole list catches a second done signal as well as a wrong exit code.
    EXPECT_EQ(done, (QList<int>{0}));
    IImage* image = render->GetResult(72);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->GetWidth(), 80);
    // Boxes, shadows and the background: many different colours, all opaque.
    std::set<uint32_t> colours;
    const uint8_t* px = image->GetBytes();
    for (int i = 0; i < 80 * 50; ++i) {
        // Packs the three colour bytes into one integer as the key for the set; alpha is left out
        // and checked on its own.
        colours.insert(uint32_t(px[4 * i]) | uint32_t(px[4 * i + 1]) << 8 | uint32_t(px[4 * i + 2]) << 16);
        EXPECT_EQ(int(px[4 * i + 3]), 255) << i;
    }
    EXPECT_GT(colours.size(), 200u);
    image->Release();
    document->Release();
}

} // namespace
