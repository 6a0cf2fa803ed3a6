/*
 * Builds the surroundings a script test runs in: a document over a host scene, optionally with a
 * window, and the fixture that opens it and feeds it code. The fixture sets the scripting context
 * before it opens the first document and clears it after the last one is gone. Opening a document
 * creates it, starts its runner and attaches the recording output. Run goes through that runner,
 * while Value and Error evaluate directly on its engine and so bypass the runner's reporting.
 */
#include "script_fixture.h"

#include "script_engine.h"
#include "script_runner.h"
#include "scripting_context.h"

#include <hostcore/host_scene.h>

ISaveDialog* TestWindow::CreateSaveDialog(int kind, QWidget* parent)
{
    ISaveDialog* dialog = RecordingUserInterface::CreateSaveDialog(kind, parent);
    // The cast is unchecked: it relies on the base class creating a ScriptedFileDialog here.
    lastDialog = static_cast<ScriptedFileDialog*>(dialog);
    return dialog;
}

TestDocument::TestDocument(IApplicationContext* context, bool windowed)
    : scene(new HostScene(context)), window(windowed ? new TestWindow : nullptr)
{
}

TestDocument::~TestDocument()
{
    // The engine's script objects point into the scene: the runner goes first.
    delete runner;
    delete scene;
}

IScene* TestDocument::Scene()
{
    return scene;
}

const IScene* TestDocument::Scene() const
{
    return scene;
}

IScriptRunner* TestDocument::ScriptRunner()
{
    return runner;
}

void TestDocument::StartRunner()
{
    // The leading :: is needed because the member function ScriptRunner hides the class name. The
    // pointer is stored before Initialize, so the document can already hand out its runner during
    // that call.
    runner = new ::ScriptRunner;
    runner->Initialize(this);
}

ScriptTest::ScriptTest()
{
    SetScriptingContext(host.Context());
    OpenDocument(true);
}

ScriptTest::~ScriptTest()
{
    // The document goes while the scripting context is still set, so its teardown can still use
    // it.
    document.reset();
    SetScriptingContext(nullptr);
}

void ScriptTest::OpenDocument(bool windowed)
{
    // Without this reset the new document would be built while the old one was still alive.
    document.reset();
    document = std::make_unique<TestDocument>(host.Context(), windowed);
    document->StartRunner();
    document->runner->AddOutput(&output);
}

int ScriptTest::Run(const QString& code)
{
    return document->runner->Evaluate(code);
}

QString ScriptTest::Value(const QString& code)
{
    ScriptEngine* engine = Engine();
    const QScriptValue value = engine->evaluate(code);
    if (engine->hasUncaughtException()) {
        // The failure is non-fatal, so a marker text is returned for the caller's comparison.
        ADD_FAILURE() << "the script threw: " << value.toString().toStdString()
                      << "\n  script: " << code.toStdString();
        return QStringLiteral("<error>");
    }
    return value.toString();
}

QString ScriptTest::Error(const QString& code)
{
    ScriptEngine* engine = Engine();
    engine->evaluate(code);
    if (!engine->hasUncaughtException())
        return QStringLiteral("<no error>");
    const QScriptValue error = engine->uncaughtException();
    // The exception value is fetched first, because clearing drops it from the engine. Clearing
    // leaves the engine ready for the next script.
    engine->clearExceptions();
    // An Error object gives its bare message, without the "Error: " prefix; another thrown value
    // gives its string form, so throw 1 gives "1".
    return error.isError() ? error.property(QStringLiteral("message")).toString() : error.toString();
}

ScriptEngine* ScriptTest::Engine() const
{
    return document->runner->Engine();
}

IScene* ScriptTest::Scene() const
{
    return document->scene;
}

HostScene* ScriptTest::Host() const
{
    return document->scene;
}
