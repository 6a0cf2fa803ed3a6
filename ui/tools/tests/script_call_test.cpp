// The checks every tool's script function makes, in their order, through the document's real
// script runner.
#include "easy_lighting.h"
#include "fit_to_view.h"
#include "stack_tool.h"
#include "step_and_repeat.h"
#include "tools_fixture.h"

#include <QScriptEngine>

namespace {

// Calls the tools' script functions wrongly and compares the messages they raise. One table goes
// through the document's own script runner, the other through bare script engines that lack the
// document or the runner. Together they fix the order of the checks: document, script runner, call
// as a constructor, number of arguments, type of the argument.
class ScriptCallTest : public ToolsInTheHost
{
};

TEST_F(ScriptCallTest, MalformedCallsRaiseTheirMessage)
{
    // Two root nodes make a known starting point: a lighting call that got through would add a
    // third.
    Box("box", {{0, 0, 0}, {1, 1, 1}});
    scene->GetRoot()->AddLight("lamp");
    struct Case
    {
        const char* code;
        const char* error;
    };
    // A call may be wrong in two ways, and then the earlier check must speak: new without
    // arguments reports the constructor, not the usage.
    const Case cases[] = {
        {"tools.fitToView()", "Usage: tools.fitToView(params)"},
        {"tools.fitToView({}, {})", "Usage: tools.fitToView(params)"},
        {"new tools.fitToView({})", "Do not call this as a constructor"},
        {"new tools.easyLighting()", "Do not call this as a constructor"},
        {"tools.fitToView(5)", "The parameter has to be a dictionary"},
        {"tools.easyLighting()", "Usage: tools.easyLighting(params)"},
        {"tools.easyLighting(5)", "The parameter has to be a dictionary"},
        {"tools.easyLighting('text')", "The parameter has to be a dictionary"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const float distance = scene->GetCamera()->GetDistance();
        const QString error = Run(c.code);
        // Searched for within the text, because the runner's message may hold more than the tool's
        // own words.
        EXPECT_TRUE(error.contains(c.error)) << error.toStdString();
        // Nothing was touched before the checks passed.
        EXPECT_EQ(scene->GetCamera()->GetDistance(), distance);
        EXPECT_EQ(scene->GetRoot()->GetChildren().size(), 2u);
    }
}

TEST_F(ScriptCallTest, AnEngineWithoutDocumentOrRunnerIsRefusedFirst)
{
    // A document of a host without a script runner.
    TestHost bare;
    Document* windowless = bare.NewDocument(false);
    // The second half of the test depends on this document having no runner.
    ASSERT_FALSE(windowless->ScriptRunner());
    struct Function
    {
        const char* name;
        QScriptEngine::FunctionSignature function;
    };
    const Function functions[] = {
        {"easyLighting", &stagehand::EasyLightingTool::ScriptFunction},
        {"fitToView", &stagehand::FitToViewTool::ScriptFunction},
        {"stepAndRepeat", &stagehand::StepAndRepeatTool::ScriptFunction},
        {"stack", &stagehand::StackTool::ScriptFunction},
    };
    for (const Function& f : functions) {
        SCOPED_TRACE(f.name);
        // A new engine for each function, so the document set for the one before is not there at
        // the first call.
        QScriptEngine engine;
        engine.globalObject().setProperty("f", engine.newFunction(f.function));
        // Called wrongly on purpose: the document checks come before the call's own.
        QScriptValue result = engine.evaluate("new f()");
        EXPECT_EQ(result.toString(), "Error: Can't get document context");
        // The functions find their document through this property of the engine, as a QObject
        // pointer inside a variant.
        engine.setProperty("doc-context", QVariant::fromValue<QObject*>(windowless));
        result = engine.evaluate("new f()");
        EXPECT_EQ(result.toString(), "Error: Can't get script runner");
    }
}

} // namespace
