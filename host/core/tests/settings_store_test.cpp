// Settings come back with the type they were stored with, also after a restart.
#include <hostcore/settings_store.h>

#include <QRect>
#include <QSignalSpy>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// One key with the value written under it. The writing and the reading loop both run over this
// table, so a new row is tested on both sides.
struct TypedCase
{
    const char* key;
    QVariant value;
};

std::vector<TypedCase> TypedCases()
{
    // Rows are picked for what a text file loses easily: 0.1 + 0.2 needs all 17 digits, the text
    // "int:5" must not come back as the number 5, one list entry contains a comma, a list of one
    // entry must stay a list, and 1 << 40 does not fit in 32 bits.
    return {
        {"MainWindow/ShowFloorGrid", QVariant(true)},
        {"MainWindow/ShowWireframe", QVariant(false)},
        {"Raytracer2/NoiseLevel", QVariant(30)},
        {"Render/DPI", QVariant(-72)},
        {"Some/Double", QVariant(0.1 + 0.2)},
        {"Some/Float", QVariant(7.817253f)},
        {"Render/Program", QVariant(QStringLiteral("renderer.builtin.raytracer"))},
        {"Text/WithColon", QVariant(QStringLiteral("int:5"))},
        {"Text/Empty", QVariant(QString())},
        {"SceneBrowser/CropWindowFrame", QVariant(QRect(10, 20, 300, 400))},
        {"mru", QVariant(QStringList{QStringLiteral("/a/b.cartana"), QStringLiteral("/c, d.cartana")})},
        {"mru1", QVariant(QStringList{QStringLiteral("/only.cartana")})},
        {"Big", QVariant(qlonglong(1) << 40)},
    };
}

TEST(SettingsStoreTest, TypedValuesSurviveAReopen)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("cartana.ini"));
    {
        // The inner scope destroys this store before the next one opens the same path, so the
        // values compared below have gone through the file.
        SettingsStore store(path);
        for (const TypedCase& c : TypedCases())
            store.SetValue(QString::fromLatin1(c.key), c.value);
    }
    SettingsStore reopened(path);
    for (const TypedCase& c : TypedCases()) {
        SCOPED_TRACE(c.key);
        const QVariant back = reopened.Value(QString::fromLatin1(c.key));
        // QVariants of different number types can compare equal, so the type is checked apart from
        // the value.
        EXPECT_EQ(back.userType(), c.value.userType());
        EXPECT_EQ(back, c.value);
    }
    // A bool read as an int, as 4.107 reads "MainWindow/ShowFloorGrid".
    EXPECT_EQ(reopened.Value(QStringLiteral("MainWindow/ShowFloorGrid")).toInt(), 1);
}

TEST(SettingsStoreTest, DefaultOnlyForKeysNeverWritten)
{
    // The factory hands over a raw pointer, which the test owns from here on.
    std::unique_ptr<SettingsStore> store(SettingsStore::CreateInMemory());
    EXPECT_EQ(store->Value(QStringLiteral("Render/DPI"), 72).toInt(), 72);
    // A stored 0 is a value like any other: the default 72 must not replace it.
    store->SetValue(QStringLiteral("Render/DPI"), 0);
    EXPECT_EQ(store->Value(QStringLiteral("Render/DPI"), 72).toInt(), 0);
    // Writing an invalid QVariant makes the key count as never written, so the default applies
    // again.
    store->SetValue(QStringLiteral("Render/DPI"), QVariant());
    EXPECT_EQ(store->Value(QStringLiteral("Render/DPI"), 72).toInt(), 72);
}

TEST(SettingsStoreTest, ChangeSignalOnlyOnARealChange)
{
    QTemporaryDir dir;
    for (int backend = 0; backend < 2; ++backend) {
        SCOPED_TRACE(backend == 0 ? "file" : "memory");
        std::unique_ptr<SettingsStore> store(backend == 0
                                                 ? new SettingsStore(dir.filePath(QStringLiteral("s.ini")))
                                                 : SettingsStore::CreateInMemory());
        QSignalSpy spy(store.get(), &ISettings::onValueChanged);
        // The first write creates the key and signals; the second stores an equal value and stays
        // silent, which leaves the count at 1.
        store->SetValue(QStringLiteral("k"), 1);
        store->SetValue(QStringLiteral("k"), 1);
        EXPECT_EQ(spy.count(), 1);
        store->SetValue(QStringLiteral("k"), true); // same number, other type: readers would differ
        EXPECT_EQ(spy.count(), 2);
        store->SetValue(QStringLiteral("k"), 2);
        // Stops the test here on a wrong count, because at(2) below needs a third entry.
        ASSERT_EQ(spy.count(), 3);
        EXPECT_EQ(spy.at(2).at(0).toString(), QStringLiteral("k"));
        EXPECT_EQ(spy.at(2).at(1).toInt(), 2);
    }
}

TEST(SettingsStoreTest, ForeignTextIsReadAsText)
{
    // A prefix counts as a type tag only when the rest can be read as that type: "int:12" gives
    // the number 12, while "int:notanumber" stays the whole text, prefix included.
    struct Case
    {
        const char* stored;
        QVariant expected;
    } cases[] = {
        {"plain", QVariant(QStringLiteral("plain"))},
        {"no:tag", QVariant(QStringLiteral("no:tag"))},
        {"int:notanumber", QVariant(QStringLiteral("int:notanumber"))},
        {"bool:maybe", QVariant(QStringLiteral("bool:maybe"))},
        {"variant:%%%", QVariant(QStringLiteral("variant:%%%"))},
        {"int:12", QVariant(12)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        const QVariant back = SettingsStore::Decode(QVariant(QString::fromLatin1(c.stored)));
        EXPECT_EQ(back.userType(), c.expected.userType());
        EXPECT_EQ(back, c.expected);
    }
}

} // namespace
