/*
 * Paints each text block in two passes: first the rules, in the order the constructor appends
 * them, then the block comments on top. Since setFormat replaces what was there, a later rule wins
 * over an earlier one, and the comment pass wins over them all. The block state hands an unclosed
 * comment on to the next line.
 */
#include "js_colorer.h"

#include <QFont>

namespace {

// Block state of a line that ends inside an unclosed /* comment.
const int kInComment = 1;

} // namespace

JSColorer::JSColorer(QTextDocument* document)
    : QSyntaxHighlighter(document), commentStartExpression(QStringLiteral("/\\*")),
      commentEndExpression(QStringLiteral("\\*/"))
{
    // Set before the rules are added, because each rule stores its own copy of the format.
    plainTextFormat.setForeground(Qt::darkGreen);
    numberFormat.setForeground(Qt::darkGray);
    keywordFormat.setForeground(Qt::darkYellow);
    keywordFormat.setFontWeight(QFont::Bold);
    classFormat.setForeground(Qt::green);
    singleLineCommentFormat.setForeground(Qt::blue);
    multiLineCommentFormat.setForeground(Qt::blue);
    quotationFormat.setForeground(Qt::darkCyan);
    functionFormat.setForeground(Qt::darkCyan);

    auto add = [this](const QString& pattern, const QTextCharFormat& format) {
        rules.append(HighlightingRule{QRegExp(pattern, Qt::CaseSensitive, QRegExp::RegExp), format});
    };
    // Matches each character, so it must stay first: appended later, it would paint over the rules
    // before it.
    add(QStringLiteral("."), plainTextFormat);
    add(QStringLiteral("\\b[0-9]+\\b"), numberFormat);
    const char* const keywords[] = {"engine", "function", "var",    "return", "if",
                                    "else",   "null",     "switch", "case"};
    for (const char* keyword : keywords)
        add(QStringLiteral("\\b%1\\b").arg(QLatin1String(keyword)), keywordFormat);
    add(QStringLiteral("\\bQ[A-Za-z]+\\b"), classFormat);
    add(QStringLiteral("//[^\n]*"), singleLineCommentFormat);
    add(QStringLiteral("\".*\""), quotationFormat);
    add(QStringLiteral("\\b[A-Za-z0-9_]+(?=\\()"), functionFormat);
}

JSColorer::~JSColorer() = default;

void JSColorer::highlightBlock(const QString& text)
{
    for (const HighlightingRule& rule : rules) {
        QRegExp expression(rule.pattern);
        int index = expression.indexIn(text);
        while (index >= 0) {
            const int length = expression.matchedLength();
            setFormat(index, length, rule.format);
            // An empty match would find itself again.
            index = expression.indexIn(text, index + (length > 0 ? length : 1));
        }
    }
    // Cleared first, so a line that closes its comment doesn't pass the open state on.
    setCurrentBlockState(0);

    int start = previousBlockState() == kInComment ? 0 : commentStartExpression.indexIn(text);
    while (start >= 0) {
        const int end = commentEndExpression.indexIn(text, start);
        int length = 0;
        if (end == -1) {
            setCurrentBlockState(kInComment);
            length = text.length() - start;
        } else {
            length = end - start + commentEndExpression.matchedLength();
        }
        setFormat(start, length, multiLineCommentFormat);
        start = commentStartExpression.indexIn(text, start + length);
    }
}
