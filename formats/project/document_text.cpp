#include "document_text.h"

#include <QRegularExpression>
#include <QTextCodec>

namespace {

QTextCodec* CodecByPattern(const QByteArray& data)
{
    auto at = [&data](int i) { return i < data.size() ? uchar(data.at(i)) : 0xffu; };
    if (at(0) == 0 && at(1) == 0 && at(2) == 0 && at(3) == '<')
        return QTextCodec::codecForName("UTF-32BE");
    if (at(0) == '<' && at(1) == 0 && at(2) == 0 && at(3) == 0)
        return QTextCodec::codecForName("UTF-32LE");
    if (at(0) == 0 && at(1) == '<')
        return QTextCodec::codecForName("UTF-16BE");
    if (at(0) == '<' && at(1) == 0)
        return QTextCodec::codecForName("UTF-16LE");
    return nullptr;
}

// The codec the XML declaration names; null for UTF-8, for none and for an unknown name.
QTextCodec* CodecByDeclaration(const QByteArray& data)
{
    if (!data.startsWith("<?xml"))
        return nullptr;
    const int end = data.indexOf("?>");
    if (end < 0)
        return nullptr;
    static const QRegularExpression encoding(QStringLiteral("encoding\\s*=\\s*[\"']([A-Za-z0-9._-]+)[\"']"));
    const QRegularExpressionMatch match = encoding.match(QString::fromLatin1(data.left(end)));
    if (!match.hasMatch())
        return nullptr;
    const QString name = match.captured(1);
    // Looking a codec up by name loads the whole codec table the first time.
    if (name.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0 ||
        name.compare(QLatin1String("UTF8"), Qt::CaseInsensitive) == 0)
        return nullptr;
    return QTextCodec::codecForName(name.toLatin1());
}

bool At(const QString& text, int i, QLatin1String what)
{
    return QStringRef(&text, i, qMin(what.size(), text.size() - i)) == what;
}

// The index after the end of the markup declaration (<!DOCTYPE ...>, <!ELEMENT ...>) that
// starts at i, or -1 when it does not end; its internal subset may hold declarations, comments
// and quoted texts with ">" in them. Notes whether the subset declares an entity.
int SkipDeclaration(const QString& text, int i, bool* declaresEntity)
{
    const int n = text.size();
    int brackets = 0;
    QChar quote;
    for (i += 2; i < n; ++i) {
        const QChar c = text.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '[') {
            ++brackets;
        } else if (c == ']') {
            --brackets;
        } else if (At(text, i, QLatin1String("<!--"))) {
            const int end = text.indexOf(QLatin1String("-->"), i + 4);
            if (end < 0)
                return -1;
            i = end + 2;
        } else if (At(text, i, QLatin1String("<?"))) {
            const int end = text.indexOf(QLatin1String("?>"), i + 2);
            if (end < 0)
                return -1;
            i = end + 1;
        } else if (At(text, i, QLatin1String("<!ENTITY"))) {
            *declaresEntity = true;
        } else if (c == '>' && brackets <= 0) {
            return i + 1;
        }
    }
    return -1;
}

// The index after the '>' that ends the tag starting at i (quoted values skipped), or -1.
int SkipTag(const QString& text, int i, bool* selfClosing)
{
    const int n = text.size();
    QChar quote;
    for (++i; i < n; ++i) {
        const QChar c = text.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            *selfClosing = text.at(i - 1) == '/';
            return i + 1;
        }
    }
    return -1;
}

} // namespace

QString DecodeDocumentText(const QByteArray& data)
{
    QTextCodec* codec = QTextCodec::codecForUtfText(data, nullptr);
    if (!codec)
        codec = CodecByPattern(data);
    if (!codec)
        codec = CodecByDeclaration(data);
    QString text = codec ? codec->toUnicode(data) : QString::fromUtf8(data);
    if (text.startsWith(QChar(0xfeff)))
        text.remove(0, 1);
    return text;
}

MarkupFacts ScanMarkup(const QString& text, int nestingLimit)
{
    MarkupFacts facts;
    const int n = text.size();
    int depth = 0;
    int i = 0;
    while (i < n) {
        i = text.indexOf('<', i);
        if (i < 0)
            return facts;
        int next = -1;
        if (At(text, i, QLatin1String("<!--"))) {
            next = text.indexOf(QLatin1String("-->"), i + 4);
            if (next >= 0)
                next += 3;
        } else if (At(text, i, QLatin1String("<![CDATA["))) {
            next = text.indexOf(QLatin1String("]]>"), i + 9);
            if (next >= 0)
                next += 3;
        } else if (At(text, i, QLatin1String("<?"))) {
            next = text.indexOf(QLatin1String("?>"), i + 2);
            if (next >= 0)
                next += 2;
        } else if (At(text, i, QLatin1String("<!"))) {
            next = SkipDeclaration(text, i, &facts.declaresEntities);
        } else if (At(text, i, QLatin1String("</"))) {
            depth = qMax(0, depth - 1);
            next = text.indexOf('>', i + 2);
            if (next >= 0)
                next += 1;
        } else {
            bool selfClosing = false;
            next = SkipTag(text, i, &selfClosing);
            if (!selfClosing && ++depth > nestingLimit) {
                facts.deeperThanLimit = true;
                return facts;
            }
        }
        // Unterminated markup: the parser fails on it before it could nest any deeper.
        if (next < 0)
            return facts;
        i = next;
    }
    return facts;
}
