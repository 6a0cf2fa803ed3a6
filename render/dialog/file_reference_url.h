// Files dragged from the macOS file manager may arrive as file-reference URLs: a file URL with
// an empty host whose path starts with "/.file/id=", naming the file by an identifier. Drop
// handlers turn them into ordinary file URLs before they take the local file name.
#pragma once

#include <QString>
#include <QUrl>
#include <functional>

// Whether the URL is a file reference: empty host, path starting with "/.file/id=" (exact case).
bool IsFileReferenceUrl(const QUrl& url);

// The system's URL service: the whole reference as text in, the absolute string of its file
// path URL out, or an empty string when it cannot be resolved.
typedef std::function<QString(const QString& reference)> FileReferenceResolver;

// The resolved file URL for a file reference that the resolver resolves, an empty URL for one
// it does not, and every other URL unchanged.
QUrl ResolveFileReferenceUrl(const QUrl& url, const FileReferenceResolver& resolver);
// The same with the system's service; where the system has none (every platform but macOS)
// no file reference resolves.
QUrl ResolveFileReferenceUrl(const QUrl& url);
