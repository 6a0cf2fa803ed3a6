// The built pantrypak in the stand-in host: its registrations, each can created by id and built
// from its shipped model through the host's model importer, edited through the document's
// undo, and a project holding the cans saved and opened through the project format's plug-in.
#include <vortatest/deliverable_in_host.h>
#include <vortatest/mesh_node_parts.h>

#include <hostcore/document.h>
#include <hostcore/document_undo.h>
#include <hostcore/documents_manager.h>
#include <hostmodels/assimp_model_factory.h>
#include <vortatest/test_host.h>

#include <foundation/CreatableType.h>
#include <vorta/Generators.h>
#include <vorta/Serialization.h>

#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUndoStack>
#include <gtest/gtest.h>
#include <memory>

namespace {

// What is expected of one can. The id is both the registration key and what ClassName() returns;
// className is the C++ name known to Qt's meta-object.
struct CanCase
{
    const char* id;
    const char* name;
    const char* className;
    float diameter;
    float height;
};

// The order matters: the registration test compares entry i with the i-th registered generator.
const CanCase kCans[] = {
    {"generator.cans.BeverageCanStandard330ml", "Can 330ml", "BeverageCanStandard330mlGenerator", 6.62f,
     11.5f},
    {"generator.cans.BeverageCanSlim250ml", "Can 250ml", "BeverageCanSlim250mlGenerator", 5.3f, 13.4f},
};

class PantrypakInTheHost : public DeliverableInTheHost
{
protected:
    PantrypakInTheHost() : DeliverableInTheHost("pantrypak") {}

    // Another name for the base fixture's plug-in, not a second load of it.
    BuiltPlugin& pantrypak = deliverable;
};

TEST_F(PantrypakInTheHost, MetadataAndRegistrations)
{
    EXPECT_EQ(pantrypak.loader.metaData().value("MetaData").toObject().value("deliverable").toString(),
              "pantrypak");
    QList<GeneratorInfo> generators;
    // The host's list may hold other generators, so only the two id prefixes of this plug-in are
    // kept.
    for (const GeneratorInfo& info : host.Context()->Generators()->Generators())
        if (info.id.startsWith("generator.cans.") || info.id.startsWith("generator.Dairy."))
            generators << info;
    // The two cans come first and the yogurt pack last; the entries are then read by index.
    ASSERT_EQ(generators.size(), 3);
    EXPECT_EQ(generators[2].id, "generator.Dairy.YogurtPack");
    EXPECT_EQ(generators[2].name, "Yogurt Pack");
    EXPECT_EQ(generators[2].icon.size(), QSize(48, 48));
    // Objects are created by the id in lower case, while the registration keeps its capitals.
    std::unique_ptr<QObject> pack(CreateObjectById("generator.dairy.yogurtpack"));
    ASSERT_TRUE(pack);
    EXPECT_STREQ(pack->metaObject()->className(), "GeneratorYogurtPack");
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(kCans[i].id);
        EXPECT_EQ(generators[i].id, kCans[i].id);
        EXPECT_EQ(generators[i].name, kCans[i].name);
        EXPECT_EQ(generators[i].icon.size(), QSize(48, 48));
        // The caller owns the created object.
        std::unique_ptr<QObject> object(CreateObjectById(QString(kCans[i].id).toLower()));
        ASSERT_TRUE(object);
        EXPECT_STREQ(object->metaObject()->className(), kCans[i].className);
        ISerializable* serializable = qobject_cast<ISerializable*>(object.get());
        ASSERT_TRUE(serializable);
        EXPECT_STREQ(serializable->ClassName(), kCans[i].id);
    }
}

TEST_F(PantrypakInTheHost, EachCanBuildsFromItsShippedModelAtItsOwnSize)
{
    for (const CanCase& c : kCans) {
        SCOPED_TRACE(c.id);
        IMeshNode* node = Add(c.id);
        ASSERT_TRUE(node);
        IGenerator* generator = node->GetGenerator();
        // A new can has size 0 until it is built, so a correct value here also shows that adding
        // the node has built the mesh.
        EXPECT_NEAR(generator->property("size").toFloat(), c.diameter, 1e-4);
        EXPECT_NEAR(generator->property("height").toFloat(), c.height, 1e-4);
        const std::vector<RecordingMeshBuilder::Part> parts = PartsOf(node);
        QStringList materials;
        for (const RecordingMeshBuilder::Part& part : parts) {
            materials << part.material;
            EXPECT_FALSE(part.indices.empty());
        }
        // Also fixes the order, which the access to parts[0] as the label relies on.
        EXPECT_EQ(materials, QStringList({"Label", "Metal"}));
        EXPECT_TRUE(parts[0].parameters.value("diffuse-texture-name").toString().contains("Texture.png"));
        const TBBox<float> box = BoundsOf(parts);
        // The bounds are checked besides the properties, so a can that reports the right size but
        // builds another one fails.
        EXPECT_NEAR(box.max.y - box.min.y, c.diameter, 1e-3);
        EXPECT_NEAR(box.max.x - box.min.x, c.diameter, 1e-3);
        EXPECT_NEAR(box.max.z - box.min.z, c.height, 1e-3);

        // A wider can through the document's undo, and back.
        ASSERT_TRUE(generator->setProperty("size", 2 * c.diameter));
        // No rebuild is requested: reading the parts after the write must already give the wider
        // can.
        const TBBox<float> wide = BoundsOf(PartsOf(node));
        EXPECT_NEAR(wide.max.y - wide.min.y, 2 * c.diameter, 1e-3);
        // The height stays, as the two measures are independent.
        EXPECT_NEAR(wide.max.z - wide.min.z, c.height, 1e-3);
        document->Undo()->Stack()->undo();
        EXPECT_NEAR(generator->property("size").toFloat(), c.diameter, 1e-4);
        const TBBox<float> back = BoundsOf(PartsOf(node));
        EXPECT_NEAR(back.max.y - back.min.y, c.diameter, 1e-3);
    }
}

TEST_F(PantrypakInTheHost, YogurtPackBuildsItsCupsAndFitsItsPictures)
{
    IMeshNode* node = Add("generator.Dairy.YogurtPack");
    ASSERT_TRUE(node);
    const std::vector<RecordingMeshBuilder::Part> parts = PartsOf(node);
    // The default pack has three cups in a row and two rows, and each cup has five parts: 3 * 2 *
    // 5 = 30.
    ASSERT_EQ(parts.size(), 30u);
    EXPECT_EQ(parts[0].name, "Body_0_0");
    EXPECT_EQ(parts[1].parameters.value("diffuse-texture-name").toString(), ":/food/yogurt/YogurtLabel.png");
    const TBBox<float> box = BoundsOf(parts);
    // Three tops of 7 make 21 along x and two of 5 make 10 along y, so the tops touch without a
    // gap.
    EXPECT_NEAR(box.max.x - box.min.x, 21, 1e-3);
    EXPECT_NEAR(box.max.y - box.min.y, 10, 1e-3);
    // The shipped pictures are those of the default pack: fitting keeps it as it is, give or
    // take the pictures' whole pixels.
    IGenerator* generator = node->GetGenerator();
    // Called by name, as the button in the properties list does; the result is false if no such
    // slot exists.
    ASSERT_TRUE(QMetaObject::invokeMethod(generator, "fitShapeToImages"));
    EXPECT_NEAR(generator->property("topWidth").toFloat(), 7, 0.02);
    EXPECT_NEAR(generator->property("topLength").toFloat(), 5, 0.02);
    EXPECT_NEAR(generator->property("labelHeight").toFloat(), 5, 0.02);
    EXPECT_NEAR(generator->property("cupWidth").toFloat(), 5, 0.02);
    // Through the document's undo: one row of four.
    ASSERT_TRUE(generator->setProperty("numberOfRows", 1));
    ASSERT_TRUE(generator->setProperty("cupsInRow", 4));
    // One row of four cups with five parts each gives 20.
    EXPECT_EQ(PartsOf(node).size(), 20u);
    // Takes back only the last edit, the four cups. The single row stays, so 3 * 1 * 5 = 15 parts
    // remain.
    document->Undo()->Stack()->undo();
    EXPECT_EQ(PartsOf(node).size(), 15u);
}

TEST_F(PantrypakInTheHost, LabelPictureFitsTheCanItBelongsTo)
{
    // The shipped label is as wide as its can's circumference.
    IMeshNode* node = Add(kCans[0].id);
    ASSERT_TRUE(node);
    IGenerator* generator = node->GetGenerator();
    ASSERT_TRUE(QMetaObject::invokeMethod(generator, "fitShapeToImages"));
    // The picture's width divided by pi gives back the diameter of 6.62, up to whole pixels.
    EXPECT_NEAR(generator->property("size").toFloat(), kCans[0].diameter, 0.02);
    // The height does change: the label covers less than the can's 11.5, and fitting takes the
    // picture's height as the can's.
    EXPECT_NEAR(generator->property("height").toFloat(), 9.2, 0.02);
}

TEST_F(PantrypakInTheHost, ProjectsKeepTheCans)
{
    BuiltPlugin projxml{"projxml"};
    // The project format is a separate deliverable, so a build without it skips this test instead
    // of failing.
    if (!projxml.plugin)
        GTEST_SKIP() << "the project format plug-in is not built";
    // A second host, as saving and opening need both plug-ins initialised together.
    TestHost projects{TestHost::OptionsWithModels(&models)};
    projects.App().InitializePlugins({projxml.plugin, pantrypak.plugin});
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const CanCase& c : kCans) {
        SCOPED_TRACE(c.id);
        Document* saved = projects.NewDocument(false);
        INode* added = saved->Scene()->GetRoot()->AddMesh("Can", c.id);
        IGenerator* generator = qobject_cast<IMeshNode*>(added)->GetGenerator();
        ASSERT_TRUE(generator);
        // 7.25 and 15.5 differ from both cans' own sizes and are exact in binary, so the loaded
        // values can be compared without a tolerance.
        ASSERT_TRUE(generator->setProperty("size", 7.25f));
        ASSERT_TRUE(generator->setProperty("height", 15.5f));

        const QString path = folder.filePath(QString(c.id) + ".cartana");
        projects.App().DocumentsList()->SaveDocument(saved, path);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        // The id has to stand in the file between quotes and exactly as registered, with its
        // capitals.
        EXPECT_TRUE(text.contains(QString("\"%1\"").arg(c.id))) << text.toStdString();

        Document* loaded = projects.App().DocumentsList()->OpenFile(path, false);
        ASSERT_TRUE(loaded);
        const NodeList children = loaded->Scene()->GetRoot()->GetChildren();
        // Opening must bring back the one saved can and add nothing to it.
        ASSERT_EQ(children.size(), 1u);
        IMeshNode* node = qobject_cast<IMeshNode*>(children[0]);
        ASSERT_TRUE(node && node->GetGenerator());
        EXPECT_STREQ(node->GetGenerator()->metaObject()->className(), c.className);
        EXPECT_EQ(node->GetGenerator()->property("size").toFloat(), 7.25f);
        EXPECT_EQ(node->GetGenerator()->property("height").toFloat(), 15.5f);
        const TBBox<float> box = BoundsOf(PartsOf(node));
        // The mesh is built from the loaded size; had the first build taken the model's own size,
        // the bounds would be those in kCans.
        EXPECT_NEAR(box.max.y - box.min.y, 7.25f, 1e-3);
        EXPECT_NEAR(box.max.z - box.min.z, 15.5f, 1e-3);
    }

    Document* saved = projects.NewDocument(false);
    IGenerator* pack =
        qobject_cast<IMeshNode*>(saved->Scene()->GetRoot()->AddMesh("Pack", "generator.Dairy.YogurtPack"))
            ->GetGenerator();
    ASSERT_TRUE(pack);
    // These three values stand for the pack's int, float and bool properties, each of which must
    // survive saving.
    ASSERT_TRUE(pack->setProperty("cupsInRow", 2));
    ASSERT_TRUE(pack->setProperty("cupCurve", 0.25f));
    ASSERT_TRUE(pack->setProperty("solidCoverMapping", false));
    const QString path = folder.filePath("yogurt.cartana");
    projects.App().DocumentsList()->SaveDocument(saved, path);
    Document* loaded = projects.App().DocumentsList()->OpenFile(path, false);
    ASSERT_TRUE(loaded);
    IMeshNode* node = qobject_cast<IMeshNode*>(loaded->Scene()->GetRoot()->GetChildren().at(0));
    ASSERT_TRUE(node && node->GetGenerator());
    EXPECT_EQ(node->GetGenerator()->property("cupsInRow"), QVariant(2));
    EXPECT_EQ(node->GetGenerator()->property("cupCurve"), QVariant(0.25f));
    EXPECT_EQ(node->GetGenerator()->property("solidCoverMapping"), QVariant(false));
    // Two cups in a row, the default two rows and five parts each: 2 * 2 * 5 = 20.
    EXPECT_EQ(PartsOf(node).size(), 20u);
}

} // namespace
