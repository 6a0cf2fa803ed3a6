// What a batch rendering task carries: the picture file name it writes and the script that the
// job runner evaluates in the job's scene before the task renders.
#pragma once

#include <QString>
#include <QStringList>

// One output base name per picture path, in order: the file name up to its first dot, made safe
// as a file name, then "-1", "-2", ... until it differs, ignoring case, from every name before
// it, so that no task overwrites another's picture.
QStringList UniqueBaseNames(const QStringList& paths);

// text with a backslash put before every occurrence of each of chars, taken in order.
QString EscapeScriptString(const QString& text, const QString& chars);

// text as the inside of a double-quoted script string: backslashes and quotes escaped, and
// line breaks, which cannot stand inside a string, written as escapes.
QString ScriptStringText(const QString& text);

// Puts the picture on the material of the mesh node of that name, then fits the shape to its
// pictures and the view to the shapes when asked.
QString BatchTaskScript(const QString& nodeName, const QString& materialName, const QString& picturePath,
                        bool fitToImages, bool fitToView);
