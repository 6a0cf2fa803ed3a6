// The built flatprint plug-in: its metadata, the one plug-in object, the four shapes creatable by
// their lower-case ids from the plug-in's construction on, and their entries in the host's
// generator registry.
#include <vortatest/built_plugin.h>
#include <vortatest/mesh_node_parts.h>

#include <vortatest/test_host.h>

#include <hostcore/document.h>

#include <vorta/Generators.h>
#include <vorta/Serialization.h>

#include <QJsonObject>
#include <QMetaType>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct Entry
{
    const char* id;
    const char* name;
    const char* className;
};

const Entry kEntries[] = {
    {"generator.Images.Image", "Image", "ImageGenerator"},
    {"generator.Images.Stack", "Image stack", "ImageStackGenerator"},
    {"generator.Images.StackPlus1", "Image stack + 1", "ImageStackPlusOneGenerator"},
    {"generator.Images.Fan", "Image Fan", "ImageFanGenerator"},
};

TEST(FlatprintPlugin, TheShapesAreCreatableOnceThePluginObjectExists)
{
    // Nothing of the deliverable is known before its plug-in object is made.
    for (const Entry& e : kEntries)
        ASSERT_EQ(QMetaType::type(QByteArray(e.id).toLower()), int(QMetaType::UnknownType)) << e.id;

    BuiltPlugin flatprint("flatprint");
    ASSERT_TRUE(flatprint.plugin) << flatprint.loader.errorString().toStdString();
    EXPECT_EQ(flatprint.loader.metaData().value("IID").toString(), "com.quorvex.cartana.IPlugin");
    EXPECT_EQ(flatprint.loader.metaData().value("MetaData").toObject().value("deliverable").toString(),
              "flatprint");

    int types[4];
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(kEntries[i].id);
        // Known to Qt's meta-types under the lower-case id only, before Initialize.
        types[i] = QMetaType::type(QByteArray(kEntries[i].id).toLower());
        EXPECT_NE(types[i], int(QMetaType::UnknownType));
        EXPECT_EQ(QMetaType::type(kEntries[i].id), int(QMetaType::UnknownType));
        std::unique_ptr<QObject> object(CreateObjectById(QString(kEntries[i].id).toLower()));
        ASSERT_TRUE(object);
        EXPECT_STREQ(object->metaObject()->className(), kEntries[i].className);
        EXPECT_TRUE(qobject_cast<IGenerator*>(object.get()));
        ISerializable* serializable = qobject_cast<ISerializable*>(object.get());
        ASSERT_TRUE(serializable);
        EXPECT_STREQ(serializable->ClassName(), kEntries[i].id);
    }

    // A second request gives the same object and registers nothing again.
    EXPECT_EQ(flatprint.loader.instance(), flatprint.object);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(QMetaType::type(QByteArray(kEntries[i].id).toLower()), types[i]);

    TestHost host;
    host.App().InitializePlugins({flatprint.plugin});
    // The host keeps rows of its own; these are the deliverable's, in its order, in mixed case.
    QList<GeneratorInfo> generators;
    for (const GeneratorInfo& info : host.Context()->Generators()->Generators())
        if (info.id.startsWith("generator.Images."))
            generators << info;
    ASSERT_EQ(generators.size(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(kEntries[i].id);
        EXPECT_EQ(generators[i].id, kEntries[i].id);
        EXPECT_EQ(generators[i].name, kEntries[i].name);
        EXPECT_EQ(generators[i].icon.size(), QSize(48, 48));
    }

    // A document window gets nothing from the deliverable.
    Document* document = host.NewDocument(true);
    RecordingUserInterface* window = host.WindowOf(document);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->panels.empty());
    EXPECT_TRUE(window->actions.empty());
    EXPECT_TRUE(window->toolbar.empty());
    EXPECT_TRUE(window->messages.isEmpty());
}

} // namespace
