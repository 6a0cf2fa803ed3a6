/*
 * Ties one script engine to a document and runs every script through it. Initialize must come
 * first: it builds the engine and its globals, and until then the other calls do nothing or report
 * failure. Start-up files and editor scripts go through Evaluate, which turns errors into printed
 * text and -1, while the script stored in the document's metadata is evaluated directly and its
 * errors are thrown to the caller. Tool failures are parked on the engine during evaluation and
 * rethrown after it returns.
 */
#include "script_runner.h"

#include "js_app.h"
#include "js_color.h"
#include "js_loading_format.h"
#include "js_node.h"
#include "js_ui.h"
#include "js_vec3.h"
#include "script_arguments.h"
#include "script_engine.h"
#include "script_functions.h"
#include "scripting_context.h"

#include <vorta/Exceptions.h>
#include <vorta/Functions.h>
#include <vorta/Scene.h>
#include <vorta/UserInterface.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// A tool function as RegisterTool received it.
struct ScriptToolEntry
{
    // Held in a struct because newFunction hands its callback a void*, to which a function pointer
    // does not portably convert.
    QScriptEngine::FunctionSignature function;
};

namespace {

const char kScriptToRun[] = "script-to-run";

// Native functions cannot let an exception pass through the script engine (the process would
// end), so a tool's failure ends the evaluation instead and is reported once the engine has
// returned.
QScriptValue CallTool(QScriptContext* context, QScriptEngine* engine, void* data)
{
    const ScriptToolEntry* tool = static_cast<const ScriptToolEntry*>(data);
    try {
        return tool->function(context, engine);
    } catch (...) {
        if (ScriptEngine* own = qobject_cast<ScriptEngine*>(engine)) {
            // The exception_ptr keeps the exception's type, so the handlers around evaluate() can
            // still tell an Exception from others.
            own->AbortWithHostFailure(std::current_exception());
            return engine->undefinedValue();
        }
        return context->throwError(QStringLiteral("The tool function failed"));
    }
}

} // namespace

const char* const ScriptRunner::kStartupScriptsVariable = "CARTANA_STARTUP_SCRIPTS";

ScriptRunner::ScriptRunner() = default;

// The engine is a child object and goes with the runner.
ScriptRunner::~ScriptRunner() = default;

QString ScriptRunner::StartupScriptsFolder()
{
    // A variable set to an empty text counts as not set.
    const QString overridden = qEnvironmentVariable(kStartupScriptsVariable);
    if (!overridden.isEmpty())
        return overridden;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/scripts");
}

void ScriptRunner::Initialize(QObject* documentObject)
{
    IDocumentContext* context = qobject_cast<IDocumentContext*>(documentObject);
    if (!context)
        throw CastException(QStringLiteral("ScriptRunner::Initialize(): the object is not a document"));
    // The engine goes before the tool entries, because its tool functions hold raw pointers to
    // them. A repeated Initialize therefore also drops registered tools and outputs; a failed cast
    // above leaves the old engine in place.
    delete engine;
    tools.clear();
    document = context;
    engine = new ScriptEngine(document->Logger());
    engine->setParent(this);
    engine->setProperty("doc-context", QVariant::fromValue<QObject*>(documentObject));
    InstallGlobals(documentObject);
}

void ScriptRunner::InstallGlobals(QObject*)
{
    QScriptValue global = engine->globalObject();
    // The number given to newFunction is only the function's "length" property in scripts, not a
    // limit: print takes more than one argument.
    global.setProperty(QStringLiteral("die"), engine->newFunction(scriptDie, 1));
    global.setProperty(QStringLiteral("color"), engine->newFunction(colorConstructor, 4));
    global.setProperty(QStringLiteral("vec3"), engine->newFunction(vec3Constructor, 3));
    global.setProperty(QStringLiteral("format"), engine->newFunction(scriptFormat, 1));
    global.setProperty(QStringLiteral("print"), engine->newFunction(scriptPrint, 1));
    global.setProperty(QStringLiteral("node"), engine->newFunction(scriptNode, 1));
    // RegisterTool looks this object up by name and adds its functions to it, so it has to exist
    // before a tool is registered.
    global.setProperty(QStringLiteral("tools"), engine->newArray());
    global.setProperty(QStringLiteral("app"), WrapScriptObject(engine, new JSApp(ScriptingContext())));
    global.setProperty(QStringLiteral("scene"), sceneToScriptValue(document->Scene(), engine));
    // Without a window the global "ui" stays undefined.
    if (document->UserInterface())
        global.setProperty(QStringLiteral("ui"), WrapScriptObject(engine, new JSUI(document)));
}

void ScriptRunner::RunStartupScripts()
{
    if (!engine)
        return;
    const QDir folder(StartupScriptsFolder());
    if (folder.exists()) {
        QStringList paths;
        // The order in which the files run is not defined, so one start-up script cannot count on
        // another having run. The extension matches in either case: "a.JS" runs too.
        for (const QFileInfo& entry : folder.entryInfoList(QDir::Files, QDir::Unsorted)) {
            if (entry.fileName().endsWith(QLatin1String(".js"), Qt::CaseInsensitive))
                paths.append(entry.absoluteFilePath());
        }
        // A failing file is reported to the outputs and the next one still runs.
        for (const QString& path : paths)
            RunScriptFile(path);
    }

    // A script document's script runs also where no scripts folder exists.
    IScene* scene = document->Scene();
    const QString script = scene->GetMetadata(QLatin1String(kScriptToRun), QString()).toString();
    if (script.isEmpty())
        return;
    // Removed first, so the script runs once and a failing one is not retried.
    scene->SetMetadata(QLatin1String(kScriptToRun), QVariant());
    engine->ClearExitCode();
    engine->ClearHostFailure();
    const QScriptValue result = engine->evaluate(script, QString(), 1);
    // Comes before the result is examined, as an evaluation aborted by a tool need not leave a
    // script error behind. The exit code is not read here: a script that calls die(3) does not
    // make loading fail.
    engine->RethrowHostFailure();
    if (result.isError() || engine->hasUncaughtException()) {
        throw LoadingException(QStringLiteral("Exception at line %1: %2\n")
                                   .arg(engine->uncaughtExceptionLineNumber())
                                   .arg(result.toString()));
    }
}

void ScriptRunner::RunScriptFile(const QString& path)
{
    try {
        // Evaluate reports a script's own failure and its result is not needed here; the handler
        // below deals with a failed read.
        const QByteArray bytes = ReadAllFile(path);
        // Read as a C string: the text ends at the first zero byte.
        Evaluate(QString::fromUtf8(bytes.constData()));
    } catch (const Exception& e) {
        engine->PrintError(QStringLiteral("Error running script %1\n%2").arg(path, e.GetMessage()));
    }
}

void ScriptRunner::RegisterTool(const char* name, QScriptEngine::FunctionSignature function)
{
    if (!engine || !name || !function)
        return;
    // Each entry is allocated on its own, so the address given to the engine stays valid when the
    // vector grows. Registering a name again replaces the property but keeps the old entry, which
    // a script may still reach through a saved function.
    tools.push_back(std::make_unique<ScriptToolEntry>(ScriptToolEntry{function}));
    QScriptValue toolsObject = engine->globalObject().property(QStringLiteral("tools"));
    toolsObject.setProperty(QString::fromLatin1(name), engine->newFunction(CallTool, tools.back().get()));
}

bool ScriptRunner::ParseNodes(const QScriptValue& value, std::vector<INode*>& nodes)
{
    return engine && parseScriptValueToNodes(value, QString(), engine, nodes);
}

bool ScriptRunner::ParseDictionary(const QScriptValue& value, QVariantMap& dictionary)
{
    return engine && parseScriptValueToMap(value, QString(), engine, dictionary);
}

void ScriptRunner::AddOutput(IScriptRunnerOutput* output)
{
    // An output added before Initialize is not remembered for the later engine.
    if (engine)
        engine->AddOutput(output);
}

void ScriptRunner::RemoveOutput(IScriptRunnerOutput* output)
{
    if (engine)
        engine->RemoveOutput(output);
}

int ScriptRunner::Evaluate(const QString& code)
{
    if (!engine)
        return -1;
    // Forgets the previous run: after a script that ended with die(3), one without die() must
    // return 0 again.
    engine->ClearExitCode();
    engine->ClearHostFailure();
    try {
        const QScriptValue result = engine->evaluate(code, QString(), 1);
        // Must precede CheckResult, which knows nothing of a kept tool failure and could return 0
        // for it.
        engine->RethrowHostFailure();
        return engine->CheckResult(result);
    } catch (const Exception& e) {
        engine->PrintError(QStringLiteral("Error running script: %1").arg(e.GetMessage()));
        // A script stopped by a failure has not succeeded, whatever it changed before.
        return -1;
    }
}
