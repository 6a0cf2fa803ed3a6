// Loading a plug-in that registers creatable classes, and creating them by id.
#include <vorta/IPlugin.h>
#include <vorta/Serialization.h>

#include <QJsonObject>
#include <QMetaType>
#include <QPluginLoader>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

const char* const kPluginPath = CREATABLE_TEST_PLUGIN_PATH;

int LiveThings(QObject* thing)
{
    int live = -1;
    EXPECT_TRUE(QMetaObject::invokeMethod(thing, "liveInstances", Q_RETURN_ARG(int, live)));
    return live;
}

// One test, because the plug-in's state and the registries last for the whole process.
TEST(PluginLoading, InstanceEntryAndCreatableClasses)
{
    // Nothing is registered until the plug-in object is made.
    EXPECT_EQ(FindCreatableClass("test.foundation.mixedcase"), nullptr);

    QPluginLoader loader(QString::fromUtf8(kPluginPath));
    EXPECT_EQ(loader.metaData().value("IID").toString(), QString("com.quorvex.cartana.IPlugin"));
    EXPECT_EQ(loader.metaData().value("MetaData").toObject().value("deliverable").toString(),
              QString("creatable_test_plugin"));

    QPointer<QObject> first = loader.instance();
    ASSERT_TRUE(first) << loader.errorString().toStdString();
    EXPECT_NE(qobject_cast<IPlugin*>(first), nullptr);
    EXPECT_EQ(first->property("serial").toInt(), 1);

    // A second loader of the same library hands out the same object.
    QPluginLoader again(QString::fromUtf8(kPluginPath));
    EXPECT_EQ(again.instance(), first.data());
    EXPECT_EQ(loader.instance(), first.data());

    // Registered under the lower-case form of the id, in Qt's registry and in the host's table.
    EXPECT_NE(QMetaType::type("test.foundation.mixedcase"), int(QMetaType::UnknownType));
    EXPECT_EQ(QMetaType::type("test.Foundation.MixedCase"), int(QMetaType::UnknownType));
    const CreatableClass* thing = FindCreatableClass("test.foundation.mixedcase");
    ASSERT_NE(thing, nullptr);
    EXPECT_EQ(thing->registryName, QByteArray("test.foundation.mixedcase"));
    EXPECT_FALSE(thing->serializable);
    ASSERT_NE(thing->metaObject, nullptr);
    EXPECT_STREQ(thing->metaObject->className(), "CreatableThing");

    // The class's own id when none is given; a serialisable class says so.
    const CreatableClass* serializable = FindCreatableClass("test.foundation.serializablething");
    ASSERT_NE(serializable, nullptr);
    EXPECT_EQ(serializable->registryName, QByteArray("test.foundation.serializablething"));
    EXPECT_TRUE(serializable->serializable);

    // Created by id: a new object every time, of the registered class, without a parent.
    QObject* a = CreateObjectById("test.foundation.mixedcase");
    ASSERT_NE(a, nullptr);
    EXPECT_STREQ(a->metaObject()->className(), "CreatableThing");
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(LiveThings(a), 1);
    QObject* b = CreateObjectById("test.foundation.mixedcase");
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(LiveThings(a), 2);

    // The construct function refuses copies and creates nothing; with null it makes a new one.
    EXPECT_EQ(thing->construct(a), nullptr);
    EXPECT_EQ(LiveThings(a), 2);
    void* c = thing->construct(nullptr);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(LiveThings(a), 3);

    // The destroy function deletes through the virtual destructor and ignores null.
    thing->destroy(nullptr);
    EXPECT_EQ(LiveThings(a), 3);
    QPointer<QObject> watchC = static_cast<QObject*>(c); // QObject is CreatableThing's only base
    thing->destroy(c);
    EXPECT_TRUE(watchC.isNull());
    EXPECT_EQ(LiveThings(a), 2);
    delete b;
    EXPECT_EQ(LiveThings(a), 1);
    delete a;

    QObject* s = CreateObjectById("TEST.Foundation.SerializableThing");
    ASSERT_NE(s, nullptr);
    ISerializable* asSerializable = qobject_cast<ISerializable*>(s);
    ASSERT_NE(asSerializable, nullptr);
    EXPECT_STREQ(asSerializable->ClassName(), "test.Foundation.SerializableThing");
    delete s;

    // After the plug-in object is deleted the entry makes a new one, which registers again.
    delete first.data();
    EXPECT_TRUE(first.isNull());
    QPointer<QObject> second = loader.instance();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->property("serial").toInt(), 2);
    EXPECT_EQ(again.instance(), second.data());
    QObject* d = CreateObjectById("test.foundation.mixedcase");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(LiveThings(d), 1);
    delete d;
    delete second.data();
}

} // namespace
