// The per-document script runner, its outputs, and helpers for native script functions.
#pragma once

#include <vorta/Export.h>

#include <QObject>
#include <QScriptEngine>
#include <QScriptValue>
#include <QString>
#include <QVariantMap>
#include <vector>

class INode;
class IDocumentContext;
class IScriptRunnerOutput;

class VORTA_EXPORT IScriptRunner
{
public:
    virtual ~IScriptRunner() = default;

    // Binds the runner to the document object (which offers IDocumentContext).
    virtual void Initialize(QObject* document) = 0;
    // May throw LoadingException.
    virtual void RunStartupScripts() = 0;
    // Makes the native function callable as tools.<name> in this document's scripts.
    virtual void RegisterTool(const char* name, QScriptEngine::FunctionSignature function) = 0;
    // On false a script error was raised in the current call.
    virtual bool ParseNodes(const QScriptValue& value, std::vector<INode*>& nodes) = 0;
    virtual bool ParseDictionary(const QScriptValue& value, QVariantMap& dictionary) = 0;
    virtual void AddOutput(IScriptRunnerOutput* output) = 0;
    // Removes the first occurrence.
    virtual void RemoveOutput(IScriptRunnerOutput* output) = 0;
    // 0 on success, the code given to die(), -1 after an uncaught script error; never throws.
    virtual int Evaluate(const QString& code) = 0;
};

class VORTA_EXPORT IOutputNotifier
{
public:
    virtual ~IOutputNotifier() = default;
    virtual void AddOutput(IScriptRunnerOutput* output) = 0;
    virtual void RemoveOutput(IScriptRunnerOutput* output) = 0;
};

class VORTA_EXPORT IScriptRunnerOutput
{
public:
    virtual ~IScriptRunnerOutput() = default;
    virtual void Print(const QString& text) = 0;
    virtual void PrintError(const QString& text) = 0;
};

// Value parsers for native script functions. Each accepts only a finite script value of the
// expected kind, writes out only when it returns true, and on false has raised a script error
// in the engine's current context.
VORTA_EXPORT bool parseScriptValueToFloat(const QScriptValue& value, const QString& name,
                                          QScriptEngine* engine, float min, float max, float& out);
VORTA_EXPORT bool parseScriptValueToInt(const QScriptValue& value, const QString& name, QScriptEngine* engine,
                                        int min, int max, int& out);
VORTA_EXPORT bool parseScriptValueToBool(const QScriptValue& value, const QString& name,
                                         QScriptEngine* engine, bool& out);
VORTA_EXPORT bool parseScriptValueToString(const QScriptValue& value, const QString& name,
                                           QScriptEngine* engine, QString& out);

// The document whose engine runs the call (the engine's "doc-context" property), or null.
VORTA_EXPORT IDocumentContext* documentContextFromScriptEngine(QScriptEngine* engine);

Q_DECLARE_INTERFACE(IScriptRunner, "com.quorvex.cartana.IScriptRunner")
Q_DECLARE_INTERFACE(IOutputNotifier, "com.quorvex.cartana.IOutputNotifier")
Q_DECLARE_INTERFACE(IScriptRunnerOutput, "com.quorvex.cartana.IScriptRunnerOutput")
