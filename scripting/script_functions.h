// The global functions die, format, print and node.
#pragma once

#include <QScriptContext>
#include <QScriptEngine>
#include <QScriptValue>
#include <QString>

// die(code): ends the running script with the exit code (0 without an argument).
QScriptValue scriptDie(QScriptContext* context, QScriptEngine* engine);
// format("format string", ...): the string with %1, %2 ... replaced.
QScriptValue scriptFormat(QScriptContext* context, QScriptEngine* engine);
// print("format string", ...) or print(values...): one line to the document's script output.
QScriptValue scriptPrint(QScriptContext* context, QScriptEngine* engine);
// node("name"): the first mesh node, in depth-first pre-order of the document's scene, whose own
// visible flag is set and whose name is exactly the one given; an error when there is none.
// Batch render jobs reach the node the user chose through it.
QScriptValue scriptNode(QScriptContext* context, QScriptEngine* engine);

// Each further argument replaces the lowest-numbered %n marker still in the first argument.
// Raises an error and gives a null string without arguments or for a non-string first one.
QString FormatArguments(const QString& functionName, QScriptContext* context);
// The string forms of the arguments, separated by single blanks.
QString JoinArguments(QScriptContext* context);
