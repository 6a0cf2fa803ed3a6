/*
 * Parses the text leniently into a URL and passes it to the desktop's URL handler only once the
 * scheme and host checks succeed; otherwise the handler is not called.
 */
#include "external_link.h"

#include <QDesktopServices>

QUrl WebPageUrl(const QString& text)
{
    const QUrl url(text.trimmed(), QUrl::TolerantMode);
    if (!url.isValid() || url.host().isEmpty())
        return QUrl();
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return QUrl();
    return url;
}

bool OpenWebPage(const QString& text)
{
    const QUrl url = WebPageUrl(text);
    if (url.isEmpty())
        return false;
    return QDesktopServices::openUrl(url);
}
