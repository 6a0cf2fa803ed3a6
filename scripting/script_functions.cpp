/*
 * Implements the global functions scripts call to end a run, build text, print and find a mesh.
 * Wrong arguments raise an error on the calling context, which ends the call whatever value is
 * returned. Printing formats its arguments when the first is a string and otherwise joins them,
 * then hands the text to the engine's output interface. An exit code is stored on the engine,
 * where CheckResult reads it after the evaluation.
 */
#include "script_functions.h"

#include "js_node.h"
#include "script_engine.h"

#include <vorta/Scene.h>
#include <vorta/Scripting.h>
#include <vorta/UserInterface.h>

#include <QRegularExpression>

namespace {

// QString::arg warns when nothing is left to replace; such an argument changes nothing.
bool HasArgMarker(const QString& text)
{
    // Matches %1 and the localized form %L1; a percent sign with no digit after it, as in "50%
    // off", is no marker.
    static const QRegularExpression marker(QStringLiteral("%L?[0-9]"));
    return text.contains(marker);
}

// Tests a node before its children, so an outer match wins over one nested in it. A node that
// fails the test does not end the descent: a visible mesh below a hidden group is still found.
// node must not be null.
INode* FindVisibleMeshNamed(INode* node, const QString& name)
{
    if (node->GetType() == NODE_TYPE_MESH && node->IsVisible() && node->GetName() == name)
        return node;
    for (INode* child : node->GetChildren()) {
        if (INode* found = FindVisibleMeshNamed(child, name))
            return found;
    }
    return nullptr;
}

} // namespace

QString FormatArguments(const QString& functionName, QScriptContext* context)
{
    if (context->argumentCount() == 0) {
        context->throwError(
            QStringLiteral("invalid parameters, expecting %1(\"format string\", ...)").arg(functionName));
        return QString();
    }
    if (!context->argument(0).isString()) {
        context->throwError(
            QStringLiteral("invalid parameter, %1() expects the first parameter to be a string")
                .arg(functionName));
        return QString();
    }
    QString text = context->argument(0).toString();
    // With "%2-%1", "a", "b" the text becomes "%2-a" and then "b-a". Arguments left over once no
    // marker remains are dropped.
    for (int i = 1; i < context->argumentCount(); ++i) {
        if (HasArgMarker(text))
            text = text.arg(context->argument(i).toString());
    }
    return text;
}

QString JoinArguments(QScriptContext* context)
{
    QString text;
    for (int i = 0; i < context->argumentCount(); ++i) {
        if (i > 0)
            text += QLatin1Char(' ');
        text += context->argument(i).toString();
    }
    return text;
}

QScriptValue scriptDie(QScriptContext* context, QScriptEngine* engine)
{
    if (context->argumentCount() > 1)
        return context->throwError("die() doesn't accept more than 1 parameter");
    const QScriptValue code = context->argumentCount() == 1 ? context->argument(0) : QScriptValue(0);
    if (!code.isNumber())
        return context->throwError("die() doesn't accept non-numeric parameters");
    // Stored before the abort because CheckResult reports this code, not the value evaluate()
    // returns. A fraction is cut off: die(2.7) gives 2.
    if (ScriptEngine* own = qobject_cast<ScriptEngine*>(engine))
        own->SetExitCode(code.toInt32());
    engine->abortEvaluation(code);
    return code;
}

QScriptValue scriptFormat(QScriptContext* context, QScriptEngine* engine)
{
    Q_UNUSED(engine);
    // After an error the value returned does not matter: the raised error ends the call.
    return QScriptValue(FormatArguments(QStringLiteral("format"), context));
}

QScriptValue scriptPrint(QScriptContext* context, QScriptEngine* engine)
{
    QString text;
    if (context->argumentCount() > 0) {
        // print("a", "b") gives "a", since the format has no marker; print(1, "b") gives "1 b".
        if (context->argument(0).isString())
            text = FormatArguments(QStringLiteral("print"), context);
        else
            text = JoinArguments(context);
    }
    if (IScriptRunnerOutput* output = qobject_cast<IScriptRunnerOutput*>(engine))
        output->Print(text);
    return engine->undefinedValue();
}

QScriptValue scriptNode(QScriptContext* context, QScriptEngine* engine)
{
    if (context->argumentCount() != 1 || !context->argument(0).isString())
        return context->throwError(QStringLiteral("invalid parameters, expecting node(\"name\")"));
    const QString name = context->argument(0).toString();
    IDocumentContext* document = documentContextFromScriptEngine(engine);
    IScene* scene = document ? document->Scene() : nullptr;
    // A missing document, scene or root ends in the same error as an unmatched name.
    INode* found = scene && scene->GetRoot() ? FindVisibleMeshNamed(scene->GetRoot(), name) : nullptr;
    if (!found)
        return context->throwError(QStringLiteral("There is no visible shape named '%1'").arg(name));
    return nodeToScriptValue(found, engine);
}
