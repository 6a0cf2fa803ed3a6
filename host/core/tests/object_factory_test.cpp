// Creating objects by creatable id.
#include "test_generator.h"

#include <vortatest/test_host.h>
#include <vortatest/test_registration.h>

#include <hostcore/object_factory.h>

#include <vorta/Exceptions.h>

#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(ObjectFactoryTest, HostClassesAreCreatedByIdInAnyCase)
{
    TestHost host;
    // The ids are written in mixed case in places, and the class name is the Qt meta-object's,
    // which shows which C++ class was really built.
    struct Case
    {
        const char* id;
        const char* className;
    } cases[] = {
        {"scene", "HostScene"},
        {"node.group", "GroupNode"},
        {"NODE.Mesh", "MeshNode"},
        {"node.light", "LightNode"},
        {"camera.free", "FreeCamera"},
        {"material", "HostMaterial"},
        {"snapshot.manager", "SnapshotManager"},
        {"snapshot", "Snapshot"},
        {"mesh.static", "HostMesh"},
    };
    ObjectFactory factory;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The factory hands ownership to the caller, so each object is deleted at the end of its
        // pass.
        std::unique_ptr<QObject> object(factory.Create(QString::fromLatin1(c.id)));
        ASSERT_NE(object, nullptr);
        EXPECT_STREQ(object->metaObject()->className(), c.className);
        ISerializable* serializable = qobject_cast<ISerializable*>(object.get());
        ASSERT_NE(serializable, nullptr);
        // Both sides are lowered because an object reports its own spelling of the id, whatever
        // case was asked for: "NODE.Mesh" is compared as "node.mesh".
        EXPECT_EQ(QString::fromLatin1(serializable->ClassName()).toLower(),
                  QString::fromLatin1(c.id).toLower());
    }
}

TEST(ObjectFactoryTest, UnknownIdGivesNull)
{
    TestHost host;
    ObjectFactory factory;
    // An unknown id is an ordinary null result. An exception is kept for a class that is
    // registered but cannot be built.
    EXPECT_EQ(factory.Create(QStringLiteral("no.such.class")), nullptr);
    SerializableObjectFactory serializable;
    EXPECT_EQ(serializable.Create(QStringLiteral("no.such.class")), nullptr);
}

TEST(ObjectFactoryTest, SerializableViewRefusesOtherClassesBeforeMakingThem)
{
    TestHost host;
    RegisterTestClass<TestNotSerializable>();
    RegisterTestClass<TestBoxGenerator>();
    ObjectFactory all;
    SerializableObjectFactory serializable;

    std::unique_ptr<QObject> any(all.Create(QStringLiteral("test.NotSerializable")));
    EXPECT_NE(any, nullptr);
    // The id was just shown to be creatable, so this null comes from the serializable check alone.
    EXPECT_EQ(serializable.Create(QStringLiteral("test.NotSerializable")), nullptr);

    std::unique_ptr<QObject> generator(serializable.Create(QStringLiteral("Generator.Test.BOX")));
    ASSERT_NE(generator, nullptr);
    EXPECT_NE(qobject_cast<TestBoxGenerator*>(generator.get()), nullptr);
}

// Plays the part of a registered class whose creation fails.
QObject* CreateNothing()
{
    return nullptr;
}

TEST(ObjectFactoryTest, ClassThatCannotBeMadeThrowsFactoryException)
{
    TestHost host;
    CreatableClass entry;
    entry.registryName = "test.broken";
    entry.construct = [](const void*) -> void* { return nullptr; };
    entry.destroy = [](void*) {};
    entry.create = &CreateNothing;
    // Must be true here. Otherwise the serializable factory would answer null, as in the test
    // above, before it ever called the create function.
    entry.serializable = true;
    entry.metaObject = &QObject::staticMetaObject;
    RegisterCreatableClass(entry);
    ObjectFactory factory;
    EXPECT_THROW(factory.Create(QStringLiteral("test.broken")), FactoryException);
    SerializableObjectFactory serializable;
    EXPECT_THROW(serializable.Create(QStringLiteral("Test.Broken")), FactoryException);
}

} // namespace
