// The project saver and loader end to end: bytes out, bytes in, and every damaged file
// refused with its text, leaving no object behind.
#include "loader_from_list.h"
#include "project_document.h"
#include "stand_in_objects.h"
#include "xml_loading_format.h"
#include "xml_saving_format.h"

#include <vorta/Exceptions.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <memory>

namespace {

// The path is relative to the test data folder. If the file can't be opened the failure is
// recorded and an empty array is returned, so the calling test continues with no data.
QByteArray ReadData(const char* relativePath)
{
    QFile file(QStringLiteral(PROJXML_TEST_DATA "/") + QString::fromLatin1(relativePath));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << relativePath;
    return file.readAll();
}

class ProjectFormatTest : public ::testing::Test
{
protected:
    // The log and the live objects are shared by all tests in the process. Both must start empty,
    // or the counts and log comparisons of a test would include what an earlier one left.
    void SetUp() override
    {
        RegisterStandInClasses();
        StandInObject::Log().clear();
        ASSERT_EQ(StandInObject::LiveCount(), 0);
    }
    // Runs after the test body has returned, when its local objects are already gone. What still
    // lives are heap objects from a load that the test did not delete.
    void TearDown() override
    {
        for (StandInObject* object : StandInObject::Live())
            delete object;
    }
    // Runs the call and gives back the text of its LoadingException. The marker for success
    // matches none of the expected texts, so a load that should have failed shows up in the
    // comparison. Exceptions of other types pass through and fail the test.
    template <typename Fn> QString FailureOf(Fn&& fn)
    {
        try {
            fn();
        } catch (const LoadingException& e) {
            return e.GetMessage();
        }
        return QStringLiteral("(no failure)");
    }
    // The caller owns the root through the returned pointer. The pointer covers no other loaded
    // object; those still alive at the end are deleted by TearDown.
    std::unique_ptr<QObject> LoadRoot(const QByteArray& data, const QString& context = QString())
    {
        return std::unique_ptr<QObject>(loader.Load(data, &factory, context));
    }

    XmlSavingFormat saver;
    XmlLoadingFormat loader;
    StandInFactory factory;
};

// The scene of the worked example, built in memory.
struct ShelfScene
{
    // Scene, group and meshes point at each other in both directions, so saving must not follow
    // the references in circles, and loading must connect objects that refer back to ones still
    // being loaded. Saved, the scene makes six records: the four objects, the metadata map and the
    // children list.
    ShelfScene()
    {
        scene.title = "Shelf";
        scene.root = &root;
        scene.metadata = {{"render.width", 1024}, {"note", QString()}};
        root.scene = &scene;
        root.name = "Root";
        root.children = {&box, &lid};
        for (StandInMesh* mesh : {&box, &lid}) {
            mesh->scene = &scene;
            mesh->parentNode = &root;
        }
        box.name = "Box";
        // This width needs seven digits, so a writer that stops at six would give 7.81725 and a
        // different float.
        box.width = 7.817253f;
        box.depth = 0.1;
        box.segments = -3;
        box.visible = false;
        box.tint = QColor(255, 0, 0, 128);
        lid.name = QStringLiteral("Lid \"<&>\" \u00e9");
        lid.width = 1234.567f;
    }
    StandInScene scene;
    StandInGroup root;
    StandInMesh box, lid;
};

} // namespace

TEST_F(ProjectFormatTest, SavedSceneLoadsBackWithTheSameObjectsAndValues)
{
    // Kept on the heap so that the originals can be destroyed in the middle of the test.
    std::unique_ptr<ShelfScene> shelf(new ShelfScene);
    const QByteArray bytes = saver.Save(&shelf->scene, QString());
    const ShelfScene& original = *shelf;

    std::unique_ptr<QObject> root = LoadRoot(bytes);
    auto* scene = qobject_cast<StandInScene*>(root.get());
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->title, original.scene.title);
    // Metadata comes back as text: the number 1024 as "1024" and the null string as an empty one.
    EXPECT_EQ(scene->metadata, (QVariantMap{{"render.width", "1024"}, {"note", ""}}));
    auto* group = qobject_cast<StandInGroup*>(scene->root);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->scene, scene);
    EXPECT_EQ(group->name, "Root");
    ASSERT_EQ(group->children.size(), 2);
    const StandInMesh* originals[] = {&original.box, &original.lid};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        auto* mesh = qobject_cast<StandInMesh*>(group->children[i]);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->scene, scene);
        EXPECT_EQ(mesh->parentNode, group);
        EXPECT_EQ(mesh->name, originals[i]->name);
        EXPECT_EQ(mesh->width, originals[i]->width); // exact: no digits lost
        EXPECT_EQ(mesh->depth, originals[i]->depth);
        EXPECT_EQ(mesh->segments, originals[i]->segments);
        EXPECT_EQ(mesh->visible, originals[i]->visible);
        EXPECT_EQ(mesh->tint.rgba(), originals[i]->tint.rgba());
    }
    // Four objects handed over, nothing else left alive besides the originals.
    EXPECT_EQ(StandInObject::LiveCount(), 8);
    // With the originals gone only the loaded scene, group and two meshes remain, so eight live
    // objects become four.
    shelf.reset();
    EXPECT_EQ(StandInObject::LiveCount(), 4);
}

TEST_F(ProjectFormatTest, LoadedSceneSavesToTheSameRecords)
{
    ShelfScene shelf;
    const QByteArray first = saver.Save(&shelf.scene, QString());
    std::unique_ptr<QObject> root = LoadRoot(first);
    // Saves the loaded objects again. The records must agree in order and in references, so both
    // saves have to number the objects alike, and the values agree because both sides are compared
    // as text.
    const QByteArray second = saver.Save(root.get(), QString());
    ObjectRecordList a, b;
    QDomDocument documentA, documentB;
    ASSERT_TRUE(documentA.setContent(first));
    ASSERT_TRUE(documentB.setContent(second));
    ReadProjectDocument(documentA, a);
    ReadProjectDocument(documentB, b);
    ASSERT_EQ(a.Count(), 6);
    ASSERT_EQ(b.Count(), a.Count());
    for (int i = 0; i < a.Count(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(b.At(i)->ClassId(), a.At(i)->ClassId());
        EXPECT_EQ(b.At(i)->References(), a.At(i)->References());
        EXPECT_EQ(b.At(i)->Values(), a.At(i)->Values());
    }
}

TEST_F(ProjectFormatTest, WorkedExampleFileLoads)
{
    std::unique_ptr<QObject> root = LoadRoot(ReadData("valid/worked_example.cartana"), "/somewhere");
    auto* scene = qobject_cast<StandInScene*>(root.get());
    ASSERT_NE(scene, nullptr);
    auto* group = qobject_cast<StandInGroup*>(scene->root);
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->children.size(), 1);
    auto* box = qobject_cast<StandInMesh*>(group->children[0]);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->name, "Box");
    EXPECT_EQ(box->width, 7.817253f);
    EXPECT_EQ(box->depth, 0.1);
    EXPECT_EQ(box->segments, 12);
    EXPECT_FALSE(box->visible);
    EXPECT_EQ(box->tint.rgba(), qRgba(255, 0, 0, 0x80));
    // Loading has two passes: every object is loaded first, and only then is each one told that
    // loading is finished. In the second pass an object can therefore count on the others having
    // their values.
    EXPECT_EQ(StandInObject::Log(), (QStringList{"load:Shelf", "load:Root", "load:Box", "loaded:Shelf",
                                                 "loaded:Root", "loaded:Box"}));
    EXPECT_EQ(StandInObject::LiveCount(), 3);
}

TEST_F(ProjectFormatTest, OlderFilesWithShortNumbersAndOpaqueColoursStillLoad)
{
    std::unique_ptr<QObject> root = LoadRoot(ReadData("valid/older_mockup.cartana"));
    auto* scene = qobject_cast<StandInScene*>(root.get());
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->title, "Old shelf");
    auto* group = qobject_cast<StandInGroup*>(scene->root);
    ASSERT_TRUE(group && group->children.size() == 2);
    auto* box = qobject_cast<StandInMesh*>(group->children[0]);
    auto* lid = qobject_cast<StandInMesh*>(group->children[1]);
    // The six digits are taken as they stand: this float is 7.81725 and not the 7.817253 of newer
    // files.
    EXPECT_EQ(box->width, 7.81725f);
    // A colour without an alpha part has to come out fully opaque, with alpha 255.
    EXPECT_EQ(box->tint.rgba(), qRgba(0, 255, 0, 255));
    EXPECT_EQ(lid->width, 1234.57f);
}

TEST_F(ProjectFormatTest, SharedChildAndMetadataComeBack)
{
    std::unique_ptr<QObject> root = LoadRoot(ReadData("valid/scene_with_metadata.cartana"));
    auto* scene = qobject_cast<StandInScene*>(root.get());
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->metadata, (QVariantMap{{"render.width", "1024"}, {"note", ""}}));
    // value(0) gives null for an empty list instead of reading past its end.
    auto* inner = qobject_cast<StandInGroup*>(qobject_cast<StandInGroup*>(scene->root)->children.value(0));
    ASSERT_NE(inner, nullptr);
    ASSERT_EQ(inner->children.size(), 3);
    EXPECT_NE(inner->children[0], nullptr);
    EXPECT_EQ(inner->children[1], nullptr);
    // Positions 0 and 2 name the same record, so they must hold the same object and not two
    // copies. The null between them keeps its place.
    EXPECT_EQ(inner->children[2], inner->children[0]);
}

TEST_F(ProjectFormatTest, ContextReachesEveryObject)
{
    StandInProbe top, child;
    top.a = &child;
    // The context given to Save is not the one the objects see; every object gets the one passed
    // to Load, the child as well as the root.
    std::unique_ptr<QObject> root = LoadRoot(saver.Save(&top, "/ignored when loading"), "/jobs/7");
    auto* probe = qobject_cast<StandInProbe*>(root.get());
    ASSERT_TRUE(probe && probe->a);
    EXPECT_EQ(probe->context, "/jobs/7");
    EXPECT_EQ(qobject_cast<StandInProbe*>(probe->a)->context, "/jobs/7");
}

TEST_F(ProjectFormatTest, RecordNobodyAsksForIsNotLeaked)
{
    // The probe never reads "spare"; its object is made, told, and then deleted.
    const QByteArray data =
        "<cartana><object class='test.probe' ref:spare='1'/><object class='test.mesh'/></cartana>";
    std::unique_ptr<QObject> root = LoadRoot(data);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(StandInObject::LiveCount(), 1);
    // The probe loads and is told; the mesh is only told.
    EXPECT_EQ(StandInObject::Log(), (QStringList{"load:", "loaded:", "loaded:"}));
}

TEST_F(ProjectFormatTest, ListSavedAndLoadedKeepsItsPositions)
{
    StandInMesh first, third, excluded, onlyThroughExcluded;
    QObject plain;
    first.name = "first";
    third.name = "third";
    // The chain runs from first to excluded to onlyThroughExcluded. Leaving out the middle one
    // also keeps the last from being written, as nothing else refers to it.
    first.parentNode = &excluded;
    excluded.parentNode = &onlyThroughExcluded;
    // Five entries go in and five come out. The null, the plain QObject that can't be serialised
    // and the excluded mesh become null at positions 1, 3 and 4, so that the others keep their
    // indices.
    const QByteArray bytes = saver.SaveList({&first, nullptr, &third, &plain, &excluded}, {&excluded});
    QObjectList loaded = loader.LoadList(bytes, &factory, {});
    ASSERT_EQ(loaded.size(), 5);
    EXPECT_EQ(qobject_cast<StandInMesh*>(loaded[0])->name, "first");
    EXPECT_EQ(loaded[1], nullptr);
    EXPECT_EQ(qobject_cast<StandInMesh*>(loaded[2])->name, "third");
    EXPECT_EQ(loaded[3], nullptr);
    EXPECT_EQ(loaded[4], nullptr);
    // The parent was excluded from saving and no externals were given, so the reference ends up
    // null and the load still succeeds.
    EXPECT_EQ(qobject_cast<StandInMesh*>(loaded[0])->parentNode, nullptr);
    // Four originals and the two loaded meshes.
    EXPECT_EQ(StandInObject::LiveCount(), 6);
}

TEST_F(ProjectFormatTest, ListAnswersMissingReferencesFromExternals)
{
    StandInGroup parent;
    StandInMesh child;
    child.parentNode = &parent;
    child.name = "pasted";
    const QByteArray bytes = saver.SaveList({&child}, {&parent});
    // The parent is not in the file, so the loader looks up the reference name "parent" in the
    // externals. The pasted mesh gets that very pointer and not a copy, so the external object
    // must outlive its use.
    QObjectList loaded = loader.LoadList(bytes, &factory, {{"parent", &parent}});
    ASSERT_EQ(loaded.size(), 1);
    auto* copy = qobject_cast<StandInMesh*>(loaded[0]);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parentNode, &parent);
    // LoadList hands its objects to the caller; the external parent stays with its owner.
    delete copy;
}

TEST_F(ProjectFormatTest, ListFileLoadsAsAList)
{
    QObjectList loaded = loader.LoadList(ReadData("valid/object_list.cartana"), &factory, {});
    ASSERT_EQ(loaded.size(), 3);
    EXPECT_EQ(qobject_cast<StandInMesh*>(loaded[0])->name, "First");
    EXPECT_EQ(loaded[1], nullptr);
    EXPECT_EQ(qobject_cast<StandInMesh*>(loaded[2])->name, "Third");
    EXPECT_EQ(StandInObject::LiveCount(), 2);
}

TEST_F(ProjectFormatTest, EmptyListSavesNoObjects)
{
    const QByteArray bytes = saver.SaveList({}, {});
    QDomDocument document;
    ASSERT_TRUE(document.setContent(bytes));
    EXPECT_EQ(document.documentElement().tagName(), "cartana");
    EXPECT_EQ(document.elementsByTagName("object").count(), 0);
    // An empty list leaves no record at all, not even one for the list itself, so loading it back
    // is refused like an empty project.
    EXPECT_EQ(FailureOf([&] { loader.LoadList(bytes, &factory, {}); }), "The project is empty");
}

TEST_F(ProjectFormatTest, SceneFileIsNotAList)
{
    ShelfScene shelf;
    const QByteArray bytes = saver.Save(&shelf.scene, QString());
    // The four originals are alive already, so the refused load is measured against this count and
    // not against zero.
    const int before = StandInObject::LiveCount();
    EXPECT_EQ(FailureOf([&] { loader.LoadList(bytes, &factory, {}); }), "Root item is not a list");
    EXPECT_EQ(StandInObject::LiveCount(), before);
}

TEST_F(ProjectFormatTest, NotXmlCreatesNothing)
{
    EXPECT_EQ(FailureOf([&] { LoadRoot("not < xml"); }), "Can't parse the XML data");
    // The parser runs before the first object is requested, so broken XML never reaches the
    // factory.
    EXPECT_EQ(factory.calls, 0);
}

TEST_F(ProjectFormatTest, FactoryFailureIsRewordedAndEarlierObjectsAreDeleted)
{
    struct ThrowingFactory : StandInFactory
    {
        int requests = 0;
        // Watches the created objects without owning them, so their deletion by the loader can be
        // seen afterwards.
        QList<QPointer<QObject>> made;
        QObject* Create(const QString& classId) override
        {
            // The request is counted before the throw. The first two objects are made and the
            // third request fails, which gives three requests but only two entries in made.
            if (++requests == 3)
                throw FactoryException("Out of shapes");
            made.append(StandInFactory::Create(classId));
            return made.back();
        }
    } throwing;
    StandInProbe top, x, y;
    top.a = &x;
    top.b = &y;
    const QByteArray bytes = saver.Save(&top, QString());
    // The loader turns the FactoryException into a LoadingException and puts its own line in front
    // of the factory's text.
    EXPECT_EQ(FailureOf([&] { loader.Load(bytes, &throwing, QString()); }),
              "Project loading error at instantiation:\nOut of shapes");
    EXPECT_EQ(throwing.requests, 3);
    ASSERT_EQ(throwing.made.size(), 2);
    EXPECT_TRUE(throwing.made[0].isNull());
    EXPECT_TRUE(throwing.made[1].isNull());
}

TEST_F(ProjectFormatTest, EveryDamagedFileGivesItsText)
{
    QString brokenMessage;
    // Takes the text from the factory itself, so the expected message below follows it. If nothing
    // is thrown the text stays empty and the assertion after this block stops the test.
    try {
        delete CreateObjectById("test.broken");
    } catch (const FactoryException& e) {
        brokenMessage = e.GetMessage();
    }
    ASSERT_FALSE(brokenMessage.isEmpty());
    struct Case
    {
        const char* file;
        QString message;
        bool asList;
    };
    // The rows follow a file through the stages that can refuse it: parsing, finding the root,
    // reading the records, following references, creating objects and filling them. The last file
    // is sound and fails only because it is loaded as a list.
    const Case cases[] = {
        {"damaged/not_xml.cartana", "Can't parse the XML data", false},
        {"damaged/truncated.cartana", "Can't parse the XML data", false},
        {"damaged/entity_expansion.cartana", "Can't parse the XML data", false},
        {"damaged/wrong_root.cartana", "Unsupported project format", false},
        {"damaged/two_roots.cartana", "Unsupported project format", false},
        {"damaged/empty_class.cartana", "object's class attribute is empty", false},
        {"damaged/bad_reference.cartana", "bad reference value", false},
        {"damaged/dangling_reference.cartana",
         "Project has a reference to an inexistent node. Can't load this.", false},
        {"damaged/unreachable_record.cartana",
         "Some nodes were not loaded, this means an error. Can't use the project.", false},
        {"damaged/unknown_class.cartana",
         "Object 'test.no-such-shape' doesn't support serialization, so can't be loaded", false},
        {"damaged/not_serializable_class.cartana",
         "Object 'test.plain' doesn't support serialization, so can't be loaded", false},
        {"damaged/empty_project.cartana", "The project is empty", false},
        {"damaged/destroyed_object.cartana",
         "object[2] of class \"test.mesh\" doesn't implement ISerializable", false},
        {"damaged/list_from_map.cartana",
         "object[1] of class \"test.group\" was loaded as \"system.map\" and can't be converted to "
         "QObjectList",
         false},
        {"damaged/map_from_list.cartana",
         "object[0] of class \"test.scene\" was loaded as \"system.list\" and can't be converted to "
         "QVariantMap",
         false},
        {"damaged/map_item_missing.cartana", "Can't load QVariantMap item #1", false},
        {"damaged/factory_failure.cartana", "Project loading error at instantiation:\n" + brokenMessage,
         false},
        {"damaged/object_refuses.cartana", "The failing object refuses to load", false},
        {"damaged/list_as_project.cartana", "Root item is a list or a map, not a project object", false},
        {"damaged/huge_count.cartana",
         "Project has a list with an impossible item count (4294967295). Can't load this.", false},
        {"valid/worked_example.cartana", "Root item is not a list", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QByteArray data = ReadData(c.file);
        // Counted per file, since the number must not change during the load: the class that can't
        // be serialised has to be refused without building an instance of it.
        const int constructions = StandInPlain::constructions;
        if (c.asList)
            EXPECT_EQ(FailureOf([&] { loader.LoadList(data, &factory, {}); }), c.message);
        else
            EXPECT_EQ(FailureOf([&] { LoadRoot(data); }), c.message);
        // Checked after each file, so an object left behind is reported with the file that caused
        // it.
        EXPECT_EQ(StandInObject::LiveCount(), 0);
        EXPECT_EQ(StandInPlain::constructions, constructions);
    }
}

TEST_F(ProjectFormatTest, DeepDocumentsAreRefusedBeforeTheParserRuns)
{
    // All 100000 levels are closed properly, so the data is well-formed XML and only its depth can
    // be the reason for the refusal.
    const QByteArray deep = "<cartana>" + QByteArray("<a>").repeated(100000) +
                            QByteArray("</a>").repeated(100000) + "<object class='test.mesh'/></cartana>";
    EXPECT_EQ(FailureOf([&] { LoadRoot(deep); }), "Can't parse the XML data");
    // cartana and object use two levels and the inner elements the rest, which adds up to exactly
    // kMaxDocumentNesting. That depth must still load, so the limit itself is allowed.
    const QByteArray shallowEnough =
        "<cartana><object class='test.mesh'>" + QByteArray("<a>").repeated(kMaxDocumentNesting - 2) +
        QByteArray("</a>").repeated(kMaxDocumentNesting - 2) + "</object></cartana>";
    EXPECT_NE(LoadRoot(shallowEnough), nullptr);
}

TEST_F(ProjectFormatTest, DocumentTypeWithoutEntitiesStillLoads)
{
    // A document type is accepted as long as it declares no entities; &amp; is built into XML and
    // needs no declaration.
    const QByteArray data = "<?xml version='1.0'?><!DOCTYPE cartana [<!ELEMENT cartana ANY>]>"
                            "<cartana><object class='test.mesh' val:name='&amp;'/></cartana>";
    std::unique_ptr<QObject> root = LoadRoot(data);
    ASSERT_NE(qobject_cast<StandInMesh*>(root.get()), nullptr);
    EXPECT_EQ(qobject_cast<StandInMesh*>(root.get())->name, "&");
}

TEST_F(ProjectFormatTest, LongReferenceChainIsRefusedWithoutExhaustingTheStack)
{
    QByteArray data = "<cartana>";
    const int length = 20000;
    // Each probe refers to the next one, and the last, number 19999, goes back to 0. All targets
    // exist and every record can be reached, so neither of those checks can refuse the file and
    // only the depth is left.
    for (int i = 0; i < length; ++i)
        data += "<object class='test.probe' ref:a='" + QByteArray::number(i + 1 < length ? i + 1 : 0) + "'/>";
    data += "</cartana>";
    EXPECT_EQ(FailureOf([&] { LoadRoot(data); }),
              "Project references are nested too deeply. Can't load this.");
    // The refusal must also delete the probes that were created before the limit was met.
    EXPECT_EQ(StandInObject::LiveCount(), 0);
}

TEST_F(ProjectFormatTest, BigChildrenListLoads)
{
    StandInScene scene;
    StandInGroup root;
    scene.root = &root;
    // Declared after the scene and the group, so the meshes are destroyed before them.
    std::vector<std::unique_ptr<StandInMesh>> meshes;
    for (int i = 0; i < 3000; ++i) {
        meshes.emplace_back(new StandInMesh);
        // Each mesh is named after its position, so a list that came back shifted or reordered
        // would show in the names.
        meshes.back()->name = QString::number(i);
        meshes.back()->parentNode = &root;
        root.children.append(meshes.back().get());
    }
    std::unique_ptr<QObject> loaded = LoadRoot(saver.Save(&scene, QString()));
    auto* group = qobject_cast<StandInGroup*>(qobject_cast<StandInScene*>(loaded.get())->root);
    ASSERT_EQ(group->children.size(), 3000);
    // Samples eleven positions, 0, 299 and so on up to 2990, which are spread over the whole list.
    for (int i = 0; i < 3000; i += 299)
        EXPECT_EQ(qobject_cast<StandInMesh*>(group->children[i])->name, QString::number(i));
}

TEST_F(ProjectFormatTest, UnusedSlotAnswersAnEmptyList)
{
    // Called through the interface; the answer is an empty list and not an error.
    ISceneLoader& asLoader = loader;
    EXPECT_TRUE(asLoader.Reserved().isEmpty());
}

TEST_F(ProjectFormatTest, TextsWithCharactersTheXmlReaderStopsAtLoadBack)
{
    // U+FFFE and U+FFFF written as they are would end Qt's reading of the file there; a NUL
    // (which a UTF-16 project can carry in) makes the written file unreadable.
    const QString names[] = {
        QStringLiteral("a") + QChar(0xfffe) + QStringLiteral("b"),
        QString(QChar(0xffff)),
        QStringLiteral("\u00e9") + QChar(0xffff) + QChar(0xfffe) + QStringLiteral("\U0001F600"),
        QStringLiteral("a") + QChar(0) + QChar(0) + QStringLiteral("\u00e9") + QChar(0x4e2d),
        QString(QChar(0)),
    };
    for (const QString& name : names) {
        // The trace shows the number of code points, because the names themselves hardly print: 3,
        // 1, 4, 5 and 1 for the five cases.
        SCOPED_TRACE(name.toUcs4().size());
        StandInMesh mesh;
        mesh.name = name;
        // The mesh is saved as a root of its own, so the file has a single record and the name is
        // what decides whether it can be read.
        std::unique_ptr<QObject> root = LoadRoot(saver.Save(&mesh, QString()));
        auto* loaded = qobject_cast<StandInMesh*>(root.get());
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->name.toUcs4(), name.toUcs4());
    }
}

TEST_F(ProjectFormatTest, SeedAndSampleFilesLoadAndSaveTheSameBytesTwice)
{
    // Files written by earlier versions and the fuzzer's seeds: each one loads (as a project or
    // as a list) or is refused with nothing left alive, and one that loads saves to bytes that
    // a second load and save give again exactly.
    auto loadAndSave = [this](const QByteArray& data, QByteArray* saved) {
        try {
            // Tried as a project first. The root is deleted at the end of this block, after its
            // bytes have been saved.
            std::unique_ptr<QObject> root = LoadRoot(data, QStringLiteral("/seed"));
            *saved = saver.Save(root.get(), QString());
        } catch (const LoadingException&) {
            // A refused attempt must clean up before the next one starts, otherwise the second
            // count would include its objects.
            EXPECT_EQ(StandInObject::LiveCount(), 0);
            try {
                const QObjectList objects = loader.LoadList(data, &factory, {});
                *saved = saver.SaveList(objects, {});
            } catch (const LoadingException&) {
                EXPECT_EQ(StandInObject::LiveCount(), 0);
                // Neither way of loading accepts the data, and saved keeps its old content.
                return false;
            }
        }
        // Deletes the objects that the root pointer did not cover, such as those of a list, so the
        // next call starts from zero live objects.
        for (StandInObject* object : StandInObject::Live())
            delete object;
        return true;
    };
    const QString valid = QStringLiteral(PROJXML_TEST_DATA "/valid");
    const QString seeds = QStringLiteral(PROJXML_TEST_DATA "/../../fuzz/corpus");
    int seedsLoaded = 0;
    for (const QString& folder : {valid, seeds}) {
        const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
        // An empty or absent folder would otherwise let the loop pass without checking a single
        // file.
        ASSERT_FALSE(files.isEmpty()) << folder.toStdString();
        for (const QFileInfo& info : files) {
            SCOPED_TRACE(info.fileName().toStdString());
            QFile file(info.filePath());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            QByteArray first;
            // A seed may be refused, but a file from the valid folder may not.
            if (!loadAndSave(file.readAll(), &first)) {
                EXPECT_NE(folder, valid) << "a valid file was refused";
                continue;
            }
            if (folder == seeds)
                ++seedsLoaded;
            QByteArray second;
            // The first save is not compared with the file, which may use the older form. The file
            // only has to load; from then on, loading and saving must give the same bytes, so the
            // written form is stable.
            ASSERT_TRUE(loadAndSave(first, &second)) << first.toStdString();
            EXPECT_EQ(second.toStdString(), first.toStdString());
        }
    }
    // The seeds are mostly well-formed projects, so the check above is not vacuous for them.
    EXPECT_GT(seedsLoaded, 0);
}
