// The devices on scripted models: the model loaded with its materials when the device is made,
// emitted unscaled, the tablet's cellular window shown and hidden through undo, its script
// property, saving and loading, clones and the properties lists; and the material files.
#include "generator_devices.h"

#include <generatorframe/plugin_context.h>

#include <vortatest/memory_serialization.h>
#include <vortatest/recording_generator_host.h>
#include <vortatest/recording_mesh_builder.h>
#include <vortatest/scripted_models.h>
#include <vortatest/test_host.h>

#include <vorta/Exceptions.h>
#include <vorta/Functions.h>
#include <vorta/Materials.h>

#include <QScriptEngine>
#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// What one device is expected to report and load. The tests loop over these rows, so a new device
// needs only a new row in Devices().
struct DeviceCase
{
    // Compared with ClassName() and also used as the trace label when a check fails.
    const char* id;
    const char* title;
    const char* model;
    // Compared as a list, so the order counts, unlike the material map below, whose keys come out
    // sorted.
    QStringList names;
    // Part -> material file, as the model gets them.
    QMap<QString, QString> materials;
    // A factory rather than an instance, because making a device already loads its model and each
    // test has to see that happen under its own host.
    std::function<BaseDeviceGenerator*()> make;
};

const QList<DeviceCase>& Devices()
{
    // Built on the first call and shared by the tests after that; the rows are const, so no test
    // can change them for another.
    static const QList<DeviceCase> cases = {
        {"generator.Devices.Monitor",
         "Monitor",
         ":/devices/monitor.fbx",
         {"Screen", "Frame", "Body"},
         {{"Body", "monitor_body"}, {"Screen", "monitor_screen"}, {"Frame", "monitor_front"}},
         [] { return new GeneratorMonitor; }},
        {"generator.Devices.iPhone4",
         "iPhone 4",
         ":/devices/iphone4.fbx",
         {"Screen", "Front", "Back", "Body", "Glass", "Elements"},
         {{"Body", "iphone4_body"},
          {"Back", "iphone4_back"},
          {"Screen", "iphone4_screen"},
          {"Front", "iphone4_front"},
          {"Glass", "iphone4_glass"},
          {"Elements", "iphone4_elements"}},
         [] { return new GeneratorIPhone4; }},
        {"generator.Devices.iPad",
         "iPad",
         ":/devices/ipad.fbx",
         {"Screen", "Frame", "Back", "Cellular", "Glass", "Elements"},
         {{"Body", "ipad_body"},
          {"Back", "ipad_body"},
          {"Screen", "ipad_screen"},
          {"Frame", "ipad_front"},
          {"Glass", "ipad_glass"},
          {"Elements", "ipad_elements"}},
         [] { return new GeneratorIPad; }},
        {"generator.Devices.iPhone5",
         "iPhone 5",
         ":/devices/iphone5.fbx",
         {"Screen", "Body", "Side", "Edge", "Back", "Glass", "Elements"},
         {{"Body", "iphone5_body"},
          {"Side", "iphone5_side"},
          {"Edge", "iphone5_edge"},
          {"Back", "iphone5_back"},
          {"Screen", "iphone5_screen"},
          {"Glass", "iphone5_glass"},
          {"Elements", "iphone5_elements"}},
         [] { return new GeneratorIPhone5; }},
    };
    return cases;
}

class DeviceTest : public ::testing::Test
{
protected:
    // Scripts the same three boxes for each device's model file. Body reaches from z = 0 to z =
    // 12, Screen lies on its front and Cellular on its back near the top, so one set of
    // expectations fits every device.
    void SetUp() override
    {
        // Has to come before a test makes a device, since the constructor loads the model through
        // this context.
        SetPluginContext(host.Context());
        for (const DeviceCase& c : Devices()) {
            ScriptedModel model = ScriptedModel::Box("Body", "Body", {{-3, -0.5f, 0}, {3, 0.5f, 12}});
            model.AddBox("Screen", "Screen", {{-2.5f, -0.6f, 1}, {2.5f, -0.5f, 11}});
            model.AddBox("Cellular", "Cellular", {{-2, 0.5f, 10}, {2, 0.6f, 11}});
            // The scripted model is keyed by the file's contents, not its path, so the resource
            // has to be readable here.
            host.Models().SetModel(ReadAllFile(c.model), model);
        }
    }
    // Runs before the fixture's members are destroyed, so the plug-in is never left with the
    // context of a dead host.
    void TearDown() override { SetPluginContext(nullptr); }

    // The record of the newest model. At least one device must have been made, and making or
    // cloning another moves this on to that one's model.
    const std::shared_ptr<ScriptedModelRecord>& LastRecord() { return host.Models().Created().back(); }

    TestHost host;
    // Stands in for the document's undo. A device takes part only after SetHost(&undo); without
    // it, changes apply but are not pushed here.
    RecordingGeneratorHost undo;
};

// Covers the whole life of a model: created and loaded once by the constructor, then emitted by
// two builds without a reload, a scale or a move.
TEST_F(DeviceTest, EachDeviceLoadsItsModelWhenMadeAndEmitsItUnscaled)
{
    for (const DeviceCase& c : Devices()) {
        SCOPED_TRACE(c.id);
        std::unique_ptr<BaseDeviceGenerator> device(c.make());
        ASSERT_TRUE(device->Model());
        EXPECT_EQ(LastRecord()->createdFrom, ReadAllFile(c.model));
        EXPECT_EQ(LastRecord()->loadCount, 1);
        // Every part gets its material file by name.
        const QVariantMap materials = LastRecord()->materials;
        // Comparing the key lists catches a material given to an unexpected part as well as a
        // missing one; the loop below then compares the contents.
        EXPECT_EQ(materials.keys(), c.materials.keys());
        for (auto it = c.materials.begin(); it != c.materials.end(); ++it)
            EXPECT_EQ(materials.value(it.key()).toMap(),
                      GetDefaultMaterial(":/devices/" + it.value() + ".mtl"))
                << it.key().toStdString();

        EXPECT_STREQ(device->ClassName(), c.id);
        EXPECT_EQ(device->GetTitle(), c.title);
        EXPECT_EQ(device->MaterialNames(), c.names);
        EXPECT_TRUE(device->MaterialOrder().isEmpty());
        EXPECT_FALSE(device->FitToImages());

        device->SetHost(&undo);
        RecordingMeshBuilder builder;
        device->BuildMesh(&builder);
        // The second build shows that the loaded model is used again: two begins and two ends, but
        // loadCount stays at 1.
        device->BuildMesh(&builder);
        EXPECT_EQ(builder.beginCount, 2);
        EXPECT_EQ(builder.endCount, 2);
        // Empty lists mean that no scale or translation was even asked for, not merely that they
        // cancelled out.
        EXPECT_TRUE(LastRecord()->scales.empty());
        EXPECT_TRUE(LastRecord()->translations.empty());
        EXPECT_EQ(LastRecord()->loadCount, 1);
        // At the model's own height.
        float top = -1e9f;
        // Finds the highest z of the body, starting far below any vertex. The scripted box ends at
        // 12, so any fitting to another height would show here.
        for (const Vertex& v : builder.Find("Body")->vertices)
            top = std::max(top, v.pos.z);
        EXPECT_EQ(top, 12.0f);
    }
}

// The monitor and the phones write no keys and must cope with records that hold keys they do not
// know.
TEST_F(DeviceTest, DevicesWithoutValuesSaveNothingAndIgnoreRecords)
{
    for (const DeviceCase& c : Devices()) {
        // The tablet is left out because it does save a value; it has its own test.
        if (QString(c.id).endsWith("iPad"))
            continue;
        SCOPED_TRACE(c.id);
        std::unique_ptr<BaseDeviceGenerator> device(c.make());
        MemorySaver saver;
        device->Save(&saver);
        EXPECT_TRUE(saver.values.isEmpty());
        MemoryLoader loader;
        // Neither key belongs to these devices. The properties and the built parts checked below
        // must be the same as without them.
        loader.SetValue("cellular", true);
        loader.SetValue("size", 4.0f);
        device->Load(&loader);
        const QList<QVariantMap> rows = device->GetProperties();
        // The single row is the title, so the user has nothing to edit.
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0].value("type"), "title");
        EXPECT_EQ(rows[0].value("text"), c.title);
        RecordingMeshBuilder builder;
        device->BuildMesh(&builder);
        // The scripted model has a Cellular box for these devices too, and they leave it visible.
        // Hiding it is the tablet's own doing.
        EXPECT_EQ(builder.PartNames(), QStringList({"Body", "Screen", "Cellular"}));
    }
}

// Follows the flag through a build, a change, a repeated change, an undo and the int property,
// comparing the built parts with the value along the way.
TEST_F(DeviceTest, TabletShowsItsCellularWindowThroughUndo)
{
    GeneratorIPad iPad;
    iPad.SetHost(&undo);
    RecordingMeshBuilder builder;
    iPad.BuildMesh(&builder);
    EXPECT_EQ(builder.PartNames(), QStringList({"Body", "Screen"}));
    // The part is hidden in the model by name; it is not taken out of the model, which is why a
    // later build can show it again.
    EXPECT_EQ(LastRecord()->visibility.back(), std::make_pair(QString("Cellular"), false));

    // Attached after the first build, so the counts below cover only the changes made from here
    // on.
    QSignalSpy changed(&iPad, &IGenerator::changed);
    iPad.SetCellular(true);
    EXPECT_EQ(undo.pushCount, 1);
    EXPECT_EQ(changed.count(), 1);
    iPad.BuildMesh(&builder);
    EXPECT_EQ(builder.PartNames(), QStringList({"Body", "Screen", "Cellular"}));
    // The current value pushes nothing.
    iPad.SetCellular(true);
    EXPECT_EQ(undo.pushCount, 1);
    // Undo must restore the value and also emit changed, or a view of the device would stay as it
    // was. That brings the signal count from 1 to 2.
    undo.stack.undo();
    EXPECT_FALSE(iPad.GetCellular());
    EXPECT_EQ(changed.count(), 2);
    iPad.BuildMesh(&builder);
    EXPECT_FALSE(builder.Find("Cellular"));

    // The properties list writes 0 and 1 through the int property, undoably.
    EXPECT_EQ(iPad.property("cellular"), QVariant(0));
    // 2 stands for any non-zero value: it turns the flag on, and the property then reads 1, not 2.
    ASSERT_TRUE(iPad.setProperty("cellular", 2));
    EXPECT_TRUE(iPad.GetCellular());
    EXPECT_EQ(iPad.property("cellular"), QVariant(1));
    // pushCount counts pushes and does not go down on undo: one from SetCellular(true) and one
    // from the property write.
    EXPECT_EQ(undo.pushCount, 2);
    const QList<QVariantMap> rows = iPad.GetProperties();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].value("text"), "iPad");
    EXPECT_EQ(rows[1].value("type"), "checkbox");
    EXPECT_EQ(rows[1].value("label"), "Cellular");
    // The row names the Qt property it edits, so this text has to match the Q_PROPERTY name in
    // GeneratorIPad.
    EXPECT_EQ(rows[1].value("property"), "cellular");
    EXPECT_EQ(rows[1].value("order").toInt(), 0);
}

// The script setter does no conversion: numbers, strings and null are refused even where script
// would treat them as true or false.
TEST_F(DeviceTest, TabletScriptTakesOnlyABoolean)
{
    GeneratorIPad iPad;
    iPad.SetHost(&undo);
    // Declared after the tablet and so destroyed before it. The engine owns the script object,
    // which holds a plain pointer to the tablet.
    QScriptEngine engine;
    engine.globalObject().setProperty(
        "pad", engine.newQObject(iPad.CreateScriptObject(), QScriptEngine::ScriptOwnership));
    // The rows run in order on one tablet, and cellular is the value expected after each. A
    // refused row therefore repeats the value before it: "= 0" comes after true and has to leave
    // true.
    const struct
    {
        const char* script;
        bool refused;
        bool cellular;
    } cases[] = {
        {"pad.cellular = 1", true, false},    {"pad.cellular = 'true'", true, false},
        {"pad.cellular = null", true, false}, {"pad.cellular = true", false, true},
        {"pad.cellular = 0", true, true},     {"pad.cellular = false", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const QScriptValue result = engine.evaluate(c.script);
        EXPECT_EQ(engine.hasUncaughtException(), c.refused);
        if (c.refused) {
            EXPECT_EQ(result.toString(), "Error: The 'cellular' property expected to be a boolean");
        }
        // An uncaught exception stays set in the engine, so without this the next accepted script
        // would look refused.
        engine.clearExceptions();
        EXPECT_EQ(iPad.GetCellular(), c.cellular);
    }
    // Of the six scripts only "= true" and "= false" changed the value, so there are two pushes.
    EXPECT_EQ(undo.pushCount, 2);
    // Strict equality fails for a number, so this shows that scripts read a real boolean and not
    // the 0 or 1 of the properties list.
    EXPECT_TRUE(engine.evaluate("pad.cellular === false").toBool());

    // The other devices' script objects have nothing to set.
    GeneratorMonitor monitor;
    QObject* object = monitor.CreateScriptObject();
    // propertyCount includes inherited properties, so being equal to QObject's own count means
    // that the wrapper adds none.
    EXPECT_EQ(object->metaObject()->propertyCount(), QObject::staticMetaObject.propertyCount());
    // This wrapper was never handed to an engine, so the test has to delete it.
    delete object;
}

TEST_F(DeviceTest, TabletSavesAndLoadsCellular)
{
    GeneratorIPad iPad;
    // No host is set, so the value is simply applied.
    iPad.SetCellular(true);
    MemorySaver saver;
    iPad.Save(&saver);
    // The list holds exactly one key, so an extra saved value would fail here as well.
    EXPECT_EQ(saver.valueOrder, QStringList({"cellular"}));
    EXPECT_EQ(saver.values.value("cellular"), QVariant(true));

    GeneratorIPad back;
    MemoryLoader loader = saver.ToLoader();
    back.Load(&loader);
    EXPECT_TRUE(back.GetCellular());
    // A record without the key is a tablet without cellular.
    MemoryLoader bare;
    // The tablet is true at this point, so a false afterwards proves that Load resets the flag
    // when the key is absent rather than keeping the old value.
    back.Load(&bare);
    EXPECT_FALSE(back.GetCellular());
}

// A clone takes over the value but shares neither the model nor the undo host with its source.
TEST_F(DeviceTest, ClonesHaveTheirOwnModel)
{
    GeneratorIPad iPad;
    iPad.SetHost(&undo);
    iPad.SetCellular(true);
    // Taken after the source loaded its model, so the clone must add exactly one.
    const size_t made = host.Models().Created().size();
    std::unique_ptr<IGenerator> clone(iPad.Clone());
    auto* copy = qobject_cast<GeneratorIPad*>(clone.get());
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->GetCellular());
    EXPECT_EQ(host.Models().Created().size(), made + 1);
    EXPECT_NE(copy->Model(), iPad.Model());
    // Without a host the clone's change is nobody's undo step.
    copy->SetCellular(false);
    // Still the single push from the source's own SetCellular(true).
    EXPECT_EQ(undo.pushCount, 1);
    EXPECT_TRUE(iPad.GetCellular());
    for (const DeviceCase& c : Devices()) {
        std::unique_ptr<BaseDeviceGenerator> device(c.make());
        std::unique_ptr<IGenerator> other(device->Clone());
        // A clone has to be of the same class as its source, not just a device with the same
        // values.
        EXPECT_STREQ(qobject_cast<BaseDeviceGenerator*>(other.get())->ClassName(), c.id);
    }
}

// A device may be constructed while there is no plug-in context. It then has no model, and each
// build tries again to load it.
TEST_F(DeviceTest, DeviceMadeBeforeThePluginWasReadyLoadsAtItsFirstBuild)
{
    // Undoes what SetUp did, to get the state before the plug-in is initialised.
    SetPluginContext(nullptr);
    GeneratorMonitor monitor;
    EXPECT_FALSE(monitor.Model());
    RecordingMeshBuilder builder;
    // Building without a context is an error, not an empty mesh. The failed attempt must leave the
    // device usable for the build below.
    EXPECT_THROW(monitor.BuildMesh(&builder), LogicException);
    SetPluginContext(host.Context());
    monitor.BuildMesh(&builder);
    EXPECT_TRUE(monitor.Model());
    EXPECT_EQ(builder.PartNames(), QStringList({"Body", "Screen", "Cellular"}));
}

// The material files by the values that set them apart.
TEST(DeviceMaterials, FilesHoldTheirValues)
{
    // Each row lists only some of the file's values. Those not listed are covered just by the
    // count of keys and the shared checks below.
    const struct
    {
        const char* file;
        QMap<QString, QString> values;
    } cases[] = {
        {"monitor_body",
         {{"bump-level", "1"},
          {"diffuse-tint", "#dadada"},
          {"reflection-blur", "1"},
          {"reflection-fresnel", "false"},
          {"reflection-level", "0.15"},
          {"reflection-samples", "4"},
          {"reflection-texture-name", ":/devices/chrome.hdr"},
          {"refraction-index", "1"},
          {"specular-level", "0.48"},
          {"diffuse-texture-name", ""}}},
        {"ipad_body", {{"diffuse-texture-name", ":/devices/ipad_body.png"}, {"specular-color", "#e6e6e6"}}},
        {"iphone4_body", {{"reflection-level", "0.3"}, {"specular-level", "1"}, {"diffuse-tint", "#dadada"}}},
        {"iphone5_side",
         {{"reflection-level", "0.3"}, {"diffuse-tint", "#000000"}, {"reflection-samples", "4"}}},
        {"monitor_front", {{"diffuse-tint", "#000000"}, {"bump-level", "0.5"}, {"refraction-index", "1.48"}}},
        {"iphone5_body", {{"diffuse-tint", "#000000"}}},
        {"iphone5_edge", {{"diffuse-tint", "#000000"}}},
        {"ipad_front", {{"diffuse-tint", "#000000"}}},
        {"iphone4_front", {{"diffuse-tint", "#000000"}}},
        {"iphone4_glass", {{"opacity", "0.2"}, {"diffuse-tint", "#FFFFFF"}}},
        {"iphone5_glass", {{"opacity", "0.2"}}},
        {"ipad_glass", {{"opacity", "0.2"}}},
        {"monitor_screen",
         {{"diffuse-texture-name", ":/devices/monitor_screen.jpg"}, {"reflection-level", "0.15"}}},
        {"iphone4_screen", {{"diffuse-texture-name", ":/devices/iphone4_screen.jpg"}}},
        {"iphone5_screen", {{"diffuse-texture-name", ":/devices/iphone5_screen.jpg"}}},
        {"ipad_screen", {{"diffuse-texture-name", ":/devices/ipad_screen.jpg"}}},
        {"iphone4_back",
         {{"diffuse-texture-name", ":/devices/iphone4_back.png"}, {"reflection-fresnel", "true"}}},
        {"iphone5_back",
         {{"diffuse-texture-name", ":/devices/iphone5_back.png"},
          {"reflection-blur", "0.5"},
          {"reflection-fresnel", "false"},
          {"reflection-level", "0.3"},
          {"reflection-mask-name", ":/devices/iphone5_back_refl_mask.png"},
          {"reflection-samples", "8"},
          {"reflection-physical", "true"}}},
        {"iphone4_elements",
         {{"diffuse-texture-name", ":/devices/iElements.png"},
          {"reflection-fresnel", "false"},
          {"reflection-level", "0"},
          {"reflection-physical", "false"},
          {"refraction-index", "1"}}},
        {"iphone5_elements", {{"diffuse-texture-name", ":/devices/iElements.png"}}},
        {"ipad_elements", {{"diffuse-texture-name", ":/devices/iElements.png"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QVariantMap m = GetDefaultMaterial(QStringLiteral(":/devices/%1.mtl").arg(c.file));
        // An exact count, so a key dropped from a file or added to it fails even if no row
        // mentions it.
        EXPECT_EQ(m.size(), 27);
        // Values every file shares.
        EXPECT_EQ(m.value("reflection-depth").toString(), "4");
        EXPECT_EQ(m.value("refraction-exit-color-enabled").toString(), "false");
        EXPECT_EQ(m.value("refraction-samples").toString(), "1");
        // Compared as text, so the spelling in the file counts: "1" and "1.0" would differ.
        for (auto it = c.values.begin(); it != c.values.end(); ++it)
            EXPECT_EQ(m.value(it.key()).toString(), it.value()) << it.key().toStdString();
    }
}

} // namespace
