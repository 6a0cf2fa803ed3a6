// The script objects of the bottle, the cap, the jar, the tube and the blister pack: the range each property
// takes, writes that become undo commands, the cap choice and its error, and fitToImages().
#include "generator_bottle.h"
#include "generator_cap.h"
#include "generator_creme_jar.h"
#include "generator_pills.h"
#include "generator_tube.h"

#include "pharma_fixture.h"

#include <QScriptEngine>

namespace {

// One script statement and the state it must leave behind. For a refused write or a plain read,
// the expected value is the one a fresh generator starts with.
struct ScriptCase
{
    const char* script;
    const char* error; // part of the error text; null when the statement must succeed
    // Read from the generator itself, not through the script object, so the name may differ from
    // the one in the script: a write to g.capType is checked as capTypeIdx.
    const char* property;
    // The type of the literal matters: Run() compares a float such as 0.4f as a float, and other
    // types as QVariants.
    QVariant expected;
    // Undo commands pushed by the statement: 1 for a write that changes the value, 0 for a refused
    // write, a read, or a write of the value already held.
    int pushes;
};

class ScriptObjectsTest : public PharmaTest
{
protected:
    // Each case gets its own host, generator and engine, so it starts from the defaults with a
    // push count of zero and cases may stand in any order. An ASSERT that fails returns from
    // Run(), so the rest of that table is skipped.
    template <typename G> void Run(const std::vector<ScriptCase>& cases)
    {
        for (const ScriptCase& c : cases) {
            SCOPED_TRACE(c.script);
            RecordingGeneratorHost host;
            G generator;
            generator.SetHost(&host);
            // Declared after the generator, so it is destroyed first. The engine owns the script
            // object, which therefore goes while the generator still exists.
            QScriptEngine engine;
            engine.globalObject().setProperty(
                "g", engine.newQObject(generator.CreateScriptObject(), QScriptEngine::ScriptOwnership));
            // When the statement throws, evaluate() returns the thrown error, so the same result
            // serves for the message check and for the failure text.
            const QScriptValue result = engine.evaluate(c.script);
            if (c.error) {
                ASSERT_TRUE(engine.hasUncaughtException());
                EXPECT_TRUE(result.toString().contains(c.error)) << result.toString().toStdString();
            } else {
                ASSERT_FALSE(engine.hasUncaughtException()) << result.toString().toStdString();
            }
            EXPECT_EQ(host.pushCount, c.pushes);
            // QVariant::Type has no name for float, hence the cast to QMetaType. The comparison is
            // exact at float precision: a script's 0.4 is a double and must arrive as 0.4f.
            if (QMetaType::Type(c.expected.type()) == QMetaType::Float)
                EXPECT_EQ(generator.property(c.property).toFloat(), c.expected.toFloat());
            else
                EXPECT_EQ(generator.property(c.property), c.expected);
        }
    }
};

// Rows at a limit come in pairs: a diameter of 0.4 is accepted, while 0.3 is refused and leaves 4.
// Cap names are case-sensitive, and a switch takes a real boolean, not 1. The read rows throw on a
// mismatch, which Run() reports as an uncaught exception.
TEST_F(ScriptObjectsTest, Bottle)
{
    Run<GeneratorBottle>({
        {"g.diameter = 0.4", nullptr, "diameter", 0.4f, 1},
        {"g.diameter = 0.3", "diameter", "diameter", 4.0f, 0},
        {"g.diameter = 2001", "diameter", "diameter", 4.0f, 0},
        {"g.height = 0.1", nullptr, "height", 0.1f, 1},
        {"g.height = 0.05", "height", "height", 7.6f, 0},
        {"g.labelHeight = 3", nullptr, "labelHeight", 3.0f, 1},
        {"g.liquidLevel = 2000", nullptr, "liquidLevel", 2000.0f, 1},
        {"g.topHeight = 'high'", "topHeight", "topHeight", 0.7f, 0},
        {"g.neckDiameter = 0.3", "neckDiameter", "neckDiameter", 2.6f, 0},
        {"g.neckDiameter = 1", nullptr, "neckDiameter", 1.0f, 1},
        {"g.neckCurve = 1", nullptr, "neckCurve", 1.0f, 1},
        {"g.topCurve = 1.5", "topCurve", "topCurve", 0.5f, 0},
        {"g.bottomCurve = 0", nullptr, "bottomCurve", 0.0f, 1},
        {"g.capHeight = 0.1", nullptr, "capHeight", 0.1f, 1},
        {"g.capType = 'round-cap'", nullptr, "capTypeIdx", 22, 1},
        {"g.capType = ''", nullptr, "capTypeIdx", 0, 1},
        {"g.capType = 'cap-1'", nullptr, "capTypeIdx", 2, 0},
        {"g.capType = 'Cap-1'", "Incorrect value 'Cap-1' for property 'capType'", "capTypeIdx", 2, 0},
        {"g.capType = 'no-cap'", "Incorrect value 'no-cap' for property 'capType'", "capTypeIdx", 2, 0},
        {"g.showLabel = false", nullptr, "showLabel", false, 1},
        {"g.showLiquid = 1", "showLiquid", "showLiquid", false, 0},
        {"g.replaceGlassWithLabel = true", nullptr, "replaceGlassWithLabel", true, 1},
        {"if (g.capType !== 'cap-1' || g.diameter !== 4 || g.showLabel !== true) throw 'bad read'", nullptr,
         "diameter", 4.0f, 0},
        {"if (g.fitToImages() !== undefined) throw 'fit answers'", nullptr, "diameter", 4.0f, 0},
    });
}

// Cap indices belong to the generator: 'cap-1' is 1 here but 2 for the bottle. The last row reads
// fitToImages without calling it, because a missing member reads as undefined while calling it
// would throw.
TEST_F(ScriptObjectsTest, Cap)
{
    Run<GeneratorCap>({
        {"g.neckDiameter = 0.1", nullptr, "neckDiameter", 0.1f, 1},
        {"g.neckDiameter = 0.05", "neckDiameter", "neckDiameter", 2.6f, 0},
        {"g.capHeight = 0.09", "capHeight", "capHeight", 0.7f, 0},
        {"g.capHeight = 5", nullptr, "capHeight", 5.0f, 1},
        {"g.capType = 'beer'", nullptr, "capTypeIdx", 0, 1},
        {"g.capType = ''", "Incorrect value '' for property 'capType'", "capTypeIdx", 1, 0},
        {"if (g.capType !== 'cap-1') throw 'bad read'", nullptr, "capTypeIdx", 1, 0},
        {"if (g.fitToImages !== undefined) throw 'a cap fits no pictures'", nullptr, "capTypeIdx", 1, 0},
    });
}

// The 0 expected after a refused write is what a fresh jar holds. It lies below the 0.1 that a
// script write accepts, so a script cannot set it back.
TEST_F(ScriptObjectsTest, CremeJar)
{
    Run<GeneratorCremeJar>({
        {"g.diameter = 0.1", nullptr, "diameter", 0.1f, 1},
        {"g.diameter = 0.09", "diameter", "diameter", 0.0f, 0},
        {"g.height = 2000", nullptr, "height", 2000.0f, 1},
        {"g.labelHeight = 3000", "labelHeight", "labelHeight", 0.0f, 0},
        {"if (g.fitToImages() !== undefined) throw 'fit answers'", nullptr, "diameter", 0.0f, 0},
    });
}

// Volume is a fraction: 1 is accepted, 1.01 and -0.01 are refused. capTypeIdx exists on the
// generator, where the table reads it, but the script sees only the cap's name.
TEST_F(ScriptObjectsTest, Tube)
{
    Run<GeneratorTube>({
        {"g.length = 2000", nullptr, "length", 2000.0f, 1},
        {"g.length = 2001", "length", "length", 15.0f, 0},
        {"g.length = 0.09", "length", "length", 15.0f, 0},
        {"g.diameter = 0.1", nullptr, "diameter", 0.1f, 1},
        {"g.volume = 1", nullptr, "volume", 1.0f, 1},
        {"g.volume = 1.01", "volume", "volume", 0.5f, 0},
        {"g.volume = -0.01", "volume", "volume", 0.5f, 0},
        {"g.bottomLength = 2", nullptr, "bottomLength", 2.0f, 1},
        {"g.headHeight = 'tall'", "headHeight", "headHeight", 0.3f, 0},
        {"g.neckDiameter = 0.1", nullptr, "neckDiameter", 0.1f, 1},
        {"g.neckLength = 0.05", "neckLength", "neckLength", 0.6f, 0},
        {"g.capHeight = 4", nullptr, "capHeight", 4.0f, 1},
        {"g.capType = 'beer'", nullptr, "capTypeIdx", 1, 1},
        {"g.capType = ''", nullptr, "capTypeIdx", 0, 1},
        {"g.capType = 'flip-top-small'", nullptr, "capTypeIdx", 15, 0},
        {"g.capType = 'Beer'", "Incorrect value 'Beer' for property 'capType'", "capTypeIdx", 15, 0},
        {"if (g.capType !== 'flip-top-small' || g.length !== 15 || g.volume !== 0.5) throw 'bad read'",
         nullptr, "length", 15.0f, 0},
        {"if (g.capTypeIdx !== undefined) throw 'the index is no script property'", nullptr, "capTypeIdx", 15,
         0},
        {"if (g.fitToImages() !== undefined) throw 'fit answers'", nullptr, "length", 15.0f, 0},
    });
}

TEST_F(ScriptObjectsTest, TubeCapChoiceCanBeUndoneAndTheFitRunsWithUndo)
{
    RecordingGeneratorHost host;
    GeneratorTube tube;
    tube.SetHost(&host);
    QScriptEngine engine;
    engine.globalObject().setProperty(
        "g", engine.newQObject(tube.CreateScriptObject(), QScriptEngine::ScriptOwnership));
    // evaluate() gives the value of the last expression, so this reads the name back through the
    // script right after the write.
    EXPECT_EQ(engine.evaluate("g.capType = 'beer'; g.capType").toString(), "beer");
    host.stack.undo();
    EXPECT_EQ(tube.GetCapType(), "flip-top-small");
    // Without a label picture the fit changes nothing; with one it is one undo step.
    engine.evaluate("g.fitToImages()");
    // The undone cap choice stays on the stack for redo and is still counted, hence 1 and not 0.
    EXPECT_EQ(host.stack.count(), 1);
    // The picture's 20 spans the body and the seal: less the default seal of 0.5, the length
    // becomes 19.5. Its other side, 9.42478, is 3 times pi, the circumference at the default
    // diameter of 3.
    host.SetImageSize("Label", QSizeF(20, 9.42478));
    engine.evaluate("g.fitToImages()");
    EXPECT_EQ(tube.GetLength(), 19.5f);
    // A single undo must bring back the old length, which shows that the fit is one step.
    host.stack.undo();
    EXPECT_EQ(tube.GetLength(), 15.0f);
}

// Columns and rows are whole numbers up to 20: 21 columns or 0 rows are refused and leave 5 and 3.
// 'Caplet 0' is the starting type, so choosing it pushes nothing. A refused bend2 keeps its
// starting -1.
TEST_F(ScriptObjectsTest, Pills)
{
    Run<GeneratorPills>({
        {"g.pillType = 'Capsule 90'", nullptr, "pillTypeIdx", 12, 1},
        {"g.pillType = 'capsule 90'", "Incorrect value 'capsule 90' for property 'pillType'", "pillTypeIdx",
         0, 0},
        {"g.pillType = 'Caplet 0'", nullptr, "pillTypeIdx", 0, 0},
        {"g.columns = 20", nullptr, "columns", 20, 1},
        {"g.columns = 21", "columns", "columns", 5, 0},
        {"g.rows = 20", nullptr, "rows", 20, 1},
        {"g.rows = 0", "rows", "rows", 3, 0},
        {"g.pillSize = 10", nullptr, "pillSize", 10.0f, 1},
        {"g.pillSize = 0.05", "pillSize", "pillSize", 2.0f, 0},
        {"g.gap = 0.01", nullptr, "gap", 0.01f, 1},
        {"g.rowGap = 100.5", "rowGap", "rowGap", 1.0f, 0},
        {"g.tileFront = false", nullptr, "tileFront", false, 1},
        {"g.tileBack = 'yes'", "tileBack", "tileBack", false, 0},
        {"g.randomize = false", nullptr, "randomize", false, 1},
        {"g.seed = 0", nullptr, "seed", 0, 1},
        {"g.seed = 10000", "seed", "seed", 999, 0},
        {"g.cornerRadius = 50", nullptr, "cornerRadius", 50.0f, 1},
        {"g.bend1 = -1", nullptr, "bend1", -1.0f, 1},
        {"g.bend2 = 1.5", "bend2", "bend2", -1.0f, 0},
        {"if (g.pillType !== 'Caplet 0' || g.rows !== 3 || g.pillSize !== 2 || g.tileFront !== true) throw "
         "'bad read'",
         nullptr, "rows", 3, 0},
        {"if (g.fitToImages() !== undefined) throw 'fit answers'", nullptr, "gap", 1.0f, 0},
    });
}

// The script knows the type by name and the generator keeps an index, so both are checked:
// 'Capsule 90' must give 12, and one undo must bring the name back to 'Caplet 0'.
TEST_F(ScriptObjectsTest, PillTypeChoiceCanBeUndone)
{
    RecordingGeneratorHost host;
    GeneratorPills pills;
    pills.SetHost(&host);
    QScriptEngine engine;
    engine.globalObject().setProperty(
        "g", engine.newQObject(pills.CreateScriptObject(), QScriptEngine::ScriptOwnership));
    EXPECT_EQ(engine.evaluate("g.pillType = 'Capsule 90'; g.pillType").toString(), "Capsule 90");
    EXPECT_EQ(pills.GetPillTypeIdx(), 12);
    host.stack.undo();
    EXPECT_EQ(pills.GetPillType(), "Caplet 0");
}

} // namespace
