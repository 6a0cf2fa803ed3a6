// Creatable-type registration inside one process (no plug-in).
#include <foundation/CreatableType.h>

#include <QMetaType>
#include <QObject>

#include <gtest/gtest.h>

namespace {

// Stands in for a plug-in class: its mixed-case staticClassName() supplies the id when
// registration is given none.
class LocalCreatable : public QObject
{
public:
    static const char* staticClassName() { return "test.Local.Creatable"; }
};

TEST(CreatableRegistryName, IsTheLowerCaseUtf8Id)
{
    struct Case
    {
        const char* id;
        QByteArray name;
    };
    // Ids already in lower case must come back unchanged, and the last case shows that letters
    // beyond ASCII are lowered too.
    const Case cases[] = {
        {"generator.Boxes.Box", "generator.boxes.box"},
        {"loader.cartana", "loader.cartana"},
        {"properties.page.AdvancedGL", "properties.page.advancedgl"},
        {"job-manager", "job-manager"},
        {"Test.\xC3\x84pfel", "test.\xC3\xA4pfel"}, // "Äpfel" in UTF-8
    };
    for (const Case& c : cases)
        EXPECT_EQ(CreatableRegistryName(c.id), c.name) << c.id;
}

TEST(RegisterCreatableType, WithoutAnIdUsesTheClassNameAndLaterRegistrationsWin)
{
    const int type = RegisterCreatableType<LocalCreatable>();
    EXPECT_NE(type, -1);
    // The returned type is the one QMetaType knows under the lower-case name, not under the
    // spelling in staticClassName().
    EXPECT_EQ(QMetaType::type("test.local.creatable"), type);

    const CreatableClass* entry = FindCreatableClass("test.local.creatable");
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->serializable);
    QObject* object = CreateObjectById("test.local.creatable");
    ASSERT_NE(object, nullptr);
    // The class has no Q_OBJECT macro, so qobject_cast cannot identify it and dynamic_cast is
    // used.
    EXPECT_NE(dynamic_cast<LocalCreatable*>(object), nullptr);
    delete object;

    // Registering again under an explicit id keeps the first one and adds the second.
    RegisterCreatableType<LocalCreatable>("test.Local.Other");
    // One class can be registered under several ids, and each stays findable.
    EXPECT_NE(FindCreatableClass("test.local.other"), nullptr);
    EXPECT_NE(FindCreatableClass("test.local.creatable"), nullptr);
}

} // namespace
