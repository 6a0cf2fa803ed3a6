// Records back to objects: the graph checks, creation through the factory, on-demand loading
// with cycles, what the loader answers, and the limits that stop damaged files.
#include "loader_from_list.h"
#include "serialization_adapters.h"
#include "stand_in_objects.h"

#include <vorta/Exceptions.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

// One record in short form. Its position in the vector is the number that references use, so {"x",
// 2} points to the third entry.
struct RecordSpec
{
    const char* classId;
    QMap<QString, quint64> references;
    QMap<QString, QVariant> values;
};

// Appends to the list, so positions match record numbers only if the list was empty before. That
// is why loops that share one list reset it after each case.
void Fill(ObjectRecordList& records, const std::vector<RecordSpec>& specs)
{
    for (const RecordSpec& spec : specs) {
        ObjectRecord* record = records.Add(QString::fromLatin1(spec.classId));
        record->References() = spec.references;
        record->Values() = spec.values;
    }
}

// Turns an expected failure into its text so that it can be compared. Other exception types pass
// through and fail the test. The text for no failure differs from every message expected here, so
// a call that succeeds can't be mistaken for the right refusal.
template <typename Fn> QString FailureOf(Fn&& fn)
{
    try {
        fn();
    } catch (const LoadingException& e) {
        return e.GetMessage();
    }
    return QStringLiteral("(no failure)");
}

class LoaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterStandInClasses();
        // The log is static and outlives the fixture, so entries of an earlier test would
        // otherwise be mixed with this one's.
        StandInObject::Log().clear();
        ASSERT_EQ(StandInObject::LiveCount(), 0);
    }
    void TearDown() override
    {
        // Reset comes before the count, because until then the objects made for the records may
        // rightly be alive.
        records.Reset();
        EXPECT_EQ(StandInObject::LiveCount(), 0);
    }
    // Check, create and load from record 0, as the project loader does.
    void Load(const std::vector<RecordSpec>& specs, const QMap<QString, QObject*>& externals = {})
    {
        Fill(records, specs);
        // Checked before anything is made, so the later steps can follow references by number.
        // Every object is then created before the first one loads, which is what lets two records
        // refer to each other.
        CheckRecords(records);
        InstantiateRecords(records, &factory);
        LoadRootRecord(records, context, externals);
        // Reached when nothing above has thrown: objects are told that loading is over once the
        // whole graph has been read.
        CallOnLoaded(records);
    }
    // Gives null when the record's object is of another type. The default suits the many tests
    // made of probes.
    template <typename T = StandInProbe> T* At(int i) { return qobject_cast<T*>(records.At(i)->Object()); }

    ObjectRecordList records;
    StandInFactory factory;
    QString context = QStringLiteral("/projects");
};

} // namespace

TEST(CheckRecords, SoundGraphsPass)
{
    struct Case
    {
        const char* name;
        std::vector<RecordSpec> specs;
    };
    // In the last case record 0 leads to 2 and 2 leads back to 1. A single pass from low to high
    // numbers would come to record 1 before knowing it is reachable, so the check has to follow
    // the references.
    const Case cases[] = {
        {"empty", {}},
        {"single", {{"a", {}, {}}}},
        {"self reference", {{"a", {{"me", 0}}, {}}}},
        {"mutual references", {{"a", {{"x", 1}}, {}}, {"b", {{"y", 0}}, {}}}},
        {"reached through a later record", {{"a", {{"x", 2}}, {}}, {"b", {}, {}}, {"c", {{"y", 1}}, {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectRecordList records;
        Fill(records, c.specs);
        EXPECT_NO_THROW(CheckRecords(records));
    }
}

TEST(CheckRecords, DamagedGraphsGiveTheirTexts)
{
    struct Case
    {
        const char* name;
        std::vector<RecordSpec> specs;
        const char* message;
    };
    // With two records the valid numbers are 0 and 1, so 2 is the first bad one. Record 1 is
    // unreachable in that case as well, so it also fixes which of the two texts wins. The largest
    // reference, 4294967295, would turn into -1 if it were cast to a 32-bit int before the range
    // check.
    const Case cases[] = {
        {"unnamed class",
         {{"a", {{"x", 1}}, {}}, {"", {}, {}}},
         "Project has an unnamed class. Can't load this."},
        {"reference past the end",
         {{"a", {{"x", 2}}, {}}, {"b", {}, {}}},
         "Project has a reference to an inexistent node. Can't load this."},
        {"largest reference",
         {{"a", {{"x", 4294967295u}}, {}}},
         "Project has a reference to an inexistent node. Can't load this."},
        {"record nobody refers to",
         {{"a", {}, {}}, {"b", {}, {}}},
         "Some nodes were not loaded, this means an error. Can't use the project."},
        // Record 2 is referred to, but only by record 1, which record 0 does not reach.
        {"unreachable pair",
         {{"a", {}, {}}, {"b", {{"x", 2}}, {}}, {"c", {}, {}}},
         "Some nodes were not loaded, this means an error. Can't use the project."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectRecordList records;
        Fill(records, c.specs);
        EXPECT_EQ(FailureOf([&] { CheckRecords(records); }), QString::fromLatin1(c.message));
    }
}

// One chain of 200000 records. A walk that called itself for each reference would need that many
// nested calls and could run out of stack.
TEST(CheckRecords, LongChainIsWalkedWithoutRecursion)
{
    ObjectRecordList records;
    const int count = 200000;
    for (int i = 0; i < count; ++i) {
        ObjectRecord* record = records.Add("a");
        // The last record refers to nothing; otherwise it would point one past the end and be
        // refused.
        if (i + 1 < count)
            record->References().insert("next", quint64(i + 1));
    }
    EXPECT_NO_THROW(CheckRecords(records));
}

// The scene asks for its root, the root for its list, and the list for Box and then Lid, so each
// object loads while the one before is still in its own Load. The references back to scene and
// parent find records that are already loading and start nothing.
TEST_F(LoaderTest, LoadsOnDemandDepthFirstAndTellsEveryObjectInRecordOrder)
{
    Load({
        {"test.scene", {{"root", 1}}, {{"title", "scene"}}},
        {"test.group", {{"scene", 0}, {"children", 2}}, {{"name", "Root"}}},
        {"system.list", {{"item0", 3}, {"item1", 4}}, {{"count", "2"}}},
        {"test.mesh", {{"scene", 0}, {"parent", 1}}, {{"name", "Box"}, {"width", "2.5"}}},
        {"test.mesh", {{"scene", 0}, {"parent", 1}}, {{"name", "Lid"}}},
    });
    // Five records but four objects in the log: the list in record 2 is an adapter and writes no
    // entry. The "loaded:" entries come after the last "load:", once per object.
    EXPECT_EQ(StandInObject::Log(), (QStringList{"load:scene", "load:Root", "load:Box", "load:Lid",
                                                 "loaded:scene", "loaded:Root", "loaded:Box", "loaded:Lid"}));
    auto* scene = At<StandInScene>(0);
    auto* root = At<StandInGroup>(1);
    ASSERT_TRUE(scene && root);
    EXPECT_EQ(scene->root, root);
    EXPECT_EQ(root->scene, scene);
    EXPECT_EQ(root->children, (QObjectList{records.At(3)->Object(), records.At(4)->Object()}));
    EXPECT_EQ(At<StandInMesh>(3)->parentNode, root);
    EXPECT_EQ(At<StandInMesh>(3)->width, 2.5f);
    for (int i : {0, 1, 3, 4})
        EXPECT_EQ(qobject_cast<StandInObject*>(records.At(i)->Object())->loadCalls, 1);
}

// Record 0 asks for itself and gets its own pointer, as it is already loading. It then asks for
// record 1, whose load gets a pointer to the half-loaded record 0 and to itself. So a pointer
// handed out during loading may lead to an object whose values aren't complete yet.
TEST_F(LoaderTest, CyclesEndAtRecordsAlreadyLoading)
{
    Load({
        {"test.probe", {{"a", 0}, {"b", 1}}, {{"value", "first"}}},
        {"test.probe", {{"a", 0}, {"b", 1}}, {{"value", "second"}}},
    });
    EXPECT_EQ(At(0)->a, At(0));
    EXPECT_EQ(At(0)->b, At(1));
    EXPECT_EQ(At(1)->a, At(0));
    EXPECT_EQ(At(1)->b, At(1));
    EXPECT_EQ(At(0)->loadCalls, 1);
    EXPECT_EQ(At(1)->loadCalls, 1);
}

TEST_F(LoaderTest, RecordNobodyAsksForIsCreatedToldAndThenDeleted)
{
    // Record 1 is reachable, but the probe reads no key named "spare".
    Load({{"test.probe", {{"spare", 1}}, {}}, {"test.mesh", {}, {{"name", "spare"}}}});
    auto* spare = At<StandInMesh>(1);
    ASSERT_NE(spare, nullptr);
    EXPECT_EQ(spare->loadCalls, 0);
    // The call after loading goes to every object made, including this one whose Load was never
    // run.
    EXPECT_EQ(spare->onLoadedCalls, 1);
    const QPointer<QObject> guard(spare);
    // Drops the objects that no load asked for, while record 0, which was loaded, keeps its
    // object. The guard is a QPointer, so the deletion can be seen without using the dead object.
    ReleaseUnloadedRecords(records);
    EXPECT_TRUE(guard.isNull());
    EXPECT_TRUE(records.At(0)->HasObject());
}

TEST_F(LoaderTest, ValuesComeBackAsStoredAndTheDefaultOnlyWhenAbsent)
{
    struct Reader : StandInProbe
    {
        QVariant present, empty, absent;
        void Load(ILoader* loader) override
        {
            present = loader->Value("n", 7);
            empty = loader->Value("e", 7);
            absent = loader->Value("missing", 7);
        }
    };
    Fill(records, {{"test.probe", {}, {{"n", "3.5"}, {"e", ""}}}});
    auto* reader = new Reader;
    // The factory doesn't know this local class, so the object is set by hand where
    // InstantiateRecords would otherwise have put one.
    records.At(0)->SetObject(reader, true);
    LoadRootRecord(records, context, {});
    // The default is the number 7, yet the stored text comes back unchanged: the loader doesn't
    // convert to the default's type, and the object has to do so itself.
    EXPECT_EQ(reader->present, QVariant("3.5"));
    EXPECT_EQ(reader->empty, QVariant(""));
    EXPECT_EQ(reader->absent, QVariant(7));
}

TEST_F(LoaderTest, LoaderTellsClassAndContext)
{
    // Two ids that differ only in case both give a probe, and each object is told the spelling
    // that stands in its own record.
    Load({{"test.probe", {{"a", 1}}, {}}, {"Test.Probe", {}, {}}});
    EXPECT_EQ(At(0)->className, QStringLiteral("test.probe"));
    EXPECT_EQ(At(1)->className, QStringLiteral("Test.Probe"));
    EXPECT_EQ(At(0)->context, context);
    EXPECT_EQ(At(1)->context, context);
}

TEST_F(LoaderTest, ContainersAreReadThroughTheirOwnCalls)
{
    Load({
        {"test.probe", {{"list", 1}, {"map", 2}, {"a", 1}, {"b", 2}}, {}},
        {"system.list", {{"item1", 3}}, {{"count", "3"}}},
        {"system.map", {}, {{"count", "1"}, {"var0", "k"}, {"val0", "v"}}},
        {"test.probe", {}, {}},
    });
    // The list says three items but names just item1. The gaps are kept as nulls, so the object
    // stays at its stored position.
    EXPECT_EQ(At(0)->list, (QObjectList{nullptr, records.At(3)->Object(), nullptr}));
    EXPECT_EQ(At(0)->map, (QVariantMap{{"k", "v"}}));
    // Adapters die with the records, so Object never hands one out.
    EXPECT_EQ(At(0)->a, nullptr);
    EXPECT_EQ(At(0)->b, nullptr);
}

TEST_F(LoaderTest, MissingContainersAreEmpty)
{
    // The record has no references at all, so reading a list or map under a missing key has to
    // give an empty one and not a failure.
    Load({{"test.probe", {}, {}}});
    EXPECT_TRUE(At(0)->list.isEmpty());
    EXPECT_TRUE(At(0)->map.isEmpty());
    EXPECT_EQ(At(0)->a, nullptr);
}

TEST_F(LoaderTest, ReferencesWinOverExternalsWhichFillTheRest)
{
    QObject outsideA, outsideB;
    // Key "a" exists both as a reference and as an external, and the record's own reference is
    // taken. Key "b" has no reference, so the external fills it.
    Load({{"test.probe", {{"a", 1}}, {}}, {"test.probe", {}, {}}}, {{"a", &outsideA}, {"b", &outsideB}});
    EXPECT_EQ(At(0)->a, At(1));
    EXPECT_EQ(At(0)->b, &outsideB);
}

TEST_F(LoaderTest, WrongContainerKindsGiveTheirTexts)
{
    struct Case
    {
        const char* name;
        std::vector<RecordSpec> specs;
        const char* message;
    };
    // The number in the texts is that of the record doing the reading, not of the container: in
    // the second case record 1 reads record 2 as a list, and the message says object[1]. In the
    // map case the count is 2 but only entry 0 is there, so item #1 is the one reported.
    const Case cases[] = {
        {"list read from a map",
         {{"test.probe", {{"list", 1}}, {}}, {"system.map", {}, {{"count", "0"}}}},
         "object[0] of class \"test.probe\" was loaded as \"system.map\" and can't be converted to "
         "QObjectList"},
        {"list read from an object",
         {{"test.probe", {{"a", 1}}, {}}, {"test.probe", {{"list", 2}}, {}}, {"test.mesh", {}, {}}},
         "object[1] of class \"test.probe\" was loaded as \"test.mesh\" and can't be converted to "
         "QObjectList"},
        {"map read from a list",
         {{"test.scene", {{"metadata", 1}}, {}}, {"system.list", {}, {{"count", "0"}}}},
         "object[0] of class \"test.scene\" was loaded as \"system.list\" and can't be converted to "
         "QVariantMap"},
        {"map entry missing",
         {{"test.scene", {{"metadata", 1}}, {}},
          {"system.map", {}, {{"count", "2"}, {"var0", "a"}, {"val0", "1"}}}},
         "Can't load QVariantMap item #1"},
        {"an object's own failure passes unchanged",
         {{"test.probe", {{"a", 1}}, {}}, {"test.failing", {}, {}}},
         "The failing object refuses to load"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FailureOf([&] { Load(c.specs); }), QString::fromLatin1(c.message));
        // The cases share the fixture's list, so it is emptied here. The count then shows that
        // objects made before the failure were deleted too.
        records.Reset();
        EXPECT_EQ(StandInObject::LiveCount(), 0);
    }
}

TEST_F(LoaderTest, ExternalWithoutSerializableCannotBeAList)
{
    QObject outside;
    EXPECT_EQ(FailureOf([&] {
                  // The external is a plain QObject, so there is no interface through which to
                  // tell what it is. The text names the record that asked for it.
                  Load({{"test.probe", {}, {}}}, {{"list", &outside}});
              }),
              QStringLiteral("object[0] of class \"test.probe\" doesn't implement ISerializable"));
}

// The object of record 2 is gone by the time its load is due, so the loader has to notice that
// before calling it. The number and class id in the text are those of the record, which outlives
// its object.
TEST_F(LoaderTest, ObjectDestroyedBeforeItsLoadIsReported)
{
    EXPECT_EQ(FailureOf([&] {
                  Load({{"test.purger", {{"victim", 2}, {"other", 1}}, {}},
                        {"test.probe", {}, {}},
                        {"test.mesh", {}, {}}});
              }),
              QStringLiteral("object[2] of class \"test.mesh\" doesn't implement ISerializable"));
}

TEST_F(LoaderTest, EmptyListGivesItsText)
{
    // Calls the last step directly, because an empty list passes CheckRecords as a sound graph; it
    // is up to LoadRootRecord to refuse it.
    EXPECT_EQ(FailureOf([&] { LoadRootRecord(records, context, {}); }),
              QStringLiteral("The project is empty"));
}

TEST_F(LoaderTest, UnknownClassStopsCreationAndTheListDeletesWhatWasMade)
{
    Fill(records, {{"test.probe", {{"a", 1}}, {}}, {"test.mesh", {{"b", 2}}, {}}, {"no.such.class", {}, {}}});
    EXPECT_EQ(FailureOf([&] { InstantiateRecords(records, &factory); }),
              QStringLiteral("Object 'no.such.class' doesn't support serialization, so can't be loaded"));
    // Creation stops at record 2 and leaves the first two objects alive. InstantiateRecords
    // doesn't clean up after itself; the record list owns them, and the Reset below deletes them.
    EXPECT_EQ(StandInObject::LiveCount(), 2);
    records.Reset();
    EXPECT_EQ(StandInObject::LiveCount(), 0);
}

TEST_F(LoaderTest, ClassThatIsNotSerializableIsNeverConstructed)
{
    // The counter is static and other tests may have raised it, so it is compared with its value
    // before the call and not with zero.
    const int before = StandInPlain::constructions;
    factory.unchecked = "test.plain"; // even a factory that would make it
    Fill(records, {{"test.probe", {{"a", 1}}, {}}, {"test.plain", {}, {}}});
    EXPECT_EQ(FailureOf([&] { InstantiateRecords(records, &factory); }),
              QStringLiteral("Object 'test.plain' doesn't support serialization, so can't be loaded"));
    EXPECT_EQ(StandInPlain::constructions, before);
}

TEST_F(LoaderTest, ObjectFromTheFactoryWithoutSerializableIsDeleted)
{
    struct PlainFactory : IObjectFactory
    {
        // Holds the last object made without owning it, and turns null when that object is
        // deleted.
        QPointer<QObject> made;
        QObject* Create(const QString&) override { return made = new QObject; }
    } plainFactory;
    Fill(records, {{"unlisted.thing", {}, {}}});
    EXPECT_EQ(FailureOf([&] { InstantiateRecords(records, &plainFactory); }),
              QStringLiteral("Object 'unlisted.thing' doesn't support serialization, so can't be loaded"));
    EXPECT_TRUE(plainFactory.made.isNull());
}

// Exactly kMaxLoadDepth records in one chain, numbered from 0, with no reference in the last. This
// fixes the limit as inclusive; the next test adds one record.
TEST_F(LoaderTest, ChainAsDeepAsTheLimitLoads)
{
    std::vector<RecordSpec> chain;
    for (int i = 0; i < kMaxLoadDepth; ++i)
        chain.push_back(
            {"test.probe",
             i + 1 < kMaxLoadDepth ? QMap<QString, quint64>{{"a", quint64(i + 1)}} : QMap<QString, quint64>{},
             {}});
    Load(chain);
    // Checks the link at the far end, which shows that the load went all the way down.
    EXPECT_EQ(At(kMaxLoadDepth - 2)->a, At(kMaxLoadDepth - 1));
}

TEST_F(LoaderTest, ChainDeeperThanTheLimitIsRefused)
{
    std::vector<RecordSpec> chain;
    // The <= makes one record more than the limit, so the deepest load is the first one not
    // allowed.
    for (int i = 0; i <= kMaxLoadDepth; ++i)
        chain.push_back(
            {"test.probe",
             i < kMaxLoadDepth ? QMap<QString, quint64>{{"a", quint64(i + 1)}} : QMap<QString, quint64>{},
             {}});
    EXPECT_EQ(FailureOf([&] { Load(chain); }),
              QStringLiteral("Project references are nested too deeply. Can't load this."));
}

TEST_F(LoaderTest, ListCountFarBeyondItsItemsIsRefused)
{
    struct Case
    {
        quint64 count;
        bool refused;
    };
    // The record holds one item reference; the rest of the count would be nulls.
    const Case cases[] = {
        {1 + quint64(kMaxEmptyListItems), false},
        {2 + quint64(kMaxEmptyListItems), true},
        {4294967295u, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        const QString message = FailureOf([&] {
            Load({{"test.probe", {{"list", 1}}, {}},
                  {"system.list", {{"item0", 2}}, {{"count", QString::number(c.count)}}},
                  {"test.probe", {}, {}}});
        });
        if (c.refused) {
            EXPECT_EQ(message, QStringLiteral(
                                   "Project has a list with an impossible item count (%1). Can't load this.")
                                   .arg(c.count));
        } else {
            EXPECT_EQ(message, QStringLiteral("(no failure)"));
            // The accepted list really has its full length, nulls included, and wasn't quietly
            // shortened.
            EXPECT_EQ(At(0)->list.size(), int(c.count));
        }
        // Each round fills the same list again, and the references 1 and 2 are right only if it
        // starts empty.
        records.Reset();
    }
}

TEST_F(LoaderTest, EmptyListItemsAreCountedOverTheWholeLoad)
{
    // Just over half the limit, so one such list passes but two together don't: with a limit of 10
    // each would have 6 empty items, 12 in all. A check made per list would let a file get round
    // the limit with many smaller lists.
    const QString half = QString::number(kMaxEmptyListItems / 2 + 1);
    EXPECT_EQ(
        FailureOf([&] {
            Load({{"test.probe", {{"list", 1}, {"a", 2}}, {}},
                  {"system.list", {}, {{"count", half}}},
                  {"test.probe", {{"list", 3}}, {}},
                  {"system.list", {}, {{"count", half}}}});
        }),
        QStringLiteral("Project has a list with an impossible item count (%1). Can't load this.").arg(half));
}
