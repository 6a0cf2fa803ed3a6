// The checks every tool's script function makes before it touches the scene.
#pragma once

#include <QScriptContext>
#include <QScriptEngine>
#include <QString>

class IDocumentContext;
class IScriptRunner;

namespace stagehand {

// The calling document and its runner when the call is well formed (not a constructor call,
// exactly argumentCount arguments). Otherwise a script error has been raised and false returned.
bool CheckScriptCall(QScriptContext* context, QScriptEngine* engine, int argumentCount, const char* usage,
                     IDocumentContext*& document, IScriptRunner*& runner);

} // namespace stagehand
