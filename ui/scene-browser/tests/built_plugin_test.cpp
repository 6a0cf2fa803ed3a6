// The built sceneleaf library, loaded as the host loads plug-ins.
#include <vorta/IPlugin.h>

#include <hostcore/document.h>
#include <vortatest/test_host.h>

#include <QDir>
#include <QJsonObject>
#include <QPluginLoader>
#include <gtest/gtest.h>

TEST(SceneleafPlugin, GivesEveryWindowItsPanes)
{
    // The directory comes from the environment, so the variable must name the place where the
    // library was built.
    QPluginLoader loader(QDir(qEnvironmentVariable("CARTANA_PLUGIN_DIR")).filePath("libsceneleaf.so"));
    QObject* object = loader.instance();
    // instance() is null when loading fails; stopping here prints the loader's reason and avoids
    // using the null pointer below.
    ASSERT_TRUE(object) << loader.errorString().toStdString();
    EXPECT_EQ(loader.metaData().value("MetaData").toObject().value("deliverable").toString(), "sceneleaf");
    EXPECT_EQ(QString(object->metaObject()->className()), "ScenePanelPlugin");
    // The cast succeeds only because the class declares IPlugin in Q_INTERFACES.
    IPlugin* plugin = qobject_cast<IPlugin*>(object);
    ASSERT_TRUE(plugin);

    TestHost host;
    host.App().InitializePlugins({plugin});
    Document* document = host.NewDocument(true);
    RecordingUserInterface* ui = host.WindowOf(document);
    ASSERT_TRUE(ui);
    // The ids "scene" and "snapshots" are the buttonId properties those panes set in their
    // constructors.
    for (const char* id : {"scene", "environment", "snapshots"})
        EXPECT_TRUE(ui->FindPanel(id)) << id;
    // The tree's icons are the library's own resources.
    EXPECT_FALSE(QIcon(":/shape-visible-unselected.png").isNull());
    EXPECT_TRUE(host.NewDocument(false));
}
