// The list and map records: what they write, and what they read back from values that, as
// in a file, are all text.
#include "serialization_adapters.h"

#include <vorta/Exceptions.h>

#include <gtest/gtest.h>

#include <QMap>

namespace {

// Keeps what the adapters pass, by key and without calling Save on the objects, so plain QObjects
// will do as items. The order of the calls is not kept.
class RecordingSaver : public ISaver
{
public:
    // Null objects are stored as well, so the size of the map counts every position passed on.
    void SaveObject(const QString& key, QObject* object) override { objects.insert(key, object); }
    void SaveObjectList(const QString&, const QObjectList&) override { ++containers; }
    void SaveVariantMap(const QString&, const QVariantMap&) override { ++containers; }
    void SaveValue(const QString& key, const QVariant& value) override { values.insert(key, value); }
    const QString& Context() const override { return context; }

    QMap<QString, QObject*> objects;
    QMap<QString, QVariant> values;
    int containers = 0;
    QString context;
};

// Answers from text values and named objects, as the loader does for a file.
class TextLoader : public ILoader
{
public:
    QVariant Value(const QString& key, const QVariant& defaultValue) override
    {
        // The default comes back only when the key is absent. A key with an empty text yields that
        // text, which lets an adapter tell an empty value from a missing one.
        return values.contains(key) ? QVariant(values.value(key)) : defaultValue;
    }
    QObject* Object(const QString& key) override { return objects.value(key, nullptr); }
    QObjectList ObjectList(const QString&) override { return {}; }
    QVariantMap VariantMap(const QString&) override { return {}; }
    const QString& Context() const override { return context; }
    QString ClassName() const override { return QString(); }

    QMap<QString, QString> values;
    QMap<QString, QObject*> objects;
    QString context;
};

} // namespace

TEST(SerializationAdapters, ClassNamesAreTheVeryTextsOfTheirClasses)
{
    QObjectListSerializationAdapter list;
    QVariantMapSerializationAdapter map;
    EXPECT_STREQ(list.ClassName(), "system.list");
    EXPECT_STREQ(map.ClassName(), "system.map");
    // EXPECT_EQ on C strings compares addresses, so this asks for the same pointer and not merely
    // equal text.
    EXPECT_EQ(list.ClassName(), QObjectListSerializationAdapter::staticClassName());
    EXPECT_EQ(map.ClassName(), QVariantMapSerializationAdapter::staticClassName());
    QObject* asObject = &list;
    // Goes through a QObject pointer because qobject_cast finds an interface only if the class
    // declares it to Qt's meta-object system; inheriting from it is not enough.
    EXPECT_NE(qobject_cast<ISerializable*>(asObject), nullptr);
}

TEST(SerializationAdapters, ListSavesCountAndOneItemPerPosition)
{
    QObject a, b;
    QObjectListSerializationAdapter adapter(QObjectList{&a, nullptr, &b});
    RecordingSaver saver;
    adapter.Save(&saver);
    EXPECT_EQ(saver.values.value("count"), QVariant(3));
    // Every position goes to SaveObject, which decides what to skip.
    EXPECT_EQ(saver.objects.size(), 3);
    EXPECT_EQ(saver.objects.value("item0"), &a);
    // A missing key would give null here too; it is the size check above that shows item1 was
    // really passed.
    EXPECT_EQ(saver.objects.value("item1"), nullptr);
    EXPECT_EQ(saver.objects.value("item2"), &b);
}

TEST(SerializationAdapters, ListReadsMissingItemsAsNull)
{
    QObject a, c;
    TextLoader loader;
    loader.values["count"] = "4";
    loader.objects["item0"] = &a;
    loader.objects["item3"] = &c;
    QObjectListSerializationAdapter adapter;
    adapter.Load(&loader);
    // Positions are kept: the object under item3 ends up at index 3, with nulls filling 1 and 2.
    EXPECT_EQ(adapter.list, (QObjectList{&a, nullptr, nullptr, &c}));
}

TEST(SerializationAdapters, CountThatIsNotANumberGivesAnEmptyContainer)
{
    // None of these may throw either, since an exception leaving the test body counts as a
    // failure.
    for (const char* count : {"0", "", "abc", "-3"}) {
        SCOPED_TRACE(count);
        QObject a;
        TextLoader loader;
        loader.values["count"] = count;
        // An item and a full map entry are on offer, so an empty result can only come from how the
        // count was read.
        loader.objects["item0"] = &a;
        loader.values["var0"] = "k";
        loader.values["val0"] = "v";
        QObjectListSerializationAdapter list;
        list.Load(&loader);
        EXPECT_TRUE(list.list.isEmpty());
        QVariantMapSerializationAdapter map;
        map.Load(&loader);
        EXPECT_TRUE(map.map.isEmpty());
    }
}

TEST(SerializationAdapters, MapSavesEntriesInKeyOrder)
{
    QVariantMap values;
    // Inserted in reverse, so that "a" getting number 0 shows the sorted order of the map and not
    // the order of insertion.
    values["b"] = 2;
    values["a"] = QStringLiteral("one");
    QVariantMapSerializationAdapter adapter(values);
    RecordingSaver saver;
    adapter.Save(&saver);
    EXPECT_EQ(saver.values.value("count"), QVariant(2));
    EXPECT_EQ(saver.values.value("var0"), QVariant("a"));
    EXPECT_EQ(saver.values.value("val0"), QVariant("one"));
    EXPECT_EQ(saver.values.value("var1"), QVariant("b"));
    EXPECT_EQ(saver.values.value("val1"), QVariant(2));
    // One count plus a var and a val for each of the two entries: 1 + 2 * 2 = 5, so nothing else
    // was written.
    EXPECT_EQ(saver.values.size(), 5);
}

TEST(SerializationAdapters, MapReadsEntriesAsText)
{
    TextLoader loader;
    loader.values = {{"count", "2"}, {"var0", "a"}, {"val0", "1.5"}, {"var1", "b"}, {"val1", ""}};
    QVariantMapSerializationAdapter adapter;
    adapter.Load(&loader);
    ASSERT_EQ(adapter.map.size(), 2);
    // The text stays a text; the adapter does not turn "1.5" into a number, so a map's value types
    // do not survive a file.
    EXPECT_EQ(adapter.map.value("a"), QVariant("1.5"));
    // An empty text is a value: a map holding an empty string must load.
    EXPECT_EQ(adapter.map.value("b"), QVariant(""));
}

TEST(SerializationAdapters, MapWithAMissingEntryFailsNamingIt)
{
    struct Case
    {
        QMap<QString, QString> values;
        const char* message;
    };
    // The first three cases lack var1, val1 and var0 in turn. Either half missing makes an entry
    // incomplete, and the message gives the index of the first such entry, counted from 0.
    const Case cases[] = {
        {{{"count", "2"}, {"var0", "a"}, {"val0", "1"}, {"val1", "2"}}, "Can't load QVariantMap item #1"},
        {{{"count", "2"}, {"var0", "a"}, {"val0", "1"}, {"var1", "b"}}, "Can't load QVariantMap item #1"},
        {{{"count", "1"}, {"val0", "1"}}, "Can't load QVariantMap item #0"},
        // A count far beyond the entries stops at the first missing one.
        {{{"count", "4294967295"}, {"var0", "a"}, {"val0", "1"}}, "Can't load QVariantMap item #1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        TextLoader loader;
        loader.values = c.values;
        QVariantMapSerializationAdapter adapter;
        // Caught by hand so that the message can be compared. An exception of another type is not
        // caught here and fails the test.
        try {
            adapter.Load(&loader);
            // Reached only if Load returned normally, which would mean that an incomplete map had
            // been accepted.
            ADD_FAILURE() << "no exception";
        } catch (const LoadingException& e) {
            EXPECT_EQ(e.GetMessage(), QString::fromLatin1(c.message));
        }
    }
}
