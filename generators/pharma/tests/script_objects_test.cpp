// The script objects of the bottle, the cap and the jar: the range each property takes, writes
// that become undo commands, the cap choice and its error, and fitToImages().
#include "generator_bottle.h"
#include "generator_cap.h"
#include "generator_creme_jar.h"

#include "pharma_fixture.h"

#include <QScriptEngine>

namespace {

struct ScriptCase
{
    const char* script;
    const char* error; // part of the error text; null when the statement must succeed
    const char* property;
    QVariant expected;
    int pushes;
};

class ScriptObjectsTest : public PharmaTest
{
protected:
    template <typename G> void Run(const std::vector<ScriptCase>& cases)
    {
        for (const ScriptCase& c : cases) {
            SCOPED_TRACE(c.script);
            RecordingGeneratorHost host;
            G generator;
            generator.SetHost(&host);
            QScriptEngine engine;
            engine.globalObject().setProperty(
                "g", engine.newQObject(generator.CreateScriptObject(), QScriptEngine::ScriptOwnership));
            const QScriptValue result = engine.evaluate(c.script);
            if (c.error) {
                ASSERT_TRUE(engine.hasUncaughtException());
                EXPECT_TRUE(result.toString().contains(c.error)) << result.toString().toStdString();
            } else {
                ASSERT_FALSE(engine.hasUncaughtException()) << result.toString().toStdString();
            }
            EXPECT_EQ(host.pushCount, c.pushes);
            if (QMetaType::Type(c.expected.type()) == QMetaType::Float)
                EXPECT_EQ(generator.property(c.property).toFloat(), c.expected.toFloat());
            else
                EXPECT_EQ(generator.property(c.property), c.expected);
        }
    }
};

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

} // namespace
