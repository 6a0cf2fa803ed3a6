// The lathe's script object: typed reads, writes through the undoable setters, and the refused
// values with their messages.
#include "lathe_test_support.h"

#include <vortatest/memory_serialization.h>
#include <vortatest/recording_generator_host.h>

#include <QScriptEngine>
#include <gtest/gtest.h>

namespace {

// Fixture that drives a lathe through a script engine: each test hands JavaScript to Run and
// compares the text that comes back, while the host's stack count tells whether a write became an
// undo step. The engine owns the script object and is declared last, so it is destroyed first,
// while the lathe and host still exist.
class LatheScript : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The host is set before any script runs, so that the setters' changes land on the stack
        // the tests count.
        lathe.SetHost(&host);
        engine.globalObject().setProperty(
            "lathe", engine.newQObject(lathe.CreateScriptObject(), QScriptEngine::ScriptOwnership));
    }

    // The script's result, or the message of the error it raised.
    QString Run(const QString& code)
    {
        const QScriptValue result = engine.evaluate(code);
        if (engine.hasUncaughtException()) {
            const QString message = engine.uncaughtException().property("message").toString();
            // An uncaught exception stays pending in the engine; without clearing it, the next Run
            // would report this error again.
            engine.clearExceptions();
            return "error: " + message;
        }
        return result.toString();
    }

    RecordingGeneratorHost host;
    GeneratorLathe lathe;
    QScriptEngine engine;
};

TEST_F(LatheScript, ReadsTypedValues)
{
    // Joining typeof and value checks both in one string: a value returned as the string '32'
    // would give "string 32".
    EXPECT_EQ(Run("typeof lathe.segments + ' ' + lathe.segments"), "number 32");
    EXPECT_EQ(Run("typeof lathe.smoothness + ' ' + lathe.smoothness"), "number 0.5");
    EXPECT_EQ(Run("typeof lathe.topCap + ' ' + lathe.topCap"), "boolean false");
    EXPECT_EQ(Run("lathe.endAngle"), "360");
    // The profile is not exposed to scripts, so reading it yields undefined instead of raising an
    // error.
    EXPECT_EQ(Run("lathe.curves === undefined"), "true");
}

TEST_F(LatheScript, BooleanPropertiesTakeOnlyBooleans)
{
    const char* names[] = {"hardVerticalEdges", "hardHorizontalEdges", "topCap",
                           "bottomCap",         "automaticAlignment",  "generateBackfaces",
                           "flipNormals",       "flipTextureMapping",  "caps"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const QString expected = QString("error: The '%1' property expected to be a boolean").arg(name);
        // JavaScript could convert each of these to a boolean, so the refusals show that the
        // setter does no such conversion.
        for (const char* value : {"1", "'true'", "undefined", "null", "0"}) {
            EXPECT_EQ(Run(QString("lathe.%1 = %2").arg(name, value)), expected) << value;
        }
        EXPECT_EQ(host.stack.count(), 0);
        // One argument fills both %1 places; the single step counted next relies on the property
        // being false beforehand.
        EXPECT_EQ(Run(QString("lathe.%1 = true; lathe.%1").arg(name)), "true");
        EXPECT_EQ(host.stack.count(), 1);
        // The value it already has: no step.
        Run(QString("lathe.%1 = true").arg(name));
        EXPECT_EQ(host.stack.count(), 1);
        // The next name again expects a count of 0 after its refused values.
        host.stack.clear();
    }
}

TEST_F(LatheScript, NumbersGoThroughTheParsersRanges)
{
    struct Case
    {
        const char* code;
        const char* result;
        int steps;
    };
    // Both ends belong to the range: -360 is accepted and -360.5 refused. A wrong type gets its
    // own message, and a refused write leaves no step.
    const Case cases[] = {
        {"lathe.segments = 500; lathe.segments", "500", 1},
        {"lathe.segments = 2", "error: The 'segments' property should be in range [3:1000]", 0},
        {"lathe.segments = 1001", "error: The 'segments' property should be in range [3:1000]", 0},
        {"lathe.segments = 'ten'", "error: The 'segments' property expected to be an int number", 0},
        {"lathe.smoothness = 0.25; lathe.smoothness", "0.25", 1},
        {"lathe.smoothness = 1.5", "error: The 'smoothness' property should be in range [0:1]", 0},
        {"lathe.startAngle = -360; lathe.startAngle", "-360", 1},
        {"lathe.startAngle = -360.5", "error: The 'startAngle' property should be in range [-360:360]", 0},
        {"lathe.endAngle = 90; lathe.endAngle", "90", 1},
        {"lathe.endAngle = true", "error: The 'endAngle' property expected to be a float number", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // A new lathe and stack per case keep values and step counts from carrying over.
        GeneratorLathe fresh;
        RecordingGeneratorHost undo;
        fresh.SetHost(&undo);
        engine.globalObject().setProperty(
            "lathe", engine.newQObject(fresh.CreateScriptObject(), QScriptEngine::ScriptOwnership));
        EXPECT_EQ(Run(c.code), c.result);
        EXPECT_EQ(undo.stack.count(), c.steps);
        engine.collectGarbage();
    }
}

TEST_F(LatheScript, ReadsAStoredAngleOutsideTheRange)
{
    MemoryLoader loader;
    // A script write of 400 would be refused, but loading keeps it and the getter returns it
    // unclamped.
    loader.SetValue("start-angle", 400.0f);
    loader.SetValue("curves-data-version", 2);
    lathe.Load(&loader);
    EXPECT_EQ(Run("lathe.startAngle"), "400");
}

} // namespace
