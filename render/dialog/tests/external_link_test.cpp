// Addresses from web services reach the system browser only when they are web pages.
#include "external_link.h"
#include "url_recorder.h"

#include <gtest/gtest.h>

namespace {

// Each row's address goes through WebPageUrl and OpenWebPage, and both answers are compared with
// what UrlRecorder noted. An empty expected text marks an address that must not be opened.
TEST(ShareWizardLinks, OnlyWebPagesWithAHostAreOpened)
{
    struct
    {
        const char* text;
        const char* opened;
    } cases[] = {
        {"https://i.example.com/abc.png", "https://i.example.com/abc.png"},
        {"http://example.com", "http://example.com"},
        {"HTTPS://Example.com/x", "https://example.com/x"},
        {"  https://example.com/pin?code=1  ", "https://example.com/pin?code=1"},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"ftp://example.com/x", ""},
        {"x-custom://open/everything", ""},
        {"https:///no-host", ""},
        {"example.com/a.png", ""},
        {"", ""},
    };
    UrlRecorder browser;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The recorder serves the whole table, so without this an address opened by an earlier row
        // would still be in the exact list comparison below.
        browser.opened.clear();
        // An empty `opened` means three things at once: an empty URL, a false return and nothing
        // recorded.
        const bool web = *c.opened != 0;
        EXPECT_EQ(WebPageUrl(QString::fromLatin1(c.text)).toString(), c.opened);
        EXPECT_EQ(OpenWebPage(QString::fromLatin1(c.text)), web);
        EXPECT_EQ(browser.opened, web ? QStringList{c.opened} : QStringList());
    }
}

} // namespace
