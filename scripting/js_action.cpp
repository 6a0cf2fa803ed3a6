/*
 * Runs a script function when the menu item is triggered and logs failures. The exit and
 * host-failure flags live in the engine, so onTrigger clears them before the call and reads them
 * afterwards, with a host failure taking precedence over an exit and an exit over a script error.
 */
#include "js_action.h"

#include "script_engine.h"

#include <vorta/Exceptions.h>
#include <vorta/Logging.h>

JSAction::JSAction(const QString& text, const QScriptValue& function)
    : QAction(text, nullptr), function(function)
{
    connect(this, &QAction::triggered, this, &JSAction::onTrigger);
}

void JSAction::onTrigger()
{
    ScriptEngine* engine = qobject_cast<ScriptEngine*>(function.engine());
    if (engine) {
        // A leftover exit flag would silence an error from this handler.
        engine->ClearExitCode();
        engine->ClearHostFailure();
    }
    // An invalid this-object makes the engine call the function on its global object.
    const QScriptValue result = function.call(QScriptValue());
    if (!engine)
        return;
    ILogger* logger = engine->GetLogger();
    if (engine->HasHostFailure()) {
        // Exceptions end here because Qt does not support throwing out of a slot.
        try {
            engine->RethrowHostFailure();
        } catch (const Exception& e) {
            if (logger)
                logger->Error(QStringLiteral("Error running script: %1").arg(e.GetMessage()));
        } catch (...) {
            if (logger)
                logger->Error(QStringLiteral("Error running script: %1").arg(text()));
        }
        return;
    }
    // die() ends a handler quietly, as it ends a script.
    if (engine->ExitRequested())
        return;
    if (result.isError() && logger) {
        logger->Error(QStringLiteral("Exception at menu item handler '%1', line %2: %3\n")
                          .arg(text())
                          .arg(engine->uncaughtExceptionLineNumber())
                          .arg(result.toString()));
    }
}
