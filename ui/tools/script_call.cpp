/*
 * Looks up the calling document and its script runner and checks the form of the call, stopping at
 * the first failure with a script error.
 */
#include "script_call.h"

#include <vorta/Scripting.h>
#include <vorta/UserInterface.h>

namespace stagehand {

bool CheckScriptCall(QScriptContext* context, QScriptEngine* engine, int argumentCount, const char* usage,
                     IDocumentContext*& document, IScriptRunner*& runner)
{
    // Both out parameters are filled before the form of the call is checked, so they can be
    // non-null even when false is returned.
    document = documentContextFromScriptEngine(engine);
    if (!document) {
        context->throwError(QStringLiteral("Can't get document context"));
        return false;
    }
    runner = document->ScriptRunner();
    if (!runner) {
        context->throwError(QStringLiteral("Can't get script runner"));
        return false;
    }
    if (context->isCalledAsConstructor()) {
        context->throwError(QStringLiteral("Do not call this as a constructor"));
        return false;
    }
    if (context->argumentCount() != argumentCount) {
        context->throwError(QString::fromLatin1(usage));
        return false;
    }
    return true;
}

} // namespace stagehand
