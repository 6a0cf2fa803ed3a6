// The script runner of one document: owns the document's engine, installs the script API on it,
// runs the start-up scripts and a script document's script, and evaluates scripts for the
// script editor, the job runner and the tools.
#pragma once

#include <vorta/Scripting.h>

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

class IDocumentContext;
class ScriptEngine;
struct ScriptToolEntry;

class ScriptRunner : public QObject, public IScriptRunner, public IOutputNotifier
{
    Q_OBJECT
    Q_INTERFACES(IScriptRunner IOutputNotifier)

public:
    static const char* staticClassName() { return "scripting.scriptrunner"; }
    // The environment variable that names another start-up scripts folder.
    static const char* const kStartupScriptsVariable;

    Q_INVOKABLE ScriptRunner();
    ~ScriptRunner() override;

    void Initialize(QObject* document) override;
    void RunStartupScripts() override;
    void RegisterTool(const char* name, QScriptEngine::FunctionSignature function) override;
    bool ParseNodes(const QScriptValue& value, std::vector<INode*>& nodes) override;
    bool ParseDictionary(const QScriptValue& value, QVariantMap& dictionary) override;
    void AddOutput(IScriptRunnerOutput* output) override;
    void RemoveOutput(IScriptRunnerOutput* output) override;
    // 0 on success, the code given to die(), -1 when the script ended with an uncaught
    // exception or a host failure.
    int Evaluate(const QString& code) override;

    // Null before Initialize.
    ScriptEngine* Engine() const { return engine; }

    // The folder whose ".js" files run when a document opens: the one the environment variable
    // names, else "scripts" beside the executable.
    static QString StartupScriptsFolder();

private:
    void InstallGlobals(QObject* documentObject);
    void RunScriptFile(const QString& path);

    ScriptEngine* engine = nullptr;
    IDocumentContext* document = nullptr;
    // What the native tool functions forward to, one entry per registration.
    std::vector<std::unique_ptr<ScriptToolEntry>> tools;
};
