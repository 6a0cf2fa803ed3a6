// Decoding the bytes of a project file and refusing element nesting that the DOM parser cannot
// survive, without being fooled by markup that is not an element.
#include "document_text.h"

#include <gtest/gtest.h>

#include <QTextCodec>

namespace {

// The codec name must be one that Qt knows: codecForName gives null for any other, and the result
// is used at once.
QByteArray Encoded(const QString& text, const char* codec)
{
    return QTextCodec::codecForName(codec)->fromUnicode(text);
}

// Well-formed text whose innermost point has exactly depth elements open: Nested(2) is
// <a><a></a></a>.
QString Nested(int depth)
{
    return QString("<a>").repeated(depth) + QString("</a>").repeated(depth);
}

} // namespace

TEST(DecodeDocumentText, FindsTheEncodingLikeAnXmlParser)
{
    // One character lies inside Latin-1 and one outside it, and neither is ASCII, so bytes read
    // with the wrong width or byte order cannot give this text by chance.
    const QString text = QStringLiteral("<cartana a=\"\u00e9\u4e2d\"/>");
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    // The expected text holds no byte order mark, so the cases that begin with one also check that
    // it is dropped from the result.
    const Case cases[] = {
        {"UTF-8 without mark", text.toUtf8()},
        {"UTF-8 with mark", QByteArray("\xef\xbb\xbf") + text.toUtf8()},
        {"UTF-16LE with mark", QByteArray("\xff\xfe", 2) + Encoded(text, "UTF-16LE")},
        {"UTF-16BE with mark", QByteArray("\xfe\xff", 2) + Encoded(text, "UTF-16BE")},
        {"UTF-16LE without mark", Encoded(text, "UTF-16LE")},
        {"UTF-16BE without mark", Encoded(text, "UTF-16BE")},
        {"UTF-32LE without mark", Encoded(text, "UTF-32LE")},
        {"UTF-32BE without mark", Encoded(text, "UTF-32BE")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeDocumentText(c.bytes), text);
    }
}

TEST(DecodeDocumentText, FollowsTheDeclaredEncoding)
{
    // A lone byte E9 is an e with acute accent in ISO-8859-1 but is not valid UTF-8, so the texts
    // match only if the declaration was followed. The declaration itself must stay in the result
    // unchanged.
    EXPECT_EQ(DecodeDocumentText("<?xml version='1.0' encoding='ISO-8859-1'?><a b=\"\xe9\"/>"),
              QStringLiteral("<?xml version='1.0' encoding='ISO-8859-1'?><a b=\"\u00e9\"/>"));
    // UTF-7 hides every '<' from a byte scan; after decoding the markup is plain.
    EXPECT_EQ(DecodeDocumentText("<?xml version=\"1.0\" encoding=\"UTF-7\"?>+ADw-a/+AD4-"),
              QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-7\"?><a/>"));
    // An unknown name falls back to UTF-8.
    EXPECT_EQ(DecodeDocumentText("<?xml version='1.0' encoding='no-such'?><a b=\"\xc3\xa9\"/>"),
              QStringLiteral("<?xml version='1.0' encoding='no-such'?><a b=\"\u00e9\"/>"));
}

TEST(ScanMarkup, CountsOpenElementsOnly)
{
    struct Case
    {
        const char* name;
        QString text;
        // The number of open elements that is still accepted: with a limit of 5, Nested(5) passes
        // and Nested(6) is reported.
        int limit;
        bool deeper;
    };
    // Several cases fail only for one particular mistake. Three unclosed tags with "/>" inside a
    // value reach level 3, so limit 3 passes and limit 2 does not; taking the value for a
    // self-close would keep the depth at 0. Three stray end tags before Nested(4) would bring a
    // plain counter to -3 and its peak to 1, hiding the four real levels from limit 3. Empty
    // elements take no level of their own, which is why <r> full of <a/> passes with limit 1.
    const Case cases[] = {
        {"at the limit", Nested(5), 5, false},
        {"one beyond", Nested(6), 5, true},
        {"siblings do not add up", QString("<r>") + QString("<a></a>").repeated(100) + "</r>", 2, false},
        {"empty elements do not nest", QString("<r>") + QString("<a/>").repeated(100) + "</r>", 1, false},
        {"empty element with attributes", QString("<r>") + QString("<a x=\"1\" />").repeated(50) + "</r>", 1,
         false},
        {"project", "<?xml version='1.0'?><cartana><object class=\"a\" val:x=\"1 > 0\"/></cartana>", 1,
         false},
        {"slash and bracket inside a value", QString("<a x=\"/>\">").repeated(3), 3, false},
        {"slash inside a value is no self-close", QString("<a x=\"/>\">").repeated(3), 2, true},
        {"apostrophe quotes", QString("<a x='>'><b y='/'>") + "</b></a>", 1, true},
        {"comments", QString("<!-- <a><a><a> -->") + Nested(2), 2, false},
        {"CDATA", QString("<r><![CDATA[<a><a><a>]]></r>"), 1, false},
        {"processing instructions", QString("<?p <a><a> ?><r/>"), 1, false},
        {"DTD with markup in it",
         QString("<!DOCTYPE r [<!ENTITY e \"<a><a><a>\"> <!-- ]> --> <?p ]> ?>]><r/>"), 1, false},
        {"elements after the DTD still count", QString("<!DOCTYPE r [<!ENTITY e \"x\">]>") + Nested(4), 3,
         true},
        {"stray end tags do not hide levels", QString("</x></x></x>") + Nested(4), 3, true},
        {"unterminated comment", QString("<r><!-- <a><a><a>"), 1, false},
        {"deep", Nested(100000), 256, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The name from SCOPED_TRACE is what tells a failing row apart, since the values compared
        // are bare booleans.
        EXPECT_EQ(ScanMarkup(c.text, c.limit).deeperThanLimit, c.deeper);
    }
}

TEST(ScanMarkup, FindsEntityDeclarationsInTheDtdOnly)
{
    struct Case
    {
        const char* name;
        QString text;
        // True where the DTD itself declares an entity, whether general, parameter or external;
        // the same characters in a comment, an attribute value or CDATA do not count.
        bool declares;
    };
    const Case cases[] = {
        {"no DTD", "<cartana><object class='a'/></cartana>", false},
        {"DTD without entities", "<!DOCTYPE cartana [<!ELEMENT cartana ANY>]><cartana/>", false},
        {"general entity", "<!DOCTYPE cartana [<!ENTITY e \"text\">]><cartana/>", true},
        {"parameter entity", "<!DOCTYPE cartana [<!ENTITY % p \"x\">]><cartana/>", true},
        {"external entity", "<!DOCTYPE cartana [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><cartana/>", true},
        {"declaration text in a comment", "<!DOCTYPE cartana [<!-- <!ENTITY e 'x'> -->]><cartana/>", false},
        {"declaration text in a value", "<cartana><object class='a' val:x='&lt;!ENTITY'/></cartana>", false},
        {"declaration text in CDATA", "<cartana><![CDATA[<!DOCTYPE x [<!ENTITY e 'x'>]>]]></cartana>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // None of these texts opens more than two levels, so the limit of 10 is not reached and
        // the declarations alone decide the result.
        EXPECT_EQ(ScanMarkup(c.text, 10).declaresEntities, c.declares);
    }
}
