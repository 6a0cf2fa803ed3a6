// The picture generators' script objects: what a script reads, the values it may write, the exact
// error texts of refused values, the fit slot and a script that outlives its shape.
#include "image_generator.h"
#include "stack_generator_kinds.h"

#include <vortatest/recording_generator_host.h>

#include <QScriptEngine>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// One script statement run against a fresh generator's script object, bound as "shape".
struct ScriptCase
{
    const char* script;
    const char* error; // the whole error text; null when the statement must succeed
    const char* property;
    QVariant expected; // the generator's property afterwards
    // Commands pushed to the host by the statement: 0 when the value is refused or equals the
    // current one.
    int pushes;
};

// Runs each case from scratch: a new host, generator and engine, one statement, then checks of the
// error text, the generator's property and the number of commands. Nothing carries over between
// cases, so each expected value starts from the defaults. The assertions return from this function
// only, and the calling test goes on with its next table.
void RunScripts(const std::function<IGenerator*()>& make, const std::vector<ScriptCase>& cases)
{
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.script);
        // The order of these locals matters: the engine, which owns the script object, is
        // destroyed first, then the generator, then the host the generator points to.
        RecordingGeneratorHost host;
        std::unique_ptr<IGenerator> generator(make());
        generator->SetHost(&host);
        QScriptEngine engine;
        QObject* script = qobject_cast<IScriptable*>(generator.get())->CreateScriptObject();
        ASSERT_TRUE(script);
        // The engine takes ownership below. A parent would be a second owner that deletes the same
        // object.
        EXPECT_EQ(script->parent(), nullptr);
        engine.globalObject().setProperty("shape", engine.newQObject(script, QScriptEngine::ScriptOwnership));
        // After an uncaught error, evaluate returns the error object itself, which is why the
        // message can be read from the result.
        const QScriptValue result = engine.evaluate(c.script);
        if (c.error) {
            ASSERT_TRUE(engine.hasUncaughtException());
            EXPECT_EQ(result.property("message").toString(), c.error);
        } else {
            EXPECT_FALSE(engine.hasUncaughtException()) << result.toString().toStdString();
        }
        // Checked after refused statements too, where the property must still hold its default.
        EXPECT_EQ(generator->property(c.property), c.expected);
        EXPECT_EQ(host.pushCount, c.pushes);
    }
}

// Covers the single card. Text, booleans, null, NaN and infinity get the "expected to be" message,
// while real numbers outside the limits get the range or "positive" message. Setting border to 0
// succeeds without a command because 0 is its default. The read check compares corner with a
// tolerance, since 0.02 stored as a float is not the same number once widened to a script's
// double; 25 is exact and can be compared directly.
TEST(PictureScriptObjectsTest, TheCardsProperties)
{
    RunScripts(
        [] { return new ImageGenerator; },
        {
            {"shape.width = 0", "The 'width' property should be positive", "width", 25.0f, 0},
            {"shape.width = -2", "The 'width' property should be positive", "width", 25.0f, 0},
            {"shape.width = 'wide'", "The 'width' property expected to be a positive float number", "width",
             25.0f, 0},
            {"shape.width = 0.5", nullptr, "width", 0.5f, 1},
            {"shape.height = 2500", nullptr, "height", 2500.0f, 1},
            {"shape.height = 1/0", "The 'height' property expected to be a positive float number", "height",
             18.0f, 0},
            {"shape.corner = 1", nullptr, "corner", 1.0f, 1},
            {"shape.corner = 1.5", "The 'corner' property should be in [0:1] range", "corner", 0.02f, 0},
            {"shape.corner = NaN", "The 'corner' property expected to be a positive float number", "corner",
             0.02f, 0},
            {"shape.border = 0", nullptr, "border", 0.0f, 0},
            {"shape.border = -0.1", "The 'border' property should be in [0:1] range", "border", 0.0f, 0},
            {"shape.border = true", "The 'border' property expected to be a positive float number", "border",
             0.0f, 0},
            {"shape.bend = -100", nullptr, "bend", -100.0f, 1},
            {"shape.bend = 100", nullptr, "bend", 100.0f, 1},
            {"shape.bend = 100.5", "The 'bend' property should be in [-100:100] range", "bend", 0.0f, 0},
            {"shape.bend = 'x'", "The 'bend' property expected to be a float number", "bend", 0.0f, 0},
            {"shape.thickness = 1", nullptr, "thickness", 1.0f, 1},
            {"shape.thickness = 2", "The 'thickness' property should be in [0:1] range", "thickness", 0.03f,
             0},
            {"shape.thickness = null", "The 'thickness' property expected to be a positive float number",
             "thickness", 0.03f, 0},
            {"if (shape.width !== 25 || Math.abs(shape.corner - 0.02) > 1e-6) throw new Error('read')",
             nullptr, "width", 25.0f, 0},
        });
}

// One table serves all three kinds, since these properties behave alike in each. The range texts
// read "in range [0:1]" here but "in [0:1] range" for the single card, and scripts may depend on
// either. Space is the exception among the limits: 500 is accepted and stored as 100, while 101
// images are refused. The count drops its fraction before the range check, so 100.7 becomes 100
// and passes, but 0.5 becomes 0 and fails.
TEST(PictureScriptObjectsTest, TheCommonStackProperties)
{
    // Factories rather than objects, because RunScripts needs a new generator for every statement.
    for (const auto& make : std::vector<std::function<IGenerator*()>>{
             [] { return new ImageStackGenerator; }, [] { return new ImageStackPlusOneGenerator; },
             [] { return new ImageFanGenerator; }}) {
        RunScripts(
            make,
            {
                {"shape.width = 0", "The 'width' property should be positive", "width", 25.0f, 0},
                {"shape.width = 'a'", "The 'width' property expected to be a positive float number", "width",
                 25.0f, 0},
                {"shape.height = 12", nullptr, "height", 12.0f, 1},
                {"shape.height = -Infinity", "The 'height' property expected to be a positive float number",
                 "height", 18.0f, 0},
                {"shape.corner = 1.01", "The 'corner' property should be in range [0:1]", "corner", 0.02f, 0},
                {"shape.corner = 0", nullptr, "corner", 0.0f, 1},
                {"shape.thickness = -1", "The 'thickness' property should be in range [0:1]", "thickness",
                 0.03f, 0},
                {"shape.thickness = 'thin'",
                 "The 'thickness' property expected to be a positive float number", "thickness", 0.03f, 0},
                {"shape.space = 0", "The 'space' property should be positive", "space", 0.01f, 0},
                {"shape.space = 50", nullptr, "space", 50.0f, 1},
                {"shape.space = 500", nullptr, "space", 100.0f, 1},
                {"shape.disorder = 1", nullptr, "disorder", 1.0f, 1},
                {"shape.disorder = 1.5", "The 'disorder' property should be in range [0:1]", "disorder", 0.0f,
                 0},
                {"shape.numberOfImages = 2.9", nullptr, "numberImages", 2, 1},
                {"shape.numberOfImages = 100.7", nullptr, "numberImages", 100, 1},
                {"shape.numberOfImages = 0.5", "The 'numberImages' property should be in range [1:100]",
                 "numberImages", 20, 0},
                {"shape.numberOfImages = 101", "The 'numberImages' property should be in range [1:100]",
                 "numberImages", 20, 0},
                {"shape.numberOfImages = '5'",
                 "The 'numberImages' property expected to be a positive int number", "numberImages", 20, 0},
                {"if (shape.numberOfImages !== 20 || shape.space !== shape.space) throw new Error('read')",
                 nullptr, "numberImages", 20, 0},
            });
    }
}

// The property that only one kind has, at its limits, beyond them and with a value of the wrong
// type.
TEST(PictureScriptObjectsTest, EachKindsOwnProperty)
{
    RunScripts(
        [] { return new ImageStackGenerator; },
        {
            {"shape.twist = -100", nullptr, "twist", -100.0f, 1},
            {"shape.twist = 100", nullptr, "twist", 100.0f, 1},
            {"shape.twist = 100.5", "The 'twist' property should be in [-100:100] range", "twist", 0.0f, 0},
            {"shape.twist = 'a'", "The 'twist' property expected to be a positive float number", "twist",
             0.0f, 0},
            {"if (shape.twist !== 0) throw new Error('read')", nullptr, "twist", 0.0f, 0},
        });
    // The script writes imageDistance, but the error texts say imageOffset. The match is on the
    // whole text, so renaming either one has to be reflected here.
    RunScripts(
        [] { return new ImageStackPlusOneGenerator; },
        {
            {"shape.imageDistance = 1.2", "The 'imageOffset' property should be in range [0:1]",
             "imageDistance", 0.5f, 0},
            {"shape.imageDistance = {}", "The 'imageOffset' property expected to be a positive float number",
             "imageDistance", 0.5f, 0},
            {"shape.imageDistance = 0", nullptr, "imageDistance", 0.0f, 1},
            {"if (shape.imageDistance !== 0.5) throw new Error('read')", nullptr, "imageDistance", 0.5f, 0},
        });
    // NaN is turned away as not being a number, before the range is looked at; -0.1 is a number
    // and gets the range text.
    RunScripts(
        [] { return new ImageFanGenerator; },
        {
            {"shape.spread = 1", nullptr, "spread", 1.0f, 1},
            {"shape.spread = -0.1", "The 'spread' property should be in range [0:1]", "spread", 0.5f, 0},
            {"shape.spread = NaN", "The 'spread' property expected to be a positive float number", "spread",
             0.5f, 0},
        });
}

// Calls the slot from a script, as opposed to setting width and height one by one, which would
// push two commands.
TEST(PictureScriptObjectsTest, TheFitSlotIsOneUndoStep)
{
    // One card and one of the stack kinds, as they do not share a generator class.
    const std::vector<std::function<IGenerator*()>> makes{[] { return new ImageGenerator; },
                                                          [] { return new ImageFanGenerator; }};
    for (const auto& make : makes) {
        RecordingGeneratorHost host;
        // The host reports the size for the material named Image, and the slot takes it unscaled
        // as width 800 and height 600.
        host.SetImageSize("Image", QSizeF(800, 600));
        std::unique_ptr<IGenerator> generator(make());
        SCOPED_TRACE(generator->metaObject()->className());
        generator->SetHost(&host);
        QScriptEngine engine;
        engine.globalObject().setProperty(
            "shape", engine.newQObject(qobject_cast<IScriptable*>(generator.get())->CreateScriptObject(),
                                       QScriptEngine::ScriptOwnership));
        const QScriptValue result = engine.evaluate("shape.fitToImages()");
        EXPECT_FALSE(engine.hasUncaughtException()) << result.toString().toStdString();
        EXPECT_EQ(generator->property("width").toFloat(), 800.0f);
        EXPECT_EQ(generator->property("height").toFloat(), 600.0f);
        // Two properties changed, but a single command holds both.
        EXPECT_EQ(host.pushCount, 1);
        // So one undo must bring back both the default width and the default height.
        host.stack.undo();
        EXPECT_EQ(generator->property("width").toFloat(), 25.0f);
        EXPECT_EQ(generator->property("height").toFloat(), 18.0f);
    }
}

// The engine may keep a script object after its generator is deleted. Each use must then raise a
// script error instead of reaching the deleted generator.
TEST(PictureScriptObjectsTest, AScriptThatOutlivesItsShapeGetsAnError)
{
    const std::vector<std::function<IGenerator*()>> makes{[] { return new ImageGenerator; },
                                                          [] { return new ImageStackGenerator; }};
    for (const auto& make : makes) {
        QScriptEngine engine;
        // A plain pointer, because the test deletes the generator partway through, while the
        // engine still holds the script object.
        IGenerator* generator = make();
        SCOPED_TRACE(generator->metaObject()->className());
        // Each call makes a new object.
        QObject* first = qobject_cast<IScriptable*>(generator)->CreateScriptObject();
        QObject* second = qobject_cast<IScriptable*>(generator)->CreateScriptObject();
        EXPECT_NE(first, second);
        // This one was never handed to the engine, so the test must delete it. The first object
        // stays usable.
        delete second;
        engine.globalObject().setProperty("shape", engine.newQObject(first, QScriptEngine::ScriptOwnership));
        // From here on the script object has no shape behind it.
        delete generator;
        // A write, a read and a slot call, since each reaches the generator in its own way.
        for (const char* script : {"shape.width = 5", "shape.width", "shape.fitToImages()"}) {
            SCOPED_TRACE(script);
            engine.evaluate(script);
            EXPECT_TRUE(engine.hasUncaughtException());
            // Clears the error so that the next check is about its own script alone.
            engine.clearExceptions();
        }
    }
}

} // namespace
