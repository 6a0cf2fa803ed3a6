// Opens an address from a web service (an uploaded picture's link, a PIN authorisation page) in
// the system browser. The text comes from the network, so only web pages are opened: an
// http or https URL with a host. Anything else (file:, custom schemes) is refused.
#pragma once

#include <QString>
#include <QUrl>

// The URL when it is a web page as described, else an empty URL.
QUrl WebPageUrl(const QString& text);
// True when the browser was asked to open it.
bool OpenWebPage(const QString& text);
