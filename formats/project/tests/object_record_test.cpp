// Who deletes what when records are released: owned objects die unless handed over, lists and
// maps always die, borrowed objects never do.
#include "object_record.h"
#include "serialization_adapters.h"
#include "stand_in_objects.h"

#include <gtest/gtest.h>

#include <QPointer>

TEST(ObjectRecord, StartsWithNoObjectAndEmptyMaps)
{
    ObjectRecord record(QStringLiteral("test.mesh"));
    EXPECT_EQ(record.ClassId(), QStringLiteral("test.mesh"));
    EXPECT_FALSE(record.HasObject());
    EXPECT_FALSE(record.IsOwned());
    EXPECT_FALSE(record.IsLoaded());
    EXPECT_TRUE(record.Values().isEmpty());
    EXPECT_TRUE(record.References().isEmpty());
}

TEST(ObjectRecord, ReleaseDecidesByOwnershipKeepFlagAndClass)
{
    struct Case
    {
        const char* classId;
        bool owned;
        bool keepObjects;
        bool deleted;
    };
    // The plain mesh id is deleted in one of its four rows: owned and not kept. The container ids
    // are deleted even with the keep flag set, yet "system.list" with owned false survives, so
    // ownership outweighs the class.
    const Case cases[] = {
        {"test.mesh", true, false, true},   {"test.mesh", true, true, false},
        {"test.mesh", false, false, false}, {"test.mesh", false, true, false},
        {"system.list", true, true, true},  {"system.map", true, true, true},
        {"system.list", true, false, true}, {"system.list", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 owned=%2 keep=%3")
                         .arg(c.classId)
                         .arg(c.owned)
                         .arg(c.keepObjects)
                         .toStdString());
        QObject* object = new QObject;
        // The QPointer turns null by itself when the object dies, which shows whether Release
        // deleted it without touching freed memory.
        QPointer<QObject> guard(object);
        ObjectRecord record(QString::fromLatin1(c.classId));
        // A plain QObject is used in every row, so the container rows are recognised by their
        // class id alone.
        record.SetObject(object, c.owned);
        record.SetLoaded(true);
        record.Release(c.keepObjects);
        EXPECT_EQ(guard.isNull(), c.deleted);
        EXPECT_FALSE(record.HasObject());
        EXPECT_FALSE(record.IsLoaded());
        EXPECT_FALSE(record.IsOwned());
        // Frees the objects that Release left alone; for a deleted one data() is null and the
        // delete does nothing.
        delete guard.data();
    }
}

TEST(ObjectRecord, AdapterUnderAnotherSpellingIsStillAContainer)
{
    // A factory that lower-cases ids builds the list adapter for "System.List" too.
    auto* adapter = new QObjectListSerializationAdapter;
    QPointer<QObject> guard(adapter);
    // The id differs from "system.list" in case, and the record must still count as a container
    // and delete the adapter despite the keep flag.
    ObjectRecord record(QStringLiteral("System.List"));
    record.SetObject(adapter, true);
    EXPECT_TRUE(record.IsContainer());
    record.Release(true);
    EXPECT_TRUE(guard.isNull());
}

TEST(ObjectRecord, ReleasingAnObjectDestroyedElsewhereDeletesNothing)
{
    auto* object = new QObject;
    ObjectRecord record(QStringLiteral("test.mesh"));
    record.SetObject(object, true);
    // The record was told that it owns the object, yet it must notice the deletion by itself:
    // HasObject turns false before any Release.
    delete object;
    EXPECT_FALSE(record.HasObject());
    record.Release(false); // would be a double delete without the guarded pointer
    EXPECT_FALSE(record.HasObject());
}

TEST(ObjectRecordList, IndicesFollowTheOrderOfAdding)
{
    ObjectRecordList list;
    EXPECT_TRUE(list.IsEmpty());
    ObjectRecord* first = list.Add(QStringLiteral("a"));
    ObjectRecord* second = list.Add(QStringLiteral("b"));
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.At(0), first);
    EXPECT_EQ(list.At(1), second);
    EXPECT_EQ(list.IndexOf(second), 1);
    ObjectRecord stranger(QStringLiteral("c"));
    EXPECT_EQ(list.IndexOf(&stranger), -1);
}

// Watches the four objects of a filled list through QPointers, so a test can tell after the list
// has gone which ones it deleted.
class ObjectRecordListOwnership : public ::testing::Test
{
protected:
    // Records 0 (mesh), 1 (list adapter), 2 (map adapter), 3 (mesh), all owned.
    void Fill(ObjectRecordList& list)
    {
        const char* ids[] = {"test.mesh", "system.list", "system.map", "test.mesh"};
        QObject* objects[] = {new StandInMesh, new QObjectListSerializationAdapter,
                              new QVariantMapSerializationAdapter, new StandInMesh};
        for (int i = 0; i < 4; ++i) {
            list.Add(QString::fromLatin1(ids[i]))->SetObject(objects[i], true);
            guards[i] = objects[i];
        }
    }
    // Deletes what the list left alive, such as the two meshes after TakeRoot. Null guards do
    // nothing.
    void TearDown() override
    {
        for (QPointer<QObject>& guard : guards)
            delete guard.data();
    }
    QPointer<QObject> guards[4];
};

TEST_F(ObjectRecordListOwnership, DestroyingTheListDeletesEveryOwnedObject)
{
    {
        ObjectRecordList list;
        Fill(list);
    }
    for (const QPointer<QObject>& guard : guards)
        EXPECT_TRUE(guard.isNull());
}

TEST_F(ObjectRecordListOwnership, AfterTakeRootOnlyTheContainersAreDeleted)
{
    QObject* root = nullptr;
    {
        ObjectRecordList list;
        Fill(list);
        // Only the object of record 0 is returned, but the keep flag covers the whole list: mesh 3
        // survives too and is then the caller's to delete.
        root = list.TakeRoot();
        EXPECT_TRUE(list.KeepObjects());
    }
    EXPECT_EQ(root, guards[0].data());
    EXPECT_FALSE(guards[0].isNull());
    EXPECT_TRUE(guards[1].isNull());
    EXPECT_TRUE(guards[2].isNull());
    EXPECT_FALSE(guards[3].isNull());
}

TEST_F(ObjectRecordListOwnership, ResetDeletesEverythingEvenAfterTakeRoot)
{
    ObjectRecordList list;
    Fill(list);
    list.TakeRoot();
    // Reset drops the keep flag along with the records, so the root that TakeRoot returned dies
    // here as well and its pointer must not be used afterwards.
    list.Reset();
    EXPECT_FALSE(list.KeepObjects());
    EXPECT_TRUE(list.IsEmpty());
    for (const QPointer<QObject>& guard : guards)
        EXPECT_TRUE(guard.isNull());
}

TEST_F(ObjectRecordListOwnership, AChildDeletedWithItsParentIsNotDeletedTwice)
{
    {
        ObjectRecordList list;
        Fill(list);
        // Deleting mesh 0 now also deletes mesh 3, so the record of mesh 3 must find its object
        // gone and leave it alone.
        guards[3]->setParent(guards[0]);
    }
    for (const QPointer<QObject>& guard : guards)
        EXPECT_TRUE(guard.isNull());
}
