// The script editor's colouring, read back per character from the laid-out text.
#include "js_colorer.h"
#include "js_edit.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace {

// One letter per character: its colour, upper case when bold; '_' for no format.
QChar StyleCode(const QTextCharFormat* format)
{
    // A character that no format range covers arrives here as null, which keeps it apart from one
    // whose colour isn't in the table and shows as '?'.
    if (!format)
        return '_';
    const QColor colour = format->foreground().color();
    struct Code
    {
        Qt::GlobalColor colour;
        char letter;
    };
    const Code codes[] = {{Qt::darkGreen, 'g'}, {Qt::darkGray, 'n'}, {Qt::darkYellow, 'y'},
                          {Qt::green, 'q'},     {Qt::blue, 'b'},     {Qt::darkCyan, 'c'}};
    char letter = '?';
    for (const Code& code : codes) {
        if (colour == QColor(code.colour))
            letter = code.letter;
    }
    // Only a weight that is set and equal to Bold counts, so 'Y' is bold dark yellow and 'y' the
    // same colour without it.
    const bool bold = format->hasProperty(QTextFormat::FontWeight) && format->fontWeight() == QFont::Bold;
    return bold ? QChar(letter).toUpper() : QChar(letter);
}

// Colours all the lines as one document, because a multi-line comment carries over from block to
// block, and returns one string of codes per line.
QStringList Styles(const QStringList& lines)
{
    QTextDocument document;
    JSColorer colorer(nullptr);
    colorer.setDocument(&document);
    document.setPlainText(lines.join('\n'));
    // Colours the text at once; the pass that setDocument schedules waits for an event loop, and
    // this function doesn't run one.
    colorer.rehighlight();
    QStringList styles;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QVector<QTextLayout::FormatRange> ranges = block.layout()->formats();
        QString codes;
        // A block's length counts its separator, so the last position isn't a character of the
        // line.
        for (int i = 0; i < block.length() - 1; ++i) {
            const QTextCharFormat* format = nullptr;
            for (const QTextLayout::FormatRange& range : ranges) {
                // The loop doesn't stop at a match, so where ranges overlap the last one decides.
                if (i >= range.start && i < range.start + range.length)
                    format = &range.format;
            }
            codes += StyleCode(format);
        }
        styles.append(codes);
    }
    return styles;
}

struct ColouringCase
{
    QStringList lines;
    QStringList styles;
};

TEST(ScriptColouring, RulesInOrderLaterOnesWinMultiLineCommentsWinLast)
{
    // Codes line up with characters: "return 42;" gives six Y, g for the space, nn for the digits
    // and g for the semicolon. In "a" + "b" all nine characters are c, the plus sign too, because
    // one string match runs from the first quote to the last.
    const ColouringCase cases[] = {
        {{"return 42;"}, {"YYYYYYgnng"}},
        {{"returned"}, {"gggggggg"}},
        {{"Return x42"}, {"gggggggggg"}},
        {{"var x = null;"}, {"YYYgggggYYYYg"}},
        {{"for (x) while"}, {"ggggggggggggg"}},
        {{"function f(engine)"}, {"YYYYYYYYgcgYYYYYYg"}},
        {{"switch case else"}, {"YYYYYYgYYYYgYYYY"}},
        {{"QString x"}, {"qqqqqqqgg"}},
        {{"QString(1)"}, {"cccccccgng"}},
        // The comment rule colours to the line's end, the string rule then recolours the quotes.
        {{"foo(\"//\");"}, {"cccgccccbb"}},
        {{"// if x 12"}, {"bbbbbbbbbb"}},
        // Directly before "(" a keyword is a function call.
        {{"if(x)"}, {"ccggg"}},
        {{"if (x)"}, {"YYgggg"}},
        {{"\"a\" + \"b\""}, {"ccccccccc"}},
        {{"a /* b", "c", "d */ e"}, {"ggbbbb", "b", "bbbbgg"}},
        // The end search starts at the comment's start: the slash of /* also ends it.
        {{"/*/", "x"}, {"bbb", "g"}},
        {{"\"a /* b\"", "x */ 1"}, {"cccbbbbb", "bbbbgn"}},
        {{"x // y /* z", "w"}, {"ggbbbbbbbbb", "b"}},
        {{"/* a */ b /* c */"}, {"bbbbbbbgggbbbbbbb"}},
    };
    for (const ColouringCase& c : cases) {
        SCOPED_TRACE(c.lines.join(" | ").toStdString());
        EXPECT_EQ(Styles(c.lines), c.styles);
    }
}

TEST(ScriptColouring, TheEditorColoursWhatIsTyped)
{
    JSEdit editor;
    ASSERT_TRUE(editor.Colorer());
    EXPECT_EQ(editor.Colorer()->document(), editor.document());
    editor.setPlainText("var a");
    editor.Colorer()->rehighlight();
    const QVector<QTextLayout::FormatRange> ranges = editor.document()->firstBlock().layout()->formats();
    // first() needs a vector with at least one element, so the test stops here if nothing was
    // coloured.
    ASSERT_FALSE(ranges.isEmpty());
    EXPECT_EQ(ranges.first().format.foreground().color(), QColor(Qt::darkYellow));

    // The constructor that takes a text has to attach the colorer too.
    JSEdit withText("return 1");
    EXPECT_EQ(withText.Colorer()->document(), withText.document());
}

} // namespace
