// The built welcomer module loaded as the host loads it: its metadata, its resources and the
// welcome command of a window.
#include <hostcore/document.h>
#include <vorta/IPlugin.h>
#include <vorta/Settings.h>
#include <vortatest/test_host.h>

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QPluginLoader>
#include <gtest/gtest.h>

namespace {

TEST(BuiltWelcomerTest, LoadsWithItsResourcesAndAddsTheWelcomeCommand)
{
    QPluginLoader loader(QDir(qEnvironmentVariable("CARTANA_PLUGIN_DIR")).filePath("libwelcomer.so"));
    EXPECT_EQ(loader.metaData().value("IID").toString(), "com.quorvex.cartana.IPlugin");
    EXPECT_EQ(loader.metaData().value("MetaData").toObject().value("deliverable").toString(), "welcomer");
    QObject* object = loader.instance();
    ASSERT_NE(object, nullptr) << loader.errorString().toStdString();
    IPlugin* plugin = qobject_cast<IPlugin*>(object);
    ASSERT_NE(plugin, nullptr);
    // One plug-in object for every request.
    EXPECT_EQ(loader.instance(), object);

    // This test program carries no resources of its own: these come from the module.
    for (const char* path :
         {":/wizard/styles.css", ":/wizard/presets/presets.xml", ":/wizard/quickstart/quickstart.xml",
          ":/wizard/quickstart/step-8.png", ":/wizard/cartana.png", ":/wizard/wizard-loading.png",
          ":/wizard/scenes/one.cartana"})
        EXPECT_TRUE(QFile::exists(path)) << path;

    TestHost host;
    host.Context()->Settings()->SetValue("ShowWizardAtStartup", false);
    plugin->Initialize(host.Context());
    Document* document = host.NewDocument(true);
    plugin->InitializeDocument(document);
    RecordingUserInterface* window = host.WindowOf(document);
    QAction* command = window->FindAction("Welcome Screen...");
    ASSERT_NE(command, nullptr);
    QString title;
    bool styled = false;
    window->execCallback = [&](QDialog* dialog) {
        title = dialog->windowTitle();
        styled = dialog->styleSheet().contains("StartPanel");
        return 0;
    };
    command->trigger();
    EXPECT_EQ(title, "Welcome to Cartana");
    EXPECT_TRUE(styled);
}

} // namespace
