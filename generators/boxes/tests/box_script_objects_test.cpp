/*
 * Drives the box generators through the script objects they create, bound as "box" in a
 * QScriptEngine. A table-driven runner gives each statement a fresh generator, then checks the
 * error text, the resulting property and the number of undo steps pushed to a recording host.
 * Further tests build meshes from scripted templates, fit a box to picture sizes and inspect the
 * script objects' meta-information. The generator has to outlive the engine, because the engine
 * owns the script object made from it.
 */
#include "generator_boxes.h"
#include "generator_sliding_box.h"
#include "generator_tagged_box.h"

#include "template_box_fixture.h"

#include <vortatest/recording_generator_host.h>
#include <vortatest/recording_mesh_builder.h>

#include <QMetaProperty>
#include <QScriptEngine>
#include <QScriptable>
#include <gtest/gtest.h>

namespace {

// One script statement run against a generator's script object, bound as "box".
struct ScriptCase
{
    // Also used as the trace text, so a failure shows the statement that caused it.
    const char* script;
    // Part of the script error's text; null when the statement must succeed.
    const char* error;
    // Read back after the statement, whether it succeeded or threw; a refused assignment must
    // leave the earlier value in place.
    const char* property;
    float expected;
    // Undo steps added by the statement alone: 0 when it is refused, only reads, or assigns the
    // value already held.
    int pushes;
};

class BoxScriptTest : public TemplateBoxTest
{
protected:
    // Runs each case against a fresh generator of type G.
    template <typename G> void Run(const std::vector<ScriptCase>& cases)
    {
        for (const ScriptCase& c : cases) {
            SCOPED_TRACE(c.script);
            // Declared before the generator that keeps working with it, and so destroyed after it.
            // A new one per case keeps the cases from affecting each other.
            RecordingGeneratorHost undo;
            G generator;
            generator.SetHost(&undo);
            // All three sizes start at 10, the value the tables expect after a refused size; other
            // properties keep their defaults, such as a radius of 0.2.
            generator.setProperty("width", 10.0);
            generator.setProperty("height", 10.0);
            generator.setProperty("length", 10.0);
            // Taken after the sizes are set, so steps pushed by this preparation are not counted
            // against the statement.
            const int before = undo.pushCount;

            QScriptEngine engine;
            // ScriptOwnership lets the engine delete the script object. The engine is declared
            // after the generator, so it is torn down first.
            engine.globalObject().setProperty(
                "box", engine.newQObject(generator.CreateScriptObject(), QScriptEngine::ScriptOwnership));
            // When a script throws, evaluate() returns the thrown value, so the same result
            // supplies the error text below.
            const QScriptValue result = engine.evaluate(c.script);
            if (c.error) {
                ASSERT_TRUE(engine.hasUncaughtException());
                EXPECT_TRUE(result.toString().contains(c.error)) << result.toString().toStdString();
            } else {
                EXPECT_FALSE(engine.hasUncaughtException()) << result.toString().toStdString();
            }
            EXPECT_FLOAT_EQ(generator.property(c.property).toFloat(), c.expected);
            EXPECT_EQ(undo.pushCount - before, c.pushes);
        }
    }
};

TEST_F(BoxScriptTest, SimpleBoxProperties)
{
    // Both ends of a range are allowed: 0.1 and 1000 are taken, 0.05 and 5000 refused. Assigning
    // width 10 to a box already 10 wide succeeds without an undo step. The last row tests reading:
    // its script throws if a getter gives the wrong value or type, which the runner reports as an
    // uncaught exception.
    Run<GeneratorBoxes>({
        {"box.width = 5000", "range [0.1:1000]", "width", 10, 0},
        {"box.width = 1000", nullptr, "width", 1000, 1},
        {"box.height = 0.05", "range", "height", 10, 0},
        {"box.height = 0.1", nullptr, "height", 0.1f, 1},
        {"box.length = 250.5", nullptr, "length", 250.5f, 1},
        {"box.length = 'long'", "float number", "length", 10, 0},
        {"box.radius = 0", nullptr, "radius", 0, 1},
        {"box.radius = -1", "range [0:1000]", "radius", 0.2f, 0},
        {"box.radius = 1001", "range", "radius", 0.2f, 0},
        {"box.width = 10", nullptr, "width", 10, 0},
        {"if (box.height !== 10 || typeof box.radius !== 'number') throw 'read'", nullptr, "height", 10, 0},
    });
}

TEST_F(BoxScriptTest, SlidingBoxProperties)
{
    // Sizes here go up to 2000, so a height of 1500 passes. The roundCorner rows name width only
    // as a value that must not move; they are decided by the error and the push count. The number
    // 1 is not converted to a boolean, and assigning true pushes nothing because true is the
    // default.
    Run<GeneratorSlidingBox>({
        {"box.width = 5000", "range [0.1:2000]", "width", 10, 0},
        {"box.width = 2000", nullptr, "width", 2000, 1},
        {"box.height = 1500", nullptr, "height", 1500, 1},
        {"box.length = 0", "range", "length", 10, 0},
        {"box.innerBox = 1.5", "range [0:1]", "innerBox", 0, 0},
        {"box.innerBox = 0.25", nullptr, "innerBox", 0.25f, 1},
        {"box.roundCorner = 1", "boolean", "width", 10, 0},
        {"box.roundCorner = false", nullptr, "width", 10, 1},
        {"box.roundCorner = true", nullptr, "width", 10, 0},
        {"if (box.roundCorner !== true) throw 'read'", nullptr, "width", 10, 0},
    });
}

TEST_F(BoxScriptTest, TaggedBoxTakesTheSizesItsPanelAndFitProduce)
{
    // NaN is a number to the script engine, yet it is refused with the same message as text,
    // before it could slip past a range comparison. The refused rows show the default tagPosition
    // of 0.5.
    Run<GeneratorTaggedBox>({
        {"box.width = 1051", nullptr, "width", 1051, 1},
        {"box.height = 2000", nullptr, "height", 2000, 1},
        {"box.length = 2001", "range [0.1:2000]", "length", 10, 0},
        {"box.tagPosition = 1.2", "range [0:1]", "tagPosition", 0.5f, 0},
        {"box.tagPosition = 0", nullptr, "tagPosition", 0, 1},
        {"box.tagPosition = NaN", "float number", "tagPosition", 0.5f, 0},
    });
}

TEST_F(BoxScriptTest, SettingRoundCornerFalseBuildsTheSquareTemplate)
{
    SetTemplate(":/boxes/sliding-round.fbx",
                ScriptedModel::Box("Paper Box", "Front", {{0, 0, 0}, {1, 1, 1}}));
    SetTemplate(":/boxes/sliding-square.fbx",
                ScriptedModel::Box("Paper Box", "Front", {{0, 0, 0}, {2, 2, 2}}));
    RecordingGeneratorHost undo;
    GeneratorSlidingBox box;
    box.SetHost(&undo);
    RecordingMeshBuilder builder;
    // This first build must come before the script runs: it puts the round template, the default,
    // at the head of the recorded list.
    box.BuildMesh(&builder);
    QScriptEngine engine;
    engine.globalObject().setProperty(
        "box", engine.newQObject(box.CreateScriptObject(), QScriptEngine::ScriptOwnership));
    engine.evaluate("box.roundCorner = false");
    ASSERT_FALSE(engine.hasUncaughtException());
    box.BuildMesh(&builder);
    // Exactly two entries in this order, so each build created one template and the second
    // followed the changed property.
    EXPECT_EQ(CreatedTemplates(), QStringList({":/boxes/sliding-round.fbx", ":/boxes/sliding-square.fbx"}));
}

TEST_F(BoxScriptTest, FitToImagesIsUndoableAndChangesNothingWithoutPictures)
{
    RecordingGeneratorHost undo;
    GeneratorBoxes box;
    box.SetHost(&undo);
    QScriptEngine engine;
    engine.globalObject().setProperty(
        "box", engine.newQObject(box.CreateScriptObject(), QScriptEngine::ScriptOwnership));
    // No picture size has been given to the host yet, so the call must end quietly: no exception,
    // an undefined result, no undo step and the default width of 15.
    const QScriptValue nothing = engine.evaluate("box.fitToImages()");
    EXPECT_FALSE(engine.hasUncaughtException());
    EXPECT_TRUE(nothing.isUndefined());
    EXPECT_EQ(undo.pushCount, 0);
    EXPECT_EQ(box.GetWidth(), 15.0f);

    // The picture's pixels become lengths, so the width turns into 1024. That is above the 1000 a
    // script may assign to this box, so fitting is not held to the setter's range.
    undo.SetImageSize("Front", {1024, 1186});
    engine.evaluate("box.fitToImages()");
    EXPECT_EQ(box.GetWidth(), 1024.0f);
    EXPECT_EQ(undo.pushCount, 1);
    // One undo restores the width, matching the single step counted above.
    undo.stack.undo();
    EXPECT_EQ(box.GetWidth(), 15.0f);
}

TEST_F(BoxScriptTest, ScriptPropertiesInTheirOrder)
{
    const struct
    {
        // The raw pointers made in this table are taken over by a unique_ptr at the top of the
        // loop, which reaches the QObject side of the same object through a dynamic_cast.
        IScriptable* generator;
        QStringList properties;
    } cases[] = {
        {new GeneratorBoxes, {"width", "height", "length", "radius"}},
        {new GeneratorSlidingBox, {"width", "height", "length", "roundCorner", "innerBox"}},
        {new GeneratorTaggedBox, {"width", "height", "length", "tagPosition"}},
    };
    for (const auto& c : cases) {
        std::unique_ptr<QObject> generator(dynamic_cast<QObject*>(c.generator));
        // Declared after the generator so that it is deleted first.
        std::unique_ptr<QObject> script(c.generator->CreateScriptObject());
        ASSERT_TRUE(script);
        SCOPED_TRACE(script->metaObject()->className());
        // Without a parent, the object belongs to whoever asked for it; a parent would be a second
        // owner beside the script engine or this unique_ptr.
        EXPECT_EQ(script->parent(), nullptr);
        EXPECT_TRUE(dynamic_cast<QScriptable*>(script.get()));
        const QMetaObject* meta = script->metaObject();
        QStringList names;
        // Starting at propertyOffset() leaves out inherited properties such as QObject's
        // objectName. Names are collected in declaration order, so reordering the properties in a
        // script class fails the comparison below.
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            names << meta->property(i).name();
            EXPECT_STREQ(meta->property(i).typeName(), "QScriptValue");
        }
        EXPECT_EQ(names, c.properties);
        // indexOfSlot() gives -1 when there is no such slot.
        EXPECT_GE(meta->indexOfSlot("fitToImages()"), 0);
        // A new object on every call.
        std::unique_ptr<QObject> another(c.generator->CreateScriptObject());
        // The first object is still alive here, so a different address does prove a second object.
        EXPECT_NE(another.get(), script.get());
    }
}

} // namespace
