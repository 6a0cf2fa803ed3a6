// Every box of the box generators in a project saved by the stand-in host through the projxml
// plug-in: the reopened project holds the same boxes with the same parameters, bit for bit,
// the same materials, and builds the same meshes.
#include <hostcore/document.h>
#include <hostcore/documents_manager.h>
#include <hostcore/host_scene.h>
#include <hostmodels/assimp_model_factory.h>
#include <vortatest/test_host.h>

#include <vorta/Generators.h>
#include <vorta/IPlugin.h>
#include <vorta/Materials.h>
#include <vorta/Mesh.h>
#include <vorta/Scene.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QMetaProperty>
#include <QPluginLoader>
#include <QTemporaryDir>
#include <cstring>
#include <memory>

namespace {

// A deliverable becomes a library file name in the plug-in folder: "projxml" gives libprojxml.so.
QString PluginPath(const char* deliverable)
{
    return QDir(qEnvironmentVariable("CARTANA_PLUGIN_DIR"))
        .filePath(QStringLiteral("lib%1.so").arg(QLatin1String(deliverable)));
}

struct BoxCase
{
    // Serves both as the class id passed to AddMesh and as the name of the node, so a reopened
    // node can be matched to its case.
    const char* id;
    // Set through the generator's properties, as the properties list and scripts do. Most
    // values need seven or more digits, so that a shortened number would not read back.
    QList<std::pair<const char*, QVariant>> edits;
};

// The order matters: nodes are added in this order and the reopened children are compared with the
// entry at the same index. The numbers carry the f suffix so that each QVariant holds a float,
// which sends it to the bitwise comparison; roundCorner is a bool and takes the other branch.
const BoxCase kBoxes[] = {
    {"generator.Boxes.Box",
     {{"width", 12.345678f}, {"height", 31.415926f}, {"length", 4.7654321f}, {"radius", 0.3333333f}}},
    {"generator.Boxes.SlidingBox",
     {{"width", 22.222223f},
      {"height", 30.123457f},
      {"length", 6.5432191f},
      {"roundCorner", false},
      {"innerBox", 0.37654321f}}},
    {"generator.Boxes.TaggedBox",
     {{"width", 14.567891f}, {"height", 18.512345f}, {"length", 5.2587414f}, {"tagPosition", 0.81234568f}}},
    {"generator.Boxes.RoundedBox",
     {{"width", 15.123457f},
      {"height", 20.987654f},
      {"length", 3.1415927f},
      {"radiusV1", 0.12345679f},
      {"radiusV2", 0.23456789f},
      {"radiusV3", 0.34567891f},
      {"radiusV4", 0.45678912f},
      {"radiusTop", 0.56789124f},
      {"radiusBottom", 0.67891234f}}},
};

class HostBoxProjectsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The boxes come from another plug-in that may not have been built. Skipping in SetUp also
        // keeps the test body from running, so it never meets an unprepared host.
        if (!QFileInfo::exists(PluginPath("cartonry")))
            GTEST_SKIP() << "the box generators are not built";
        projxml.setFileName(PluginPath("projxml"));
        cartonry.setFileName(PluginPath("cartonry"));
        IPlugin* format = qobject_cast<IPlugin*>(projxml.instance());
        IPlugin* boxes = qobject_cast<IPlugin*>(cartonry.instance());
        ASSERT_NE(format, nullptr) << projxml.errorString().toStdString();
        ASSERT_NE(boxes, nullptr) << cartonry.errorString().toStdString();
        // Both plug-ins must be initialised before a test makes a document, since adding a box
        // needs the generators and saving needs the format.
        host.App().InitializePlugins({format, boxes});
        ASSERT_TRUE(folder.isValid());
    }

    DocumentsManager& Documents() { return *host.App().DocumentsList(); }

    AssimpModelFactory models;
    QPluginLoader projxml;
    QPluginLoader cartonry;
    // The host gets the address of models, so models has to be declared above it: members are
    // built from top to bottom and destroyed in reverse, and the factory thus outlives the host.
    TestHost host{TestHost::OptionsWithModels(&models)};
    QTemporaryDir folder;
};

// Every stored property of the object's own class, by name.
QVariantMap PropertiesOf(const QObject* object)
{
    QVariantMap values;
    const QMetaObject* meta = object->metaObject();
    // propertyOffset is the index of the first property the class declares itself, so inherited
    // ones such as objectName are left out.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
        values.insert(QString::fromLatin1(meta->property(i).name()), meta->property(i).read(object));
    return values;
}

// Gives the float's bit pattern, because == is too weak for a bit-for-bit check: it takes 0.0 and
// -0.0 for equal. Copying the bytes is the well-defined way to read them as an integer.
quint32 Bits(float value)
{
    quint32 bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Compares two nodes mesh by mesh, in order. A failed ASSERT ends this helper and not the calling
// test, which goes on with the next box.
void ExpectSameMeshes(IMeshNode* original, IMeshNode* reopened)
{
    const std::vector<IMesh*> a = original->GetMeshes();
    const std::vector<IMesh*> b = reopened->GetMeshes();
    ASSERT_EQ(a.size(), b.size());
    // Two empty lists would pass the size check and prove nothing, so at least one mesh is
    // required.
    ASSERT_FALSE(a.empty());
    for (size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(a[i]->GetName().toStdString());
        EXPECT_EQ(b[i]->GetName(), a[i]->GetName());
        EXPECT_EQ(b[i]->GetIndices(), a[i]->GetIndices());
        const std::vector<Vertex>& va = a[i]->GetVertices();
        const std::vector<Vertex>& vb = b[i]->GetVertices();
        // The sizes must agree before memcmp, which reads as many bytes from both buffers as the
        // original holds.
        ASSERT_EQ(vb.size(), va.size());
        EXPECT_EQ(std::memcmp(vb.data(), va.data(), va.size() * sizeof(Vertex)), 0);
        // The two documents have separate material objects, so the names are compared and not the
        // pointers.
        EXPECT_EQ(b[i]->GetMaterial()->GetName(), a[i]->GetMaterial()->GetName());
    }
}

} // namespace

TEST_F(HostBoxProjectsTest, EveryBoxReopensWithTheSameValues)
{
    Document* document = Documents().NewDocument(false);
    HostScene* scene = document->HostSceneObject();
    // Keeps the original nodes in the order of kBoxes. They belong to the first document and are
    // read again after the reopening, so that document has to stay open to the end of the test.
    std::vector<IMeshNode*> nodes;
    for (const BoxCase& c : kBoxes) {
        SCOPED_TRACE(c.id);
        INode* node = scene->GetRoot()->AddMesh(QString::fromLatin1(c.id), QString::fromLatin1(c.id));
        IMeshNode* mesh = qobject_cast<IMeshNode*>(node);
        ASSERT_TRUE(mesh && mesh->GetGenerator());
        // setProperty returns false when the class declares no such property or the value does not
        // convert, so a misspelt name in kBoxes stops the test here.
        for (const auto& edit : c.edits)
            ASSERT_TRUE(mesh->GetGenerator()->setProperty(edit.first, edit.second)) << edit.first;
        // A material value with digits to lose as well.
        ASSERT_FALSE(mesh->GetMaterials().empty());
        mesh->GetMaterials()[0]->SetOpacity(0.6666667f);
        nodes.push_back(mesh);
    }
    const QString path = folder.filePath(QStringLiteral("boxes.cartana"));
    Documents().SaveDocument(document, path);

    Document* reopened = Documents().OpenFile(path, false);
    ASSERT_NE(reopened, nullptr);
    const NodeList children = reopened->HostSceneObject()->GetRoot()->GetChildren();
    // The loop below uses one index for the children, kBoxes and nodes, so the counts must match
    // first.
    ASSERT_EQ(children.size(), std::size(kBoxes));
    for (size_t i = 0; i < children.size(); ++i) {
        const BoxCase& c = kBoxes[i];
        SCOPED_TRACE(c.id);
        EXPECT_EQ(children[i]->GetName(), QString::fromLatin1(c.id));
        IMeshNode* mesh = qobject_cast<IMeshNode*>(children[i]);
        ASSERT_TRUE(mesh && mesh->GetGenerator());
        IGenerator* before = nodes[i]->GetGenerator();
        IGenerator* after = mesh->GetGenerator();
        // Property names and values could agree between two generator types, so the class is
        // checked as well.
        EXPECT_STREQ(after->metaObject()->className(), before->metaObject()->className());

        // The edits took, and every parameter comes back as the very same number.
        const QVariantMap saved = PropertiesOf(before);
        const QVariantMap loaded = PropertiesOf(after);
        // Equal key lists also catch a property that exists on one side only, which the look-ups
        // by name below would not report in both directions.
        EXPECT_EQ(loaded.keys(), saved.keys());
        for (const auto& edit : c.edits) {
            SCOPED_TRACE(edit.first);
            const QString name = QString::fromLatin1(edit.first);
            if (edit.second.userType() == QMetaType::Float) {
                // Two separate steps are checked: the first line shows that the generator kept the
                // edited value, the second that the value survived the file. A failure thus tells
                // which of the two lost digits.
                EXPECT_EQ(Bits(saved.value(name).toFloat()), Bits(edit.second.toFloat()));
                EXPECT_EQ(Bits(loaded.value(name).toFloat()), Bits(saved.value(name).toFloat()));
            } else {
                EXPECT_EQ(saved.value(name), edit.second);
                EXPECT_EQ(loaded.value(name), saved.value(name));
            }
        }
        // Covers the parameters that no edit touched, which must come back with their default
        // values.
        for (auto it = saved.cbegin(); it != saved.cend(); ++it)
            EXPECT_EQ(loaded.value(it.key()), it.value()) << it.key().toStdString();

        const std::vector<IMaterial*> materialsBefore = nodes[i]->GetMaterials();
        const std::vector<IMaterial*> materialsAfter = mesh->GetMaterials();
        ASSERT_EQ(materialsAfter.size(), materialsBefore.size());
        // Materials are paired by index, so their order has to survive as well as their names and
        // parameters.
        for (size_t m = 0; m < materialsBefore.size(); ++m) {
            SCOPED_TRACE(materialsBefore[m]->GetName().toStdString());
            EXPECT_EQ(materialsAfter[m]->GetName(), materialsBefore[m]->GetName());
            EXPECT_EQ(materialsAfter[m]->GetParameters(), materialsBefore[m]->GetParameters());
        }
        // Compared with the number that was set and not with the original material, so a change
        // made by SetOpacity itself would show too. The first material is the one that was edited.
        EXPECT_EQ(Bits(materialsAfter[0]->GetOpacity()), Bits(0.6666667f));
        ExpectSameMeshes(nodes[i], mesh);
    }
}
