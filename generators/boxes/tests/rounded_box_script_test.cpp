// The rounded box's script object: its properties read the generator, writes within the ranges
// reach the undoable setters, writes outside them raise a script error and change nothing.
#include "generator_rounded_box.h"

#include <vortatest/recording_generator_host.h>

#include <QScriptEngine>
#include <gtest/gtest.h>

namespace {

// Each script gets its own host, box and engine, so edits and push counts do not carry over
// between cases. The engine is declared last and therefore destroyed first, which takes its script
// object away while the box and host still exist.
struct ScriptRun
{
    RecordingGeneratorHost host;
    GeneratorRoundedBox box;
    QScriptEngine engine;

    ScriptRun()
    {
        box.SetHost(&host);
        // ScriptOwnership hands the script object to the engine, so nothing here deletes it.
        engine.globalObject().setProperty(
            "box", engine.newQObject(box.CreateScriptObject(), QScriptEngine::ScriptOwnership));
    }

    QScriptValue Run(const char* script) { return engine.evaluate(QString::fromLatin1(script)); }
};

TEST(JSGeneratorRoundedBox, ReadsTheGeneratorsFields)
{
    ScriptRun run;
    // One radius is set apart from its siblings at 0.9, so a radiusV3 that read a neighbouring
    // index would show.
    run.box.SetRadius(2, 0.75f);
    const struct
    {
        const char* script;
        // Compared exactly, so inexact values are written as float literals: 0.9f widens to about
        // 0.89999998, which is not the double 0.9.
        double value;
    } cases[] = {
        {"box.width", 15},      {"box.height", 20},      {"box.length", 3},
        {"box.radiusV1", 0.9f}, {"box.radiusV2", 0.9f},  {"box.radiusV3", 0.75},
        {"box.radiusV4", 0.9f}, {"box.radiusTop", 0.2f}, {"box.radiusBottom", 0.2f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const QScriptValue value = run.Run(c.script);
        ASSERT_TRUE(value.isNumber());
        // The float widened to double.
        EXPECT_EQ(value.toNumber(), c.value);
    }
}

struct WriteCase
{
    const char* script;
    // Part of the script error; null when the write is accepted.
    const char* error;
    const char* property;
    // The value after the script has run; for a refused write this is the box's default.
    float expected;
    // Undo commands the host has received: one for a write that changes the value, none for a
    // refused or unchanged one.
    int pushes;
};

TEST(JSGeneratorRoundedBox, WritesWithinTheirRanges)
{
    // The sizes are probed on both sides of their limits: 0.1000001 and 1000 pass, 0.05 and 1000.5
    // are refused. Text that converts to no number is refused like NaN.
    const WriteCase cases[] = {
        {"box.width = 1000", nullptr, "width", 1000, 1},
        {"box.width = 0.1000001", nullptr, "width", 0.1000001f, 1},
        {"box.width = 5000", "width", "width", 15, 0},
        {"box.width = 0.05", "width", "width", 15, 0},
        {"box.height = 12.5", nullptr, "height", 12.5f, 1},
        {"box.height = 0", "height", "height", 20, 0},
        {"box.length = 1000.5", "length", "length", 3, 0},
        {"box.length = 'thick'", "length", "length", 3, 0},
        // Radii start at 0.
        {"box.radiusV1 = 0", nullptr, "radiusV1", 0, 1},
        {"box.radiusV2 = 1000", nullptr, "radiusV2", 1000, 1},
        {"box.radiusV3 = -0.5", "radiusV3", "radiusV3", 0.9f, 0},
        {"box.radiusV4 = 1001", "radiusV4", "radiusV4", 0.9f, 0},
        {"box.radiusTop = 0", nullptr, "radiusTop", 0, 1},
        {"box.radiusTop = -1", "radiusTop", "radiusTop", 0.2f, 0},
        {"box.radiusBottom = 0.35", nullptr, "radiusBottom", 0.35f, 1},
        {"box.radiusBottom = NaN", "radiusBottom", "radiusBottom", 0.2f, 0},
        // Its current value: the setter returns early.
        {"box.radiusV1 = box.radiusV1", nullptr, "radiusV1", 0.9f, 0},
        {"box.width = 15", nullptr, "width", 15, 0},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.script);
        ScriptRun run;
        const QScriptValue result = run.Run(c.script);
        if (c.error) {
            ASSERT_TRUE(run.engine.hasUncaughtException());
            // After an uncaught exception evaluate() returns the error itself, so its text can be
            // searched for the property's name.
            EXPECT_TRUE(result.toString().contains(c.error)) << result.toString().toStdString();
        } else {
            EXPECT_FALSE(run.engine.hasUncaughtException()) << result.toString().toStdString();
        }
        // Read through the Qt property, so the check does not depend on the script getter.
        EXPECT_FLOAT_EQ(run.box.property(c.property).toFloat(), c.expected);
        EXPECT_EQ(run.host.pushCount, c.pushes);
    }
}

// Each radius property reaches its own index, and the change undoes like one from the list.
TEST(JSGeneratorRoundedBox, RadiusPropertiesReachTheirIndex)
{
    const char* const names[] = {"radiusV1", "radiusV2", "radiusV3", "radiusV4", "radiusTop", "radiusBottom"};
    for (unsigned long index = 0; index < 6; ++index) {
        SCOPED_TRACE(names[index]);
        ScriptRun run;
        const float before = run.box.GetRadius(index);
        // 0.625 is exact in a float and differs from both defaults, 0.9 and 0.2. The temporary
        // byte array lives until the call ends, so the pointer stays valid during Run.
        run.Run(QString("box.%1 = 0.625").arg(names[index]).toLatin1().constData());
        ASSERT_FALSE(run.engine.hasUncaughtException());
        // All six radii are compared, so a write that also reached another index would fail here.
        for (unsigned long other = 0; other < 6; ++other)
            EXPECT_FLOAT_EQ(run.box.GetRadius(other), other == index ? 0.625f : (other < 4 ? 0.9f : 0.2f));
        run.host.stack.undo();
        EXPECT_FLOAT_EQ(run.box.GetRadius(index), before);
    }
}

TEST(JSGeneratorRoundedBox, FitToImages)
{
    {
        SCOPED_TRACE("no pictures");
        ScriptRun run;
        const QScriptValue result = run.Run("box.fitToImages()");
        EXPECT_FALSE(run.engine.hasUncaughtException()) << result.toString().toStdString();
        EXPECT_TRUE(result.isUndefined());
        EXPECT_FLOAT_EQ(run.box.GetWidth(), 15);
        EXPECT_EQ(run.host.pushCount, 0);
    }
    {
        SCOPED_TRACE("front and left pictures");
        ScriptRun run;
        // Front supplies width and height, 1024 by 1186, and the width of Left, 205, becomes the
        // length.
        run.host.sizes = {{"Front", {1024, 1186}}, {"Left", {205, 1186}}};
        run.Run("box.fitToImages()");
        EXPECT_FLOAT_EQ(run.box.GetWidth(), 1024);
        EXPECT_FLOAT_EQ(run.box.GetHeight(), 1186);
        EXPECT_FLOAT_EQ(run.box.GetLength(), 205);
        // One undo step.
        EXPECT_EQ(run.host.pushCount, 1);
        run.host.stack.undo();
        EXPECT_FLOAT_EQ(run.box.GetWidth(), 15);
    }
}

} // namespace
