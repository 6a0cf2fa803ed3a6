/*
 * Loads the built cartonry plugin as a host would and checks what it brings: its metadata, four
 * generators and no effect on a new document. The fixture loads the plugin anew for each test, and
 * where a host is needed the plugin goes to a TestHost through InitializePlugins before the host
 * is asked for anything. The table of expected ids, names and C++ classes also fixes the order of
 * registration.
 */
#include <vortatest/built_plugin.h>

#include <vortatest/test_host.h>

#include <hostcore/document.h>

#include <vorta/Generators.h>
#include <vorta/Serialization.h>

#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

struct Entry
{
    const char* id;
    const char* name;
    const char* className;
};

const Entry kEntries[] = {
    {"generator.Boxes.Box", "Box: Simple", "GeneratorBoxes"},
    {"generator.Boxes.SlidingBox", "Box: Sliding", "GeneratorSlidingBox"},
    {"generator.Boxes.TaggedBox", "Box: Tagged", "GeneratorTaggedBox"},
    {"generator.Boxes.RoundedBox", "Box: Rounded", "GeneratorRoundedBox"},
};

class CartonryPlugin : public ::testing::Test
{
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
    // plugin pointer without checking it again.
    void SetUp() override { ASSERT_TRUE(cartonry.plugin) << cartonry.loader.errorString().toStdString(); }

    BuiltPlugin cartonry{"cartonry"};
};

TEST_F(CartonryPlugin, MetadataAndOneInstance)
{
    EXPECT_EQ(cartonry.loader.metaData().value("IID").toString(), "com.quorvex.cartana.IPlugin");
    EXPECT_EQ(cartonry.loader.metaData().value("MetaData").toObject().value("deliverable").toString(),
              "cartonry");
    EXPECT_EQ(cartonry.loader.instance(), cartonry.object);
}

TEST_F(CartonryPlugin, RegistersTheBoxesInOrderCreatableByLowerCaseId)
{
    TestHost host;
    host.App().InitializePlugins({cartonry.plugin});
    // The host keeps rows of its own ("generator.external.model"); these are the deliverable's.
    QList<GeneratorInfo> generators;
    for (const GeneratorInfo& info : host.Context()->Generators()->Generators())
        if (info.id.startsWith("generator.Boxes."))
            generators << info;
    // Exactly the four boxes, in their order.
    ASSERT_EQ(generators.size(), 4);
    // Row i of the table is compared with the i-th registered generator, so a changed order fails
    // even when all four are present. The size check before the loop is fatal because the loop
    // indexes the list.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(kEntries[i].id);
        EXPECT_EQ(generators[i].id, kEntries[i].id);
        EXPECT_EQ(generators[i].name, kEntries[i].name);
        EXPECT_EQ(generators[i].icon.size(), QSize(48, 48));

        // Known to Qt's meta-types only under the lower-case id.
        EXPECT_NE(QMetaType::type(QByteArray(kEntries[i].id).toLower()), int(QMetaType::UnknownType));
        EXPECT_EQ(QMetaType::type(kEntries[i].id), int(QMetaType::UnknownType));

        std::unique_ptr<QObject> object(CreateObjectById(QString(kEntries[i].id).toLower()));
        ASSERT_TRUE(object);
        EXPECT_STREQ(object->metaObject()->className(), kEntries[i].className);
        EXPECT_TRUE(qobject_cast<IGenerator*>(object.get()));
        ISerializable* serializable = qobject_cast<ISerializable*>(object.get());
        ASSERT_TRUE(serializable);
        // Two names are in play: the metaobject gives the C++ class, such as GeneratorBoxes, while
        // ClassName() returns the id with its capitals, although creating the object took the
        // lower-case form.
        EXPECT_STREQ(serializable->ClassName(), kEntries[i].id);
    }
}

TEST_F(CartonryPlugin, AddsNothingToADocument)
{
    TestHost host;
    host.App().InitializePlugins({cartonry.plugin});
    Document* document = host.NewDocument(true);
    RecordingUserInterface* window = host.WindowOf(document);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->panels.empty());
    EXPECT_TRUE(window->actions.empty());
    EXPECT_TRUE(window->toolbar.empty());
    EXPECT_TRUE(window->messages.isEmpty());
}

} // namespace
