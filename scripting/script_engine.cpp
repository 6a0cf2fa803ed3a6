#include "script_engine.h"

#include <algorithm>

ScriptEngine::ScriptEngine(ILogger* logger) : logger(logger) {}

ScriptEngine::~ScriptEngine() = default;

void ScriptEngine::AddOutput(IScriptRunnerOutput* output)
{
    outputs.push_back(output);
}

void ScriptEngine::RemoveOutput(IScriptRunnerOutput* output)
{
    const auto found = std::find(outputs.begin(), outputs.end(), output);
    if (found != outputs.end())
        outputs.erase(found);
}

void ScriptEngine::Print(const QString& text)
{
    // A copy, so a receiver may add or remove receivers while it is being called.
    const std::vector<IScriptRunnerOutput*> receivers = outputs;
    for (IScriptRunnerOutput* receiver : receivers)
        receiver->Print(text);
}

void ScriptEngine::PrintError(const QString& text)
{
    const std::vector<IScriptRunnerOutput*> receivers = outputs;
    for (IScriptRunnerOutput* receiver : receivers)
        receiver->PrintError(text);
}

int ScriptEngine::CheckResult(const QScriptValue& result)
{
    // A thrown value of any kind ends the script as a failure, not only an Error object:
    // callers keep or discard the script's changes by this result.
    if (result.isError() || hasUncaughtException()) {
        PrintError(QStringLiteral("Exception at line %1: %2\n")
                       .arg(uncaughtExceptionLineNumber())
                       .arg(result.toString()));
        return -1;
    }
    return exitRequested ? exitCode : 0;
}

void ScriptEngine::ClearExitCode()
{
    exitRequested = false;
    exitCode = 0;
}

void ScriptEngine::SetExitCode(int code)
{
    exitRequested = true;
    exitCode = code;
}

void ScriptEngine::AbortWithHostFailure(std::exception_ptr failure)
{
    if (!hostFailure)
        hostFailure = failure;
    abortEvaluation();
}

void ScriptEngine::RethrowHostFailure()
{
    if (!hostFailure)
        return;
    std::exception_ptr failure = hostFailure;
    hostFailure = nullptr;
    std::rethrow_exception(failure);
}
