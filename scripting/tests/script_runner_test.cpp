// The document's script runner: evaluation results, the globals, tools, start-up scripts and
// the script a script document carries.
#include "script_fixture.h"

#include "script_engine.h"
#include "script_runner.h"

#include <hostcore/host_scene.h>

#include <vorta/Exceptions.h>
#include <vorta/Scene.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

namespace {

// Points the runner at a start-up scripts folder for the test's duration.
class ScopedStartupFolder
{
public:
    // Both members are read before the body overwrites the variable.
    explicit ScopedStartupFolder(const QString& path)
        : previous(qgetenv(ScriptRunner::kStartupScriptsVariable)),
          hadPrevious(qEnvironmentVariableIsSet(ScriptRunner::kStartupScriptsVariable))
    {
        qputenv(ScriptRunner::kStartupScriptsVariable, path.toLocal8Bit());
    }
    // A variable that was unset is removed again instead of being left behind as an empty one.
    ~ScopedStartupFolder()
    {
        if (hadPrevious)
            qputenv(ScriptRunner::kStartupScriptsVariable, previous);
        else
            qunsetenv(ScriptRunner::kStartupScriptsVariable);
    }

private:
    QByteArray previous;
    // Needed beside the saved value, because qgetenv gives an empty array both for an unset
    // variable and for an empty one.
    bool hadPrevious;
};

// A failed open ends this helper but not the calling test, which goes on with the failure
// recorded. The file is closed when the helper returns, so its bytes are written before a runner
// reads them.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

class ScriptRunnerTest : public ScriptTest
{
protected:
    // A folder that does not exist, so only the document's own script can run.
    void RunStartupScriptsWithoutFolder()
    {
        // Must live until the start-up run is over, since its destructor puts the old folder back.
        ScopedStartupFolder none(scripts.path() + "/missing");
        document->runner->RunStartupScripts();
    }

    QTemporaryDir scripts;
};

// One script with its expected result and the exact messages it may send to each channel.
struct EvaluateCase
{
    const char* script;
    int result;
    QStringList prints;
    QStringList errors;
};

// The exit code is cut to a whole number toward zero, so die(2.7) gives 2, and 4294967299, which
// is 2^32 + 3, wraps to 3. die(-1.5) gives -1, the same number as a failure; the empty error list
// tells them apart. die ends the whole script from inside a function and cannot be caught by try,
// while wrong arguments to it raise an ordinary script error.
TEST_F(ScriptRunnerTest, EvaluateGivesTheExitCodeOrMinusOneForAFailure)
{
    const EvaluateCase cases[] = {
        {"print('a'); 1", 0, {"a"}, {}},
        {"die(3)", 3, {}, {}},
        {"die()", 0, {}, {}},
        {"die(2.7)", 2, {}, {}},
        {"die(-1.5)", -1, {}, {}},
        // ToInt32: modulo 2^32.
        {"die(4294967299)", 3, {}, {}},
        {"die(4); print('after')", 4, {}, {}},
        {"function f() { die(6); } f(); print('after')", 6, {}, {}},
        {"try { die(7); } catch (e) { print('caught'); }", 7, {}, {}},
        {"throw new Error('x')", -1, {}, {"Exception at line 1: Error: x\n"}},
        {"var a = 1;\nthrow new Error('second line')", -1, {}, {"Exception at line 2: Error: second line\n"}},
        // Any uncaught value is a failure: the editor and the job runner must not take it
        // for success.
        {"throw 1", -1, {}, {"Exception at line 1: 1\n"}},
        {"var = ;", -1, {}, {"Exception at line 1: SyntaxError: Parse error\n"}},
        {"die('x')", -1, {}, {"Exception at line 1: Error: die() doesn't accept non-numeric parameters\n"}},
        {"die(1, 2)", -1, {}, {"Exception at line 1: Error: die() doesn't accept more than 1 parameter\n"}},
        {"try { throw new Error('handled'); } catch (e) { print(e.message); }", 0, {"handled"}, {}},
    };
    for (const EvaluateCase& c : cases) {
        SCOPED_TRACE(c.script);
        output.Clear();
        EXPECT_EQ(Run(c.script), c.result);
        EXPECT_EQ(output.prints, c.prints);
        EXPECT_EQ(output.errors, c.errors);
    }
}

// A code left over from the first script would make the second report 5 as well.
TEST_F(ScriptRunnerTest, TheExitCodeOfOneScriptDoesNotCarryIntoTheNext)
{
    EXPECT_EQ(Run("die(5)"), 5);
    EXPECT_EQ(Run("1"), 0);
}

struct GlobalCase
{
    const char* expression;
    const char* value;
};

// Most rows join the type and the declared argument count into one text: a function declaring four
// arguments gives "function4". The count is only what length reports; print takes more arguments
// than its 1.
TEST_F(ScriptRunnerTest, AWindowedDocumentHasEveryGlobal)
{
    const GlobalCase cases[] = {
        {"typeof die + die.length", "function1"},
        {"typeof color + color.length", "function4"},
        {"typeof vec3 + vec3.length", "function3"},
        {"typeof format + format.length", "function1"},
        {"typeof print + print.length", "function1"},
        {"(tools instanceof Array) + ' ' + tools.length", "true 0"},
        {"String(app)", "Application"},
        {"String(scene)", "Scene"},
        {"String(ui)", "User Interface Manager"},
        // Batch render jobs name their shape through it.
        {"typeof node + node.length", "function1"},
    };
    for (const GlobalCase& c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(Value(c.expression), c.value);
    }
}

TEST_F(ScriptRunnerTest, AWindowlessDocumentHasEveryGlobalButUi)
{
    // Replaces the windowed document the fixture opened, along with its runner and engine.
    OpenDocument(false);
    // typeof on a name that does not exist gives "undefined" instead of throwing, so an absent
    // global can be asked for without Value recording a failure.
    EXPECT_EQ(Value("typeof ui"), "undefined");
    EXPECT_EQ(Value("[typeof die, typeof color, typeof vec3, typeof format, typeof print, typeof tools, "
                    "typeof app, typeof scene, typeof node].join()"),
              "function,function,function,function,function,object,object,object,function");
}

TEST_F(ScriptRunnerTest, TheEngineKnowsItsDocument)
{
    // The document has two base classes, so its address as an IDocumentContext can differ from its
    // address as a QObject. The cast makes both sides the same kind of pointer.
    EXPECT_EQ(documentContextFromScriptEngine(Engine()), static_cast<IDocumentContext*>(document.get()));
}

// The refusal is an exception from Initialize. The runner remains usable as an object afterwards
// and answers Evaluate with -1.
TEST_F(ScriptRunnerTest, AnObjectThatIsNoDocumentIsRefused)
{
    ScriptRunner runner;
    QObject notADocument;
    EXPECT_THROW(runner.Initialize(&notADocument), CastException);
    EXPECT_EQ(runner.Evaluate("1"), -1);
}

TEST_F(ScriptRunnerTest, GlobalsOfOneScriptStayForLaterOnesOfTheSameDocumentOnly)
{
    ASSERT_EQ(Run("var kept = 41; function inc(v) { return v + 1; }"), 0);
    EXPECT_EQ(Value("inc(kept)"), "42");

    // Lives beside the fixture's document and shares its application context, so the missing
    // variable shows that each document has an engine of its own. Value would ask the fixture's
    // engine, hence the direct call.
    TestDocument other(host.Context(), false);
    other.StartRunner();
    EXPECT_EQ(other.runner->Engine()->evaluate("typeof kept").toString(), "undefined");
}

// ---- tools

ScriptRunner* g_runner = nullptr;
// Names from the last successful ParseNodesTool call. The tool itself returns just the count, so
// order and identity are checked here.
QStringList g_parsed;

QScriptValue Twice(QScriptContext* context, QScriptEngine*)
{
    return QScriptValue(context->argument(0).toNumber() * 2);
}

// Differs from Twice in its result, so a test can tell which of the two is registered: for 2 this
// gives 6, the other 4.
QScriptValue Thrice(QScriptContext* context, QScriptEngine*)
{
    return QScriptValue(context->argument(0).toNumber() * 3);
}

// Throws a C++ exception from within a running script, as a host call that fails would, rather
// than a script error.
QScriptValue Failing(QScriptContext*, QScriptEngine*)
{
    throw FileException("the disk is gone");
}

// Reaches the runner through g_runner, which the test must set before the script runs. When
// parsing fails, the list of names stays as it was and the script error raised by the parser ends
// the script.
QScriptValue ParseNodesTool(QScriptContext* context, QScriptEngine*)
{
    std::vector<INode*> nodes;
    if (!g_runner->ParseNodes(context->argument(0), nodes))
        return QScriptValue();
    g_parsed.clear();
    for (INode* node : nodes)
        g_parsed.append(node->GetName());
    return QScriptValue(int(nodes.size()));
}

QScriptValue ParseDictionaryTool(QScriptContext* context, QScriptEngine*)
{
    QVariantMap map;
    if (!g_runner->ParseDictionary(context->argument(0), map))
        return QScriptValue();
    return QScriptValue(map.value("width").toDouble());
}

// The declared count is 0 although the function reads an argument: length says nothing about what
// a tool accepts.
TEST_F(ScriptRunnerTest, ARegisteredToolIsAFunctionOfNoDeclaredArgumentsUnderTools)
{
    document->runner->RegisterTool("stack", Twice);
    EXPECT_EQ(Value("typeof tools.stack + tools.stack.length"), "function0");
    EXPECT_EQ(Value("tools.stack(21)"), "42");
    // Registering the name again replaces the function.
    document->runner->RegisterTool("stack", Thrice);
    EXPECT_EQ(Value("tools.stack(2)"), "6");
}

// Evaluate turns the host exception into a result of -1 and a report with its own prefix and no
// line number, unlike a script error's "Exception at line". The rest of the script does not run.
TEST_F(ScriptRunnerTest, AToolThatThrowsEndsTheScriptAsAFailure)
{
    document->runner->RegisterTool("fail", Failing);
    EXPECT_EQ(Run("tools.fail(); print('after')"), -1);
    EXPECT_EQ(output.errors, QStringList({"Error running script: the disk is gone"}));
    EXPECT_TRUE(output.prints.isEmpty());
    // The engine is usable again afterwards.
    EXPECT_EQ(Run("print('next')"), 0);
    EXPECT_EQ(output.prints, QStringList({"next"}));
}

// The checks are those of the shared readers, but no function name is known here, so the messages
// start at the colon.
TEST_F(ScriptRunnerTest, ToolsParseNodesAndDictionariesWithMessagesWithoutAFunctionName)
{
    g_runner = document->runner;
    document->runner->RegisterTool("nodes", ParseNodesTool);
    document->runner->RegisterTool("dictionary", ParseDictionaryTool);
    ASSERT_EQ(Run("var g = scene.root.addGroup('G'); var l = scene.root.addLight('L');"), 0);

    EXPECT_EQ(Value("tools.nodes([g, l])"), "2");
    EXPECT_EQ(g_parsed, QStringList({"G", "L"}));
    EXPECT_EQ(Value("tools.nodes(l)"), "1");
    EXPECT_EQ(g_parsed, QStringList({"L"}));
    EXPECT_EQ(Value("tools.dictionary({width: 100})"), "100");

    EXPECT_EQ(Error("tools.nodes(scene.camera)"), ": invalid parameter, node expected");
    EXPECT_EQ(Error("tools.nodes(5)"), ": invalid parameter, node or array of nodes is expected");
    EXPECT_EQ(Error("tools.nodes([g, 5])"), ": invalid parameter, array of nodes is expected");
    EXPECT_EQ(Error("tools.dictionary([1])"), ": invalid parameter, dictionary is expected");
    // The runner dies with the fixture's document, so the pointer must not outlast this test.
    g_runner = nullptr;
}

// Both values are valid, yet parsing fails: outside a native function there is no script call in
// which an error could be raised. The result is false and the engine is left without a pending
// exception.
TEST_F(ScriptRunnerTest, ParsersOutsideAScriptCallReportFailureQuietly)
{
    std::vector<INode*> nodes;
    QVariantMap map;
    const QScriptValue root = Engine()->evaluate("scene.root");
    EXPECT_FALSE(document->runner->ParseNodes(root, nodes));
    // The parentheses make this an object; bare braces at the start of a script would be read as a
    // block with a label.
    EXPECT_FALSE(document->runner->ParseDictionary(Engine()->evaluate("({a: 1})"), map));
    EXPECT_FALSE(Engine()->hasUncaughtException());

    // A runner that was never initialised has to answer false as well, even for a value that comes
    // from a working engine.
    ScriptRunner uninitialised;
    EXPECT_FALSE(uninitialised.ParseNodes(root, nodes));
    EXPECT_FALSE(uninitialised.ParseDictionary(root, map));
}

// ---- start-up scripts

TEST_F(ScriptRunnerTest, StartupScriptsAreThePlainFilesEndingInJsInAnyCase)
{
    ASSERT_TRUE(scripts.isValid());
    const QDir dir(scripts.path());
    WriteFile(dir.filePath("lower.js"), "print('lower')");
    WriteFile(dir.filePath("UPPER.JS"), "print('upper')");
    WriteFile(dir.filePath("notes.txt"), "print('text file')");
    // A leading dot makes the file hidden, so it is left out despite its ending.
    WriteFile(dir.filePath(".hidden.js"), "print('hidden')");
    // The folder's name ends like a script's, but a folder is neither run nor searched.
    ASSERT_TRUE(dir.mkdir("folder.js"));
    WriteFile(dir.filePath("folder.js/inner.js"), "print('inside the folder')");

    ScopedStartupFolder folder(scripts.path());
    document->runner->RunStartupScripts();
    // Compared as sets, so the test does not depend on the order in which the two files run. The
    // size check below catches a file run twice, which a set would hide.
    EXPECT_EQ(QSet<QString>(output.prints.begin(), output.prints.end()), QSet<QString>({"lower", "upper"}));
    EXPECT_EQ(output.prints.size(), 2);
}

// A start-up file's error goes to the outputs and does not throw, in contrast to the document's
// own script.
TEST_F(ScriptRunnerTest, AFailingStartupScriptIsReportedAndTheOthersStillRun)
{
    const QDir dir(scripts.path());
    WriteFile(dir.filePath("broken.js"), "var = ;");
    WriteFile(dir.filePath("fine.js"), "print('fine')");
    ScopedStartupFolder folder(scripts.path());
    document->runner->RunStartupScripts();
    EXPECT_EQ(output.prints, QStringList({"fine"}));
    EXPECT_EQ(output.errors, QStringList({"Exception at line 1: SyntaxError: Parse error\n"}));
}

TEST_F(ScriptRunnerTest, AStartupFileRunsOnlyUpToAZeroByte)
{
    // The length is given because a plain C string would end at the zero byte and lose the second
    // call. The 33 bytes are 16 for the first statement, the zero, 15 for the second and the
    // literal's own closing zero.
    WriteFile(QDir(scripts.path()).filePath("nul.js"), QByteArray("print('before');\0print('after');", 33));
    ScopedStartupFolder folder(scripts.path());
    document->runner->RunStartupScripts();
    EXPECT_EQ(output.prints, QStringList({"before"}));
}

// Start-up files and the document's script share one engine, and the files run first. In the other
// order greet would be undefined and the run would throw.
TEST_F(ScriptRunnerTest, StartupScriptsDefineFunctionsForTheDocumentsScript)
{
    WriteFile(QDir(scripts.path()).filePath("library.js"), "function greet(who) { return 'hello ' + who; }");
    Scene()->SetMetadata("script-to-run", QByteArray("print(greet('document'))"));
    ScopedStartupFolder folder(scripts.path());
    document->runner->RunStartupScripts();
    EXPECT_EQ(output.prints, QStringList({"hello document"}));
}

// ---- the script of a script document

TEST_F(ScriptRunnerTest, TheDocumentsScriptRunsOnceAndItsKeyIsRemoved)
{
    Scene()->SetMetadata("script-to-run", QByteArray("scene.root.addGroup('made'); print('ran')"));
    RunStartupScriptsWithoutFolder();
    EXPECT_EQ(output.prints, QStringList({"ran"}));
    EXPECT_FALSE(Scene()->GetMetadataKeys().contains("script-to-run"));
    ASSERT_EQ(Scene()->GetRoot()->GetChildren().size(), 1u);
    // The output is not cleared in between: a second execution would show as a second "ran".
    RunStartupScriptsWithoutFolder();
    EXPECT_EQ(output.prints, QStringList({"ran"}));
}

// The failure reaches the caller as a LoadingException whose text has the same form as Evaluate's
// error report. The error channel stays empty, so the failure is not reported twice.
TEST_F(ScriptRunnerTest, AFailingDocumentScriptThrowsAndIsNotRetried)
{
    const struct
    {
        const char* script;
        const char* message;
    } cases[] = {
        {"throw new Error('bad')", "Exception at line 1: Error: bad\n"},
        {"print('x');\nthrow 2", "Exception at line 2: 2\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        Scene()->SetMetadata("script-to-run", QByteArray(c.script));
        // Written out instead of using EXPECT_THROW, because the message has to be read as well.
        try {
            RunStartupScriptsWithoutFolder();
            ADD_FAILURE() << "no LoadingException";
        } catch (const LoadingException& e) {
            EXPECT_EQ(e.GetMessage(), c.message);
        }
        // The key is gone even though the script failed, so another start-up run would not try it
        // again.
        EXPECT_FALSE(Scene()->GetMetadataKeys().contains("script-to-run"));
    }
    // Nothing was printed through the outputs for the document's script.
    EXPECT_TRUE(output.errors.isEmpty());
}

// The exception keeps its type: it is neither wrapped in a LoadingException nor turned into a
// report as Evaluate does. The key is removed on this path too.
TEST_F(ScriptRunnerTest, AHostFailureInTheDocumentsScriptPassesOutUnchanged)
{
    document->runner->RegisterTool("fail", Failing);
    Scene()->SetMetadata("script-to-run", QByteArray("tools.fail()"));
    EXPECT_THROW(RunStartupScriptsWithoutFolder(), FileException);
    EXPECT_FALSE(Scene()->GetMetadataKeys().contains("script-to-run"));
}

// A non-zero exit code is no failure here. The script stops at die, nothing is thrown and the code
// 3 is not passed on.
TEST_F(ScriptRunnerTest, DieEndsTheDocumentsScriptQuietly)
{
    Scene()->SetMetadata("script-to-run", QByteArray("print('a'); die(3); print('b')"));
    EXPECT_NO_THROW(RunStartupScriptsWithoutFolder());
    EXPECT_EQ(output.prints, QStringList({"a"}));
}

// Removal of the key belongs to running a script; with nothing to run the key stays. Checking the
// combined list covers prints and errors at once.
TEST_F(ScriptRunnerTest, AnEmptyDocumentScriptRunsNothingAndKeepsItsKey)
{
    Scene()->SetMetadata("script-to-run", QByteArray());
    RunStartupScriptsWithoutFolder();
    EXPECT_TRUE(Scene()->GetMetadataKeys().contains("script-to-run"));
    EXPECT_TRUE(output.all.isEmpty());
}

} // namespace
