#include "file_reference_url.h"

#include <QByteArray>

bool IsFileReferenceUrl(const QUrl& url)
{
    return url.host().isEmpty() && url.path().startsWith(QStringLiteral("/.file/id="), Qt::CaseSensitive);
}

QUrl ResolveFileReferenceUrl(const QUrl& url, const FileReferenceResolver& resolver)
{
    if (!IsFileReferenceUrl(url))
        return url;
    const QString resolved = resolver ? resolver(url.toString()) : QString();
    return QUrl::fromEncoded(resolved.toUtf8(), QUrl::TolerantMode);
}

QUrl ResolveFileReferenceUrl(const QUrl& url)
{
    // Only macOS's Foundation URL service knows file references; this build has none to ask.
    return ResolveFileReferenceUrl(url, FileReferenceResolver());
}
