// Colours script text in the script editor: numbers, a few keywords, Qt class names, comments,
// strings and function calls, each by one regular-expression rule, with the block state
// carrying an open /* ... */ comment from line to line.
#pragma once

#include <QRegExp>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <QVector>

class JSColorer : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    // The document may be null and set later with setDocument.
    explicit JSColorer(QTextDocument* document);
    ~JSColorer() override;

protected:
    void highlightBlock(const QString& text) override;

private:
    struct HighlightingRule
    {
        QRegExp pattern;
        QTextCharFormat format;
    };

    QVector<HighlightingRule> rules;
    QRegExp commentStartExpression;
    QRegExp commentEndExpression;
    QTextCharFormat plainTextFormat;
    QTextCharFormat numberFormat;
    QTextCharFormat keywordFormat;
    QTextCharFormat classFormat;
    QTextCharFormat singleLineCommentFormat;
    QTextCharFormat multiLineCommentFormat;
    QTextCharFormat quotationFormat;
    QTextCharFormat functionFormat;
};
