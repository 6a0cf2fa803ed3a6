// The rounded box generator: defaults, its nine parameters with undo, fitting, its project keys,
// its properties list, cloning and its build.
#include "generator_rounded_box.h"
#include "js_generator_rounded_box.h"

#include <vortatest/memory_serialization.h>
#include <vortatest/recording_generator_host.h>
#include <vortatest/recording_mesh_builder.h>

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The nine property names and their defaults run in step, and the tests walk both by index: three
// sizes first, then the six radii, so entry 3 + n is radius n. The saved keys follow the same
// order, which lets one value array serve the setters, the save test and the clone test. A new
// parameter has to be added at the same place in each of these lists and in the loops that count
// to 9.
const char* const kProperties[] = {"width",    "height",   "length",    "radiusV1",    "radiusV2",
                                   "radiusV3", "radiusV4", "radiusTop", "radiusBottom"};
const float kDefaults[] = {15, 20, 3, 0.9f, 0.9f, 0.9f, 0.9f, 0.2f, 0.2f};

// Reads through Qt's property system rather than the getter. An unknown name gives an invalid
// QVariant and so 0, which no default equals, so a misspelt property fails the defaults test.
float Get(const GeneratorRoundedBox& box, const char* property)
{
    return box.property(property).toFloat();
}

TEST(GeneratorRoundedBox, DefaultsNamesAndInterfaces)
{
    GeneratorRoundedBox box;
    for (size_t i = 0; i < 9; ++i)
        EXPECT_FLOAT_EQ(Get(box, kProperties[i]), kDefaults[i]) << kProperties[i];
    EXPECT_STREQ(box.ClassName(), "generator.Boxes.RoundedBox");
    EXPECT_STREQ(GeneratorRoundedBox::staticClassName(), "generator.Boxes.RoundedBox");
    // Both lists hold the same seven names, and the comparison is sensitive to order: "Inside"
    // comes last among the names but first in the material order.
    EXPECT_EQ(box.MaterialNames(),
              QStringList({"Front", "Left", "Top", "Right", "Back", "Bottom", "Inside"}));
    EXPECT_EQ(box.MaterialOrder(),
              QStringList({"Inside", "Front", "Left", "Top", "Right", "Back", "Bottom"}));
    EXPECT_EQ(box.parent(), nullptr);

    // The casts start from a plain QObject pointer, so they are answered by the meta-object at run
    // time and not by the compiler's knowledge of the base classes.
    QObject* object = &box;
    EXPECT_TRUE(qobject_cast<ISerializable*>(object));
    EXPECT_TRUE(qobject_cast<IScriptable*>(object));
    EXPECT_TRUE(qobject_cast<IUserInterfaceProperties*>(object));
    EXPECT_TRUE(object->qt_metacast("GeneratorRoundedBox"));
    EXPECT_TRUE(object->qt_metacast("ISerializable"));
    EXPECT_TRUE(object->qt_metacast("IScriptable"));
    EXPECT_TRUE(object->qt_metacast("com.quorvex.cartana.IUserInterfaceProperties"));
    EXPECT_FALSE(object->qt_metacast("IMeshNodeBuilder"));

    // The script object comes back without a parent, so the caller owns it. Declared after the
    // box, it is destroyed before it.
    std::unique_ptr<QObject> script(box.CreateScriptObject());
    EXPECT_TRUE(qobject_cast<JSGeneratorRoundedBox*>(script.get()));
    EXPECT_EQ(script->parent(), nullptr);
}

// No host is set here, so a build must work from the generator's own defaults. The recorder notes
// each call, which fixes the order of the parts between Begin and End as well as their contents.
TEST(GeneratorRoundedBox, BuildsSevenPartsWithTheSideMaterials)
{
    GeneratorRoundedBox box;
    RecordingMeshBuilder builder;
    box.BuildMesh(&builder);
    EXPECT_EQ(builder.calls,
              QStringList({"Begin", "AddMesh:Left", "AddMesh:Right", "AddMesh:Front", "AddMesh:Back",
                           "AddMesh:Bottom", "AddMesh:Top", "AddMesh:Inside", "End"}));
    // "Inside" has exactly the sum of the six faces: 4 x 400 + 2 x 752 = 3104 vertices and 4 x 578
    // + 2 x 1154 = 4620 triangles. A change to one face's grid therefore changes two rows.
    const struct
    {
        const char* part;
        const char* picture;
        size_t vertices, triangles;
    } cases[] = {{"Left", ":/boxes/left.png", 400, 578},
                 {"Right", ":/boxes/right.png", 400, 578},
                 {"Front", ":/boxes/front.png", 400, 578},
                 {"Back", ":/boxes/back.png", 400, 578},
                 {"Bottom", ":/boxes/bottom.png", 752, 1154},
                 {"Top", ":/boxes/top.png", 752, 1154},
                 {"Inside", "", 3104, 4620}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.part);
        const RecordingMeshBuilder::Part* part = builder.Find(c.part);
        // A fatal check, because the lines below dereference the pointer.
        ASSERT_TRUE(part);
        EXPECT_EQ(part->material, c.part);
        EXPECT_EQ(part->parameters.value("diffuse-texture-name").toString(), c.picture);
        EXPECT_EQ(part->vertices.size(), c.vertices);
        EXPECT_EQ(part->indices.size(), 3 * c.triangles);
    }
}

TEST(GeneratorRoundedBox, BuildFollowsTheParameters)
{
    RecordingGeneratorHost host;
    GeneratorRoundedBox box;
    box.SetHost(&host);
    // Three different sizes, so that swapped axes show in the bounds: width 4 runs along x, length
    // 2 along y and height 6 along z. The box is centred on the origin, which gives -2 to 2, -1 to
    // 1 and -3 to 3.
    box.SetWidth(4);
    box.SetHeight(6);
    box.SetLength(2);
    RecordingMeshBuilder builder;
    box.BuildMesh(&builder);
    // Starts empty and takes in the vertices of every part, the inside included, so no part may
    // reach beyond the outer size.
    TBBox<float> bounds = TBBox<float>::Empty();
    for (const RecordingMeshBuilder::Part& part : builder.parts)
        for (const Vertex& v : part.vertices) {
            bounds.min = ComponentMin(bounds.min, v.pos);
            bounds.max = ComponentMax(bounds.max, v.pos);
        }
    EXPECT_NEAR(bounds.min.x, -2.0f, 1e-5f);
    EXPECT_NEAR(bounds.max.x, 2.0f, 1e-5f);
    EXPECT_NEAR(bounds.min.y, -1.0f, 1e-5f);
    EXPECT_NEAR(bounds.max.y, 1.0f, 1e-5f);
    EXPECT_NEAR(bounds.min.z, -3.0f, 1e-5f);
    EXPECT_NEAR(bounds.max.z, 3.0f, 1e-5f);

    // Top and bottom radius 0: the top and bottom faces lose their bands and dome triangles.
    box.SetRadius(GeneratorRoundedBox::RADIUS_TOP, 0);
    box.SetRadius(GeneratorRoundedBox::RADIUS_BOTTOM, 0);
    // The same recorder takes a second build, and Find has to return the part of that build. The
    // default box has 752 vertices and 1154 triangles in "Top"; here 680 and 66 are left.
    box.BuildMesh(&builder);
    ASSERT_TRUE(builder.Find("Top"));
    EXPECT_EQ(builder.Find("Top")->vertices.size(), 680u);
    EXPECT_EQ(builder.Find("Top")->indices.size(), 3u * 66u);
}

// Written as the properties list writes them: through the Qt property, which reaches the setter.
TEST(GeneratorRoundedBox, EachParameterEditsWithUndoAndRedo)
{
    // Sizes are raised to at least 0.1 and radii to at least 0, so height 0 is stored as 0.1 and
    // radiusTop -1 as 0. There is no upper limit in the setter: 2000 is kept although the sliders
    // end at 1000.
    const struct
    {
        const char* property;
        float value;
        float stored;
    } cases[] = {
        {"width", 7.5f, 7.5f},      {"height", 0.0f, 0.1f},     {"length", -3.0f, 0.1f},
        {"radiusV1", 1.25f, 1.25f}, {"radiusV2", 0.0f, 0.0f},   {"radiusV3", 2000.0f, 2000.0f},
        {"radiusV4", 0.3f, 0.3f},   {"radiusTop", -1.0f, 0.0f}, {"radiusBottom", 0.55f, 0.55f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.property);
        // A fresh host and box for each case, so the counts start at zero. The host is declared
        // first and thus outlives the box that points to it.
        RecordingGeneratorHost host;
        GeneratorRoundedBox box;
        box.SetHost(&host);
        float before[9];
        for (size_t i = 0; i < 9; ++i)
            before[i] = Get(box, kProperties[i]);
        const float old = Get(box, c.property);
        // Counts from here on: one signal for the edit, one for the undo and one for the redo, so
        // a listener hears of every change of value, whichever way it came.
        QSignalSpy changed(&box, &IGenerator::changed);

        box.setProperty(c.property, c.value);
        EXPECT_FLOAT_EQ(Get(box, c.property), c.stored);
        EXPECT_EQ(host.pushCount, 1);
        EXPECT_EQ(changed.count(), 1);
        // Only that parameter moved.
        for (size_t i = 0; i < 9; ++i)
            if (qstrcmp(kProperties[i], c.property) != 0) {
                EXPECT_EQ(Get(box, kProperties[i]), before[i]) << kProperties[i];
            }

        host.stack.undo();
        // Exact equality, as the undo has to bring back the very float that was there and not one
        // recomputed from the new value.
        EXPECT_EQ(Get(box, c.property), old);
        EXPECT_EQ(changed.count(), 2);
        host.stack.redo();
        EXPECT_EQ(Get(box, c.property), c.stored);
        EXPECT_EQ(changed.count(), 3);

        // Its value again: no command, no signal.
        box.setProperty(c.property, c.stored);
        EXPECT_EQ(host.pushCount, 1);
        EXPECT_EQ(changed.count(), 3);
    }
}

// Shows that the new value is compared with the field after it is limited, not before: -5 becomes
// 0 and width 0 becomes 0.1, both already stored, so neither makes a command or a signal.
TEST(GeneratorRoundedBox, ValuesBelowTheBoundThatIsTheFieldChangeNothing)
{
    RecordingGeneratorHost host;
    GeneratorRoundedBox box;
    box.SetHost(&host);
    box.SetRadius(GeneratorRoundedBox::RADIUS_TOP, 0);
    box.SetWidth(0.1f);
    // The two preparing edits did change something, 0.2 to 0 and 15 to 0.1. Without this check the
    // test could pass with setters that do nothing.
    ASSERT_EQ(host.pushCount, 2);
    QSignalSpy changed(&box, &IGenerator::changed);
    box.SetRadius(GeneratorRoundedBox::RADIUS_TOP, -5);
    box.SetWidth(0);
    EXPECT_EQ(host.pushCount, 2);
    EXPECT_EQ(changed.count(), 0);
}

TEST(GeneratorRoundedBox, RadiusIndexOutOfRangeIsIgnored)
{
    RecordingGeneratorHost host;
    GeneratorRoundedBox box;
    box.SetHost(&host);
    QSignalSpy changed(&box, &IGenerator::changed);
    // Valid indices are 0 to 5, so 6 is the first one past the end. The setter ignores it and the
    // getter answers 0.
    box.SetRadius(6, 1);
    box.SetRadius(1000000, 1);
    EXPECT_EQ(host.pushCount, 0);
    EXPECT_EQ(changed.count(), 0);
    for (size_t i = 0; i < 9; ++i)
        EXPECT_FLOAT_EQ(Get(box, kProperties[i]), kDefaults[i]) << kProperties[i];
    EXPECT_EQ(box.GetRadius(6), 0.0f);
}

// The undo of one radius restores that radius only, whatever happened to the others since.
TEST(GeneratorRoundedBox, UndoOfARadiusRestoresThatRadius)
{
    RecordingGeneratorHost host;
    GeneratorRoundedBox box;
    box.SetHost(&host);
    box.SetRadius(2, 0.4f);
    box.SetRadius(GeneratorRoundedBox::RADIUS_BOTTOM, 0.7f);
    // Created after the two edits, so it counts the two undo steps alone.
    QSignalSpy changed(&box, &IGenerator::changed);
    // The last edit is undone first: the bottom radius goes from 0.7 back to 0.2 while radius 2
    // stays at 0.4. The second undo then takes radius 2 back to 0.9.
    host.stack.undo();
    EXPECT_FLOAT_EQ(box.GetRadius(GeneratorRoundedBox::RADIUS_BOTTOM), 0.2f);
    EXPECT_FLOAT_EQ(box.GetRadius(2), 0.4f);
    host.stack.undo();
    EXPECT_FLOAT_EQ(box.GetRadius(2), 0.9f);
    EXPECT_EQ(changed.count(), 2);
}

// A clone has no host and so no undo stack to push to. Its setters must then store the value
// directly and still emit the signal once per edit.
TEST(GeneratorRoundedBox, ParameterWithoutHostIsTakenWithoutCrash)
{
    GeneratorRoundedBox original;
    std::unique_ptr<IGenerator> clone(original.Clone());
    QSignalSpy changed(clone.get(), &IGenerator::changed);
    clone->setProperty("radiusV2", 0.5f);
    clone->setProperty("width", 9.0f);
    EXPECT_FLOAT_EQ(clone->property("radiusV2").toFloat(), 0.5f);
    EXPECT_FLOAT_EQ(clone->property("width").toFloat(), 9.0f);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_FLOAT_EQ(original.GetRadiusV2(), 0.9f);
}

// The simple box's rule: the front picture gives width and height, the side picture the ratio of
// length to height, the top picture the ratio of length to width.
TEST(GeneratorRoundedBox, FittingToPictures)
{
    // Picture sizes are keyed by material name, and the last three numbers are the sizes expected
    // afterwards. For back and top, the length is 512 x 205 / 1024 = 102.5. With the top picture
    // alone, width and length come from it and the height keeps its 20.
    const struct
    {
        const char* name;
        QMap<QString, QSizeF> sizes;
        bool changes;
        float width, height, length;
    } cases[] = {
        {"front and left", {{"Front", {1024, 1186}}, {"Left", {205, 1186}}}, true, 1024, 1186, 205},
        // 1024 x 205 / 1024
        {"back and top", {{"Back", {512, 600}}, {"Top", {1024, 205}}}, true, 512, 600, 102.5f},
        // width = 300 x 1024 / 205
        {"right and bottom",
         {{"Right", {300, 900}}, {"Bottom", {1024, 205}}},
         true,
         300.0f * 1024.0f / 205.0f,
         900,
         300},
        {"top only", {{"Top", {40, 8}}}, true, 40, 20, 8},
        {"no usable picture", {{"Front", {0, 100}}, {"Left", {-1, -1}}}, false, 15, 20, 3},
        {"the current size", {{"Front", {15, 20}}, {"Left", {3, 20}}}, false, 15, 20, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingGeneratorHost host;
        host.sizes = c.sizes;
        GeneratorRoundedBox box;
        box.SetHost(&host);
        QSignalSpy changed(&box, &IGenerator::changed);
        // The result tells whether a size really changed, so it is false both when no picture has
        // a positive size and when the pictures give 15 x 20 x 3 again.
        EXPECT_EQ(box.FitToImages(), c.changes);
        EXPECT_FLOAT_EQ(box.GetWidth(), c.width);
        EXPECT_FLOAT_EQ(box.GetHeight(), c.height);
        EXPECT_FLOAT_EQ(box.GetLength(), c.length);
        // Without undo and silent: the host rebuilds on the result.
        EXPECT_EQ(host.pushCount, 0);
        EXPECT_EQ(changed.count(), 0);
    }
}

TEST(GeneratorRoundedBox, FitFromThePropertiesListIsOneUndoStep)
{
    RecordingGeneratorHost host;
    host.sizes = {{"Front", {1024, 1186}}, {"Left", {205, 1186}}};
    GeneratorRoundedBox box;
    box.SetHost(&host);
    QSignalSpy changed(&box, &IGenerator::changed);
    // Called by name, as a button entry names its slot. Unlike FitToImages, the slot pushes a
    // command and signals; all three sizes travel in that one command, so a single undo restores
    // them together.
    ASSERT_TRUE(QMetaObject::invokeMethod(&box, "fitShapeToImages"));
    EXPECT_EQ(host.pushCount, 1);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FLOAT_EQ(box.GetLength(), 205);
    host.stack.undo();
    EXPECT_FLOAT_EQ(box.GetWidth(), 15);
    EXPECT_FLOAT_EQ(box.GetHeight(), 20);
    EXPECT_FLOAT_EQ(box.GetLength(), 3);
    EXPECT_EQ(changed.count(), 2);
    host.stack.redo();
    EXPECT_FLOAT_EQ(box.GetWidth(), 1024);
    EXPECT_EQ(changed.count(), 3);
}

TEST(GeneratorRoundedBox, SavesItsKeysAsFloats)
{
    GeneratorRoundedBox box;
    MemorySaver saver;
    box.Save(&saver);
    // The radius keys are numbered from 0: radius0 to radius3 are the vertical edges 1 to 4,
    // radius4 is the top and radius5 the bottom. Projects are read by these names, so renaming one
    // loses its value on loading.
    EXPECT_EQ(saver.valueOrder, QStringList({"width", "height", "length", "radius0", "radius1", "radius2",
                                             "radius3", "radius4", "radius5"}));
    const float expected[] = {15, 20, 3, 0.9f, 0.9f, 0.9f, 0.9f, 0.2f, 0.2f};
    for (int i = 0; i < 9; ++i) {
        const QVariant value = saver.values.value(saver.valueOrder[i]);
        SCOPED_TRACE(saver.valueOrder[i].toStdString());
        // Compared as integers because QVariant::Type has no enumerator for float. A value saved
        // as double would fail here even if its number were right.
        EXPECT_EQ(int(value.type()), int(QMetaType::Float));
        EXPECT_EQ(value.toFloat(), expected[i]);
    }
}

TEST(GeneratorRoundedBox, SavedParametersLoadBackSilently)
{
    RecordingGeneratorHost host;
    GeneratorRoundedBox box;
    box.SetHost(&host);
    // Every value differs from its default and from the others, so a key that is skipped or
    // swapped shows up. All lie within the setters' bounds and are stored unchanged.
    const float values[] = {4.25f, 7.5f, 1.75f, 0.125f, 0.5f, 0.0f, 0.3f, 0.45f, 0.05f};
    for (size_t i = 0; i < 9; ++i)
        box.setProperty(kProperties[i], values[i]);
    MemorySaver saver;
    box.Save(&saver);

    MemoryLoader loader = saver.ToLoader();
    GeneratorRoundedBox loaded;
    QSignalSpy changed(&loaded, &IGenerator::changed);
    loaded.Load(&loader);
    // Loading asks for each key once and in the order of saving.
    EXPECT_EQ(loader.asked, saver.valueOrder);
    for (size_t i = 0; i < 9; ++i)
        EXPECT_FLOAT_EQ(Get(loaded, kProperties[i]), values[i]) << kProperties[i];
    EXPECT_EQ(changed.count(), 0);
}

// A missing size falls back to the class default, a missing radius keeps the radius it had.
TEST(GeneratorRoundedBox, LoadingARecordWithOnlyTheTopRadius)
{
    RecordingGeneratorHost host;
    GeneratorRoundedBox box;
    box.SetHost(&host);
    // Width and radius 0 are moved off their defaults first, since only then can a reset be told
    // from a kept value: the width returns to 15, the radius stays at 0.3.
    box.SetWidth(10);
    box.SetRadius(0, 0.3f);
    MemoryLoader loader;
    loader.SetValue("radius4", 0.6f);
    box.Load(&loader);
    EXPECT_FLOAT_EQ(box.GetWidth(), 15);
    EXPECT_FLOAT_EQ(box.GetHeight(), 20);
    EXPECT_FLOAT_EQ(box.GetLength(), 3);
    EXPECT_FLOAT_EQ(box.GetRadiusTop(), 0.6f);
    EXPECT_FLOAT_EQ(box.GetRadiusV1(), 0.3f);
    EXPECT_FLOAT_EQ(box.GetRadiusV2(), 0.9f);
    EXPECT_FLOAT_EQ(box.GetRadiusBottom(), 0.2f);
}

// A record is taken as it is; the mesh limits radii that are too large when it builds.
TEST(GeneratorRoundedBox, LoadedValuesAreNotClamped)
{
    MemoryLoader loader;
    // The setter would raise this width to 0.1, so reading 0.01 back shows that loading bypasses
    // it. Key radius1 is the second vertical edge, hence the check on V2.
    loader.SetValue("width", 0.01f);
    loader.SetValue("radius1", 50.0f);
    GeneratorRoundedBox box;
    box.Load(&loader);
    EXPECT_FLOAT_EQ(box.GetWidth(), 0.01f);
    EXPECT_FLOAT_EQ(box.GetRadiusV2(), 50.0f);
}

TEST(GeneratorRoundedBox, CloneCopiesTheParametersOnly)
{
    RecordingGeneratorHost host;
    GeneratorRoundedBox box;
    box.SetHost(&host);
    const float values[] = {4, 5, 6, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f};
    for (size_t i = 0; i < 9; ++i)
        box.setProperty(kProperties[i], values[i]);
    // Taken after the edits, so the later comparison isolates what the clone's own edit adds,
    // which has to be nothing.
    const int pushes = host.pushCount;

    std::unique_ptr<IGenerator> clone(box.Clone());
    ASSERT_TRUE(qobject_cast<GeneratorRoundedBox*>(clone.get()));
    for (size_t i = 0; i < 9; ++i)
        EXPECT_FLOAT_EQ(clone->property(kProperties[i]).toFloat(), values[i]) << kProperties[i];
    EXPECT_EQ(clone->parent(), nullptr);
    // No host: its edits do not reach the original's undo stack.
    clone->setProperty("height", 9.0f);
    EXPECT_EQ(host.pushCount, pushes);
    // Default materials, not the original's.
    RecordingMeshBuilder builder;
    clone->BuildMesh(&builder);
    ASSERT_TRUE(builder.Find("Front"));
    EXPECT_EQ(builder.Find("Front")->parameters.value("diffuse-texture-name").toString(),
              ":/boxes/front.png");
}

// Compares the list entry by entry, so the order of the controls is part of what is tested. A new
// control needs a row at its own position.
TEST(GeneratorRoundedBox, PropertiesList)
{
    GeneratorRoundedBox box;
    const QList<QVariantMap> list = box.GetProperties();
    // Which columns count depends on the type: titles and panels use the label, buttons the label
    // and target, sliders all of them. The others stay empty or 0.
    struct Row
    {
        const char* type;
        const char* label;
        const char* target; // property, or slot of a button
        float min, max;
        int style;
    };
    const Row rows[] = {
        {"title", "Rounded Box", "", 0, 0, 0},
        {"slider", "Width", "width", 0.1f, 1000, 66},
        {"slider", "Height", "height", 0.1f, 1000, 66},
        {"slider", "Length", "length", 0.1f, 1000, 2114},
        {"button", "Fit to images", "fitShapeToImages", 0, 0, 0},
        {"panel", "Edge Radiuses", "", 0, 0, 0},
        {"slider", "Vertical 1", "radiusV1", 0, 1000, 2114},
        {"slider", "Vertical 2", "radiusV2", 0, 1000, 2114},
        {"slider", "Vertical 3", "radiusV3", 0, 1000, 2114},
        {"slider", "Vertical 4", "radiusV4", 0, 1000, 2114},
        {"label", "", "", 0, 0, 0},
        {"slider", "Top Edges", "radiusTop", 0, 1000, 2114},
        {"slider", "Bottom Edges", "radiusBottom", 0, 1000, 2114},
    };
    // Fatal, because the loop indexes rows by the list's size and would run past the array if the
    // list were longer.
    ASSERT_EQ(list.size(), int(std::size(rows)));
    for (int i = 0; i < list.size(); ++i) {
        const Row& row = rows[i];
        const QVariantMap& entry = list[i];
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(entry.value("type").toString(), row.type);
        const QString type = row.type;
        if (type == "title" || type == "panel") {
            EXPECT_EQ(entry.value("text").toString(), row.label);
        } else if (type == "button") {
            EXPECT_EQ(entry.value("label").toString(), row.label);
            EXPECT_EQ(entry.value("slot").toString(), row.target);
            // The lookup needs the full signature with parentheses, whereas the entry holds the
            // bare name. A renamed slot would otherwise leave a button that does nothing.
            EXPECT_GE(box.metaObject()->indexOfSlot("fitShapeToImages()"), 0);
        } else if (type == "label") {
            EXPECT_EQ(entry.value("text").toString(), "");
            EXPECT_EQ(entry.value("flags").toInt(), 0);
            EXPECT_EQ(entry.value("order").toInt(), 0);
            EXPECT_EQ(entry.value("side").toInt(), 0);
            EXPECT_EQ(entry.value("property").toString(), "");
        } else {
            EXPECT_EQ(entry.value("label").toString(), row.label);
            EXPECT_EQ(entry.value("property").toString(), row.target);
            // The lower ends equal the setters' limits, 0.1 for sizes and 0 for radii, so a slider
            // cannot ask for a value that is then changed.
            EXPECT_FLOAT_EQ(entry.value("min").toFloat(), row.min);
            EXPECT_FLOAT_EQ(entry.value("max").toFloat(), row.max);
            EXPECT_EQ(entry.value("style").toInt(), row.style);
            EXPECT_EQ(entry.value("precision").toInt(), 1);
            // Every slider is bound to a float property of the generator.
            const int index = box.metaObject()->indexOfProperty(row.target);
            // Fatal, since an index of -1 names no property and the two checks after it would have
            // nothing to examine.
            ASSERT_GE(index, 0);
            EXPECT_EQ(box.metaObject()->property(index).userType(), int(QMetaType::Float));
            EXPECT_TRUE(box.metaObject()->property(index).isWritable());
        }
    }
}

} // namespace
