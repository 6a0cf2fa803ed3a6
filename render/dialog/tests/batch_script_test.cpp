// What a batch task carries: the output names of its pictures and the script the job runner
// evaluates before the task renders.
#include "batch_script.h"

#include <gtest/gtest.h>

namespace {

TEST(BatchScript, OutputNamesAreUniqueBaseNames)
{
    const struct
    {
        const char* what;
        QStringList paths;
        QStringList names;
    } cases[] = {
        {"one name in two folders", {"/shots/a/cover.png", "/shots/b/cover.png"}, {"cover", "cover-1"}},
        {"the counter skips names in use", {"/p/a.png", "/p/a-1.png", "/p/a.jpg"}, {"a", "a-1", "a-2"}},
        {"the base name ends at the first dot",
         {"/p/cover.front.png", "/p/cover.back.png"},
         {"cover", "cover-1"}},
        {"nothing before the dot", {"/p/.png"}, {""}},
        {"distinct names stay as they are", {"/p/front.png", "/p/back.png"}, {"front", "back"}},
        // A case-insensitive file system would put both into one file.
        {"names differing in case only", {"/p/Cover.png", "/p/cover.png"}, {"Cover", "cover-1"}},
        // Names that differ only in characters a file name cannot hold meet after sanitising.
        {"sanitised names meet", {"/p/a?b.png", "/p/a_b.png", "/p/a*b.png"}, {"a_b", "a_b-1", "a_b-2"}},
        {"a counter already in a name", {"/p/x-1.png", "/p/x.png", "/q/x.png"}, {"x-1", "x", "x-2"}},
        {"no pictures", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(UniqueBaseNames(c.paths), c.names);
    }
}

TEST(BatchScript, EscapingPutsABackslashBeforeEachGivenCharacterInOrder)
{
    const struct
    {
        QString text;
        QString chars;
        QString escaped;
    } cases[] = {
        {"plain", "\\\"", "plain"},
        {"say \"hi\"", "\\\"", "say \\\"hi\\\""},
        {"C:\\shots\\a.png", "\\\"", "C:\\\\shots\\\\a.png"},
        // Backslash first: the backslash added for the quote is not doubled.
        {"\\\"", "\\\"", "\\\\\\\""},
        // Quote first: it is.
        {"\\\"", "\"\\", "\\\\\\\\\""},
        {"Abc", "a", "Abc"},
        {"a\nb", "\\\"", "a\nb"},
        {"", "\\\"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(EscapeScriptString(c.text, c.chars), c.escaped);
    }
}

TEST(BatchScript, LineBreaksCannotEndAScriptString)
{
    const struct
    {
        QString text;
        QString inside;
    } cases[] = {
        {"two\nlines", "two\\nlines"},
        {"dos\r\nline", "dos\\r\\nline"},
        {QString("a") + QChar(0x2028) + "b" + QChar(0x2029), "a\\u2028b\\u2029"},
        {"quote \" and \\", "quote \\\" and \\\\"},
        {"tab\tstays", "tab\tstays"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inside.toStdString());
        EXPECT_EQ(ScriptStringText(c.text), c.inside);
    }
}

TEST(BatchScript, TheScriptForEachChoiceOfFitting)
{
    const QString picture =
        "var n = node(\"Box\");\nn.material(\"Front\").diffuseTexture = \"/shots/cover.png\";\n";
    const QString fitImages = "try { n.generator.fitToImages(); } catch(e) {}\n";
    const QString fitView = "tools.fitToView({padding:0.1, keepAspect:true});";
    const struct
    {
        bool images;
        bool view;
        QString script;
    } cases[] = {
        {false, false, picture},
        {true, false, picture + fitImages},
        {false, true, picture + fitView},
        {true, true, picture + fitImages + fitView},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "images " << c.images << ", view " << c.view);
        EXPECT_EQ(BatchTaskScript("Box", "Front", "/shots/cover.png", c.images, c.view), c.script);
    }
}

TEST(BatchScript, NamesAndPathsAreWrittenAsScriptStrings)
{
    // A quote, a backslash, a % that must not be filled in again, and a line feed.
    EXPECT_EQ(BatchTaskScript("Say \"Box\"", "Front\\Back", "/shots/%2 %1.png", false, false),
              "var n = node(\"Say \\\"Box\\\"\");\n"
              "n.material(\"Front\\\\Back\").diffuseTexture = \"/shots/%2 %1.png\";\n");
    EXPECT_EQ(BatchTaskScript("Two\nlines", "Side", "/p/a.png", false, false),
              "var n = node(\"Two\\nlines\");\nn.material(\"Side\").diffuseTexture = \"/p/a.png\";\n");
}

} // namespace
