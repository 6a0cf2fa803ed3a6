// File-reference URLs of dropped files: what counts as one, what a resolver makes of it, and
// what happens on a system without the URL service.
#include "file_reference_url.h"

#include <gtest/gtest.h>

namespace {

// Tests the recognition of file-reference URLs on its own, then their resolution with lambdas
// standing in for the system's service. A reference is handed to the resolver as text, and the
// text that comes back becomes the new URL; an empty answer gives an empty URL. A URL that is not
// a reference must come back equal, with or without a resolver.
TEST(FileRefUrl, RecognitionRule)
{
    struct
    {
        const char* url;
        // Only the start of the URL decides: the row with nothing after `id=` still counts as a
        // reference.
        bool reference;
    } cases[] = {
        {"file:///.file/id=6571367.2773272", true},
        {"file:///.file/id=", true},
        // A host makes it an ordinary URL.
        {"file://server/.file/id=6571367.2773272", false},
        // The prefix is case-sensitive.
        {"file:///.File/id=6571367.2773272", false},
        {"file:///.file/ID=6571367.2773272", false},
        {"file:///Users/me/.file/id=1", false},
        {"file:///Users/me/picture.png", false},
        {"http://example.com/.file/id=1", false},
        {"https://example.com/a.png", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(IsFileReferenceUrl(QUrl(QString::fromLatin1(c.url))), c.reference);
    }
}

TEST(FileRefUrl, AResolvedReferenceBecomesItsFileUrl)
{
    QStringList asked;
    // Keeping the texts, not just a count, shows that the resolver is asked once and gets the
    // reference unaltered.
    const FileReferenceResolver resolver = [&asked](const QString& reference) {
        asked << reference;
        return QStringLiteral("file:///Users/me/My%20Pictures/box%20front.png");
    };
    const QUrl resolved =
        ResolveFileReferenceUrl(QUrl(QStringLiteral("file:///.file/id=6571367.2773272")), resolver);
    EXPECT_EQ(asked, QStringList{"file:///.file/id=6571367.2773272"});
    EXPECT_TRUE(resolved.isLocalFile());
    // The answer has to be read as an encoded URL, not as a plain path: each `%20` turns into a
    // space here.
    EXPECT_EQ(resolved.toLocalFile(), "/Users/me/My Pictures/box front.png");
}

TEST(FileRefUrl, AnUnresolvableReferenceGivesAnEmptyUrl)
{
    const FileReferenceResolver gone = [](const QString&) { return QString(); };
    EXPECT_TRUE(ResolveFileReferenceUrl(QUrl(QStringLiteral("file:///.file/id=1.2")), gone).isEmpty());
    // Without the system's URL service nothing resolves.
    EXPECT_TRUE(ResolveFileReferenceUrl(QUrl(QStringLiteral("file:///.file/id=1.2"))).isEmpty());
}

TEST(FileRefUrl, OtherUrlsPassUnchangedAndTheResolverIsNotAsked)
{
    int asked = 0;
    const FileReferenceResolver resolver = [&asked](const QString&) {
        ++asked;
        return QStringLiteral("file:///elsewhere");
    };
    // Each of these misses the rule in its own way: an ordinary path, another scheme, a host, and
    // capitals in the prefix.
    for (const char* text : {"file:///Users/me/picture.png", "http://example.com/.file/id=1",
                             "file://server/.file/id=1", "file:///.FILE/id=1"}) {
        SCOPED_TRACE(text);
        const QUrl url(QString::fromLatin1(text));
        EXPECT_EQ(ResolveFileReferenceUrl(url, resolver), url);
        EXPECT_EQ(ResolveFileReferenceUrl(url), url);
    }
    EXPECT_EQ(asked, 0);
}

} // namespace
