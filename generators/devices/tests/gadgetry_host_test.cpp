// The built gadgetry in the stand-in host: its registrations, each device created by id and
// built from its shipped model through the host's model importer at its real size, the
// tablet's cellular window through the document's undo, and projects holding the devices saved
// and opened through the project format.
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

#include <QJsonObject>
#include <QTemporaryDir>
#include <QUndoStack>
#include <gtest/gtest.h>
#include <memory>

namespace {

// What the host should show for one device: its registration, its class, its parts in build order
// and its size.
struct DeviceCase
{
    const char* id;
    const char* name;
    const char* className;
    QStringList parts; // as built by a new device
    // Extent along x; height is the extent along z.
    float width;
    float height;
};

// In registration order, with the iPhone 5 last, because the registration test compares by index.
const DeviceCase kDevices[] = {
    {"generator.Devices.Monitor",
     "Device: Monitor",
     "GeneratorMonitor",
     {"Body", "Screen", "Frame"},
     55.6f,
     45.0f},
    {"generator.Devices.iPhone4",
     "Device: iPhone 4",
     "GeneratorIPhone4",
     {"Body", "Back", "Screen", "Front", "Glass", "Elements"},
     5.86f,
     11.52f},
    {"generator.Devices.iPad",
     "Device: iPad",
     "GeneratorIPad",
     {"Body", "Back", "Screen", "Frame", "Glass", "Elements"},
     18.57f,
     24.12f},
    {"generator.Devices.iPhone5",
     "Device: iPhone 5",
     "GeneratorIPhone5",
     {"Body", "Side", "Edge", "Back", "Screen", "Glass", "Elements"},
     5.86f,
     12.38f},
};

class GadgetryInTheHost : public DeliverableInTheHost
{
protected:
    GadgetryInTheHost() : DeliverableInTheHost("gadgetry") {}

    // The material name of each part in build order. It reads the parts anew on each call, so it
    // can be used before and after a change.
    static QStringList Materials(IMeshNode* node)
    {
        QStringList names;
        for (const RecordingMeshBuilder::Part& part : PartsOf(node))
            names << part.material;
        return names;
    }

    // Another name for the plug-in that the base fixture loaded, not a second copy of it.
    BuiltPlugin& gadgetry = deliverable;
};

TEST_F(GadgetryInTheHost, MetadataAndRegistrations)
{
    EXPECT_EQ(gadgetry.loader.metaData().value("MetaData").toObject().value("deliverable").toString(),
              "gadgetry");
    // The loader must hand back the object the fixture already holds, not a second instance.
    EXPECT_EQ(gadgetry.loader.instance(), gadgetry.object);
    QList<GeneratorInfo> generators;
    // The prefix keeps out generators that do not belong to this plug-in; the order of
    // registration is kept.
    for (const GeneratorInfo& info : host.Context()->Generators()->Generators())
        if (info.id.startsWith("generator.Devices."))
            generators << info;
    ASSERT_EQ(generators.size(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(kDevices[i].id);
        EXPECT_EQ(generators[i].id, kDevices[i].id);
        EXPECT_EQ(generators[i].name, kDevices[i].name);
        EXPECT_EQ(generators[i].icon.size(), QSize(48, 48));
        // Looked up in lower case on purpose: creation ignores the case of the id, while
        // ClassName() still returns it as registered.
        std::unique_ptr<QObject> object(CreateObjectById(QString(kDevices[i].id).toLower()));
        ASSERT_TRUE(object);
        EXPECT_STREQ(object->metaObject()->className(), kDevices[i].className);
        EXPECT_STREQ(qobject_cast<ISerializable*>(object.get())->ClassName(), kDevices[i].id);
    }
}

// Uses the shipped model files, so a renamed part, a changed order or a model exported at another
// scale fails here.
TEST_F(GadgetryInTheHost, EachDeviceBuildsFromItsShippedModelAtItsRealSize)
{
    for (const DeviceCase& c : kDevices) {
        SCOPED_TRACE(c.id);
        IMeshNode* node = Add(c.id);
        ASSERT_TRUE(node);
        const std::vector<RecordingMeshBuilder::Part> parts = PartsOf(node);
        QStringList materials;
        for (const RecordingMeshBuilder::Part& part : parts) {
            materials << part.material;
            EXPECT_FALSE(part.indices.empty());
            // Every part is dressed from its material file.
            EXPECT_EQ(part.parameters.value("refraction-samples").toString(), "1")
                << part.material.toStdString();
        }
        // Compares the order as well as the names. The tablet's list has no Cellular, as a new
        // tablet hides it.
        EXPECT_EQ(materials, c.parts);
        // The box spans all parts together, so a part that sticks out counts towards the size. For
        // the monitor, x must span 55.6 and z 45, within 0.001.
        const TBBox<float> box = BoundsOf(parts);
        EXPECT_NEAR(box.max.x - box.min.x, c.width, 1e-3);
        EXPECT_NEAR(box.max.z - box.min.z, c.height, 1e-3);
        for (const RecordingMeshBuilder::Part& part : parts)
            if (part.material == "Screen") {
                EXPECT_TRUE(part.parameters.value("diffuse-texture-name").toString().contains("_screen.jpg"));
            }
    }
}

// The property write must reach both the mesh and the document's own undo stack, as one undo has
// to hide the window again.
TEST_F(GadgetryInTheHost, CellularWindowThroughTheDocument)
{
    IMeshNode* node = Add("generator.Devices.iPad");
    ASSERT_TRUE(node);
    EXPECT_FALSE(Materials(node).contains("Cellular"));
    ASSERT_TRUE(node->GetGenerator()->setProperty("cellular", 1));
    EXPECT_TRUE(Materials(node).contains("Cellular"));
    document->Undo()->Stack()->undo();
    EXPECT_FALSE(Materials(node).contains("Cellular"));
}

// Saves each device in a project and opens it again, with the tablet's flag switched from its
// default so that a lost value would show.
TEST_F(GadgetryInTheHost, ProjectsKeepTheDevices)
{
    // Declared before the host below and so destroyed after it, which keeps the plug-in loaded
    // while that host uses it.
    BuiltPlugin projxml{"projxml"};
    if (!projxml.plugin)
        GTEST_SKIP() << "the project format plug-in is not built";
    TestHost projects{TestHost::OptionsWithModels(&models)};
    projects.App().InitializePlugins({projxml.plugin, gadgetry.plugin});
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const DeviceCase& c : kDevices) {
        SCOPED_TRACE(c.id);
        Document* saved = projects.NewDocument(false);
        IGenerator* generator =
            qobject_cast<IMeshNode*>(saved->Scene()->GetRoot()->AddMesh("Device", c.id))->GetGenerator();
        ASSERT_TRUE(generator);
        // Of the four, only the tablet declares this property; for the others QObject returns an
        // invalid QVariant.
        const bool tablet = generator->property("cellular").isValid();
        if (tablet) {
            ASSERT_TRUE(generator->setProperty("cellular", 1));
        }
        // A file for each device, so one project cannot be mistaken for another when it is opened.
        const QString path = folder.filePath(QString(c.id) + ".cartana");
        projects.App().DocumentsList()->SaveDocument(saved, path);
        Document* loaded = projects.App().DocumentsList()->OpenFile(path, false);
        ASSERT_TRUE(loaded);
        const NodeList children = loaded->Scene()->GetRoot()->GetChildren();
        ASSERT_EQ(children.size(), 1u);
        IMeshNode* node = qobject_cast<IMeshNode*>(children[0]);
        ASSERT_TRUE(node && node->GetGenerator());
        EXPECT_STREQ(node->GetGenerator()->metaObject()->className(), c.className);
        QStringList expected = c.parts;
        if (tablet) {
            EXPECT_EQ(node->GetGenerator()->property("cellular"), QVariant(1));
            // The window is built after the tablet's other parts, so its name goes at the end of
            // the expected list.
            expected << "Cellular";
        }
        EXPECT_EQ(Materials(node), expected);
    }
}

} // namespace
