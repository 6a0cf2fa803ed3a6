// Flattening a live graph into records: pre-order numbering, one record per object, cycles
// ending at the record that already exists, and what is skipped.
#include "saver_to_list.h"
#include "stand_in_objects.h"

#include <gtest/gtest.h>

namespace {

// scene -> root group -> children [mesh]; root and mesh refer back to the scene.
struct SmallScene
{
    // The pointers lead to members of this same struct, so any record made from it can be asked
    // for its object only while the struct is alive.
    SmallScene()
    {
        scene.root = &root;
        scene.title = "Scene";
        root.scene = &scene;
        root.name = "Root";
        root.children = {&mesh};
        mesh.scene = &scene;
        mesh.parentNode = &root;
        mesh.name = "Box";
    }
    StandInScene scene;
    StandInGroup root;
    StandInMesh mesh;
};

// Lists the class ids in record order, so that a single comparison checks how many records there
// are, what classes they have and how they are numbered.
QStringList ClassIds(const ObjectRecordList& records)
{
    QStringList ids;
    for (int i = 0; i < records.Count(); ++i)
        ids << records.At(i)->ClassId();
    return ids;
}

} // namespace

TEST(SaverToList, SceneGraphGivesTheRecordsOfTheWorkedExample)
{
    // Declared before the records and so destroyed after them, which keeps the borrowed pointers
    // valid for as long as the records exist.
    SmallScene s;
    ObjectRecordList records;
    SaveObjectGraph(records, QString(), &s.scene);
    // A position in this list is the number that references use: scene 0, group 1, children list
    // 2, mesh 3. ASSERT ends the test on a mismatch, because the lines below index the records by
    // these positions.
    ASSERT_EQ(ClassIds(records), (QStringList{"test.scene", "test.group", "system.list", "test.mesh"}));
    using Refs = QMap<QString, quint64>;
    EXPECT_EQ(records.At(0)->References(), (Refs{{"root", 1}}));
    // The scene already has record 0 when the group refers back to it, so the cycle ends there.
    // The children key leads to the list's record, 2, and only that record leads on to the mesh,
    // 3.
    EXPECT_EQ(records.At(1)->References(), (Refs{{"scene", 0}, {"children", 2}}));
    EXPECT_EQ(records.At(1)->Values().value("name"), QVariant("Root"));
    EXPECT_EQ(records.At(2)->References(), (Refs{{"item0", 3}}));
    EXPECT_EQ(records.At(2)->Values().value("count"), QVariant(1));
    EXPECT_EQ(records.At(3)->References(), (Refs{{"scene", 0}, {"parent", 1}}));
    // Records borrow the saved objects; the containers have none.
    EXPECT_EQ(records.At(0)->Object(), &s.scene);
    EXPECT_FALSE(records.At(0)->IsOwned());
    EXPECT_FALSE(records.At(2)->HasObject());
    EXPECT_EQ(records.At(3)->Object(), &s.mesh);
}

TEST(SaverToList, DiscardingTheRecordsLeavesTheObjectsAlone)
{
    SmallScene s;
    const int before = StandInObject::LiveCount();
    {
        ObjectRecordList records;
        SaveObjectGraph(records, QString(), &s.scene);
    }
    EXPECT_EQ(StandInObject::LiveCount(), before);
    EXPECT_EQ(s.root.children, QObjectList{&s.mesh});
}

TEST(SaverToList, ObjectReachedTwiceHasOneRecord)
{
    StandInProbe top, shared;
    top.a = &shared;
    top.b = &shared;
    // The list holds an object already saved under another key as well as the one being saved at
    // this moment; neither may get a second record.
    top.list = {&shared, &top};
    ObjectRecordList records;
    SaveObjectGraph(records, QString(), &top);
    // The shared object is first met under the key a and takes number 1 before the list takes 2.
    // The key b and item0 then reuse that 1.
    ASSERT_EQ(ClassIds(records), (QStringList{"test.probe", "test.probe", "system.list"}));
    EXPECT_EQ(records.At(0)->References().value("a"), 1u);
    EXPECT_EQ(records.At(0)->References().value("b"), 1u);
    EXPECT_EQ(records.At(2)->References().value("item0"), 1u);
    EXPECT_EQ(records.At(2)->References().value("item1"), 0u);
}

TEST(SaverToList, RootWithoutSerializableGivesNoRecords)
{
    // A bare QObject does not implement the serializing interface. The same record list serves
    // both calls, so it must still be empty after the null root too.
    QObject plain;
    ObjectRecordList records;
    SaveObjectGraph(records, QString(), &plain);
    EXPECT_TRUE(records.IsEmpty());
    SaveObjectGraph(records, QString(), nullptr);
    EXPECT_TRUE(records.IsEmpty());
}

TEST(SaverToList, ListKeepsItsFullCountButOnlyRefersToWhatWasSaved)
{
    StandInProbe top, item;
    QObject plain;
    // A null, a serializable object and a plain one, so the only item that can be saved sits
    // between two that cannot.
    top.list = {nullptr, &item, &plain};
    ObjectRecordList records;
    SaveObjectGraph(records, QString(), &top);
    ASSERT_EQ(ClassIds(records), (QStringList{"test.probe", "system.list", "test.probe"}));
    EXPECT_EQ(records.At(1)->Values().value("count"), QVariant(3));
    // The item keeps the key of its own position, 1, although it is the only one saved. With the
    // count still 3, a reader can leave positions 0 and 2 null instead of moving the item forward.
    EXPECT_EQ(records.At(1)->References(), (QMap<QString, quint64>{{"item1", 2}}));
}

TEST(SaverToList, EmptyListAndMapLeaveNoTrace)
{
    StandInProbe top;
    ObjectRecordList records;
    // The probe's list and map are left empty, so neither gets a container record nor a key in the
    // probe's record.
    SaveObjectGraph(records, QString(), &top);
    ASSERT_EQ(records.Count(), 1);
    EXPECT_FALSE(records.At(0)->References().contains("list"));
    EXPECT_FALSE(records.At(0)->References().contains("map"));
}

TEST(SaverToList, SameListSavedTwiceGivesTwoRecords)
{
    StandInProbe item;
    const QObjectList items{&item};
    struct TwiceSaver : StandInProbe
    {
        QObjectList items;
        // Replaces the probe's own Save, so the two lists below are all that this object writes.
        void Save(ISaver* saver) override
        {
            saver->SaveObjectList("first", items);
            saver->SaveObjectList("second", items);
        }
    } twice;
    twice.items = items;
    ObjectRecordList records;
    SaveObjectGraph(records, QString(), &twice);
    // The numbers run twice 0, first list 1, item 2, second list 3. Each list call makes a new
    // container record, while the item is recognised and both lists refer to 2.
    ASSERT_EQ(ClassIds(records), (QStringList{"test.probe", "system.list", "test.probe", "system.list"}));
    EXPECT_EQ(records.At(1)->References().value("item0"), 2u);
    EXPECT_EQ(records.At(3)->References().value("item0"), 2u);
}

TEST(SaverToList, MapStoresItsValuesUnconverted)
{
    StandInProbe top;
    // Entries are numbered in the map's sorted key order, not the order written here, so "a"
    // becomes entry 0 and "b" entry 1.
    top.map = {{"b", 2.5f}, {"a", true}};
    ObjectRecordList records;
    SaveObjectGraph(records, QString(), &top);
    ASSERT_EQ(ClassIds(records), (QStringList{"test.probe", "system.map"}));
    const QMap<QString, QVariant>& values = records.At(1)->Values();
    EXPECT_EQ(values.value("var0"), QVariant("a"));
    EXPECT_EQ(values.value("val0"), QVariant(true));
    // Checks the stored type, because comparing two QVariants can treat a float and a double of
    // the same value as equal.
    EXPECT_EQ(values.value("val1").userType(), int(QMetaType::Float));
}

TEST(SaverToList, LaterValueUnderTheSameKeyReplacesTheEarlier)
{
    struct Repeating : StandInProbe
    {
        QObject* first = nullptr;
        QObject* second = nullptr;
        void Save(ISaver* saver) override
        {
            saver->SaveValue("k", 1);
            saver->SaveValue("k", 2);
            saver->SaveObject("o", first);
            saver->SaveObject("o", second);
        }
    } top;
    StandInProbe one, two;
    top.first = &one;
    top.second = &two;
    ObjectRecordList records;
    SaveObjectGraph(records, QString(), &top);
    EXPECT_EQ(records.At(0)->Values().value("k"), QVariant(2));
    // The first object was saved before its key was overwritten, so it still holds number 1 and
    // the second one gets 2.
    EXPECT_EQ(records.At(0)->References().value("o"), 2u);
}

TEST(SaverToList, TopLevelListComesFirstThenItsItemsInPreOrder)
{
    StandInProbe a, b, aChild;
    a.a = &aChild;
    ObjectRecordList records;
    SaveObjectListGraph(records, QString(), {&a, &b}, {});
    ASSERT_EQ(ClassIds(records), (QStringList{"system.list", "test.probe", "test.probe", "test.probe"}));
    EXPECT_EQ(records.At(0)->Values().value("count"), QVariant(2));
    // The child of the first item is numbered before the second item is visited, so item1 refers
    // to 3 and not to 2.
    EXPECT_EQ(records.At(0)->References(), (QMap<QString, quint64>{{"item0", 1}, {"item1", 3}}));
    EXPECT_EQ(records.At(1)->Object(), &a);
    EXPECT_EQ(records.At(2)->Object(), &aChild);
    EXPECT_EQ(records.At(3)->Object(), &b);
}

TEST(SaverToList, ExcludedObjectsAndWhatOnlyTheyReachAreLeftOut)
{
    StandInProbe kept, excluded, onlyThroughExcluded, shared;
    excluded.a = &onlyThroughExcluded;
    excluded.b = &shared;
    kept.a = &excluded;
    kept.b = &shared;
    ObjectRecordList records;
    // The excluded object is reachable in two ways, as a top-level item and through kept.a, and
    // must be dropped from both. The shared object survives because kept.b also leads to it.
    SaveObjectListGraph(records, QString(), {&kept, &excluded}, {&excluded});
    ASSERT_EQ(ClassIds(records), (QStringList{"system.list", "test.probe", "test.probe"}));
    EXPECT_EQ(records.At(1)->Object(), &kept);
    EXPECT_EQ(records.At(2)->Object(), &shared);
    EXPECT_FALSE(records.At(1)->References().contains("a"));
    // The count still covers the excluded item, whose position simply has no reference.
    EXPECT_EQ(records.At(0)->Values().value("count"), QVariant(2));
    EXPECT_FALSE(records.At(0)->References().contains("item1"));
}

TEST(SaverToList, EveryObjectSeesTheContextOfTheSave)
{
    struct ContextReader : StandInProbe
    {
        QStringList* seen = nullptr;
        // Stands in for the probe's own Save, so it has to pass on a and the list itself;
        // otherwise the child and the item would never be visited.
        void Save(ISaver* saver) override
        {
            seen->append(saver->Context());
            saver->SaveObject("a", a);
            saver->SaveObjectList("list", list);
        }
    };
    QStringList seen;
    ContextReader top, child, item;
    // One common list gathers a line per Save call, so three equal entries show that the root, an
    // object under a key and a list item each saw the context once.
    top.seen = child.seen = item.seen = &seen;
    top.a = &child;
    top.list = {&item};
    ObjectRecordList records;
    SaveObjectGraph(records, QStringLiteral("/jobs/42"), &top);
    EXPECT_EQ(seen, (QStringList{"/jobs/42", "/jobs/42", "/jobs/42"}));
}

TEST(SaverToList, ObjectMadeAfterAnotherWasDestroyedGetsItsOwnRecord)
{
    // Saves short-lived parts one after the other; the allocator hands each new part the
    // address of the one just destroyed, which must not make it a reference to that record.
    struct Temporaries : StandInProbe
    {
        void Save(ISaver* saver) override
        {
            for (int i = 0; i < 3; ++i) {
                auto* part = new StandInProbe;
                part->value = i;
                saver->SaveObject(QStringLiteral("part%1").arg(i), part);
                // The part is gone before the next one is made, so its record must already hold
                // its values. The checks below read only values and references, not the objects.
                delete part;
            }
        }
    } top;
    ObjectRecordList records;
    SaveObjectGraph(records, QString(), &top);
    ASSERT_EQ(ClassIds(records), (QStringList{"test.probe", "test.probe", "test.probe", "test.probe"}));
    using Refs = QMap<QString, quint64>;
    // Matching by address alone could give part1 the number 1 again; three different numbers show
    // that each part was taken as new.
    EXPECT_EQ(records.At(0)->References(), (Refs{{"part0", 1}, {"part1", 2}, {"part2", 3}}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(records.At(i + 1)->Values().value("value"), QVariant(i)) << i;
}
