#include "generator_boxes.h"

#include "mesh_checks.h"

#include <vortatest/memory_serialization.h>
#include <vortatest/recording_generator_host.h>
#include <vortatest/recording_mesh_builder.h>

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct Dimensions
{
    float width, height, length;
};

// Compares with EXPECT_FLOAT_EQ, which allows a few units in the last place, because fitted
// lengths come out of a division and need not be exact.
void ExpectDimensions(const GeneratorBoxes& box, const Dimensions& d)
{
    EXPECT_FLOAT_EQ(box.GetWidth(), d.width);
    EXPECT_FLOAT_EQ(box.GetHeight(), d.height);
    EXPECT_FLOAT_EQ(box.GetLength(), d.length);
}

TEST(GeneratorBoxes, DefaultsNamesAndInterfaces)
{
    GeneratorBoxes box;
    ExpectDimensions(box, {15, 20, 3});
    EXPECT_FLOAT_EQ(box.GetRadius(), 0.2f);
    EXPECT_STREQ(box.ClassName(), "generator.Boxes.Box");
    EXPECT_EQ(box.ClassName(), GeneratorBoxes::staticClassName());
    EXPECT_EQ(box.MaterialNames(),
              QStringList({"Front", "Left", "Top", "Right", "Back", "Bottom", "Inside"}));
    EXPECT_EQ(box.MaterialOrder(),
              QStringList({"Inside", "Front", "Left", "Top", "Right", "Back", "Bottom"}));
    EXPECT_EQ(box.parent(), nullptr);

    QObject* object = &box;
    EXPECT_TRUE(qobject_cast<ISerializable*>(object));
    EXPECT_TRUE(qobject_cast<IScriptable*>(object));
    EXPECT_TRUE(qobject_cast<IUserInterfaceProperties*>(object));
    // The serialization interface answers to its full interface id as well as to its bare class
    // name; the negative check below makes sure that an interface this class lacks is not claimed.
    EXPECT_TRUE(object->qt_metacast("com.quorvex.cartana.ISerializable"));
    EXPECT_TRUE(object->qt_metacast("ISerializable"));
    EXPECT_TRUE(object->qt_metacast("IUserInterfaceProperties"));
    EXPECT_FALSE(object->qt_metacast("IMeshNodeBuilder"));
}

TEST(GeneratorBoxes, DefaultMaterialsComeFromTheSideFiles)
{
    GeneratorBoxes box;
    RecordingMeshBuilder builder;
    box.BuildMesh(&builder);
    const struct
    {
        const char* part;
        const char* picture;
    } cases[] = {{"Left", ":/boxes/left.png"},
                 {"Right", ":/boxes/right.png"},
                 {"Front", ":/boxes/front.png"},
                 {"Back", ":/boxes/back.png"},
                 {"Bottom", ":/boxes/bottom.png"},
                 {"Top", ":/boxes/top.png"},
                 {"Inside", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.part);
        const RecordingMeshBuilder::Part* part = builder.Find(c.part);
        ASSERT_TRUE(part);
        EXPECT_EQ(part->parameters.value("diffuse-texture-name").toString(), c.picture);
        EXPECT_EQ(part->parameters.value("diffuse-tint").toString(),
                  QString(c.picture[0] ? "#ffffff" : "#808080"));
        // The number of parameters is fixed for each part, so a material that gains or loses a key
        // fails here even if its picture and tint are right.
        EXPECT_EQ(part->parameters.size(), 28);
    }
}

TEST(GeneratorBoxes, PropertiesList)
{
    GeneratorBoxes box;
    const QList<QVariantMap> list = box.GetProperties();
    ASSERT_EQ(list.size(), 6);
    EXPECT_EQ(list[0].value("type").toString(), "title");
    EXPECT_EQ(list[0].value("text").toString(), "Software Box");
    const struct
    {
        const char* label;
        const char* property;
        float min, max;
        int style;
    } sliders[] = {{"Width", "width", 0.1f, 1000, 66},
                   {"Height", "height", 0.1f, 1000, 66},
                   {"Length", "length", 0.1f, 1000, 2114},
                   {"Radius", "radius", 0, 1000, 2114}};
    // The title takes row 0, so slider i sits in list row i + 1: "radius" is sliders[3] and
    // list[4], and the button follows at list[5].
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(sliders[row].label);
        const QVariantMap& entry = list[row + 1];
        EXPECT_EQ(entry.value("type").toString(), "slider");
        EXPECT_EQ(entry.value("label").toString(), sliders[row].label);
        EXPECT_EQ(entry.value("property").toString(), sliders[row].property);
        EXPECT_FLOAT_EQ(entry.value("min").toFloat(), sliders[row].min);
        EXPECT_FLOAT_EQ(entry.value("max").toFloat(), sliders[row].max);
        EXPECT_EQ(entry.value("style").toInt(), sliders[row].style);
        EXPECT_EQ(entry.value("precision").toInt(), 1);
        // The property the list names exists on the generator.
        EXPECT_GE(box.metaObject()->indexOfProperty(sliders[row].property), 0);
    }
    EXPECT_EQ(list[5].value("type").toString(), "button");
    EXPECT_EQ(list[5].value("label").toString(), "Fit to images");
    EXPECT_EQ(list[5].value("slot").toString(), "fitShapeToImages");
    // indexOfSlot takes a signature with parentheses, whereas the list names the bare slot, the
    // form that QMetaObject::invokeMethod takes.
    EXPECT_GE(box.metaObject()->indexOfSlot("fitShapeToImages()"), 0);
}

// One editable property with its value in a new box and the smallest value its setter stores. The
// radius may go down to 0, the three dimensions only to 0.1.
struct ParameterCase
{
    const char* property;
    float original;
    float lowerBound;
};

const ParameterCase kParameters[] = {
    {"width", 15, 0.1f}, {"height", 20, 0.1f}, {"length", 3, 0.1f}, {"radius", 0.2f, 0}};

TEST(GeneratorBoxes, EachParameterEditsWithUndoAndRedo)
{
    for (const ParameterCase& c : kParameters) {
        SCOPED_TRACE(c.property);
        RecordingGeneratorHost host;
        GeneratorBoxes box;
        box.SetHost(&host);
        QSignalSpy changed(&box, &IGenerator::changed);

        // The properties list writes by name.
        ASSERT_TRUE(box.setProperty(c.property, 7.5));
        EXPECT_FLOAT_EQ(box.property(c.property).toFloat(), 7.5f);
        EXPECT_EQ(host.pushCount, 1);
        EXPECT_EQ(changed.count(), 1);

        // Undo and redo each emit changed once, as the edit itself did, so a listener that
        // rebuilds on the signal follows all three: the count goes 1, 2, 3.
        host.stack.undo();
        EXPECT_EQ(box.property(c.property).toFloat(), c.original);
        EXPECT_EQ(changed.count(), 2);
        host.stack.redo();
        EXPECT_EQ(box.property(c.property).toFloat(), 7.5f);
        EXPECT_EQ(changed.count(), 3);

        // The current value pushes nothing; a value below the bound stores the bound.
        box.setProperty(c.property, 7.5);
        EXPECT_EQ(host.pushCount, 1);
        // The clamp comes before the value is stored: for the width -2 becomes 0.1, which differs
        // from 7.5, so it counts as a second edit and pushes a second step.
        box.setProperty(c.property, -2.0);
        EXPECT_EQ(box.property(c.property).toFloat(), c.lowerBound);
        EXPECT_EQ(host.pushCount, 2);
        // No upper bound in the setter: the list and scripts bound what they pass.
        box.setProperty(c.property, 5000.0);
        EXPECT_EQ(box.property(c.property).toFloat(), 5000.0f);
    }
}

// Neither box has a host here. The setter then stores the value directly and still emits changed;
// the spy watches the clone alone, so the edit of the original's radius does not add to its count.
TEST(GeneratorBoxes, ParameterWithoutHostIsTakenWithoutCrash)
{
    GeneratorBoxes box;
    std::unique_ptr<IGenerator> clone(box.Clone());
    QSignalSpy changed(clone.get(), &IGenerator::changed);
    clone->setProperty("width", 42.0);
    box.SetRadius(1.0f);
    EXPECT_EQ(clone->property("width").toFloat(), 42.0f);
    EXPECT_EQ(box.GetRadius(), 1.0f);
    EXPECT_EQ(changed.count(), 1);
}

// Pictures by material name, the expected return value of FitToImages and the dimensions
// afterwards. A dimension that the pictures don't determine keeps its default of 15, 20 or 3.
struct FitCase
{
    const char* name;
    QMap<QString, QSizeF> pictures;
    bool changes;
    Dimensions result;
};

TEST(GeneratorBoxes, FittingToPictures)
{
    // A front or back picture gives width and height, and a side or top picture then gives the
    // length by its ratio. With a front of 1000 x 500 and a top of 1000 x 250 the length is 1000 *
    // 250 / 1000 = 250. Without a front, a top alone sets width and length and leaves the height
    // at 20. A side comes before the top, unless its size is unusable.
    const FitCase cases[] = {
        {"only the front", {{"Front", {1024, 1186}}}, true, {1024, 1186, 3}},
        {"front and left", {{"Front", {1024, 1186}}, {"Left", {205, 1186}}}, true, {1024, 1186, 205}},
        {"the right side stands in for the left",
         {{"Front", {1024, 1186}}, {"Right", {410, 1186}}},
         true,
         {1024, 1186, 410}},
        {"back and top", {{"Back", {1024, 1186}}, {"Top", {1024, 205}}}, true, {1024, 1186, 205}},
        {"only the top", {{"Top", {1024, 205}}}, true, {1024, 20, 205}},
        {"side and top without a front",
         {{"Left", {205, 1186}}, {"Bottom", {1024, 205}}},
         true,
         {1024, 1186, 205}},
        {"an unusable back stands for the front, then side and top decide",
         {{"Back", {0, 0}}, {"Left", {205, 1186}}, {"Top", {1024, 205}}},
         true,
         {1024, 1186, 205}},
        {"an unusable front hides a usable back",
         {{"Front", {0, 1186}}, {"Back", {1024, 1186}}},
         false,
         {15, 20, 3}},
        {"an unusable side leaves the ratio to the top",
         {{"Front", {1000, 500}}, {"Left", {205, 0}}, {"Top", {1000, 250}}},
         true,
         {1000, 500, 250}},
        {"no picture", {}, false, {15, 20, 3}},
        {"pictures of the current size", {{"Front", {15, 20}}, {"Left", {3, 20}}}, false, {15, 20, 3}},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingGeneratorHost host;
        host.sizes = c.pictures;
        GeneratorBoxes box;
        box.SetHost(&host);
        QSignalSpy changed(&box, &IGenerator::changed);

        // FitToImages changes the dimensions quietly: no undo step and no signal, so a caller has
        // to announce the change itself. Its return value tells whether there is anything to
        // announce.
        EXPECT_EQ(box.FitToImages(), c.changes);
        ExpectDimensions(box, c.result);
        EXPECT_EQ(host.pushCount, 0);
        EXPECT_EQ(changed.count(), 0);
        EXPECT_FLOAT_EQ(box.GetRadius(), 0.2f);
    }
}

TEST(GeneratorBoxes, FitFromThePropertiesListIsOneUndoStep)
{
    RecordingGeneratorHost host;
    host.SetImageSize("Front", {1024, 1186});
    host.SetImageSize("Left", {205, 1186});
    GeneratorBoxes box;
    box.SetHost(&host);
    QSignalSpy changed(&box, &IGenerator::changed);

    // Called by name, as the button in the properties list does it. Three dimensions change, yet
    // there is one push and one signal, so a single undo brings all of them back.
    ASSERT_TRUE(QMetaObject::invokeMethod(&box, "fitShapeToImages"));
    ExpectDimensions(box, {1024, 1186, 205});
    EXPECT_EQ(host.pushCount, 1);
    EXPECT_EQ(changed.count(), 1);
    host.stack.undo();
    ExpectDimensions(box, {15, 20, 3});
    EXPECT_EQ(changed.count(), 2);
    // Fitting again to the same pictures after the redo changes nothing.
    host.stack.redo();
    // The pictures give the size the box already has, so the fit reports no change and pushes no
    // empty step onto the stack.
    EXPECT_FALSE(box.DoFitToImages(true));
    EXPECT_EQ(host.pushCount, 1);
}

TEST(GeneratorBoxes, SavesItsKeysAsFloats)
{
    GeneratorBoxes box;
    box.SetWidth(12.5f);
    box.SetRadius(0.75f);
    MemorySaver saver;
    box.Save(&saver);
    // Fixes the keys, their order and their type. The height and length were never edited but are
    // written all the same, so a record does not depend on the defaults of the class that reads
    // it.
    EXPECT_EQ(saver.valueOrder, QStringList({"width", "height", "length", "radius"}));
    for (const QString& key : saver.valueOrder)
        EXPECT_EQ(saver.values[key].userType(), int(QMetaType::Float)) << key.toStdString();
    EXPECT_EQ(saver.values["width"].toFloat(), 12.5f);
    EXPECT_EQ(saver.values["radius"].toFloat(), 0.75f);

    MemoryLoader loader = saver.ToLoader();
    GeneratorBoxes loaded;
    RecordingGeneratorHost host;
    loaded.SetHost(&host);
    QSignalSpy changed(&loaded, &IGenerator::changed);
    // Load writes the values without going through the setters: with a host attached there is
    // still no undo step and no changed signal.
    loaded.Load(&loader);
    EXPECT_EQ(loaded.GetWidth(), 12.5f);
    EXPECT_EQ(loaded.GetHeight(), 20.0f);
    EXPECT_EQ(loaded.GetRadius(), 0.75f);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(host.pushCount, 0);
}

TEST(GeneratorBoxes, LoadingARecordWithoutKeysGivesTheClassDefaults)
{
    GeneratorBoxes box;
    box.SetWidth(99);
    box.SetRadius(3);
    MemoryLoader loader;
    loader.values["length"] = "0.05"; // below the setter's bound: taken as it is
    // Keys missing from the record reset their values to the class defaults, so the width of 99
    // becomes 15 again. GeneratorSlidingBox and GeneratorTaggedBox differ: they keep their current
    // values.
    box.Load(&loader);
    ExpectDimensions(box, {15, 20, 0.05f});
    EXPECT_FLOAT_EQ(box.GetRadius(), 0.2f);
    EXPECT_EQ(loader.asked, QStringList({"width", "height", "length", "radius"}));
}

TEST(GeneratorBoxes, CloneCopiesTheParametersOnly)
{
    RecordingGeneratorHost host;
    GeneratorBoxes box;
    box.SetHost(&host);
    box.SetWidth(30);
    box.SetHeight(40);
    box.SetLength(5);
    box.SetRadius(1);
    std::unique_ptr<IGenerator> clone(box.Clone());
    auto* copy = dynamic_cast<GeneratorBoxes*>(clone.get());
    ASSERT_TRUE(copy);
    ExpectDimensions(*copy, {30, 40, 5});
    EXPECT_EQ(copy->GetRadius(), 1.0f);
    // No host: its edits do not reach the original's undo stack.
    const int pushes = host.pushCount;
    copy->SetWidth(31);
    EXPECT_EQ(host.pushCount, pushes);

    RecordingMeshBuilder builder;
    copy->BuildMesh(&builder);
    EXPECT_EQ(builder.Find("Front")->parameters.value("diffuse-texture-name").toString(),
              ":/boxes/front.png");
}

TEST(GeneratorBoxes, BuildFollowsTheParameters)
{
    RecordingGeneratorHost host;
    GeneratorBoxes box;
    box.SetHost(&host);
    box.SetWidth(8);
    box.SetLength(2);
    RecordingMeshBuilder builder;
    box.BuildMesh(&builder);
    TBBox<float> bounds = TBBox<float>::Empty();
    for (const RecordingMeshBuilder::Part& part : builder.parts)
        for (const Vertex& v : part.vertices)
            bounds.Grow(v.pos);
    // The box is centred on the origin, so each bound is half a dimension: width 8 gives x from -4
    // to 4, length 2 gives y up to 1, and the default height 20 gives z up to 10. Width runs along
    // x, length along y and height along z.
    EXPECT_NEAR(bounds.min.x, -4, 1e-5);
    EXPECT_NEAR(bounds.max.x, 4, 1e-5);
    EXPECT_NEAR(bounds.max.y, 1, 1e-5);
    EXPECT_NEAR(bounds.max.z, 10, 1e-5);
}

} // namespace
