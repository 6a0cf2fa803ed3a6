// The script engine of one document: a QScriptEngine that is also the document's output hub
// (print and error text go to every registered receiver) and keeps the exit code of die().
#pragma once

#include <vorta/Scripting.h>

#include <QScriptEngine>
#include <exception>
#include <vector>

class ILogger;

class ScriptEngine : public QScriptEngine, public IOutputNotifier, public IScriptRunnerOutput
{
    Q_OBJECT
    Q_INTERFACES(IOutputNotifier IScriptRunnerOutput)

public:
    // The logger is the document's; not owned.
    explicit ScriptEngine(ILogger* logger);
    ~ScriptEngine() override;

    // Receivers in order of registration; one may stand more than once.
    virtual void AddOutput(IScriptRunnerOutput* output) override;
    // Removes the first entry equal to output.
    virtual void RemoveOutput(IScriptRunnerOutput* output) override;
    virtual void Print(const QString& text) override;
    virtual void PrintError(const QString& text) override;

    // -1 after an uncaught exception (reported as "Exception at line %1: %2\n"), else the exit
    // code of die(), else 0.
    int CheckResult(const QScriptValue& result);
    void ClearExitCode();
    void SetExitCode(int code);
    bool ExitRequested() const { return exitRequested; }
    ILogger* GetLogger() const { return logger; }

    // A host exception that a native function could not turn into a script error ends the
    // evaluation; it is kept here and thrown again once the engine has returned.
    void AbortWithHostFailure(std::exception_ptr failure);
    void ClearHostFailure() { hostFailure = nullptr; }
    // Throws the kept failure, if any, and forgets it.
    void RethrowHostFailure();
    bool HasHostFailure() const { return bool(hostFailure); }

private:
    std::vector<IScriptRunnerOutput*> outputs;
    ILogger* logger;
    bool exitRequested = false;
    int exitCode = 0;
    std::exception_ptr hostFailure;
};
