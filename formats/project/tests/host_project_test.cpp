// A project saved by the stand-in host through the projxml plug-in opens again with the same
// objects and values: scene settings, root, groups, mesh nodes with their generator,
// transformations, materials, a light, the camera and the metadata.
#include "object_record.h"
#include "project_document.h"

#include <vortatest/test_host.h>
#include <vortatest/test_registration.h>

#include <hostcore/document.h>
#include <hostcore/documents_manager.h>
#include <hostcore/host_scene.h>
#include <hostcore/object_factory.h>

#include <vorta/Exceptions.h>
#include <vorta/Generators.h>
#include <vorta/IPlugin.h>
#include <vorta/Materials.h>
#include <vorta/Mesh.h>
#include <vorta/Scene.h>

#include <gtest/gtest.h>

#include <QClipboard>
#include <QDomDocument>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QPluginLoader>
#include <QPointer>
#include <QTemporaryDir>
#include <memory>

namespace {

// A slab of width x 1 x 1 with a "Top" and a "Side" part; its parameters are what a project
// keeps of it.
class SlabGenerator : public IGenerator, public ISerializable
{
    Q_OBJECT
    Q_INTERFACES(ISerializable)
public:
    // AddMesh in the tests and ClassName() below both use this one string, so the id a node is
    // created with and the id the generator reports can't drift apart.
    static const char* staticClassName() { return "generator.ProjectTest.Slab"; }
    // Q_INVOKABLE puts the constructor into the meta-object, so an instance can be made through
    // QMetaObject::newInstance by code that doesn't know the type.
    Q_INVOKABLE SlabGenerator() = default;

    void SetHost(IGeneratorHost* host) override { host_ = host; }
    bool FitToImages() override { return false; }
    QStringList MaterialNames() const override { return {QStringLiteral("Top"), QStringLiteral("Side")}; }
    QStringList MaterialOrder() const override { return {}; }
    // Gives one triangle per part, which is enough for two meshes and two materials. The
    // round-trip test relies on both counts, so adding a part here means changing its expectations
    // too.
    void BuildMesh(IMeshNodeBuilder* builder) override
    {
        auto vertex = [](float x, float y, float z) {
            // The braces zero every field, so whatever the lambda doesn't set has a defined value.
            Vertex v{};
            v.pos = {x, y, z};
            v.normal = {0.0f, 0.0f, 1.0f};
            v.mark = -1;
            return v;
        };
        builder->Begin();
        // Width goes into the x of the second vertex, so the geometry follows the parameter. Top
        // carries a tint in its material values while Side below passes an empty map.
        builder->AddMesh(QStringLiteral("Top"), {vertex(0, 0, 1), vertex(width, 0, 1), vertex(0, 1, 1)},
                         {0, 2, 1}, QStringLiteral("Top"), QVariantMap{{"diffuse-tint", "#ff8000"}});
        builder->AddMesh(QStringLiteral("Side"), {vertex(0, 0, 0), vertex(width, 0, 0), vertex(0, 0, 1)},
                         {0, 1, 2}, QStringLiteral("Side"), QVariantMap());
        builder->End();
    }
    // The copy gets the parameters but not the host: its host_ stays null until SetHost is called
    // on it. A new parameter has to be added here as well as in Save and Load.
    IGenerator* Clone() const override
    {
        auto* copy = new SlabGenerator;
        copy->width = width;
        copy->rounded = rounded;
        return copy;
    }

    const char* ClassName() const override { return staticClassName(); }
    // The keys must match those in Load exactly; a key that differs would make Load quietly keep
    // the field's current value.
    void Save(ISaver* saver) override
    {
        saver->SaveValue(QStringLiteral("width"), width);
        saver->SaveValue(QStringLiteral("rounded"), rounded);
    }
    void Load(ILoader* loader) override
    {
        // The current value is passed as the default, so a missing key leaves the field as it was.
        // toFloat and toBool also convert text, which matters because a project file holds its
        // values as strings.
        width = loader->Value(QStringLiteral("width"), width).toFloat();
        rounded = loader->Value(QStringLiteral("rounded"), rounded).toBool();
    }

    // The round-trip test sets 7.817253 and true, both different from these defaults, so a load
    // that restored nothing would be noticed.
    float width = 1.0f;
    bool rounded = false;

private:
    IGeneratorHost* host_ = nullptr;
};

// gtest builds a new fixture for each test, so a test starts with its own host, its own empty
// folder and no project file. The plug-in has to be handed to the host before a test saves or
// opens anything.
class HostProjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The slab class is registered first, so that its id is known by the time a test adds a
        // slab or opens a project that names one.
        RegisterTestClass<SlabGenerator>();
        // The folder comes from the environment of the test run. With the variable unset the name
        // becomes "/libprojxml.so", and a load that fails is reported below with the loader's own
        // text.
        plugins.setFileName(QString::fromLocal8Bit(qgetenv("CARTANA_PLUGIN_DIR")) +
                            QStringLiteral("/libprojxml.so"));
        // instance() loads the library on its first call and gives null on failure. The cast also
        // gives null for a plug-in without IPlugin, so one check covers both. A fatal failure in
        // SetUp makes gtest skip the test body.
        IPlugin* plugin = qobject_cast<IPlugin*>(plugins.instance());
        ASSERT_NE(plugin, nullptr) << plugins.errorString().toStdString();
        host.App().InitializePlugins({plugin});
        ASSERT_TRUE(folder.isValid());
        // This is just a name so far: the file appears when a test saves or writes it.
        path = folder.filePath(QStringLiteral("shelf.cartana"));
    }

    DocumentsManager& Documents() { return *host.App().DocumentsList(); }

    // Declared before the host, so it is destroyed after it. QPluginLoader's destructor doesn't
    // unload the library, so the plug-in's code is still there while the host shuts down.
    QPluginLoader plugins;
    TestHost host;
    QTemporaryDir folder;
    QString path;
};

// Looks at direct children and not deeper, and gives the first match or null. Callers may pass the
// null straight to qobject_cast, which returns null for it.
INode* ChildNamed(INode* parent, const QString& name)
{
    for (INode* child : parent->GetChildren()) {
        if (child->GetName() == name)
            return child;
    }
    return nullptr;
}

// Compares with exact equality on purpose: EXPECT_FLOAT_EQ tolerates a few units in the last place
// and could hide a digit lost in the file.
void ExpectSameVector(const TVec3<float>& a, const TVec3<float>& b)
{
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.z, b.z);
}

// Uses EXPECT because ASSERT can't be used in a function that returns a value. A file that doesn't
// open is recorded as a failure and gives an empty array.
QByteArray ReadData(const char* relativePath)
{
    QFile file(QStringLiteral(PROJXML_TEST_DATA "/") + QString::fromLatin1(relativePath));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << relativePath;
    return file.readAll();
}

// Makes what the host's factory makes, and keeps an eye on every object it made.
class WatchingFactory : public IObjectFactory
{
public:
    // The wrapped factory isn't owned and has to outlive this one.
    explicit WatchingFactory(IObjectFactory* host) : host_(host) {}
    QObject* Create(const QString& classId) override
    {
        QObject* object = host_->Create(classId);
        // A null result is recorded too, so the list counts calls to Create and not just
        // successful ones.
        made.append(object);
        return object;
    }
    // A QPointer turns null when its object is destroyed, so a test can ask whether the object is
    // gone without touching freed memory.
    QList<QPointer<QObject>> made;

private:
    IObjectFactory* host_;
};

void ExpectSameColour(const ColorF& a, const ColorF& b)
{
    EXPECT_EQ(a.r, b.r);
    EXPECT_EQ(a.g, b.g);
    EXPECT_EQ(a.b, b.b);
    EXPECT_EQ(a.a, b.a);
}

} // namespace

// The original document stays open beside the reopened one, so most loaded values are compared
// with what the live original answers and not with literals. That keeps the checks right even if a
// setter adjusts what it is given.
TEST_F(HostProjectTest, SavedProjectOpensWithTheSameObjectsAndValues)
{
    Document* document = Documents().NewDocument(false);
    HostScene* scene = document->HostSceneObject();
    // Values with more digits than six, so that lost precision would show.
    scene->SetAmbientLevel(0.3333333f);
    scene->SetBackgroundColor({0.1f, 0.2f, 0.7817253f, 0.5f});
    scene->SetFloorReflectionEnabled(true);
    scene->SetSkylightLevel(0.123456789f);
    // One number and one text. The text holds an ampersand, angle brackets and quotes, which have
    // to be escaped in an XML attribute and unescaped again on loading.
    scene->SetMetadata(QStringLiteral("render.width"), 1234);
    scene->SetMetadata(QStringLiteral("note"), QStringLiteral("a & <b> \"c\""));

    INode* shelf = scene->GetRoot()->AddGroup(QStringLiteral("Shelf"));
    INode* slab =
        shelf->AddMesh(QStringLiteral("Slab"), QString::fromLatin1(SlabGenerator::staticClassName()));
    auto* generator = qobject_cast<SlabGenerator*>(qobject_cast<IMeshNode*>(slab)->GetGenerator());
    ASSERT_NE(generator, nullptr);
    generator->width = 7.817253f;
    generator->rounded = true;
    ITransformations* move = qobject_cast<ITransformations*>(slab);
    ASSERT_NE(move, nullptr);
    // Three very different magnitudes. Six significant digits would turn 1234.567 into 1234.57,
    // and 3.0e-7 would become zero if it were written with a few fixed decimals.
    move->SetTranslation({1234.567f, -0.001f, 3.0e-7f}, false);
    move->SetRotation({10.0f, 20.5f, -33.333332f}, false);
    move->SetScale({1.0f, 2.0f, 0.25f}, false);
    slab->SetVisible(false);

    std::vector<IMaterial*> materials = qobject_cast<IMeshNode*>(slab)->GetMaterials();
    // One material for each of the two names the slab passes to AddMesh. The indexes below depend
    // on this, so a wrong count ends the test.
    ASSERT_EQ(materials.size(), 2u);
    materials[0]->SetOpacity(0.6666667f);
    materials[0]->SetRepeatU(3.5f);
    materials[1]->SetDiffuseTint({0.25f, 0.5f, 0.75f, 1.0f});

    INode* lamp = scene->GetRoot()->AddLight(QStringLiteral("Lamp"));
    ILightNode* light = qobject_cast<ILightNode*>(lamp);
    ASSERT_NE(light, nullptr);
    light->SetIntensity(1.7f);
    light->SetColor({1.0f, 0.9f, 0.8f, 1.0f});
    light->SetCastShadows(false);

    IFreeCamera* camera = scene->GetCamera();
    // The numbers are all different, so a saver or loader that mixed up two camera values would
    // fail at least one of the comparisons at the end.
    camera->SetAll({1.5f, -2.25f, 0.125f}, true, 123.456f, 33.3f, 12.5f, 47.0f, 1.7777778f, 0.3f, 99.5f);

    Documents().SaveDocument(document, path);
    Document* reopened = Documents().OpenFile(path, false);
    ASSERT_NE(reopened, nullptr);
    HostScene* loaded = reopened->HostSceneObject();
    ASSERT_NE(loaded, nullptr);
    // Guards the whole comparison: if opening handed back the scene that is already open, every
    // check below would compare an object with itself and pass.
    ASSERT_NE(loaded, scene);

    EXPECT_EQ(loaded->GetAmbientLevel(), scene->GetAmbientLevel());
    ExpectSameColour(loaded->GetBackgroundColor(), scene->GetBackgroundColor());
    EXPECT_EQ(loaded->GetFloorReflectionEnabled(), true);
    EXPECT_EQ(loaded->GetSkylightLevel(), scene->GetSkylightLevel());
    // toInt() accepts a number as well as its text, so the check is about the value and not about
    // the type the variant comes back with.
    EXPECT_EQ(loaded->GetMetadata(QStringLiteral("render.width")).toInt(), 1234);
    EXPECT_EQ(loaded->GetMetadata(QStringLiteral("note")).toString(), QStringLiteral("a & <b> \"c\""));

    INode* root = loaded->GetRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetName(), scene->GetRoot()->GetName());
    // The back reference must lead to the new scene, not the original one. The parent checks below
    // do the same for the nodes.
    EXPECT_EQ(root->GetScene(), loaded);
    // Shelf and Lamp. An exact count also catches a node that was loaded twice or attached to the
    // wrong parent.
    ASSERT_EQ(root->GetChildren().size(), 2u);
    INode* shelfAgain = ChildNamed(root, QStringLiteral("Shelf"));
    ASSERT_NE(shelfAgain, nullptr);
    EXPECT_EQ(shelfAgain->GetParent(), root);
    ASSERT_EQ(shelfAgain->GetChildren().size(), 1u);
    INode* slabAgain = shelfAgain->GetChildren()[0];
    EXPECT_EQ(slabAgain->GetName(), QStringLiteral("Slab"));
    EXPECT_EQ(slabAgain->GetParent(), shelfAgain);
    EXPECT_FALSE(slabAgain->IsVisible());
    ITransformations* moved = qobject_cast<ITransformations*>(slabAgain);
    ASSERT_NE(moved, nullptr);
    ExpectSameVector(moved->GetTranslation(), move->GetTranslation());
    ExpectSameVector(moved->GetRotation(), move->GetRotation());
    ExpectSameVector(moved->GetScale(), move->GetScale());

    IMeshNode* meshAgain = qobject_cast<IMeshNode*>(slabAgain);
    ASSERT_NE(meshAgain, nullptr);
    auto* generatorAgain = qobject_cast<SlabGenerator*>(meshAgain->GetGenerator());
    ASSERT_NE(generatorAgain, nullptr);
    EXPECT_EQ(generatorAgain->width, 7.817253f);
    EXPECT_TRUE(generatorAgain->rounded);
    // Two again, one per AddMesh call of the slab: parts must be neither missing nor doubled after
    // loading.
    EXPECT_EQ(meshAgain->GetMeshes().size(), 2u);
    std::vector<IMaterial*> materialsAgain = meshAgain->GetMaterials();
    ASSERT_EQ(materialsAgain.size(), 2u);
    EXPECT_EQ(materialsAgain[0]->GetName(), materials[0]->GetName());
    EXPECT_EQ(materialsAgain[0]->GetOpacity(), materials[0]->GetOpacity());
    EXPECT_EQ(materialsAgain[0]->GetRepeatU(), 3.5f);
    ExpectSameColour(materialsAgain[1]->GetDiffuseTint(), materials[1]->GetDiffuseTint());

    // A missing lamp makes ChildNamed return null, which passes through the cast and is caught by
    // the check below.
    ILightNode* lightAgain = qobject_cast<ILightNode*>(ChildNamed(root, QStringLiteral("Lamp")));
    ASSERT_NE(lightAgain, nullptr);
    EXPECT_EQ(lightAgain->GetIntensity(), 1.7f);
    ExpectSameColour(lightAgain->GetColor(), light->GetColor());
    EXPECT_FALSE(lightAgain->GetCastShadows());

    const IFreeCamera* cameraAgain = loaded->GetCamera();
    ExpectSameVector(cameraAgain->GetCenter(), camera->GetCenter());
    EXPECT_EQ(cameraAgain->GetDepthOfField(), true);
    EXPECT_EQ(cameraAgain->GetDistance(), camera->GetDistance());
    EXPECT_EQ(cameraAgain->GetHAngle(), camera->GetHAngle());
    EXPECT_EQ(cameraAgain->GetVAngle(), camera->GetVAngle());
    EXPECT_EQ(cameraAgain->GetFov(), camera->GetFov());
    EXPECT_EQ(cameraAgain->GetAspect(), camera->GetAspect());
    EXPECT_EQ(cameraAgain->GetApertureSize(), camera->GetApertureSize());
    EXPECT_EQ(cameraAgain->GetFocalDistance(), camera->GetFocalDistance());
}

// Looks at the saved file itself instead of reopening it: the records are read from the XML and
// followed by number from the scene to its root, the child list and the mesh node. This catches a
// change of format that the saver and loader would agree on between themselves.
TEST_F(HostProjectTest, FileHasTheShapeOfTheWorkedExample)
{
    Document* document = Documents().NewDocument(false);
    HostScene* scene = document->HostSceneObject();
    scene->GetRoot()->AddMesh(QStringLiteral("Slab"), QString::fromLatin1(SlabGenerator::staticClassName()));
    Documents().SaveDocument(document, path);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Compared as raw bytes, since a parsed document no longer shows the single quotes of the
    // declaration or the line break. The space after the element name means that attributes
    // follow.
    EXPECT_TRUE(bytes.startsWith("<?xml version='1.0' encoding='UTF-8'?>\n<cartana "));
    QDomDocument dom;
    ASSERT_TRUE(dom.setContent(bytes));
    ObjectRecordList records;
    ReadProjectDocument(dom, records);
    // Four is what the walk below needs: scene, root, child list and mesh node. The file may hold
    // further records, so this is a lower bound.
    ASSERT_GE(records.Count(), 4);
    const ObjectRecord* sceneRecord = records.At(0);
    EXPECT_EQ(sceneRecord->ClassId(), QStringLiteral("scene"));
    // Checked first because value() gives 0 for a missing key, and record 0 is the scene itself;
    // the walk would go on from the wrong record.
    ASSERT_TRUE(sceneRecord->References().contains("root"));
    const ObjectRecord* rootRecord = records.At(int(sceneRecord->References().value("root")));
    EXPECT_EQ(rootRecord->ClassId(), QStringLiteral("node.group"));
    EXPECT_EQ(rootRecord->References().value("scene"), 0u);
    EXPECT_EQ(rootRecord->Values().value("name"), QVariant("Root"));
    const ObjectRecord* children = records.At(int(rootRecord->References().value("children")));
    EXPECT_EQ(children->ClassId(), QStringLiteral("system.list"));
    // Values read from the file are text, so the count is the string "1" and not a number. The
    // list names its members item0, item1 and so on.
    EXPECT_EQ(children->Values().value("count"), QVariant("1"));
    const ObjectRecord* mesh = records.At(int(children->References().value("item0")));
    EXPECT_EQ(mesh->References().value("scene"), 0u);
    EXPECT_EQ(mesh->References().value("parent"), sceneRecord->References().value("root"));
    EXPECT_EQ(mesh->Values().value("name"), QVariant("Slab"));
}

// The graph in this file is sound: record 0 refers to record 1 and both exist. What stops it is
// the class id of record 1, so the expected text is the one for a class that can't be made.
TEST_F(HostProjectTest, DamagedProjectIsRefusedWithTheLoadersText)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "<?xml version='1.0' encoding='UTF-8'?>\n<cartana>\n <object class=\"scene\" ref:root=\"1\"/>\n"
        " <object class=\"renderer.none.such\"/>\n</cartana>\n");
    // Closing writes out the buffered text before OpenFile reads the same path.
    file.close();
    try {
        Documents().OpenFile(path, false);
        // Reached when OpenFile returns normally. An exception of another type isn't caught below
        // and fails the test through gtest.
        ADD_FAILURE() << "the damaged project opened";
    } catch (const LoadingException& e) {
        EXPECT_EQ(
            e.GetMessage(),
            QStringLiteral("Object 'renderer.none.such' doesn't support serialization, so can't be loaded"));
    }
}

TEST_F(HostProjectTest, DamagedGraphsOfHostObjectsAreRefusedAndLeaveNothing)
{
    // Objects that a damaged file gives two owners, or whose owner comes after them in the
    // file, so that the records delete them before their owner does.
    struct Case
    {
        const char* file;
        const char* message;
    };
    const Case cases[] = {
        {"damaged/host_root_of_two_scenes.cartana", "The scene's root node belongs to another scene"},
        {"damaged/host_scene_after_its_root.cartana", "Can't load QVariantMap item #0"},
        {"damaged/host_snapshot_of_two_managers.cartana", "Can't load QVariantMap item #0"},
        {"damaged/host_snapshot_before_its_manager.cartana", "Can't load QVariantMap item #0"},
    };
    // The loader is created by id and called directly, because this way the test can pass its own
    // factory and see each object that gets made.
    std::unique_ptr<QObject> loaderObject(CreateObjectById(QStringLiteral("loader.cartana")));
    auto* loader = qobject_cast<ISceneLoader*>(loaderObject.get());
    ASSERT_NE(loader, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // A new factory per case, so its list holds the objects of this one load.
        WatchingFactory factory(host.App().SerializableFactory());
        try {
            // Load is expected to throw, and then nothing is deleted here. If it does return, the
            // result is deleted so that the failed case leaves nothing behind for the next.
            delete loader->Load(ReadData(c.file), &factory, folder.path());
            ADD_FAILURE() << "the damaged project loaded";
        } catch (const LoadingException& e) {
            EXPECT_EQ(e.GetMessage(), QString::fromLatin1(c.message));
        }
        // Shows that the load got as far as making objects. Without it, a file refused early would
        // leave an empty list and the loop below would pass without checking anything.
        EXPECT_GE(factory.made.size(), 3);
        // The class name is read only when the check fails, which is when the object still exists.
        for (const QPointer<QObject>& object : factory.made)
            EXPECT_TRUE(object.isNull()) << object->metaObject()->className();
    }
}

TEST_F(HostProjectTest, PastedNodesAreOnlyThoseNothingElseOwns)
{
    Document* document = Documents().NewDocument(false);
    HostScene* scene = document->HostSceneObject();
    // Puts the text on the clipboard under the host's own type and pastes it, the way copied nodes
    // arrive. The clipboard takes ownership of the mime data, so it isn't deleted here. References
    // in the text are record numbers counted from 0.
    auto paste = [scene](const QByteArray& data) {
        auto* mime = new QMimeData;
        mime->setData(QString::fromLatin1(HostScene::kNodesMimeType), data);
        QGuiApplication::clipboard()->setMimeData(mime);
        scene->Paste();
    };

    // The group is the root of the scene listed after it; the scene is deleted, with its root.
    paste("<cartana><object class='system.list' val:count='2' ref:item0='1' ref:item1='2'/>"
          "<object class='node.group' val:name='Taken'/><object class='scene' ref:root='1'/></cartana>");
    EXPECT_TRUE(scene->GetRoot()->GetChildren().empty());
    EXPECT_TRUE(scene->GetSelection().empty());

    // The material belongs to the mesh node that lists it (its part is painted with it),
    // although the pasted list names it too.
    paste("<cartana><object class='system.list' val:count='2' ref:item0='1' ref:item1='3'/>"
          "<object class='node.mesh' val:name='Box' ref:materials='2' ref:meshes='4'/>"
          "<object class='system.list' val:count='1' ref:item0='3'/>"
          "<object class='material' val:name='Front'/>"
          "<object class='system.list' val:count='1' ref:item0='5'/>"
          "<object class='mesh.static' val:name='Part' val:material='Front'/></cartana>");
    // Counts over both pastes: the first must have left nothing, and the second adds the box
    // alone, although its list has two items.
    ASSERT_EQ(scene->GetRoot()->GetChildren().size(), 1u);
    IMeshNode* box = qobject_cast<IMeshNode*>(scene->GetRoot()->GetChildren()[0]);
    ASSERT_NE(box, nullptr);
    // The material must still belong to the box after the paste has sorted out the second item of
    // the list; a material deleted as a leftover would be missing here.
    ASSERT_EQ(box->GetMaterials().size(), 1u);
    EXPECT_EQ(box->GetMaterials()[0]->GetName(), QStringLiteral("Front"));
}

#include "host_project_test.moc"
