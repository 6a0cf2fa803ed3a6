// The creatable-class table: lower-case look-up, last registration wins, creation by id.
#include <vorta/Exceptions.h>
#include <vorta/Serialization.h>

#include <QObject>
#include <gtest/gtest.h>
#include <memory>

namespace {

// First and Second have no Q_OBJECT, so qobject_cast could not tell them apart; the tests use
// dynamic_cast to see whose creator ran.
class First : public QObject
{
public:
    static QObject* Create() { return new First; }
};

class Second : public QObject
{
public:
    static QObject* Create() { return new Second; }
};

QObject* CreateNothing()
{
    return nullptr;
}

// Fills the aggregate by position, so a change in the field order of CreatableClass must be
// followed here. The three fields these tests do not use are null.
CreatableClass Entry(const char* id, QObject* (*create)(), bool serializable = false)
{
    return CreatableClass{QByteArray(id), nullptr, nullptr, create, serializable, nullptr};
}

} // namespace

TEST(CreatableClasses, MixedCaseIdIsStoredAndFoundInLowerCase)
{
    // No test takes its entry out again, so each test registers ids of its own.
    RegisterCreatableClass(Entry("test.Creatable.MixedCase", &First::Create, true));

    const CreatableClass* entry = FindCreatableClass("test.creatable.mixedcase");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->registryName, QByteArray("test.creatable.mixedcase"));
    EXPECT_TRUE(entry->serializable);
    // Comparing pointers shows that each spelling reaches the same stored entry, not an equal one.
    EXPECT_EQ(FindCreatableClass("TEST.CREATABLE.MIXEDCASE"), entry);
    EXPECT_EQ(FindCreatableClass("test.Creatable.MixedCase"), entry);

    // The created object has no parent, so the unique_ptr must delete it.
    std::unique_ptr<QObject> object(CreateObjectById("Test.Creatable.MIXEDCASE"));
    EXPECT_NE(dynamic_cast<First*>(object.get()), nullptr);
}

TEST(CreatableClasses, NonAsciiIdsAreLowerCasedAsUnicode)
{
    // The bytes c3 84 are a capital A umlaut in UTF-8, and c3 a4 is the small one. Lower-casing
    // only the ASCII letters would leave 84 as it is, and the look-up below would return null.
    RegisterCreatableClass(Entry("test.\xc3\x84pfel", &First::Create));
    EXPECT_NE(FindCreatableClass(QString::fromUtf8("test.\xc3\xa4pfel")), nullptr);
    EXPECT_EQ(FindCreatableClass(QString::fromUtf8("test.\xc3\xa4pfel"))->registryName,
              QByteArray("test.\xc3\xa4pfel"));
}

TEST(CreatableClasses, LastRegistrationWins)
{
    const int a = RegisterCreatableClass(Entry("test.replaced", &First::Create));
    const CreatableClass* before = FindCreatableClass("test.replaced");
    // The id differs from the first only in case, so both name one entry. The returned numbers
    // must differ all the same.
    const int b = RegisterCreatableClass(Entry("TEST.Replaced", &Second::Create));

    EXPECT_NE(a, b);
    std::unique_ptr<QObject> object(CreateObjectById("test.replaced"));
    EXPECT_NE(dynamic_cast<Second*>(object.get()), nullptr);
    // A pointer handed out earlier stays usable.
    ASSERT_NE(before, nullptr);
    // Still seeing First::Create shows that the second registration neither overwrote nor freed
    // the entry behind the old pointer.
    EXPECT_EQ(before->create, &First::Create);
}

TEST(CreatableClasses, UnknownIdGivesNull)
{
    // An unknown id, the empty one included, is an ordinary answer and gives null; exceptions are
    // for ids that are known but cannot be made.
    EXPECT_EQ(FindCreatableClass("test.never.registered"), nullptr);
    EXPECT_EQ(CreateObjectById("test.never.registered"), nullptr);
    EXPECT_EQ(CreateObjectById(""), nullptr);
}

TEST(CreatableClasses, RegisteredClassThatCannotBeMadeThrows)
{
    // Both ids are found, so the failure lies in the making: one creator returns null, the other
    // entry has no creator.
    RegisterCreatableClass(Entry("test.broken", &CreateNothing));
    RegisterCreatableClass(Entry("test.nocreator", nullptr));
    EXPECT_THROW(CreateObjectById("test.broken"), FactoryException);
    EXPECT_THROW(CreateObjectById("test.nocreator"), FactoryException);
}
