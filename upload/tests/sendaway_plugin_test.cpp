/*
 * Loads the built plug-in library through QPluginLoader and checks what it gives a host: metadata,
 * an uploader creatable by id, one registry entry and a menu command in each window. The fixture
 * resolves the plug-in object before each test. Tests that need a host then build a TestHost and
 * run InitializePlugins before they read the registry or open documents.
 */
#include <vortatest/test_host.h>

#include <hostcore/document.h>

#include <vorta/IApplicationContext.h>
#include <vorta/IPlugin.h>
#include <vorta/Serialization.h>
#include <vorta/Upload.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QPluginLoader>
#include <gtest/gtest.h>

#include <memory>

namespace {

QString BuiltPluginPath()
{
    return QDir(qEnvironmentVariable("CARTANA_PLUGIN_DIR")).filePath("libsendaway.so");
}

class SendawayPlugin : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp skips the test body, so the tests can use object and plugin
        // without null checks.
        ASSERT_TRUE(QFileInfo::exists(BuiltPluginPath()));
        object = loader.instance();
        plugin = qobject_cast<IPlugin*>(object);
        ASSERT_TRUE(plugin) << loader.errorString().toStdString();
    }

    // Destroying the loader does not unload the library, so tests run in one process meet the same
    // plug-in object again.
    QPluginLoader loader{BuiltPluginPath()};
    QObject* object = nullptr;
    IPlugin* plugin = nullptr;
};

TEST_F(SendawayPlugin, MetadataAndTheImgurUploaderCreatableByItsId)
{
    EXPECT_EQ(loader.metaData().value("IID").toString(), "com.quorvex.cartana.IPlugin");
    EXPECT_EQ(loader.metaData().value("MetaData").toObject().value("deliverable").toString(), "sendaway");
    // Registered when the plug-in object is made, under the lower-case id only.
    EXPECT_NE(QMetaType::type("uploaders.imgur"), int(QMetaType::UnknownType));
    std::unique_ptr<QObject> uploader(CreateObjectById("uploaders.imgur"));
    ASSERT_TRUE(uploader);
    EXPECT_STREQ(uploader->metaObject()->className(), "ImgurUploader");
    EXPECT_TRUE(qobject_cast<IUploader*>(uploader.get()));
}

TEST_F(SendawayPlugin, RegistersOneUploaderNamedImgur)
{
    TestHost host;
    // The new entry is expected last, so the old count doubles as its index: with 2 entries
    // before, the count becomes 3 and the index is 2.
    const int before = host.Context()->Uploaders()->Count();
    host.App().InitializePlugins({plugin});
    IUploadersRegistry* uploaders = host.Context()->Uploaders();
    ASSERT_EQ(uploaders->Count(), before + 1);
    EXPECT_EQ(uploaders->Name(before), "Imgur");
    EXPECT_EQ(uploaders->Icon(before).size(), QSize(32, 32));
    std::unique_ptr<IUploader> uploader(uploaders->CreateUploader(before));
    ASSERT_TRUE(uploader);
    // The unique_ptr must be the sole owner; a parent object would delete the uploader as well.
    EXPECT_EQ(uploader->parent(), nullptr);
    EXPECT_STREQ(uploader->metaObject()->className(), "ImgurUploader");
    EXPECT_FALSE(uploader->Query());
}

TEST_F(SendawayPlugin, EachWindowGetsThePublishCommandAndWindowlessDocumentsNothing)
{
    TestHost host;
    host.App().InitializePlugins({plugin});

    // Taken after initialization, so a difference can only come from opening the windowless
    // document.
    const int children = object->children().size();
    Document* windowless = host.NewDocument(false);
    ASSERT_TRUE(windowless);
    EXPECT_EQ(object->children().size(), children);

    Document* document = host.NewDocument(true);
    RecordingUserInterface* ui = host.WindowOf(document);
    ASSERT_TRUE(ui);
    const auto file = ui->ActionsAt("/File");
    ASSERT_EQ(file.size(), 1u);
    EXPECT_EQ(file[0].text, "Publish");
    EXPECT_EQ(file[0].priority, 200);
    const auto publish = ui->ActionsAt("/File/Publish");
    ASSERT_EQ(publish.size(), 1u);
    EXPECT_EQ(publish[0].text, "Augment...");
    EXPECT_EQ(publish[0].priority, 0);

    // An empty scene has nothing to publish.
    publish[0].action->trigger();
    EXPECT_EQ(ui->messages,
              QStringList{"The scene needs at least one visible shape to be published to Augment"});
    EXPECT_EQ(ui->execCount, 0);
}

} // namespace
