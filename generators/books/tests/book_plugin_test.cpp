// The built leafbound plug-in: its metadata, one instance, and the eight book generators it
// registers, creatable by their lower-case ids.
#include "built_leafbound.h"

#include <vortatest/test_host.h>

#include <hostcore/document.h>

#include <vorta/Generators.h>
#include <vorta/Mesh.h>
#include <vorta/Serialization.h>

#include <QJsonObject>

namespace {

// What one book must look like once registered. The id is compared with both the host's list and
// the serializer's ClassName(), while className is the C++ class name that Qt's meta object
// reports.
struct Entry
{
    const char* id;
    const char* name;
    const char* className;
};

// Rows stand in the expected registration order, because the test compares them with the host's
// list index by index. The count 8 is written out again in that test, so a new row needs both
// places changed.
const Entry kEntries[] = {
    {"generator.Book.HardCover", "Book: Hard Cover", "GeneratorHardCover"},
    {"generator.Book.Paperback", "Book: Paperback", "GeneratorPaperback"},
    {"generator.Book.Magazine", "Magazine", "GeneratorMagazine"},
    {"generator.Book.HardCoverSpread", "Book Spread: Hard Cover", "GeneratorHardCoverSpread"},
    {"generator.Book.PaperbackSpread", "Book Spread: Paperback", "GeneratorPaperbackSpread"},
    {"generator.Book.MagazineSpread", "Magazine Spread", "GeneratorMagazineSpread"},
    {"generator.Book.Stepback", "Book: Stepback", "GeneratorStepback"},
    {"generator.Book.PaperbackRoundCorners", "Book: Round Corners", "GeneratorPaperbackRoundCorners"},
};

class BookPlugin : public ::testing::Test
{
protected:
    // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests may use
    // leafbound.plugin without checking it. The loader's error string tells why loading failed.
    void SetUp() override { ASSERT_TRUE(leafbound.plugin) << leafbound.loader.errorString().toStdString(); }

    BuiltPlugin leafbound{"leafbound"};
};

TEST_F(BookPlugin, MetadataAndOneInstance)
{
    EXPECT_EQ(leafbound.loader.metaData().value("IID").toString(), "com.quorvex.cartana.IPlugin");
    EXPECT_EQ(leafbound.loader.metaData().value("MetaData").toObject().value("deliverable").toString(),
              "leafbound");
    // Asking the loader again must give the object the fixture already holds, not a second
    // instance.
    EXPECT_EQ(leafbound.loader.instance(), leafbound.object);
}

TEST_F(BookPlugin, RegistersTheEightBooksInOrderCreatableByLowerCaseId)
{
    TestHost host;
    host.App().InitializePlugins({leafbound.plugin});
    QList<GeneratorInfo> generators;
    // Only the books are kept, in the order the host lists them, so other generators in the list
    // cannot shift the indexes used below.
    for (const GeneratorInfo& info : host.Context()->Generators()->Generators())
        if (info.id.startsWith("generator.Book."))
            generators << info;
    // Fatal, because the loop indexes the list up to 7.
    ASSERT_EQ(generators.size(), 8);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(kEntries[i].id);
        EXPECT_EQ(generators[i].id, kEntries[i].id);
        EXPECT_EQ(generators[i].name, kEntries[i].name);
        EXPECT_EQ(generators[i].icon.size(), QSize(48, 48));

        // The meta type exists under the lower-case id only: "generator.book.hardcover" resolves,
        // while "generator.Book.HardCover" must stay unknown. This is why creation below lowers
        // the id first.
        EXPECT_NE(QMetaType::type(QByteArray(kEntries[i].id).toLower()), int(QMetaType::UnknownType));
        EXPECT_EQ(QMetaType::type(kEntries[i].id), int(QMetaType::UnknownType));

        std::unique_ptr<QObject> object(CreateObjectById(QString(kEntries[i].id).toLower()));
        ASSERT_TRUE(object);
        EXPECT_STREQ(object->metaObject()->className(), kEntries[i].className);
        // The unique_ptr is the sole owner; a QObject parent would delete the object a second
        // time.
        EXPECT_EQ(object->parent(), nullptr);
        EXPECT_TRUE(qobject_cast<IGenerator*>(object.get()));
        ISerializable* serializable = qobject_cast<ISerializable*>(object.get());
        ASSERT_TRUE(serializable);
        // Saved records use the id in its mixed case, neither the lower-case creation id nor the
        // C++ class name.
        EXPECT_STREQ(serializable->ClassName(), kEntries[i].id);
        // Queried by interface id and by the names of their bases.
        EXPECT_TRUE(object->qt_metacast("com.quorvex.cartana.ISerializable"));
        EXPECT_TRUE(object->qt_metacast("com.quorvex.cartana.IScriptable"));
        EXPECT_TRUE(object->qt_metacast("com.quorvex.cartana.IUserInterfaceProperties"));
        EXPECT_TRUE(object->qt_metacast("IMeshNodeBuilder"));
        EXPECT_TRUE(object->qt_metacast("IUserInterfaceProperties"));
    }
}

TEST_F(BookPlugin, AddsNothingToADocument)
{
    TestHost host;
    host.App().InitializePlugins({leafbound.plugin});
    // The document is made after the plug-ins are initialised, so whatever they add to a new
    // document's window would show in the recorded lists.
    Document* document = host.NewDocument(true);
    RecordingUserInterface* window = host.WindowOf(document);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->panels.empty());
    EXPECT_TRUE(window->actions.empty());
    EXPECT_TRUE(window->toolbar.empty());
}

} // namespace
